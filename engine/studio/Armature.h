#pragma once
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Map.h"
#include "engine/base/Protocols.h"
#include "engine/studio/ArmatureAnimation.h"
#include "engine/studio/ArmatureDatas.h"
#include "engine/studio/Bone.h"

namespace durozstudio {

class BatchNode;

// A skeleton built from the armature data of its name: one bone per bone
// data (parents first), its animation from the animation data of the same
// name. While it runs it updates every frame: the animation moves, the
// bones follow their key frames, and the events are reported. Its bones'
// skins are drawn in the bones' z order with the armature's blend function;
// nodes a script adds as children are drawn after them.
class Armature : public duroz2d::Node, public duroz2d::BlendProtocol {
public:
    static Armature* create();
    // An armature data of that name the data manager does not hold gives
    // an armature without bones (logged).
    static Armature* create(const std::string& name);
    static Armature* create(const std::string& name, Bone* parentBone);
    Armature();
    ~Armature() override;

    using Node::init;
    bool init() override;
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);

    // Refused (logged) for a bone of a name the armature has.
    virtual void addBone(Bone* bone, const std::string& parentName);
    virtual Bone* getBone(const std::string& name) const;
    virtual void changeBoneParent(Bone* bone, const std::string& parentName);
    virtual void removeBone(Bone* bone, bool recursion);
    const duroz2d::Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    // The topmost bone whose display lies under the world point, or null.
    virtual Bone* getBoneAtPoint(float x, float y) const;

    virtual void setAnimation(ArmatureAnimation* animation);
    virtual ArmatureAnimation* getAnimation() const { return _animation; }
    virtual void setArmatureData(ArmatureData* data);
    virtual ArmatureData* getArmatureData() const { return _armatureData; }
    virtual void setParentBone(Bone* parentBone) { _parentBone = parentBone; }
    virtual Bone* getParentBone() const { return _parentBone; }
    virtual void setBatchNode(BatchNode* batchNode) { _batchNode = batchNode; }
    virtual BatchNode* getBatchNode() const { return _batchNode; }
    virtual void setVersion(float version) { _version = version; }
    virtual float getVersion() const { return _version; }
    virtual bool getArmatureTransformDirty() const { return _armatureTransformDirty; }

    void setBlendFunc(const duroz2d::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const duroz2d::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // The lower left corner of the displays' box, negated.
    virtual void updateOffsetPoint();
    virtual const duroz2d::Vec2& getOffsetPoints() const { return _offsetPoint; }
    // The displays' box in the parent's space.
    duroz2d::Rect getBoundingBox() const override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // The bones' transforms from their current values, parents first.
    void updateBoneTransforms();
    void visit(duroz2d::Renderer* renderer, const duroz2d::Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(duroz2d::Renderer* renderer, const duroz2d::Mat4& transform, uint32_t flags) override;
    // The bones from the bottom of the z order up.
    const std::vector<Bone*>& getBonesInDrawOrder() const;
    // The bones, each parent before its children.
    const std::vector<Bone*>& getBoneOrder() const { return _boneOrder; }
    // A bone's z order changed: the draw order is sorted again before use.
    void setDrawOrderDirty() { _drawOrderDirty = true; }

private:
    Bone* createBone(const std::string& boneName, int depth);
    void removeAllBones();

    ArmatureData* _armatureData = nullptr;
    ArmatureAnimation* _animation = nullptr;
    duroz2d::Map<std::string, Bone*> _boneDic;
    std::vector<Bone*> _boneOrder;  // parents before children; the map holds them
    mutable std::vector<Bone*> _drawOrder;
    mutable bool _drawOrderDirty = true;
    Bone* _parentBone = nullptr;
    BatchNode* _batchNode = nullptr;
    duroz2d::BlendFunc _blendFunc = duroz2d::BlendFunc::ALPHA_PREMULTIPLIED;
    duroz2d::Vec2 _offsetPoint;
    float _version = 0;
    bool _armatureTransformDirty = true;
};
DUROZ_REF_AT_OFFSET_ZERO(Armature);

}  // namespace durozstudio
