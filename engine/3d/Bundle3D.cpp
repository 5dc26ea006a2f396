#include "engine/3d/Bundle3D.h"

#include "engine/3d/ModelReader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

bool readModel(const std::string& path, ModelData* model) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    std::string error;
    if (fullPath.empty()) {
        log("Bundle3D: \"%s\" is refused: the file is missing", path.c_str());
        return false;
    }
    if (!loadModel(fullPath, model, &error)) {
        log("Bundle3D: \"%s\" is refused: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

Bundle3D* Bundle3D::createBundle() { return new Bundle3D(); }

void Bundle3D::destroyBundle(Bundle3D* bundle) { delete bundle; }

std::vector<Vec3> Bundle3D::getTrianglesList(const std::string& path) {
    ModelData model;
    if (!readModel(path, &model)) {
        return {};
    }
    return model.triangles;
}

Bundle3D::Bundle3D() = default;

Bundle3D::~Bundle3D() = default;

void Bundle3D::clear() {
    _path.clear();
    _model.reset();
}

bool Bundle3D::load(const std::string& path) {
    if (!path.empty() && path == _path && _model) {
        return true;
    }
    auto model = std::make_unique<ModelData>();
    if (!readModel(path, model.get())) {
        return false;
    }
    _path = path;
    _model = std::move(model);
    return true;
}

bool Bundle3D::loadSkinData(const std::string& /*id*/, SkinData* /*skindata*/) { return false; }

bool Bundle3D::loadMaterials(MaterialDatas& /*materialdatas*/) { return false; }

bool Bundle3D::loadNodes(NodeDatas& /*nodedatas*/) { return false; }

bool Bundle3D::loadAnimationData(const std::string& id, Animation3DData* animationdata) {
    const Animation3DData* found = _model && animationdata ? findAnimation(*_model, id) : nullptr;
    if (found) {
        *animationdata = *found;
    }
    return found != nullptr;
}

}  // namespace duroz2d
