#include "script/LuaValue.h"

#include "engine/base/Ref.h"

namespace duroz2d {

LuaValue LuaValue::fromInt(int32_t value) {
    LuaValue result;
    result._tag = kLuaValueInt;
    result._payload.intValue = value;
    return result;
}

LuaValue LuaValue::fromFloat(float value) {
    LuaValue result;
    result._tag = kLuaValueFloat;
    result._payload.floatValue = value;
    return result;
}

LuaValue LuaValue::fromBool(bool value) {
    LuaValue result;
    result._tag = kLuaValueBool;
    result._payload.boolValue = value;
    return result;
}

LuaValue LuaValue::fromString(const char* text) {
    return fromStdString(text ? std::string(text) : std::string());
}

LuaValue LuaValue::fromStdString(const std::string& text) {
    LuaValue result;
    result._tag = kLuaValueString;
    result._payload.stringValue = new std::string(text);
    return result;
}

LuaValue LuaValue::fromDictionary(const LuaValueMap& dictionary) {
    LuaValue result;
    result._tag = kLuaValueDictionary;
    result._payload.dictionaryValue = new LuaValueMap(dictionary);
    return result;
}

LuaValue LuaValue::fromArray(const LuaValueList& array) {
    LuaValue result;
    result._tag = kLuaValueArray;
    result._payload.arrayValue = new LuaValueList(array);
    return result;
}

LuaValue LuaValue::fromObject(Ref* object, const char* luaTypeName) {
    return fromObject(object, std::string(luaTypeName ? luaTypeName : ""));
}

LuaValue LuaValue::fromObject(Ref* object, const std::string& luaTypeName) {
    LuaValue result;
    result._tag = kLuaValueObject;
    result._payload.objectValue = object;
    DUROZ_SAFE_RETAIN(object);
    result._objectTypeName = new std::string(luaTypeName);
    return result;
}

LuaValue::LuaValue(const LuaValue& other) { copyFrom(other); }

LuaValue& LuaValue::operator=(const LuaValue& other) {
    if (this != &other) {
        releasePayload();
        copyFrom(other);
    }
    return *this;
}

LuaValue::~LuaValue() { releasePayload(); }

void LuaValue::copyFrom(const LuaValue& other) {
    _tag = other._tag;
    _objectTypeName = nullptr;
    switch (_tag) {
        case kLuaValueString:
            _payload.stringValue = new std::string(*other._payload.stringValue);
            break;
        case kLuaValueDictionary:
            _payload.dictionaryValue = new LuaValueMap(*other._payload.dictionaryValue);
            break;
        case kLuaValueArray:
            _payload.arrayValue = new LuaValueList(*other._payload.arrayValue);
            break;
        case kLuaValueObject:
            _payload.objectValue = other._payload.objectValue;
            DUROZ_SAFE_RETAIN(_payload.objectValue);
            _objectTypeName = new std::string(*other._objectTypeName);
            break;
        default:
            _payload = other._payload;
            break;
    }
}

void LuaValue::releasePayload() {
    switch (_tag) {
        case kLuaValueString:
            delete _payload.stringValue;
            break;
        case kLuaValueDictionary:
            delete _payload.dictionaryValue;
            break;
        case kLuaValueArray:
            delete _payload.arrayValue;
            break;
        case kLuaValueObject:
            DUROZ_SAFE_RELEASE(_payload.objectValue);
            delete _objectTypeName;
            break;
        default:
            break;
    }
    _payload = Payload{};
    _tag = kLuaValueInt;
    _objectTypeName = nullptr;
}

}  // namespace duroz2d
