#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class Event;
class Renderer;
class Scene;
class Touch;
class VRIRenderer;

// How the design resolution fills the frame. Numbered as the engine
// numbers them; scripts pass these numbers.
enum class ResolutionPolicy {
    // Stretched to the frame: x and y scale apart.
    EXACT_FIT,
    // One scale, the larger: the frame is filled, the design area cropped.
    NO_BORDER,
    // One scale, the smaller: the whole design area shows, with borders.
    SHOW_ALL,
    // The frame height fits; the design width follows the frame's shape.
    FIXED_HEIGHT,
    // The frame width fits; the design height follows the frame's shape.
    FIXED_WIDTH,
    UNKNOWN,
};

// The bits asked of the GL context when a windowed view is made.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The surface the game is shown on: a frame in pixels, the design
// resolution the game is written for and how one maps onto the other, and
// the touches that arrive in frame pixels, handed to the event dispatcher
// in design points.
class GLView : public Ref {
public:
    // Closes the view; a windowed view closes its window.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    // Takes the view's GL context for the frame about to be drawn: a
    // desktop window may compose itself with another context between
    // frames. False when there is none to take.
    virtual bool makeContextCurrent() { return true; }
    virtual void setIMEKeyboardState(bool open) = 0;
    virtual bool windowShouldClose() { return false; }
    virtual void pollEvents() {}

    static void setGLContextAttrs(GLContextAttrs& glContextAttrs);
    static GLContextAttrs getGLContextAttrs();

    // Whoever runs the frames hears from every view through these: the
    // events a view makes go to the sink, and a view whose design size
    // changed is named to the listener. The director installs both when it
    // starts (its event dispatcher; its projection, which follows the design
    // size of its view). Without a sink the events go nowhere.
    static void setEventSink(std::function<void(Event*)> sink);
    static void setDesignSizeListener(std::function<void(GLView*)> listener);

    // The frame in pixels; a new frame maps the design resolution again.
    virtual Size getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float zoomFactor) {}
    virtual float getFrameZoomFactor() const { return 1.0f; }
    virtual void setCursorVisible(bool isVisible) {}
    virtual int getRetinaFactor() const { return 1; }
    virtual bool setContentScaleFactor(float scaleFactor) { return false; }
    virtual float getContentScaleFactor() const { return 1.0f; }
    virtual bool isRetinaDisplay() const { return false; }

    // Non-positive sizes are refused (logged), as is the UNKNOWN policy.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    // The part of the design area inside the frame: all of it but with
    // NO_BORDER, which crops.
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;

    // A rectangle in design points, as a pixel rectangle of the frame.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled() { return _scissorEnabled; }
    // The scissor in design points.
    virtual Rect getScissorRect() const;
    // Ends the scissor test.
    void disableScissor() { _scissorEnabled = false; }
    // The viewport, the design area placed in the frame, in pixels.
    const Rect& getViewPortRect() const { return _viewPortRect; }

    virtual void setViewName(const std::string& viewname) { _viewName = viewname; }
    const std::string& getViewName() const { return _viewName; }

    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Touches by the window's ids, positions in frame pixels (origin top
    // left); a touch with an unknown id is ignored except at its start.
    virtual void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
    // The touches now down.
    std::vector<Touch*> getAllTouches() const;

    // Drawing comes with the renderer; a null scene is ignored.
    void renderScene(Scene* scene, Renderer* renderer) {}
    void setVR(VRIRenderer* vrRenderer) { _vrImpl = vrRenderer; }
    VRIRenderer* getVR() const { return _vrImpl; }

protected:
    GLView() = default;
    ~GLView() override;

    // Maps the design resolution onto the frame: scales, then viewport.
    void updateDesignResolutionSize();
    // Frame pixels (origin top left) to design points in view coordinates.
    Vec2 toPoints(float x, float y) const;

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    Rect _scissorRect;  // in pixels
    bool _scissorEnabled = false;
    std::string _viewName;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    VRIRenderer* _vrImpl = nullptr;

private:
    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };
    void dispatchTouches(TouchPhase phase, int num, intptr_t ids[], float xs[], float ys[]);
    void designSizeChanged();

    struct ActiveTouch {
        intptr_t id;
        Touch* touch;  // retained
    };
    std::vector<ActiveTouch> _touches;
};
DUROZ_REF_AT_OFFSET_ZERO(GLView);

}  // namespace duroz2d
