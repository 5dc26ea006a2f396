#include "services/HttpCrypto.h"

#include <cstring>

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
    base64Encode(scrambled, static_cast<unsigned int>(block.size()), buffer, &encodedLength);
    delete[] scrambled;
    *length = static_cast<int>(encodedLength);
}

void HttpCrypto::transform(const std::string& text, char** buffer, unsigned int* length) const {
    *buffer = zeroTerminatedCopy(text);
    applyKeystream(*buffer, text.size());
    *length = static_cast<unsigned int>(text.size());
}

}  // namespace brinmar
}  // namespace duroz2d
