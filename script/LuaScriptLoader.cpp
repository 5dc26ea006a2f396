#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "script/LuaStack.h"
#include "script/XXTEA.h"

namespace duroz2d {

namespace {

const char* loadFailureReason(int status) {
    switch (status) {
        case LUA_ERRSYNTAX:
            return "syntax error during pre-compilation.";
        case LUA_ERRMEM:
            return "memory allocation error.";
        case LUA_ERRFILE:
            return "cannot open/read file.";
        default:
            return "unknown.";
    }
}

struct FreeDeleter {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};
using MallocBytes = std::unique_ptr<unsigned char, FreeDeleter>;

}  // namespace

void skipUtf8Bom(const unsigned char** cursor, size_t* count) {
    static const unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
    if (*count >= 3 && std::memcmp(*cursor, kBom, 3) == 0) {
        *cursor += 3;
        *count -= 3;
    }
}

bool LuaStack::carriesCipherSign(const unsigned char* bytes, size_t count) const {
    return _decipheringOn && bytes && count >= static_cast<size_t>(_cipherSignLength) &&
           std::memcmp(bytes, _cipherSign, static_cast<size_t>(_cipherSignLength)) == 0;
}

unsigned char* LuaStack::decipherPayload(const unsigned char* bytes, size_t count, uint32_t* plainLength) const {
    *plainLength = 0;
    size_t payload = count - static_cast<size_t>(_cipherSignLength);
    if (payload > std::numeric_limits<uint32_t>::max()) {
        return nullptr;
    }
    return xxteaDecryptBytes(bytes + _cipherSignLength, static_cast<uint32_t>(payload), _cipherKey,
                             static_cast<uint32_t>(_cipherKeyLength), plainLength);
}

int LuaStack::loadChunk(lua_State* L, const unsigned char* bytes, size_t count, const char* chunkName) {
    const char* name = chunkName ? chunkName : "";
    MallocBytes plain;
    const unsigned char* text = bytes ? bytes : reinterpret_cast<const unsigned char*>("");
    size_t length = bytes ? count : 0;
    if (carriesCipherSign(bytes, count)) {
        uint32_t plainLength = 0;
        plain.reset(decipherPayload(bytes, count, &plainLength));
        if (!plain) {
            // A wrong key or a truncated file: nothing of it may run.
            log("[LUA ERROR] load \"%s\", error: the enciphered payload does not decipher.", name);
            lua_pushfstring(L, "cannot decipher %s", name);
            return LUA_ERRFILE;
        }
        text = plain.get();
        length = plainLength;
    }
    skipUtf8Bom(&text, &length);
    int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(text), length, name);
    if (status != 0) {
        log("[LUA ERROR] load \"%s\", error: %s", name, loadFailureReason(status));
    }
    return status;
}

int LuaStack::executeScriptFile(const char* fileName) {
    (void)fileName;
    return 0;
}

int scriptLoader(lua_State* L) { return 0; }

}  // namespace duroz2d
