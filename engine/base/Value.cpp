#include "engine/base/Value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

namespace duroz2d {

const Value Value::Null;

namespace {

template <typename T>
T saturate(long long v) {
    if (v < static_cast<long long>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (v > static_cast<long long>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(v);
}

// Truncates towards zero; casting an out-of-range double is undefined, so
// the range is checked first.
template <typename T>
T saturate(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (v >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(v);
}

// The held container, or, for a value that holds another kind, an
// assertion and an empty scratch container.
template <typename Container>
Container& held(Container* container, const char* kind) {
    if (container) {
        return *container;
    }
    std::string message = std::string("Value is not a ") + kind;
    assertFailed(message.c_str());
    thread_local Container scratch;
    scratch = Container();
    return scratch;
}

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

}  // namespace

Value::Value() : _type(Type::NONE) { _field.doubleVal = 0.0; }
Value::Value(unsigned char v) : Value() { *this = v; }
Value::Value(int v) : Value() { *this = v; }
Value::Value(unsigned int v) : Value() { *this = v; }
Value::Value(float v) : Value() { *this = v; }
Value::Value(double v) : Value() { *this = v; }
Value::Value(bool v) : Value() { *this = v; }
Value::Value(const char* v) : Value() { *this = v; }
Value::Value(const std::string& v) : Value() { *this = v; }
Value::Value(std::string&& v) : Value() { *this = std::move(v); }
Value::Value(const ValueVector& v) : Value() { *this = v; }
Value::Value(ValueVector&& v) : Value() { *this = std::move(v); }
Value::Value(const ValueMap& v) : Value() { *this = v; }
Value::Value(ValueMap&& v) : Value() { *this = std::move(v); }
Value::Value(const ValueMapIntKey& v) : Value() { *this = v; }
Value::Value(ValueMapIntKey&& v) : Value() { *this = std::move(v); }

Value::Value(const Value& other) : Value() { copyFrom(other); }

Value::Value(Value&& other) noexcept : _field(other._field), _type(other._type) {
    other._type = Type::NONE;
    other._field.doubleVal = 0.0;
}

Value::~Value() { clear(); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The other value may live inside this one (v = v.asValueMap()["k"]).
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        clear();
        _field = other._field;
        _type = other._type;
        other._type = Type::NONE;
        other._field.doubleVal = 0.0;
    }
    return *this;
}

Value& Value::operator=(unsigned char v) {
    reset(Type::BYTE);
    _field.byteVal = v;
    return *this;
}

Value& Value::operator=(int v) {
    reset(Type::INTEGER);
    _field.intVal = v;
    return *this;
}

Value& Value::operator=(unsigned int v) {
    reset(Type::UNSIGNED);
    _field.unsignedVal = v;
    return *this;
}

Value& Value::operator=(float v) {
    reset(Type::FLOAT);
    _field.floatVal = v;
    return *this;
}

Value& Value::operator=(double v) {
    reset(Type::DOUBLE);
    _field.doubleVal = v;
    return *this;
}

Value& Value::operator=(bool v) {
    reset(Type::BOOLEAN);
    _field.boolVal = v;
    return *this;
}

Value& Value::operator=(const char* v) { return *this = std::string(v ? v : ""); }

Value& Value::operator=(const std::string& v) { return *this = std::string(v); }

Value& Value::operator=(std::string&& v) {
    auto* held = new std::string(std::move(v));
    reset(Type::STRING);
    _field.strVal = held;
    return *this;
}

Value& Value::operator=(const ValueVector& v) { return *this = ValueVector(v); }

Value& Value::operator=(ValueVector&& v) {
    auto* held = new ValueVector(std::move(v));
    reset(Type::VECTOR);
    _field.vectorVal = held;
    return *this;
}

Value& Value::operator=(const ValueMap& v) { return *this = ValueMap(v); }

Value& Value::operator=(ValueMap&& v) {
    auto* held = new ValueMap(std::move(v));
    reset(Type::MAP);
    _field.mapVal = held;
    return *this;
}

Value& Value::operator=(const ValueMapIntKey& v) { return *this = ValueMapIntKey(v); }

Value& Value::operator=(ValueMapIntKey&& v) {
    auto* held = new ValueMapIntKey(std::move(v));
    reset(Type::INT_KEY_MAP);
    _field.intKeyMapVal = held;
    return *this;
}

bool Value::operator==(const Value& other) const {
    if (_type != other._type) {
        return false;
    }
    switch (_type) {
        case Type::NONE: return true;
        case Type::BYTE: return _field.byteVal == other._field.byteVal;
        case Type::INTEGER: return _field.intVal == other._field.intVal;
        case Type::UNSIGNED: return _field.unsignedVal == other._field.unsignedVal;
        case Type::FLOAT: return _field.floatVal == other._field.floatVal;
        case Type::DOUBLE: return _field.doubleVal == other._field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal == other._field.boolVal;
        case Type::STRING: return *_field.strVal == *other._field.strVal;
        case Type::VECTOR: return *_field.vectorVal == *other._field.vectorVal;
        case Type::MAP: return *_field.mapVal == *other._field.mapVal;
        case Type::INT_KEY_MAP: return *_field.intKeyMapVal == *other._field.intKeyMapVal;
    }
    return false;
}

unsigned char Value::asByte() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::FLOAT:
        case Type::DOUBLE: return saturate<unsigned char>(asDouble());
        default: return saturate<unsigned char>(static_cast<long long>(asInt()));
    }
}

int Value::asInt() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::INTEGER: return _field.intVal;
        case Type::UNSIGNED: return saturate<int>(static_cast<long long>(_field.unsignedVal));
        case Type::FLOAT: return saturate<int>(static_cast<double>(_field.floatVal));
        case Type::DOUBLE: return saturate<int>(_field.doubleVal);
        case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
        case Type::STRING: return saturate<int>(leadingInteger(_field.strVal->c_str()));
        default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (_type) {
        case Type::UNSIGNED: return _field.unsignedVal;
        case Type::FLOAT:
        case Type::DOUBLE: return saturate<unsigned int>(asDouble());
        case Type::STRING: return saturate<unsigned int>(leadingInteger(_field.strVal->c_str()));
        default: return saturate<unsigned int>(static_cast<long long>(asInt()));
    }
}

float Value::asFloat() const {
    if (_type == Type::FLOAT) {
        return _field.floatVal;
    }
    double v = asDouble();
    // Narrowing a double beyond float's range is undefined; it becomes infinity.
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(v);
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::INTEGER: return _field.intVal;
        case Type::UNSIGNED: return _field.unsignedVal;
        case Type::FLOAT: return static_cast<double>(_field.floatVal);
        case Type::DOUBLE: return _field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
        case Type::STRING: return leadingDouble(_field.strVal->c_str());
        default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal != 0;
        case Type::INTEGER: return _field.intVal != 0;
        case Type::UNSIGNED: return _field.unsignedVal != 0;
        case Type::FLOAT: return _field.floatVal != 0.0f;
        case Type::DOUBLE: return _field.doubleVal != 0.0;
        case Type::BOOLEAN: return _field.boolVal;
        case Type::STRING: {
            const std::string& s = *_field.strVal;
            return !(s.empty() || s == "0" || s == "false");
        }
        default: return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::BYTE: return std::to_string(_field.byteVal);
        case Type::INTEGER: return std::to_string(_field.intVal);
        case Type::UNSIGNED: return std::to_string(_field.unsignedVal);
        case Type::FLOAT: return numberText(_field.floatVal);
        case Type::DOUBLE: return numberText(_field.doubleVal);
        case Type::BOOLEAN: return _field.boolVal ? "true" : "false";
        case Type::STRING: return *_field.strVal;
        default: return std::string();
    }
}

ValueVector& Value::asValueVector() { return held(_type == Type::VECTOR ? _field.vectorVal : nullptr, "vector"); }

const ValueVector& Value::asValueVector() const {
    return held(_type == Type::VECTOR ? _field.vectorVal : nullptr, "vector");
}

ValueMap& Value::asValueMap() { return held(_type == Type::MAP ? _field.mapVal : nullptr, "map"); }

const ValueMap& Value::asValueMap() const { return held(_type == Type::MAP ? _field.mapVal : nullptr, "map"); }

ValueMapIntKey& Value::asIntKeyMap() {
    return held(_type == Type::INT_KEY_MAP ? _field.intKeyMapVal : nullptr, "map with integer keys");
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    return held(_type == Type::INT_KEY_MAP ? _field.intKeyMapVal : nullptr, "map with integer keys");
}

std::string Value::getDescription() const {
    std::string out;
    describe(out, 0);
    out += '\n';
    return out;
}

void Value::describe(std::string& out, int depth) const {
    switch (_type) {
        case Type::NONE: out += "null"; return;
        case Type::STRING: out += '"' + *_field.strVal + '"'; return;
        case Type::VECTOR: {
            out += "[\n";
            for (const Value& element : *_field.vectorVal) {
                indent(out, depth + 1);
                element.describe(out, depth + 1);
                out += '\n';
            }
            indent(out, depth);
            out += ']';
            return;
        }
        case Type::MAP:
        case Type::INT_KEY_MAP: {
            std::vector<std::pair<std::string, const Value*>> entries;
            if (_type == Type::MAP) {
                for (const auto& entry : *_field.mapVal) {
                    entries.emplace_back(entry.first, &entry.second);
                }
            } else {
                for (const auto& entry : *_field.intKeyMapVal) {
                    entries.emplace_back(std::to_string(entry.first), &entry.second);
                }
            }
            std::sort(entries.begin(), entries.end());
            out += "{\n";
            for (const auto& entry : entries) {
                indent(out, depth + 1);
                out += entry.first + ": ";
                entry.second->describe(out, depth + 1);
                out += '\n';
            }
            indent(out, depth);
            out += '}';
            return;
        }
        default: out += asString(); return;
    }
}

void Value::clear() { reset(Type::NONE); }

void Value::reset(Type type) {
    switch (_type) {
        case Type::STRING: delete _field.strVal; break;
        case Type::VECTOR: delete _field.vectorVal; break;
        case Type::MAP: delete _field.mapVal; break;
        case Type::INT_KEY_MAP: delete _field.intKeyMapVal; break;
        default: break;
    }
    _field.doubleVal = 0.0;
    _type = type;
}

void Value::copyFrom(const Value& other) {
    switch (other._type) {
        case Type::STRING: *this = *other._field.strVal; break;
        case Type::VECTOR: *this = *other._field.vectorVal; break;
        case Type::MAP: *this = *other._field.mapVal; break;
        case Type::INT_KEY_MAP: *this = *other._field.intKeyMapVal; break;
        default:
            reset(other._type);
            _field = other._field;
            break;
    }
}

}  // namespace duroz2d
