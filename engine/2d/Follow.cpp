#include "engine/2d/Follow.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace duroz2d {

Follow* Follow::create(Node* followedNode, const Rect& rect) { return createWithOffset(followedNode, 0.0f, 0.0f, rect); }

Follow* Follow::createWithOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect) {
    auto* follow = new Follow();
    if (!follow->initWithTargetAndOffset(followedNode, xOffset, yOffset, rect)) {
        delete follow;
        return nullptr;
    }
    follow->autorelease();
    return follow;
}

Follow::~Follow() { DUROZ_SAFE_RELEASE(_followedNode); }

Size Follow::viewSize() { return Size(960.0f, 640.0f); }

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
    return initWithTargetAndOffset(followedNode, 0.0f, 0.0f, rect);
}

bool Follow::initWithTargetAndOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect) {
    if (!followedNode) {
        log("Follow: no node to follow");
        return false;
    }
    if (followedNode != _followedNode) {
        followedNode->retain();
        DUROZ_SAFE_RELEASE(_followedNode);
        _followedNode = followedNode;
    }
    _worldRect = rect;
    _boundarySet = !rect.equals(Rect::ZERO);
    _boundaryFullyCovered = false;
    const Size view = viewSize();
    _fullScreenSize = Vec2(view.width, view.height);
    _offsetX = xOffset;
    _offsetY = yOffset;
    _halfScreenSize = _fullScreenSize * 0.5f + Vec2(xOffset, yOffset);
    if (_boundarySet) {
        _leftBoundary = -((rect.origin.x + rect.size.width) - _fullScreenSize.x);
        _rightBoundary = -rect.origin.x;
        _topBoundary = -rect.origin.y;
        _bottomBoundary = -((rect.origin.y + rect.size.height) - _fullScreenSize.y);
        // A world smaller than the view: it stays centred on that axis.
        if (_rightBoundary < _leftBoundary) {
            _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) / 2.0f;
        }
        if (_topBoundary < _bottomBoundary) {
            _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) / 2.0f;
        }
        _boundaryFullyCovered = _topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary;
    }
    return true;
}

Follow* Follow::clone() const {
    return _followedNode ? createWithOffset(_followedNode, _offsetX, _offsetY, _worldRect) : nullptr;
}

Follow* Follow::reverse() const { return clone(); }

void Follow::step(float dt) {
    if (!_target || !_followedNode) {
        return;
    }
    const Vec2 place = _halfScreenSize - _followedNode->getPosition();
    if (!_boundarySet) {
        _target->setPosition(place);
        return;
    }
    if (_boundaryFullyCovered) {
        return;
    }
    _target->setPosition(Vec2(std::max(_leftBoundary, std::min(place.x, _rightBoundary)),
                              std::max(_bottomBoundary, std::min(place.y, _topBoundary))));
}

bool Follow::isDone() const { return !_followedNode || !_followedNode->isRunning(); }

void Follow::stop() { Action::stop(); }

}  // namespace duroz2d
