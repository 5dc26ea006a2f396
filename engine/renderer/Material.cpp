// GLEW first: it refuses to follow another GL header.
#include <GL/glew.h>

#include "engine/renderer/Material.h"

#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/renderer/DrawContext.h"
#include "engine/renderer/Properties.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {

bool isNamed(const Properties* space, const char* name) {
    const char* own = space->getNamespace();
    return own && std::strcmp(own, name) == 0;
}

// "name = value" pairs of a render state namespace into the block.
void readRenderState(Properties* space, RenderState::StateBlock* block) {
    space->rewind();
    while (const char* name = space->getNextProperty()) {
        const char* value = space->getString();
        block->setState(name, value ? value : "");
    }
}

GLint textureParameter(const char* value, GLint fallback) {
    struct Named {
        const char* name;
        GLint value;
    };
    static const Named kValues[] = {
        {"REPEAT", GL_REPEAT},
        {"CLAMP_TO_EDGE", GL_CLAMP_TO_EDGE},
        {"MIRRORED_REPEAT", GL_MIRRORED_REPEAT},
        {"NEAREST", GL_NEAREST},
        {"LINEAR", GL_LINEAR},
        {"NEAREST_MIPMAP_NEAREST", GL_NEAREST_MIPMAP_NEAREST},
        {"LINEAR_MIPMAP_NEAREST", GL_LINEAR_MIPMAP_NEAREST},
        {"NEAREST_MIPMAP_LINEAR", GL_NEAREST_MIPMAP_LINEAR},
        {"LINEAR_MIPMAP_LINEAR", GL_LINEAR_MIPMAP_LINEAR},
    };
    for (const Named& named : kValues) {
        if (value && std::strcmp(value, named.name) == 0) {
            return named.value;
        }
    }
    return fallback;
}

// A sampler namespace: the image at "path" with its filters and wraps.
bool readSampler(Properties* space, GLProgramState* state) {
    const char* uniform = space->getId();
    std::string path;
    if (!uniform || !space->getPath("path", &path)) {
        log("Material: the sampler \"%s\" names no image that exists", uniform ? uniform : "");
        return false;
    }
    Texture2D* texture = DrawContext::getTextureCache()->addImage(path);
    if (!texture) {
        log("Material: the sampler \"%s\" cannot read \"%s\"", uniform, path.c_str());
        return false;
    }
    if (space->getBool("mipmap", false)) {
        texture->generateMipmap();
    }
    const bool mipmaps = texture->hasMipmaps();
    Texture2D::TexParams params{};
    params.minFilter = static_cast<GLuint>(
        textureParameter(space->getString("minFilter"), mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR));
    params.magFilter = static_cast<GLuint>(textureParameter(space->getString("magFilter"), GL_LINEAR));
    params.wrapS = static_cast<GLuint>(textureParameter(space->getString("wrapS"), GL_CLAMP_TO_EDGE));
    params.wrapT = static_cast<GLuint>(textureParameter(space->getString("wrapT"), GL_CLAMP_TO_EDGE));
    texture->setTexParameters(params);
    state->setUniformTexture(uniform, texture);
    return true;
}

// One uniform value by its form: a number, a vector of 2 to 4, a matrix;
// any other text names an automatic binding.
void readUniform(Properties* shader, const char* name, GLProgramState* state) {
    switch (shader->getType(name)) {
        case Properties::NUMBER: state->setUniformFloat(name, shader->getFloat(name)); break;
        case Properties::VECTOR2: {
            Vec2 value;
            shader->getVec2(name, &value);
            state->setUniformVec2(name, value);
            break;
        }
        case Properties::VECTOR3: {
            Vec3 value;
            shader->getVec3(name, &value);
            state->setUniformVec3(name, value);
            break;
        }
        case Properties::VECTOR4: {
            Vec4 value;
            shader->getVec4(name, &value);
            state->setUniformVec4(name, value);
            break;
        }
        case Properties::MATRIX: {
            Mat4 value;
            shader->getMat4(name, &value);
            state->setUniformMat4(name, value);
            break;
        }
        default: {
            const char* text = shader->getString(name);
            state->setParameterAutoBinding(name, text ? text : "");
            break;
        }
    }
}

// The program of a shader namespace, and the state its values fill; null
// (logged) when the shaders do not build.
GLProgramState* readShader(Properties* shader) {
    const char* vertex = shader->getString("vertexShader");
    const char* fragment = shader->getString("fragmentShader");
    if (!vertex || !fragment) {
        log("Material: a shader needs both a vertexShader and a fragmentShader");
        return nullptr;
    }
    const char* defines = shader->getString("defines", "");
    GLProgramState* shared = GLProgramState::getOrCreateWithShaders(vertex, fragment, defines ? defines : "");
    GLProgramState* state = shared ? GLProgramState::create(shared->getGLProgram()) : nullptr;
    if (!state) {
        log("Material: the shaders \"%s\" and \"%s\" do not build", vertex, fragment);
        return nullptr;
    }
    shader->rewind();
    while (const char* name = shader->getNextProperty()) {
        if (std::strcmp(name, "vertexShader") != 0 && std::strcmp(name, "fragmentShader") != 0 &&
            std::strcmp(name, "defines") != 0) {
            readUniform(shader, name, state);
        }
    }
    while (Properties* sampler = shader->getNextNamespace()) {
        if (isNamed(sampler, "sampler") && !readSampler(sampler, state)) {
            return nullptr;
        }
    }
    return state;
}

bool readPass(Properties* space, Technique* technique) {
    Pass* pass = Pass::create(technique);
    space->rewind();
    while (Properties* inner = space->getNextNamespace()) {
        if (isNamed(inner, "shader")) {
            GLProgramState* state = readShader(inner);
            if (!state) {
                return false;
            }
            pass->setGLProgramState(state);
        } else if (isNamed(inner, "renderState")) {
            readRenderState(inner, pass->getStateBlock());
        }
    }
    technique->addPass(pass);
    return true;
}

bool readTechnique(Properties* space, Material* material) {
    Technique* technique = Technique::create(material);
    const char* id = space->getId();
    technique->setName(id ? id : std::to_string(material->getTechniqueCount()));
    space->rewind();
    while (Properties* inner = space->getNextNamespace()) {
        if (isNamed(inner, "pass")) {
            if (!readPass(inner, technique)) {
                return false;
            }
        } else if (isNamed(inner, "renderState")) {
            readRenderState(inner, technique->getStateBlock());
        }
    }
    material->addTechnique(technique);
    return true;
}

// The namespace "material": the one given, or the first below it.
Properties* materialNamespace(Properties* properties) {
    if (isNamed(properties, "material")) {
        return properties;
    }
    properties->rewind();
    while (Properties* inner = properties->getNextNamespace()) {
        if (isNamed(inner, "material")) {
            return inner;
        }
    }
    return nullptr;
}

}  // namespace

Material* Material::createWithFilename(const std::string& path) {
    std::unique_ptr<Properties> properties(Properties::createNonRefCounted(path));
    if (!properties) {
        log("Material: cannot read the material file \"%s\"", path.c_str());
        return nullptr;
    }
    return createWithProperties(properties.get());
}

Material* Material::createWithProperties(Properties* materialProperties) {
    auto* material = new Material();
    if (!material->initWithProperties(materialProperties)) {
        delete material;
        return nullptr;
    }
    material->autorelease();
    return material;
}

Material* Material::createWithGLStateProgram(GLProgramState* programState) {
    auto* material = new Material();
    if (!material->initWithGLProgramState(programState)) {
        delete material;
        return nullptr;
    }
    material->autorelease();
    return material;
}

bool Material::initWithGLProgramState(GLProgramState* state) {
    if (!state) {
        return false;
    }
    Technique* technique = Technique::createWithGLProgramState(this, state);
    technique->setName("0");
    addTechnique(technique);
    return true;
}

bool Material::initWithProperties(Properties* materialProperties) {
    Properties* space = materialProperties ? materialNamespace(materialProperties) : nullptr;
    if (!space) {
        log("Material: the properties hold no material");
        return false;
    }
    const char* id = space->getId();
    _name = id ? id : "";
    space->rewind();
    while (Properties* inner = space->getNextNamespace()) {
        if (isNamed(inner, "technique")) {
            if (!readTechnique(inner, this)) {
                return false;
            }
        } else if (isNamed(inner, "renderState")) {
            readRenderState(inner, getStateBlock());
        }
    }
    return true;
}

Technique* Material::getTechniqueByName(const std::string& name) const {
    for (Technique* technique : _techniques) {
        if (technique->getName() == name) {
            return technique;
        }
    }
    return nullptr;
}

Technique* Material::getTechniqueByIndex(ssize_t index) const {
    return index >= 0 && index < _techniques.size() ? _techniques.at(index) : nullptr;
}

void Material::addTechnique(Technique* technique) {
    if (!technique) {
        return;
    }
    technique->setParent(this);
    _techniques.pushBack(technique);
    if (!_currentTechnique) {
        _currentTechnique = technique;
    }
}

void Material::setTechnique(const std::string& techniqueName) {
    if (Technique* technique = getTechniqueByName(techniqueName)) {
        _currentTechnique = technique;
    }
}

Material* Material::clone() const {
    auto* material = new Material();
    cloneInto(material);
    for (Technique* technique : _techniques) {
        Technique* copy = technique->clone();
        material->addTechnique(copy);
        if (technique == _currentTechnique) {
            material->_currentTechnique = copy;
        }
    }
    material->autorelease();
    return material;
}

}  // namespace duroz2d
