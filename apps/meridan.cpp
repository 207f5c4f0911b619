// Meridan in a window.
//
//   meridan [FILE]      FILE, when given, is read at once after the start-up
//                       screen, as if typed at "File name ? "
//   meridan --help      the usage
//   meridan --version   the version
#include <iostream>
#include <string>

#include "apps/screens.h"
#include "platform/program.h"
#include "shell/main_program.h"
#include "shell/program_state.h"

namespace {

constexpr const char* kUsage =
    "usage: meridan [FILE]\n"
    "       meridan --help | --version\n"
    "Meridan, a tool for observers of variable stars, in a window. FILE, when\n"
    "given, is read at once after the start-up screen, as if typed at the\n"
    "reading dialog's \"File name ? \".\n";

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      BuildTitleText();
      std::cout << TitleText.Title << '\n';
      return 0;
    }
    if ((arg.size() > 1 && arg[0] == '-') || !file.empty()) {
      std::cerr << "meridan: " << (arg[0] == '-' ? "unknown option " : "one file only, not also ") << arg << '\n'
                << kUsage;
      return 2;
    }
    file = arg;
  }
  InstallScreens();
  OpenAtStart(file);
  return platform::RunWindowed(MeridanProgram);
}
