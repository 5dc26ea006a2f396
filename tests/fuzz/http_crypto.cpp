// HTTP scrambling and base64. The first four bytes seed the keystream, the
// rest are a script's parameters ("name 0x01 value", pairs split at 0x02):
// the scrambled block unscrambles to the parameter block, its base64 form
// decodes to the scrambled block, and a transform done twice gives the
// text back.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "services/HttpCrypto.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d::brinmar;
namespace fuzz = duroz2d::fuzz;

namespace {

using Owned = std::unique_ptr<char[]>;

std::string base64Decode(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        const size_t value = alphabet.find(c);
        if (value == std::string::npos) {
            fuzz::fail("base64 wrote a character outside its alphabet: %d", c);
        }
        bits = bits << 6 | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

std::map<std::string, std::string> parameters(const std::string& text) {
    std::map<std::string, std::string> params;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\x02', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = text.substr(start, end - start);
        const size_t split = pair.find('\x01');
        params.emplace(pair.substr(0, split), split == std::string::npos ? std::string() : pair.substr(split + 1));
        start = end + 1;
    }
    return params;
}

std::string block(const std::map<std::string, std::string>& params) {
    std::string text;
    for (const auto& [name, value] : params) {
        if (!text.empty()) {
            text += '\x02';
        }
        text += name + '\x01' + value;
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const HttpCrypto crypto(int16_t(data[0] << 8 | data[1]), int16_t(data[2] << 8 | data[3]));
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    char* raw = nullptr;
    unsigned int length = 0;
    crypto.transform(text, &raw, &length);
    Owned once(raw);
    if (length != text.size() || once[length] != '\0') {
        fuzz::fail("a transform of %zu bytes gave %u", text.size(), length);
    }
    crypto.transform(std::string(once.get(), length), &raw, &length);
    Owned twice(raw);
    if (std::string(twice.get(), length) != text) {
        fuzz::fail("a transform done twice does not give the text back");
    }

    const auto params = parameters(text);
    int scrambledLength = 0;
    crypto.encodeParams(params, false, &raw, &scrambledLength);
    Owned scrambled(raw);
    const std::string scrambledText(scrambled.get(), static_cast<size_t>(scrambledLength));
    crypto.transform(scrambledText, &raw, &length);
    Owned plain(raw);
    if (std::string(plain.get(), length) != block(params)) {
        fuzz::fail("the scrambled parameters do not unscramble to their block");
    }
    int encodedLength = 0;
    crypto.encodeParams(params, true, &raw, &encodedLength);
    Owned encoded(raw);
    const std::string encodedText(encoded.get(), static_cast<size_t>(encodedLength));
    if (encodedText.size() != (scrambledText.size() + 2) / 3 * 4 || encoded[encodedLength] != '\0' ||
        base64Decode(encodedText) != scrambledText) {
        fuzz::fail("the base64 form of %zu scrambled bytes does not decode to them", scrambledText.size());
    }

    unsigned int textLength = 0;
    duroz2d::base64Encode(text.data(), static_cast<unsigned int>(text.size()), &raw, &textLength);
    Owned text64(raw);
    if (!text64 || base64Decode(std::string(text64.get(), textLength)) != text) {
        fuzz::fail("the base64 form of %zu bytes does not decode to them", text.size());
    }
    return 0;
}
