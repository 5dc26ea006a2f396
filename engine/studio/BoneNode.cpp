#include "engine/studio/BoneNode.h"

#include <algorithm>

#include "engine/studio/SkeletonNode.h"

namespace durozstudio {
namespace timeline {

using duroz2d::Node;

BoneNode* BoneNode::create() { return initAndAutorelease(new BoneNode()); }

BoneNode* BoneNode::create(int length) {
    BoneNode* bone = initAndAutorelease(new BoneNode());
    if (bone) {
        bone->setDebugDrawLength(static_cast<float>(length));
    }
    return bone;
}

BoneNode::BoneNode() = default;

BoneNode::~BoneNode() { DUROZ_SAFE_RELEASE(_debugDraw); }

bool BoneNode::init() {
    if (!Node::init()) {
        return false;
    }
    if (!_debugDraw) {
        _debugDraw = duroz2d::DrawNode::create();
        DUROZ_SAFE_RETAIN(_debugDraw);
    }
    return _debugDraw != nullptr;
}

void BoneNode::adopt(Node* child) {
    if (!child || child->getParent() != this) {
        return;
    }
    if (auto* bone = dynamic_cast<BoneNode*>(child)) {
        _childBones.pushBack(bone);
    } else if (!_boneSkins.contains(child)) {
        _boneSkins.pushBack(child);
    }
}

void BoneNode::addChild(Node* child, int localZOrder, int tag) {
    Node::addChild(child, localZOrder, tag);
    adopt(child);
}

void BoneNode::addChild(Node* child, int localZOrder, const std::string& name) {
    Node::addChild(child, localZOrder, name);
    adopt(child);
}

void BoneNode::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == this) {
        if (auto* bone = dynamic_cast<BoneNode*>(child)) {
            _childBones.eraseObject(bone);
        } else {
            _boneSkins.eraseObject(child);
        }
    }
    Node::removeChild(child, cleanup);
}

duroz2d::Vector<BoneNode*> BoneNode::getAllSubBones() const {
    duroz2d::Vector<BoneNode*> all;
    std::vector<BoneNode*> stack(_childBones.rbegin(), _childBones.rend());
    while (!stack.empty()) {
        BoneNode* bone = stack.back();
        stack.pop_back();
        all.pushBack(bone);
        stack.insert(stack.end(), bone->_childBones.rbegin(), bone->_childBones.rend());
    }
    return all;
}

SkeletonNode* BoneNode::getRootSkeletonNode() const {
    SkeletonNode* root = nullptr;
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* skeleton = dynamic_cast<SkeletonNode*>(node)) {
            root = skeleton;
        } else if (!dynamic_cast<BoneNode*>(node)) {
            break;
        }
    }
    return root;
}

void BoneNode::addSkin(Node* skin, bool display, bool hideOthers) {
    if (!skin) {
        return;
    }
    if (skin->getParent() != this) {
        addChild(skin);
    }
    if (skin->getParent() != this) {
        return;
    }
    if (display) {
        displaySkin(skin, hideOthers);
    } else {
        skin->setVisible(false);
    }
}

void BoneNode::addSkin(Node* skin, bool display) { addSkin(skin, display, false); }

void BoneNode::displaySkin(Node* skin, bool hideOthers) {
    for (Node* own : _boneSkins) {
        if (own == skin) {
            own->setVisible(true);
        } else if (hideOthers) {
            own->setVisible(false);
        }
    }
}

void BoneNode::displaySkin(const std::string& skinName, bool hideOthers) {
    for (Node* own : _boneSkins) {
        if (own->getName() == skinName) {
            own->setVisible(true);
        } else if (hideOthers) {
            own->setVisible(false);
        }
    }
}

duroz2d::Vector<Node*> BoneNode::getVisibleSkins() const {
    duroz2d::Vector<Node*> visible;
    for (Node* skin : _boneSkins) {
        if (skin->isVisible()) {
            visible.pushBack(skin);
        }
    }
    return visible;
}

duroz2d::Vector<Node*> BoneNode::getAllSubSkins() const {
    duroz2d::Vector<Node*> skins;
    for (BoneNode* bone : getAllSubBones()) {
        skins.pushBack(bone->_boneSkins);
    }
    return skins;
}

duroz2d::Rect BoneNode::getVisibleSkinsRect() const {
    bool first = true;
    duroz2d::Rect box;
    for (Node* skin : _boneSkins) {
        if (!skin->isVisible()) {
            continue;
        }
        const duroz2d::Rect r = skin->getBoundingBox();
        if (first) {
            box = r;
            first = false;
            continue;
        }
        const float minX = std::min(box.getMinX(), r.getMinX());
        const float minY = std::min(box.getMinY(), r.getMinY());
        const float maxX = std::max(box.getMaxX(), r.getMaxX());
        const float maxY = std::max(box.getMaxY(), r.getMaxY());
        box = duroz2d::Rect(minX, minY, maxX - minX, maxY - minY);
    }
    return box;
}

void BoneNode::setBlendFunc(const duroz2d::BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    for (Node* skin : _boneSkins) {
        if (auto* blended = dynamic_cast<duroz2d::BlendProtocol*>(skin)) {
            blended->setBlendFunc(blendFunc);
        }
    }
}

void BoneNode::draw(duroz2d::Renderer* renderer, const duroz2d::Mat4& transform, uint32_t flags) {
    if (!_debugDrawEnabled || !_debugDraw) {
        return;
    }
    // A bar from the origin along the x axis, the width across it.
    _debugDraw->clear();
    const float half = _width / 2;
    const duroz2d::Vec2 corners[] = {{0, -half}, {_length, -half}, {_length, half}, {0, half}};
    _debugDraw->drawSolidPoly(corners, 4, _color);
    _debugDraw->draw(renderer, transform, flags);
}

}  // namespace timeline
}  // namespace durozstudio
