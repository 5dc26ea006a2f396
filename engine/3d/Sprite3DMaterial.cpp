#include "engine/3d/Sprite3DMaterial.h"

#include <map>
#include <memory>

#include "engine/3d/MeshPrograms.h"
#include "engine/base/Log.h"
#include "engine/renderer/Properties.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Technique.h"

namespace duroz2d {

namespace {

// The caches live as long as the program and are never destroyed, so the
// materials they hold stay reachable until exit; releaseBuiltInMaterial
// empties the first.
std::map<Sprite3DMaterial::MaterialType, Sprite3DMaterial*>& builtIns() {
    static auto* materials = new std::map<Sprite3DMaterial::MaterialType, Sprite3DMaterial*>();
    return *materials;
}

std::map<std::string, Sprite3DMaterial*>& byPath() {
    static auto* materials = new std::map<std::string, Sprite3DMaterial*>();
    return *materials;
}

void releaseAll(std::map<Sprite3DMaterial::MaterialType, Sprite3DMaterial*>& materials) {
    for (auto& entry : materials) {
        entry.second->release();
    }
    materials.clear();
}

}  // namespace


bool Sprite3DMaterial::isBuiltIn() const { return _type != MaterialType::CUSTOM; }

Sprite3DMaterial* Sprite3DMaterial::createBuiltInMaterial(MaterialType type, bool /*skinned*/) {
    if (type == MaterialType::CUSTOM) {
        return nullptr;
    }
    auto& materials = builtIns();
    auto found = materials.find(type);
    if (found == materials.end()) {
        auto* material = new Sprite3DMaterial();
        material->_type = type;
        GLProgram* program = meshProgram(material->isTextured(), material->isLit());
        GLProgramState* state = program ? GLProgramState::create(program) : nullptr;
        if (!state || !material->initWithGLProgramState(state)) {
            delete material;
            return nullptr;
        }
        found = materials.emplace(type, material).first;
    }
    return found->second->clone();
}

void Sprite3DMaterial::createBuiltInMaterial() {
    for (MaterialType type : {MaterialType::UNLIT, MaterialType::UNLIT_NOTEX, MaterialType::VERTEX_LIT,
                              MaterialType::DIFFUSE, MaterialType::DIFFUSE_NOTEX, MaterialType::BUMPED_DIFFUSE}) {
        createBuiltInMaterial(type, false);
    }
}

void Sprite3DMaterial::releaseBuiltInMaterial() { releaseAll(builtIns()); }

Sprite3DMaterial* Sprite3DMaterial::createWithFilename(const std::string& path) {
    auto& materials = byPath();
    auto found = materials.find(path);
    if (found == materials.end()) {
        std::unique_ptr<Properties> properties(Properties::createNonRefCounted(path));
        auto* material = new Sprite3DMaterial();
        if (!properties || !material->initWithProperties(properties.get())) {
            log("Sprite3DMaterial: cannot read the material file \"%s\"", path.c_str());
            delete material;
            return nullptr;
        }
        found = materials.emplace(path, material).first;
    }
    return found->second->clone();
}

Sprite3DMaterial* Sprite3DMaterial::createWithGLStateProgram(GLProgramState* programState) {
    auto* material = new Sprite3DMaterial();
    if (!material->initWithGLProgramState(programState)) {
        delete material;
        return nullptr;
    }
    material->autorelease();
    return material;
}

void Sprite3DMaterial::releaseCachedMaterial() {
    for (auto& entry : byPath()) {
        entry.second->release();
    }
    byPath().clear();
}

Sprite3DMaterial* Sprite3DMaterial::clone() const {
    auto* material = new Sprite3DMaterial();
    cloneInto(material);
    material->_type = _type;
    for (Technique* technique : getTechniques()) {
        material->addTechnique(technique->clone());
    }
    if (Technique* current = getTechnique()) {
        material->setTechnique(current->getName());
    }
    material->autorelease();
    return material;
}

}  // namespace duroz2d
