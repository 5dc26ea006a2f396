#include "engine/base/Base64.h"

#include <limits>

namespace duroz2d {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of an alphabet character; -1 for any other.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool fail(std::vector<unsigned char>& out, std::string& error, std::string why) {
    out.clear();
    error = std::move(why);
    return false;
}

}  // namespace

void base64Encode(const char* data, unsigned int length, char** buffer, unsigned int* outLength) {
    // Four characters for every three bytes, counted where it cannot wrap.
    const size_t encoded = (size_t{length} + 2) / 3 * 4;
    if (length > kMaxBase64Input || encoded > std::numeric_limits<unsigned int>::max() - 1) {
        *buffer = nullptr;
        *outLength = 0;
        return;
    }
    *outLength = static_cast<unsigned int>(encoded);
    *buffer = new char[encoded + 1];
    (*buffer)[*outLength] = '\0';
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    char* out = *buffer;
    for (unsigned int i = 0; i < length; i += 3) {
        unsigned int left = length - i;
        unsigned int b0 = in[i];
        unsigned int b1 = left > 1 ? in[i + 1] : 0;
        unsigned int b2 = left > 2 ? in[i + 2] : 0;
        *out++ = kAlphabet[b0 >> 2];
        *out++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = left > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
        *out++ = left > 2 ? kAlphabet[b2 & 63] : '=';
    }
}

bool base64Decode(const char* text, size_t length, std::vector<unsigned char>& out, std::string& error) {
    out.clear();
    out.reserve(length / 4 * 3);
    unsigned int group = 0;
    int inGroup = 0;
    int padding = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            // Padding fills the last one or two places of the last group.
            if (inGroup < 2 || ++padding > 2) {
                return fail(out, error, "misplaced padding at offset " + std::to_string(i));
            }
            group <<= 6;
            ++inGroup;
        } else {
            const int value = sextet(c);
            if (value < 0 || padding > 0) {
                return fail(out, error, "a character outside the base64 alphabet at offset " + std::to_string(i));
            }
            group = (group << 6) | static_cast<unsigned int>(value);
            ++inGroup;
        }
        if (inGroup == 4) {
            out.push_back(static_cast<unsigned char>(group >> 16));
            if (padding < 2) {
                out.push_back(static_cast<unsigned char>(group >> 8));
            }
            if (padding < 1) {
                out.push_back(static_cast<unsigned char>(group));
            }
            group = 0;
            inGroup = 0;
        }
    }
    if (inGroup != 0) {
        return fail(out, error, "the text ends inside a group of four characters");
    }
    return true;
}

}  // namespace duroz2d
