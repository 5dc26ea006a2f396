#include "engine/3d/Skeleton3D.h"

#include <algorithm>

#include "engine/3d/ModelReader.h"

namespace duroz2d {

namespace {

// T * R * S, written out: bones are posed every frame.
Mat4 poseMatrix(const Vec3& translation, const Quaternion& rotation, const Vec3& scale) {
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    Mat4 pose;
    pose.m[0] = (1.0f - 2.0f * (y * y + z * z)) * scale.x;
    pose.m[1] = 2.0f * (x * y + z * w) * scale.x;
    pose.m[2] = 2.0f * (x * z - y * w) * scale.x;
    pose.m[3] = 0.0f;
    pose.m[4] = 2.0f * (x * y - z * w) * scale.y;
    pose.m[5] = (1.0f - 2.0f * (x * x + z * z)) * scale.y;
    pose.m[6] = 2.0f * (y * z + x * w) * scale.y;
    pose.m[7] = 0.0f;
    pose.m[8] = 2.0f * (x * z + y * w) * scale.z;
    pose.m[9] = 2.0f * (y * z - x * w) * scale.z;
    pose.m[10] = (1.0f - 2.0f * (x * x + y * y)) * scale.z;
    pose.m[11] = 0.0f;
    pose.m[12] = translation.x;
    pose.m[13] = translation.y;
    pose.m[14] = translation.z;
    pose.m[15] = 1.0f;
    return pose;
}

// Rotations summed by weight on one side of the sphere, then normalised:
// close to the spherical blend for the nearby poses animations mix.
Quaternion blendRotations(const Quaternion& first, const Quaternion& next, float weight, Quaternion sum) {
    const float side = first.x * next.x + first.y * next.y + first.z * next.z + first.w * next.w < 0.0f ? -1.0f : 1.0f;
    sum.x += next.x * weight * side;
    sum.y += next.y * weight * side;
    sum.z += next.z * weight * side;
    sum.w += next.w * weight * side;
    return sum;
}

}  // namespace

Bone3D* Bone3D::create(const std::string& name) {
    auto* bone = new Bone3D();
    bone->_name = name;
    bone->autorelease();
    return bone;
}

Bone3D::~Bone3D() {
    for (Bone3D* child : _children) {
        child->_parent = nullptr;
    }
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void Bone3D::setParentBone(Bone3D* parent) {
    if (parent == _parent || parent == this) {
        return;
    }
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    }
}

Bone3D* Bone3D::getChildBoneByIndex(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _children.size() ? _children[static_cast<size_t>(index)]
                                                                         : nullptr;
}

void Bone3D::setOriPose(const Vec3& translation, const Quaternion& rotation, const Vec3& scale) {
    _oriTranslation = _translation = translation;
    _oriRotation = _rotation = rotation;
    _oriScale = _scale = scale;
    if (_skeleton) {
        _skeleton->setDirty();
    }
}

const Mat4& Bone3D::getWorldMat() {
    if (_skeleton && _skeleton->isDirty()) {
        _skeleton->updateBoneMatrix();
    }
    return _world;
}

void Bone3D::setAnimationValue(const Vec3* translation, const Quaternion* rotation, const Vec3* scale, const void* tag,
                               float weight) {
    BlendState state;
    state.translation = translation ? *translation : _oriTranslation;
    state.rotation = rotation ? *rotation : _oriRotation;
    state.scale = scale ? *scale : _oriScale;
    state.tag = tag;
    state.weight = weight;
    auto same = std::find_if(_blendStates.begin(), _blendStates.end(),
                             [tag](const BlendState& other) { return other.tag == tag; });
    if (same != _blendStates.end()) {
        *same = state;
    } else {
        _blendStates.push_back(state);
    }
    if (_skeleton) {
        _skeleton->setDirty();
    }
}

// The pose the animations given since the last update blend to; with no
// animation the bone keeps the pose it has, as an action that ended leaves
// its target.
void Bone3D::applyAnimation() {
    float total = 0.0f;
    for (const BlendState& state : _blendStates) {
        total += std::max(0.0f, state.weight);
    }
    if (total <= 0.0f) {
        _blendStates.clear();
        return;
    }
    if (_blendStates.size() == 1 && total >= 1.0f) {
        _translation = _blendStates[0].translation;
        _rotation = _blendStates[0].rotation;
        _scale = _blendStates[0].scale;
        _blendStates.clear();
        return;
    }
    Vec3 translation;
    Vec3 scale;
    Quaternion rotation(0.0f, 0.0f, 0.0f, 0.0f);
    for (const BlendState& state : _blendStates) {
        const float share = std::max(0.0f, state.weight) / total;
        translation += state.translation * share;
        scale += state.scale * share;
        rotation = blendRotations(_blendStates.front().rotation, state.rotation, share, rotation);
    }
    rotation.normalize();
    _blendStates.clear();
    if (total >= 1.0f) {
        _translation = translation;
        _scale = scale;
        _rotation = rotation;
        return;
    }
    _translation = _oriTranslation.lerp(translation, total);
    _scale = _oriScale.lerp(scale, total);
    Quaternion::slerp(_oriRotation, rotation, total, &_rotation);
}

void Bone3D::updateWorldMat() {
    const Mat4& above = _parent ? _parent->_world : _rootParent;
    _world = above * poseMatrix(_translation, _rotation, _scale);
}

Skeleton3D* Skeleton3D::create() {
    auto* skeleton = new Skeleton3D();
    skeleton->autorelease();
    return skeleton;
}

Skeleton3D* Skeleton3D::create(const std::vector<ModelBoneData>& bones) {
    Skeleton3D* skeleton = create();
    std::vector<Bone3D*> made;
    made.reserve(bones.size());
    for (const ModelBoneData& data : bones) {
        Bone3D* bone = Bone3D::create(data.name);
        bone->setOriPose(data.translation, data.rotation, data.scale);
        bone->setRootParent(data.rootParent);
        const bool hasParent = data.parent >= 0 && static_cast<size_t>(data.parent) < made.size();
        bone->setParentBone(hasParent ? made[static_cast<size_t>(data.parent)] : nullptr);
        skeleton->addBone(bone);
        made.push_back(bone);
    }
    skeleton->updateBoneMatrix();
    return skeleton;
}

Skeleton3D::~Skeleton3D() { removeAllBones(); }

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
    if (!bone || bone->_skeleton) {
        return;
    }
    bone->_skeleton = this;
    _bones.pushBack(bone);
    if (!bone->getParentBone()) {
        _roots.pushBack(bone);
    }
    _dirty = true;
}

void Skeleton3D::removeAllBones() {
    for (Bone3D* bone : _bones) {
        bone->_skeleton = nullptr;
    }
    _bones.clear();
    _roots.clear();
    _dirty = true;
}

void Skeleton3D::updateBoneMatrix() {
    _dirty = false;
    for (Bone3D* root : _roots) {
        updateFrom(root);
    }
    ++_version;
}

// Depth first without recursion: a hostile file's skeleton may be deep.
void Skeleton3D::updateFrom(Bone3D* root) {
    std::vector<Bone3D*> pending{root};
    while (!pending.empty()) {
        Bone3D* bone = pending.back();
        pending.pop_back();
        bone->applyAnimation();
        bone->updateWorldMat();
        for (Bone3D* child : bone->_children) {
            if (child->_skeleton == this) {
                pending.push_back(child);
            }
        }
    }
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

const Mat4& AttachNode::getNodeToParentTransform() const {
    const Mat4& own = Node::getNodeToParentTransform();
    _onBone = _attachBone ? _attachBone->getWorldMat() * own : own;
    return _onBone;
}

}  // namespace duroz2d
