// Every key script under tests/e2e/golden shows exactly the screens kept
// beside it (see golden.h).
#include "tests/e2e/golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs while the tests are registered, so a new .keys file becomes a test without a change here.
// The stem is also the test's name, so it may hold only letters, digits and underscores.
std::vector<std::string> Cases() {
  std::vector<std::string> cases;
  for (const auto& entry : std::filesystem::directory_iterator(golden::kDir))
    if (entry.path().extension() == ".keys") cases.push_back(entry.path().stem().string());
  return cases;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, TheScriptShowsTheScreensKeptBesideIt) {
  const std::string script = runner::ReadFile(golden::kDir + "/" + GetParam() + ".keys");
  const std::vector<std::string> screens = golden::ScreensOf(script);
  // Without a SCREEN line the loop below would compare nothing and the test would pass.
  ASSERT_FALSE(screens.empty()) << GetParam() << ".keys dumps no screen";
  const auto run = runner::RunScript(script, {}, golden::ClockOf(script));
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  for (const std::string& name : screens) {
    const std::string kept = golden::kDir + "/" + GetParam() + "." + name;
    // When updating, the run's dumps replace the kept files and nothing is compared; a run with a
    // nonzero exit code has already stopped above, so it overwrites nothing.
    if (golden::Updating()) {
      runner::WriteFile(kept + ".txt", runner::ReadFile(run.dir + "/" + name + ".txt"));
      runner::WriteFile(kept + ".attr", runner::ReadFile(run.dir + "/" + name + ".attr"));
      continue;
    }
    // Checked before golden::Screen() reads the files, so a new script fails with advice on how to
    // write them.
    ASSERT_TRUE(runner::Exists(kept + ".txt") && runner::Exists(kept + ".attr"))
        << kept << ".txt/.attr missing: run with MERIDAN_UPDATE_GOLDEN=1 to write them";
    spine::ExpectScreen(run, name, golden::Screen(GetParam() + "." + name));
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Golden, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
