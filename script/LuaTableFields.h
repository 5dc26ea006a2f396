#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <tolua++.h>

#include "engine/base/Log.h"

// Building blocks of the table readers and writers: reading named fields
// and array elements of a Lua table, and filling a new table. Reads leave
// the stack as they found it, whatever a nested reader pushed.

namespace duroz2d {

// The tolua++ table check with the argument report of a refused value.
bool checkTableArgument(lua_State* L, int lo, const char* funcName);

// The start of every table reader: a state, somewhere to store the result
// and a table at `lo` (else reported); `lo` is made absolute.
bool openTableArgument(lua_State* L, int& lo, const void* outValue, const char* funcName);

// The float nearest to a number: beyond the float range that is the largest
// float or an infinity, as the processor rounds, never an out-of-range cast.
float nearestFloat(double value);

// A reader in the argument-reader shape: a number-like value as its
// nearest float.
bool luaToNearestFloat(lua_State* L, int lo, float* outValue, const char* funcName = "");

// Pushes t[key] of the table at absolute index `lo`; __index takes part.
void pushField(lua_State* L, int lo, const char* key);

// The number-like value on top of the stack through a scalar reader; any
// other value gives 0, as lua_tonumber does.
template <class T, class Reader>
T numberOnTop(lua_State* L, Reader reader) {
    T out = T();
    if (lua_isnumber(L, -1)) {
        reader(L, -1, &out, "");
    }
    return out;
}

// t[key] through a scalar reader; nil gives `absent`.
template <class T, class Reader>
T numberField(lua_State* L, int lo, const char* key, T absent, Reader reader) {
    pushField(L, lo, key);
    T out = lua_isnil(L, -1) ? absent : numberOnTop<T>(L, reader);
    lua_pop(L, 1);
    return out;
}

// Runs `read` with t[key] on top of the stack when it is not nil.
template <class Read>
void withField(lua_State* L, int lo, const char* key, Read read) {
    int top = lua_gettop(L);
    pushField(L, lo, key);
    if (!lua_isnil(L, -1)) {
        read();
    }
    lua_settop(L, top);
}

// Runs `visit` with each element t[1] to t[#t] on top of the stack, in
// order, until it returns false.
template <class Visit>
void forEachElement(lua_State* L, int lo, Visit visit) {
    const size_t length = lua_objlen(L, lo);
    // Without a metatable an index event cannot run, so the raw read gives
    // the same element, without pushing its key.
    bool plain = !lua_getmetatable(L, lo);
    if (!plain) {
        lua_pop(L, 1);
    }
    for (size_t i = 1; i <= length; ++i) {
        int top = lua_gettop(L);
        if (plain) {
            lua_rawgeti(L, lo, static_cast<int>(i));
        } else {
            lua_pushinteger(L, static_cast<lua_Integer>(i));
            lua_gettable(L, lo);
        }
        bool goOn = visit();
        lua_settop(L, top);
        if (!goOn) {
            return;
        }
    }
}

// Elements t[1] to t[#t] that `accepts` takes, read one by one with `read`
// (an argument reader of Element) and appended to the vector. Other
// elements are asserted with `wrongKind` and skipped. After the first
// element that fails to read nothing more is appended and the result is
// false. An index beyond the top is refused without a report.
template <class Element, class Accepts, class Read>
bool luaToElementVector(lua_State* L, int lo, std::vector<Element>* outValue, const char* funcName, Accepts accepts,
                        Read read, const char* wrongKind) {
    if (!L || lo > lua_gettop(L) || !openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    bool ok = true;
    forEachElement(L, lo, [&] {
        if (!accepts(L, -1)) {
            assertFailed(wrongKind);
            return true;
        }
        Element element{};
        ok = read(L, lua_gettop(L), &element, "") && ok;
        if (ok) {
            outValue->push_back(element);
        }
        return true;
    });
    return ok;
}

// The `accepts` of arrays of tables.
inline int isTable(lua_State* L, int lo) { return lua_istable(L, lo); }

// Runs `visit` for each pair of the table with the key at -2 and the value
// at -1; the key's slot must stay as it is for the traversal to go on.
template <class Visit>
void forEachPair(lua_State* L, int lo, Visit visit) {
    lua_pushnil(L);
    while (lua_next(L, lo) != 0) {
        int top = lua_gettop(L);
        visit();
        lua_settop(L, top - 1);
    }
}

// The text of the key at -2, read from a copy so that the traversal still
// finds its own key (lua_tostring would turn a number key into a string).
std::string pairKeyText(lua_State* L);

// Writers into the table on top of the stack.
void setNumberField(lua_State* L, const char* key, double value);
void setStringField(lua_State* L, const char* key, const char* value);
void setBooleanField(lua_State* L, const char* key, bool value);
// t[key] = the one value that `push` pushes.
template <class Push>
void setPushedField(lua_State* L, const char* key, Push push) {
    lua_pushstring(L, key);
    push();
    lua_rawset(L, -3);
}
// t[index] = the one value that `push` pushes.
template <class Push>
void setPushedElement(lua_State* L, lua_Integer index, Push push) {
    lua_pushinteger(L, index);
    push();
    lua_rawset(L, -3);
}

using NumberFields = std::initializer_list<std::pair<const char*, double>>;
// Pushes a new table of the named numbers, in the order given; a null
// state pushes nothing.
void pushNumberTable(lua_State* L, NumberFields fields);

// Pushes an array of a container's elements, each pushed by `push`.
template <class Container, class Push>
void pushArray(lua_State* L, const Container& elements, Push push) {
    lua_createtable(L, 0, 0);
    lua_Integer index = 1;
    for (const auto& element : elements) {
        setPushedElement(L, index++, [&] { push(element); });
    }
}

}  // namespace duroz2d
