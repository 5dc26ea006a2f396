#pragma once
#include <string>
#include <vector>

#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"

namespace durozstudio {

// What a bone can show: a sprite (its frame or image), a nested armature,
// or a particle system.
enum DisplayType {
    CS_DISPLAY_SPRITE = 0,
    CS_DISPLAY_ARMATURE = 1,
    CS_DISPLAY_PARTICLE = 2,
    CS_DISPLAY_MAX = 3,
};

// A bone's place relative to its parent and its colour. Rotations are
// the two skew angles in degrees, clockwise, as node rotations are; a plain
// rotation sets both.
class BaseData : public duroz2d::Ref {
public:
    static BaseData* create();
    BaseData() = default;

    virtual void copy(const BaseData* node);
    virtual void setColor(const duroz2d::Color4B& color);
    virtual duroz2d::Color4B getColor();

    float x = 0, y = 0;
    int zOrder = 0;
    float skewX = 0, skewY = 0;
    float scaleX = 1, scaleY = 1;
    float tweenRotate = 0;
    bool isUseColorInfo = false;
    int a = 255, r = 255, g = 255, b = 255;
};
DUROZ_REF_AT_OFFSET_ZERO(BaseData);

class DisplayData : public duroz2d::Ref {
public:
    static DisplayData* create();
    DisplayData() = default;

    // The texture name of a display file name: its extension gives way to ".png".
    static std::string changeDisplayToTexture(const std::string& displayName);
    virtual void copy(DisplayData* displayData);

    DisplayType displayType = CS_DISPLAY_MAX;
    std::string displayName;
};
DUROZ_REF_AT_OFFSET_ZERO(DisplayData);

class SpriteDisplayData : public DisplayData {
public:
    static SpriteDisplayData* create();
    SpriteDisplayData() { displayType = CS_DISPLAY_SPRITE; }
    // Also the skin's own offset when the source is a sprite display.
    void copy(DisplayData* displayData) override;

    BaseData skinData;
};
DUROZ_REF_AT_OFFSET_ZERO(SpriteDisplayData);

class ArmatureDisplayData : public DisplayData {
public:
    static ArmatureDisplayData* create();
    ArmatureDisplayData() { displayType = CS_DISPLAY_ARMATURE; }
};
DUROZ_REF_AT_OFFSET_ZERO(ArmatureDisplayData);

class ParticleDisplayData : public DisplayData {
public:
    static ParticleDisplayData* create();
    ParticleDisplayData() { displayType = CS_DISPLAY_PARTICLE; }
};
DUROZ_REF_AT_OFFSET_ZERO(ParticleDisplayData);

class BoneData : public BaseData {
public:
    static BoneData* create();
    BoneData() = default;
    virtual bool init();

    void addDisplayData(DisplayData* displayData);
    // Null for an index outside the list.
    DisplayData* getDisplayData(int index);

    std::string name;
    std::string parentName;
    duroz2d::Vector<DisplayData*> displayDataList;
};
DUROZ_REF_AT_OFFSET_ZERO(BoneData);

// An armature's bones, in the order added: a parent before its children.
class ArmatureData : public duroz2d::Ref {
public:
    static ArmatureData* create();
    ArmatureData() = default;
    virtual bool init();

    // A bone of a name already held replaces it in its place.
    void addBoneData(BoneData* boneData);
    BoneData* getBoneData(const std::string& boneName);
    const std::vector<std::string>& getBoneOrder() const { return _boneOrder; }

    std::string name;
    duroz2d::Map<std::string, BoneData*> boneDataDic;
    float dataVersion = 0.1f;
    // The folder of the file it was read from ("" for data made in code):
    // images of sprite displays are found relative to it.
    std::string fileDirectory;

private:
    std::vector<std::string> _boneOrder;
};
DUROZ_REF_AT_OFFSET_ZERO(ArmatureData);

// One key frame of one bone: offsets added to the bone's own place (scales
// multiply), the display it shows, whether it tweens to the next key frame,
// and the event it fires when reached.
class FrameData : public BaseData {
public:
    static FrameData* create();
    FrameData() = default;
    void copy(const BaseData* baseData) override;

    int frameID = 0;
    int duration = 1;
    bool isTween = true;
    int displayIndex = 0;
    duroz2d::BlendFunc blendFunc = duroz2d::BlendFunc::ALPHA_PREMULTIPLIED;
    std::string strEvent;
};
DUROZ_REF_AT_OFFSET_ZERO(FrameData);

class MovementBoneData : public duroz2d::Ref {
public:
    static MovementBoneData* create();
    MovementBoneData() = default;
    virtual bool init();

    void addFrameData(FrameData* frameData);
    FrameData* getFrameData(int index);

    float delay = 0;
    float scale = 1;
    float duration = 0;
    std::string name;
    duroz2d::Vector<FrameData*> frameList;
};
DUROZ_REF_AT_OFFSET_ZERO(MovementBoneData);

class MovementData : public duroz2d::Ref {
public:
    static MovementData* create();
    MovementData() = default;

    void addMovementBoneData(MovementBoneData* movBoneData);
    MovementBoneData* getMovementBoneData(const std::string& boneName);

    std::string name;
    int duration = 0;  // in frames
    float scale = 1;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    duroz2d::Map<std::string, MovementBoneData*> movBoneDataDic;
};
DUROZ_REF_AT_OFFSET_ZERO(MovementData);

// An armature's movements by name; movementNames keeps the order they came in.
class AnimationData : public duroz2d::Ref {
public:
    static AnimationData* create();
    AnimationData() = default;

    void addMovement(MovementData* movData);
    MovementData* getMovement(const std::string& movementName);
    ssize_t getMovementCount();

    std::string name;
    duroz2d::Map<std::string, MovementData*> movementDataDic;
    std::vector<std::string> movementNames;
};
DUROZ_REF_AT_OFFSET_ZERO(AnimationData);

class ContourData : public duroz2d::Ref {
public:
    static ContourData* create();
    ContourData() = default;
    virtual bool init();
    virtual void addVertex(const duroz2d::Vec2& vertex);

    std::vector<duroz2d::Vec2> vertexList;
};
DUROZ_REF_AT_OFFSET_ZERO(ContourData);

class TextureData : public duroz2d::Ref {
public:
    static TextureData* create();
    TextureData() = default;
    virtual bool init();

    void addContourData(ContourData* contourData);
    ContourData* getContourData(int index);

    float height = 0, width = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    std::string name;
    duroz2d::Vector<ContourData*> contourDataList;
};
DUROZ_REF_AT_OFFSET_ZERO(TextureData);

}  // namespace durozstudio
