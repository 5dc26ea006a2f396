// duroz-encipher KEY SIGN IN OUT: writes IN as an enciphered script, the
// sign followed by the XXTEA payload, exactly as the script loader reads it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "script/XXTEA.h"

namespace {

bool readWhole(const char* path, std::vector<unsigned char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeWhole(const char* path, const std::string& sign, const unsigned char* payload, size_t length) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(sign.data(), static_cast<std::streamsize>(sign.size()));
    out.write(reinterpret_cast<const char*>(payload), static_cast<std::streamsize>(length));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s KEY SIGN IN OUT\n", argv[0]);
        return 2;
    }
    const std::string key = argv[1];
    const std::string sign = argv[2];
    if (key.empty() || sign.empty()) {
        std::fprintf(stderr, "duroz-encipher: the key and the sign must not be empty\n");
        return 2;
    }
    std::vector<unsigned char> plain;
    if (!readWhole(argv[3], &plain)) {
        std::fprintf(stderr, "duroz-encipher: cannot read %s\n", argv[3]);
        return 1;
    }
    if (plain.empty() || plain.size() >= std::numeric_limits<uint32_t>::max() / 2) {
        std::fprintf(stderr, "duroz-encipher: %s is empty or too large\n", argv[3]);
        return 1;
    }
    uint32_t length = 0;
    unsigned char* payload =
        duroz2d::xxteaEncryptBytes(plain.data(), static_cast<uint32_t>(plain.size()),
                                   reinterpret_cast<const unsigned char*>(key.data()),
                                   static_cast<uint32_t>(key.size()), &length);
    bool written = payload && writeWhole(argv[4], sign, payload, length);
    std::free(payload);
    if (!written) {
        std::fprintf(stderr, "duroz-encipher: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
