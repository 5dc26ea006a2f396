#include "engine/studio/Armature.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/studio/ArmatureDataManager.h"
#include "engine/studio/BatchNode.h"
#include "engine/studio/DisplayManager.h"
#include "engine/studio/Skin.h"
#include "engine/studio/Tween.h"

namespace durozstudio {

using duroz2d::Mat4;
using duroz2d::Node;

namespace {
// Deeper parent chains than bones an armature can sensibly hold mean a cycle.
constexpr int kMaxBoneDepth = 1024;
}  // namespace

Armature* Armature::create() { return initAndAutorelease(new Armature()); }

Armature* Armature::create(const std::string& name) {
    return initAndAutorelease(new Armature(), [&name](Armature* armature) { return armature->init(name); });
}

Armature* Armature::create(const std::string& name, Bone* parentBone) {
    return initAndAutorelease(new Armature(),
                              [&name, parentBone](Armature* armature) { return armature->init(name, parentBone); });
}

Armature::Armature() = default;

Armature::~Armature() {
    removeAllBones();
    DUROZ_SAFE_RELEASE(_armatureData);
    DUROZ_SAFE_RELEASE(_animation);
}

bool Armature::init() { return init(""); }

bool Armature::init(const std::string& name, Bone* parentBone) {
    _parentBone = parentBone;
    return init(name);
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) {
        return false;
    }
    removeAllBones();
    if (!_animation) {
        _animation = ArmatureAnimation::create(this);
        DUROZ_SAFE_RETAIN(_animation);
    }
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ArmatureData* data = name.empty() ? nullptr : manager->getArmatureData(name);
    AnimationData* animation = name.empty() ? nullptr : manager->getAnimationData(name);
    if (!name.empty() && !data) {
        duroz2d::log("Armature: no armature data named \"%s\"", name.c_str());
    }
    if (!data) {
        data = ArmatureData::create();
        data->name = name.empty() ? "new_armature" : name;
    }
    if (!animation) {
        animation = AnimationData::create();
        animation->name = data->name;
    }
    setName(data->name);
    setArmatureData(data);
    _animation->setAnimationData(animation);
    for (const std::string& boneName : data->getBoneOrder()) {
        createBone(boneName, 0);
    }
    updateBoneTransforms();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

Bone* Armature::createBone(const std::string& boneName, int depth) {
    if (Bone* existing = getBone(boneName)) {
        return existing;
    }
    BoneData* boneData = _armatureData->getBoneData(boneName);
    if (!boneData || depth > kMaxBoneDepth) {
        return nullptr;
    }
    if (!boneData->parentName.empty()) {
        createBone(boneData->parentName, depth + 1);
    }
    Bone* bone = Bone::create(boneName);
    if (!bone) {
        return nullptr;
    }
    bone->setArmature(this);
    bone->setBoneData(boneData);
    addBone(bone, boneData->parentName);
    for (ssize_t i = 0; i < boneData->displayDataList.size(); ++i) {
        bone->addDisplay(boneData->displayDataList.at(i), static_cast<int>(i));
    }
    bone->changeDisplayWithIndex(boneData->displayDataList.empty() ? -1 : 0, true);
    return bone;
}

void Armature::addBone(Bone* bone, const std::string& parentName) {
    if (!bone) {
        return;
    }
    if (_boneDic.at(bone->getName())) {
        duroz2d::log("Armature::addBone: the armature has a bone named \"%s\"", bone->getName().c_str());
        return;
    }
    if (!parentName.empty()) {
        if (Bone* parent = _boneDic.at(parentName)) {
            parent->addChildBone(bone);
        }
    }
    bone->setArmature(this);
    if (Tween* tween = bone->getTween()) {
        tween->setAnimation(_animation);
    }
    _boneDic.insert(bone->getName(), bone);
    _boneOrder.push_back(bone);
    _drawOrderDirty = true;
    addChild(bone);
    _armatureTransformDirty = true;
}

Bone* Armature::getBone(const std::string& name) const { return _boneDic.at(name); }

void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    if (!bone || !_boneDic.at(bone->getName())) {
        return;
    }
    if (Bone* old = bone->getParentBone()) {
        old->removeChildBone(bone, false);
    }
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (parent && parent != bone) {
        parent->addChildBone(bone);
    }
    // Parents stay before their children for the transforms.
    std::stable_sort(_boneOrder.begin(), _boneOrder.end(), [](Bone* a, Bone* b) {
        int depthA = 0, depthB = 0;
        for (Bone* p = a->getParentBone(); p && depthA < kMaxBoneDepth; p = p->getParentBone()) ++depthA;
        for (Bone* p = b->getParentBone(); p && depthB < kMaxBoneDepth; p = p->getParentBone()) ++depthB;
        return depthA < depthB;
    });
    _drawOrderDirty = true;
    updateBoneTransforms();
}

void Armature::removeBone(Bone* bone, bool recursion) {
    if (!bone || _boneDic.at(bone->getName()) != bone) {
        return;
    }
    bone->retain();
    if (recursion) {
        const duroz2d::Vector<Bone*> children = bone->getChildBones();
        for (Bone* child : children) {
            removeBone(child, recursion);
        }
    }
    bone->removeFromParent(false);
    for (Bone* child : duroz2d::Vector<Bone*>(bone->getChildBones())) {
        bone->removeChildBone(child, false);
    }
    bone->setArmature(nullptr);
    _boneOrder.erase(std::remove(_boneOrder.begin(), _boneOrder.end(), bone), _boneOrder.end());
    _drawOrderDirty = true;
    _boneDic.erase(bone->getName());
    removeChild(bone, true);
    bone->release();
}

void Armature::removeAllBones() {
    for (Bone* bone : _boneOrder) {
        bone->setArmature(nullptr);
    }
    _boneOrder.clear();
    _drawOrderDirty = true;
    for (auto& entry : _boneDic) {
        removeChild(entry.second, true);
    }
    _boneDic.clear();
}

Bone* Armature::getBoneAtPoint(float x, float y) const {
    const std::vector<Bone*>& bones = getBonesInDrawOrder();
    for (auto it = bones.rbegin(); it != bones.rend(); ++it) {
        if ((*it)->getDisplayManager() && (*it)->getDisplayManager()->containPoint(x, y)) {
            return *it;
        }
    }
    return nullptr;
}

void Armature::setAnimation(ArmatureAnimation* animation) {
    if (!animation || animation == _animation) {
        return;
    }
    animation->retain();
    DUROZ_SAFE_RELEASE(_animation);
    _animation = animation;
}

void Armature::setArmatureData(ArmatureData* data) {
    if (data == _armatureData) {
        return;
    }
    DUROZ_SAFE_RETAIN(data);
    DUROZ_SAFE_RELEASE(_armatureData);
    _armatureData = data;
}

void Armature::updateOffsetPoint() {
    const duroz2d::Rect box = getBoundingBox();
    _offsetPoint = duroz2d::Vec2(-box.origin.x + getPositionX(), -box.origin.y + getPositionY());
}

duroz2d::Rect Armature::getBoundingBox() const {
    bool first = true;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (Bone* bone : _boneOrder) {
        DisplayManager* manager = bone->getDisplayManager();
        if (!manager || !manager->getDisplayRenderNode()) {
            continue;
        }
        const duroz2d::Rect r = manager->getBoundingBox();
        minX = first ? r.getMinX() : std::min(minX, r.getMinX());
        minY = first ? r.getMinY() : std::min(minY, r.getMinY());
        maxX = first ? r.getMaxX() : std::max(maxX, r.getMaxX());
        maxY = first ? r.getMaxY() : std::max(maxY, r.getMaxY());
        first = false;
    }
    const Mat4& toParent = getNodeToParentTransform();
    const duroz2d::Vec2 origin(toParent.m[12] + minX, toParent.m[13] + minY);
    return duroz2d::Rect(origin.x, origin.y, maxX - minX, maxY - minY);
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    retain();
    Node::update(dt);
    if (_animation) {
        _animation->update(dt);
    }
    updateBoneTransforms();
    for (Bone* bone : _boneOrder) {
        if (Armature* child = bone->getChildArmature()) {
            child->update(dt);
        }
    }
    if (_animation) {
        _animation->dispatchEvents();
    }
    release();
}

void Armature::updateBoneTransforms() {
    for (Bone* bone : _boneOrder) {
        bone->updateWorldTransform();
    }
    _armatureTransformDirty = false;
}

const std::vector<Bone*>& Armature::getBonesInDrawOrder() const {
    if (_drawOrderDirty) {
        _drawOrder = _boneOrder;
        std::stable_sort(_drawOrder.begin(), _drawOrder.end(),
                         [](Bone* a, Bone* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        _drawOrderDirty = false;
    }
    return _drawOrder;
}

void Armature::visit(duroz2d::Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    draw(renderer, _modelViewTransform, parentFlags);
    sortAllChildren();
    for (ssize_t i = 0; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        if (!dynamic_cast<Bone*>(child)) {
            child->visit(renderer, _modelViewTransform, parentFlags);
        }
    }
}

void Armature::draw(duroz2d::Renderer* renderer, const Mat4& transform, uint32_t flags) {
    for (Bone* bone : getBonesInDrawOrder()) {
        if (!bone->isVisible() || !bone->areDisplaysVisible()) {
            continue;
        }
        if (Skin* skin = bone->getShownSkin()) {
            if (skin->isVisible()) {
                skin->setBlendFunc(bone->isBlendDirty() ? bone->getBlendFunc() : _blendFunc);
                skin->updateArmatureTransform();
                skin->draw(renderer, transform * skin->getArmatureTransform(), flags);
            }
            continue;
        }
        Node* node = bone->getDisplayRenderNode();
        if (node && node->isVisible()) {
            node->visit(renderer, transform * bone->getNodeToArmatureTransform(), flags);
        }
    }
}

}  // namespace durozstudio
