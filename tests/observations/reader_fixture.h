// What the reader tests share: a fresh headless console and store, the
// selection, and the text of a screen row.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "observations/observation_fields.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/headless.h"
#include "platform/text_screen.h"
#include "shell/program_state.h"
#include "temp_files.h"

// The characters of a screen row, without trailing blanks.
inline std::string ScreenRowText(int row) {
  std::string text;
  for (int column = 1; column <= platform::kTextColumns; ++column)
    text.push_back(static_cast<char>(platform::CellAt(column, row).ch));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The fields a parser read, against what a table case expects.
inline void ExpectFields(const ObservationFields& fields, long double jd, double jd_tolerance,
                         long double magnitude, char mark, const std::string& observer) {
  EXPECT_NEAR(static_cast<double>(fields.ObsJD - jd), 0.0, jd_tolerance);
  EXPECT_EQ(fields.Magnitude, magnitude);
  EXPECT_EQ(fields.Mark, mark);
  EXPECT_EQ(std::string(fields.Observer), observer);
}

// Runs a parser on each case's line: whether it accepts the line, and the
// fields of an accepted one.
template <class Case, class Parse>
void ExpectLineCases(const std::vector<Case>& cases, Parse&& parse, double jd_tolerance) {
  for (const Case& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    ObservationFields fields;
    ASSERT_EQ(parse(c.line, fields), c.accepted);
    if (c.accepted) ExpectFields(fields, c.jd, jd_tolerance, c.magnitude, c.mark, c.observer);
  }
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tones go to tones.log in the test's own directory.
    platform::headless::Options options;
    options.out_dir = dir.path.string();
    platform::headless::StartForTest("", options);
    StarQuery = {};
    ResetStore();
  }
  void TearDown() override { SetAvailableMemoryProbe(nullptr); }

  // Selects the file, star and interval and runs the reader on it.
  void Read(ObservationReader reader, const std::string& file, const std::string& star,
            long double jd_start, long double jd_end) {
    StarQuery.CurrentDataFile = file;
    StarQuery.StarName = star;
    StarQuery.JDStart = jd_start;
    StarQuery.JDEnd = jd_end;
    ResetStore();
    reader(file, CurrentQuery());
  }

  static std::string Row(int row) { return ScreenRowText(row); }
  static int ColourAt(int column, int row) { return platform::CellAt(column, row).attr & 0x0F; }

  TempDir dir;
};

// More observations than the store takes before it first asks for memory.
constexpr int kMoreThanTheFirstBlock = static_cast<int>(kGrowthBytes / sizeof(ObsRecord)) + 1000;

inline std::string DataFile(const std::string& name) {
  return std::string(MERIDAN_TEST_DATA) + "/observations/" + name;
}
