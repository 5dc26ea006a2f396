#pragma once
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/studio/ArmatureDatas.h"

namespace durozstudio {

class Bone;

// The sprite a bone shows: it follows its bone, offset by the skin's own
// place, and is drawn by the bone's armature.
class Skin : public duroz2d::Sprite {
public:
    static Skin* create();
    // An image file.
    static Skin* create(const std::string& pszFileName);
    // A frame of the sprite frame cache.
    static Skin* createWithSpriteFrameName(const std::string& pszSpriteFrameName);
    Skin() = default;

    using Sprite::initWithFile;
    bool initWithSpriteFrameName(const std::string& spriteFrameName) override;
    bool initWithFile(const std::string& filename) override;

    void setBone(Bone* bone);
    Bone* getBone() const { return _bone; }
    void setSkinData(const BaseData& data);
    const BaseData& getSkinData() const { return _skinData; }
    const std::string& getDisplayName() const { return _displayName; }

    // Follows the bone: the skin's transform in the armature's space.
    void updateArmatureTransform();
    const duroz2d::Mat4& getArmatureTransform() const { return _armatureTransform; }
    duroz2d::Mat4 getNodeToWorldTransform() const override;
    // The same, measured from the anchor point.
    duroz2d::Mat4 getNodeToWorldTransformAR() const;

private:
    Bone* _bone = nullptr;  // the bone's display manager holds the skin
    BaseData _skinData;
    std::string _displayName;
    // The transforms follow the bone whenever they are asked for.
    void followBone() const;

    mutable duroz2d::Mat4 _armatureTransform;
    // The skin's own place and anchor, as one transform, kept until either changes.
    struct Vec2Key {
        float x, y;
    };
    mutable duroz2d::Mat4 _local;
    mutable Vec2Key _localAnchor{0, 0};
    mutable bool _localDirty = true;
};
DUROZ_REF_AT_OFFSET_ZERO(Skin);

}  // namespace durozstudio
