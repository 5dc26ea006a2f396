// Module "gl", "cc.GLNode" and "cc.DrawPrimitives" without a GL context:
// the names, the refusals and the answers of a GL that writes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "bindings/gl/ManualGlArguments.h"
#include "bindings/gl/ManualModule.h"
#include "engine/platform/OpenGL.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

std::string refusal(const std::string& function, const std::string& record) {
    return "error in function '" + function + "'.\n     argument " + record + " expected.\n";
}

TEST(GlArgumentKinds, NumbersSaturateAtTheEndsOfTheirKinds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct UnsignedCase {
        double value;
        uint32_t expected;
    };
    for (const UnsignedCase& c : {UnsignedCase{-1, 0xffffffffu}, {4294967295.0, 0xffffffffu}, {1e12, 0xffffffffu},
                                  {inf, 0xffffffffu}, {-2147483648.0, 0x80000000u}, {-1e12, 0x80000000u},
                                  {-inf, 0x80000000u}, {nan, 0}, {3.9, 3}, {-3.9, 0xfffffffdu}}) {
        EXPECT_EQ(gl::toUnsigned(c.value), c.expected) << c.value;
    }
    struct SignedCase {
        double value;
        int32_t expected;
    };
    for (const SignedCase& c : {SignedCase{2147483647.0, INT32_MAX}, {3e9, INT32_MAX}, {inf, INT32_MAX},
                                {-2147483648.0, INT32_MIN}, {-3e9, INT32_MIN}, {-inf, INT32_MIN}, {nan, 0},
                                {-7.9, -7}, {7.9, 7}}) {
        EXPECT_EQ(gl::toSigned(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(gl::toFloat(0.25), 0.25f);
    EXPECT_EQ(gl::toFloat(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(gl::toFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(gl::toFloat(nan)));
    for (auto [value, expected] : {std::pair<double, int>{1, 1}, {0, 0}, {256, 0}, {257.9, 1}, {-1, 255}, {nan, 0}}) {
        EXPECT_EQ(gl::toBooleanByte(value), expected) << value;
    }
}

TEST(GlExtensionTokens, SplitAtSpacesAndCommasNeverTakingTheNextCharacter) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"GL_A GL_B GL_C", {"GL_A", "GL_B", "GL_C"}},
        {"GL_A GL_B ", {"GL_A", "GL_B"}},        // a trailing space adds nothing
        {"", {""}},                              // one empty name
        {"GL_A,GL_B", {"GL_A", "GL_B"}},
        {"GL_A, GL_B", {"GL_A", " GL_B"}},       // the space after a comma starts the next name
        {"GL_A  GL_B", {"GL_A", " GL_B"}},
        {"GL_A   GL_B", {"GL_A", " ", "GL_B"}},  // the third space is a separator again
        {" GL_A", {"", "GL_A"}},
        {"GL_A,", {"GL_A"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gl::splitExtensions(c.text), c.expected) << "[" << c.text << "]";
    }
}

class GlModuleTest : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        if (GL::isContextCurrent()) {
            GTEST_SKIP() << "these cases are about running without a GL context";
        }
    }
};

TEST_F(GlModuleTest, EveryNameHasAFunctionOfItsOwn) {
    ASSERT_EQ(gl::moduleNames().size(), 128u);
    std::set<std::string> names;
    int underscored = 0;
    for (const char* name : gl::moduleNames()) {
        names.insert(name);
        underscored += name[0] == '_';
    }
    EXPECT_EQ(names.size(), 128u);
    EXPECT_EQ(underscored, 36);
    ASSERT_EQ(run("local n, seen, distinct = 0, {}, 0\n"
                  "for name, f in pairs(gl) do\n"
                  "  n = n + 1\n"
                  "  assert(type(f) == 'function', name)\n"
                  "  if not seen[f] then seen[f] = true; distinct = distinct + 1 end\n"
                  "end\n"
                  "assert(n == 128 and distinct == 128, n .. ' names, ' .. distinct .. ' functions')\n"
                  "local p = 0\n"
                  "for _ in pairs(cc.DrawPrimitives) do p = p + 1 end\n"
                  "assert(p == 16, p .. ' drawing functions')"),
              "");
    for (const char* name : gl::moduleNames()) {
        EXPECT_EQ(eval(std::string("type(gl[\"") + name + "\"])"), "function") << name;
    }
    for (const gl::Function& f : gl::drawPrimitivesFunctions()) {
        EXPECT_EQ(eval(std::string("type(cc.DrawPrimitives.") + f.luaName + ")"), "function") << f.luaName;
    }
    expectValues({
        {"gl.createBuffer", "nil"},  // the underscore names have no other form
        {"type(cc.GLNode.create)", "function"},
        {"type(cc.GLNode.setShaderProgram)", "function"},
        {"type(cc.GLNode.registerScriptDrawHandler)", "function"},
        {"type(cc.GLNode.unregisterScriptDrawHandler)", "function"},
        {"type(cc.GLNode:create().addChild)", "function"},  // a "cc.Node"
        {"tolua.type(cc.GLNode:create())", "cc.GLNode"},
    });
}

TEST_F(GlModuleTest, ArgumentsRefusedWithTheirRecords) {
    run("node = cc.GLNode:create()");
    expectRaised({
        {"gl.enable()", refusal("glEnable", "#1 is '[no object]'; 'number'")},
        {"gl.enable(1, 2)", refusal("glEnable", "#2 is 'number'; '[no object]'")},
        {"gl.getError(1)", refusal("glGetError", "#1 is 'number'; '[no object]'")},
        {"gl.blendColor(0.5, 0.25, 'half', 1)", refusal("glBlendColor", "#3 is 'string'; 'number'")},
        {"gl.colorMask(true, 0, 1, 0)", refusal("glColorMask", "#1 is 'boolean'; 'number'")},
        {"gl._createFramebuffer()", refusal("glGenFramebuffers", "#1 is '[no object]'; 'number'")},
        {"gl._createBuffer(1)", refusal("glGenBuffers", "#1 is 'number'; '[no object]'")},
        {"gl._shaderSource(1, nil)", refusal("glShaderSource", "#2 is 'nil'; 'string'")},
        {"gl._getUniformLocation(1)", refusal("glGetUniformLocation", "#2 is '[no object]'; 'string'")},
        {"gl._bindAttribLocation(1, 0, {})", refusal("glBindAttribLocation", "#3 is 'table'; 'string'")},
        {"gl.uniformMatrix4fv(0, 1, 16, {})", refusal("glUniformMatrix4fv", "#2 is 'number'; 'boolean'")},
        {"gl.uniformMatrix2fv(0, false, 4, {})", refusal("glUniformMatrix2fv", "#2 is 'boolean'; 'number'")},
        {"gl.vertexAttribPointer(0, 2, 5126, 0, 0, 0)", refusal("glVertexAttribPointer", "#4 is 'number'; 'boolean'")},
        {"gl.bufferData(34962, 3, nil, 35044)", refusal("glBufferData", "#3 is 'nil'; 'table'")},
        {"gl.uniform2fv(0, 1, 2)", refusal("glUniform2fv", "#4 is '[no object]'; 'table'")},
        {"gl.drawElements(4, 3, 5123, 3, {0, 1, 2}, 1)", refusal("glDrawElements", "#6 is 'number'; '[no object]'")},
        {"gl.drawElements(4, 3, 5123, 3, 'indices')", refusal("glDrawElements", "#5 is 'string'; 'table'")},
        {"gl._texImage2D(3553, 0, 6408, 1, 1, 0, 6408, 5121, 4)",
         refusal("glTexImage2D", "#10 is '[no object]'; 'table'")},
        {"gl.getSupportedExtensions(1)", refusal("glGetSupportedExtensions", "#1 is 'number'; '[no object]'")},
        {"gl.readPixels(0, 0, 1, 1, 6408, 5121)", refusal("glReadPixels", "#7 is '[no object]'; 'number'")},
        {"gl._getActiveAttrib(1)", refusal("glGetActiveAttrib", "#2 is '[no object]'; 'number'")},
        {"gl._getShaderSource('source')", refusal("glGetShaderSource", "#1 is 'string'; 'number'")},
        {"gl._getUniform(1, 0)", refusal("glGetUniformfv", "#0 is 'nil'; '(null)'")},
        {"gl.glEnableVertexAttribs()", refusal("glEnableVertexAttribs", "#1 is '[no object]'; 'number'")},
        {"cc.GLNode:create(1)", refusal("create", "#2 is 'number'; '[no object]'")},
        {"cc.GLNode.create(cc.Node)", refusal("create", "#1 is 'class cc.Node'; 'cc.GLNode'")},
        {"node:setShaderProgram(nil, 1)", refusal("setShaderProgram", "#3 is 'number'; '[no object]'")},
        {"cc.GLNode.setShaderProgram(nil, nil)", "invalid 'self' in function 'setShaderProgram'"},
        {"node:registerScriptDrawHandler(nil)", refusal("registerScriptDrawHandler", "#2 is 'nil'; '[not function]'")},
        {"node:registerScriptDrawHandler(print, 1)",
         refusal("registerScriptDrawHandler", "#3 is 'number'; '[no object]'")},
        {"node:unregisterScriptDrawHandler(1)", refusal("unregisterScriptDrawHandler", "#2 is 'number'; '[no object]'")},
        {"cc.DrawPrimitives.drawPoints({{x = 1, y = 1}, {x = 2, y = 2}}, 3)",
         refusal("drawPoints", "#-1 is 'nil'; 'table'")},
        {"cc.DrawPrimitives.drawPoly(5, 3, true)", refusal("ccDrawPoly", "#1 is 'number'; 'table'")},
        {"cc.DrawPrimitives.drawPoly({{x = 1, y = 1}}, 1, 'closed')", refusal("ccDrawPoly", "#3 is 'string'; 'boolean'")},
        {"cc.DrawPrimitives.drawSolidPoly({7}, 1, {r = 1, g = 0, b = 0, a = 1})",
         refusal("drawSolidPoly", "#-1 is 'number'; 'table'")},
        {"cc.DrawPrimitives.drawCircle({x = 1, y = 2}, 1, 0, 8, true, 1)",
         refusal("drawCircle", "#7 is '[no object]'; 'number'")},
        {"cc.DrawPrimitives.drawColor4B('red', 0, 0, 0)", refusal("drawColor4B", "#1 is 'string'; 'number'")},
        {"cc.DrawPrimitives.drawCatmullRom({{x = 0, y = 0}}, 4, 1)",
         refusal("drawCatmullRom", "#3 is 'number'; '[no object]'")},
        {"cc.DrawPrimitives.setPointSize()", refusal("setPointSize", "#1 is '[no object]'; 'number'")},
        // Accepted: numeric strings are numbers; a count of 0 reads no list.
        {"gl.uniform2f(0, '1.5', 2)", "(nothing raised)"},
        {"cc.DrawPrimitives.drawPoints({}, 0)", "(nothing raised)"},
        {"cc.DrawPrimitives.drawPoints({{x = 1, y = 1}, {x = 2}, 'more'}, 2)", "(nothing raised)"},
        {"node:setShaderProgram(nil)", "(nothing raised)"},
    });
}

// What a GL writing nothing leaves: names 0, false, 0, "", zeros; refused
// sizes give no result at all.
TEST_F(GlModuleTest, WithoutAContextTheAnswersAreThoseOfAnUntouchedOutput) {
    expectValues({
        {"gl._createBuffer()", "0"},
        {"gl._createTexture()", "0"},
        {"gl._createFramebuffer(7)", "0"},
        {"gl._createProgram()", "0"},
        {"gl.isBuffer(1)", "false"},
        {"gl.isEnabled(3042)", "false"},
        {"gl.getError()", "0"},
        {"gl.checkFramebufferStatus(36160)", "0"},
        {"gl._getProgramParameter(1, 35714)", "0"},
        {"gl.getTexParameter(3553, 10241)", "0"},
        {"gl._getAttribLocation(1, 'a_position')", "-1"},
        {"gl._getUniformLocation(1, 'u_color')", "-1"},
        {"select('#', gl.enable(3042))", "0"},
        {"table.concat({gl._getActiveUniform(1, 0)}, ',')", "-1,4294967295,"},
        {"table.concat({gl._getActiveAttrib(1, 0)}, ',')", "-1,4294967295,"},
        {"#gl.getSupportedExtensions()", "0"},
        {"#gl._getAttachedShaders(1)", "0"},
        {"gl._getProgramInfoLog(1) == ''", "true"},
        {"gl._getShaderInfoLog(1) == ''", "true"},
        {"gl._getShaderSource(1) == ''", "true"},
        {"table.concat(gl.readPixels(0, 0, 1, 1, 6408, 5121, 3), ',')", "0,0,0"},
        {"select('#', gl.readPixels(0, 0, 1, 1, 6408, 5121, -1))", "0"},
        {"select('#', gl.bufferData(34962, -1, {}, 35044))", "0"},
        {"select('#', gl.bufferData(34962, 2^30, {}, 35044))", "0"},  // 4 GiB of floats
        {"select('#', gl._texImage2D(3553, 0, 6408, 1, 1, 0, 6408, 5121, 2^29, {}))", "0"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
