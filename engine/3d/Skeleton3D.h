#pragma once
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

class Skeleton3D;
struct ModelBoneData;

// A bone of a skeleton: its name, parent and children, the pose it stands
// in unanimated (its place in its parent), and its place in the model's
// space, which its skeleton works out.
class Bone3D : public Ref {
public:
    static Bone3D* create(const std::string& name);
    ~Bone3D() override;

    const std::string& getName() const { return _name; }
    Bone3D* getParentBone() const { return _parent; }
    // Also makes this one of the parent's children.
    void setParentBone(Bone3D* parent);
    ssize_t getChildBoneCount() const { return static_cast<ssize_t>(_children.size()); }
    // Null outside the children.
    Bone3D* getChildBoneByIndex(int index) const;

    // The unanimated pose, and the bone's pose now.
    void setOriPose(const Vec3& translation, const Quaternion& rotation, const Vec3& scale);
    const Vec3& getTranslation() const { return _translation; }
    const Quaternion& getRotation() const { return _rotation; }
    const Vec3& getScale() const { return _scale; }
    // What stands above a root bone, fixed (the identity for a bone made
    // alone).
    void setRootParent(const Mat4& rootParent) { _rootParent = rootParent; }

    // The bone's place in the model's space, brought up to date first.
    const Mat4& getWorldMat();

    // One animation's pose for the bone (any part may be null: the
    // unanimated pose's stands in), blended with the others given before
    // the skeleton's next update by weight; `tag` tells the animations
    // apart. A total weight under 1 leaves the bone that much nearer its
    // unanimated pose.
    void setAnimationValue(const Vec3* translation, const Quaternion* rotation, const Vec3* scale, const void* tag,
                           float weight);

private:
    friend class Skeleton3D;
    struct BlendState {
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
        const void* tag = nullptr;
        float weight = 0.0f;
    };
    void applyAnimation();
    void updateWorldMat();

    std::string _name;
    Bone3D* _parent = nullptr;
    std::vector<Bone3D*> _children;
    Skeleton3D* _skeleton = nullptr;
    Vec3 _oriTranslation;
    Quaternion _oriRotation;
    Vec3 _oriScale = Vec3(1.0f, 1.0f, 1.0f);
    Vec3 _translation;
    Quaternion _rotation;
    Vec3 _scale = Vec3(1.0f, 1.0f, 1.0f);
    Mat4 _rootParent;
    Mat4 _world;
    std::vector<BlendState> _blendStates;
};
DUROZ_REF_AT_OFFSET_ZERO(Bone3D);

class Skeleton3D : public Ref {
public:
    static Skeleton3D* create();
    // The skeleton of a model: its bones, parents first.
    static Skeleton3D* create(const std::vector<ModelBoneData>& bones);
    ~Skeleton3D() override;

    ssize_t getBoneCount() const { return _bones.size(); }
    // Null outside the skeleton.
    Bone3D* getBoneByIndex(unsigned int index) const;
    Bone3D* getBoneByName(const std::string& id) const;
    ssize_t getRootCount() const { return _roots.size(); }
    Bone3D* getRootBone(int index) const;
    // -1 for a bone the skeleton does not hold.
    int getBoneIndex(Bone3D* bone) const;
    // The bone must not be null; one without a parent is a root. A bone
    // belongs to one skeleton.
    void addBone(Bone3D* bone);
    void removeAllBones();
    // Blends the animations given since the last update into the bones'
    // poses and works out every bone's place, parents first.
    void updateBoneMatrix();

    // Counts the updates, so that what is worked out from the bones can
    // tell when it is stale.
    unsigned int getVersion() const { return _version; }
    bool isDirty() const { return _dirty; }
    void setDirty() { _dirty = true; }

private:
    void updateFrom(Bone3D* root);

    Vector<Bone3D*> _bones;
    Vector<Bone3D*> _roots;
    unsigned int _version = 0;
    bool _dirty = true;
};
DUROZ_REF_AT_OFFSET_ZERO(Skeleton3D);

// A node that follows a bone of its 3D sprite: its own transform stands on
// the bone's place, worked out afresh whenever it is asked for.
class AttachNode : public Node {
public:
    // The bone must not be null.
    static AttachNode* create(Bone3D* attachBone);
    ~AttachNode() override;
    Bone3D* getAttachBone() const { return _attachBone; }

    using Node::getNodeToParentTransform;
    const Mat4& getNodeToParentTransform() const override;

private:
    Bone3D* _attachBone = nullptr;
    mutable Mat4 _onBone;
};
DUROZ_REF_AT_OFFSET_ZERO(AttachNode);

}  // namespace duroz2d
