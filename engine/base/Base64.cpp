#include "engine/base/Base64.h"

namespace duroz2d {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The six bits of a character, -1 for one outside the alphabet.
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
    return c == '/' ? 63 : -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void base64Encode(const char* data, unsigned int length, char** buffer, unsigned int* outLength) {
    *outLength = (length + 2) / 3 * 4;
    *buffer = new char[*outLength + 1];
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

bool base64Decode(const char* text, size_t length, std::vector<unsigned char>* out) {
    out->clear();
    out->reserve(length / 4 * 3);
    unsigned int block = 0;
    int filled = 0;
    int padding = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            // At most two, only in the last block, nothing after them.
            if (filled < 2 || ++padding > 2) {
                out->clear();
                return false;
            }
            block <<= 6;
            if (++filled == 4) {
                out->push_back(static_cast<unsigned char>(block >> 16));
                if (padding == 1) {
                    out->push_back(static_cast<unsigned char>(block >> 8));
                }
                filled = 0;
            }
            continue;
        }
        const int bits = sextet(c);
        if (bits < 0 || padding > 0) {
            out->clear();
            return false;
        }
        block = (block << 6) | static_cast<unsigned int>(bits);
        if (++filled == 4) {
            out->push_back(static_cast<unsigned char>(block >> 16));
            out->push_back(static_cast<unsigned char>(block >> 8));
            out->push_back(static_cast<unsigned char>(block));
            filled = 0;
            block = 0;
        }
    }
    if (filled != 0) {
        out->clear();
        return false;
    }
    return true;
}

}  // namespace duroz2d
