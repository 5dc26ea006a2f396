#pragma once
#include <string>

namespace duroz2d {

// Number <-> text in the C locale, whatever locale the desktop toolkit has
// set for the process: files and scripts always see "0.5", never "0,5".

// The leading number of the text, after blanks and an optional sign;
// digits that follow are ignored ("12abc" is 12), no number is 0.
// Integers beyond the range saturate.
long long leadingInteger(const char* text);
double leadingDouble(const char* text);

// The shortest text that reads back as the same number ("3", "0.1", "1e+20").
std::string numberText(double value);
std::string numberText(float value);

}  // namespace duroz2d
