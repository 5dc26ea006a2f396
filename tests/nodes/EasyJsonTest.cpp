// The game's small JSON reader: its tokens, its trees, and texts that must
// give nothing.
#include <gtest/gtest.h>

#include <string>

#include "nodes/EasyJson.h"

namespace duroz2d {
namespace brinmar {
namespace {

using EasyJson::JsonObject;

struct Tree {
    explicit Tree(const char* text) : root(EasyJson::parse(text)) {}
    explicit Tree(const std::string& text) : root(EasyJson::parse(text.c_str())) {}
    ~Tree() { EasyJson::freeTree(root); }
    JsonObject* root;
};

TEST(EasyJsonTest, ScalarsByTheirFirstCharacter) {
    struct Case {
        const char* text;
        int type;
        int intValue;
        float floatValue;
    };
    const Case cases[] = {
        {"  42  ", 1, 42, 42.0f}, {"-3.25", 2, -3, -3.25f}, {"-.5", 2, 0, -0.5f}, {"1e5", 1, 1, 1.0f},
        {"true", 3, 0, 0},        {"fxxxx", 4, 0, 0},       {"n", 5, 0, 0},       {"\"a\\\"", 6, 0, 0},
        {"]} , : 7", 1, 7, 7.0f},  // stray closers and separators are skipped
    };
    for (const Case& c : cases) {
        Tree tree(c.text);
        ASSERT_NE(tree.root, nullptr) << c.text;
        EXPECT_EQ(tree.root->type, c.type) << c.text;
        EXPECT_EQ(tree.root->intValue, c.intValue) << c.text;
        EXPECT_FLOAT_EQ(tree.root->floatValue, c.floatValue) << c.text;
    }
    Tree text("\"a\\\"");
    EXPECT_STREQ(text.root->stringValue, "a\\");
}

TEST(EasyJsonTest, ContainersKeepTheOrderOfTheText) {
    Tree tree("{\"a\": 1, \"b\": [true, null, \"s\"]} 3");
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree.root->type, 7);
    const JsonObject* a = tree.root->child;
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->key, "a");
    EXPECT_EQ(a->type, 1);
    const JsonObject* b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->key, "b");
    EXPECT_EQ(b->type, 8);
    EXPECT_EQ(b->next, nullptr);
    std::string types;
    for (const JsonObject* e = b->child; e; e = e->next) {
        types += std::to_string(e->type);
        EXPECT_EQ(e->key, nullptr);
    }
    EXPECT_EQ(types, "356");
    EXPECT_STREQ(b->child->next->next->stringValue, "s");
    Tree first("[1, 2] 3");
    EXPECT_EQ(first.root->type, 8);
    EXPECT_EQ(first.root->next, nullptr);
    Tree empty("{}");
    EXPECT_EQ(empty.root->child, nullptr);
}

TEST(EasyJsonTest, HostileTextsGiveNothing) {
    const std::string longString = "\"" + std::string(100, 'x') + "\"";
    const std::string deep = std::string(33, '[') + std::string(33, ']');
    const char* cases[] = {nullptr, "", "   ", "\"no end", "[1, 2", "{\"a\": {\"b\": 1}", "[fa"};
    for (const char* text : cases) {
        Tree tree(text);
        EXPECT_EQ(tree.root, nullptr) << (text ? text : "null");
    }
    EXPECT_EQ(Tree(longString).root, nullptr);
    EXPECT_EQ(Tree("[" + longString + "]").root, nullptr);
    EXPECT_EQ(Tree(deep).root, nullptr);
    Tree fits("\"" + std::string(99, 'x') + "\"");
    ASSERT_NE(fits.root, nullptr);
    EXPECT_EQ(std::string(fits.root->stringValue).size(), 99u);
    Tree deepest(std::string(32, '[') + std::string(32, ']'));
    EXPECT_NE(deepest.root, nullptr);
    // A literal's letters are not checked, and a short one ends with the text.
    Tree shortTrue("t");
    ASSERT_NE(shortTrue.root, nullptr);
    EXPECT_EQ(shortTrue.root->type, 3);
}

TEST(EasyJsonTest, LongSiblingChainsFreeWithoutRecursion) {
    std::string text = "[";
    for (int i = 0; i < 200000; ++i) {
        text += "1,";
    }
    text += "]";
    Tree tree(text);
    ASSERT_NE(tree.root, nullptr);
}

TEST(EasyJsonTest, Truth) {
    struct Case {
        const char* text;
        bool truth;
    };
    for (const Case c : {Case{"1", true}, Case{"0", false}, Case{"1.5", false}, Case{"true", true},
                         Case{"false", false}, Case{"null", false}, Case{"\"1\"", false}, Case{"-1", false}}) {
        Tree tree(c.text);
        EXPECT_EQ(EasyJson::toBool(tree.root), c.truth) << c.text;
    }
    EXPECT_FALSE(EasyJson::toBool(nullptr));
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
