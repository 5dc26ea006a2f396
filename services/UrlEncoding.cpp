#include "services/UrlEncoding.h"

#include <cstring>

namespace duroz2d {
namespace brinmar {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(const std::string& text, const char* alsoKept) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char* at = text.c_str(); *at; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (isUnreserved(c) || std::strchr(alsoKept, *at)) {
            encoded.push_back(*at);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 15]);
        }
    }
    return encoded;
}

}  // namespace brinmar
}  // namespace duroz2d
