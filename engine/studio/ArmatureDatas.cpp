#include "engine/studio/ArmatureDatas.h"

namespace durozstudio {

namespace {
// The element at the index, null outside the list (no assertion: scripts pass any index).
template <class T>
T* elementAt(const duroz2d::Vector<T*>& list, int index) {
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

// The data classes' create: construct, init when the class has one, autorelease.
template <class T>
T* autoreleased(T* data) {
    data->autorelease();
    return data;
}
template <class T>
T* initialised(T* data) {
    if (!data->init()) {
        delete data;
        return nullptr;
    }
    return autoreleased(data);
}
}  // namespace

BaseData* BaseData::create() { return autoreleased(new BaseData()); }

void BaseData::copy(const BaseData* node) {
    if (!node) {
        return;
    }
    x = node->x;
    y = node->y;
    zOrder = node->zOrder;
    skewX = node->skewX;
    skewY = node->skewY;
    scaleX = node->scaleX;
    scaleY = node->scaleY;
    tweenRotate = node->tweenRotate;
    isUseColorInfo = node->isUseColorInfo;
    a = node->a;
    r = node->r;
    g = node->g;
    b = node->b;
}

void BaseData::setColor(const duroz2d::Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

duroz2d::Color4B BaseData::getColor() {
    return duroz2d::Color4B(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
                            static_cast<GLubyte>(a));
}

DisplayData* DisplayData::create() { return autoreleased(new DisplayData()); }

std::string DisplayData::changeDisplayToTexture(const std::string& displayName) {
    const size_t dot = displayName.find_last_of('.');
    const size_t slash = displayName.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return displayName;
    }
    return displayName.substr(0, dot) + ".png";
}

void DisplayData::copy(DisplayData* displayData) {
    if (!displayData) {
        return;
    }
    displayName = displayData->displayName;
    displayType = displayData->displayType;
}

SpriteDisplayData* SpriteDisplayData::create() { return autoreleased(new SpriteDisplayData()); }

void SpriteDisplayData::copy(DisplayData* displayData) {
    DisplayData::copy(displayData);
    if (auto* sprite = dynamic_cast<SpriteDisplayData*>(displayData)) {
        skinData.copy(&sprite->skinData);
    }
}

ArmatureDisplayData* ArmatureDisplayData::create() { return autoreleased(new ArmatureDisplayData()); }

ParticleDisplayData* ParticleDisplayData::create() { return autoreleased(new ParticleDisplayData()); }

BoneData* BoneData::create() { return initialised(new BoneData()); }

bool BoneData::init() {
    displayDataList.clear();
    return true;
}

void BoneData::addDisplayData(DisplayData* displayData) {
    if (displayData) {
        displayDataList.pushBack(displayData);
    }
}

DisplayData* BoneData::getDisplayData(int index) { return elementAt(displayDataList, index); }

ArmatureData* ArmatureData::create() { return initialised(new ArmatureData()); }

bool ArmatureData::init() {
    boneDataDic.clear();
    _boneOrder.clear();
    return true;
}

void ArmatureData::addBoneData(BoneData* boneData) {
    if (!boneData) {
        return;
    }
    if (!boneDataDic.at(boneData->name)) {
        _boneOrder.push_back(boneData->name);
    }
    boneDataDic.insert(boneData->name, boneData);
}

BoneData* ArmatureData::getBoneData(const std::string& boneName) { return boneDataDic.at(boneName); }

FrameData* FrameData::create() { return autoreleased(new FrameData()); }

void FrameData::copy(const BaseData* baseData) {
    BaseData::copy(baseData);
    if (const auto* frame = dynamic_cast<const FrameData*>(baseData)) {
        frameID = frame->frameID;
        duration = frame->duration;
        isTween = frame->isTween;
        displayIndex = frame->displayIndex;
        blendFunc = frame->blendFunc;
        strEvent = frame->strEvent;
    }
}

MovementBoneData* MovementBoneData::create() { return initialised(new MovementBoneData()); }

bool MovementBoneData::init() {
    frameList.clear();
    return true;
}

void MovementBoneData::addFrameData(FrameData* frameData) {
    if (frameData) {
        frameList.pushBack(frameData);
    }
}

FrameData* MovementBoneData::getFrameData(int index) { return elementAt(frameList, index); }

MovementData* MovementData::create() { return autoreleased(new MovementData()); }

void MovementData::addMovementBoneData(MovementBoneData* movBoneData) {
    if (movBoneData) {
        movBoneDataDic.insert(movBoneData->name, movBoneData);
    }
}

MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) {
    return movBoneDataDic.at(boneName);
}

AnimationData* AnimationData::create() { return autoreleased(new AnimationData()); }

void AnimationData::addMovement(MovementData* movData) {
    if (!movData) {
        return;
    }
    if (!movementDataDic.at(movData->name)) {
        movementNames.push_back(movData->name);
    }
    movementDataDic.insert(movData->name, movData);
}

MovementData* AnimationData::getMovement(const std::string& movementName) {
    return movementDataDic.at(movementName);
}

ssize_t AnimationData::getMovementCount() { return movementDataDic.size(); }

ContourData* ContourData::create() { return initialised(new ContourData()); }

bool ContourData::init() {
    vertexList.clear();
    return true;
}

void ContourData::addVertex(const duroz2d::Vec2& vertex) { vertexList.push_back(vertex); }

TextureData* TextureData::create() { return initialised(new TextureData()); }

bool TextureData::init() {
    contourDataList.clear();
    return true;
}

void TextureData::addContourData(ContourData* contourData) {
    if (contourData) {
        contourDataList.pushBack(contourData);
    }
}

ContourData* TextureData::getContourData(int index) { return elementAt(contourDataList, index); }

}  // namespace durozstudio
