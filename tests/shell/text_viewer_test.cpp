// What the viewer makes of a file it cannot read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shell/text_viewer.h"
#include "tests/shell/screen_helpers.h"

namespace {

TEST(ViewerText, AFileThatCannotBeReadSaysSoInTheHeaderAndHoldsNoLines) {
  shell_test::Session session;
  ASSERT_EQ(::mkdir(session.Path("NOTES.TXT").c_str(), 0755), 0);
  const ViewerText text = ReadViewerText(session.dir + "/NOTES.TXT", "textfile viewer");
  EXPECT_TRUE(text.Lines.empty());
  EXPECT_EQ(text.Header.rfind("textfile viewer:  NOTES.TXT - cannot be read (", 0), 0u) << text.Header;
}

}  // namespace
