#pragma once
#include <string>

namespace duroz2d {

// Labels lay out UTF-32 code points; scripts hand them UTF-8.
namespace FontText {

// False, leaving `out` empty, for text that is not well-formed UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF included).
bool utf8ToUtf32(const std::string& utf8, std::u32string& out);
std::string utf32ToUtf8(const std::u32string& utf32);

// Spaces and line breaks: where a line may be broken without splitting a word.
bool isBreakingSpace(char32_t c);
// Ideographs and kana break between any two characters.
bool isCJK(char32_t c);

}  // namespace FontText

}  // namespace duroz2d
