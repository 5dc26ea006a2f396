#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace duroz2d {

// XXTEA (Corrected Block TEA) over whole byte strings, as enciphered
// scripts carry them: the plain bytes packed little-endian into 32-bit
// words, one more word holding the plain length, all words one block.

// The payload of the plain bytes; a new malloc'd buffer of *outLength bytes,
// or null (length 0) for an empty input. The caller frees it.
unsigned char* xxteaEncryptBytes(const unsigned char* data, uint32_t length, const unsigned char* key,
                                 uint32_t keyLength, uint32_t* outLength);
// The plain bytes of a payload; a new malloc'd buffer of *outLength bytes
// followed by one zero byte, or null (length 0) when the payload does not
// decipher (four bytes or less, or a length word out of range: a wrong key
// or a truncated payload). The caller frees it.
unsigned char* xxteaDecryptBytes(const unsigned char* data, uint32_t length, const unsigned char* key,
                                 uint32_t keyLength, uint32_t* outLength);

// The key as the cipher uses it: 16 bytes, a shorter key zero-filled, of a
// longer one the first 16 bytes.
void xxteaPadKey(const unsigned char* key, uint32_t keyLength, unsigned char padded[16]);
// Packs bytes little-endian (the last word zero-filled), optionally
// followed by one word holding the byte count.
std::vector<uint32_t> bytesToWords(const unsigned char* data, uint32_t length, bool appendLength);
// Unpacks words; with `readLength` the last word is the byte count and
// must lie within the last four bytes of the preceding words. Returns a
// malloc'd buffer with a trailing zero byte, or null.
unsigned char* wordsToBytes(const std::vector<uint32_t>& words, bool readLength, uint32_t* outLength);
unsigned char* xxteaEncryptBuffer(const unsigned char* data, uint32_t length, const unsigned char key[16],
                                  uint32_t* outLength);
unsigned char* xxteaDecryptBuffer(const unsigned char* data, uint32_t length, const unsigned char key[16],
                                  uint32_t* outLength);
// One block of n >= 2 words, in place; the key as four words.
void xxteaEncryptWords(uint32_t* words, size_t n, const uint32_t key[4]);
void xxteaDecryptWords(uint32_t* words, size_t n, const uint32_t key[4]);

}  // namespace duroz2d
