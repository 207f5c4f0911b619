// Meridan in a window.
#include "apps/screens.h"
#include "platform/program.h"
#include "shell/main_program.h"

int main() {
  InstallScreens();
  return platform::RunWindowed(MeridanProgram);
}
