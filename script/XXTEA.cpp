#include "script/XXTEA.h"

#include <cstdlib>
#include <cstring>

namespace duroz2d {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

inline uint32_t mix(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const uint32_t key[4]) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

void keyWords(const unsigned char key[16], uint32_t words[4]) {
    std::vector<uint32_t> packed = bytesToWords(key, 16, false);
    std::memcpy(words, packed.data(), sizeof(uint32_t) * 4);
}

}  // namespace

void xxteaEncryptWords(uint32_t* v, size_t n, const uint32_t key[4]) {
    if (n < 2) {
        return;
    }
    uint32_t rounds = 6 + static_cast<uint32_t>(52 / n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    do {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            uint32_t y = v[p + 1];
            z = v[p] += mix(sum, y, z, p, e, key);
        }
        uint32_t y = v[0];
        z = v[n - 1] += mix(sum, y, z, p, e, key);
    } while (--rounds);
}

void xxteaDecryptWords(uint32_t* v, size_t n, const uint32_t key[4]) {
    if (n < 2) {
        return;
    }
    uint32_t rounds = 6 + static_cast<uint32_t>(52 / n);
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    do {
        uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        for (; p > 0; --p) {
            uint32_t z = v[p - 1];
            y = v[p] -= mix(sum, y, z, p, e, key);
        }
        uint32_t z = v[n - 1];
        y = v[0] -= mix(sum, y, z, p, e, key);
        sum -= kDelta;
    } while (--rounds);
}

void xxteaPadKey(const unsigned char* key, uint32_t keyLength, unsigned char padded[16]) {
    std::memset(padded, 0, 16);
    if (key) {
        std::memcpy(padded, key, keyLength < 16 ? keyLength : 16);
    }
}

std::vector<uint32_t> bytesToWords(const unsigned char* data, uint32_t length, bool appendLength) {
    size_t n = (static_cast<size_t>(length) + 3) / 4;
    std::vector<uint32_t> words(n + (appendLength ? 1 : 0), 0);
    for (uint32_t i = 0; i < length; ++i) {
        words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
    }
    if (appendLength) {
        words[n] = length;
    }
    return words;
}

unsigned char* wordsToBytes(const std::vector<uint32_t>& words, bool readLength, uint32_t* outLength) {
    *outLength = 0;
    size_t n = words.size();
    size_t length = n * 4;
    if (readLength) {
        if (n < 2) {
            return nullptr;
        }
        size_t stored = words[n - 1];
        size_t capacity = (n - 1) * 4;
        // The plain bytes end inside the last data word; anything else is
        // a wrong key or a damaged payload, never a length to trust.
        if (stored + 3 < capacity || stored > capacity) {
            return nullptr;
        }
        length = stored;
    }
    unsigned char* bytes = static_cast<unsigned char*>(std::malloc(length + 1));
    if (!bytes) {
        return nullptr;
    }
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    }
    bytes[length] = 0;
    *outLength = static_cast<uint32_t>(length);
    return bytes;
}

unsigned char* xxteaEncryptBuffer(const unsigned char* data, uint32_t length, const unsigned char key[16],
                                  uint32_t* outLength) {
    std::vector<uint32_t> words = bytesToWords(data, length, true);
    uint32_t k[4];
    keyWords(key, k);
    xxteaEncryptWords(words.data(), words.size(), k);
    return wordsToBytes(words, false, outLength);
}

unsigned char* xxteaDecryptBuffer(const unsigned char* data, uint32_t length, const unsigned char key[16],
                                  uint32_t* outLength) {
    std::vector<uint32_t> words = bytesToWords(data, length, false);
    uint32_t k[4];
    keyWords(key, k);
    xxteaDecryptWords(words.data(), words.size(), k);
    return wordsToBytes(words, true, outLength);
}

unsigned char* xxteaEncryptBytes(const unsigned char* data, uint32_t length, const unsigned char* key,
                                 uint32_t keyLength, uint32_t* outLength) {
    *outLength = 0;
    if (!data || length == 0) {
        return nullptr;
    }
    unsigned char padded[16];
    xxteaPadKey(key, keyLength, padded);
    return xxteaEncryptBuffer(data, length, padded, outLength);
}

unsigned char* xxteaDecryptBytes(const unsigned char* data, uint32_t length, const unsigned char* key,
                                 uint32_t keyLength, uint32_t* outLength) {
    *outLength = 0;
    if (!data || length <= 4) {
        return nullptr;
    }
    unsigned char padded[16];
    xxteaPadKey(key, keyLength, padded);
    return xxteaDecryptBuffer(data, length, padded, outLength);
}

}  // namespace duroz2d
