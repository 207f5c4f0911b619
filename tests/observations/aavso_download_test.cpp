// AAVSO download lines: layouts (header, standard order, older tab form, two
// columns), CSV quoting, star and band matching, magnitudes, truncated and
// shifted lines, validation flags.
#include "observations/aavso_download.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aavso_cases.h"
#include "observations/store.h"

namespace {

// Feeds sample lines to ParseDownloadLine, to the content checks IsDownloadHeader and
// HasDownloadColumns, and to the splitting pair SplitFields and Unquote. Whole lines go through
// CheckAavsoCases, which gives each case a new DownloadParser and reads the case's earlier lines
// into it first, so a header, a layout or a star name carries over only within one case. The
// sample strings at the top serve both as lines under test and as such earlier lines. The other
// tests use no parser and look at one line or field at a time.
constexpr const char* kHeader23 =
    "JD,Magnitude,Uncertainty,HQuncertainty,Band,Observer Code,Comment Code(s),Comp Star 1,"
    "Comp Star 2,Charts,Comments,Transfomed,Airmass,Validation Flag,Cmag,Kmag,HJD,Star Name,"
    "Observer Affiliation,Measurement Method,Grouping Method,ADS Reference,Digitizer";
// Has 18 fields: band 5th, observer 6th, comment codes 7th, validation flag 14th, star 18th. The
// expected mark 'M' is the first character of the codes "MB". As an earlier line it sets the
// normal field count that the lines with unquoted commas exceed, so adding or dropping a comma
// here changes those cases too.
constexpr const char* kSsCyg18 = "2454409.02431,12.2,,,Vis.,PTQ,MB,123,119,SB040314,,No,,P,,,,SS Cyg";
// Has 19 tab-separated fields, with the star 18th and one more field after it. Placed before a
// truncated line, it supplies the star that the short line no longer names.
constexpr const char* kMuCep19 =
    "2400020\t3.86\t\t\tVisual\tAFW\tK\t\t\t\t\tNo\t\tG\t\t\t\tmiu Cep\tNULL";
// Has 16 fields, because the closing tab opens an empty last one. The star can be matched by the
// 10th, 12th or 13th field, so asking for "DEL CEP" or for "000-BDC-570" must select the same
// observation.
constexpr const char* kDelCep16 =
    "2450000.2569\t3.9\t99.999\tVis\tVis\t\t0\tPos.\tGCP\tDEL CEP\t2225+57\t000-BDC-570\tDEL CEP\tV\t44922990\t";

// 60 columns: the star in the 2nd, the JD in the 56th, the magnitude in the 58th.
const std::string kWideHeader = [] {
  std::string header = "Extra0,Star Name";
  for (int i = 2; i < 60; ++i)
    header += i == 55 ? ",JD" : i == 57 ? ",Magnitude" : ",Extra" + std::to_string(i);
  return header;
}();
const std::string kWideLine = [] {
  std::string line = "x,SS Cyg";
  for (int i = 2; i < 60; ++i) line += i == 55 ? ",2454001.25" : i == 57 ? ",10.5" : ",7";
  return line;
}();

TEST(AavsoDownload, LinesOfEveryLayout) {
  const std::vector<AavsoCase> cases = {
      // Standard order without a header.
      {"standard order", {}, kSsCyg18, "SS CYG", "", kObs, 2454409.02431L, 12.2L, "PTQ", 'M'},
      {"star: case and runs of blanks", {}, "2454409.5,12.2,,,Vis.,PTQ,,,,,,No,,P,,,,  ss   CYG ",
       "SS CYG", "", kObs, 2454409.5L, 12.2L, "PTQ"},
      {"another star", {}, kSsCyg18, "SS CAS", "", kNot},
      {"a name that only starts alike", {}, kSsCyg18, "SS CY", "", kNot},
      {"fainter than", {}, "2451230.1465,<12.8,,,Visual,JA,,,,,,No,,G,,,,U Sco", "U SCO", "", kObs,
       2451230.1465L, -12.8L, "JA"},
      {"fainter than a bright limit", {}, "2451230.5,<4.5,,,Visual,JA,,,,,,No,,G,,,,U Sco", "U SCO",
       "", kObs, 2451230.5L, NoMagnitude, "JA"},
      {"magnitude not a number", {}, "2451230.5,NULL,,,Visual,JA,,,,,,No,,G,,,,U Sco", "U SCO", "",
       kObs, 2451230.5L, NoMagnitude, "JA"},
      {"empty magnitude", {}, "2451230.5,,,,Visual,JA,,,,,,No,,G,,,,U Sco", "U SCO", "", kObs,
       2451230.5L, NoMagnitude, "JA"},
      {"JD not a number", {"2451230.5,<4.5,,,Visual,JA,,,,,,No,,G,,,,U Sco"}, "JD?,12.0,,,Visual,JA,,,,,,No,,G,,,,U Sco", "U SCO", "", kBad},
      {"by AUID", {}, "2454924.60694,3.95,,,Visual,SSW,,34,45,1036bbr,,No,,G,,,,000-BCT-763",
       "000-BCT-763", "", kObs, 2454924.60694L, 3.95L, "SSW"},
      {"observer cut to ten", {}, "2454409.5,12.2,,,V,ABCDEFGHIJKL,,,,,,No,,P,,,,SS Cyg", "SS CYG",
       "", kObs, 2454409.5L, 12.2L, "ABCDEFGHIJ"},
      {"mark from blank codes", {}, "2454409.5,12.2,,,V,PTQ,   ,,,,,No,,P,,,,SS Cyg", "SS CYG", "",
       kObs, 2454409.5L, 12.2L, "PTQ", ' '},
      // Validation flags: only T is refused.
      {"failed validation", {}, "2454409.5,12.2,,,V,PTQ,,,,,,No,,T,,,,SS Cyg", "SS CYG", "", kFailed},
      {"other flags read", {}, "2454409.5,12.2,,,V,PTQ,,,,,,No,,Z,,,,SS Cyg", "SS CYG", "", kObs,
       2454409.5L, 12.2L, "PTQ"},
      // Bands.
      {"vis is Vis.", {}, kSsCyg18, "SS CYG", "vis", kObs, 2454409.02431L, 12.2L, "PTQ", 'M'},
      {"Visual is Vis.", {}, kSsCyg18, "SS CYG", " Visual ", kObs, 2454409.02431L, 12.2L, "PTQ", 'M'},
      {"V is not Vis.", {}, kSsCyg18, "SS CYG", "V", kNot},
      {"bands as written, case aside", {}, "2454409.5,12.2,,,tg,PTQ,,,,,,No,,P,,,,SS Cyg", "SS CYG",
       "TG", kObs, 2454409.5L, 12.2L, "PTQ"},
      // An unquoted comment-code list moves the later columns.
      {"unquoted code list", {kSsCyg18},
       "2454415.56597,12.1,,,Vis.,STI,B,H,W,119,123,SD040314,,No,,T,,,,SS Cyg", "SS CYG", "", kFailed},
      {"unquoted code list read", {kSsCyg18},
       "2454415.56597,12.1,,,Vis.,STI,B,H,W,119,123,SD040314,,No,,G,,,,SS Cyg", "SS CYG", "", kObs,
       2454415.56597L, 12.1L, "STI", 'B'},
      {"unquoted comment with a comma", {kSsCyg18},
       "2454415.5,12.1,,,Vis.,STI,,119,123,SD040314,hazy, low,No,,G,,,,SS Cyg", "SS CYG", "", kObs,
       2454415.5L, 12.1L, "STI"},
      // A header: quoted comments, columns in any order.
      {"quoted comment with commas and escapes", {kHeader23},
       "2455798.65537,14.657,0.01,,CV,KRV,,GSC 3852 0180,GSC 3852 1128,,\"\\\"USED CMAG=13.65, "
       "KMAG=13.77\\\"\",0,1.554,Z,13.606,13.637,,PTF11KLY,0,STD,,,",
       "PTF11KLY", "CV", kObs, 2455798.65537L, 14.657L, "KRV"},
      {"doubled quotes", {kHeader23},
       "2455798.5,14.6,0.01,,CV,KRV,,,,,\"say \"\"hi\"\", twice\",0,1.554,T,,,,PTF11KLY,0,STD,,,",
       "PTF11KLY", "", kFailed},
      {"quoted star name", {kHeader23},
       "2455798.5,14.6,0.01,,CV,\"KRV\",,,,,,0,1.554,Z,,,,\"SN  2011fe\",0,STD,,,", "SN 2011FE", "",
       kObs, 2455798.5L, 14.6L, "KRV"},
      {"a quote that never closes is a character", {kHeader23},
       "2455798.5,14.6,0.01,,CV,KRV,,,,,\"8 inch,0,1.554,Z,,,,PTF11KLY,0,STD,,,", "PTF11KLY", "",
       kObs, 2455798.5L, 14.6L, "KRV"},
      {"columns in another order", {"Star Name\tBand\tObserver Code\tMagnitude\tJD"},
       "SS Cyg\tV\tABC\t<14.2\t2454409", "SS CYG", "V", kObs, 2454409.0L, -14.2L, "ABC"},
      {"header with blanks and quotes", {"\"JD\", \"Magnitude\", \"Star Name\""},
       "2454409.5, 12.5 , SS Cyg", "SS CYG", "", kObs, 2454409.5L, 12.5L, ""},
      {"comment and blank lines first", {"# a comment", "", "   ", kHeader23},
       "2455798.5,14.6,0.01,,CV,KRV,,,,,,0,1.554,Z,,,,PTF11KLY,0,STD,,,", "PTF11KLY", "", kObs,
       2455798.5L, 14.6L, "KRV"},
      // Tab files, truncated lines.
      {"tab form, integer JD and magnitude", {},
       "2400038\t4\t\t\tVisual\tWAI\tK\t\t\t\t\tNo\t\tG\t\t\t\tmiu Cep\t0", "MIU CEP", "Vis.",
       kObs, 2400038.0L, 4.0L, "WAI", 'K'},
      // A line cut before its star name is no star's, not the star of the line before.
      {"truncated line, whole JD and magnitude", {kMuCep19}, "2432358.37\t4\t\t\tVisual",
       "MIU CEP", "Visual", kNot},
      {"quoted comment with commas, star column left empty",
       {kHeader23, kSsCyg18},
       "2454410.5,12.0,,,Vis.,PTQ,,,,,\"seen, through, cloud\"", "SS CYG", "", kNot},
      {"star column empty", {kHeader23, kSsCyg18},
       "2454410.5,12.0,,,Vis.,PTQ,,,,,,No,,P,,,,", "SS CYG", "", kNot},
      {"truncated line of another star", {kSsCyg18, "2454409.5,12.2,,,V,PTQ,,,,,,No,,P,,,,RU Peg"},
       "2454409.6,12.3,,,V", "SS CYG", "", kNot},
      {"truncated in the magnitude", {"2432358.1\t4.1\t0.1"}, "2432358.37\t4", "MIU CEP", "", kBad},
      {"truncated in the JD", {"2432358.1\t4.1\t0.1"}, "2432358.3", "MIU CEP", "", kBad},
      {"truncated before the band", {kMuCep19}, "2432358.37\t4\t\t", "MIU CEP", "V", kNot},
      // Older tab form: observer 9th, star 10th, AUID 12th, star 13th.
      {"older tab form", {}, kDelCep16, "DEL CEP", "Vis", kObs, 2450000.2569L, 3.9L, "GCP"},
      {"older tab form, by AUID", {}, kDelCep16, "000-BDC-570", "", kObs, 2450000.2569L, 3.9L, "GCP"},
      {"older tab form, second name", {kDelCep16},
       "2450345.686\t3.7\t99.999\tVis\tVis\t\t0\tPos.\tSGE\tDELTA CEP\t2225+57\t000-BDC-570\tDEL "
       "CEP\tZ\t61819357\t",
       "DEL CEP", "", kObs, 2450345.686L, 3.7L, "SGE"},
      // One star, no name or band columns: every line is the star.
      {"two columns", {"# Epsilon Auriga", "", "2454900.32361\t3.1"}, "2454981.56438\t1.43",
       "EPS AUR", "V", kObs, 2454981.56438L, 1.43L, ""},
      {"two columns, CSV", {}, "2454981.5,1.43", "ANY STAR", "", kObs, 2454981.5L, 1.43L, ""},
      {"one column", {}, "2454981.5", "ANY STAR", "", kBad},
      // Blank-separated lines (after '#' comments): the JD and the magnitude,
      // whatever follows them; no band or star is read from the other fields.
      {"blank-separated JD, magnitude, error", {"## TESS", "#DELIM=space"},
       "2459609.9654914765 11.104082107543945 0.002226217184215784", "AE UMA", "", kObs,
       2459609.9654914765L, 11.104082107543945L, ""},
      {"blank-separated, runs of blanks and tabs, further fields", {"2459609.5 11.1 0.002 a b c"},
       "  2459609.6 \t 11.2  0.003  V  X  Y ", "AE UMA", "V", kObs, 2459609.6L, 11.2L, ""},
      // Quoted numbers are numbers.
      {"fully quoted fields", {"\"JD\",\"Magnitude\",\"Band\",\"Star Name\""},
       "\"2454000.5\",\"<9.5\",\"Vis.\",\"SS Cyg\"", "SS CYG", "VIS", kObs, 2454000.5L, -9.5L, ""},
      {"fully quoted, headerless", {}, "\"2454000.5\",\" 9.5 \"", "X", "", kObs, 2454000.5L, 9.5L, ""},
      // The header is found after a spreadsheet's sep= line, a title and a line of commas.
      {"header after sep=, a title and commas", {"sep=,", "SS Cyg and Z Cam", ",,,,", kHeader23},
       kSsCyg18, "SS CYG", "", kObs, 2454409.02431L, 12.2L, "PTQ", 'M'},
      {"header after sep=: another star", {"sep=,", "", kHeader23},
       "2454409.5,12.2,,,Vis.,PTQ,,,,,,No,,P,,,,Z Cam", "SS CYG", "", kNot},
      // Columns are found wherever they stand, beyond the 48th too.
      {"header with the JD in the 56th column", {kWideHeader}, kWideLine, "SS CYG", "", kObs,
       2454001.25L, 10.5L, ""},
      // Interval ends are included; outside is not selected.
      {"at the interval's start", {}, "2400000.0,9.0", "X", "", kObs, 2400000.0L, 9.0L, ""},
      {"at the interval's end", {}, "2460000.0,9.0", "X", "", kObs, 2460000.0L, 9.0L, ""},
      {"before the interval", {}, "2399999.9999,9.0", "X", "", kNot},
      {"after the interval", {}, "2460000.0001,9.0", "X", "", kNot},
      // Bytes that are not ASCII pass through comments.
      {"replacement characters in a comment", {},
       "2454017.3736\t6.0\t\t\tVis.\tSYI\tTO\t61\t\t\tARGEL\xEF\xBF\xBDNDER\tNo\t\tG\t\t\t\tKHI CYG",
       "KHI CYG", "", kObs, 2454017.3736L, 6.0L, "SYI", 'T'},
  };
  CheckAavsoCases<DownloadParser>(cases, ParseDownloadLine, 2400000, 2460000);
}

// A header must not pass as data, nor data as a header, so no row expects both answers to be true.
// Header names may come in another order, but a leading '#' rules the line out. Data needs a JD
// followed by a magnitude, which may carry '<'; a lone JD is not enough, and neither is a comma in
// a line that starts with a star name.
TEST(AavsoDownload, ContentTellsADownloadFromOtherText) {
  const struct {
    const char* line;
    bool header, columns;
  } cases[] = {
      {kHeader23, true, false},
      {"JD\tMagnitude\tBand", true, false},
      {"Star Name,JD,Magnitude", true, false},
      {kSsCyg18, false, true},
      {kMuCep19, false, true},
      {"2454900.3\t<3.1", false, true},
      {"CYGSS 19981012.834 138 KTS", false, false},
      {"SS CYG 19981012.834 138 KTS, a note", false, false},
      {"2454900.3", false, false},
      {"# JD,Magnitude", false, false},
      {"", false, false},
      {"Name,Date,Mag", false, false},
  };
  // Only EXPECT checks are used here, so one wrong answer does not hide the rows after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IsDownloadHeader(c.line), c.header);
    EXPECT_EQ(HasDownloadColumns(c.line), c.columns);
  }
}

TEST(AavsoDownload, FieldsAndQuotes) {
  const struct {
    const char* line;
    std::vector<std::string> fields;  // as Unquote reads them
  } cases[] = {
      {"a,b,,c", {"a", "b", "", "c"}},
      // Long enough for whole words of eight bytes: delimiters at the ends
      // of words, side by side, next to bytes above 127.
      {"abcdefg,hijklmn,,opqrstuvwxyz0123456,\xff\x80\xac,,,,,,,,x,",
       {"abcdefg", "hijklmn", "", "opqrstuvwxyz0123456", "\xff\x80\xac", "", "", "", "", "", "",
        "", "x", ""}},
      {"", {""}},
      {",", {"", ""}},
      {"\"x,y\",z", {"x,y", "z"}},
      {"\"say \"\"hi\"\"\",z", {"say \"hi\"", "z"}},
      {"\"\\\"USED, C\\\"\",z", {"\"USED, C\"", "z"}},
      {"\"open,z", {"\"open", "z"}},
      {"8\" SCT,z", {"8\" SCT", "z"}},
      {"\"ab\"cd,z", {"abcd", "z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    AavsoFields fields;
    SplitFields(c.line, ',', true, fields);
    ASSERT_EQ(fields.count, c.fields.size());
    for (size_t i = 0; i < fields.count; ++i) {
      char buffer[64];
      EXPECT_EQ(std::string(Unquote(fields.at(i), buffer, sizeof buffer)), c.fields[i]);
    }
  }
  // Without quoting (Extended reports) a quote is an ordinary character.
  AavsoFields fields;
  SplitFields("\"x,y\"", ',', false, fields);
  EXPECT_EQ(fields.count, 2u);
  // Fields beyond those kept as spans are counted and found on the line,
  // quotes and blank runs as in the first ones.
  const std::string wide = std::string(kMaxFields + 5, ',') + "far,\"q,r\",end";
  SplitFields(wide, ',', true, fields);
  EXPECT_EQ(fields.count, kMaxFields + 8);
  EXPECT_EQ(fields.at(kMaxFields + 4), "");
  EXPECT_EQ(fields.at(kMaxFields + 5), "far");
  EXPECT_EQ(fields.at(kMaxFields + 6), "\"q,r\"");
  EXPECT_EQ(fields.at(kMaxFields + 7), "end");
  EXPECT_EQ(fields.at(kMaxFields + 8), "");
  EXPECT_EQ(fields.at(kMaxFields + 5), "far");  // asked again after later ones
  std::string blanks;
  for (size_t i = 0; i < kMaxFields + 2; ++i) blanks += "  f" + std::to_string(i) + " \t";
  SplitFields(blanks, kBlankRuns, true, fields);
  EXPECT_EQ(fields.count, kMaxFields + 2);
  EXPECT_EQ(fields.at(0), "f0");
  EXPECT_EQ(fields.at(kMaxFields + 1), "f" + std::to_string(kMaxFields + 1));
}

}  // namespace
