#pragma once
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace duroz2d {

// A bone of a skeleton: its name and children. Wavefront models have no
// skeleton, so bones exist only where native code makes them.
class Bone3D : public Ref {
public:
    static Bone3D* create(const std::string& name);
    const std::string& getName() const { return _name; }
    Bone3D* getParentBone() const { return _parent; }
    void setParentBone(Bone3D* parent) { _parent = parent; }

private:
    std::string _name;
    Bone3D* _parent = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(Bone3D);

class Skeleton3D : public Ref {
public:
    static Skeleton3D* create();

    ssize_t getBoneCount() const { return _bones.size(); }
    // Null outside the skeleton.
    Bone3D* getBoneByIndex(unsigned int index) const;
    Bone3D* getBoneByName(const std::string& id) const;
    ssize_t getRootCount() const { return _roots.size(); }
    Bone3D* getRootBone(int index) const;
    // -1 for a bone the skeleton does not hold.
    int getBoneIndex(Bone3D* bone) const;
    // The bone must not be null; one without a parent is a root.
    void addBone(Bone3D* bone);
    void removeAllBones();
    void updateBoneMatrix() {}

private:
    Vector<Bone3D*> _bones;
    Vector<Bone3D*> _roots;
};
DUROZ_REF_AT_OFFSET_ZERO(Skeleton3D);

// A node that follows a bone of a 3D sprite.
class AttachNode : public Node {
public:
    // The bone must not be null.
    static AttachNode* create(Bone3D* attachBone);
    ~AttachNode() override;
    Bone3D* getAttachBone() const { return _attachBone; }

private:
    Bone3D* _attachBone = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(AttachNode);

}  // namespace duroz2d
