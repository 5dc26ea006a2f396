#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"
#include "script/LuaEngine.h"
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

// Cuts ".luac" wherever it last stands, else a final ".lua".
std::string cutScriptExtension(const std::string& name) {
    size_t compiled = name.rfind(".luac");
    if (compiled != std::string::npos) {
        return name.substr(0, compiled);
    }
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0) {
        return name.substr(0, name.size() - 4);
    }
    return name;
}

// game/scene/main.lua and game\scene\main.luac become game.scene.main.
std::string zipEntryModuleName(const std::string& entry) {
    std::string module = entry;
    size_t dot = module.rfind('.');
    if (dot != std::string::npos) {
        std::string extension = module.substr(dot);
        if (extension == ".lua" || extension == ".luac") {
            module.erase(dot);
        }
    }
    std::replace(module.begin(), module.end(), '/', '.');
    std::replace(module.begin(), module.end(), '\\', '.');
    return module;
}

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
        // Lua's own message names the line and what is wrong there; it stays
        // on the stack for the caller.
        if (const char* message = lua_tostring(L, -1)) {
            log("%s", message);
        }
    }
    return status;
}

int LuaStack::executeScriptFile(const char* fileName) {
    if (!fileName) {
        assertFailed("LuaStack::executeScriptFile() - invalid filename");
        return 0;
    }
    FileUtils* files = FileUtils::getInstance();
    // Source is preferred to compiled chunks when a file is run by name.
    std::string base = cutScriptExtension(fileName);
    std::string chosen = base;
    if (files->isFileExist(base + ".lua")) {
        chosen = base + ".lua";
    } else if (files->isFileExist(base + ".luac")) {
        chosen = base + ".luac";
    }
    std::string fullPath = files->fullPathForFilename(chosen);
    if (fullPath.empty()) {
        std::string tried;
        for (const std::string& path : files->getSearchPaths()) {
            tried += (tried.empty() ? "\"" : ", \"") + path + "\"";
        }
        log("can not read \"%s\": not found in the search paths %s", fileName,
            tried.empty() ? "(none)" : tried.c_str());
        return 0;
    }
    Data data = files->getDataFromFile(fullPath);
    if (data.isNull()) {
        return 0;
    }
    if (loadChunk(_state, data.getBytes(), static_cast<size_t>(data.getSize()), fullPath.c_str()) != 0) {
        return 0;
    }
    return callFunction(0);
}

int scriptLoader(lua_State* L) {
    size_t length = 0;
    const char* argument = luaL_checklstring(L, 1, &length);
    std::string name = cutScriptExtension(std::string(argument, length));
    std::replace(name.begin(), name.end(), '.', '/');

    std::string searchPath;
    if (pushPackageField(L, "path", LUA_TSTRING)) {
        const char* text = lua_tostring(L, -1);
        searchPath = text ? text : "";
        lua_pop(L, 2);
    }

    // Compiled chunks are preferred to source when a module is required.
    FileUtils* files = FileUtils::getInstance();
    Data chunk;
    std::string candidate;
    size_t begin = 0;
    do {
        size_t end = searchPath.find(';', begin);
        if (end == std::string::npos) {
            end = searchPath.size();
        }
        std::string entry = searchPath.substr(begin, end - begin);
        if (entry.compare(0, 2, "./") == 0) {
            entry.erase(0, 2);
        }
        std::string prefix = entry.substr(0, entry.find("?.lua"));
        candidate = prefix + name + ".luac";
        if (files->isFileExist(candidate)) {
            chunk = files->getDataFromFile(candidate);
            break;
        }
        candidate = prefix + name + ".lua";
        if (files->isFileExist(candidate)) {
            chunk = files->getDataFromFile(candidate);
            break;
        }
        begin = end + 1;
    } while (begin < searchPath.size());

    LuaStack* stack = LuaEngine::instance()->luaStack();
    if (chunk.isNull() || !stack) {
        log("can not get file data of %s", candidate.c_str());
        return 0;
    }
    stack->loadChunk(L, chunk.getBytes(), static_cast<size_t>(chunk.getSize()), candidate.c_str());
    return 1;
}

bool LuaStack::loadZipChunks(const char* zipFileName) {
    pushCString(zipFileName ? zipFileName : "");
    luaLoadChunksFromZIP(_state);
    bool loaded = lua_toboolean(_state, -1) != 0;
    lua_pop(_state, 1);
    return loaded;
}

int LuaStack::preloadZipEntries(lua_State* L, ZipFile* zip) {
    if (!pushPackageField(L, "preload", LUA_TTABLE)) {
        return 0;
    }
    int loaded = 0;
    for (std::string entry = zip->getFirstFilename(); !entry.empty(); entry = zip->getNextFilename()) {
        ssize_t size = 0;
        MallocBytes bytes(zip->getFileData(entry, &size));
        if (!bytes || size <= 0) {
            continue;  // a folder
        }
        std::string module = zipEntryModuleName(entry);
        log("[luaLoadChunksFromZIP] add %s to preload", module.c_str());
        if (loadChunk(L, bytes.get(), static_cast<size_t>(size), module.c_str()) == 0) {
            lua_setfield(L, -2, module.c_str());
            ++loaded;
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 2);
    return loaded;
}

int LuaStack::luaLoadChunksFromZIP(lua_State* L) {
    if (lua_gettop(L) < 1) {
        log("luaLoadChunksFromZIP() - invalid arguments");
        return 0;
    }
    const char* argument = lua_tostring(L, -1);
    std::string zipName = argument ? argument : "";
    // Only the name goes: a caller inside a bound function keeps its own
    // values below it.
    lua_pop(L, 1);

    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(zipName);
    Data data = files->getDataFromFile(fullPath);
    const unsigned char* bytes = data.getBytes();
    size_t count = data.isNull() ? 0 : static_cast<size_t>(data.getSize());
    MallocBytes plain;
    bool deciphered = carriesCipherSign(bytes, count);
    std::unique_ptr<ZipFile> zip;
    if (deciphered) {
        uint32_t plainLength = 0;
        plain.reset(decipherPayload(bytes, count, &plainLength));
        if (plain) {
            zip.reset(ZipFile::createWithBuffer(plain.get(), plainLength));
        }
    } else if (count > 0) {
        zip.reset(ZipFile::createWithBuffer(bytes, static_cast<unsigned long>(count)));
    }
    if (!zip) {
        log("lua_loadChunksFromZIP() - not found or invalid zip file: %s", fullPath.c_str());
        lua_pushboolean(L, 0);
        return 1;
    }
    log("lua_loadChunksFromZIP() - load zip file: %s%s", fullPath.c_str(), deciphered ? "*" : "");
    log("lua_loadChunksFromZIP() - loaded chunks count: %d", preloadZipEntries(L, zip.get()));
    lua_pushboolean(L, 1);
    return 1;
}

}  // namespace duroz2d
