#pragma once
#include <string>

namespace duroz2d {
namespace brinmar {

// Percent-encoding of one component of a URL: ASCII letters, digits and the
// unreserved "-._~" stay, every other byte becomes "%" and two upper-case
// hexadecimal digits (the bytes of UTF-8 text one by one). alsoKept names
// further characters that stay as they are. The text is read up to its
// first zero byte.
std::string percentEncode(const std::string& text, const char* alsoKept = "");

}  // namespace brinmar
}  // namespace duroz2d
