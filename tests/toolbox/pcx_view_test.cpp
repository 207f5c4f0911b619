// PCX viewing and renaming from the toolbox, and the eclipse diagram the
// eclipsing-binary model offers: the picture the build draws, shown through
// the PCX viewer.
#include <gtest/gtest.h>

#include <string>

#include "tests/plots/plot_test_support.h"
#include "tests/toolbox/toolbox_run.h"

namespace {

using toolbox_test::Row;
using toolbox_test::RunToolbox;

// MERI-ECL.PCX as the build made it beside the program.
std::string EclipseDiagram() {
  std::string dir = MERIDAN_HEADLESS_BIN;
  dir.erase(dir.find_last_of('/'));
  return runner::ReadFile(dir + "/MERI-ECL.PCX");
}

// In the diagram: the primary at the 1st contact (yellow) and the secondary
// in front of it at the 2nd (brown).
void ExpectDiagram(const runner::Result& run, const std::string& shot) {
  runner::PaletteImage image;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/" + shot + ".png", image)) << run.stderr_text;
  EXPECT_EQ(image.At(80, 150), 14);
  EXPECT_EQ(image.At(240, 150), 6);
  EXPECT_EQ(image.At(0, 0), 15);  // the frame
}

TEST(PcxViewing, ShowsThePictureAndRenamesIt) {
  const std::string picture = EclipseDiagram();
  ASSERT_GT(picture.size(), 128u);
  const auto run = RunToolbox("F2\nLINE img.pcx\nDOWN\nENTER\nSHOT shown\nENTER\nSCREEN asked\nLINE y\n"
                              "LINE NEW.PCX\nSCREEN renamed\nWAIT 30\n",
                              {{"IMG.PCX", picture}});
  ExpectDiagram(run, "shown");
  EXPECT_EQ(Row(run, "asked", 7).substr(0, 33), "              You have just seen ");
  EXPECT_EQ(Row(run, "asked", 7).substr(Row(run, "asked", 7).size() - 8), "/IMG.PCX");
  EXPECT_EQ(Row(run, "asked", 8), "              Rename this image (Y/N) ?");
  const std::string renamed = Row(run, "renamed", 11);
  EXPECT_EQ(renamed.substr(0, 33), "                Image renamed to ");
  EXPECT_EQ(renamed.substr(renamed.size() - 8), "/NEW.PCX");
  EXPECT_EQ(Row(run, "renamed", 12), "                returning to menu...");
  EXPECT_TRUE(runner::Exists(run.dir + "/NEW.PCX"));
  EXPECT_FALSE(runner::Exists(run.dir + "/IMG.PCX"));
}

TEST(PcxViewing, FailedRenameKeepsTheName) {
  const auto run = RunToolbox("F2\nLINE IMG.PCX\nDOWN\nENTER\nENTER\nLINE Y\nLINE NODIR\\X.PCX\nSCREEN failed\nWAIT 30\n",
                              {{"IMG.PCX", EclipseDiagram()}});
  EXPECT_EQ(Row(run, "failed", 11), "                The image could not be renamed; it keeps its name.");
  EXPECT_TRUE(runner::Exists(run.dir + "/IMG.PCX"));
  EXPECT_NE(runner::ReadFile(run.dir + "/tones.log").find("500"), std::string::npos);
}

TEST(PcxViewing, RenameNeverReplacesAFile) {
  const auto run = RunToolbox("F2\nLINE IMG.PCX\nDOWN\nENTER\nENTER\nLINE Y\nLINE old.pcx\nSCREEN refused\nWAIT 30\n",
                              {{"IMG.PCX", EclipseDiagram()}, {"OLD.PCX", "kept"}});
  EXPECT_EQ(Row(run, "refused", 11), "                old.pcx exists already; the image keeps its name.");
  EXPECT_EQ(runner::ReadFile(run.dir + "/OLD.PCX"), "kept");
  EXPECT_TRUE(runner::Exists(run.dir + "/IMG.PCX"));
}

TEST(PcxViewing, AnswerNoReturnsToTheMenu) {
  const auto run = RunToolbox("F2\nLINE IMG.PCX\nDOWN\nENTER\nENTER\nLINE N\nSCREEN menu\n", {{"IMG.PCX", EclipseDiagram()}});
  EXPECT_NE(Row(run, "menu", 1).find("Toolbox Menu"), std::string::npos);
  EXPECT_TRUE(runner::Exists(run.dir + "/IMG.PCX"));
}

TEST(PcxViewing, APictureThatCannotBeShownIsSaidAndTheMenuReturns) {
  const auto run = RunToolbox("F2\nLINE BAD.PCX\nDOWN\nENTER\nSHOT refused\nENTER\nSCREEN problem\nWAIT 25\nSCREEN menu\n",
                              {{"BAD.PCX", "not a picture at all"}});
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  // The viewer's own message on the graphics screen, in light red.
  runner::PaletteImage refused;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/refused.png", refused));
  int message = 0;
  for (int y = 190; y <= 200; ++y)
    for (int x = 200; x < 400; ++x) message += refused.At(x, y) == 12;
  EXPECT_GT(message, 20);
  EXPECT_EQ(Row(run, "problem", 1), "There was a problem with your selected PCX file...");
  EXPECT_NE(Row(run, "menu", 1).find("Toolbox Menu"), std::string::npos);
}

// A picture cut short (a copy that broke off) shows the part it holds,
// says it is incomplete, and offers no rename.
TEST(PcxViewing, AnIncompletePictureIsSaidAndNoRenameIsOffered) {
  const std::string picture = EclipseDiagram();
  const auto run = RunToolbox("F2\nLINE CUT.PCX\nDOWN\nENTER\nSHOT shown\nENTER\nSCREEN problem\nWAIT 25\nSCREEN menu\n",
                              {{"CUT.PCX", picture.substr(0, picture.size() / 2)}});
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  runner::PaletteImage shown;
  ASSERT_TRUE(runner::ReadPalettePng(run.dir + "/shown.png", shown));
  EXPECT_EQ(shown.At(80, 150), 14) << "the part the file holds";
  std::string why;
  EXPECT_TRUE(plots_test::HasText(shown, 200, 207, "This PCX image is incomplete: the file ends early!", 12,
                                  plots_test::Anchor::LeftBottom, &why))
      << why;
  EXPECT_EQ(Row(run, "problem", 1), "There was a problem with your selected PCX file...");
  EXPECT_EQ(Row(run, "problem", 8).find("Rename"), std::string::npos);
  EXPECT_NE(Row(run, "menu", 1).find("Toolbox Menu"), std::string::npos);
  EXPECT_TRUE(runner::Exists(run.dir + "/CUT.PCX"));
}

TEST(PcxViewing, NoNameOrNoSuchFile) {
  // No file matches: the pick list shows none, ESC, and the dialog opens again.
  const auto run = RunToolbox("F2\nLINE NONE.PCX\nESC\nSCREEN again\nENTER\nSCREEN notice\nWAIT 25\nSCREEN menu\n");
  EXPECT_EQ(Row(run, "again", 8), "PCX file name ?");
  EXPECT_EQ(Row(run, "notice", 8), "PCX file name  No file specified; returning to menu...");
  EXPECT_NE(Row(run, "menu", 1).find("Toolbox Menu"), std::string::npos);
}

TEST(EclipseDiagram, OfferedWithF1) {
  const auto run = RunToolbox("F6\nF1\nSHOT diagram\nENTER\nSCREEN questions\nLINE 0.1\nLINE 0.05\nLINE 0.1\nLINE 2\n"
                              "LINE 1\nENTER\n",
                              {{"MERI-ECL.PCX", EclipseDiagram()}});
  ExpectDiagram(run, "diagram");
  EXPECT_EQ(Row(run, "questions", 2), "Primary eclipse observations - all times in DAYS;");
  // Without a copy in the working directory the diagram beside the program is shown.
  const auto installed = RunToolbox("F6\nF1\nSHOT diagram\nENTER\nSCREEN questions\nLINE 0.1\nLINE 0.05\nLINE 0.1\n"
                                    "LINE 2\nLINE 1\nENTER\n");
  ExpectDiagram(installed, "diagram");
  EXPECT_EQ(Row(installed, "questions", 2), "Primary eclipse observations - all times in DAYS;");
}

// The file dialogs of the PCX viewer (F2) and the chart display (F3): the
// help on rows 2 to 4 and the wildcard line under it, none written over
// another.
TEST(FileDialogs, TheHelpAndTheWildcardLineEachKeepTheirRow) {
  const auto run = RunToolbox("F2\nSCREEN pcx\nESC\nF3\nSCREEN chart\nESC\n");
  for (const char* screen : {"pcx", "chart"}) {
    SCOPED_TRACE(screen);
    EXPECT_EQ(Row(run, screen, 2).rfind("If the file is not in the current directory (", 0), 0u) << Row(run, screen, 2);
    EXPECT_EQ(Row(run, screen, 3), "then include its directory in the file name; for a pattern such as *.csv or");
    EXPECT_EQ(Row(run, screen, 4), "a directory Meridan will display a pick list of files/directories.");
    EXPECT_EQ(Row(run, screen, 5), "You may use DOS wildcards in file names.");
  }
}

}  // namespace
