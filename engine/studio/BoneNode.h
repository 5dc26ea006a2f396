#pragma once
#include <string>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Vector.h"

namespace durozstudio {
namespace timeline {

class SkeletonNode;

// A bone of a timeline skeleton: child bones are its bone-node children,
// skins are its other node children, shown or hidden by addSkin and
// displaySkin. With debug drawing on it draws itself as a bar of its width
// and length along its x axis, in its colour.
class BoneNode : public duroz2d::Node, public duroz2d::BlendProtocol {
public:
    static BoneNode* create();
    // A bone whose debug bar is that long.
    static BoneNode* create(int length);
    BoneNode();
    ~BoneNode() override;

    using Node::init;
    bool init() override;

    using Node::addChild;
    void addChild(duroz2d::Node* child, int localZOrder, int tag) override;
    void addChild(duroz2d::Node* child, int localZOrder, const std::string& name) override;
    void removeChild(duroz2d::Node* child, bool cleanup) override;

    const duroz2d::Vector<BoneNode*>& getChildBones() const { return _childBones; }
    // Every bone below, depth first.
    duroz2d::Vector<BoneNode*> getAllSubBones() const;
    SkeletonNode* getRootSkeletonNode() const;

    // Adds the skin as a child; display shows it (and with hideOthers hides
    // the bone's other skins), otherwise it is hidden.
    void addSkin(duroz2d::Node* skin, bool display, bool hideOthers);
    void addSkin(duroz2d::Node* skin, bool display);
    // Shows the skin of the bone (by node or name); hideOthers hides the rest.
    void displaySkin(duroz2d::Node* skin, bool hideOthers);
    void displaySkin(const std::string& skinName, bool hideOthers);
    const duroz2d::Vector<duroz2d::Node*>& getSkins() const { return _boneSkins; }
    duroz2d::Vector<duroz2d::Node*> getVisibleSkins() const;
    duroz2d::Vector<duroz2d::Node*> getAllSubSkins() const;
    // The visible skins' box in the bone's space.
    duroz2d::Rect getVisibleSkinsRect() const;

    void setBlendFunc(const duroz2d::BlendFunc& blendFunc) override;
    const duroz2d::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void setDebugDrawEnabled(bool enabled) { _debugDrawEnabled = enabled; }
    bool isDebugDrawEnabled() const { return _debugDrawEnabled; }
    void setDebugDrawLength(float length) { _length = length; }
    float getDebugDrawLength() const { return _length; }
    void setDebugDrawWidth(float width) { _width = width; }
    float getDebugDrawWidth() const { return _width; }
    void setDebugDrawColor(const duroz2d::Color4F& color) { _color = color; }
    const duroz2d::Color4F& getDebugDrawColor() const { return _color; }

    void draw(duroz2d::Renderer* renderer, const duroz2d::Mat4& transform, uint32_t flags) override;

protected:
    void adopt(duroz2d::Node* child);

    duroz2d::Vector<BoneNode*> _childBones;
    duroz2d::Vector<duroz2d::Node*> _boneSkins;
    duroz2d::BlendFunc _blendFunc = duroz2d::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _debugDrawEnabled = false;
    float _length = 50;
    float _width = 20;
    duroz2d::Color4F _color{0.0f, 0.0f, 1.0f, 1.0f};
    duroz2d::DrawNode* _debugDraw = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(BoneNode);

}  // namespace timeline
}  // namespace durozstudio
