// F9 on the system printer through the whole program, against a CUPS server
// the test starts for itself (tests/support/private_cupsd.sh): the job the
// server hands its backend is a PDF that shows the page, the page says
// which job it was, and a refused job, no printer, no server or one that
// never answers is a failure on the page with the error beep, not a hang.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "output/pcx_format.h"
#include "shell/config.h"
#include "tests/output/output_test_support.h"
#include "tests/plots/plot_test_support.h"

namespace {

const std::string kCupsd = MERIDAN_TEST_DATA "/../support/private_cupsd.sh";

// SS Cyg in November 2007 (see tests/data/dialog/PROVENANCE.txt) on the
// lightcurve, then F9.
const std::string kPrintLightcurve =
    "F2\nLINE SSCYG8.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2454000\nLINE 2455000\nLINE N\nF3\n"
    "F9\nSHOT after\nESC\nALT-X\n";

// A small VSNET chart: two stars and a variable, F9 on it in the toolbox.
const std::string kChart =
    "VSNET CCD chart\r\n----------\r\nFIXTURE  field\r\nsecond title\r\n"
    "8758 12407 1000 0 A\r\n12042 12626 1500 0\r\n19704 23353 1000 1\r\n";
const std::string kPrintChart = "WAIT 35\nF9\nF3\nLINE CHART.TXT\nDOWN\nENTER\nF9\nSHOT after\nESC\nESC\nALT-X\n";

runner::Result PrintWith(char colour, const std::string& server, const std::string& script = kPrintLightcurve) {
  ConfigRecord config;
  config.PrinterPort = kSystemPrinterPort;
  config.PcxColour = colour;
  setenv("CUPS_SERVER", server.c_str(), 1);
  runner::Result run = runner::RunScript(
      script, {{"SSCYG8.TXT", runner::ReadFile(MERIDAN_TEST_DATA "/dialog/SSCYG8.TXT")},
               {"CHART.TXT", kChart},
               {"MERIDAN.CFG", ConfigFileText(config)}});
  unsetenv("CUPS_SERVER");
  return run;
}

// The page's dotted grid lines at JD 2454020 and 2454030 cross the note
// and are drawn over it.
bool OnGridLine(int x, int) { return x == 267 || x == 381; }

bool ErrorBeep(const runner::Result& run) {
  for (const std::string& line : runner::ReadLines(run.dir + "/tones.log"))
    if (line.find(" 500 1") != std::string::npos) return true;
  return false;
}

// A PPM (P6) picture as pdftoppm writes it.
struct Rgb {
  int width = 0, height = 0;
  std::string bytes;
  int At(int x, int y, int c) const { return static_cast<uint8_t>(bytes[(static_cast<size_t>(y) * width + x) * 3 + c]); }
};

bool ReadPpm(const std::string& path, Rgb& image) {
  const std::string data = runner::ReadFile(path);
  int max = 0, used = 0;
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &image.width, &image.height, &max, &used) != 3 || max != 255) return false;
  image.bytes = data.substr(static_cast<size_t>(used) + 1);
  return image.bytes.size() == static_cast<size_t>(image.width) * image.height * 3;
}

// The job file, waited for while the server runs it through its backend.
std::string WaitForJob(const std::string& path) {
  for (int tenth = 0; tenth < 200 && !runner::Exists(path); ++tenth)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return runner::ReadFile(path);
}

// How well the printed page, rendered at 72 dpi, matches the screen: the
// correlation of the brightness of cells of kCell x kCell screen pixels
// with the same cells of the print, where the picture should stand fitted
// to an A4 sheet within half-inch margins, aspect kept, centred (523.3 x
// 392.5 points at 36 from the left and 224.7 from the top). 1 is a perfect
// match; a picture moved by a few pixels, scaled, flipped or in other
// colours falls well below. Cells of rows `from_row` to the legend are
// compared.
constexpr int kCell = 8;

double Likeness(const Rgb& printed, const std::vector<uint8_t>& screen, const std::array<uint8_t, 48>& palette,
                int from_row) {
  const double scale = (595.28 - 72) / 640, left = 36, top = (841.89 - 480 * scale) / 2;
  std::vector<double> want, got;
  for (int cy = from_row; cy < 416 / kCell; ++cy)
    for (int cx = 0; cx < 640 / kCell; ++cx) {
      double w = 0, g = 0;
      for (int y = cy * kCell; y < cy * kCell + kCell; ++y)
        for (int x = cx * kCell; x < cx * kCell + kCell; ++x)
          for (int c = 0; c < 3; ++c) w += palette[3 * screen[y * 640 + x] + c];
      const int x0 = static_cast<int>(left + cx * kCell * scale + 0.5), x1 = static_cast<int>(left + (cx + 1) * kCell * scale + 0.5);
      const int y0 = static_cast<int>(top + cy * kCell * scale + 0.5), y1 = static_cast<int>(top + (cy + 1) * kCell * scale + 0.5);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int c = 0; c < 3; ++c) g += printed.At(x, y, c);
      want.push_back(w / (kCell * kCell));
      got.push_back(g / ((x1 - x0) * (y1 - y0)));
    }
  const size_t n = want.size();
  double mw = 0, mg = 0;
  for (size_t i = 0; i < n; ++i) mw += want[i] / n, mg += got[i] / n;
  double sww = 0, sgg = 0, swg = 0;
  for (size_t i = 0; i < n; ++i) {
    sww += (want[i] - mw) * (want[i] - mw);
    sgg += (got[i] - mg) * (got[i] - mg);
    swg += (want[i] - mw) * (got[i] - mg);
  }
  return sww > 0 && sgg > 0 ? swg / std::sqrt(sww * sgg) : 0;
}

TEST(SystemPrinterRun, PagesComeOutOfTheServerAndItsRefusalsAreNoted) {
  const runner::TempDir cups;
  const int started = std::system(("'" + kCupsd + "' start '" + cups.path + "' >'" + cups.path + "/server' 2>'" +
                                   cups.path + "/why'").c_str());
  std::string server = runner::ReadFile(cups.path + "/server");
  if (!server.empty() && server.back() == '\n') server.pop_back();
  struct Stop {
    std::string dir;
    ~Stop() { std::system(("'" + kCupsd + "' stop '" + dir + "'").c_str()); }
  } stop{cups.path};
  ASSERT_EQ(started, 0) << "no CUPS server for this test: " << runner::ReadFile(cups.path + "/why");

  const struct Case {
    char colour;
    int job;
    std::string script, what;
  } cases[] = {{'C', 1, kPrintLightcurve, "lightcurve"},
               {'M', 2, kPrintLightcurve, "lightcurve"},
               {'C', 3, kPrintChart, "the toolbox's chart"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + ", PcxColour " + c.colour);
    const runner::Result run = PrintWith(c.colour, server, c.script);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    runner::PaletteImage after;
    ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/after.png", after));
    const std::string note = "Sent to the system printer as job " + std::to_string(c.job);
    std::string why;
    // A success, in light green (a failure's note is light red).
    EXPECT_TRUE(plots_test::HasText(after, 324, 35, note, 10, plots_test::Anchor::Centre, &why, OnGridLine)) << why;
    EXPECT_FALSE(ErrorBeep(run));
    EXPECT_FALSE(runner::Exists(run.dir + "/LPT1.PRN"));

    const std::string job = cups.path + "/jobs/" + std::to_string(c.job);
    const std::string pdf = WaitForJob(job);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-") << "the job is not a PDF: " << runner::ReadFile(cups.path + "/log/error_log");
    ASSERT_EQ(std::system(("pdftoppm -r 72 -singlefile '" + job + "' '" + job + "'").c_str()), 0);
    Rgb printed;
    ASSERT_TRUE(ReadPpm(job + ".ppm", printed));
    EXPECT_NEAR(printed.width, 595, 1) << "an A4 sheet at 72 dpi";
    EXPECT_NEAR(printed.height, 842, 1);
    // The plot area below the note (drawn after the page was sent) is the
    // same in the printed picture and after the key.
    const double likeness = Likeness(printed, after.pixels, pcx::Palette(c.colour), 48 / kCell);
    EXPECT_GT(likeness, 0.9);
  }

  // The same server refusing jobs, then with no printer at all.
  const struct Refusal {
    std::string command, note;
  } refusals[] = {
      {"cupsreject capture", "Cannot print: job refused: Destination \"capture\" is not accepting jobs."},
      {"lpadmin -x capture", "Cannot print: no default printer"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.command);
    ASSERT_EQ(std::system(("CUPS_SERVER='" + server + "' " + r.command).c_str()), 0);
    const runner::Result run = PrintWith('C', server);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    runner::PaletteImage after;
    ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/after.png", after));
    std::string why;
    EXPECT_TRUE(plots_test::HasText(after, 324, 35, r.note, 12, plots_test::Anchor::Centre, &why, OnGridLine)) << why;
    EXPECT_TRUE(ErrorBeep(run));
  }
}

// A listening socket that never accepts: the client's connection is taken
// by the kernel and then nothing ever answers.
struct SilentServer {
  std::string path;
  int fd = -1;
  explicit SilentServer(const std::string& at) : path(at) {
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~SilentServer() {
    if (fd >= 0) ::close(fd);
  }
};

TEST(SystemPrinterRun, NoServerOrASilentOneIsAFailureOnThePage) {
  const runner::TempDir dir;
  const SilentServer silent(dir.path + "/silent.sock");
  ASSERT_GE(silent.fd, 0);
  const struct Case {
    std::string server, note;
  } cases[] = {
      {dir.path + "/none.sock", "Cannot print: no print server at " + dir.path + "/none.sock"},
      {silent.path, "Cannot print: the print server did not answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    const auto start = std::chrono::steady_clock::now();
    const runner::Result run = PrintWith('C', c.server);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_LT(seconds, 30) << "the program waited on the server";
    runner::PaletteImage after;
    ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/after.png", after));
    std::string why;
    EXPECT_TRUE(plots_test::HasText(after, 324, 35, c.note, 12, plots_test::Anchor::Centre, &why, OnGridLine)) << why;
    EXPECT_TRUE(ErrorBeep(run));
  }
}

}  // namespace
