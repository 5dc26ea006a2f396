#include "engine/renderer/GLProgram.h"

#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "engine/base/Log.h"
#include "engine/renderer/DrawContext.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {

const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV = "ShaderPositionTextureColorAlphaTest_NoMV";
const char* GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE = "ShaderPositionColorTexAsPointsize";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR = "ShaderPositionLengthTextureColor";
const char* GLProgram::SHADER_NAME_POSITION_GRAYSCALE = "ShaderUIGrayScale";
const char* GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR = "ShaderETC1ASPositionTextureColor";
const char* GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderETC1ASPositionTextureColor_noMVP";
const char* GLProgram::SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
const char* GLProgram::SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";
const char* GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL = "ShaderLabelDFNormal";
const char* GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW = "ShaderLabelDFGlow";

const char* GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "CC_NormalMatrix";
const char* GLProgram::UNIFORM_NAME_TIME = "CC_Time";
const char* GLProgram::UNIFORM_NAME_SIN_TIME = "CC_SinTime";
const char* GLProgram::UNIFORM_NAME_COS_TIME = "CC_CosTime";
const char* GLProgram::UNIFORM_NAME_RANDOM01 = "CC_Random01";
const char* GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
const char* GLProgram::UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
const char* GLProgram::UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
const char* GLProgram::UNIFORM_NAME_SAMPLER3 = "CC_Texture3";
const char* GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE = "CC_alpha_value";
const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
const char* GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
const char* GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
const char* GLProgram::ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";
const char* GLProgram::ATTRIBUTE_NAME_TANGENT = "a_tangent";
const char* GLProgram::ATTRIBUTE_NAME_BINORMAL = "a_binormal";

namespace {

const char* const kBuiltinUniformNames[GLProgram::UNIFORM_MAX] = {
    GLProgram::UNIFORM_NAME_P_MATRIX, GLProgram::UNIFORM_NAME_MV_MATRIX, GLProgram::UNIFORM_NAME_MVP_MATRIX,
    GLProgram::UNIFORM_NAME_NORMAL_MATRIX, GLProgram::UNIFORM_NAME_TIME, GLProgram::UNIFORM_NAME_SIN_TIME,
    GLProgram::UNIFORM_NAME_COS_TIME, GLProgram::UNIFORM_NAME_RANDOM01, GLProgram::UNIFORM_NAME_SAMPLER0,
    GLProgram::UNIFORM_NAME_SAMPLER1, GLProgram::UNIFORM_NAME_SAMPLER2, GLProgram::UNIFORM_NAME_SAMPLER3,
};

const char* const kAttributeNames[GLProgram::VERTEX_ATTRIB_MAX] = {
    GLProgram::ATTRIBUTE_NAME_POSITION,     GLProgram::ATTRIBUTE_NAME_COLOR,
    GLProgram::ATTRIBUTE_NAME_TEX_COORD,    GLProgram::ATTRIBUTE_NAME_TEX_COORD1,
    GLProgram::ATTRIBUTE_NAME_TEX_COORD2,   GLProgram::ATTRIBUTE_NAME_TEX_COORD3,
    GLProgram::ATTRIBUTE_NAME_NORMAL,       GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT,
    GLProgram::ATTRIBUTE_NAME_BLEND_INDEX,  GLProgram::ATTRIBUTE_NAME_TANGENT,
    GLProgram::ATTRIBUTE_NAME_BINORMAL,
};

bool isBuiltinUniformName(const std::string& name) { return name.compare(0, 3, "CC_") == 0; }

// "A;B 2" as "#define A\n#define B 2\n".
std::string definesText(const std::string& defines) {
    std::string text;
    size_t start = 0;
    while (start <= defines.size()) {
        size_t end = defines.find(';', start);
        if (end == std::string::npos) {
            end = defines.size();
        }
        std::string item = defines.substr(start, end - start);
        if (item.find_first_not_of(" \t") != std::string::npos) {
            text += "#define " + item + "\n";
        }
        start = end + 1;
    }
    return text;
}

// A #version line must stay the first of the text: it is split off so the
// prelude goes behind it.
std::pair<std::string, std::string> splitVersionLine(const std::string& source) {
    size_t first = source.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || source.compare(first, 8, "#version") != 0) {
        return {"#version 120\n", source};
    }
    size_t end = source.find('\n', first);
    if (end == std::string::npos) {
        return {source + "\n", std::string()};
    }
    return {source.substr(0, end + 1), source.substr(end + 1)};
}

float secondsSinceStart() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string GLProgram::shaderPrelude() {
    return "#define lowp\n"
           "#define mediump\n"
           "#define highp\n"
           "uniform mat4 CC_PMatrix;\n"
           "uniform mat4 CC_MVMatrix;\n"
           "uniform mat4 CC_MVPMatrix;\n"
           "uniform mat3 CC_NormalMatrix;\n"
           "uniform vec4 CC_Time;\n"
           "uniform vec4 CC_SinTime;\n"
           "uniform vec4 CC_CosTime;\n"
           "uniform vec4 CC_Random01;\n"
           "uniform sampler2D CC_Texture0;\n"
           "uniform sampler2D CC_Texture1;\n"
           "uniform sampler2D CC_Texture2;\n"
           "uniform sampler2D CC_Texture3;\n"
           "//CC INCLUDES END\n\n";
}

GLProgram::GLProgram() {
    for (GLint& location : _builtInUniforms) {
        location = -1;
    }
}

GLProgram::~GLProgram() { reset(); }

// ---- Creation ----

namespace {

template <class... Args>
GLProgram* createdWith(bool (GLProgram::*init)(Args...), Args... args) {
    auto* program = new GLProgram();
    if ((program->*init)(args...)) {
        program->autorelease();
        return program;
    }
    delete program;
    return nullptr;
}

using ByteArrays = bool (GLProgram::*)(const char*, const char*, const std::string&, const std::string&);
using Filenames = bool (GLProgram::*)(const std::string&, const std::string&, const std::string&,
                                      const std::string&);

}  // namespace

GLProgram* GLProgram::create() {
    auto* program = new GLProgram();
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    return createWithByteArrays(vShaderByteArray, fShaderByteArray, "", "");
}

GLProgram* GLProgram::createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeDefines) {
    return createWithByteArrays(vShaderByteArray, fShaderByteArray, "", compileTimeDefines);
}

GLProgram* GLProgram::createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeHeaders,
                                           const std::string& compileTimeDefines) {
    return createdWith<const char*, const char*, const std::string&, const std::string&>(
        static_cast<ByteArrays>(&GLProgram::initWithByteArrays), vShaderByteArray, fShaderByteArray,
        compileTimeHeaders, compileTimeDefines);
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    return createWithFilenames(vShaderFilename, fShaderFilename, "", "");
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines) {
    return createWithFilenames(vShaderFilename, fShaderFilename, "", compileTimeDefines);
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeHeaders,
                                          const std::string& compileTimeDefines) {
    return createdWith<const std::string&, const std::string&, const std::string&, const std::string&>(
        static_cast<Filenames>(&GLProgram::initWithFilenames), vShaderFilename, fShaderFilename,
        compileTimeHeaders, compileTimeDefines);
}

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    return initWithByteArrays(vShaderByteArray, fShaderByteArray, "", "");
}

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                   const std::string& compileTimeDefines) {
    return initWithByteArrays(vShaderByteArray, fShaderByteArray, "", compileTimeDefines);
}

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                   const std::string& compileTimeHeaders, const std::string& compileTimeDefines) {
    reset();
    if (!GL::isContextCurrent()) {
        // Kept for the first use with a context: programs made before the
        // view's context is taken still draw.
        _pending = std::make_unique<PendingSources>(
            PendingSources{vShaderByteArray ? vShaderByteArray : "", fShaderByteArray ? fShaderByteArray : "",
                           compileTimeHeaders, compileTimeDefines});
        return vShaderByteArray && fShaderByteArray;
    }
    return compileAndLink(vShaderByteArray, fShaderByteArray, compileTimeHeaders, compileTimeDefines);
}

void GLProgram::initWithByteArraysOnFirstUse(const char* vShaderByteArray, const char* fShaderByteArray,
                                              const std::string& compileTimeDefines) {
    reset();
    _pending = std::make_unique<PendingSources>(PendingSources{
        vShaderByteArray ? vShaderByteArray : "", fShaderByteArray ? fShaderByteArray : "", "", compileTimeDefines});
}

bool GLProgram::compileAndLink(const char* vShaderByteArray, const char* fShaderByteArray,
                               const std::string& compileTimeHeaders, const std::string& compileTimeDefines) {
    _program = GL::createProgram();
    if (!compileShader(&_vertShader, GL_VERTEX_SHADER, vShaderByteArray, compileTimeHeaders, compileTimeDefines,
                       &_vertexShaderLog)) {
        log("GLProgram: the vertex shader does not compile:\n%s", _vertexShaderLog.c_str());
        return false;
    }
    if (!compileShader(&_fragShader, GL_FRAGMENT_SHADER, fShaderByteArray, compileTimeHeaders, compileTimeDefines,
                       &_fragmentShaderLog)) {
        log("GLProgram: the fragment shader does not compile:\n%s", _fragmentShaderLog.c_str());
        return false;
    }
    GL::attachShader(_program, _vertShader);
    GL::attachShader(_program, _fragShader);
    bindPredefinedVertexAttribs();
    if (!link()) {
        return false;
    }
    updateUniforms();
    return true;
}

void GLProgram::compilePending() {
    if (!_pending || !GL::isContextCurrent()) {
        return;
    }
    std::unique_ptr<PendingSources> pending = std::move(_pending);
    compileAndLink(pending->vertex.c_str(), pending->fragment.c_str(), pending->headers, pending->defines);
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    return initWithFilenames(vShaderFilename, fShaderFilename, "", "");
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                  const std::string& compileTimeDefines) {
    return initWithFilenames(vShaderFilename, fShaderFilename, "", compileTimeDefines);
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                  const std::string& compileTimeHeaders, const std::string& compileTimeDefines) {
    FileUtils* files = FileUtils::getInstance();
    std::string vertexSource = files->getStringFromFile(vShaderFilename);
    std::string fragmentSource = files->getStringFromFile(fShaderFilename);
    if (vertexSource.empty() || fragmentSource.empty()) {
        log("GLProgram: no shader text in \"%s\" or \"%s\"", vShaderFilename.c_str(), fShaderFilename.c_str());
        return false;
    }
    return initWithByteArrays(vertexSource.c_str(), fragmentSource.c_str(), compileTimeHeaders,
                              compileTimeDefines);
}

bool GLProgram::compileShader(GLuint* shader, GLenum type, const char* source, const std::string& headers,
                              const std::string& defines, std::string* shaderLog) {
    if (!source) {
        *shaderLog = "no shader text";
        return false;
    }
    auto [version, body] = splitVersionLine(source);
    std::string text = version + headers + (headers.empty() ? "" : "\n") + definesText(defines) + shaderPrelude() + body;
    *shader = GL::createShader(type);
    GL::shaderSource(*shader, text.c_str());
    GL::compileShader(*shader);
    *shaderLog = GL::getShaderInfoLog(*shader);
    return GL::getShaderiv(*shader, GL_COMPILE_STATUS) == GL_TRUE;
}

GLint GLProgram::getFixedAttribIndex(const std::string& name) {
    for (GLint index = 0; index < VERTEX_ATTRIB_MAX; ++index) {
        if (name == kAttributeNames[index]) {
            return index;
        }
    }
    return -1;
}

void GLProgram::bindPredefinedVertexAttribs() {
    for (GLuint index = 0; index < VERTEX_ATTRIB_MAX; ++index) {
        GL::bindAttribLocation(_program, index, kAttributeNames[index]);
    }
}

// ---- Linking and lookups ----

void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) const {
    GL::bindAttribLocation(_program, index, attributeName.c_str());
}

GLint GLProgram::getAttribLocation(const std::string& attributeName) {
    compilePending();
    return GL::getAttribLocation(_program, attributeName.c_str());
}

GLint GLProgram::getUniformLocation(const std::string& attributeName) {
    compilePending();
    return GL::getUniformLocation(_program, attributeName.c_str());
}

bool GLProgram::link() {
    if (!GL::isContextCurrent()) {
        return true;
    }
    if (_program == 0) {
        log("GLProgram: nothing to link");
        return false;
    }
    GL::linkProgram(_program);
    _programLog = GL::getProgramInfoLog(_program);
    // Linked programs keep what they need of their shaders.
    GL::deleteShader(_vertShader);
    GL::deleteShader(_fragShader);
    _vertShader = _fragShader = 0;
    if (GL::getProgramiv(_program, GL_LINK_STATUS) != GL_TRUE) {
        log("GLProgram: the program %u does not link:\n%s", _program, _programLog.c_str());
        GL::deleteProgram(_program);
        _program = 0;
        return false;
    }
    parseVertexAttribs();
    parseUniforms();
    return true;
}

void GLProgram::parseVertexAttribs() {
    _vertexAttribs.clear();
    for (VertexAttrib& attrib : GL::getActiveAttribs(_program)) {
        std::string name = attrib.name;
        _vertexAttribs[name] = std::move(attrib);
    }
}

void GLProgram::parseUniforms() {
    _userUniforms.clear();
    for (Uniform& uniform : GL::getActiveUniforms(_program)) {
        if (!isBuiltinUniformName(uniform.name)) {
            std::string name = uniform.name;
            _userUniforms[name] = std::move(uniform);
        }
    }
}

void GLProgram::use() {
    compilePending();
    GL::useProgram(_program);
}

void GLProgram::updateUniforms() {
    for (int i = 0; i < UNIFORM_MAX; ++i) {
        _builtInUniforms[i] = getUniformLocation(kBuiltinUniformNames[i]);
        _usesBuiltins[i] = _builtInUniforms[i] >= 0;
    }
    use();
    for (int unit = 0; unit < 4; ++unit) {
        if (_usesBuiltins[UNIFORM_SAMPLER0 + unit]) {
            setUniformLocationWith1i(_builtInUniforms[UNIFORM_SAMPLER0 + unit], unit);
        }
    }
}

GLint GLProgram::getBuiltinUniformLocation(int builtin) const {
    return builtin >= 0 && builtin < UNIFORM_MAX ? _builtInUniforms[builtin] : -1;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    compilePending();
    auto it = _vertexAttribs.find(name);
    return it == _vertexAttribs.end() ? nullptr : &it->second;
}

Uniform* GLProgram::getUniform(const std::string& name) {
    compilePending();
    auto it = _userUniforms.find(name);
    return it == _userUniforms.end() ? nullptr : &it->second;
}

void GLProgram::setUniformsForBuiltins() {
    setUniformsForBuiltins(DrawContext::getModelView());
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    compilePending();
    const Mat4& projection = DrawContext::getProjection();
    if (_usesBuiltins[UNIFORM_P_MATRIX]) {
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_P_MATRIX], projection.m, 1);
    }
    if (_usesBuiltins[UNIFORM_MV_MATRIX]) {
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MV_MATRIX], modelView.m, 1);
    }
    if (_usesBuiltins[UNIFORM_MVP_MATRIX]) {
        Mat4 modelViewProjection = projection * modelView;
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MVP_MATRIX], modelViewProjection.m, 1);
    }
    if (_usesBuiltins[UNIFORM_NORMAL_MATRIX]) {
        Mat4 inverseTransposed = modelView.getInversed().getTransposed();
        const float* m = inverseTransposed.m;
        const GLfloat normal[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        setUniformLocationWithMatrix3fv(_builtInUniforms[UNIFORM_NORMAL_MATRIX], normal, 1);
    }
    const float time = secondsSinceStart();
    if (_usesBuiltins[UNIFORM_TIME]) {
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_TIME], time / 10.0f, time, time * 2, time * 4);
    }
    if (_usesBuiltins[UNIFORM_SIN_TIME]) {
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_SIN_TIME], std::sin(time / 8.0f), std::sin(time / 4.0f),
                                 std::sin(time / 2.0f), std::sin(time));
    }
    if (_usesBuiltins[UNIFORM_COS_TIME]) {
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_COS_TIME], std::cos(time / 8.0f), std::cos(time / 4.0f),
                                 std::cos(time / 2.0f), std::cos(time));
    }
    if (_usesBuiltins[UNIFORM_RANDOM01]) {
        static std::mt19937 generator(0x5eed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_RANDOM01], unit(generator), unit(generator),
                                 unit(generator), unit(generator));
    }
}

void GLProgram::reset() {
    _pending.reset();
    GL::deleteShader(_vertShader);
    GL::deleteShader(_fragShader);
    GL::deleteProgram(_program);
    _vertShader = _fragShader = _program = 0;
    for (int i = 0; i < UNIFORM_MAX; ++i) {
        _builtInUniforms[i] = -1;
        _usesBuiltins[i] = false;
    }
    _userUniforms.clear();
    _vertexAttribs.clear();
    _sentUniformValues.clear();
    _vertexShaderLog.clear();
    _fragmentShaderLog.clear();
    _programLog.clear();
}

// ---- Uniform setters ----

bool GLProgram::updateUniformLocation(GLint location, const void* data, size_t bytes) {
    if (location < 0) {
        return false;
    }
    auto& sent = _sentUniformValues[location];
    if (sent.size() == bytes && std::memcmp(sent.data(), data, bytes) == 0) {
        return false;
    }
    sent.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + bytes);
    return true;
}

void GLProgram::setUniformfv(GLint location, int width, const GLfloat* floats, unsigned int count) {
    if (floats && updateUniformLocation(location, floats, sizeof(GLfloat) * width * count)) {
        GL::uniformfv(location, width, floats, static_cast<GLsizei>(count));
    }
}

void GLProgram::setUniformiv(GLint location, int width, const GLint* ints, unsigned int count) {
    if (ints && updateUniformLocation(location, ints, sizeof(GLint) * width * count)) {
        GL::uniformiv(location, width, ints, static_cast<GLsizei>(count));
    }
}

void GLProgram::setUniformMatrixfv(GLint location, int width, const GLfloat* floats, unsigned int count) {
    if (floats && updateUniformLocation(location, floats, sizeof(GLfloat) * width * width * count)) {
        GL::uniformMatrixfv(location, width, floats, static_cast<GLsizei>(count));
    }
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) { setUniformiv(location, 1, &i1, 1); }

void GLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    const GLint ints[] = {i1, i2};
    setUniformiv(location, 2, ints, 1);
}

void GLProgram::setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3) {
    const GLint ints[] = {i1, i2, i3};
    setUniformiv(location, 3, ints, 1);
}

void GLProgram::setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4) {
    const GLint ints[] = {i1, i2, i3, i4};
    setUniformiv(location, 4, ints, 1);
}

void GLProgram::setUniformLocationWith2iv(GLint location, const GLint* ints, unsigned int numberOfArrays) {
    setUniformiv(location, 2, ints, numberOfArrays);
}

void GLProgram::setUniformLocationWith3iv(GLint location, const GLint* ints, unsigned int numberOfArrays) {
    setUniformiv(location, 3, ints, numberOfArrays);
}

void GLProgram::setUniformLocationWith4iv(GLint location, const GLint* ints, unsigned int numberOfArrays) {
    setUniformiv(location, 4, ints, numberOfArrays);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) { setUniformfv(location, 1, &f1, 1); }

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    const GLfloat floats[] = {f1, f2};
    setUniformfv(location, 2, floats, 1);
}

void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    const GLfloat floats[] = {f1, f2, f3};
    setUniformfv(location, 3, floats, 1);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    const GLfloat floats[] = {f1, f2, f3, f4};
    setUniformfv(location, 4, floats, 1);
}

void GLProgram::setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    setUniformfv(location, 1, floats, numberOfArrays);
}

void GLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    setUniformfv(location, 2, floats, numberOfArrays);
}

void GLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    setUniformfv(location, 3, floats, numberOfArrays);
}

void GLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    setUniformfv(location, 4, floats, numberOfArrays);
}

void GLProgram::setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    setUniformMatrixfv(location, 2, matrixArray, numberOfMatrices);
}

void GLProgram::setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    setUniformMatrixfv(location, 3, matrixArray, numberOfMatrices);
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    setUniformMatrixfv(location, 4, matrixArray, numberOfMatrices);
}

}  // namespace duroz2d
