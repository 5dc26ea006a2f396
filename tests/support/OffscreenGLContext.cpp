#include "tests/support/OffscreenGLContext.h"

#include <GL/glx.h>

#include "tests/support/TestDisplay.h"

namespace duroz2d {
namespace test {

OffscreenGLContext::OffscreenGLContext() {
    Display* display = openTestDisplay();
    if (!display) {
        return;
    }
    _display = display;
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                              GLX_RED_SIZE,      8,               GLX_GREEN_SIZE,  8,
                              GLX_BLUE_SIZE,     8,               GLX_ALPHA_SIZE,  8,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    if (!configs || count == 0) {
        if (configs) {
            XFree(configs);
        }
        return;
    }
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
    _pbuffer = glXCreatePbuffer(display, configs[0], pbufferAttributes);
    GLXContext context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    _context = context;
    _current = context && _pbuffer && glXMakeContextCurrent(display, _pbuffer, _pbuffer, context);
}

OffscreenGLContext::~OffscreenGLContext() {
    auto* display = static_cast<Display*>(_display);
    if (!display) {
        return;
    }
    glXMakeContextCurrent(display, None, None, nullptr);
    if (_context) {
        glXDestroyContext(display, static_cast<GLXContext>(_context));
    }
    if (_pbuffer) {
        glXDestroyPbuffer(display, _pbuffer);
    }
    XCloseDisplay(display);
}

}  // namespace test
}  // namespace duroz2d
