#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"

namespace duroz2d {

class Bone3D;
class Skeleton3D;

// The bones a skinned mesh follows: slot i of its palette is a bone of the
// skeleton and the inverse bind pose that takes the mesh's space to it.
class MeshSkin : public Ref {
public:
    // Null when a slot names a bone the skeleton does not hold, or the two
    // lists differ in length.
    static MeshSkin* create(Skeleton3D* skeleton, const std::vector<int>& boneIndices,
                            const std::vector<Mat4>& inverseBindPoses);
    ~MeshSkin() override;

    ssize_t getBoneCount() const { return _bones.size(); }
    // Null outside the palette.
    Bone3D* getBoneByIndex(unsigned int index) const;
    Skeleton3D* getSkeleton() const { return _skeleton; }

    // Three vectors a slot, the rows of the affine transform that takes a
    // vertex of the mesh to where the bone now has it in the model's space;
    // worked out again only when the skeleton has moved.
    const std::vector<Vec4>& getMatrixPalette();
    // The same transforms whole.
    const std::vector<Mat4>& getBoneTransforms();

private:
    Skeleton3D* _skeleton = nullptr;
    Vector<Bone3D*> _bones;
    std::vector<Mat4> _inverseBindPoses;
    std::vector<Mat4> _transforms;
    std::vector<Vec4> _palette;
    unsigned int _version = 0;
    bool _fresh = false;
};
DUROZ_REF_AT_OFFSET_ZERO(MeshSkin);

}  // namespace duroz2d
