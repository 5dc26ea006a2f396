#include "engine/3d/Skeleton3D.h"

namespace duroz2d {

Bone3D* Bone3D::create(const std::string& name) {
    auto* bone = new Bone3D();
    bone->_name = name;
    bone->autorelease();
    return bone;
}

Skeleton3D* Skeleton3D::create() {
    auto* skeleton = new Skeleton3D();
    skeleton->autorelease();
    return skeleton;
}

Bone3D* Skeleton3D::getBoneByIndex(unsigned int index) const {
    return index < static_cast<size_t>(_bones.size()) ? _bones.at(static_cast<ssize_t>(index)) : nullptr;
}

Bone3D* Skeleton3D::getBoneByName(const std::string& id) const {
    for (Bone3D* bone : _bones) {
        if (bone->getName() == id) {
            return bone;
        }
    }
    return nullptr;
}

Bone3D* Skeleton3D::getRootBone(int index) const {
    return index >= 0 && index < _roots.size() ? _roots.at(index) : nullptr;
}

int Skeleton3D::getBoneIndex(Bone3D* bone) const {
    for (ssize_t i = 0; i < _bones.size(); ++i) {
        if (_bones.at(i) == bone) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Skeleton3D::addBone(Bone3D* bone) {
    if (!bone) {
        return;
    }
    _bones.pushBack(bone);
    if (!bone->getParentBone()) {
        _roots.pushBack(bone);
    }
}

void Skeleton3D::removeAllBones() {
    _bones.clear();
    _roots.clear();
}

AttachNode* AttachNode::create(Bone3D* attachBone) {
    auto* node = new AttachNode();
    node->init();
    node->_attachBone = attachBone;
    if (attachBone) {
        attachBone->retain();
    }
    node->autorelease();
    return node;
}

AttachNode::~AttachNode() {
    if (_attachBone) {
        _attachBone->release();
    }
}

}  // namespace duroz2d
