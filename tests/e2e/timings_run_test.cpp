// F8 on the main menu through the whole program: the dialog, the table of
// timings, Enter into MERIDAN.$00 (read by F5), S into <star>-timings.csv
// (read back here with a CSV reader of the test's own).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "shell/config.h"
#include "tests/support/runner.h"

namespace {

constexpr double kCataloguePeriod = 5.36627;   // GCVS, days
constexpr double kCatalogueEpoch = 2436075.445;  // GCVS maximum, JD

ConfigRecord Settings() {
  ConfigRecord config;
  config.AlwaysHeliocentric = 'N';
  return config;
}

runner::Files DeltaCepFiles() {
  return {{"delcep.vis", runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/aavso/delcep.vis")},
          {"DELCEP.RAW", runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/observations/DELCEP.RAW")},
          {"MERIDAN.CFG", ConfigFileText(Settings())}};
}

// 3,072 visual estimates of delta Cep, JD 2450000 to 2451000.
const std::string kReadDeltaCep =
    "F2\nLINE delcep.vis\nDOWN\nENTER\nLINE del cep\nLINE\nLINE J\nLINE 2450000\nLINE 2451000\nLINE N\n";

struct CsvRow {
  long cycle = 0;
  double time = 0, error = 0, oc = 0;
  long n = 0;
  std::string method;
};

// The header line, then one row a line; every field read as the test expects it.
bool ReadCsv(const std::string& text, std::string& header, std::vector<CsvRow>& rows) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, header)) return false;
  if (!header.empty() && header.back() == '\r') header.pop_back();
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f(1);
    for (const char c : line) {
      if (c == ',')
        f.emplace_back();
      else
        f.back().push_back(c);
    }
    if (f.size() != 6) return false;
    CsvRow r;
    char* end = nullptr;
    r.cycle = std::strtol(f[0].c_str(), &end, 10);
    r.time = std::strtod(f[1].c_str(), &end);
    r.error = std::strtod(f[2].c_str(), &end);
    r.n = std::strtol(f[3].c_str(), &end, 10);
    r.method = f[4];
    r.oc = std::strtod(f[5].c_str(), &end);
    rows.push_back(r);
  }
  return true;
}

bool StartsWith(const std::string& row, const std::string& text) { return row.rfind(text, 0) == 0; }

// The whitespace-separated fields of a table row.
std::vector<std::string> Words(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// F8 with the catalogue period and epoch times the maxima of delta Cep: the
// table, its CSV and the timings added for F5 agree, every timing lies in
// its window, and a straight line through the times gives the period back.
TEST(TimingsRun, DeltaCepMaximaWithTheCataloguePeriod) {
  const runner::Result run = runner::RunScript(
      kReadDeltaCep +
          "F8\nLINE\nLINE 5.36627\nLINE 2436075.445\nLINE 0.2\nLINE 8\nLINE\nSCREEN table\nPGDN\nSCREEN page2\n"
          "TYPE S\nSCREEN saved\nENTER\nSCREEN added\nWAIT 25\nF5\nLINE 5.36627\nSCREEN oc\nWAIT 25\nESC\nALT-X\n",
      DeltaCepFiles());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  std::string header;
  std::vector<CsvRow> rows;
  ASSERT_TRUE(ReadCsv(runner::ReadFile(run.dir + "/DEL_CEP-timings.csv"), header, rows));
  EXPECT_EQ(header, "cycle,time,error,n,method,o_c");
  ASSERT_GE(rows.size(), 40u);

  double sum_e = 0, sum_t = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const CsvRow& r = rows[i];
    const double predicted = kCatalogueEpoch + r.cycle * kCataloguePeriod;
    EXPECT_LE(std::fabs(r.time - predicted), 0.2 * kCataloguePeriod) << "cycle " << r.cycle;
    EXPECT_NEAR(r.oc, r.time - predicted, 2e-6) << "cycle " << r.cycle;
    EXPECT_GE(r.n, 8) << "cycle " << r.cycle;
    EXPECT_GT(r.error, 0) << "cycle " << r.cycle;
    EXPECT_EQ(r.method, "parabola");
    if (i > 0) {
      EXPECT_GT(r.cycle, rows[i - 1].cycle);
    }
    sum_e += r.cycle, sum_t += r.time;
  }
  const double n = static_cast<double>(rows.size()), mean_e = sum_e / n, mean_t = sum_t / n;
  double see = 0, set = 0;
  for (const CsvRow& r : rows) see += (r.cycle - mean_e) * (r.cycle - mean_e), set += (r.cycle - mean_e) * (r.time - mean_t);
  EXPECT_NEAR(set / see, kCataloguePeriod, 0.001) << "the unweighted line through " << rows.size() << " maxima";

  const std::vector<std::string> table = runner::ScreenText(run, "table");
  ASSERT_EQ(table.size(), 25u);
  EXPECT_TRUE(StartsWith(table[1], "   Maxima of DEL CEP: period 5.36627 d, epoch 2436075.44500, window \xC2\xB1" "0.20 P")) << table[1];
  EXPECT_TRUE(StartsWith(table[3], "  Cycle      Time (JD/HJD)     Error       n  Method       O-C (d)")) << table[3];
  for (int i = 0; i < 16; ++i) {
    const std::vector<std::string> words = Words(table[4 + i]);
    ASSERT_EQ(words.size(), 6u) << table[4 + i];
    EXPECT_EQ(std::stol(words[0]), rows[i].cycle);
    EXPECT_NEAR(std::stod(words[1]), rows[i].time, 6e-6);
    EXPECT_NEAR(std::stod(words[2]), rows[i].error, 6e-6);
    EXPECT_EQ(std::stol(words[3]), rows[i].n);
    EXPECT_NEAR(std::stod(words[5]), rows[i].oc, 6e-6);
  }
  const std::string kept = "Kept " + std::to_string(rows.size()) + " of 187 cycles; skipped: ";
  EXPECT_TRUE(StartsWith(table[21], kept)) << table[21];
  const std::string pages = std::to_string((rows.size() + 15) / 16);
  EXPECT_TRUE(StartsWith(table[22], "Page 1 of " + pages + " ")) << table[22];
  EXPECT_TRUE(StartsWith(table[23], "PGUP/PGDN = page   ENTER = add to O-C (MERIDAN.$00)   S = save CSV   ESC = back")) << table[23];

  const std::vector<std::string> page2 = runner::ScreenText(run, "page2");
  EXPECT_TRUE(StartsWith(page2[22], "Page 2 of " + pages + " ")) << page2[22];
  EXPECT_EQ(std::stol(Words(page2[4])[0]), rows[16].cycle);

  const std::string saved = "Saved " + std::to_string(rows.size()) + " timings in DEL_CEP-timings.csv.";
  EXPECT_TRUE(StartsWith(runner::ScreenText(run, "saved")[24], saved)) << runner::ScreenText(run, "saved")[24];
  const std::string added = std::to_string(rows.size()) + " timings added to MERIDAN.$00; F5 draws the O-C diagram.";
  EXPECT_TRUE(StartsWith(runner::ScreenText(run, "added")[24], added)) << runner::ScreenText(run, "added")[24];

  // F5 reads what Enter added: the earliest timing is its epoch.
  const std::vector<std::string> oc = runner::ScreenText(run, "oc");
  const long cycles = static_cast<long>((rows.back().time - rows.front().time) / kCataloguePeriod) + 1;
  char epoch[64];
  std::snprintf(epoch, sizeof epoch, "The epoch is JD %.5f", rows.front().time);
  EXPECT_TRUE(StartsWith(oc[10], "The O-C data covers " + std::to_string(cycles) + " periods.")) << oc[10];
  EXPECT_TRUE(StartsWith(oc[11], epoch)) << oc[11];
}

// F8 is refused without observations; with the phase plot's elements set
// they are the defaults Enter takes; numbers out of range are asked again;
// ESC leaves the table without adding anything.
TEST(TimingsRun, DialogDefaultsRefusalsAndEscape) {
  const runner::Result run = runner::RunScript(
      "F8\nSCREEN refused\nWAIT 30\n"
      "F2\nLINE DELCEP.RAW\nDOWN\nENTER\nLINE del cep\nLINE J\nLINE 2450000\nLINE 2450034\nLINE N\n"
      "F4\nLINE 2450001.2\nLINE 5.366\nESC\n"
      "F8\nLINE x\nLINE\nLINE 0\nLINE\nLINE\nLINE 0.7\nLINE 0.2\nLINE 2.5\nLINE 5\nLINE k\nSCREEN table\nESC\n"
      "F5\nSCREEN nooc\nWAIT 25\nALT-X\n",
      DeltaCepFiles());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> refused = runner::ScreenText(run, "refused");
  EXPECT_NE(refused[21].find("   No numerical magnitudes to plot...   "), std::string::npos) << refused[21];

  const std::vector<std::string> table = runner::ScreenText(run, "table");
  EXPECT_TRUE(StartsWith(table[1], "   Maxima of DEL CEP: period 5.36600 d, epoch 2450001.20000, window \xC2\xB1" "0.20 P")) << table[1];
  int kvw_rows = 0;
  for (int i = 4; i < 20; ++i) kvw_rows += Words(table[i]).size() == 6 && Words(table[i])[4] == "KvW";
  EXPECT_GT(kvw_rows, 0);
  int beeps = 0;
  for (const std::string& line : runner::ReadLines(run.dir + "/tones.log")) beeps += line.find(" 500 1") != std::string::npos;
  EXPECT_EQ(beeps, 1 + 4);  // the refusal, then "x", 0, 0.7 and 2.5
  EXPECT_FALSE(runner::Exists(run.dir + "/DEL_CEP-timings.csv"));
  const std::vector<std::string> nooc = runner::ScreenText(run, "nooc");
  EXPECT_TRUE(StartsWith(nooc[4], "Lightcurve has not been analysed yet - no O-C data available!")) << nooc[4];
}

// Every reason a cycle was skipped stays readable when the summary is
// wider than the screen: it goes on the row above, broken after a comma, and
// its counts add up to the cycles tried.
TEST(TimingsRun, SummaryWiderThanTheScreenKeepsEveryReason) {
  const runner::Result run = runner::RunScript(
      kReadDeltaCep + "F8\nLINE\nLINE 5.36627\nLINE 2436075.445\nLINE 0.1\nLINE 3\nLINE\nSCREEN table\nESC\nALT-X\n",
      DeltaCepFiles());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> table = runner::ScreenText(run, "table");
  const std::string first = table[20].substr(0, table[20].find_last_not_of(' ') + 1);
  const std::string second = table[21].substr(0, table[21].find_last_not_of(' ') + 1);
  ASSERT_TRUE(StartsWith(first, "Kept ")) << first;
  ASSERT_EQ(first.back(), ',') << first;
  EXPECT_TRUE(StartsWith(table[22], "Page 1 of ")) << table[22];
  // "Kept K of C cycles; skipped: n1 reason1, n2 reason2, ..."
  const std::vector<std::string> words = Words(first + " " + second);
  ASSERT_GE(words.size(), 6u);
  const long kept = std::stol(words[1]), cycles = std::stol(words[3]);
  EXPECT_EQ(cycles, 187);
  long skipped = 0;
  int reasons = 0;
  for (size_t i = 6; i < words.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(words[i][0]))) continue;
    skipped += std::stol(words[i]);
    ++reasons;
  }
  EXPECT_GE(reasons, 4) << first << " / " << second;
  EXPECT_EQ(kept + skipped, cycles) << first << " / " << second;
}

// S never replaces a file without asking, and replaces a link itself rather
// than the file it points to.
TEST(TimingsRun, SavingAsksBeforeReplacingAndLeavesLinkedFilesAlone) {
  const runner::TempDir dir;
  ASSERT_EQ(::symlink("elsewhere.txt", (dir.path + "/DEL_CEP-timings.csv").c_str()), 0);
  const runner::Result run = runner::RunScriptIn(
      dir.path,
      "F2\nLINE DELCEP.RAW\nDOWN\nENTER\nLINE del cep\nLINE J\nLINE 2450000\nLINE 2450034\nLINE N\n"
      "F8\nLINE\nLINE 5.366\nLINE 2450000.3\nLINE\nLINE 5\nLINE\n"
      "TYPE S\nSCREEN asked\nLINE n\nSCREEN kept\nTYPE S\nLINE y\nSCREEN saved\nESC\nALT-X\n",
      [] {
        runner::Files files = DeltaCepFiles();
        files.push_back({"elsewhere.txt", "not a table\r\n"});
        return files;
      }());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::string question = "DEL_CEP-timings.csv exists. Replace it (Y/N) ? ";
  EXPECT_TRUE(StartsWith(runner::ScreenText(run, "asked")[24], question)) << runner::ScreenText(run, "asked")[24];
  EXPECT_EQ(runner::ScreenText(run, "kept")[24].substr(0, 47), "DEL_CEP-timings.csv kept; the table was not sav");
  EXPECT_TRUE(StartsWith(runner::ScreenText(run, "saved")[24], "Saved ")) << runner::ScreenText(run, "saved")[24];
  EXPECT_EQ(runner::ReadFile(dir.path + "/elsewhere.txt"), "not a table\r\n");
  struct stat info = {};
  ASSERT_EQ(::lstat((dir.path + "/DEL_CEP-timings.csv").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(runner::ReadLines(dir.path + "/DEL_CEP-timings.csv").at(0), "cycle,time,error,n,method,o_c\r");
}

// The minima of DW UMa (TESS, 0.1366065 d) from the phase plot's elements:
// the default and the header write the period and the window as they were
// given, so that every row's O-C is its time minus the epoch plus cycle times
// the period the header names.
TEST(TimingsRun, SubDayPeriodReadsAsGiven) {
  const runner::Result run = runner::RunScript(
      "F2\nLINE DW_UMA_TESS.TSV\nDOWN\nENTER\nLINE DW UMA\nLINE\nLINE J\nLINE 0\nLINE 3000000\nLINE N\n"
      "F4\nLINE 2458871.2592\nLINE 0.1366065\nWAIT 30\nESC\n"
      "F8\nLINE N\nLINE\nLINE\nLINE 0.125\nLINE\nSCREEN asked\nLINE K\nSCREEN table\nESC\nALT-X\n",
      {{"DW_UMA_TESS.TSV", runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/period/DW_UMA_TESS.TSV")},
       {"MERIDAN.CFG", ConfigFileText(Settings())}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_TRUE(StartsWith(runner::ScreenText(run, "asked")[5], "Period (days) [0.1366065] ? "))
      << runner::ScreenText(run, "asked")[5];
  const std::vector<std::string> table = runner::ScreenText(run, "table");
  EXPECT_TRUE(StartsWith(table[1], "   Minima of DW UMA: period 0.1366065 d, epoch 2458871.25920, window \xC2\xB1"
                                   "0.125 P"))
      << table[1];
  const std::vector<std::string> period_words = Words(table[1].substr(table[1].find("period ") + 7));
  const double period = std::strtod(period_words.at(0).c_str(), nullptr);
  int rows = 0;
  for (int i = 4; i < 20; ++i) {
    const std::vector<std::string> w = Words(table[i]);
    if (w.size() != 6) continue;
    ++rows;
    const double cycle = std::strtod(w[0].c_str(), nullptr), time = std::strtod(w[1].c_str(), nullptr);
    const double oc = std::strtod(w[5].c_str(), nullptr);
    EXPECT_NEAR(oc, time - (2458871.2592 + cycle * period), 1.1e-5) << table[i];
  }
  EXPECT_EQ(rows, 16);
}

}  // namespace
