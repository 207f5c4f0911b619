// Every screen that is built, entered in the program's screen table.
#include "apps/screens.h"

#include "shell/main_program.h"

void InstallScreens() {}
