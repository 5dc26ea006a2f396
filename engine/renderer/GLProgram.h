#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/GLTypes.h"
#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/platform/GLProgramTypes.h"

namespace duroz2d {

// The bits of GL::enableVertexAttribs, one per fixed attribute index.
enum : uint32_t {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1u << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1u << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1u << 2,
    VERTEX_ATTRIB_FLAG_NORMAL = 1u << 6,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX = VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD,
};

// A vertex and a fragment shader, compiled and linked into one GL program.
//
// Every shader is compiled behind a prelude that declares the engine's
// built-in uniforms (the matrices, the time, the samplers) and defines the
// precision words of GLSL ES away, so that one shader text serves both. The
// fixed vertex attributes are bound to their indices before linking, so
// that the renderer can point them without asking each program.
//
// Without a GL context nothing is compiled: the program keeps its sources
// and counts as made, so nodes can hold programs in tests that run without
// a display; it compiles and links at its first use (or lookup) with a
// context, and has the GL name 0 until then.
class GLProgram : public Ref {
public:
    enum {
        VERTEX_ATTRIB_POSITION,
        VERTEX_ATTRIB_COLOR,
        VERTEX_ATTRIB_TEX_COORD,
        VERTEX_ATTRIB_TEX_COORD1,
        VERTEX_ATTRIB_TEX_COORD2,
        VERTEX_ATTRIB_TEX_COORD3,
        VERTEX_ATTRIB_NORMAL,
        VERTEX_ATTRIB_BLEND_WEIGHT,
        VERTEX_ATTRIB_BLEND_INDEX,
        VERTEX_ATTRIB_TANGENT,
        VERTEX_ATTRIB_BINORMAL,
        VERTEX_ATTRIB_MAX,
    };

    enum {
        UNIFORM_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_NORMAL_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SIN_TIME,
        UNIFORM_COS_TIME,
        UNIFORM_RANDOM01,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_SAMPLER2,
        UNIFORM_SAMPLER3,
        UNIFORM_MAX,
    };

    // Names of the built-in programs in the program cache.
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV;
    static const char* SHADER_NAME_POSITION_COLOR;
    static const char* SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE;
    static const char* SHADER_NAME_POSITION_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE;
    static const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
    static const char* SHADER_NAME_POSITION_U_COLOR;
    static const char* SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR;
    static const char* SHADER_NAME_POSITION_GRAYSCALE;
    static const char* SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR;
    static const char* SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* SHADER_NAME_LABEL_NORMAL;
    static const char* SHADER_NAME_LABEL_OUTLINE;
    static const char* SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL;
    static const char* SHADER_NAME_LABEL_DISTANCEFIELD_GLOW;

    // Names of the built-in uniforms and of the fixed attributes.
    static const char* UNIFORM_NAME_P_MATRIX;
    static const char* UNIFORM_NAME_MV_MATRIX;
    static const char* UNIFORM_NAME_MVP_MATRIX;
    static const char* UNIFORM_NAME_NORMAL_MATRIX;
    static const char* UNIFORM_NAME_TIME;
    static const char* UNIFORM_NAME_SIN_TIME;
    static const char* UNIFORM_NAME_COS_TIME;
    static const char* UNIFORM_NAME_RANDOM01;
    static const char* UNIFORM_NAME_SAMPLER0;
    static const char* UNIFORM_NAME_SAMPLER1;
    static const char* UNIFORM_NAME_SAMPLER2;
    static const char* UNIFORM_NAME_SAMPLER3;
    static const char* UNIFORM_NAME_ALPHA_TEST_VALUE;
    static const char* ATTRIBUTE_NAME_POSITION;
    static const char* ATTRIBUTE_NAME_COLOR;
    static const char* ATTRIBUTE_NAME_TEX_COORD;
    static const char* ATTRIBUTE_NAME_TEX_COORD1;
    static const char* ATTRIBUTE_NAME_TEX_COORD2;
    static const char* ATTRIBUTE_NAME_TEX_COORD3;
    static const char* ATTRIBUTE_NAME_NORMAL;
    static const char* ATTRIBUTE_NAME_BLEND_WEIGHT;
    static const char* ATTRIBUTE_NAME_BLEND_INDEX;
    static const char* ATTRIBUTE_NAME_TANGENT;
    static const char* ATTRIBUTE_NAME_BINORMAL;

    // An empty program, autoreleased, for one of the init functions.
    static GLProgram* create();
    // Made, linked and with its built-in uniforms found; null (logged) when
    // a shader does not compile or the program does not link.
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeDefines);
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeHeaders,
                                           const std::string& compileTimeDefines);
    // The same from shader files found through the file utilities.
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeHeaders,
                                          const std::string& compileTimeDefines);

    GLProgram();
    ~GLProgram() override;

    // Compile both shaders, bind the fixed attributes, link and find the
    // uniforms. compileTimeHeaders is text put before the prelude;
    // compileTimeDefines is a list of "NAME" or "NAME value" separated by
    // ";", each made a #define. False (logged) on a failure, whose logs stay
    // readable through getVertexShaderLog and its siblings.
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                            const std::string& compileTimeDefines);
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                            const std::string& compileTimeHeaders, const std::string& compileTimeDefines);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                           const std::string& compileTimeDefines);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                           const std::string& compileTimeHeaders, const std::string& compileTimeDefines);

    // Binds an attribute name to an index; takes effect at the next link.
    void bindAttribLocation(const std::string& attributeName, GLuint index) const;
    GLint getAttribLocation(const std::string& attributeName);
    GLint getUniformLocation(const std::string& attributeName);
    // Links the compiled shaders, then reads the active attributes and
    // uniforms. True without a context.
    bool link();
    void use();
    // Keeps the sources for the program's first use, which compiles and
    // links them (with a context then): what initWithByteArrays does then
    // without a context, done with one too. The built-in programs are made
    // so; a frame uses a few of them.
    void initWithByteArraysOnFirstUse(const char* vShaderByteArray, const char* fShaderByteArray,
                                      const std::string& compileTimeDefines);
    // Finds the built-in uniforms and points the samplers at units 0 to 3.
    void updateUniforms();
    // Sets the built-in uniforms the program uses: the projection from the
    // director's projection stack, the model-view matrix given (or the top
    // of the director's model-view stack), their product, the time.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);
    // Deletes the GL program and forgets the uniforms, before a reload.
    void reset();

    GLuint getProgram() {
        compilePending();
        return _program;
    }
    // An active attribute or uniform by name, null when the program has
    // none such (always without a context).
    VertexAttrib* getVertexAttrib(const std::string& name);
    Uniform* getUniform(const std::string& name);
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return _userUniforms; }
    const std::unordered_map<std::string, VertexAttrib>& getVertexAttribs() const { return _vertexAttribs; }
    // The location of a built-in uniform (UNIFORM_...), -1 when unused.
    GLint getBuiltinUniformLocation(int builtin) const;

    std::string getVertexShaderLog() const { return _vertexShaderLog; }
    std::string getFragmentShaderLog() const { return _fragmentShaderLog; }
    std::string getProgramLog() const { return _programLog; }

    // The setters below skip GL when the location already holds the value:
    // the program remembers what it sent each location.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3);
    void setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4);
    void setUniformLocationWith2iv(GLint location, const GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith3iv(GLint location, const GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith4iv(GLint location, const GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    // The index every program binds a fixed attribute name to; -1 for
    // other names.
    static GLint getFixedAttribIndex(const std::string& name);

    // The text every shader is compiled behind (after its #version line).
    static std::string shaderPrelude();

private:
    struct PendingSources {
        std::string vertex;
        std::string fragment;
        std::string headers;
        std::string defines;
    };

    bool compileAndLink(const char* vShaderByteArray, const char* fShaderByteArray,
                        const std::string& compileTimeHeaders, const std::string& compileTimeDefines);
    void compilePending();
    bool compileShader(GLuint* shader, GLenum type, const char* source, const std::string& headers,
                       const std::string& defines, std::string* log);
    void bindPredefinedVertexAttribs();
    void parseVertexAttribs();
    void parseUniforms();
    // Whether the bytes differ from those last sent to the location; records them.
    bool updateUniformLocation(GLint location, const void* data, size_t bytes);
    void setUniformfv(GLint location, int width, const GLfloat* floats, unsigned int count);
    void setUniformiv(GLint location, int width, const GLint* ints, unsigned int count);
    void setUniformMatrixfv(GLint location, int width, const GLfloat* floats, unsigned int count);

    std::unique_ptr<PendingSources> _pending;
    GLuint _program = 0;
    GLuint _vertShader = 0;
    GLuint _fragShader = 0;
    GLint _builtInUniforms[UNIFORM_MAX];
    bool _usesBuiltins[UNIFORM_MAX] = {};
    std::unordered_map<std::string, Uniform> _userUniforms;
    std::unordered_map<std::string, VertexAttrib> _vertexAttribs;
    std::unordered_map<GLint, std::vector<unsigned char>> _sentUniformValues;
    std::string _vertexShaderLog;
    std::string _fragmentShaderLog;
    std::string _programLog;
};
DUROZ_REF_AT_OFFSET_ZERO(GLProgram);

}  // namespace duroz2d
