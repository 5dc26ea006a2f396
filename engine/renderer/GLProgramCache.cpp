#include "engine/renderer/GLProgramCache.h"

#include "engine/base/Log.h"
#include "engine/renderer/BuiltinShaders.h"

namespace duroz2d {

namespace {
GLProgramCache* g_programCache = nullptr;
}

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_programCache) {
        g_programCache = new GLProgramCache();
        g_programCache->init();
    }
    return g_programCache;
}

void GLProgramCache::destroyInstance() { DUROZ_SAFE_RELEASE_NULL(g_programCache); }

bool GLProgramCache::init() {
    loadDefaultGLPrograms();
    return true;
}

// Each built-in program compiles at its first use: a start-up need not
// wait for the ones its first frames never draw with.
void GLProgramCache::loadDefaultGLPrograms() {
    for (const BuiltinShader& shader : builtinShaders()) {
        auto* program = new GLProgram();
        program->initWithByteArraysOnFirstUse(shader.vertex, shader.fragment, shader.defines);
        addGLProgram(program, shader.name);
        program->release();
    }
}

void GLProgramCache::reloadDefaultGLPrograms() {
    for (const BuiltinShader& shader : builtinShaders()) {
        GLProgram* program = getGLProgram(shader.name);
        if (!program) {
            program = new GLProgram();
            addGLProgram(program, shader.name);
            program->release();
        }
        program->initWithByteArraysOnFirstUse(shader.vertex, shader.fragment, shader.defines);
    }
}

void GLProgramCache::reloadDefaultGLProgramsRelativeToLights() { reloadDefaultGLPrograms(); }

GLProgram* GLProgramCache::getGLProgram(const std::string& key) { return _programs.at(key); }

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        _programs.erase(key);
        return;
    }
    _programs.insert(key, program);
}

}  // namespace duroz2d
