#include "simulator/runtime/ConnectWaitLayer.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Director.h"
#include "engine/base/Event.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/Touch.h"
#include "engine/base/Version.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/LocalAddress.h"
#include "simulator/runtime/RuntimeHelpers.h"
#include "simulator/runtime/WaitScreenPictures.h"

using duroz2d::Rect;
using duroz2d::Vec2;

Rect VisibleArea::s_rect;

void VisibleArea::refresh() {
    if (duroz2d::GLView* view = duroz2d::Director::getInstance()->getOpenGLView()) {
        s_rect = view->getVisibleRect();
    }
}

Rect VisibleArea::getVisibleRect() {
    refresh();
    return s_rect;
}

Vec2 VisibleArea::center() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width / 2, s_rect.origin.y + s_rect.size.height / 2);
}

Vec2 VisibleArea::left() {
    refresh();
    return Vec2(s_rect.origin.x, s_rect.origin.y + s_rect.size.height / 2);
}

Vec2 VisibleArea::right() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width, s_rect.origin.y + s_rect.size.height / 2);
}

Vec2 VisibleArea::top() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width / 2, s_rect.origin.y + s_rect.size.height);
}

Vec2 VisibleArea::bottom() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width / 2, s_rect.origin.y);
}

Vec2 VisibleArea::leftTop() {
    refresh();
    return Vec2(s_rect.origin.x, s_rect.origin.y + s_rect.size.height);
}

Vec2 VisibleArea::rightTop() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width, s_rect.origin.y + s_rect.size.height);
}

Vec2 VisibleArea::leftBottom() {
    refresh();
    return s_rect.origin;
}

Vec2 VisibleArea::rightBottom() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width, s_rect.origin.y);
}

namespace {

duroz2d::Image* decoded(const EmbeddedPicture& picture) {
    auto* image = new duroz2d::Image();
    image->initWithImageData(picture.bytes, static_cast<ssize_t>(picture.size));
    return image;
}

duroz2d::Sprite* spriteOf(duroz2d::Image* image, const std::string& key) {
    duroz2d::Texture2D* texture = duroz2d::Director::getInstance()->getTextureCache()->addImage(image, key);
    duroz2d::Sprite* sprite = duroz2d::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    return sprite;
}

}  // namespace

ConnectWaitLayer* ConnectWaitLayer::create(std::function<void()> play) {
    auto* layer = new ConnectWaitLayer();
    layer->_play = std::move(play);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ConnectWaitLayer::init() {
    const bool landscape = ConfigJsonReader::getInstance()->isLandscape();
    duroz2d::GLView* view = duroz2d::Director::getInstance()->getOpenGLView();
    _backgroundImage = decoded(landscape ? kWaitBackgroundLandscape : kWaitBackgroundPortrait);
    if (view) {
        if (landscape) {
            view->setDesignResolutionSize(1280, 800, duroz2d::ResolutionPolicy::EXACT_FIT);
        } else {
            view->setDesignResolutionSize(800, 1280, duroz2d::ResolutionPolicy::FIXED_HEIGHT);
        }
    }
    duroz2d::Sprite* background = spriteOf(_backgroundImage, "play_background");
    background->setPosition(VisibleArea::center());
    addChild(background, 9000);

    _playImage = decoded(kWaitPlayButton);
    _playButton = spriteOf(_playImage, "play_enable");
    addChild(_playButton, 9999);

    _shineImage = decoded(kWaitShine);
    _shine = spriteOf(_shineImage, "shine");
    _shine->setOpacity(0);
    duroz2d::Vector<duroz2d::FiniteTimeAction*> pulse;
    pulse.pushBack(duroz2d::DelayTime::create(0.4f));
    pulse.pushBack(duroz2d::FadeTo::create(0.8f, 200));
    pulse.pushBack(duroz2d::FadeTo::create(0.8f, 255));
    pulse.pushBack(duroz2d::FadeTo::create(0.8f, 200));
    pulse.pushBack(duroz2d::FadeTo::create(0.8f, 0));
    pulse.pushBack(duroz2d::DelayTime::create(0.4f));
    _shine->runAction(duroz2d::RepeatForever::create(duroz2d::Sequence::create(pulse)));
    addChild(_shine, 9998);

    std::string address = getLocalIPv4Address();
    if (address.empty()) {
        address = "0.0.0.0";
    }
    _addressLabel = duroz2d::Label::createWithSystemFont("IP: " + address, "", 72, duroz2d::Size::ZERO,
                                                         duroz2d::TextHAlignment::LEFT, duroz2d::TextVAlignment::TOP);
    _addressLabel->setAnchorPoint(Vec2(0, 0));
    _addressLabel->setPosition(VisibleArea::leftTop().x + 72, VisibleArea::top().y - 200);
    addChild(_addressLabel, 9001);

    const std::string versions = std::string("runtimeVersion:") + runtimeVersionString() + " \nengineVersion:" +
                                 duroz2d::duroz2dVersion();
    _versionLabel = duroz2d::Label::createWithSystemFont(versions, "", 24);
    _versionLabel->setAnchorPoint(Vec2(0, 0));
    const float width = std::trunc(_versionLabel->getBoundingBox().size.width);
    _versionLabel->setPosition(VisibleArea::right().x - width, VisibleArea::rightBottom().y);
    _versionLabel->setHorizontalAlignment(duroz2d::TextHAlignment::LEFT);
    addChild(_versionLabel, 9002);

    _statusLabel = duroz2d::Label::createWithSystemFont("waiting for debugger to connect ...", "", 36);
    _statusLabel->setAnchorPoint(Vec2(0, 0));
    _statusLabel->setPosition(VisibleArea::leftTop().x + 72, _addressLabel->getPositionY() - 72);
    _statusLabel->setHorizontalAlignment(duroz2d::TextHAlignment::LEFT);
    addChild(_statusLabel, 9003);

    const Vec2 place = landscape ? Vec2(902, 400) : Vec2(400, 500);
    _playButton->setPosition(place);
    _shine->setPosition(place);

    auto* listener = duroz2d::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](duroz2d::Touch* touch, duroz2d::Event* event) {
        return onPlayTouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](duroz2d::Touch* touch, duroz2d::Event* event) {
        onPlayTouchEnded(touch, event);
    };
    duroz2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  _playButton);
    scheduleUpdate();
    return true;
}

ConnectWaitLayer::~ConnectWaitLayer() {
    for (duroz2d::Image* image : {_backgroundImage, _playImage, _shineImage}) {
        if (image) {
            image->release();
        }
    }
}

void ConnectWaitLayer::update(float) {
    const std::string name = FileServer::getInstance()->getCurrentFileName();
    if (!name.empty()) {
        _statusLabel->setString(name);
    }
}

bool ConnectWaitLayer::hits(duroz2d::Touch* touch, duroz2d::Event* event) const {
    duroz2d::Node* target = event->getCurrentTarget();
    if (!target) {
        return false;
    }
    const Vec2 inGL = duroz2d::Director::getInstance()->convertToGL(touch->getLocationInView());
    const Vec2 local = target->convertToNodeSpace(inGL);
    const duroz2d::Size size = target->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool ConnectWaitLayer::onPlayTouchBegan(duroz2d::Touch* touch, duroz2d::Event* event) {
    if (!hits(touch, event)) {
        return false;
    }
    duroz2d::Node* target = event->getCurrentTarget();
    target->stopAllActions();
    target->runAction(duroz2d::Sequence::createWithTwoActions(duroz2d::ScaleBy::create(0.05f, 0.9f),
                                                              duroz2d::ScaleTo::create(0.125f, 1.0f)));
    return true;
}

void ConnectWaitLayer::onPlayTouchEnded(duroz2d::Touch* touch, duroz2d::Event* event) {
    if (hits(touch, event) && _play) {
        _play();
    }
}
