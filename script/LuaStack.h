#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <lua.hpp>

#include "engine/base/Ref.h"
#include "script/LuaValue.h"

namespace duroz2d {

// Receives the results of LuaStack::callFunctionWithResults while they are
// on top of the Lua stack; it reads them and pops them.
using LuaResultCallback = std::function<void(lua_State* L, int resultCount)>;

class ZipFile;

// Owns the one Lua state and everything that touches it directly: set-up
// and binding registration, pushing native values, protected calls by
// stack position or by handler id, script loading behind the cipher gate.
// No Lua error leaves the stack: every call into Lua is protected.
class LuaStack : public Ref {
public:
    // A stack with every installed set-up registrar run; autoreleased.
    static LuaStack* createStack();
    // A stack that adopts L (and closes it when destroyed) without opening
    // or registering anything; autoreleased.
    static LuaStack* attachToState(lua_State* L);

    ~LuaStack() override;

    // Adds "<path>/?.lua" to package.path.
    virtual void appendPackagePath(const char* path);
    // Puts the loader at position 2 of package.loaders, behind preload.
    virtual void insertPackageLoader(lua_CFunction loader);
    // Forgets a loaded module and requires it again.
    virtual int reloadModule(const char* moduleFileName);
    virtual void forgetRefObject(Ref* object);
    virtual void releaseHandler(int handler);
    // Stores the handler's function under a new id; -1 when it has none.
    // The function stays pushed; the caller restores the Lua stack.
    virtual int copyHandler(int handler);
    virtual int runString(const char* code);
    // Runs a script file found through the file utilities, "name.lua"
    // before "name.luac"; the chunk's converted result, or 0.
    virtual int executeScriptFile(const char* fileName);
    virtual int runGlobalFunction(const char* functionName);
    virtual void clearStack();
    virtual void pushIntValue(int32_t value);
    virtual void pushFloatValue(float value);
    virtual void pushLongValue(int32_t value);
    virtual void pushBoolValue(bool value);
    // Exactly `length` bytes, zero bytes included.
    virtual void pushStringBytes(const char* bytes, size_t length);
    virtual void pushCString(const char* text);
    virtual void pushNilValue();
    virtual void pushRef(Ref* object, const char* luaTypeName);
    virtual void pushScriptValue(const LuaValue& value);
    virtual void pushValueTable(const LuaValueMap& dictionary);
    virtual void pushValueArray(const LuaValueList& array);
    virtual bool pushHandlerFunction(int handler);
    // Calls the handler's function with the pushed arguments and hands its
    // `resultCount` results to the callback. 1 when the call ran or the
    // handler has no function, 0 on a Lua error.
    virtual int callFunctionWithResults(int handler, int argumentCount, int resultCount,
                                        const LuaResultCallback& callback);
    // Calls the function lying below the pushed arguments; its first
    // result as an int (numbers, then booleans as 1/0, else 0).
    virtual int callFunction(int argumentCount);
    // Calls the handler's function with the pushed arguments. The Lua stack
    // is left as it was below the arguments, so a handler that runs inside
    // a bound function keeps that function's own arguments intact.
    virtual int callHandler(int handler, int argumentCount);
    // While Lua runs, raises the message as a Lua error and does not
    // return; otherwise false.
    virtual bool raiseAssert(const char* message);
    // From now on chunks and archives that begin with the sign are
    // deciphered with the key; without a key or a sign, deciphering is off.
    virtual void setScriptCipher(const unsigned char* key, int32_t keyLength, const unsigned char* sign,
                                 int32_t signLength);
    virtual void clearScriptCipher();

    bool setUp();
    bool setUpWithState(lua_State* L);
    lua_State* luaState() const { return _state; }
    int32_t callDepth() const { return _callDepth; }

    // Loads one chunk onto L, deciphering it when it carries the sign and
    // skipping a UTF-8 byte-order mark. Lua's load status, 0 on success;
    // the chunk or the error message is on top of L afterwards.
    int loadChunk(lua_State* L, const unsigned char* bytes, size_t count, const char* chunkName);
    // Loads every script of a zip archive into package.preload; true when
    // the archive opened.
    bool loadZipChunks(const char* zipFileName);
    // The zip loader with the zip name on top of L: leaves one boolean and
    // returns 1, or returns 0 with nothing pushed when L's stack is empty.
    int luaLoadChunksFromZIP(lua_State* L);

protected:
    LuaStack() = default;

private:
    // Runs the function below the arguments under lua_pcall with the
    // scripts' message handler; the results go to the callback. The Lua
    // stack ends as it was below the function. False when the target is
    // no function or the call raised an error.
    bool protectedCall(int argumentCount, int resultCount, const LuaResultCallback& onResults);
    bool carriesCipherSign(const unsigned char* bytes, size_t count) const;
    // The payload after the sign, deciphered (malloc'd), or null.
    unsigned char* decipherPayload(const unsigned char* bytes, size_t count, uint32_t* plainLength) const;
    // Loads every entry of the archive into package.preload; the count.
    int preloadZipEntries(lua_State* L, ZipFile* zip);
    // Pushes one value of a table under construction; false when the value
    // has no Lua form (nothing is left pushed then).
    bool pushTableElement(const LuaValue& value);

    lua_State* _state = nullptr;
    int32_t _callDepth = 0;
    bool _decipheringOn = false;
    unsigned char* _cipherKey = nullptr;
    int32_t _cipherKeyLength = 0;
    unsigned char* _cipherSign = nullptr;
    int32_t _cipherSignLength = 0;
};

// The second registration stage, run once the script engine is installed:
// the installed second-stage registrars in order (script/
// LuaModuleRegistrars.h), modules that each open only when _G is a table.
// Returns 1.
int registerBindingModules(lua_State* L);

// Pushes the global "package" and its field when the field has the Lua
// type asked for; false, with nothing pushed, otherwise.
bool pushPackageField(lua_State* L, const char* field, int type);

// The scripts' "print" and "release_print": "[LUA-print] %s" through the
// engine log, the arguments joined by tabs.
int luaPrintFunction(lua_State* L);
int luaReleasePrintFunction(lua_State* L);
// Joins the arguments through the global tostring; raises a Lua error when
// tostring gives no string (only ever runs inside a protected call).
void joinPrintArgs(lua_State* L, std::string* text);

// The require searcher: finds "name.luac", then "name.lua", along
// package.path through the engine's file utilities.
int scriptLoader(lua_State* L);

// Steps past a leading UTF-8 byte-order mark.
void skipUtf8Bom(const unsigned char** cursor, size_t* count);

}  // namespace duroz2d
