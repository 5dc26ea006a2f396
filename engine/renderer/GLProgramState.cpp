#include "engine/renderer/GLProgramState.h"

#include "engine/base/Log.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

// ---- UniformValue ----

UniformValue::UniformValue(const UniformValue& other)
    : _type(other._type),
      _int(other._int),
      _floats(other._floats),
      _textureUnit(other._textureUnit),
      _textureId(other._textureId),
      _texture(other._texture),
      _callback(other._callback) {
    DUROZ_SAFE_RETAIN(_texture);
}

UniformValue& UniformValue::operator=(const UniformValue& other) {
    if (this != &other) {
        setTextureObject(other._texture);
        _type = other._type;
        _int = other._int;
        _floats = other._floats;
        _textureUnit = other._textureUnit;
        _textureId = other._textureId;
        _callback = other._callback;
    }
    return *this;
}

UniformValue::~UniformValue() { DUROZ_SAFE_RELEASE(_texture); }

void UniformValue::setTextureObject(Texture2D* texture) {
    DUROZ_SAFE_RETAIN(texture);
    DUROZ_SAFE_RELEASE(_texture);
    _texture = texture;
}

void UniformValue::setInt(int value) {
    setTextureObject(nullptr);
    _type = Type::INT;
    _int = value;
}

void UniformValue::setFloats(Type type, const float* values, size_t count) {
    setTextureObject(nullptr);
    _type = type;
    _floats.assign(values, values + (values ? count : 0));
}

void UniformValue::setFloat(float value) { setFloats(Type::FLOAT, &value, 1); }
void UniformValue::setVec2(const Vec2& value) { setFloats(Type::VEC2, &value.x, 2); }
void UniformValue::setVec3(const Vec3& value) { setFloats(Type::VEC3, &value.x, 3); }
void UniformValue::setVec4(const Vec4& value) { setFloats(Type::VEC4, &value.x, 4); }
void UniformValue::setMat4(const Mat4& value) { setFloats(Type::MAT4, value.m, 16); }

// A count below 1 (or a missing array) keeps an empty array, which applies
// as nothing: a null array never reaches GL with a count.
void UniformValue::setFloatv(long count, const float* values) {
    setFloats(Type::FLOATV, values, count > 0 ? static_cast<size_t>(count) : 0);
}

void UniformValue::setVec2v(long count, const Vec2* values) {
    setFloats(Type::VEC2V, values ? &values->x : nullptr, count > 0 ? static_cast<size_t>(count) * 2 : 0);
}

void UniformValue::setVec3v(long count, const Vec3* values) {
    setFloats(Type::VEC3V, values ? &values->x : nullptr, count > 0 ? static_cast<size_t>(count) * 3 : 0);
}

void UniformValue::setVec4v(long count, const Vec4* values) {
    setFloats(Type::VEC4V, values ? &values->x : nullptr, count > 0 ? static_cast<size_t>(count) * 4 : 0);
}

void UniformValue::setTexture(GLuint textureUnit, Texture2D* texture) {
    setTextureObject(texture);
    _type = Type::TEXTURE;
    _textureUnit = textureUnit;
    _textureId = 0;
}

void UniformValue::setTexture(GLuint textureUnit, GLuint textureId) {
    setTextureObject(nullptr);
    _type = Type::TEXTURE;
    _textureUnit = textureUnit;
    _textureId = textureId;
}

void UniformValue::setCallback(const std::function<void(GLProgram*, Uniform*)>& callback) {
    setTextureObject(nullptr);
    _type = Type::CALLBACK;
    _callback = callback;
}

GLuint UniformValue::getTextureId() const { return _texture ? _texture->getName() : _textureId; }

void UniformValue::apply(GLProgram* program, GLint location, Uniform* uniform) const {
    const float* floats = _floats.data();
    const auto count = static_cast<unsigned int>(_floats.size());
    switch (_type) {
        case Type::INT: program->setUniformLocationWith1i(location, _int); break;
        case Type::FLOAT:
        case Type::FLOATV: program->setUniformLocationWith1fv(location, floats, count); break;
        case Type::VEC2:
        case Type::VEC2V: program->setUniformLocationWith2fv(location, floats, count / 2); break;
        case Type::VEC3:
        case Type::VEC3V: program->setUniformLocationWith3fv(location, floats, count / 3); break;
        case Type::VEC4:
        case Type::VEC4V: program->setUniformLocationWith4fv(location, floats, count / 4); break;
        case Type::MAT4: program->setUniformLocationWithMatrix4fv(location, floats, 1); break;
        case Type::TEXTURE:
            GL::bindTexture2DN(_textureUnit, getTextureId());
            program->setUniformLocationWith1i(location, static_cast<GLint>(_textureUnit));
            break;
        case Type::CALLBACK:
            if (_callback) {
                _callback(program, uniform);
            }
            break;
    }
}

// ---- GLProgramState: creation ----

GLProgramState* GLProgramState::create(GLProgram* program) {
    auto* state = new GLProgramState();
    if (!state->init(program)) {
        delete state;
        return nullptr;
    }
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    return GLProgramStateCache::getInstance()->getGLProgramState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName) {
    return getOrCreateWithGLProgramName(glProgramName, nullptr);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName,
                                                             Texture2D* texture) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(glProgramName);
    if (!program) {
        log("GLProgramState: no program named \"%s\"", glProgramName.c_str());
        return nullptr;
    }
    return GLProgramStateCache::getInstance()->getGLProgramState(program, texture);
}

GLProgramState* GLProgramState::getOrCreateWithShaders(const std::string& vertexShader,
                                                       const std::string& fragShader,
                                                       const std::string& compileTimeDefines) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    const std::string key = vertexShader + "+" + fragShader + "+" + compileTimeDefines;
    GLProgram* program = cache->getGLProgram(key);
    if (!program) {
        program = GLProgram::createWithFilenames(vertexShader, fragShader, compileTimeDefines);
        if (!program) {
            return nullptr;
        }
        cache->addGLProgram(program, key);
    }
    return getOrCreateWithGLProgram(program);
}

GLProgramState::~GLProgramState() { DUROZ_SAFE_RELEASE(_glprogram); }

bool GLProgramState::init(GLProgram* program) {
    if (!program) {
        return false;
    }
    setGLProgram(program);
    return true;
}

GLProgramState* GLProgramState::clone() const {
    auto* copy = new GLProgramState();
    copy->setGLProgram(_glprogram);
    copy->_uniformsByName = _uniformsByName;
    copy->_uniformsByLocation = _uniformsByLocation;
    copy->_attributes = _attributes;
    copy->_textureUnits = _textureUnits;
    copy->_textureUnitsByLocation = _textureUnitsByLocation;
    copy->_nextTextureUnit = _nextTextureUnit;
    copy->_nodeBinding = _nodeBinding;
    copy->_autoBindings = _autoBindings;
    copy->autorelease();
    return copy;
}

void GLProgramState::setGLProgram(GLProgram* program) {
    DUROZ_SAFE_RETAIN(program);
    DUROZ_SAFE_RELEASE(_glprogram);
    _glprogram = program;
}

// ---- Applying ----

void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyAttributes(true);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    if (!_glprogram) {
        return;
    }
    _glprogram->use();
    _glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyAttributes(bool applyAttribFlags) {
    if (applyAttribFlags && !_attributes.empty()) {
        GL::enableVertexAttribs(getVertexAttribsFlags());
    }
    for (auto& [name, value] : _attributes) {
        VertexAttrib* attrib = _glprogram ? _glprogram->getVertexAttrib(name) : nullptr;
        if (value.callback) {
            if (attrib) {
                value.callback(attrib);
            }
            continue;
        }
        GLint index = attrib ? static_cast<GLint>(attrib->index) : GLProgram::getFixedAttribIndex(name);
        if (index >= 0 && value.bufferOffset) {
            GL::vertexAttribBufferOffset(static_cast<GLuint>(index), value.size, value.type, value.normalized,
                                         value.stride, reinterpret_cast<uintptr_t>(value.pointer));
        } else if (index >= 0) {
            GL::vertexAttribPointer(static_cast<GLuint>(index), value.size, value.type, value.normalized,
                                    value.stride, value.pointer);
        }
    }
}

void GLProgramState::applyUniforms() {
    if (!_glprogram) {
        return;
    }
    for (auto& [name, value] : _uniformsByName) {
        Uniform* uniform = _glprogram->getUniform(name);
        GLint location = uniform ? uniform->location : _glprogram->getUniformLocation(name);
        if (location >= 0) {
            value.apply(_glprogram, location, uniform);
        }
    }
    for (auto& [location, value] : _uniformsByLocation) {
        value.apply(_glprogram, location, nullptr);
    }
}

// ---- Uniform values ----

UniformValue& GLProgramState::valueNamed(const std::string& uniformName) { return _uniformsByName[uniformName]; }

UniformValue& GLProgramState::valueAt(GLint uniformLocation) { return _uniformsByLocation[uniformLocation]; }

void GLProgramState::setUniformInt(const std::string& uniformName, int value) { valueNamed(uniformName).setInt(value); }
void GLProgramState::setUniformFloat(const std::string& uniformName, float value) {
    valueNamed(uniformName).setFloat(value);
}
void GLProgramState::setUniformVec2(const std::string& uniformName, const Vec2& value) {
    valueNamed(uniformName).setVec2(value);
}
void GLProgramState::setUniformVec3(const std::string& uniformName, const Vec3& value) {
    valueNamed(uniformName).setVec3(value);
}
void GLProgramState::setUniformVec4(const std::string& uniformName, const Vec4& value) {
    valueNamed(uniformName).setVec4(value);
}
void GLProgramState::setUniformMat4(const std::string& uniformName, const Mat4& value) {
    valueNamed(uniformName).setMat4(value);
}
void GLProgramState::setUniformFloatv(const std::string& uniformName, long count, const float* values) {
    valueNamed(uniformName).setFloatv(count, values);
}
void GLProgramState::setUniformVec2v(const std::string& uniformName, long count, const Vec2* values) {
    valueNamed(uniformName).setVec2v(count, values);
}
void GLProgramState::setUniformVec3v(const std::string& uniformName, long count, const Vec3* values) {
    valueNamed(uniformName).setVec3v(count, values);
}
void GLProgramState::setUniformVec4v(const std::string& uniformName, long count, const Vec4* values) {
    valueNamed(uniformName).setVec4v(count, values);
}
void GLProgramState::setUniformCallback(const std::string& uniformName,
                                        const std::function<void(GLProgram*, Uniform*)>& callback) {
    valueNamed(uniformName).setCallback(callback);
}
void GLProgramState::setUniformTexture(const std::string& uniformName, Texture2D* texture) {
    valueNamed(uniformName).setTexture(textureUnitFor(uniformName), texture);
}
void GLProgramState::setUniformTexture(const std::string& uniformName, GLuint textureId) {
    valueNamed(uniformName).setTexture(textureUnitFor(uniformName), textureId);
}

void GLProgramState::setUniformInt(GLint uniformLocation, int value) { valueAt(uniformLocation).setInt(value); }
void GLProgramState::setUniformFloat(GLint uniformLocation, float value) { valueAt(uniformLocation).setFloat(value); }
void GLProgramState::setUniformVec2(GLint uniformLocation, const Vec2& value) {
    valueAt(uniformLocation).setVec2(value);
}
void GLProgramState::setUniformVec3(GLint uniformLocation, const Vec3& value) {
    valueAt(uniformLocation).setVec3(value);
}
void GLProgramState::setUniformVec4(GLint uniformLocation, const Vec4& value) {
    valueAt(uniformLocation).setVec4(value);
}
void GLProgramState::setUniformMat4(GLint uniformLocation, const Mat4& value) {
    valueAt(uniformLocation).setMat4(value);
}
void GLProgramState::setUniformFloatv(GLint uniformLocation, long count, const float* values) {
    valueAt(uniformLocation).setFloatv(count, values);
}
void GLProgramState::setUniformVec2v(GLint uniformLocation, long count, const Vec2* values) {
    valueAt(uniformLocation).setVec2v(count, values);
}
void GLProgramState::setUniformVec3v(GLint uniformLocation, long count, const Vec3* values) {
    valueAt(uniformLocation).setVec3v(count, values);
}
void GLProgramState::setUniformVec4v(GLint uniformLocation, long count, const Vec4* values) {
    valueAt(uniformLocation).setVec4v(count, values);
}
void GLProgramState::setUniformCallback(GLint uniformLocation,
                                        const std::function<void(GLProgram*, Uniform*)>& callback) {
    valueAt(uniformLocation).setCallback(callback);
}
void GLProgramState::setUniformTexture(GLint uniformLocation, Texture2D* texture) {
    valueAt(uniformLocation).setTexture(textureUnitFor(uniformLocation), texture);
}
void GLProgramState::setUniformTexture(GLint uniformLocation, GLuint textureId) {
    valueAt(uniformLocation).setTexture(textureUnitFor(uniformLocation), textureId);
}

const UniformValue* GLProgramState::getUniformValue(const std::string& uniformName) const {
    auto it = _uniformsByName.find(uniformName);
    return it == _uniformsByName.end() ? nullptr : &it->second;
}

const UniformValue* GLProgramState::getUniformValue(GLint uniformLocation) const {
    auto it = _uniformsByLocation.find(uniformLocation);
    return it == _uniformsByLocation.end() ? nullptr : &it->second;
}

GLuint GLProgramState::textureUnitFor(const std::string& uniformName) {
    // The node's own texture is bound to unit 0 (and an alpha texture to 1)
    // by the draw; the built-in sampler names keep those units.
    static const std::string samplerPrefix = "CC_Texture";
    if (uniformName.size() == samplerPrefix.size() + 1 && uniformName.compare(0, samplerPrefix.size(), samplerPrefix) == 0 &&
        uniformName.back() >= '0' && uniformName.back() <= '3') {
        return static_cast<GLuint>(uniformName.back() - '0');
    }
    auto it = _textureUnits.find(uniformName);
    if (it != _textureUnits.end()) {
        return it->second;
    }
    return _textureUnits[uniformName] = _nextTextureUnit++;
}

GLuint GLProgramState::textureUnitFor(GLint uniformLocation) {
    auto it = _textureUnitsByLocation.find(uniformLocation);
    if (it != _textureUnitsByLocation.end()) {
        return it->second;
    }
    return _textureUnitsByLocation[uniformLocation] = _nextTextureUnit++;
}

// ---- Attributes ----

void GLProgramState::setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                            GLsizei stride, GLvoid* pointer) {
    VertexAttribValue& value = _attributes[name];
    value.size = size;
    value.type = type;
    value.normalized = normalized != 0;
    value.stride = stride;
    value.pointer = pointer;
    value.bufferOffset = false;
    value.callback = nullptr;
}

void GLProgramState::setVertexAttribBufferOffset(const std::string& name, GLint size, GLenum type,
                                                 GLboolean normalized, GLsizei stride, uintptr_t offset) {
    setVertexAttribPointer(name, size, type, normalized, stride, reinterpret_cast<GLvoid*>(offset));
    _attributes[name].bufferOffset = true;
}

void GLProgramState::setVertexAttribCallback(const std::string& name,
                                             const std::function<void(VertexAttrib*)>& callback) {
    _attributes[name].callback = callback;
}

uint32_t GLProgramState::getVertexAttribsFlags() const {
    uint32_t flags = 0;
    for (const auto& entry : _attributes) {
        VertexAttrib* attrib = _glprogram ? _glprogram->getVertexAttrib(entry.first) : nullptr;
        GLint index = attrib ? static_cast<GLint>(attrib->index) : GLProgram::getFixedAttribIndex(entry.first);
        if (index >= 0 && index < 32) {
            flags |= 1u << index;
        }
    }
    return flags;
}

void GLProgramState::setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    _autoBindings[uniformName] = autoBinding;
}

void GLProgramState::applyAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    setParameterAutoBinding(uniformName, autoBinding);
}

// ---- GLProgramStateCache ----

namespace {
GLProgramStateCache* g_stateCache = nullptr;
}

GLProgramStateCache* GLProgramStateCache::getInstance() {
    if (!g_stateCache) {
        g_stateCache = new GLProgramStateCache();
    }
    return g_stateCache;
}

void GLProgramStateCache::destroyInstance() {
    delete g_stateCache;
    g_stateCache = nullptr;
}

GLProgramStateCache::~GLProgramStateCache() { removeAllGLProgramState(); }

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program, Texture2D* texture) {
    if (!program) {
        return nullptr;
    }
    auto key = std::make_pair(program, texture);
    auto it = _states.find(key);
    if (it != _states.end()) {
        return it->second;
    }
    auto* state = new GLProgramState();
    state->init(program);
    if (texture && texture->getAlphaTexture()) {
        state->setUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER1, texture->getAlphaTexture());
    }
    // The key's texture is held with the state, so its address is not reused
    // by another texture while the entry stands.
    DUROZ_SAFE_RETAIN(texture);
    _states[key] = state;
    return state;
}

void GLProgramStateCache::removeUnusedGLProgramState() {
    for (auto it = _states.begin(); it != _states.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            DUROZ_SAFE_RELEASE(it->first.second);
            it = _states.erase(it);
        } else {
            ++it;
        }
    }
}

void GLProgramStateCache::removeAllGLProgramState() {
    for (auto& [key, state] : _states) {
        state->release();
        DUROZ_SAFE_RELEASE(key.second);
    }
    _states.clear();
}

}  // namespace duroz2d
