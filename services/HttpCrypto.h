#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Base64.h"

namespace duroz2d {
namespace brinmar {

// The constants of the 16-bit linear congruential keystream. The server that
// reads scrambled parameter blocks and scrambles its answers uses the same
// ones, so they are a setting of the deployment rather than of the code.
struct HttpKeystream {
    uint16_t multiplier;
    uint16_t addend;
};
constexpr HttpKeystream kDefaultHttpKeystream = {25173, 13849};

// Scrambles the parameters of a script's HTTP request and unscrambles the
// answer. Only the low 16 bits of first + second seed the keystream.
// Buffers handed out are allocated with new[] and belong to the caller.
class HttpCrypto {
public:
    HttpCrypto(int first, int second) : _first(first), _second(second) {}

    // The parameters in name order, each name, 0x01 and its value, pairs
    // joined by 0x02; XORed with the keystream; base64-encoded when asked.
    // The buffer ends in a zero byte that the length leaves out.
    void encodeParams(const std::map<std::string, std::string>& params, bool base64, char** buffer,
                      int* length) const;
    // The text XORed with the keystream (again from its start), so that a
    // second transform gives the text back. Zero-terminated as above.
    void transform(const std::string& text, char** buffer, unsigned int* length) const;

    // Set at start-up, before any request is scrambled.
    static void setKeystream(HttpKeystream keystream);
    static HttpKeystream getKeystream();

private:
    void applyKeystream(char* bytes, size_t length) const;

    int _first;
    int _second;
};

}  // namespace brinmar
}  // namespace duroz2d
