#pragma once
#include <functional>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/math/Geometry.h"

namespace duroz2d {
class Event;
class Image;
class Label;
class Sprite;
class Touch;
}  // namespace duroz2d

// Nine anchor points of the GL view's visible rectangle, refreshed from the
// view on every call.
class VisibleArea {
public:
    static void refresh();
    static duroz2d::Rect getVisibleRect();
    static duroz2d::Vec2 center();
    static duroz2d::Vec2 left();
    static duroz2d::Vec2 right();
    static duroz2d::Vec2 top();
    static duroz2d::Vec2 bottom();
    static duroz2d::Vec2 leftTop();
    static duroz2d::Vec2 rightTop();
    static duroz2d::Vec2 leftBottom();
    static duroz2d::Vec2 rightBottom();

private:
    static duroz2d::Rect s_rect;
};

// The screen shown while the runtime waits for a development tool: the
// background, a pulsing play button that starts the project without the
// tool, the address, the versions, and the name of the file received last.
class ConnectWaitLayer : public duroz2d::Layer {
public:
    // The play button runs `play`: the runtime engine hands down its start.
    static ConnectWaitLayer* create(std::function<void()> play);

    ~ConnectWaitLayer() override;
    void update(float elapsed) override;

    bool onPlayTouchBegan(duroz2d::Touch* touch, duroz2d::Event* event);
    void onPlayTouchEnded(duroz2d::Touch* touch, duroz2d::Event* event);

    duroz2d::Label* getStatusLabel() const { return _statusLabel; }
    duroz2d::Label* getAddressLabel() const { return _addressLabel; }
    duroz2d::Label* getVersionLabel() const { return _versionLabel; }
    duroz2d::Sprite* getPlayButton() const { return _playButton; }
    duroz2d::Sprite* getShine() const { return _shine; }

private:
    ConnectWaitLayer() = default;
    bool init() override;
    bool hits(duroz2d::Touch* touch, duroz2d::Event* event) const;

    duroz2d::Image* _backgroundImage = nullptr;
    duroz2d::Image* _playImage = nullptr;
    duroz2d::Image* _shineImage = nullptr;
    duroz2d::Label* _statusLabel = nullptr;
    duroz2d::Label* _addressLabel = nullptr;
    duroz2d::Label* _versionLabel = nullptr;
    duroz2d::Sprite* _playButton = nullptr;
    duroz2d::Sprite* _shine = nullptr;
    std::function<void()> _play;
};
DUROZ_REF_AT_OFFSET_ZERO(ConnectWaitLayer);
