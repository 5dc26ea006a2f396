#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/Properties.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

// Every line form, comments, variables and inheritance in one file.
const char kMaterial[] = R"(// a material file
title = Stone wall   
scale 2
visible
$shade = 0.5, 0.5, 0.5
material base
{
    $shade = 1, 1, 1
    tint = ${shade}
    shininess = 0.25
    technique lit { passes = 2 }
}
/* a block
   comment */ material stone : base
{
    shininess = 0.75   // overrides the base
    normal = /* inline */ 0, 0, 1
    far = ${shade}
    rows = 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1
    rotation = 0, 0, 1, 90
    color = #ff800040
    rgb = #00ff00
    size = 3, 4
}
)";

class PropertiesTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->setDefaultResourceRootPath(dir.path()); }
    void TearDown() override { FileUtils::destroyInstance(); }

    std::unique_ptr<Properties> read(const std::string& text, const std::string& url = "") {
        dir.write("file.material", text);
        return std::unique_ptr<Properties>(Properties::createNonRefCounted("file.material" + url));
    }

    test::TempDir dir;
};

TEST_F(PropertiesTest, EachLineFormSetsAProperty) {
    auto root = read(kMaterial);
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getNamespace(), "");
    EXPECT_EQ(root->getId(), nullptr);
    EXPECT_STREQ(root->getString("title"), "Stone wall") << "trimmed to the line's end";
    EXPECT_EQ(root->getInt("scale"), 2);
    EXPECT_TRUE(root->exists("visible"));
    EXPECT_STREQ(root->getString("visible"), "");
    EXPECT_FALSE(root->exists("shade")) << "a variable is no property";
    EXPECT_STREQ(root->getString("none", "fallback"), "fallback");
    EXPECT_EQ(root->getString("none"), nullptr);
    std::vector<std::string> names;
    while (const char* name = root->getNextProperty()) {
        names.push_back(std::string(name) + "=" + root->getString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"title=Stone wall", "scale=2", "visible="}));
    EXPECT_EQ(root->getString(), nullptr) << "no current property past the end";
}

TEST_F(PropertiesTest, TypesFollowTheValuesText) {
    auto root = read(kMaterial);
    ASSERT_TRUE(root);
    Properties* stone = root->getNamespace("stone");
    ASSERT_TRUE(stone);
    struct Case {
        const char* name;
        Properties::Type type;
    };
    const Case cases[] = {{"shininess", Properties::NUMBER}, {"size", Properties::VECTOR2},
                          {"normal", Properties::VECTOR3},   {"rotation", Properties::VECTOR4},
                          {"rows", Properties::MATRIX},      {"color", Properties::STRING},
                          {"tint", Properties::VECTOR3},     {"none", Properties::NONE}};
    for (const Case& c : cases) {
        EXPECT_EQ(stone->getType(c.name), c.type) << c.name;
    }
    EXPECT_FLOAT_EQ(stone->getFloat("shininess"), 0.75f) << "the namespace's own value wins";
    Vec2 size;
    EXPECT_TRUE(stone->getVec2("size", &size));
    EXPECT_EQ(size, Vec2(3, 4));
    Vec3 normal;
    EXPECT_TRUE(stone->getVec3("normal", &normal));
    EXPECT_EQ(normal, Vec3(0, 0, 1));
    EXPECT_FALSE(stone->getVec3("size", &normal));
    EXPECT_EQ(normal, Vec3()) << "a failed read leaves zero";
    Mat4 m;
    m.m[0] = 5;
    EXPECT_TRUE(stone->getMat4("rows", &m));
    EXPECT_EQ(m.m[0], 1.0f);
    Quaternion q;
    EXPECT_TRUE(stone->getQuaternionFromAxisAngle("rotation", &q));
    EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6);
    Vec4 rgba;
    EXPECT_TRUE(stone->getColor("color", &rgba));
    EXPECT_NEAR(rgba.y, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(rgba.w, 64 / 255.0f, 1e-6);
    Vec3 rgb;
    EXPECT_TRUE(stone->getColor("rgb", &rgb));
    EXPECT_EQ(rgb, Vec3(0, 1, 0));
    EXPECT_FALSE(stone->getColor("rgb", &rgba)) << "a Vec4 colour needs its alpha";
}

TEST_F(PropertiesTest, ParsersTakeTheirExactForms) {
    struct Case {
        const char* text;
        bool vec2, vec3, vec4, color3, color4;
    };
    const Case cases[] = {
        {"1, 2", true, false, false, false, false},      {"1,2,3", false, true, false, false, false},
        {" 1 , 2 , 3 , 4 ", false, false, true, false, false}, {"#A0b0C0", false, false, false, true, false},
        {"#a0b0c0d0", false, false, false, false, true}, {"1, x", false, false, false, false, false},
        {"#a0b0cg", false, false, false, false, false},  {"", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Properties::parseVec2(c.text, nullptr), c.vec2) << c.text;
        EXPECT_EQ(Properties::parseVec3(c.text, nullptr), c.vec3) << c.text;
        EXPECT_EQ(Properties::parseVec4(c.text, nullptr), c.vec4) << c.text;
        EXPECT_EQ(Properties::parseColor(c.text, static_cast<Vec3*>(nullptr)), c.color3) << c.text;
        EXPECT_EQ(Properties::parseColor(c.text, static_cast<Vec4*>(nullptr)), c.color4) << c.text;
    }
    EXPECT_FALSE(Properties::parseVec2(nullptr, nullptr));
    Quaternion q;
    EXPECT_TRUE(Properties::parseAxisAngle("1, 0, 0, 180", &q));
    EXPECT_NEAR(q.x, 1.0f, 1e-6);
}

TEST_F(PropertiesTest, VariablesAreFoundInTheNamespaceAndThenItsParents) {
    auto root = read(kMaterial);
    ASSERT_TRUE(root);
    Properties* base = root->getNamespace("base");
    Properties* stone = root->getNamespace("stone");
    ASSERT_TRUE(base && stone);
    EXPECT_STREQ(base->getString("tint"), "1, 1, 1") << "its own variable";
    EXPECT_STREQ(stone->getString("far"), "1, 1, 1") << "inherited with the base's variables";
    EXPECT_STREQ(root->getVariable("shade"), "0.5, 0.5, 0.5");
    Properties* lit = base->getNamespace("lit");
    ASSERT_TRUE(lit);
    EXPECT_STREQ(lit->getVariable("shade"), "1, 1, 1") << "from the parent";
    EXPECT_STREQ(lit->getVariable("missing", "d"), "d");
    lit->setVariable("shade", "0");
    EXPECT_STREQ(lit->getVariable("shade"), "0");
    EXPECT_STREQ(base->getVariable("shade"), "1, 1, 1");
}

TEST_F(PropertiesTest, NamespacesByIdByNameAndInFileOrder) {
    auto root = read(kMaterial);
    ASSERT_TRUE(root);
    Properties* stone = root->getNamespace("stone");
    ASSERT_TRUE(stone);
    EXPECT_STREQ(stone->getNamespace(), "material");
    EXPECT_STREQ(stone->getId(), "stone");
    EXPECT_EQ(root->getNamespace("material"), nullptr) << "by id unless names are searched";
    EXPECT_EQ(root->getNamespace("material", true), root->getNamespace("base"));
    EXPECT_EQ(root->getNamespace("technique", true, false), nullptr) << "not below without recursion";
    ASSERT_NE(stone->getNamespace("technique", true), nullptr) << "inherited from the base";
    EXPECT_EQ(stone->getNamespace("technique", true)->getInt("passes"), 2);
    std::vector<std::string> ids;
    while (Properties* space = root->getNextNamespace()) {
        ids.push_back(space->getId());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"base", "stone"}));
    root->rewind();
    EXPECT_EQ(root->getNextNamespace(), root->getNamespace("base"));
    EXPECT_STREQ(root->getNextProperty(), "title");

    auto nested = read(kMaterial, "#stone");
    ASSERT_TRUE(nested);
    EXPECT_STREQ(nested->getId(), "stone");
    EXPECT_STREQ(nested->getString("far"), "1, 1, 1");
    EXPECT_FALSE(read(kMaterial, "#stone/missing"));
}

TEST_F(PropertiesTest, SetStringChangesOrAddsAProperty) {
    auto root = read("a = 1\n");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->setString("a", "2"));
    EXPECT_TRUE(root->setString("b", "3"));
    EXPECT_FALSE(root->setString(nullptr, "4")) << "no current property yet";
    EXPECT_STREQ(root->getNextProperty(), "a");
    EXPECT_TRUE(root->setString(nullptr, "5"));
    EXPECT_EQ(root->getInt("a"), 5);
    EXPECT_EQ(root->getInt("b"), 3);
    EXPECT_TRUE(root->getBool("missing", true));
    EXPECT_FALSE(root->getBool("a", true)) << "only \"true\" is true";
}

// A nil out object gets a scratch object: the engine never writes through null.
TEST_F(PropertiesTest, NullOutObjectsStillGetTheirAnswer) {
    auto root = read("v = 1, 2\nm = 1\nc = #ffffff\n");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->getVec2("v", nullptr));
    EXPECT_FALSE(root->getVec3("v", nullptr));
    EXPECT_FALSE(root->getVec4("v", nullptr));
    EXPECT_FALSE(root->getMat4("m", nullptr));
    EXPECT_FALSE(root->getQuaternionFromAxisAngle("v", nullptr));
    EXPECT_TRUE(root->getColor("c", static_cast<Vec3*>(nullptr)));
    EXPECT_FALSE(root->getPath("none", nullptr));
}

TEST_F(PropertiesTest, HostileTextsGiveNullAndALineWithFileAndLine) {
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) {
            text += "n" + std::to_string(i) + " {\n";
        }
        for (int i = 0; i < levels; ++i) {
            text += "}\n";
        }
        return text;
    };
    const std::string deep = nested(65);
    struct Case {
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {deep, "file.material:65: namespaces are nested deeper than 64"},
        {"a = 1\n}\n", "file.material:2: a '}' closes no namespace"},
        {"x = 1\nspace one\n{\n  a = 1\n", "file.material:2: the namespace 'space' opened here is not closed"},
        {"{\n", "file.material:1: a '{' opens no namespace"},
        {"a b c {\n}\n", "file.material:1: cannot read the namespace line 'a b c'"},
    };
    for (const Case& c : cases) {
        test::LogCapture logs;
        EXPECT_FALSE(read(c.text)) << c.line;
        EXPECT_TRUE(logs.contains("Properties: " + c.line)) << c.line << " / got: "
                                                             << (logs.lines().empty() ? "" : logs.lines()[0]);
    }
    test::LogCapture logs;
    // A sparse file claims more than the size limit without using the disk.
    const std::string huge = dir.write("huge.material", "a = 1\n");
    ASSERT_EQ(::truncate(huge.c_str(), FileUtils::kMaxFileSize + 1), 0);
    EXPECT_EQ(Properties::createNonRefCounted("huge.material"), nullptr);
    EXPECT_TRUE(logs.contains("Properties: huge.material is larger than 1073741824 bytes"));
    EXPECT_FALSE(read("")) << "an empty file";
    EXPECT_FALSE(Properties::createNonRefCounted("missing.material"));
    EXPECT_TRUE(read(nested(64)).get() != nullptr) << "64 levels are fine";
}

TEST_F(PropertiesTest, InheritanceCyclesEnd) {
    auto root = read("a one : two\n{\n x = 1\n}\nb two : one\n{\n y = 2\n}\n");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getNamespace("one")->getInt("y"), 2);
    EXPECT_EQ(root->getNamespace("two")->getInt("x"), 1);
}

}  // namespace
}  // namespace duroz2d
