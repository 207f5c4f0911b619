// Real AAVSO files through the whole program: F2, the file, the star, the
// band prompt (Enter, "Vis." and "V"), the interval, the report rows checked
// to the digit against counts, times and magnitudes the test works out from
// the file itself, and the lightcurve opened with F3.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "core/number_text.h"
#include "shell/config.h"
#include "tests/support/runner.h"

namespace {

using runner::AttrAt;
using runner::Columns;

constexpr int kYellowOnGrey = 0x7E, kBlackOnGrey = 0x70, kLightRedOnGrey = 0x7C, kRedOnGrey = 0x74;

// What the test reads from one line of a file, split naively at every
// delimiter; each file's rule knows where its columns fall.
struct Row {
  std::string star, band, jd, magnitude, flag;
};
using Splitter = std::function<Row(const std::vector<std::string>& fields, const Row& previous)>;

struct RealFile {
  const char* name;
  const char* typed_star;  // as the user types it
  const char* shown_star;  // as the dialog shows it
  const char* star;        // as the file's lines name it, in upper case
  char delimiter;
  Splitter split;          // empty star: the line is not an observation line
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string At(const std::vector<std::string>& fields, long index) {
  return index >= 0 && static_cast<size_t>(index) < fields.size() ? fields[static_cast<size_t>(index)] : "";
}

Row Fields(const std::vector<std::string>& f, long star, long band, long jd, long magnitude,
           long flag) {
  return {At(f, star), At(f, band), At(f, jd), At(f, magnitude), At(f, flag)};
}

long FromEnd(const std::vector<std::string>& f, long k) { return static_cast<long>(f.size()) - k; }

const std::vector<RealFile>& RealFiles() {
  static const std::vector<RealFile> files = {
      // Comments hold quoted commas: count the star and flag from the end.
      {"SN2011FE.csv", "sn 2011fe", "SN 2011FE", "SN 2011FE", ',',
       [](const auto& f, const Row&) {
         if (At(f, 0) == "JD") return Row{};
         return Fields(f, FromEnd(f, 6), 4, 0, 1, FromEnd(f, 10));
       }},
      // One line holds the codes B,H,W unquoted: the star is the last field.
      {"ss_cyg_nov_5_2007_to_2009.csv", "SS Cyg", "SS CYG", "SS CYG", ',',
       [](const auto& f, const Row&) { return Fields(f, FromEnd(f, 1), 4, 0, 1, FromEnd(f, 5)); }},
      {"u_scorpii_241451230.csv", "u sco", "U SCO", "U SCO", ',',
       [](const auto& f, const Row&) { return Fields(f, 17, 4, 0, 1, 13); }},
      {"eta_aql_aavso1.csv", "000-bct-763", "000-BCT-763", "000-BCT-763", ',',
       [](const auto& f, const Row&) { return Fields(f, 17, 4, 0, 1, 13); }},
      {"ZCamSaved.csv", "z cam", "Z CAM", "Z CAM", ',',
       [](const auto& f, const Row&) { return Fields(f, 17, 4, 0, 1, 13); }},
      {"KhiCyg.tsv", "khi  cyg", "KHI  CYG", "KHI CYG", '\t',
       [](const auto& f, const Row&) { return Fields(f, 17, 4, 0, 1, 13); }},
      {"delcep.vis", "del cep", "DEL CEP", "DEL CEP", '\t',
       [](const auto& f, const Row&) {
         Row row = Fields(f, 12, 3, 0, 1, 13);  // the 10th field may read DELTA CEP
         return row;
       }},
      // The truncated last line, cut before its star name, is no star's.
      {"download_format1.txt", "miu cep", "MIU CEP", "MIU CEP", '\t',
       [](const auto& f, const Row&) {
         Row row = Fields(f, 17, 4, 0, 1, 13);
         if (f.size() < 18) row.star.clear();
         return row;
       }},
      // Two columns: every line is the star, in no band.
      {"eps_aur.tsv", "eps aur", "EPS AUR", "EPS AUR", '\t',
       [](const auto& f, const Row&) {
         if (At(f, 0).empty() || At(f, 0)[0] == '#') return Row{};
         return Row{"EPS AUR", "*", At(f, 0), At(f, 1), ""};
       }},
      {"AAVSOReport_YZ-Boo_V_20260814.head10.txt", "yz boo", "YZ BOO", "YZ BOO", ',',
       [](const auto& f, const Row&) {
         if (At(f, 0).empty() || At(f, 0)[0] == '#') return Row{};
         return Fields(f, 0, 4, 1, 2, -1);
       }},
  };
  return files;
}

std::vector<std::string> Split(const std::string& line, char delimiter) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == delimiter) {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool Number(const std::string& text, long double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtold(text.c_str(), &end);
  return *end == '\0';
}

bool VisualBand(const std::string& band) {
  const std::string upper = Upper(Trim(band));
  return upper == "VIS" || upper == "VIS." || upper == "VISUAL";
}

// What the file holds of the star in the band (empty: every band) and the interval.
struct Expected {
  long count = 0, numeric = 0, skipped = 0;
  long double earliest = 10000000, latest = 0, brightest = 1000, faintest = -1000;
  long double first_jd = 1e9L;  // of the star in the band, whatever the interval
};

Expected Expect(const RealFile& file, const std::string& band, long double from, long double to) {
  Expected e;
  Row previous;
  for (std::string line : runner::ReadLines(std::string(MERIDAN_TEST_DATA) + "/aavso/" + file.name)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
    const Row row = file.split(Split(line, file.delimiter), previous);
    if (row.star.empty()) continue;
    previous = row;
    if (Upper(Trim(row.star)) != file.star) continue;
    const bool in_band = band.empty() || row.band == "*" ||
                         (band == "VIS." ? VisualBand(row.band) : Upper(Trim(row.band)) == band);
    if (!in_band) continue;
    long double jd = 0;
    const bool jd_read = Number(Trim(row.jd), jd);
    if (jd_read && jd < e.first_jd) e.first_jd = jd;
    if (!jd_read) {
      ++e.skipped;
      continue;
    }
    if (jd < from || jd > to) continue;
    if (Trim(row.flag) == "T") {
      ++e.skipped;
      continue;
    }
    std::string text = Trim(row.magnitude);
    const bool fainter = !text.empty() && text[0] == '<';
    if (fainter) text = Trim(text.substr(1));
    long double magnitude = 99;
    if (Number(text, magnitude)) {
      if (fainter) magnitude = magnitude <= 5 ? 99 : -magnitude;
    } else {
      magnitude = 99;
    }
    ++e.count;
    e.earliest = std::min(e.earliest, jd);
    e.latest = std::max(e.latest, jd);
    if (magnitude != 99) {
      ++e.numeric;
      e.faintest = std::max(e.faintest, std::fabs(magnitude));
      if (magnitude > -5) e.brightest = std::min(e.brightest, magnitude);
    }
  }
  return e;
}

void ExpectCells(const std::vector<std::string>& text, const std::vector<std::string>& attr,
                 int column, int row, const std::string& expected, int expected_attr) {
  ASSERT_GE(text.size(), static_cast<size_t>(row));
  EXPECT_EQ(Columns(text[row - 1], column, static_cast<int>(expected.size())), expected)
      << "row " << row;
  size_t other_colour = 0;
  for (size_t k = 0; k < expected.size(); ++k)
    other_colour += AttrAt(attr, column + static_cast<int>(k), row) != expected_attr;
  EXPECT_EQ(other_colour, 0u) << "cells not in " << expected_attr << " on row " << row;
}

std::string Blank(size_t n) { return std::string(n, ' '); }

struct Reading {
  size_t file;
  const char* band;  // as typed at the band prompt
};

class RealAavsoFile : public ::testing::TestWithParam<Reading> {};

TEST_P(RealAavsoFile, ReadsWhatTheFileHoldsAndDrawsIt) {
  const RealFile& file = RealFiles()[GetParam().file];
  const std::string typed_band = GetParam().band;
  const std::string band = Upper(Trim(typed_band));
  // From the whole day before the star's first observation in the band (in
  // any band when it has none) to well after the last, so the lightcurve's
  // first page shows the first observations.
  long double first = Expect(file, band, 0, 1e9L).first_jd;
  if (first == 1e9L) first = Expect(file, "", 0, 1e9L).first_jd;
  const long double from = std::floor(first) - 1;
  const long double to = 2470000;
  const Expected e = Expect(file, band, from, to);

  ConfigRecord config;
  config.AlwaysHeliocentric = 'N';
  const bool found = e.count > 0, numeric = e.numeric > 0;
  const std::string script =
      "F2\nLINE " + std::string(file.name) + "\nDOWN\nENTER\nSCREEN asked\nLINE " + file.typed_star +
      "\nLINE " + typed_band + "\nLINE J\nLINE " + IntText(static_cast<int64_t>(from)) + "\nLINE " +
      IntText(static_cast<int64_t>(to)) + "\nSCREEN report\n" +
      (numeric ? "LINE N\nF3\nSHOT lightcurve\nESC\n" : "") + "ALT-X\n";
  const runner::Result run = runner::RunScript(
      script, {{file.name, runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/aavso/" + file.name)},
               {"MERIDAN.CFG", ConfigFileText(config)}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;

  const auto text = runner::ScreenText(run, "report");
  const auto attr = runner::ScreenAttr(run, "report");
  ExpectCells(text, attr, 50, 9, "Band (Enter = all) ? ", 0x7F);
  ExpectCells(text, attr, 71, 9, typed_band, kYellowOnGrey);
  // The progress row ends with the count; row 13 names what was skipped.
  EXPECT_NE(text[11].find("100% of file scanned : " + IntText(e.count) + " matching observations"),
            std::string::npos)
      << text[11];
  if (e.skipped == 0 && !found) {
    // Nothing found, nothing skipped: one line says why.
    EXPECT_NE(text[12].find("lines of this star, all in other bands"), std::string::npos) << text[12];
    EXPECT_EQ(AttrAt(attr, 3, 13), kLightRedOnGrey);
  } else if (e.skipped == 0) {
    EXPECT_EQ(text[12], Blank(80));
  } else {
    ExpectCells(text, attr, 3, 13, IntText(e.skipped, 7) + " lines skipped", kLightRedOnGrey);
  }
  if (found) {
    // The two-column file names no star: the report says so.
    const bool star_names = std::string(file.name) != "eps_aur.tsv";
    ExpectCells(text, attr, 3, 14,
                IntText(e.count, 7) +
                    (star_names ? " matching observations of " + std::string(file.shown_star) + " found."
                                : " estimates taken for " + std::string(file.shown_star) +
                                      " - the file holds no star names."),
                kYellowOnGrey);
    ExpectCells(text, attr, 20, 16,
                "Earliest -  JD " + RealText(e.earliest, 12, 4) + "   (" + JDToText(e.earliest, 0) + " UT)",
                kBlackOnGrey);
    ExpectCells(text, attr, 20, 17,
                "  Latest -  JD " + RealText(e.latest, 12, 4) + "   (" + JDToText(e.latest, 0) + " UT)",
                kBlackOnGrey);
  } else {
    ExpectCells(text, attr, 3, 14, std::string("NO matching observations of ") + file.shown_star + " found!",
                kLightRedOnGrey);
  }
  if (numeric) {
    ExpectCells(text, attr, 3, 18, IntText(e.numeric, 7) + " numerical magnitudes found.",
                kYellowOnGrey);
    ExpectCells(text, attr, 10, 19,
                "Brightest - " + RealText(e.brightest, 6, 2) + "   Faintest - " +
                    RealText(e.faintest, 6, 2),
                kBlackOnGrey);
    // The lightcurve opens and plots estimates (yellow) or limits (light green).
    runner::PaletteImage page;
    ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/lightcurve.png", page));
    ASSERT_EQ(page.width, 640);
    int plotted = 0;
    for (int y = 20; y < 420; ++y)
      for (int x = 40; x < 620; ++x) plotted += page.At(x, y) == 14 || page.At(x, y) == 10;
    EXPECT_GT(plotted, 0);
  } else if (found) {
    ExpectCells(text, attr, 3, 18, "NO numeric magnitudes found.", kRedOnGrey);
  }
}

std::vector<Reading> EveryFileAndBand() {
  std::vector<Reading> readings;
  for (size_t i = 0; i < RealFiles().size(); ++i)
    for (const char* band : {"", "Vis.", "V"}) readings.push_back({i, band});
  return readings;
}

INSTANTIATE_TEST_SUITE_P(AllBands, RealAavsoFile, ::testing::ValuesIn(EveryFileAndBand()),
                         [](const ::testing::TestParamInfo<Reading>& info) {
                           std::string name = std::to_string(info.param.file) + "_";
                           for (const char c : std::string(RealFiles()[info.param.file].name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           const std::string band = info.param.band;
                           return name + (band.empty() ? "_all" : band == "V" ? "_V" : "_Vis");
                         });

// A VSOLJ .TXT file is still read by the VSOLJ reader: no band is asked and
// its estimates are found as before.
TEST(VsoljNextToAavso, TxtFileWithoutTheExtendedTypeLineAsksNoBand) {
  ConfigRecord config;
  config.AlwaysHeliocentric = 'N';
  const runner::Result run = runner::RunScript(
      "F2\nLINE SSCYG8.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2454000\nLINE 2455000\n"
      "SCREEN report\nLINE N\nALT-X\n",
      {{"SSCYG8.TXT", runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/dialog/SSCYG8.TXT")},
       {"MERIDAN.CFG", ConfigFileText(config)}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto text = runner::ScreenText(run, "report");
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[8].find("Band"), std::string::npos) << text[8];
  EXPECT_EQ(Columns(text[13], 3, 46), "      8 matching observations of SS CYG found.");
}

// An Extended report dated in HJD holds heliocentric times already: they are
// labelled HJD and not converted again, so no coordinates are asked.
TEST(ExtendedReportInHjd, IsNotConvertedAgain) {
  const std::string report =
      "#TYPE=EXTENDED\r\n#OBSCODE=WJRA\r\n#DATE=HJD\r\n"
      "YZ Boo,2461266.763171,10.555,0.002,V,NO,STD,108,-7.866,111,-7.651,1.1730,0,X42985AK,na\r\n";
  for (const char setting : {'Y', 'N'}) {
    SCOPED_TRACE(setting);
    ConfigRecord config;
    config.AlwaysHeliocentric = setting;
    const runner::Result run = runner::RunScript(
        "F2\nLINE YZBOO.TXT\nDOWN\nENTER\nLINE yz boo\nLINE\nLINE J\nLINE 2461000\nLINE 2462000\n"
        "SCREEN report\nLINE N\nALT-X\n",
        {{"YZBOO.TXT", report}, {"MERIDAN.CFG", ConfigFileText(config)}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const auto text = runner::ScreenText(run, "report");
    ASSERT_EQ(text.size(), 25u);
    EXPECT_EQ(Columns(text[15], 20, 27), "Earliest - HJD 2461266.7632");
    EXPECT_EQ(Columns(text[16], 20, 27), "  Latest - HJD 2461266.7632");
    EXPECT_EQ(text[14], Blank(80));  // no coordinates asked
  }
}

}  // namespace
