#include "engine/studio/Skin.h"

#include "engine/studio/Armature.h"
#include "engine/studio/Bone.h"

namespace durozstudio {

using duroz2d::Mat4;

Skin* Skin::create() { return initAndAutorelease(new Skin()); }

Skin* Skin::create(const std::string& pszFileName) {
    return initAndAutorelease(new Skin(), [&pszFileName](Skin* skin) { return skin->initWithFile(pszFileName); });
}

Skin* Skin::createWithSpriteFrameName(const std::string& pszSpriteFrameName) {
    return initAndAutorelease(new Skin(), [&pszSpriteFrameName](Skin* skin) {
        return skin->initWithSpriteFrameName(pszSpriteFrameName);
    });
}

bool Skin::initWithSpriteFrameName(const std::string& spriteFrameName) {
    if (spriteFrameName.empty() || !Sprite::initWithSpriteFrameName(spriteFrameName)) {
        return false;
    }
    _displayName = spriteFrameName;
    return true;
}

bool Skin::initWithFile(const std::string& filename) {
    if (!Sprite::initWithFile(filename)) {
        return false;
    }
    _displayName = filename;
    return true;
}

void Skin::setBone(Bone* bone) {
    _bone = bone;
    updateArmatureTransform();
}

void Skin::setSkinData(const BaseData& data) {
    _skinData.copy(&data);
    _localDirty = true;
    updateArmatureTransform();
}

void Skin::updateArmatureTransform() { followBone(); }

void Skin::followBone() const {
    // The image's anchor point sits on the bone, moved by the skin's own place.
    const Vec2Key key{getAnchorPointInPoints().x, getAnchorPointInPoints().y};
    if (_localDirty || key.x != _localAnchor.x || key.y != _localAnchor.y) {
        Mat4 anchor = Mat4::IDENTITY;
        anchor.m[12] = -key.x;
        anchor.m[13] = -key.y;
        multiplyPlaces(placeTransform(_skinData.x, _skinData.y, _skinData.skewX, _skinData.skewY, _skinData.scaleX,
                                      _skinData.scaleY),
                       anchor, &_local);
        _localAnchor = key;
        _localDirty = false;
    }
    if (_bone) {
        multiplyPlaces(_bone->getNodeToArmatureTransform(), _local, &_armatureTransform);
    } else {
        _armatureTransform = _local;
    }
}

Mat4 Skin::getNodeToWorldTransform() const {
    followBone();
    Armature* armature = _bone ? _bone->getArmature() : nullptr;
    return armature ? armature->getNodeToWorldTransform() * _armatureTransform : _armatureTransform;
}

Mat4 Skin::getNodeToWorldTransformAR() const {
    Mat4 anchor = Mat4::IDENTITY;
    anchor.m[12] = getAnchorPointInPoints().x;
    anchor.m[13] = getAnchorPointInPoints().y;
    return getNodeToWorldTransform() * anchor;
}

}  // namespace durozstudio
