#include "engine/2d/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/platform/FontConfiguration.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

const char* const kDejaVuDirectory = "/usr/share/fonts/truetype/dejavu/";

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isFontFileName(const std::string& lower) {
    return endsWith(lower, ".ttf") || endsWith(lower, ".otf") || endsWith(lower, ".ttc");
}

struct Style {
    bool bold = false;
    bool slanted = false;
};

Style styleOf(const std::string& lower) {
    Style style;
    style.bold = contains(lower, "bold") || contains(lower, "black") || contains(lower, "heavy");
    style.slanted = contains(lower, "italic") || contains(lower, "oblique");
    return style;
}

bool isStyleWord(const std::string& lower) {
    static const char* const kWords[] = {"bold", "black", "heavy", "italic", "oblique", "regular", "normal"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* word) { return lower == word; });
}

// The name without its style words: "Courier New Bold" asks for the family
// "Courier New".
std::string familyOf(const std::string& font) {
    std::istringstream words(font);
    std::string word;
    std::string family;
    while (words >> word) {
        if (isStyleWord(lowerCase(word))) {
            continue;
        }
        family += (family.empty() ? "" : " ") + word;
    }
    return family.empty() ? "sans-serif" : family;
}

std::string askFontConfiguration(const std::string& font) {
    if (!loadFontConfiguration()) {
        return {};
    }
    const Style style = styleOf(lowerCase(font));
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return {};
    }
    const std::string family = familyOf(font);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style.slanted ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    FcChar8* path = nullptr;
    if (match && result == FcResultMatch && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match) {
        FcPatternDestroy(match);
    }
    // FreeType draws what labels need from TrueType and OpenType faces;
    // bitmap and Type 1 faces are left to the stand-in.
    return isFontFileName(lowerCase(file)) ? file : std::string();
}

}  // namespace

std::string SystemFonts::matchedFile(const std::string& font) {
    static std::mutex mutex;
    static std::map<std::string, std::string> matches;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = matches.find(font);
    if (found == matches.end()) {
        found = matches.emplace(font, askFontConfiguration(font)).first;
    }
    return found->second;
}

std::string SystemFonts::standInFile(const std::string& font) {
    const std::string lower = lowerCase(font);
    const Style style = styleOf(lower);
    std::string family = "DejaVuSans";
    bool serif = false;
    if (contains(lower, "mono") || contains(lower, "courier") || contains(lower, "consol")) {
        family = "DejaVuSansMono";
    } else if ((contains(lower, "serif") && !contains(lower, "sans")) || contains(lower, "times") ||
               contains(lower, "georgia")) {
        family = "DejaVuSerif";
        serif = true;
    }
    std::string suffix;
    if (style.bold) {
        suffix += "Bold";
    }
    if (style.slanted) {
        suffix += serif ? "Italic" : "Oblique";
    }
    for (const std::string& face : {std::string(kDejaVuDirectory) + family + (suffix.empty() ? "" : "-" + suffix) + ".ttf",
                                    std::string(kDejaVuDirectory) + "DejaVuSans.ttf"}) {
        if (FileUtils::getInstance()->isFileExist(face)) {
            return face;
        }
    }
    return {};
}

std::string SystemFonts::fileFor(const std::string& font) {
    if (isFontFileName(lowerCase(font)) && FileUtils::getInstance()->isFileExist(font)) {
        return font;
    }
    const std::string matched = matchedFile(font);
    if (!matched.empty() && FileUtils::getInstance()->isFileExist(matched)) {
        return matched;
    }
    return standInFile(font);
}

}  // namespace duroz2d
