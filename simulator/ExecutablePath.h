#pragma once
#include <string>

// The running simulator's absolute file name: the installed desktop's
// answer, else the process's own link; "" when neither can tell.
std::string executablePath();
// Its directory, "/" separators and no trailing "/"; "" for no path.
std::string executableDirectory();
