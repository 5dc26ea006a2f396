#include "nodes/ButtonNode.h"

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInterval.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "nodes/VekHSLNode.h"
#include "nodes/VekSprite.h"

namespace duroz2d {
namespace brinmar {

namespace {

bool g_allButtonSoundsEnabled = true;

constexpr int kBackgroundTag = 1;
constexpr int kCentredChildTag = 2;

bool inTable(int id) { return id >= 0 && id < TouchNode::kMaxTouches; }

}  // namespace

ButtonNode* ButtonNode::create(const Size& size, int priority, uint8_t touchActionType) {
    return initAndAutorelease(new ButtonNode(),
                              [&](ButtonNode* button) { return button->initButton(size, priority, touchActionType); });
}

ButtonNode* ButtonNode::createWithNode(Node* node, int priority, uint8_t touchActionType) {
    return initAndAutorelease(new ButtonNode(), [&](ButtonNode* button) {
        return button->initButtonWithNode(node, priority, touchActionType);
    });
}

ButtonNode::~ButtonNode() {
    _clickCallback.set(nullptr);
    _eventHandler.set(nullptr);
    _holdHandler.set(nullptr);
}

bool ButtonNode::initButton(const Size& size, int priority, uint8_t touchActionType) {
    VekHSLNodeRGBA* draw = VekHSLNodeRGBA::create();
    if (!draw) {
        return false;
    }
    draw->setCascadeOpacityEnabled(true);
    draw->setContentSize(size);
    return initButtonWithNode(draw, priority, touchActionType);
}

bool ButtonNode::initButtonWithNode(Node* node, int priority, uint8_t touchActionType) {
    if (!node || !initTouchNode(priority, true)) {
        return false;
    }
    _drawNode = node;
    node->setScale(1.0f);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(node);
    setDelegate(this);
    setContentSize(node->getContentSize());
    _touchActionType = touchActionType;
    return true;
}

void ButtonNode::setContentSize(const Size& size) {
    Node::setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    if (_drawNode) {
        _drawNode->setContentSize(size);
        _drawNode->setPosition(centre);
        if (Node* centred = _drawNode->getChildByTag(kCentredChildTag)) {
            centred->setPosition(centre);
        }
    }
    if (_hasBackground && _backgroundSprite) {
        if (_backgroundScale9) {
            _backgroundSprite->setContentSize(size);
        } else {
            _backgroundSprite->setScaleContentSize(size.width, size.height, false);
        }
        _backgroundSprite->setPosition(centre);
    }
}

void ButtonNode::setBackgroundImage(const std::string& name, unsigned int scale9) {
    if (_hasBackground && _backgroundSprite) {
        _backgroundSprite->removeFromParentAndCleanup(true);
    }
    _hasBackground = false;
    _backgroundSprite = nullptr;
    if (name.empty() || !_drawNode) {
        return;
    }
    VekSprite* sprite = VekSprite::create(name, false);
    if (!sprite) {
        return;
    }
    const Size& size = getContentSize();
    if (scale9 == 0) {
        sprite->setScaleContentSize(size.width, size.height, false);
        _backgroundScale9 = false;
    } else {
        sprite->setScale9mode(static_cast<float>(scale9));
        sprite->setContentSize(size);
        _backgroundScale9 = true;
    }
    sprite->setPosition(Vec2(size.width / 2, size.height / 2));
    _drawNode->addChild(sprite, -1, kBackgroundTag);
    if (auto* hsl = dynamic_cast<VekHSLNode*>(_drawNode)) {
        VekHSLNode::recurSetHSL(sprite, hsl->getHValue(), hsl->getSValue(), hsl->getLValue(), 2);
    }
    _backgroundSprite = sprite;
    _hasBackground = true;
}

void ButtonNode::setCallback(ButtonDelegate* delegate, Ref* userObject) {
    _clickDelegate = delegate;
    setUserObject(userObject);
}

void ButtonNode::setDrawAnchor(float x, float y) {
    if (!_drawNode) {
        return;
    }
    _drawNode->setAnchorPoint(Vec2(x, y));
    _drawNode->setPosition(Vec2(getContentSize().width * x, getContentSize().height * y));
}

void ButtonNode::setEnable(bool enable) {
    if (enable == _enabled) {
        return;
    }
    _enabled = enable;
    if (_pressedCount != 0) {
        setPressedLook(enable);
    }
}

void ButtonNode::setFlippedX(bool flipped) {
    if (VekSprite* sprite = getBackgroundSprite()) {
        sprite->setFlippedX(flipped);
    }
}

void ButtonNode::setFlippedY(bool flipped) {
    if (VekSprite* sprite = getBackgroundSprite()) {
        sprite->setFlippedY(flipped);
    }
}

void ButtonNode::setGray(bool gray) {
    if (auto* draw = dynamic_cast<VekHSLNodeRGBA*>(_drawNode)) {
        draw->setSValue(gray ? -100 : 0);
    }
}

void ButtonNode::setHValue(int16_t hue) {
    if (VekSprite* sprite = getBackgroundSprite()) {
        sprite->setHValue(hue);
    }
}

void ButtonNode::setSValue(int16_t saturation) {
    if (VekSprite* sprite = getBackgroundSprite()) {
        sprite->setSValue(saturation);
    }
}

void ButtonNode::setLValue(int16_t lightness) {
    if (VekSprite* sprite = getBackgroundSprite()) {
        sprite->setLValue(lightness);
    }
}

void ButtonNode::setSoundEnable(bool enable) { g_allButtonSoundsEnabled = enable; }

bool ButtonNode::isSoundEnable() { return g_allButtonSoundsEnabled; }

bool ButtonNode::acceptThrownTouch(Touch* touch) { return isTouchThrowEnabled() && dispatchTouch(0, touch) == 1; }

// ---- touches ---------------------------------------------------------------

bool ButtonNode::onTouchBegin(int id, const Vec2&) {
    if (!inTable(id)) {
        return true;
    }
    _pressedTouches[static_cast<size_t>(id)] = true;
    ++_pressedCount;
    if (_enabled && _pressedCount == 1) {
        setPressedLook(true);
        if (_autoHoldTime > 0) {
            _holdFired = false;
            _holdCountdown = _autoHoldTime;
            scheduleUpdate();
        }
        sendButtonEvent(PRESSED);
    }
    return true;
}

void ButtonNode::onTouchMove(int id, const Vec2& position) {
    if (!inTable(id)) {
        return;
    }
    const Size& size = getContentSize();
    const bool outside = position.x < 0 || position.y < 0 || position.x > size.width || position.y > size.height;
    bool& pressing = _pressedTouches[static_cast<size_t>(id)];
    if (outside && pressing) {
        pressing = false;
        --_pressedCount;
        if (_enabled && _pressedCount == 0) {
            setPressedLook(false);
            if (_autoHoldTime > 0) {
                unscheduleUpdate();
            }
            sendButtonEvent(MOVED_OUT);
        }
    } else if (!outside && !pressing) {
        pressing = true;
        ++_pressedCount;
        if (_enabled && _pressedCount == 1) {
            setPressedLook(true);
            if (_autoHoldTime > 0) {
                _holdCountdown = _autoHoldTime;
                if (_autoHoldRepeat > 0 || !_holdFired) {
                    scheduleUpdate();
                }
            }
            sendButtonEvent(PRESSED_AGAIN);
        }
    }
}

void ButtonNode::onTouchEndOrCancel(int id, const Vec2&, bool cancelled) {
    if (!inTable(id)) {
        return;
    }
    // A click or an event may end in a script that drops the button.
    retain();
    bool& pressing = _pressedTouches[static_cast<size_t>(id)];
    if (pressing) {
        pressing = false;
        --_pressedCount;
        if (_enabled) {
            if (!_holdFired && !cancelled) {
                click();
            }
            sendButtonEvent(ENDED);
        }
    } else if (_enabled) {
        sendButtonEvent(ENDED_OUTSIDE);
    }
    if (_pressedCount == 0) {
        setPressedLook(false);
        if (_autoHoldTime > 0) {
            unscheduleUpdate();
        }
    }
    release();
}

void ButtonNode::update(float dt) {
    if (_autoHoldTime <= 0) {
        return;
    }
    _holdCountdown -= dt;
    if (_holdCountdown > 0) {
        return;
    }
    _holdFired = true;
    playSound();
    if (_clickDelegate) {
        _clickDelegate->onButtonClick(this, getUserObject());
    } else if (_holdHandler) {
        _holdHandler.invoke({});
    } else {
        _clickCallback.invoke({});
    }
    sendButtonEvent(HOLD);
    if (_autoHoldRepeat > 0) {
        _holdCountdown += _autoHoldRepeat;
    } else {
        unscheduleUpdate();
    }
}

void ButtonNode::click() {
    playSound();
    if (_clickDelegate) {
        _clickDelegate->onButtonClick(this, getUserObject());
    } else {
        _clickCallback.invoke({});
    }
}

void ButtonNode::playSound() {
    if (_touchActionType == 0 || !_soundEnabled || !g_allButtonSoundsEnabled) {
        return;
    }
    DurozDenshion::SimpleAudioEngine::getInstance()->playEffect(_soundFile.c_str(), false, 1.0f, 0.0f, 1.0f);
}

void ButtonNode::sendButtonEvent(int code) {
    if (_eventHandler) {
        _eventHandler.invoke({LuaValue::fromObject(this, "ButtonNode"), LuaValue::fromInt(code)});
    }
}

void ButtonNode::setPressedLook(bool pressed) {
    if (!_drawNode) {
        return;
    }
    auto* hsl = dynamic_cast<VekHSLNodeRGBA*>(_drawNode);
    switch (_touchActionType) {
        case 1:
            if (hsl) {
                hsl->setLValue(pressed ? 15 : 0);
            }
            _drawNode->stopAllActions();
            if (pressed) {
                _drawNode->runAction(EaseSineOut::create(ScaleTo::create(0.05f, 0.9f, 0.9f)));
            } else {
                _drawNode->setScale(1.0f);
            }
            break;
        case 2:
            _drawNode->stopAllActions();
            if (pressed) {
                _drawNode->runAction(EaseSineOut::create(ScaleTo::create(0.05f, 1.1f, 1.1f)));
            } else {
                _drawNode->setScale(1.0f);
            }
            break;
        default:
            break;
    }
}

}  // namespace brinmar
}  // namespace duroz2d
