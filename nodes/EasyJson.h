#pragma once
#include <cstdint>

namespace duroz2d {
namespace brinmar {

// The game's small, forgiving JSON reader, for its particle and effect
// files. One pass without recursion builds a tree of nodes; tokens are
// known by their first character and whatever is not known is skipped
// (commas, colons, stray closing brackets, other letters). Strings are
// copied as they are (no escapes) and hold at most 99 characters; numbers
// have no exponent; containers nest at most 32 deep. Single-threaded.
namespace EasyJson {

enum JsonType : uint8_t {
    JSON_INT = 1,    // a number without a decimal point
    JSON_FLOAT = 2,  // a number with one
    JSON_TRUE = 3,
    JSON_FALSE = 4,
    JSON_NULL = 5,
    JSON_STRING = 6,
    JSON_OBJECT = 7,
    JSON_ARRAY = 8,
};

struct JsonObject {
    uint8_t type = 0;
    // Numbers: the integer part with its sign (2 for 2.75, -2 for -2.75).
    int32_t intValue = 0;
    float floatValue = 0;
    // Objects and arrays: the first member or element (null when empty).
    JsonObject* child = nullptr;
    // Strings: the text; null for every other type.
    char* stringValue = nullptr;
    // The next member or element of the same container.
    JsonObject* next = nullptr;
    // Members of an object: the member's name.
    char* key = nullptr;
};

// The root of the first complete value in the text; null for a null text,
// a text that ends before a value is complete, a string over 99
// characters or nesting over 32 containers (what was built is freed).
// The caller owns the tree.
JsonObject* parse(const char* text);
// Frees the node with its children and its following siblings.
void freeTree(JsonObject* node);
// True for true and for an integer above 0.
bool toBool(const JsonObject* node);

}  // namespace EasyJson

}  // namespace brinmar
}  // namespace duroz2d
