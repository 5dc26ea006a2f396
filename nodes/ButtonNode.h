#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "nodes/TouchNode.h"

namespace duroz2d {
namespace brinmar {
class ButtonNode;
class VekSprite;
}  // namespace brinmar
}  // namespace duroz2d

// A native click receiver, called with the button and its user object;
// known to Lua by the type name "ButtonDelegate".
class ButtonDelegate {
public:
    virtual void onButtonClick(duroz2d::brinmar::ButtonNode* button, duroz2d::Ref* userObject) = 0;

protected:
    ~ButtonDelegate() = default;
};

namespace duroz2d {
namespace brinmar {

// The game's push button: a touch node that is its own delegate, showing a
// draw node with an optional background sprite. It presses, clicks (each
// pressing touch that ends inside clicks once), repeats while held
// (auto-hold, by the per-frame update only while a countdown runs) and
// reports events to Lua:
//   0 pressed, 1 pressed again (moved back in), 2 released by moving out,
//   3 a pressing touch ended, 4 a touch ended outside, 5 an auto-hold.
// A disabled button still takes its touches but shows and reports nothing.
class ButtonNode : public TouchNode, public TouchNodeDelegate {
public:
    enum Event { PRESSED = 0, PRESSED_AGAIN = 1, MOVED_OUT = 2, ENDED = 3, ENDED_OUTSIDE = 4, HOLD = 5 };

    static ButtonNode* create(const Size& size, int priority, uint8_t touchActionType);
    static ButtonNode* createWithNode(Node* node, int priority, uint8_t touchActionType);
    ~ButtonNode() override;

    void setContentSize(const Size& size) override;
    void update(float dt) override;
    bool acceptThrownTouch(Touch* touch) override;
    bool onTouchBegin(int id, const Vec2& position) override;
    void onTouchMove(int id, const Vec2& position) override;
    void onTouchEndOrCancel(int id, const Vec2& position, bool cancelled) override;

    virtual bool initButton(const Size& size, int priority, uint8_t touchActionType);
    virtual bool initButtonWithNode(Node* node, int priority, uint8_t touchActionType);

    Node* getDrawNode() const { return _drawNode; }
    void setBackgroundImage(const std::string& name, unsigned int scale9);
    void setBackgroundSound(const std::string& file) { _soundFile = file; }
    const std::string& getBackgroundSound() const { return _soundFile; }
    void setCallback(ButtonDelegate* delegate, Ref* userObject);
    void setScriptCallback(ScriptCallback* callback) { _clickCallback.set(callback); }
    void setControlHandler(ScriptCallback* callback) { _eventHandler.set(callback); }
    void setHoldHandler(ScriptCallback* callback) { _holdHandler.set(callback); }
    void setDrawAnchor(float x, float y);
    void setEnable(bool enable);
    bool isEnable() const { return _enabled; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    void setGray(bool gray);
    void setHValue(int16_t hue);
    void setSValue(int16_t saturation);
    void setLValue(int16_t lightness);
    void setAutoHoldTime(float seconds) { _autoHoldTime = seconds; }
    void setAutoHoldTimeTemp(float seconds) { _autoHoldRepeat = seconds; }
    void setInitSoundEnable(bool enable) { _soundEnabled = enable; }
    static void setSoundEnable(bool enable);
    static bool isSoundEnable();
    void setTouchActionType(uint8_t type) { _touchActionType = type; }
    uint8_t getTouchActionType() const { return _touchActionType; }

    VekSprite* getBackgroundSprite() const { return _hasBackground ? _backgroundSprite : nullptr; }
    int getPressedCount() const { return _pressedCount; }

protected:
    ButtonNode() = default;

private:
    void setPressedLook(bool pressed);
    void sendButtonEvent(int code);
    void click();
    void playSound();

    Node* _drawNode = nullptr;
    VekSprite* _backgroundSprite = nullptr;
    bool _hasBackground = false;
    bool _backgroundScale9 = false;
    uint8_t _touchActionType = 0;
    std::array<bool, kMaxTouches> _pressedTouches{};
    int _pressedCount = 0;
    bool _enabled = true;
    ButtonDelegate* _clickDelegate = nullptr;
    HeldScriptCallback _clickCallback;
    HeldScriptCallback _eventHandler;
    HeldScriptCallback _holdHandler;
    std::string _soundFile = "sounds/button.mp3";
    float _autoHoldTime = 0;
    float _autoHoldRepeat = 0;
    float _holdCountdown = 0;
    bool _holdFired = false;
    bool _soundEnabled = true;
};
DUROZ_REF_AT_OFFSET_ZERO(ButtonNode);

}  // namespace brinmar
}  // namespace duroz2d
