// XXTEA and the enciphered script load. The first byte's low five bits are
// the key's length (0 to 31), the key follows, the rest is the payload:
// deciphered directly (what deciphers enciphers back to what deciphers
// again), and loaded as a chunk with and without the cipher's sign in
// front, on a stack whose deciphering is on. With bit 5 of the first byte
// set, the signed payload is also loaded as an archive of scripts
// (loadZipChunks: deciphered, opened as a zip, each entry loaded into
// package.preload). Chunks are loaded, never run.
#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/LuaStack.h"
#include "script/XXTEA.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

const char kSign[] = "DurozSign";

struct Freed {
    unsigned char* bytes;
    ~Freed() { std::free(bytes); }
};

void expectRoundTrip(const unsigned char* plain, uint32_t length, const unsigned char* key, uint32_t keyLength) {
    uint32_t cipherLength = 0;
    Freed cipher{xxteaEncryptBytes(plain, length, key, keyLength, &cipherLength)};
    if (length == 0) {
        return;
    }
    if (!cipher.bytes) {
        fuzz::fail("%u bytes do not encipher", length);
    }
    uint32_t backLength = 0;
    Freed back{xxteaDecryptBytes(cipher.bytes, cipherLength, key, keyLength, &backLength)};
    if (!back.bytes || backLength != length || std::memcmp(back.bytes, plain, length) != 0 ||
        back.bytes[length] != 0) {
        fuzz::fail("%u enciphered bytes do not decipher to themselves", length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LuaStack* stack = [] {
        fuzz::quietEngineLog();
        lua_State* state = luaL_newstate();
        luaL_openlibs(state);
        LuaStack* made = LuaStack::attachToState(state);
        made->retain();
        fuzz::drainAutoreleasePool();
        return made;
    }();
    if (size < 1) {
        return 0;
    }
    const size_t keyLength = std::min<size_t>(data[0] & 0x1F, size - 1);
    const std::string key(reinterpret_cast<const char*>(data + 1), keyLength);
    const auto* payload = data + 1 + keyLength;
    const auto payloadLength = static_cast<uint32_t>(size - 1 - keyLength);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());

    uint32_t plainLength = 0;
    Freed plain{xxteaDecryptBytes(payload, payloadLength, keyBytes, static_cast<uint32_t>(keyLength), &plainLength)};
    if (plain.bytes) {
        expectRoundTrip(plain.bytes, plainLength, keyBytes, static_cast<uint32_t>(keyLength));
    }
    expectRoundTrip(payload, payloadLength, keyBytes, static_cast<uint32_t>(keyLength));

    stack->setScriptCipher(keyBytes, static_cast<int32_t>(keyLength), reinterpret_cast<const unsigned char*>(kSign),
                           static_cast<int32_t>(sizeof kSign - 1));
    lua_State* L = stack->luaState();
    std::string signedChunk = std::string(kSign, sizeof kSign - 1);
    signedChunk.append(reinterpret_cast<const char*>(payload), payloadLength);
    stack->loadChunk(L, reinterpret_cast<const unsigned char*>(signedChunk.data()), signedChunk.size(), "signed");
    lua_settop(L, 0);
    stack->loadChunk(L, payload, payloadLength, "plain");
    lua_settop(L, 0);
    if (data[0] & 0x20) {
        static const std::string archive = fuzz::scratchDirectory() + "chunks.zip";
        fuzz::writeFile(archive, reinterpret_cast<const uint8_t*>(signedChunk.data()), signedChunk.size());
        stack->loadZipChunks(archive.c_str());
        // A fresh preload table, so that one input's modules do not pile up.
        luaL_dostring(L, "package.preload = {}");
        lua_settop(L, 0);
    }
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
