#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace duroz2d {

class Ref;
class LuaValue;

// Dictionary payload: text keys in key order.
using LuaValueMap = std::map<std::string, LuaValue>;
// Argument list of every script callback.
using LuaValueList = std::list<LuaValue>;

// Tags of a LuaValue; the numbers are part of the contract with the callers.
enum LuaValueTag : int {
    kLuaValueInt = 0,
    kLuaValueFloat = 1,
    kLuaValueBool = 2,
    kLuaValueString = 3,
    kLuaValueDictionary = 4,
    kLuaValueArray = 5,
    kLuaValueObject = 6,
};

// A tagged value that native code hands to Lua. Copies are deep; an object
// value holds one retain on its object for as long as it lives, so an
// argument list may outlive the call that built it.
class LuaValue {
public:
    static LuaValue fromInt(int32_t value);
    static LuaValue fromFloat(float value);
    static LuaValue fromBool(bool value);
    // A null text gives an empty string.
    static LuaValue fromString(const char* text);
    static LuaValue fromStdString(const std::string& text);
    static LuaValue fromDictionary(const LuaValueMap& dictionary);
    static LuaValue fromArray(const LuaValueList& array);
    // The object must not be null; it is retained once.
    static LuaValue fromObject(Ref* object, const char* luaTypeName);
    static LuaValue fromObject(Ref* object, const std::string& luaTypeName);

    LuaValue() = default;
    LuaValue(const LuaValue& other);
    LuaValue& operator=(const LuaValue& other);
    ~LuaValue();

    // The accessors do not check the tag: read tag() first.
    int tag() const { return _tag; }
    int32_t asInt() const { return _payload.intValue; }
    float asFloat() const { return _payload.floatValue; }
    bool asBool() const { return _payload.boolValue; }
    const std::string& asString() const { return *_payload.stringValue; }
    const LuaValueMap& asDictionary() const { return *_payload.dictionaryValue; }
    const LuaValueList& asArray() const { return *_payload.arrayValue; }
    Ref* asObject() const { return _payload.objectValue; }
    const std::string& objectTypeName() const { return *_objectTypeName; }

private:
    union Payload {
        int32_t intValue;
        float floatValue;
        bool boolValue;
        std::string* stringValue;
        LuaValueMap* dictionaryValue;
        LuaValueList* arrayValue;
        Ref* objectValue;
    };

    void copyFrom(const LuaValue& other);
    void releasePayload();

    Payload _payload{};
    int _tag = kLuaValueInt;
    std::string* _objectTypeName = nullptr;
};

}  // namespace duroz2d
