#include "nodes/EasyJson.h"

#include <cstring>
#include <string>
#include <vector>

namespace duroz2d {
namespace brinmar {
namespace EasyJson {

namespace {

constexpr int kMaxDepth = 32;
constexpr size_t kMaxString = 99;

char* copyText(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

struct Level {
    uint8_t kind = 0;
    JsonObject* first = nullptr;
    JsonObject* last = nullptr;
    bool hasName = false;
    std::string name;
};

struct Token {
    uint8_t type = 0;
    int32_t intValue = 0;
    float floatValue = 0;
    JsonObject* child = nullptr;
};

// A node of the completed token; a string takes the buffer's text.
JsonObject* nodeOf(const Token& token, const std::string& buffer) {
    auto* node = new JsonObject();
    node->type = token.type;
    node->intValue = token.intValue;
    node->floatValue = token.floatValue;
    node->child = token.child;
    if (token.type == JSON_STRING) {
        node->stringValue = copyText(buffer);
    }
    return node;
}

// Frees what the open levels hold; the parse gives up.
JsonObject* giveUp(Level* levels, int depth) {
    for (int d = 0; d <= depth; ++d) {
        freeTree(levels[d].first);
    }
    return nullptr;
}

}  // namespace

JsonObject* parse(const char* text) {
    if (!text) {
        return nullptr;
    }
    Level levels[kMaxDepth];
    int depth = -1;
    std::string buffer;
    const char* p = text;
    while (*p) {
        const char c = *p;
        if (static_cast<signed char>(c) <= 32) {
            ++p;
            continue;
        }
        Token token;
        bool complete = true;
        if (c == '"') {
            const char* end = std::strchr(p + 1, '"');
            if (!end || static_cast<size_t>(end - p - 1) > kMaxString) {
                return giveUp(levels, depth);
            }
            buffer.assign(p + 1, end);
            token.type = JSON_STRING;
            p = end + 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            int32_t sign = 1;
            uint32_t value = 0;
            if (c == '-') {
                sign = -1;
            } else {
                value = static_cast<uint32_t>(c - '0');
            }
            ++p;
            while (*p >= '0' && *p <= '9') {
                value = value * 10u + static_cast<uint32_t>(*p - '0');
                ++p;
            }
            const int32_t signedValue = static_cast<int32_t>(value);
            if (*p == '.') {
                ++p;
                float fraction = 0;
                float factor = 0.1f;
                while (*p >= '0' && *p <= '9') {
                    fraction += static_cast<float>(*p - '0') * factor;
                    factor *= 0.1f;
                    ++p;
                }
                token.type = JSON_FLOAT;
                token.floatValue = (static_cast<float>(signedValue) + fraction) * static_cast<float>(sign);
            } else {
                token.type = JSON_INT;
                token.floatValue = static_cast<float>(signedValue) * static_cast<float>(sign);
            }
            token.intValue = static_cast<int32_t>(static_cast<uint32_t>(signedValue) * static_cast<uint32_t>(sign));
        } else if (c == 't' || c == 'f' || c == 'n') {
            token.type = c == 't' ? JSON_TRUE : c == 'f' ? JSON_FALSE : JSON_NULL;
            // The literal's letters are not checked; a short text ends it.
            const size_t length = c == 'f' ? 5 : 4;
            for (size_t i = 0; i < length && *p; ++i) {
                ++p;
            }
        } else if (c == '[' || c == '{') {
            if (depth + 1 >= kMaxDepth) {
                return giveUp(levels, depth);
            }
            ++depth;
            levels[depth] = Level();
            levels[depth].kind = c == '[' ? JSON_ARRAY : JSON_OBJECT;
            ++p;
            complete = false;
        } else if ((c == ']' || c == '}') && depth >= 0) {
            token.type = c == ']' ? JSON_ARRAY : JSON_OBJECT;
            token.child = levels[depth].first;
            levels[depth] = Level();
            --depth;
            ++p;
        } else {
            ++p;
            complete = false;
        }
        if (!complete) {
            continue;
        }
        if (depth < 0) {
            return nodeOf(token, buffer);
        }
        Level& level = levels[depth];
        if (level.kind == JSON_OBJECT && !level.hasName) {
            // A name; a container in a name's place is dropped with it.
            level.name = buffer;
            level.hasName = true;
            freeTree(token.child);
            continue;
        }
        JsonObject* node = nodeOf(token, buffer);
        if (level.kind == JSON_OBJECT) {
            node->key = copyText(level.name);
            level.hasName = false;
            level.name.clear();
        }
        if (level.last) {
            level.last->next = node;
        } else {
            level.first = node;
        }
        level.last = node;
    }
    return giveUp(levels, depth);
}

void freeTree(JsonObject* node) {
    std::vector<JsonObject*> pending;
    if (node) {
        pending.push_back(node);
    }
    while (!pending.empty()) {
        JsonObject* current = pending.back();
        pending.pop_back();
        if (current->child) {
            pending.push_back(current->child);
        }
        if (current->next) {
            pending.push_back(current->next);
        }
        delete[] current->stringValue;
        delete[] current->key;
        delete current;
    }
}

bool toBool(const JsonObject* node) {
    if (!node) {
        return false;
    }
    return node->type == JSON_TRUE || (node->type == JSON_INT && node->intValue > 0);
}

}  // namespace EasyJson
}  // namespace brinmar
}  // namespace duroz2d
