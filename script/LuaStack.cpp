#include "script/LuaStack.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "script/LuaModuleRegistrars.h"
#include "script/LuaTypeNames.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

const char* const kTracebackGlobal = "__G__TRACKBACK__";

// The error value as text, whatever its type.
const char* errorText(lua_State* L, int index) {
    const char* text = lua_tostring(L, index);
    return text ? text : luaL_typename(L, index);
}

// What a failed protected call leaves on top, as text. A status outside
// Lua's own is a C++ exception that the call caught whole: the value on
// top is not its error then.
const char* failureText(lua_State* L, int status) {
    switch (status) {
        case LUA_ERRRUN:
        case LUA_ERRSYNTAX:
        case LUA_ERRMEM:
        case LUA_ERRERR:
            return errorText(L, -1);
        default:
            return "a C++ exception ended the call (it left a function that does not turn it into a Lua error)";
    }
}

// Truncation toward zero, saturated at the 32-bit range.
int32_t numberToInt32(lua_Number number) {
    if (std::isnan(number)) {
        return 0;
    }
    if (number >= static_cast<lua_Number>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (number <= static_cast<lua_Number>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(number);
}

// The converted first result of a call: numbers (and numeric strings),
// then booleans as 1 or 0, anything else 0.
int resultToInt(lua_State* L, int index) {
    if (lua_isnumber(L, index)) {
        return numberToInt32(lua_tonumber(L, index));
    }
    if (lua_isboolean(L, index)) {
        return lua_toboolean(L, index) ? 1 : 0;
    }
    return 0;
}

}  // namespace

LuaStack* LuaStack::createStack() {
    LuaStack* stack = new LuaStack();
    stack->setUp();
    stack->autorelease();
    return stack;
}

LuaStack* LuaStack::attachToState(lua_State* L) {
    LuaStack* stack = new LuaStack();
    stack->setUpWithState(L);
    stack->autorelease();
    return stack;
}

LuaStack::~LuaStack() {
    clearScriptCipher();
    if (_state) {
        lua_close(_state);
        _state = nullptr;
    }
}

bool LuaStack::setUpWithState(lua_State* L) {
    _state = L;
    return true;
}

bool LuaStack::setUp() {
    _state = luaL_newstate();
    if (!_state) {
        log("[LUA ERROR] cannot create the Lua state");
        return false;
    }
    luaL_openlibs(_state);
    openRefTables(_state);
    static const luaL_Reg printFunctions[] = {
        {"print", luaPrintFunction},
        {"release_print", luaReleasePrintFunction},
        {nullptr, nullptr},
    };
    // Leaves the global table on the Lua stack; the first clear takes it.
    luaL_register(_state, "_G", printFunctions);
    luaTypeByRttiName.clear();
    runRegistrars(_state, installedLuaStackRegistrars().setUp);
    registerScriptHandlerMgr(_state);
    insertPackageLoader(scriptLoader);
    return true;
}

void LuaStack::appendPackagePath(const char* path) {
    if (!path || !pushPackageField(_state, "path", LUA_TSTRING)) {
        return;
    }
    const char* current = lua_tostring(_state, -1);
    lua_pushfstring(_state, "%s;%s/?.lua", current ? current : "", path);
    lua_setfield(_state, -3, "path");
    lua_pop(_state, 2);
}

void LuaStack::insertPackageLoader(lua_CFunction loader) {
    if (!loader || !pushPackageField(_state, "loaders", LUA_TTABLE)) {
        return;
    }
    int count = static_cast<int>(lua_objlen(_state, -1));
    for (int i = count; i >= 2; --i) {
        lua_rawgeti(_state, -1, i);
        lua_rawseti(_state, -2, i + 1);
    }
    lua_pushcfunction(_state, loader);
    lua_rawseti(_state, -2, 2);
    lua_setfield(_state, -2, "loaders");
    lua_pop(_state, 1);
}

int LuaStack::reloadModule(const char* moduleFileName) {
    if (!moduleFileName || !*moduleFileName) {
        log("moudulFileName is null");
        return 1;
    }
    if (pushPackageField(_state, "loaded", LUA_TTABLE)) {
        lua_getfield(_state, -1, moduleFileName);
        if (!lua_isnil(_state, -1)) {
            lua_pushnil(_state);
            lua_setfield(_state, -3, moduleFileName);
        }
        lua_pop(_state, 3);
    }
    std::string code = std::string("require '") + moduleFileName + "'";
    return runString(code.c_str());
}

void LuaStack::forgetRefObject(Ref* object) {
    if (object) {
        removeRefObject(_state, object->_luaID);
    }
}

void LuaStack::releaseHandler(int handler) { unrefLuaFunction(_state, handler); }

int LuaStack::copyHandler(int handler) {
    if (!pushHandlerFunction(handler)) {
        return -1;
    }
    return refLuaFunction(_state, lua_gettop(_state));
}

int LuaStack::runString(const char* code) {
    if (!code) {
        return 0;
    }
    // A text that does not compile leaves its message where the chunk
    // would be; the call step reports it as no function.
    luaL_loadstring(_state, code);
    return callFunction(0);
}

int LuaStack::runGlobalFunction(const char* functionName) {
    if (!functionName) {
        return 0;
    }
    lua_getglobal(_state, functionName);
    if (!lua_isfunction(_state, -1)) {
        log("[LUA ERROR] name '%s' does not represent a Lua function", functionName);
        lua_pop(_state, 1);
        return 0;
    }
    return callFunction(0);
}

void LuaStack::clearStack() { lua_settop(_state, 0); }

void LuaStack::pushIntValue(int32_t value) { lua_pushinteger(_state, value); }

void LuaStack::pushFloatValue(float value) { lua_pushnumber(_state, static_cast<lua_Number>(value)); }

void LuaStack::pushLongValue(int32_t value) { lua_pushnumber(_state, static_cast<lua_Number>(value)); }

void LuaStack::pushBoolValue(bool value) { lua_pushboolean(_state, value ? 1 : 0); }

void LuaStack::pushStringBytes(const char* bytes, size_t length) {
    lua_pushlstring(_state, bytes ? bytes : "", bytes ? length : 0);
}

void LuaStack::pushCString(const char* text) {
    if (text) {
        lua_pushstring(_state, text);
    } else {
        lua_pushnil(_state);
    }
}

void LuaStack::pushNilValue() { lua_pushnil(_state); }

void LuaStack::pushRef(Ref* object, const char* luaTypeName) {
    if (!object) {
        lua_pushnil(_state);
        return;
    }
    pushRefObject(_state, object->_ID, &object->_luaID, object, luaTypeName);
}

void LuaStack::pushScriptValue(const LuaValue& value) {
    switch (value.tag()) {
        case kLuaValueInt:
            pushIntValue(value.asInt());
            break;
        case kLuaValueFloat:
            pushFloatValue(value.asFloat());
            break;
        case kLuaValueBool:
            pushBoolValue(value.asBool());
            break;
        case kLuaValueString:
            pushCString(value.asString().c_str());
            break;
        case kLuaValueDictionary:
            pushValueTable(value.asDictionary());
            break;
        case kLuaValueArray:
            pushValueArray(value.asArray());
            break;
        case kLuaValueObject:
            pushRef(value.asObject(), value.objectTypeName().c_str());
            break;
        default:
            break;
    }
}

bool LuaStack::pushTableElement(const LuaValue& value) {
    int top = lua_gettop(_state);
    pushScriptValue(value);
    if (lua_gettop(_state) == top) {
        return false;
    }
    lua_settop(_state, top + 1);
    return true;
}

void LuaStack::pushValueTable(const LuaValueMap& dictionary) {
    // Nesting grows the Lua stack; a value too deep to push becomes nil.
    if (!lua_checkstack(_state, 4)) {
        lua_pushnil(_state);
        return;
    }
    lua_newtable(_state);
    for (const auto& entry : dictionary) {
        lua_pushlstring(_state, entry.first.data(), entry.first.size());
        if (pushTableElement(entry.second)) {
            lua_rawset(_state, -3);
        } else {
            lua_pop(_state, 1);
        }
    }
}

void LuaStack::pushValueArray(const LuaValueList& array) {
    if (!lua_checkstack(_state, 4)) {
        lua_pushnil(_state);
        return;
    }
    lua_newtable(_state);
    int index = 1;
    for (const LuaValue& value : array) {
        if (pushTableElement(value)) {
            lua_rawseti(_state, -2, index);
        }
        ++index;
    }
}

bool LuaStack::pushHandlerFunction(int handler) {
    pushFunctionById(_state, handler);
    if (lua_isfunction(_state, -1)) {
        return true;
    }
    log("[LUA ERROR] function refid '%d' does not reference a Lua function", handler);
    lua_pop(_state, 1);
    return false;
}

bool LuaStack::protectedCall(int argumentCount, int resultCount, const LuaResultCallback& onResults) {
    lua_State* L = _state;
    int top = lua_gettop(L);
    int functionIndex = -(argumentCount + 1);
    if (argumentCount < 0 || top < argumentCount + 1 || !lua_isfunction(L, functionIndex)) {
        log("value at stack [%d] is not function", functionIndex);
        lua_settop(L, argumentCount >= 0 && top > argumentCount ? top - argumentCount - 1 : 0);
        return false;
    }
    int base = top - argumentCount - 1;
    int messageHandler = 0;
    lua_getglobal(L, kTracebackGlobal);
    if (lua_isfunction(L, -1)) {
        messageHandler = base + 1;
        lua_insert(L, messageHandler);
    } else {
        lua_pop(L, 1);
    }
    ++_callDepth;
    int status = lua_pcall(L, argumentCount, resultCount, messageHandler);
    --_callDepth;
    if (status != 0) {
        // The handler has reported a runtime error; Lua calls it for no
        // other failure, so those are logged here.
        if (!messageHandler || status != LUA_ERRRUN) {
            log("[LUA ERROR] %s", failureText(L, status));
        }
        lua_settop(L, base);
        return false;
    }
    if (resultCount > 0 && onResults) {
        onResults(L, resultCount);
    }
    lua_settop(L, base);
    return true;
}

int LuaStack::callFunction(int argumentCount) {
    int result = 0;
    protectedCall(argumentCount, 1, [&result](lua_State* L, int) { result = resultToInt(L, -1); });
    return result;
}

int LuaStack::callFunctionWithResults(int handler, int argumentCount, int resultCount,
                                      const LuaResultCallback& callback) {
    if (!pushHandlerFunction(handler)) {
        return 1;
    }
    if (argumentCount > 0) {
        lua_insert(_state, -(argumentCount + 1));
    }
    return protectedCall(argumentCount, resultCount, callback) ? 1 : 0;
}

int LuaStack::callHandler(int handler, int argumentCount) {
    int base = lua_gettop(_state) - argumentCount;
    if (argumentCount < 0 || base < 0) {
        base = 0;
    }
    int result = 0;
    if (pushHandlerFunction(handler)) {
        if (argumentCount > 0) {
            lua_insert(_state, -(argumentCount + 1));
        }
        result = callFunction(argumentCount);
    }
    lua_settop(_state, base);
    return result;
}

bool LuaStack::raiseAssert(const char* message) {
    if (_callDepth == 0) {
        return false;
    }
    lua_pushfstring(_state, "ASSERT FAILED ON LUA EXECUTE: %s", message ? message : "unknown");
    lua_error(_state);
    return true;
}

void LuaStack::setScriptCipher(const unsigned char* key, int32_t keyLength, const unsigned char* sign,
                               int32_t signLength) {
    clearScriptCipher();
    if (!key || !sign || keyLength <= 0 || signLength <= 0) {
        _decipheringOn = false;
        return;
    }
    _cipherKey = new unsigned char[keyLength];
    std::memcpy(_cipherKey, key, static_cast<size_t>(keyLength));
    _cipherKeyLength = keyLength;
    _cipherSign = new unsigned char[signLength];
    std::memcpy(_cipherSign, sign, static_cast<size_t>(signLength));
    _cipherSignLength = signLength;
    _decipheringOn = true;
}

void LuaStack::clearScriptCipher() {
    delete[] _cipherKey;
    _cipherKey = nullptr;
    _cipherKeyLength = 0;
    delete[] _cipherSign;
    _cipherSign = nullptr;
    _cipherSignLength = 0;
    _decipheringOn = false;
}

bool pushPackageField(lua_State* L, const char* field, int type) {
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_getfield(L, -1, field);
    if (lua_type(L, -1) != type) {
        lua_pop(L, 2);
        return false;
    }
    return true;
}

int registerBindingModules(lua_State* L) {
    runRegistrars(L, installedLuaStackRegistrars().bindingModules);
    return 1;
}

void joinPrintArgs(lua_State* L, std::string* text) {
    int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* piece = lua_tolstring(L, -1, &length);
        if (!piece) {
            luaL_error(L, "'tostring' must return a string to 'print'");
            return;
        }
        if (i > 1) {
            text->push_back('\t');
        }
        text->append(piece, length);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

int luaPrintFunction(lua_State* L) {
    std::string text;
    joinPrintArgs(L, &text);
    log("[LUA-print] %s", text.c_str());
    return 0;
}

int luaReleasePrintFunction(lua_State* L) { return luaPrintFunction(L); }

}  // namespace duroz2d
