#include "engine/studio/Bone.h"

#include <cmath>

#include "engine/studio/Armature.h"
#include "engine/studio/DisplayManager.h"
#include "engine/studio/Skin.h"
#include "engine/studio/Tween.h"

namespace durozstudio {

using duroz2d::Mat4;

Mat4 placeTransform(float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
    constexpr float kRadians = 3.14159265358979323846f / 180.0f;
    // Clockwise: the x axis turns by skewY, the y axis by skewX.
    const float radiansX = skewX * kRadians;
    const float radiansY = skewY * kRadians;
    Mat4 m = Mat4::IDENTITY;
    m.m[0] = std::cos(radiansY) * scaleX;
    m.m[1] = -std::sin(radiansY) * scaleX;
    m.m[4] = std::sin(radiansX) * scaleY;
    m.m[5] = std::cos(radiansX) * scaleY;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

void multiplyPlaces(const Mat4& a, const Mat4& b, Mat4* out) {
    Mat4 r = Mat4::IDENTITY;
    r.m[0] = a.m[0] * b.m[0] + a.m[4] * b.m[1];
    r.m[1] = a.m[1] * b.m[0] + a.m[5] * b.m[1];
    r.m[4] = a.m[0] * b.m[4] + a.m[4] * b.m[5];
    r.m[5] = a.m[1] * b.m[4] + a.m[5] * b.m[5];
    r.m[12] = a.m[0] * b.m[12] + a.m[4] * b.m[13] + a.m[12];
    r.m[13] = a.m[1] * b.m[12] + a.m[5] * b.m[13] + a.m[13];
    *out = r;
}

Bone* Bone::create() { return initAndAutorelease(new Bone()); }

Bone* Bone::create(const std::string& name) {
    return initAndAutorelease(new Bone(), [&name](Bone* bone) { return bone->init(name); });
}

Bone::Bone() = default;

Bone::~Bone() {
    DUROZ_SAFE_RELEASE(_boneData);
    DUROZ_SAFE_RELEASE(_childArmature);
    DUROZ_SAFE_RELEASE(_tween);
    DUROZ_SAFE_RELEASE(_displayManager);
}

bool Bone::init() { return init(""); }

bool Bone::init(const std::string& name) {
    if (!Node::init()) {
        return false;
    }
    setName(name);
    if (!_tween) {
        _tween = Tween::create(this);
        DUROZ_SAFE_RETAIN(_tween);
    }
    if (!_displayManager) {
        _displayManager = DisplayManager::create(this);
        DUROZ_SAFE_RETAIN(_displayManager);
    }
    return _tween && _displayManager;
}

void Bone::addDisplay(DisplayData* displayData, int index) {
    if (_displayManager) {
        _displayManager->addDisplay(displayData, index);
    }
}

void Bone::addDisplay(duroz2d::Node* display, int index) {
    if (_displayManager) {
        _displayManager->addDisplay(display, index);
    }
}

void Bone::removeDisplay(int index) {
    if (_displayManager) {
        _displayManager->removeDisplay(index);
    }
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (_displayManager) {
        _displayManager->changeDisplayWithIndex(index, force);
    }
}

void Bone::changeDisplayWithName(const std::string& name, bool force) {
    if (_displayManager) {
        _displayManager->changeDisplayWithName(name, force);
    }
}

void Bone::addChildBone(Bone* child) {
    if (!child || child == this || _childBones.contains(child)) {
        return;
    }
    if (child->_parentBone) {
        child->_parentBone->removeChildBone(child, false);
    }
    _childBones.pushBack(child);
    child->_parentBone = this;
}

void Bone::setParentBone(Bone* parent) { _parentBone = parent; }

void Bone::removeFromParent(bool recursion) {
    if (_parentBone) {
        _parentBone->removeChildBone(this, recursion);
    }
}

void Bone::removeChildBone(Bone* bone, bool recursion) {
    if (!bone || !_childBones.contains(bone)) {
        return;
    }
    bone->retain();
    if (recursion) {
        const duroz2d::Vector<Bone*> grandChildren = bone->_childBones;
        for (Bone* child : grandChildren) {
            bone->removeChildBone(child, recursion);
        }
    }
    bone->_parentBone = nullptr;
    _childBones.eraseObject(bone);
    bone->release();
}

void Bone::setBoneData(BoneData* boneData) {
    if (!boneData || boneData == _boneData) {
        return;
    }
    boneData->retain();
    DUROZ_SAFE_RELEASE(_boneData);
    _boneData = boneData;
    setName(boneData->name);
    _localZOrder = boneData->zOrder;
    _boneTransformDirty = true;
}

void Bone::setArmature(Armature* armature) { _armature = armature; }

void Bone::setChildArmature(Armature* armature) {
    if (armature == _childArmature) {
        return;
    }
    DUROZ_SAFE_RETAIN(armature);
    DUROZ_SAFE_RELEASE(_childArmature);
    _childArmature = armature;
    if (armature) {
        armature->setParentBone(this);
    }
}

void Bone::updateWorldTransform() {
    BaseData& world = _worldInfo;
    if (_boneData) {
        world.BaseData::copy(_boneData);
    } else {
        world.x = world.y = world.skewX = world.skewY = 0;
        world.scaleX = world.scaleY = 1;
        world.zOrder = 0;
    }
    if (!_ignoreMovementBoneData) {
        const FrameData& frame = _tweenData;
        world.x += frame.x;
        world.y += frame.y;
        world.skewX += frame.skewX;
        world.skewY += frame.skewY;
        world.scaleX *= frame.scaleX;
        world.scaleY *= frame.scaleY;
        world.zOrder += frame.zOrder;
    }
    world.x += _position.x;
    world.y += _position.y;
    world.skewX += _rotationZ_X;
    world.skewY += _rotationZ_Y;
    world.scaleX *= _scaleX;
    world.scaleY *= _scaleY;
    const Mat4 local = placeTransform(world.x, world.y, world.skewX, world.skewY, world.scaleX, world.scaleY);
    if (_parentBone) {
        multiplyPlaces(_parentBone->_armatureTransform, local, &_armatureTransform);
    } else {
        _armatureTransform = local;
    }
    // The skin follows when it is drawn or measured.
    _boneTransformDirty = false;
}

Mat4 Bone::getNodeToWorldTransform() const {
    return _armature ? _armature->getNodeToWorldTransform() * _armatureTransform : _armatureTransform;
}

void Bone::updateZOrder() {
    const int data = _boneData ? _boneData->zOrder : 0;
    const int frame = _ignoreMovementBoneData ? 0 : _tweenData.zOrder;
    if (data + frame != _localZOrder) {
        _setLocalZOrder(data + frame);
        if (_armature) {
            _armature->setDrawOrderDirty();
        }
    }
}

void Bone::updateColor() {
    duroz2d::Node* node = getDisplayRenderNode();
    if (!node) {
        return;
    }
    duroz2d::Color3B color = _displayedColor;
    GLubyte opacity = _displayedOpacity;
    if (_armature) {
        const duroz2d::Color3B& armatureColor = _armature->getDisplayedColor();
        color = duroz2d::Color3B(static_cast<GLubyte>(color.r * armatureColor.r / 255),
                                 static_cast<GLubyte>(color.g * armatureColor.g / 255),
                                 static_cast<GLubyte>(color.b * armatureColor.b / 255));
        opacity = static_cast<GLubyte>(opacity * _armature->getDisplayedOpacity() / 255);
    }
    if (_tweenData.isUseColorInfo) {
        color = duroz2d::Color3B(static_cast<GLubyte>(color.r * _tweenData.r / 255),
                                 static_cast<GLubyte>(color.g * _tweenData.g / 255),
                                 static_cast<GLubyte>(color.b * _tweenData.b / 255));
        opacity = static_cast<GLubyte>(opacity * _tweenData.a / 255);
    }
    node->setColor(color);
    node->setOpacity(opacity);
}

void Bone::setBlendFunc(const duroz2d::BlendFunc& blendFunc) {
    if (_blendFunc != blendFunc) {
        _blendFunc = blendFunc;
        _blendDirty = true;
    }
}

duroz2d::Node* Bone::getDisplayRenderNode() {
    return _displayManager ? _displayManager->getDisplayRenderNode() : nullptr;
}

void Bone::refreshShownDisplay() {
    _shownSkin = _displayManager ? _displayManager->getDisplaySkin() : nullptr;
    _displaysVisible = !_displayManager || _displayManager->isVisible();
}

DisplayType Bone::getDisplayRenderNodeType() {
    return _displayManager ? _displayManager->getDisplayRenderNodeType() : CS_DISPLAY_MAX;
}

}  // namespace durozstudio
