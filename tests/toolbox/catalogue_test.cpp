// Catalogue keys and look-ups: the keys typed names give, and searches
// through the screen in small catalogues of the two 1950 layouts and in the
// real J2000 GCVS file.
#include <gtest/gtest.h>

#include "astro/calendar.h"
#include "tests/toolbox/toolbox_run.h"
#include "toolbox/catalogue.h"

namespace {

using toolbox_test::Row;
using toolbox_test::RunToolbox;

// Gives the packed form the key tests hand to GcvsKey: spaces dropped and ASCII a-z raised by 32
// places, everything else kept. "lambda tau" becomes "LAMBDATAU".
std::string Typed(std::string name) {
  std::string packed;
  for (char c : name)
    if (c != ' ') packed.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  return packed;
}

// The expected keys are eight characters wide: five for the star, padded with blanks, and three
// for the constellation. Longer names are cut to five letters (EPSILON to EPSIL), some Greek
// letters take the catalogue's own spelling (CHI to KHI, XI to KSI), and a three-digit V number is
// set one column to the right, so V603 gives "V 603". A trailing component digit is left out of
// the key and reported through ComponentMode.
TEST(CatalogueKeys, GcvsKeysOfTypedNames) {
  const struct {
    const char* typed;
    const char* key;
    bool component;
  } cases[] = {
      {"SS CYG", "SS   CYG", false},   {"EPSILON AUR", "EPSILAUR", false}, {"ZETA AUR", "DZETAAUR", false},
      {"CHI CYG", "KHI  CYG", false},  {"MU CEP", "MIU  CEP", false},      {"XI CET", "KSI  CET", false},
      {"L CAR", "ZZ   CAR", false},    {"V1500 CYG", "V1500CYG", false},   {"V603 AQL", "V 603AQL", false},
      {"OMICRON1 CYG", "OMICRCYG", true}, {"R CAR", "R    CAR", false},    {"lambda tau", "LAMBDTAU", false},
      {"nu gem", "NIU  GEM", false},   {"upsilon Per", "UPSILPER", false}, {"BETA PER", "BETA PER", false},
      {"DELTA2 LYR", "DELTALYR", true},
  };
  for (const auto& c : cases) {
    const GcvsName name = GcvsKey(Typed(c.typed));
    EXPECT_EQ(name.Key, c.key) << c.typed;
    EXPECT_EQ(name.ComponentMode, c.component) << c.typed;
  }
  // A name already cut to five letters still gives up its digit, and the digit itself is kept in
  // Component.
  EXPECT_EQ(GcvsKey("OMICR1CYG").Component, "1");
  EXPECT_FALSE(GcvsKey("V1CYG").ComponentMode);  // a V name keeps its digits
}

// NSV keys are the number alone, zero-padded to five digits, with or without a blank after NSV.
TEST(CatalogueKeys, NsvKeysAndLayouts) {
  EXPECT_EQ(NsvKey("NSV 123"), "00123");
  EXPECT_EQ(NsvKey("NSV12345"), "12345");
  // The layout is settled by the star name or the file name before the sample line counts: NSV in
  // either is enough, even with a sample such as "x" that fits no layout. Only the last two cases
  // depend on the line, where the bars mark the J2000 file.
  EXPECT_EQ(ChooseLayout("C:\\DATA\\GCVS.DAT", "NSV123", "x"), CatalogueLayout::Nsv1950);
  EXPECT_EQ(ChooseLayout("C:\\DATA\\NSV.DAT", "RCRB", "x"), CatalogueLayout::Nsv1950);
  EXPECT_EQ(ChooseLayout("C:\\DATA\\GCVS.DAT", "RCRB", "010001 |R     And *|"), CatalogueLayout::GcvsJ2000);
  EXPECT_EQ(ChooseLayout("C:\\DATA\\GCVS.DAT", "RCRB", "   R    AND"), CatalogueLayout::Gcvs1950);
}

// Typed names and J2000 lines spell stars differently, so the match has to bridge the short Greek
// forms, the dot in "mu." and the leading zero of V0603. It must still be exact: SCYG may not
// match the tail of "SS Cyg", and a component digit has to agree, so plain OMICRONCMA does not
// find "omi 1". A heading line or one that is cut short is no match.
TEST(CatalogueKeys, J2000NamesMatchTheSameKeys) {
  const struct {
    const char* line;
    const char* typed;
    bool match;
  } cases[] = {
      {"310019 |SS    Cyg *|214242.8+433510 |", "SSCYG", true},
      {"310019 |SS    Cyg *|214242.8+433510 |", "SCYG", false},
      {"069025 |omi   Cet *|021920.8-025840 |", "OMICRONCET", true},
      {"069025 |omi   Cet *|021920.8-025840 |", "OMICET", true},  // the file's own spelling
      {"1490151|omi 1 CMa  |065408.0-241103 |", "OMICRON1CMA", true},
      {"1490151|omi 1 CMa  |065408.0-241103 |", "OMICRON2CMA", false},
      {"1490151|omi 1 CMa  |065408.0-241103 |", "OMICRONCMA", false},
      {"180603 |V0603 Cas  |021444.4+594757 |", "V603CAS", true},
      {"199012 |mu.   Cen *|134937.0-422825 |", "MUCEN", true},
      {"089006 |zet   Aur *|050228.7+410433 |", "ZETAAUR", true},
      {"  NNo     GCVS         2000.0        Type", "SSCYG", false},
      {"310019 |SS", "SSCYG", false},
  };
  // The names in this table are already packed and in capitals, so they go to GcvsKey without
  // Typed.
  for (const auto& c : cases) EXPECT_EQ(J2000LineMatches(c.line, GcvsKey(c.typed)), c.match) << c.line << " " << c.typed;
}

// A 1950 GCVS line: the name in columns 7-15, notes mark 16, position
// 17-29, type and range 65-93, epoch 94-115, period 116-135, spectrum
// 141-157, then an optional mark as the line's last character.
std::string Gcvs1950Line(const std::string& name9, char notes, const std::string& position, const std::string& range,
                         const std::string& epoch, const std::string& period, const std::string& spectrum,
                         const std::string& mark = "") {
  // Starting from blanks keeps an omitted field at its full width, so later columns stay in place.
  std::string line(157, ' ');
  // Columns are 1-based here as in the layout above. The text overwrites as many characters as it
  // has, so a field must fit its columns or it runs into the next one.
  auto put = [&](size_t column, const std::string& text) { line.replace(column - 1, text.size(), text); };
  put(1, "000001");
  put(7, name9);
  line[15] = notes;
  put(17, position);
  put(65, range);
  put(94, epoch);
  put(116, period);
  put(141, spectrum);
  // The mark lands in column 158, just after the spectrum field, and so is the last character
  // before the line end.
  return line + mark + "\r\n";
}

// name9 begins with the component column, blank for these stars. The typed and stored names differ
// on purpose, so that a hit shows the key conversion worked.
const struct Star1950 {
  const char* typed;
  const char* name9;
  const char* position;
} kStars1950[] = {
    {"SS CYG", " SS   Cyg", "213903+4319.4"},      {"EPSILON AUR", " EPSILAUR", "045827+4345.0"},
    {"ZETA AUR", " DZETAAUR", "045921+4100.5"},    {"CHI CYG", " KHI  CYG", "194838+3247.2"},
    {"MU CEP", " MIU  CEP", "214212+5832.7"},      {"XI CET", " KSI  CET", "022638+0815.4"},
    {"L CAR", " ZZ   CAR", "094348-6216.5"},       {"V1500 CYG", " V1500CYG", "210935+4756.8"},
    {"V603 AQL", " V 603AQL", "184618+0031.0"},    {"R CAR", " R    CAR", "093112-6234.1"},
};

std::string Catalogue1950() {
  std::string text;
  // Only name and position vary, which lets the search test compare the other fields with
  // constants.
  for (const auto& s : kStars1950)
    text += Gcvs1950Line(s.name9, ' ', s.position, "M          6.0    14.0  V", "2443000", "   100.0", "M5e");
  // Notes, an epoch with a decimal point, a star that does not exist, and
  // one whose spectrum field holds another name.
  text += Gcvs1950Line(" RR   LYR", '*', "192354+4241.2", "RRAB       7.06    8.12 V", "2442923.4193", "0.5668",
                       "A5-F7");
  text += Gcvs1950Line(" XX   CYG", ' ', "200000+4000.0", "", "", "", "", "N");
  text += Gcvs1950Line(" YY   CYG", ' ', "200100+4000.0", "", "", "", "= BD+40 1234", "=");
  // A star with components: the system's line, then the component shown in full.
  text += Gcvs1950Line(" OMICRCYG", ' ', "201200+4630.0", "EA         4.8     5.0  V", "", "", "K2II");
  // The 1 in column 7 is all that sets this name apart from the system's line.
  text += Gcvs1950Line("1OMICRCYG", ' ', "201212+4631.1", "EA         4.81    4.96 V", "", "3784.3", "K2II+B4V");
  return text;
}

// One complete search, from the menu back to the menu. The screen is dumped while the result still
// shows, and the last ENTER dismisses it, so several searches can be joined into one script.
std::string SearchKeys(const std::string& file, const std::string& star, const std::string& shot) {
  return "F5\nLINE " + file + "\nDOWN\nENTER\nLINE " + star + "\nSCREEN " + shot + "\nENTER\n";
}

TEST(CatalogueSearch, EveryKeyInThe1950Gcvs) {
  std::string keys;
  // Each search needs its own dump name, because the name becomes the file that is read back
  // afterwards.
  for (size_t i = 0; i < std::size(kStars1950); ++i) keys += SearchKeys("GCVS.DAT", kStars1950[i].typed, "s" + std::to_string(i));
  const auto run = RunToolbox(keys, {{"GCVS.DAT", Catalogue1950()}});
  for (size_t i = 0; i < std::size(kStars1950); ++i) {
    const std::string shot = "s" + std::to_string(i), typed = kStars1950[i].typed;
    EXPECT_EQ(Row(run, shot, 12), "Catalogued data:") << typed;
    std::string shown = kStars1950[i].name9;  // columns 7-15, upper-cased
    for (char& c : shown) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    EXPECT_EQ(Row(run, shot, 13), shown) << typed;
    EXPECT_EQ(Row(run, shot, 14), "position     : " + std::string(kStars1950[i].position) + " (1950)") << typed;
    EXPECT_EQ(Row(run, shot, 15), "type & range : M          6.0    14.0  V") << typed;
    // The date comes from the program's own JDToText, so this checks the row's layout and the
    // epoch passed on, not the calendar conversion.
    EXPECT_EQ(Row(run, shot, 16), "epoch        : 2443000                   (" + JDToText(2443000, 0) + " UT)")
        << typed;
    // The period keeps its full 20-column field: 8 characters of text, 12 blanks, then one more
    // blank before "days".
    EXPECT_EQ(Row(run, shot, 17), "period       :    100.0             days") << typed;
    EXPECT_EQ(Row(run, shot, 18), "spectrum     : M5e") << typed;
    EXPECT_EQ(Row(run, shot, 21), "Press ENTER to return to menu...") << typed;
  }
}

TEST(CatalogueSearch, MarksEpochsComponentsAndMissingStars) {
  const auto run = RunToolbox(SearchKeys("GCVS.DAT", "rr lyr", "notes") + SearchKeys("GCVS.DAT", "XX CYG", "gone") +
                                  SearchKeys("GCVS.DAT", "YY CYG", "other") +
                                  SearchKeys("GCVS.DAT", "OMICRON1 CYG", "component") +
                                  SearchKeys("GCVS.DAT", "T CRB", "missing"),
                              {{"GCVS.DAT", Catalogue1950()}});
  EXPECT_EQ(Row(run, "notes", 16), "epoch        : 2442923.4193              (no catalogued epoch or period)");
  EXPECT_EQ(Row(run, "notes", 19), "   The printed GCVS contains notes for this star!");
  EXPECT_EQ(Row(run, "gone", 19), "   DOES NOT EXIST");
  EXPECT_EQ(Row(run, "other", 19), "   \"spectrum\" contains another name");
  // The system's line is listed on row 10, above the component, whose own position and details
  // fill the rows from 13 on.
  EXPECT_EQ(Row(run, "component", 10).substr(0, 38), " OMICRCYG 201200+4630.0 (1950) EA     ");
  EXPECT_EQ(Row(run, "component", 13), "1OMICRCYG");
  EXPECT_EQ(Row(run, "component", 14), "position     : 201212+4631.1 (1950)");
  EXPECT_EQ(Row(run, "missing", 12), "star not found");
}

TEST(CatalogueSearch, NsvLayout) {
  std::string nsv;
  // Offsets here are 0-based, unlike those of Gcvs1950Line: the number at 0, the two marks at 6
  // and 7, position at 8, range at 41 and other names at 76.
  auto line = [&](const std::string& number6, char gone, char deleted, const std::string& position,
                  const std::string& range, const std::string& names) {
    std::string text(88, ' ');
    text.replace(0, 6, number6);
    text[6] = gone;
    text[7] = deleted;
    text.replace(8, position.size(), position);
    text.replace(41, range.size(), range);
    text.replace(76, names.size(), names);
    nsv += text + "\r\n";
  };
  line("00122 ", ' ', ' ', "001234.5+123456", "12.1 - 12.9  V  SR", "BD+12 0001");
  line("00123 ", ' ', ' ', "001300.0+200000", "10.5 - 11.2  p  L", "HD 1234");
  // The stored number has a letter after its five digits. Typing NSV12345 must still find it, and
  // the letter is shown with the name.
  line("12345A", '-', 'D', "180000.0-300000", "13.0 - 13.6  p", "");
  // CAT.DAT says nothing about the layout, so the NSV in the typed star name has to select it.
  const auto run = RunToolbox(SearchKeys("CAT.DAT", "NSV 123", "n123") + SearchKeys("CAT.DAT", "NSV12345", "n12345") +
                                  SearchKeys("CAT.DAT", "NSV 9", "n9"),
                              {{"CAT.DAT", nsv}});
  EXPECT_EQ(Row(run, "n123", 13), "NSV00123");
  EXPECT_EQ(Row(run, "n123", 14), "position     : 001300.0+200000     (1950)");  // columns 9-27
  EXPECT_EQ(Row(run, "n123", 15), "range & type : 10.5 - 11.2  p  L");
  EXPECT_EQ(Row(run, "n123", 16), "other names  : HD 1234");
  EXPECT_EQ(Row(run, "n12345", 13), "NSV12345A");
  EXPECT_EQ(Row(run, "n12345", 17), "   probably does not exist");
  EXPECT_EQ(Row(run, "n12345", 18), "   deleted from later versions of NSV");
  EXPECT_EQ(Row(run, "n9", 12), "star not found");
}

std::string RealCatalogue() { return runner::ReadFile(MERIDAN_TEST_DATA "/toolbox/varcat-hip.dat"); }

TEST(CatalogueSearch, RealJ2000Catalogue) {
  const std::string catalogue = RealCatalogue();
  // ReadFile returns an empty string when the file cannot be opened, so this stops the test before
  // searches in an empty catalogue give misleading failures.
  ASSERT_GT(catalogue.size(), 3000000u);
  const auto run = RunToolbox(SearchKeys("GCVS.DAT", "SS Cyg", "ss") + SearchKeys("GCVS.DAT", "delta cep", "del") +
                                  SearchKeys("GCVS.DAT", "OMICRON CET", "omi") + SearchKeys("GCVS.DAT", "R CrB", "r") +
                                  SearchKeys("GCVS.DAT", "T CRB", "t") + SearchKeys("GCVS.DAT", "omicron2 CMa", "omi2"),
                              {{"GCVS.DAT", catalogue}});
  EXPECT_EQ(Row(run, "ss", 8), "GCVS or NSV file name ?      GCVS.DAT");  // typed from column 30
  EXPECT_EQ(Row(run, "ss", 9), "Variable star name ? SS Cyg");
  EXPECT_EQ(Row(run, "ss", 13), "SS    Cyg");
  // The literal is split after \xF8, the degree sign in the DOS character set, because a hex
  // escape would also swallow the digits 35. The file's 214242.8+433510 is what becomes this
  // position.
  EXPECT_EQ(Row(run, "ss", 14), "position     : 21h42m42.8s +43\xF8" "35'10\" (2000)");
  EXPECT_EQ(Row(run, "ss", 15), "type & range : UGSS  7.7 - 12.4 V");
  EXPECT_EQ(Row(run, "ss", 16), "epoch        :     (no catalogued epoch or period)");
  // A period in brackets keeps the blanks of its field, while the plain ones below are shown
  // trimmed.
  EXPECT_EQ(Row(run, "ss", 17), "period       : (   49.5          ) days");
  EXPECT_EQ(Row(run, "ss", 18), "spectrum     : K5V+pec(UG)");
  EXPECT_EQ(Row(run, "ss", 19), "   The printed GCVS contains notes for this star!");

  EXPECT_EQ(Row(run, "del", 13), "del   Cep");
  EXPECT_EQ(Row(run, "del", 14), "position     : 22h29m10.3s +58\xF8" "24'55\" (2000)");
  EXPECT_EQ(Row(run, "del", 15), "type & range : DCEP  3.48 - 4.37 V");
  EXPECT_EQ(Row(run, "del", 16), "epoch        : 2436075.445    (" + JDToText(2436075.445L, 0) + " UT)");
  EXPECT_EQ(Row(run, "del", 17), "period       : 5.366341 days");

  EXPECT_EQ(Row(run, "omi", 13), "omi   Cet");
  EXPECT_EQ(Row(run, "omi", 14), "position     : 02h19m20.8s -02\xF8" "58'40\" (2000)");
  EXPECT_EQ(Row(run, "omi", 15), "type & range : M  2.0 - 10.1 V");
  EXPECT_EQ(Row(run, "omi", 17), "period       : 331.96 days");

  EXPECT_EQ(Row(run, "r", 13), "R     CrB");
  EXPECT_EQ(Row(run, "r", 15), "type & range : RCB  5.71 - 14.8 V");
  EXPECT_EQ(Row(run, "r", 17), "period       : none catalogued");

  // R CrB is found in the same file, so a match on the constellation alone would fail here.
  EXPECT_EQ(Row(run, "t", 12), "star not found");
  EXPECT_EQ(Row(run, "omi2", 13), "omi 2 CMa");
}

TEST(CatalogueSearch, NoFileOrAMissingOne) {
  // The notice is written over the prompt from column 15.
  const auto run = RunToolbox("F5\nENTER\nSCREEN empty\nF5\nLINE NOSUCH.DAT\nESC\nSCREEN again\nENTER\nWAIT 25\nSCREEN back\n");
  // The first 14 characters of the prompt, "GCVS or NSV fi", remain to the left of the notice.
  EXPECT_EQ(Row(run, "empty", 8), "GCVS or NSV fi No file specified; returning to menu...");
  // ESC has cleared the typed NOSUCH.DAT and left the bare prompt. The ENTER after it therefore
  // submits an empty name again, and the wait lets the notice pass before the menu is dumped.
  EXPECT_EQ(Row(run, "again", 8), "GCVS or NSV file name ?");
  EXPECT_NE(Row(run, "back", 1).find("Toolbox Menu"), std::string::npos);
}

}  // namespace
