#pragma once
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/studio/ArmatureDatas.h"

namespace durozstudio {

class Bone;
class Skin;

// One display of a bone: its data and the node that draws it (a skin, a
// nested armature, a particle system, a node given by a script).
class DecorativeDisplay : public duroz2d::Ref {
public:
    static DecorativeDisplay* create();
    ~DecorativeDisplay() override;

    void setDisplay(duroz2d::Node* display);
    duroz2d::Node* getDisplay() const { return _display; }
    void setDisplayData(DisplayData* data);
    DisplayData* getDisplayData() const { return _displayData; }

private:
    duroz2d::Node* _display = nullptr;
    DisplayData* _displayData = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(DecorativeDisplay);

// A bone's displays and which of them it shows (-1: none).
class DisplayManager : public duroz2d::Ref {
public:
    static DisplayManager* create(Bone* bone);
    DisplayManager() = default;
    ~DisplayManager() override;
    virtual bool init(Bone* bone);

    // An index at or past the end appends; one inside replaces that display.
    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(duroz2d::Node* display, int index);
    void removeDisplay(int index);
    const duroz2d::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }

    // -1 shows nothing; an index outside the list is refused (logged).
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);
    int getCurrentDisplayIndex() const { return _displayIndex; }

    duroz2d::Node* getDisplayRenderNode() const { return _displayRenderNode; }
    // The render node when it is a skin, else null.
    Skin* getDisplaySkin() const { return _displaySkin; }
    DisplayType getDisplayRenderNodeType() const { return _displayType; }

    void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    bool isForceChangeDisplay() const { return _forceChangeDisplay; }
    void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // Of the shown display, in the armature's space; zero without one.
    duroz2d::Size getContentSize() const;
    duroz2d::Rect getBoundingBox() const;
    duroz2d::Vec2 getAnchorPoint() const;
    duroz2d::Vec2 getAnchorPointInPoints() const;
    // Whether the world point lies on the shown display.
    bool containPoint(const duroz2d::Vec2& point);
    bool containPoint(float x, float y);

private:
    duroz2d::Node* makeRenderNode(DisplayData* data);
    void showRenderNode(duroz2d::Node* next);
    void place(DecorativeDisplay* display, int index);

    Bone* _bone = nullptr;  // the bone owns its manager
    duroz2d::Vector<DecorativeDisplay*> _decoDisplayList;
    int _displayIndex = -1;
    duroz2d::Node* _displayRenderNode = nullptr;
    Skin* _displaySkin = nullptr;
    DisplayType _displayType = CS_DISPLAY_MAX;
    bool _forceChangeDisplay = false;
    bool _visible = true;
};
DUROZ_REF_AT_OFFSET_ZERO(DisplayManager);

}  // namespace durozstudio
