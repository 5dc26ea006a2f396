#include "engine/studio/DisplayManager.h"

#include <algorithm>

#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/studio/Armature.h"
#include "engine/studio/Bone.h"
#include "engine/studio/Skin.h"

namespace durozstudio {

using duroz2d::Node;
using duroz2d::Rect;
using duroz2d::Vec2;

namespace {
// Armatures shown in bones of armatures, at most this deep.
constexpr int kMaxNesting = 16;
}  // namespace

DecorativeDisplay* DecorativeDisplay::create() {
    auto* display = new DecorativeDisplay();
    display->autorelease();
    return display;
}

DecorativeDisplay::~DecorativeDisplay() {
    DUROZ_SAFE_RELEASE(_display);
    DUROZ_SAFE_RELEASE(_displayData);
}

void DecorativeDisplay::setDisplay(Node* display) {
    DUROZ_SAFE_RETAIN(display);
    DUROZ_SAFE_RELEASE(_display);
    _display = display;
}

void DecorativeDisplay::setDisplayData(DisplayData* data) {
    DUROZ_SAFE_RETAIN(data);
    DUROZ_SAFE_RELEASE(_displayData);
    _displayData = data;
}

DisplayManager* DisplayManager::create(Bone* bone) {
    auto* manager = new DisplayManager();
    if (!manager->init(bone)) {
        delete manager;
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

DisplayManager::~DisplayManager() {
    for (DecorativeDisplay* display : _decoDisplayList) {
        if (auto* skin = dynamic_cast<Skin*>(display->getDisplay())) {
            skin->setBone(nullptr);
        }
    }
}

bool DisplayManager::init(Bone* bone) {
    _bone = bone;
    return true;
}

Node* DisplayManager::makeRenderNode(DisplayData* data) {
    Armature* armature = _bone ? _bone->getArmature() : nullptr;
    switch (data->displayType) {
        case CS_DISPLAY_SPRITE: {
            Skin* skin = nullptr;
            if (duroz2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(data->displayName)) {
                skin = Skin::createWithSpriteFrameName(data->displayName);
            } else if (!data->displayName.empty()) {
                const std::string dir =
                    armature && armature->getArmatureData() ? armature->getArmatureData()->fileDirectory : "";
                const bool absolute = data->displayName[0] == '/';
                skin = Skin::create(absolute ? data->displayName : dir + data->displayName);
            }
            if (!skin) {
                duroz2d::log("DisplayManager: no sprite frame or image \"%s\"", data->displayName.c_str());
                return nullptr;
            }
            if (auto* sprite = dynamic_cast<SpriteDisplayData*>(data)) {
                skin->setSkinData(sprite->skinData);
            }
            skin->setBone(_bone);
            return skin;
        }
        case CS_DISPLAY_ARMATURE: {
            // An armature shown inside itself would nest without end.
            int depth = 0;
            for (Armature* outer = armature; outer; outer = outer->getParentBone()
                                                             ? outer->getParentBone()->getArmature()
                                                             : nullptr) {
                if (outer->getName() == data->displayName || ++depth >= kMaxNesting) {
                    duroz2d::log("DisplayManager: armature \"%s\" would nest inside itself or too deep; not shown",
                                 data->displayName.c_str());
                    return nullptr;
                }
            }
            return Armature::create(data->displayName, _bone);
        }
        case CS_DISPLAY_PARTICLE: {
            const std::string dir =
                armature && armature->getArmatureData() ? armature->getArmatureData()->fileDirectory : "";
            const bool absolute = !data->displayName.empty() && data->displayName[0] == '/';
            auto* particles = duroz2d::ParticleSystemQuad::create(absolute ? data->displayName : dir + data->displayName);
            if (!particles) {
                duroz2d::log("DisplayManager: no particle system from \"%s\"", data->displayName.c_str());
            }
            return particles;
        }
        default:
            return nullptr;
    }
}

void DisplayManager::place(DecorativeDisplay* display, int index) {
    if (index >= 0 && index < _decoDisplayList.size()) {
        _decoDisplayList.replace(index, display);
        if (index == _displayIndex) {
            _displayIndex = -1;
            changeDisplayWithIndex(index, true);
        }
    } else {
        _decoDisplayList.pushBack(display);
    }
}

void DisplayManager::addDisplay(DisplayData* displayData, int index) {
    if (!displayData) {
        return;
    }
    DecorativeDisplay* display = DecorativeDisplay::create();
    display->setDisplayData(displayData);
    display->setDisplay(makeRenderNode(displayData));
    place(display, index);
}

void DisplayManager::addDisplay(Node* node, int index) {
    if (!node) {
        return;
    }
    DisplayData* data = nullptr;
    if (auto* skin = dynamic_cast<Skin*>(node)) {
        auto* sprite = SpriteDisplayData::create();
        sprite->displayName = skin->getDisplayName();
        skin->setBone(_bone);
        data = sprite;
    } else if (auto* armature = dynamic_cast<Armature*>(node)) {
        auto* nested = ArmatureDisplayData::create();
        nested->displayName = armature->getName();
        armature->setParentBone(_bone);
        data = nested;
    } else {
        data = DisplayData::create();
    }
    DecorativeDisplay* display = DecorativeDisplay::create();
    display->setDisplayData(data);
    display->setDisplay(node);
    place(display, index);
}

void DisplayManager::removeDisplay(int index) {
    if (index < 0 || index >= _decoDisplayList.size()) {
        return;
    }
    if (index == _displayIndex) {
        changeDisplayWithIndex(-1, true);
    }
    _decoDisplayList.erase(index);
    if (_displayIndex > index) {
        --_displayIndex;
    }
}

// A particle display runs as a child of its bone, so that it moves on with
// the frames and emits where the bone is; the armature draws it.
void DisplayManager::showRenderNode(Node* next) {
    Node* previous = _displayRenderNode;
    if (previous == next || !_bone) {
        return;
    }
    if (dynamic_cast<duroz2d::ParticleSystem*>(previous) && previous->getParent() == _bone) {
        previous->removeFromParent();
    }
    if (dynamic_cast<duroz2d::ParticleSystem*>(next) && !next->getParent()) {
        _bone->addChild(next);
    }
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    if (index >= _decoDisplayList.size() || index < -1) {
        duroz2d::log("DisplayManager::changeDisplayWithIndex: no display %d", index);
        return;
    }
    _forceChangeDisplay = force;
    if (index == _displayIndex) {
        return;
    }
    _displayIndex = index;
    showRenderNode(index < 0 ? nullptr : _decoDisplayList.at(index)->getDisplay());
    if (index < 0) {
        _displayRenderNode = nullptr;
        _displaySkin = nullptr;
        _displayType = CS_DISPLAY_MAX;
        if (_bone) {
            _bone->setChildArmature(nullptr);
            _bone->refreshShownDisplay();
        }
        return;
    }
    DecorativeDisplay* display = _decoDisplayList.at(index);
    _displayRenderNode = display->getDisplay();
    _displaySkin = dynamic_cast<Skin*>(_displayRenderNode);
    _displayType = display->getDisplayData() ? display->getDisplayData()->displayType : CS_DISPLAY_MAX;
    if (_bone) {
        _bone->setChildArmature(dynamic_cast<Armature*>(_displayRenderNode));
        _bone->refreshShownDisplay();
        _bone->updateColor();
    }
    if (_displaySkin) {
        _displaySkin->updateArmatureTransform();
    }
}

void DisplayManager::setVisible(bool visible) {
    _visible = visible;
    if (_bone) {
        _bone->refreshShownDisplay();
    }
}

void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    for (ssize_t i = 0; i < _decoDisplayList.size(); ++i) {
        DisplayData* data = _decoDisplayList.at(i)->getDisplayData();
        if (data && data->displayName == name) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
    }
}

duroz2d::Size DisplayManager::getContentSize() const {
    return _displayRenderNode ? _displayRenderNode->getContentSize() : duroz2d::Size();
}

Rect DisplayManager::getBoundingBox() const {
    if (!_displayRenderNode) {
        return Rect();
    }
    Skin* skin = _displaySkin;
    if (skin) {
        skin->updateArmatureTransform();
    }
    const duroz2d::Mat4 transform = skin ? skin->getArmatureTransform()
                                         : (_bone ? _bone->getNodeToArmatureTransform() : duroz2d::Mat4::IDENTITY);
    const duroz2d::Size size = _displayRenderNode->getContentSize();
    const Vec2 corners[] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = transform.m[0] * corners[i].x + transform.m[4] * corners[i].y + transform.m[12];
        const float y = transform.m[1] * corners[i].x + transform.m[5] * corners[i].y + transform.m[13];
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec2 DisplayManager::getAnchorPoint() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPoint() : Vec2();
}

Vec2 DisplayManager::getAnchorPointInPoints() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPointInPoints() : Vec2();
}

bool DisplayManager::containPoint(const Vec2& point) {
    if (!_visible || !_displayRenderNode || !_bone) {
        return false;
    }
    Armature* armature = _bone->getArmature();
    const Vec2 local = armature ? armature->convertToNodeSpace(point) : point;
    return getBoundingBox().containsPoint(local);
}

bool DisplayManager::containPoint(float x, float y) { return containPoint(Vec2(x, y)); }

}  // namespace durozstudio
