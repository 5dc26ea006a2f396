// The game's forgiving JSON reader: any text gives a tree within its
// bounds (depth, string length) or null, and the tree frees.
#include <cstdint>
#include <cstring>
#include <string>

#include "nodes/EasyJson.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using namespace duroz2d::brinmar;

namespace {

constexpr int kMaxDepth = 32;
constexpr size_t kMaxString = 99;

void walk(const EasyJson::JsonObject* node, int depth) {
    for (; node; node = node->next) {
        const bool container = node->type == EasyJson::JSON_OBJECT || node->type == EasyJson::JSON_ARRAY;
        if (depth > (container ? kMaxDepth : kMaxDepth + 1)) {
            fuzz::fail("a node of type %d %d deep", node->type, depth);
        }
        if (node->type < EasyJson::JSON_INT || node->type > EasyJson::JSON_ARRAY) {
            fuzz::fail("a node of type %d", node->type);
        }
        if (node->type == EasyJson::JSON_STRING && (!node->stringValue || std::strlen(node->stringValue) > kMaxString)) {
            fuzz::fail("a string node without its text or over %zu characters", kMaxString);
        }
        if (node->key && std::strlen(node->key) > kMaxString) {
            fuzz::fail("a key over %zu characters", kMaxString);
        }
        if (node->child && !container) {
            fuzz::fail("a node of type %d has children", node->type);
        }
        (void)EasyJson::toBool(node);
        walk(node->child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    EasyJson::JsonObject* root = EasyJson::parse(text.c_str());
    walk(root, 1);
    EasyJson::freeTree(root);
    return 0;
}
