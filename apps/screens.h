// Fills the program's screen table with every screen that is built.
#pragma once
void InstallScreens();
