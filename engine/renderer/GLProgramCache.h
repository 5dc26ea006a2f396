#pragma once
#include <string>

#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/renderer/GLProgram.h"

namespace duroz2d {

// Programs by name: the engine's built-in programs (GLProgram::SHADER_NAME_...)
// and those that scripts and nodes add. The shared instance loads the
// built-ins when it is first asked for.
class GLProgramCache : public Ref {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // An empty cache beside the shared one.
    GLProgramCache() = default;
    ~GLProgramCache() override = default;
    bool init();

    // Adds every built-in program, each compiled at its first use (one that
    // does not compile is logged then, and draws nothing).
    void loadDefaultGLPrograms();
    // Makes the built-in programs compile again at their next use (a new GL
    // context): the program objects stay, so states and nodes that hold
    // them keep working.
    void reloadDefaultGLPrograms();
    // There are no lights in 2D: the same as reloadDefaultGLPrograms.
    void reloadDefaultGLProgramsRelativeToLights();

    // Null for a name the cache does not hold.
    GLProgram* getGLProgram(const std::string& key);
    // Retained; replaces a program of the same key.
    void addGLProgram(GLProgram* program, const std::string& key);

private:
    Map<std::string, GLProgram*> _programs;
};
DUROZ_REF_AT_OFFSET_ZERO(GLProgramCache);

}  // namespace duroz2d
