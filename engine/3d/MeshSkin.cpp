#include "engine/3d/MeshSkin.h"

#include "engine/3d/Skeleton3D.h"

namespace duroz2d {

MeshSkin* MeshSkin::create(Skeleton3D* skeleton, const std::vector<int>& boneIndices,
                           const std::vector<Mat4>& inverseBindPoses) {
    if (!skeleton || boneIndices.size() != inverseBindPoses.size()) {
        return nullptr;
    }
    auto* skin = new MeshSkin();
    skin->_skeleton = skeleton;
    skeleton->retain();
    for (int index : boneIndices) {
        Bone3D* bone = index >= 0 ? skeleton->getBoneByIndex(static_cast<unsigned int>(index)) : nullptr;
        if (!bone) {
            delete skin;
            return nullptr;
        }
        skin->_bones.pushBack(bone);
    }
    skin->_inverseBindPoses = inverseBindPoses;
    skin->autorelease();
    return skin;
}

MeshSkin::~MeshSkin() {
    if (_skeleton) {
        _skeleton->release();
    }
}

Bone3D* MeshSkin::getBoneByIndex(unsigned int index) const {
    return index < static_cast<size_t>(_bones.size()) ? _bones.at(static_cast<ssize_t>(index)) : nullptr;
}

const std::vector<Mat4>& MeshSkin::getBoneTransforms() {
    if (_skeleton->isDirty()) {
        _skeleton->updateBoneMatrix();
    }
    if (_fresh && _version == _skeleton->getVersion()) {
        return _transforms;
    }
    _transforms.resize(static_cast<size_t>(_bones.size()));
    _palette.resize(_transforms.size() * 3);
    for (size_t i = 0; i < _transforms.size(); ++i) {
        const Mat4 m = _bones.at(static_cast<ssize_t>(i))->getWorldMat() * _inverseBindPoses[i];
        _transforms[i] = m;
        for (size_t row = 0; row < 3; ++row) {
            _palette[i * 3 + row] = Vec4(m.m[row], m.m[4 + row], m.m[8 + row], m.m[12 + row]);
        }
    }
    _version = _skeleton->getVersion();
    _fresh = true;
    return _transforms;
}

const std::vector<Vec4>& MeshSkin::getMatrixPalette() {
    getBoneTransforms();
    return _palette;
}

}  // namespace duroz2d
