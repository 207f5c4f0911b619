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

// An empty band in a case selects every band. Cases with a verdict other than Observation stop
// after it, as the helper compares no values for them. A "fainter than" magnitude is expected as a
// negative number: "<12.8" gives -12.8, while "<4.5" gives NoMagnitude, as do an empty or
// non-numeric magnitude. An unreadable JD, by contrast, makes the whole line Unreadable.
TEST(AavsoDownload, LinesOfEveryLayout) {
  // Unquoted commas push later columns to the right. With the codes "B,H,W" a line has 20 fields
  // instead of 18, so its flag is 16th instead of 14th and its star 20th instead of 18th; a parser
  // using fixed positions would miss the T and the name. A truncated line takes the star of the
  // line read last: after SS Cyg and then RU Peg it counts as RU Peg. After a full line, a JD or
  // magnitude with no delimiter behind it is Unreadable, since digits may be lost.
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
      {"truncated line, whole JD and magnitude", {kMuCep19}, "2432358.37\t4\t\t\tVisual",
       "MIU CEP", "Visual", kObs, 2432358.37L, 4.0L, ""},
      {"truncated line of another star", {kSsCyg18, "2454409.5,12.2,,,V,PTQ,,,,,,No,,P,,,,RU Peg"},
       "2454409.6,12.3,,,V", "SS CYG", "", kNot},
      {"truncated in the magnitude", {kMuCep19}, "2432358.37\t4", "MIU CEP", "", kBad},
      {"truncated in the JD", {kMuCep19}, "2432358.3", "MIU CEP", "", kBad},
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
  // The interval is part of the cases: JD 2400000 and 2460000 must be read, while 0.0001 day
  // outside either end must not, so changing these limits means changing those rows. JD and
  // magnitude are compared for exact equality, which is why the table's decimal values need their
  // L suffix. A wrong verdict leaves the helper at once, and the cases after it are not run.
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

// Splitting and unquoting are separate steps: SplitFields decides which delimiters count, and
// Unquote then turns one raw field into its text. An opening quote protects commas only if it is
// closed later, so "open,z without a closing quote still gives two fields. A quote further inside,
// as in 8" SCT, is plain text, and text behind a closing quote is kept, so "ab"cd reads as abcd.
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
    // Must stop the test on a mismatch, because the loop below indexes c.fields by the parser's
    // count and would run past its end if that count were larger.
    ASSERT_EQ(fields.count, c.fields.size());
    for (size_t i = 0; i < fields.count; ++i) {
      // Must hold the longest unquoted field in the table; 64 bytes leaves ample room for the
      // present ones, the longest having 19 characters.
      char buffer[64];
      // Copying into a std::string at once keeps the comparison independent of whether the result
      // lies in the buffer or in the line.
      EXPECT_EQ(std::string(Unquote(fields.at(i), buffer, sizeof buffer)), c.fields[i]);
    }
  }
  // Without quoting (Extended reports) a quote is an ordinary character.
  AavsoFields fields;
  // The comma inside the quotes now separates, giving "x and y" as two fields, where quoting would
  // have kept them as one.
  SplitFields("\"x,y\"", ',', false, fields);
  EXPECT_EQ(fields.count, 2u);
  // Fields beyond those kept are still counted.
  SplitFields(std::string(kMaxFields + 9, ','), ',', true, fields);
  // One more field than commas: kMaxFields + 9 commas make kMaxFields + 10 fields. The record
  // still held two fields from the call before, so the exact count also shows that a new split
  // starts afresh.
  EXPECT_EQ(fields.count, kMaxFields + 10);
  // This index is below the count but beyond the fields kept, and must read as empty rather than
  // reach outside the storage.
  EXPECT_EQ(fields.at(kMaxFields + 5), "");
}

}  // namespace
