#include "script/LuaValueConversions.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaTableFields.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

const char* const kNotSupported = "not supported type";
// A table that holds itself would otherwise be read until the C stack
// overflows, and a deep one could exhaust it.
const char* const kTooDeep = "table is cyclic or nested too deeply";

// Stack slots one nesting level holds while it reads: the traversal's key
// and value, a copy of the key and the probe of t[1].
constexpr int kSlotsPerLevel = 4;

// The keys of the two kinds of value maps, from a Lua key's text.
std::string textKeyOf(std::string&& text) { return std::move(text); }

int intKeyOf(const std::string& text) {
    const long long key = leadingInteger(text.c_str());
    return static_cast<int>(std::clamp<long long>(key, INT32_MIN, INT32_MAX));
}

// Reads Lua values into engine values, keeping the tables being read so
// that a cycle or too deep a nesting ends the descent.
class ValueReader {
public:
    explicit ValueReader(lua_State* L) : L(L) {}

    // The value at absolute index `lo` by the rule in the header; false
    // (after an assertion) when nothing could be stored.
    bool readValue(int lo, Value* out) {
        switch (lua_type(L, lo)) {
            case LUA_TTABLE:
                return readTable(lo, out);
            case LUA_TSTRING: {
                std::string text;
                luaToStdString(L, lo, &text, "");
                *out = Value(std::move(text));
                return true;
            }
            case LUA_TBOOLEAN:
                *out = Value(lua_toboolean(L, lo) != 0);
                return true;
            case LUA_TNUMBER:
                *out = Value(static_cast<double>(lua_tonumber(L, lo)));
                return true;
            default:
                assertFailed(kNotSupported);
                return false;
        }
    }

    bool readVector(int lo, ValueVector* out) {
        if (!enter(lo)) {
            return false;
        }
        forEachElement(L, lo, [&] {
            Value value;
            if (!lua_isnil(L, -1) && readValue(lua_gettop(L), &value)) {
                out->push_back(std::move(value));
            }
            return true;
        });
        leave();
        return true;
    }

    // Pairs with a string or number key, under keyOf(the key's text).
    template <class Map, class KeyOf>
    bool readMap(int lo, Map* out, KeyOf keyOf) {
        if (!enter(lo)) {
            return false;
        }
        forEachPair(L, lo, [&] {
            if (!lua_isstring(L, -2)) {
                return;
            }
            Value value;
            if (readValue(lua_gettop(L), &value)) {
                (*out)[keyOf(pairKeyText(L))] = std::move(value);
            }
        });
        leave();
        return true;
    }

private:
    bool readTable(int lo, Value* out) {
        lua_pushinteger(L, 1);
        lua_gettable(L, lo);
        const bool isVector = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (isVector) {
            ValueVector vector;
            if (!readVector(lo, &vector)) {
                return false;
            }
            *out = Value(std::move(vector));
        } else {
            ValueMap map;
            if (!readMap(lo, &map, textKeyOf)) {
                return false;
            }
            *out = Value(std::move(map));
        }
        return true;
    }

    bool enter(int lo) {
        const void* table = lua_topointer(L, lo);
        if (_open.size() >= static_cast<size_t>(kMaxValueNesting) ||
            std::find(_open.begin(), _open.end(), table) != _open.end() || !lua_checkstack(L, kSlotsPerLevel)) {
            assertFailed(kTooDeep);
            return false;
        }
        _open.push_back(table);
        return true;
    }

    void leave() { _open.pop_back(); }

    lua_State* L;
    std::vector<const void*> _open;
};

// Pushes one engine value; false (pushing nothing) for a value without a
// Lua form and for containers nested too deeply. `depth` counts the
// tables around it.
bool pushValue(lua_State* L, const Value& value, int depth);

bool openTable(lua_State* L, int depth) {
    if (depth >= kMaxValueNesting || !lua_checkstack(L, kSlotsPerLevel)) {
        assertFailed(kTooDeep);
        return false;
    }
    lua_createtable(L, 0, 0);
    return true;
}

template <class Map, class KeyText>
bool pushMap(lua_State* L, const Map& map, int depth, KeyText keyText) {
    if (!openTable(L, depth)) {
        return false;
    }
    for (const auto& entry : map) {
        lua_pushstring(L, keyText(entry.first).c_str());
        if (pushValue(L, entry.second, depth + 1)) {
            lua_rawset(L, -3);
        } else {
            lua_pop(L, 1);
        }
    }
    return true;
}

const std::string& mapKeyText(const std::string& key) { return key; }
std::string intKeyText(int key) { return std::to_string(key); }

bool pushVector(lua_State* L, const ValueVector& vector, int depth) {
    if (!openTable(L, depth)) {
        return false;
    }
    lua_Integer index = 1;
    for (const Value& element : vector) {
        lua_pushinteger(L, index);
        if (pushValue(L, element, depth + 1)) {
            lua_rawset(L, -3);
            ++index;
        } else {
            lua_pop(L, 1);
        }
    }
    return true;
}

bool pushValue(lua_State* L, const Value& value, int depth) {
    switch (value.getType()) {
        case Value::Type::INTEGER:
            lua_pushinteger(L, value.asInt());
            return true;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            lua_pushnumber(L, value.asDouble());
            return true;
        case Value::Type::BOOLEAN:
            lua_pushboolean(L, value.asBool());
            return true;
        case Value::Type::STRING:
            lua_pushstring(L, value.asString().c_str());
            return true;
        case Value::Type::VECTOR:
            return pushVector(L, value.asValueVector(), depth);
        case Value::Type::MAP:
            return pushMap(L, value.asValueMap(), depth, mapKeyText);
        case Value::Type::INT_KEY_MAP:
            return pushMap(L, value.asIntKeyMap(), depth, intKeyText);
        default:
            return false;
    }
}

int acceptsString(lua_State* L, int lo) { return lua_isstring(L, lo); }
int acceptsNumber(lua_State* L, int lo) { return lua_isnumber(L, lo); }

}  // namespace

bool luaToValue(lua_State* L, int lo, Value* outValue, const char* funcName) {
    if (!L || !outValue) {
        return false;
    }
    lo = luaAbsoluteIndex(L, lo);
    const int type = lua_type(L, lo);
    if (type == LUA_TTABLE || type == LUA_TSTRING || type == LUA_TBOOLEAN || type == LUA_TNUMBER) {
        ValueReader(L).readValue(lo, outValue);
    }
    return true;
}

bool luaToValueMap(lua_State* L, int lo, ValueMap* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    ValueReader(L).readMap(lo, outValue, textKeyOf);
    return true;
}

bool luaToValueMapIntKey(lua_State* L, int lo, ValueMapIntKey* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    ValueReader(L).readMap(lo, outValue, intKeyOf);
    return true;
}

bool luaToValueVector(lua_State* L, int lo, ValueVector* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    ValueReader(L).readVector(lo, outValue);
    return true;
}

bool luaArgsToValueVector(lua_State* L, int argc, ValueVector* ret) {
    if (!L || !ret || argc == 0) {
        return false;
    }
    ValueReader reader(L);
    for (int i = 0; i < argc; ++i) {
        Value value;
        if (reader.readValue(i + 2, &value)) {
            ret->push_back(std::move(value));
        }
    }
    return true;
}

bool luaToStringVector(lua_State* L, int lo, std::vector<std::string>* outValue, const char* funcName) {
    return luaToElementVector(L, lo, outValue, funcName, acceptsString, luaToStdString, "string type is needed");
}

bool luaToIntVector(lua_State* L, int lo, std::vector<int>* outValue, const char* funcName) {
    return luaToElementVector(L, lo, outValue, funcName, acceptsNumber, luaToInt32, "int type is needed");
}

bool luaToFloatVector(lua_State* L, int lo, std::vector<float>* outValue, const char* funcName) {
    return luaToElementVector(L, lo, outValue, funcName, acceptsNumber, luaToNearestFloat, "float type is needed");
}

bool luaToUshortVector(lua_State* L, int lo, std::vector<unsigned short>* outValue, const char* funcName) {
    return luaToElementVector(L, lo, outValue, funcName, acceptsNumber, luaToUshort,
                              "unsigned short type is needed");
}

bool luaToStringMap(lua_State* L, int lo, std::map<std::string, std::string>* outValue, const char* funcName) {
    if (!L || lo > lua_gettop(L) || !openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    forEachPair(L, lo, [&] {
        if (!lua_isstring(L, -2) || !lua_isstring(L, -1)) {
            assertFailed("string type is needed");
            return;
        }
        std::string value;
        luaToStdString(L, lua_gettop(L), &value, "");
        (*outValue)[pairKeyText(L)] = std::move(value);
    });
    return true;
}

void valueToLua(lua_State* L, const Value& inValue) {
    if (L && !pushValue(L, inValue, 0)) {
        lua_pushnil(L);
    }
}

void valueMapToLua(lua_State* L, const ValueMap& inValue) {
    if (L && !pushMap(L, inValue, 0, mapKeyText)) {
        lua_pushnil(L);
    }
}

void valueMapIntKeyToLua(lua_State* L, const ValueMapIntKey& inValue) {
    if (L && !pushMap(L, inValue, 0, intKeyText)) {
        lua_pushnil(L);
    }
}

void valueVectorToLua(lua_State* L, const ValueVector& inValue) {
    if (L && !pushVector(L, inValue, 0)) {
        lua_pushnil(L);
    }
}

void stringVectorToLua(lua_State* L, const std::vector<std::string>& inValue) {
    if (L) {
        pushArray(L, inValue, [&](const std::string& text) { lua_pushstring(L, text.c_str()); });
    }
}

void intVectorToLua(lua_State* L, const std::vector<int>& inValue) {
    if (L) {
        pushArray(L, inValue, [&](int number) { lua_pushnumber(L, number); });
    }
}

void floatVectorToLua(lua_State* L, const std::vector<float>& inValue) {
    if (L) {
        pushArray(L, inValue, [&](float number) { lua_pushnumber(L, number); });
    }
}

void ushortVectorToLua(lua_State* L, const std::vector<unsigned short>& inValue) {
    if (L) {
        pushArray(L, inValue, [&](unsigned short number) { lua_pushnumber(L, number); });
    }
}

void stringMapToLua(lua_State* L, const std::map<std::string, std::string>& inValue) {
    if (!L) {
        return;
    }
    lua_createtable(L, 0, 0);
    for (const auto& entry : inValue) {
        setStringField(L, entry.first.c_str(), entry.second.c_str());
    }
}

}  // namespace duroz2d
