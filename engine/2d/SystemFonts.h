#pragma once

#include <string>

namespace duroz2d {

// The installed face a system font name stands for. A name is a family,
// optionally with style words ("Arial", "Courier New Bold", "serif italic"),
// or a font file that exists. Names are resolved through the system's font
// configuration; when it finds no scalable face, a DejaVu face of the
// name's kind (monospaced, serif, sans) and style stands in.
class SystemFonts {
public:
    // "" when not even the stand-in is installed.
    static std::string fileFor(const std::string& font);

    // What the font configuration matches, "" when it matches no TrueType
    // or OpenType file.
    static std::string matchedFile(const std::string& font);
    // The DejaVu face that stands in for the name, "" when not installed.
    static std::string standInFile(const std::string& font);
};

}  // namespace duroz2d
