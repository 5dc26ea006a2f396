#pragma once
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/studio/ArmatureDatas.h"

namespace durozstudio {

class Armature;
class DisplayManager;
class Skin;
class Tween;

// What detects a bone's collisions; this runtime makes none.
class ColliderDetector : public duroz2d::Ref {};
DUROZ_REF_AT_OFFSET_ZERO(ColliderDetector);

// One bone of an armature: its data (place, displays), the tween that
// plays its part of a movement, its parent and child bones, and the
// displays it shows. Its transform in the armature's space is its parent
// bone's times its own: the bone data's place, the tween's key-frame values
// and the node's own position, rotation and scale (offsets and rotations
// added, scales multiplied).
class Bone : public duroz2d::Node, public duroz2d::BlendProtocol {
public:
    static Bone* create();
    static Bone* create(const std::string& name);
    Bone();
    ~Bone() override;

    using Node::init;
    bool init() override;
    virtual bool init(const std::string& name);

    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(duroz2d::Node* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);

    void addChildBone(Bone* child);
    void setParentBone(Bone* parent);
    Bone* getParentBone() const { return _parentBone; }
    // Leaves the parent bone; with recursion its own child bones leave it too.
    using Node::removeFromParent;
    void removeFromParent(bool recursion);
    void removeChildBone(Bone* bone, bool recursion);
    const duroz2d::Vector<Bone*>& getChildBones() const { return _childBones; }

    void setBoneData(BoneData* boneData);
    BoneData* getBoneData() const { return _boneData; }
    void setArmature(Armature* armature);
    Armature* getArmature() const { return _armature; }
    void setChildArmature(Armature* armature);
    Armature* getChildArmature() const { return _childArmature; }

    Tween* getTween() const { return _tween; }
    // The values the bone has now (data, key frame and node combined).
    BaseData* getWorldInfo() const { return &_worldInfo; }
    // The current key-frame values the tween gives.
    FrameData* getTweenData() const { return &_tweenData; }
    DisplayManager* getDisplayManager() const { return _displayManager; }

    // Recomputes the armature-space transform from the parent's.
    void updateWorldTransform();
    duroz2d::Mat4 getNodeToArmatureTransform() const { return _armatureTransform; }
    // The armature is the bone's parent node: its place there is its
    // armature-space transform, which a display it carries as a child (a
    // particle system) is placed by.
    const duroz2d::Mat4& getNodeToParentTransform() const override { return _armatureTransform; }
    using Node::getNodeToParentTransform;
    duroz2d::Mat4 getNodeToWorldTransform() const override;
    // The z order among the armature's bones: the data's and the key frame's.
    void updateZOrder();
    void updateColor() override;

    void setBlendFunc(const duroz2d::BlendFunc& blendFunc) override;
    const duroz2d::BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    bool isBlendDirty() const { return _blendDirty; }
    void setTransformDirty(bool dirty) { _boneTransformDirty = dirty; }
    bool isTransformDirty() const { return _boneTransformDirty; }

    void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }
    bool getIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }

    duroz2d::Node* getDisplayRenderNode();
    DisplayType getDisplayRenderNodeType();
    // What the armature draws of the bone, kept from its display manager
    // (refreshShownDisplay): the shown skin (null when the display is no
    // skin) and whether the displays are visible.
    Skin* getShownSkin() const { return _shownSkin; }
    bool areDisplaysVisible() const { return _displaysVisible; }
    void refreshShownDisplay();
    // Bones detect no collisions here.
    ColliderDetector* getColliderDetector() const { return nullptr; }

private:
    BoneData* _boneData = nullptr;
    Armature* _armature = nullptr;       // the armature holds its bones
    Armature* _childArmature = nullptr;  // retained
    Bone* _parentBone = nullptr;         // the parent holds its children
    duroz2d::Vector<Bone*> _childBones;
    Tween* _tween = nullptr;
    // Parts of the bone (read and written every frame, so kept beside it).
    mutable BaseData _worldInfo;
    mutable FrameData _tweenData;
    DisplayManager* _displayManager = nullptr;
    Skin* _shownSkin = nullptr;  // the display manager holds it
    bool _displaysVisible = true;
    duroz2d::Mat4 _armatureTransform;
    duroz2d::BlendFunc _blendFunc = duroz2d::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendDirty = false;
    bool _boneTransformDirty = true;
    bool _ignoreMovementBoneData = false;
};
DUROZ_REF_AT_OFFSET_ZERO(Bone);

// The transform of a place: translation, then the skew rotations (degrees,
// clockwise), then the scales.
duroz2d::Mat4 placeTransform(float x, float y, float skewX, float skewY, float scaleX, float scaleY);
// a times b, both transforms of places in the plane (as placeTransform gives).
void multiplyPlaces(const duroz2d::Mat4& a, const duroz2d::Mat4& b, duroz2d::Mat4* out);

}  // namespace durozstudio
