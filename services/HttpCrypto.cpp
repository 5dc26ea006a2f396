#include "services/HttpCrypto.h"

#include <cstring>
#include <limits>

namespace duroz2d {
namespace brinmar {

namespace {

HttpKeystream& keystreamSetting() {
    static HttpKeystream keystream = kDefaultHttpKeystream;
    return keystream;
}

char* zeroTerminatedCopy(const std::string& bytes) {
    char* copy = new char[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    return copy;
}

std::string parameterBlock(const std::map<std::string, std::string>& params) {
    std::string block;
    bool first = true;
    for (const auto& [name, value] : params) {
        if (!first) {
            block.push_back('\x02');
        }
        first = false;
        block.append(name);
        block.push_back('\x01');
        block.append(value);
    }
    return block;
}

}  // namespace

void HttpCrypto::setKeystream(HttpKeystream keystream) { keystreamSetting() = keystream; }

HttpKeystream HttpCrypto::getKeystream() { return keystreamSetting(); }

void HttpCrypto::applyKeystream(char* bytes, size_t length) const {
    const HttpKeystream keystream = keystreamSetting();
    // The seed wraps as 32-bit int arithmetic would; only its low 16 bits count.
    auto state = static_cast<uint16_t>(static_cast<uint32_t>(_first) + static_cast<uint32_t>(_second));
    for (size_t i = 0; i < length; ++i) {
        state = static_cast<uint16_t>(uint32_t{state} * keystream.multiplier + keystream.addend);
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ (state & 0xFF));
    }
}

void HttpCrypto::encodeParams(const std::map<std::string, std::string>& params, bool base64, char** buffer,
                              int* length) const {
    std::string block = parameterBlock(params);
    char* scrambled = zeroTerminatedCopy(block);
    applyKeystream(scrambled, block.size());
    if (!base64) {
        *buffer = scrambled;
        *length = static_cast<int>(block.size());
        return;
    }
    unsigned int encodedLength = 0;
    *buffer = nullptr;
    if (block.size() <= kMaxBase64Input) {
        base64Encode(scrambled, static_cast<unsigned int>(block.size()), buffer, &encodedLength);
    }
    delete[] scrambled;
    *length = *buffer ? static_cast<int>(encodedLength) : 0;
}

void HttpCrypto::transform(const std::string& text, char** buffer, unsigned int* length) const {
    *buffer = zeroTerminatedCopy(text);
    applyKeystream(*buffer, text.size());
    *length = static_cast<unsigned int>(text.size());
}

void base64Encode(const char* data, unsigned int length, char** buffer, unsigned int* outLength) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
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

}  // namespace brinmar
}  // namespace duroz2d
