// Meridan without a window: the whole program on a virtual clock, driven by
// a key script, for tests and scripted runs.
//
//   meridan-headless [--clock YYYY-MM-DDTHH:MM:SS] [--zone HOURS] [--out DIR] SCRIPT [FILE]
//
// SCRIPT may be "-" for standard input. FILE, as for the window program, is
// read after the start-up screen as if typed at "File name ? ". --zone is
// the host's UTC offset the program sees; without it the host is taken to
// keep the settings' own time zone.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "apps/screens.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "shell/main_program.h"

namespace {

int Usage() {
  std::cerr << "usage: meridan-headless [--clock YYYY-MM-DDTHH:MM:SS] [--zone HOURS] [--out DIR] SCRIPT [FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  platform::headless::Options options;
  std::string script_name, file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--clock" && i + 1 < argc) {
      options.clock = argv[++i];
      int64_t seconds = 0;
      if (!platform::headless::ParseClock(options.clock, seconds)) {
        std::cerr << "meridan-headless: --clock wants YYYY-MM-DDTHH:MM:SS, not " << options.clock << '\n';
        return 2;
      }
    } else if (arg == "--zone" && i + 1 < argc) {
      options.zone = argv[++i];
      long double hours = 0;
      if (!platform::headless::ParseZone(options.zone, hours)) {
        std::cerr << "meridan-headless: --zone wants hours from -24 to 24, not " << options.zone << '\n';
        return 2;
      }
    } else if (arg == "--out" && i + 1 < argc) {
      options.out_dir = argv[++i];
    } else if (script_name.empty() && (arg == "-" || arg.rfind("--", 0) != 0)) {
      script_name = arg;
    } else if (!script_name.empty() && file.empty() && arg.rfind("--", 0) != 0) {
      file = arg;
    } else {
      return Usage();
    }
  }
  if (script_name.empty()) return Usage();

  std::string script;
  if (script_name == "-") {
    script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream file(script_name, std::ios::binary);
    if (!file) {
      std::cerr << "meridan-headless: cannot read the script " << script_name << '\n';
      return 2;
    }
    script.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (!platform::MakeHostDirectory(options.out_dir)) {
    std::cerr << "meridan-headless: cannot use the output directory " << options.out_dir << '\n';
    return 2;
  }

  InstallScreens();
  OpenAtStart(file);
  return platform::headless::Run(options, script, MeridanProgram);
}
