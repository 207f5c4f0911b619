// AAVSO Extended Format lines: parameter lines, delimiters, dates, star and
// filter matching, magnitudes and truncated lines.
#include "observations/aavso_extended.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "aavso_cases.h"
#include "observations/store.h"

namespace {

// Runs Extended Format lines through ParseExtendedLine and checks its helpers IsExtendedTypeLine
// and ExcelDateToJD on their own. Parameter lines are read first and leave the delimiter, the date
// kind and the observer code in the ExtendedParser, which the data lines of the same case then
// depend on. Each case starts with a new parser, so no parameter leaks into the next.
constexpr const char* kYzBoo =
    "YZ Boo,2461266.763171,10.555,0.002,V,NO,STD,108,-7.866,111,-7.651,1.1730,0,X42985AK,"
    "|CDEC=36.64781|CMAGINS=-7.866";

// The data lines hold no observer, so "WJRA" can only come from #OBSCODE, and without that line
// the observer is empty. A magnitude with nothing after it is Unreadable, as it may be cut short;
// "9.1," is read, but not when a filter is asked for, since the filter is then absent.
TEST(AavsoExtended, LinesAndParameters) {
  const std::vector<std::string> vphot = {"#TYPE=EXTENDED", "#OBSCODE=WJRA", "#SOFTWARE=VPhot 4.0.83",
                                          "#DELIM=,", "#DATE=JD", "#OBSTYPE=CCD",
                                          "#NAME,DATE,MAG,MERR,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,"
                                          "AMASS,GROUP,CHART,NOTES"};
  // 12:59:59 a.m. is 59 minutes 59 seconds past midnight, hence hour 0. The case compares exactly,
  // so the parser must arrive at the very same value as CalendarToJD.
  const long double excel_jd = CalendarToJD(2007, 12, 31, 0, 59, 59, 0);
  const std::vector<AavsoCase> cases = {
      {"a VPhot line", vphot, kYzBoo, "YZ BOO", "", kObs, 2461266.763171L, 10.555L, "WJRA"},
      {"name: case and blanks", vphot, kYzBoo, " yz  boo", "V", kObs, 2461266.763171L, 10.555L, "WJRA"},
      {"another star", vphot, kYzBoo, "YZ BOR", "", kNot},
      {"another filter", vphot, kYzBoo, "YZ BOO", "B", kNot},
      {"by AUID", vphot, "000-BCT-763,2455000.5,3.9,na,Vis.,NO,STD,ENSEMBLE,na,34,3.4,na,na,X1,na",
       "000-BCT-763", "visual", kObs, 2455000.5L, 3.9L, "WJRA"},
      {"fainter than", vphot, "SS CYG,2455000.5,<14.2,na,Vis.,NO,STD,ENSEMBLE,na,na,na,na,na,X1,na",
       "SS CYG", "", kObs, 2455000.5L, -14.2L, "WJRA"},
      {"na magnitude", vphot, "SS CYG,2455000.5,na,na,V,NO,STD,ENSEMBLE,na,na,na,na,na,X1,na",
       "SS CYG", "", kObs, 2455000.5L, NoMagnitude, "WJRA"},
      {"no observer code", {}, "SS CYG,2455000.5,9.1,na,V", "SS CYG", "", kObs, 2455000.5L, 9.1L, ""},
      {"tab by name", {"#DELIM=tab", "#OBSCODE= ABCDEFGHIJKL "}, "SS CYG\t2455000.5\t9.1\tna\tV",
       "SS CYG", "V", kObs, 2455000.5L, 9.1L, "ABCDEFGHIJ"},
      {"a character delimiter", {"#delim = ;"}, "SS CYG;2455000.5;9.1;na;V", "SS CYG", "", kObs,
       2455000.5L, 9.1L, ""},
      {"a delimiter by its code", {"#DELIM=124"}, "SS CYG|2455000.5|9.1|na|V", "SS CYG", "", kObs,
       2455000.5L, 9.1L, ""},
      {"a comma inside NOTES is harmless", vphot,
       "SS CYG,2455000.5,9.1,na,V,NO,STD,ENSEMBLE,na,na,na,na,na,X1,hazy, low", "SS CYG", "", kObs,
       2455000.5L, 9.1L, "WJRA"},
      {"EXCEL day number", {"#DATE=EXCEL"}, "SS CYG,25569.25,9.1,na,V", "SS CYG", "", kObs,
       2440587.75L, 9.1L, ""},
      {"EXCEL date text", {"#DATE=EXCEL"}, "SS CYG,12/31/2007 12:59:59 a.m.,9.1,na,V", "SS CYG", "",
       kObs, excel_jd, 9.1L, ""},
      {"EXCEL text that is no date", {"#DATE=EXCEL"}, "SS CYG,31.12.2007,9.1,na,V", "SS CYG", "", kBad},
      {"HJD taken as written", {"#DATE=HJD"}, "SS CYG,2455000.5,9.1,na,V", "SS CYG", "", kObs,
       2455000.5L, 9.1L, ""},
      {"date not a number", vphot, "SS CYG,JD,9.1,na,V", "SS CYG", "", kBad},
      {"truncated in the magnitude", vphot, "SS CYG,2455000.5,9.1", "SS CYG", "", kBad},
      {"truncated after the magnitude", vphot, "SS CYG,2455000.5,9.1,", "SS CYG", "", kObs,
       2455000.5L, 9.1L, "WJRA"},
      {"truncated before the filter", vphot, "SS CYG,2455000.5,9.1,", "SS CYG", "V", kNot},
      {"outside the interval", vphot, "SS CYG,2465000.5,9.1,na,V", "SS CYG", "", kNot},
      {"a comment", vphot, "# SS CYG,2455000.5,9.1,na,V", "SS CYG", "", kNot},
  };
  // The end, 2462000, has to lie above the YZ Boo line's JD of 2461266.76. EXCEL dates must be
  // converted before the interval is applied: 25569.25 as it stands would fall outside, but
  // becomes 2440587.75.
  CheckAavsoCases<ExtendedParser>(cases, ParseExtendedLine, 2400000, 2462000);
}

TEST(AavsoExtended, TypeLineAndExcelDates) {
  EXPECT_TRUE(IsExtendedTypeLine("#TYPE=EXTENDED"));
  // Blanks and letter case do not matter, but the leading '#' does, as the last check shows.
  EXPECT_TRUE(IsExtendedTypeLine(" #type = Extended "));
  EXPECT_FALSE(IsExtendedTypeLine("#TYPE=VISUAL"));
  EXPECT_FALSE(IsExtendedTypeLine("TYPE=EXTENDED"));

  // Day 25569 is 1970 January 1 at 0h, JD 2440587.5. The month comes first, so 13/1/1970 is
  // refused. 12 p.m. is noon (2440588.0) and 12 AM is midnight; 13:00 with pm is refused, and so
  // is a date without a time. The zero JDs of refused rows are never compared.
  const struct {
    const char* text;
    bool ok;
    long double jd;
  } dates[] = {
      {"25569", true, 2440587.5L},
      {"1/1/1970 12:00:00 p.m.", true, 2440588.0L},
      {"1/1/1970 12:00:00 AM", true, 2440587.5L},
      {"1/1/1970 18:30", true, 2440587.5L + 18.5L / 24},
      {"13/1/1970 12:00:00", false, 0},
      {"1/1/1970 13:00:00 pm", false, 0},
      {"1/1/1970", false, 0},
      {"", false, 0},
  };
  for (const auto& d : dates) {
    SCOPED_TRACE(d.text);
    long double jd = 0;
    ASSERT_EQ(ExcelDateToJD(d.text, jd), d.ok);
    if (d.ok) {
      // Subtracting in long double before the cast keeps digits that a double of this size would
      // lose. The tolerance of 1e-9 day, about 0.09 milliseconds, allows for rounding in fractions
      // such as 18.5/24.
      EXPECT_NEAR(static_cast<double>(jd - d.jd), 0.0, 1e-9);
    }
  }
}

}  // namespace
