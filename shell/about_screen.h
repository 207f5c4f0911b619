// F1 on the main menu: the one-page summary of the program, from which F1
// opens the help file MERIDAN.TXT in the text viewer.
#pragma once
#include <string>

constexpr const char* kHelpFileName = "MERIDAN.TXT";

// The help file to show: MERIDAN.TXT in the current directory, else the one
// installed beside the program; empty when neither exists.
std::string HelpFilePath();

void AboutScreen();
