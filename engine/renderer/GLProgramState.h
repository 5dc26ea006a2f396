#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/GLTypes.h"
#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/GLProgram.h"

namespace duroz2d {

class Node;
class Texture2D;

// One value a program state sends to a uniform when it is applied.
class UniformValue {
public:
    enum class Type { INT, FLOAT, VEC2, VEC3, VEC4, MAT4, FLOATV, VEC2V, VEC3V, VEC4V, TEXTURE, CALLBACK };

    UniformValue() = default;
    UniformValue(const UniformValue& other);
    UniformValue& operator=(const UniformValue& other);
    ~UniformValue();

    void setInt(int value);
    void setFloat(float value);
    void setVec2(const Vec2& value);
    void setVec3(const Vec3& value);
    void setVec4(const Vec4& value);
    void setMat4(const Mat4& value);
    // Arrays are copied: the caller's pointer need not outlive the call.
    void setFloatv(long count, const float* values);
    void setVec2v(long count, const Vec2* values);
    void setVec3v(long count, const Vec3* values);
    void setVec4v(long count, const Vec4* values);
    // The texture is retained, so its GL name stays valid while set.
    void setTexture(GLuint textureUnit, Texture2D* texture);
    void setTexture(GLuint textureUnit, GLuint textureId);
    void setCallback(const std::function<void(GLProgram*, Uniform*)>& callback);

    Type getType() const { return _type; }
    int getInt() const { return _int; }
    const std::vector<float>& getFloats() const { return _floats; }
    GLuint getTextureUnit() const { return _textureUnit; }
    GLuint getTextureId() const;

    // Sends the value to the location of the program in use.
    void apply(GLProgram* program, GLint location, Uniform* uniform) const;

private:
    void setFloats(Type type, const float* values, size_t count);
    void setTextureObject(Texture2D* texture);

    Type _type = Type::INT;
    int _int = 0;
    std::vector<float> _floats;
    GLuint _textureUnit = 0;
    GLuint _textureId = 0;
    Texture2D* _texture = nullptr;
    std::function<void(GLProgram*, Uniform*)> _callback;
};

// Where a vertex attribute reads its data from when a state is applied.
struct VertexAttribValue {
    GLint size = 0;
    GLenum type = 0;
    bool normalized = false;
    GLsizei stride = 0;
    const void* pointer = nullptr;
    // The pointer is an offset into the array buffer bound when the state
    // is applied, never an address of memory.
    bool bufferOffset = false;
    std::function<void(VertexAttrib*)> callback;
};

// A program together with the uniform and attribute values that one node
// draws it with. Values are kept by uniform name (or by location when set
// by location) and found in the program when the state is applied, so a
// state can be filled before, or without, a GL context.
class GLProgramState : public Ref {
public:
    // A new state for the program; null for a null program.
    static GLProgramState* create(GLProgram* program);
    // The shared state of a program, made on first request.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of a program of the program cache; null (logged)
    // for a name the cache does not hold.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName);
    // The shared state of the program for one texture: a texture with an
    // alpha texture gets it as the sampler "CC_Texture1".
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName, Texture2D* texture);
    // A program from two shader files, kept in the program cache under the
    // files and defines, and its shared state.
    static GLProgramState* getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                  const std::string& compileTimeDefines);

    GLProgramState() = default;
    ~GLProgramState() override;

    bool init(GLProgram* program);
    // A new state with the program and copies of the values.
    GLProgramState* clone() const;

    GLProgram* getGLProgram() const { return _glprogram; }
    // Retains the program; the values stay.
    void setGLProgram(GLProgram* program);

    // Uses the program, sets its built-in uniforms with the model-view
    // matrix, then the attributes and the uniforms.
    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    // Enables the attribute arrays of the values (when asked) and points them.
    void applyAttributes(bool applyAttribFlags = true);
    void applyUniforms();

    void setUniformInt(const std::string& uniformName, int value);
    void setUniformFloat(const std::string& uniformName, float value);
    void setUniformVec2(const std::string& uniformName, const Vec2& value);
    void setUniformVec3(const std::string& uniformName, const Vec3& value);
    void setUniformVec4(const std::string& uniformName, const Vec4& value);
    void setUniformMat4(const std::string& uniformName, const Mat4& value);
    void setUniformFloatv(const std::string& uniformName, long count, const float* values);
    void setUniformVec2v(const std::string& uniformName, long count, const Vec2* values);
    void setUniformVec3v(const std::string& uniformName, long count, const Vec3* values);
    void setUniformVec4v(const std::string& uniformName, long count, const Vec4* values);
    void setUniformCallback(const std::string& uniformName,
                            const std::function<void(GLProgram*, Uniform*)>& callback);
    // Samplers get a texture unit each: "CC_Texture0" to "CC_Texture3" their
    // own, any other name the next free unit from 4 on.
    void setUniformTexture(const std::string& uniformName, Texture2D* texture);
    void setUniformTexture(const std::string& uniformName, GLuint textureId);

    void setUniformInt(GLint uniformLocation, int value);
    void setUniformFloat(GLint uniformLocation, float value);
    void setUniformVec2(GLint uniformLocation, const Vec2& value);
    void setUniformVec3(GLint uniformLocation, const Vec3& value);
    void setUniformVec4(GLint uniformLocation, const Vec4& value);
    void setUniformMat4(GLint uniformLocation, const Mat4& value);
    void setUniformFloatv(GLint uniformLocation, long count, const float* values);
    void setUniformVec2v(GLint uniformLocation, long count, const Vec2* values);
    void setUniformVec3v(GLint uniformLocation, long count, const Vec3* values);
    void setUniformVec4v(GLint uniformLocation, long count, const Vec4* values);
    void setUniformCallback(GLint uniformLocation, const std::function<void(GLProgram*, Uniform*)>& callback);
    void setUniformTexture(GLint uniformLocation, Texture2D* texture);
    void setUniformTexture(GLint uniformLocation, GLuint textureId);

    // The value set under a name or a location; null when none is.
    const UniformValue* getUniformValue(const std::string& uniformName) const;
    const UniformValue* getUniformValue(GLint uniformLocation) const;
    long getUniformCount() const { return static_cast<long>(_uniformsByName.size() + _uniformsByLocation.size()); }

    // Points an attribute, by name, at client memory.
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                GLsizei stride, GLvoid* pointer);
    // Points an attribute at an offset into the array buffer bound when the
    // state is applied; with none bound the attribute's array is off.
    void setVertexAttribBufferOffset(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                     GLsizei stride, uintptr_t offset);
    void setVertexAttribCallback(const std::string& name, const std::function<void(VertexAttrib*)>& callback);
    // The bits of the attributes that values are set for.
    uint32_t getVertexAttribsFlags() const;
    long getVertexAttribCount() const { return static_cast<long>(_attributes.size()); }

    // The node whose values auto-bound uniforms take; not retained.
    Node* getNodeBinding() const { return _nodeBinding; }
    void setNodeBinding(Node* target) { _nodeBinding = target; }
    // Kept for the resolvers of auto-bound uniforms ("CC_MVPMatrix" and its
    // kind are bound by the program itself).
    void setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding);
    void applyAutoBinding(const std::string& uniformName, const std::string& autoBinding);
    const std::unordered_map<std::string, std::string>& getAutoBindings() const { return _autoBindings; }

    // Whether draws with this state may be merged into one: only when the
    // state sends nothing beyond the program's built-ins.
    bool isBatchable() const { return _uniformsByName.empty() && _uniformsByLocation.empty() && _attributes.empty(); }

private:
    UniformValue& valueNamed(const std::string& uniformName);
    UniformValue& valueAt(GLint uniformLocation);
    GLuint textureUnitFor(const std::string& uniformName);
    GLuint textureUnitFor(GLint uniformLocation);

    GLProgram* _glprogram = nullptr;
    std::map<std::string, UniformValue> _uniformsByName;
    std::map<GLint, UniformValue> _uniformsByLocation;
    std::map<std::string, VertexAttribValue> _attributes;
    std::unordered_map<std::string, GLuint> _textureUnits;
    std::unordered_map<GLint, GLuint> _textureUnitsByLocation;
    GLuint _nextTextureUnit = 4;
    Node* _nodeBinding = nullptr;
    std::unordered_map<std::string, std::string> _autoBindings;
};
DUROZ_REF_AT_OFFSET_ZERO(GLProgramState);

// The shared program states, one per program (and texture), held until the
// cache is cleared.
class GLProgramStateCache {
public:
    static GLProgramStateCache* getInstance();
    static void destroyInstance();

    GLProgramState* getGLProgramState(GLProgram* program, Texture2D* texture = nullptr);
    // Drops the states no one else holds.
    void removeUnusedGLProgramState();
    void removeAllGLProgramState();

private:
    GLProgramStateCache() = default;
    ~GLProgramStateCache();

    std::map<std::pair<GLProgram*, Texture2D*>, GLProgramState*> _states;
};

}  // namespace duroz2d
