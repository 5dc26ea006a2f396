#include "tests/support/ScreenReader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "tests/support/TestDisplay.h"

namespace duroz2d {
namespace test {

namespace {

// Xlib's own handler ends the program on any error; the reader's calls
// answer empty instead while a reader lives.
int ignoreXError(Display*, XErrorEvent*) { return 0; }
XErrorHandler g_handlerBeforeReader = nullptr;

// How far up a colour mask's lowest bit sits.
int lowestBit(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1UL)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) {
        return 0;
    }
    const int shift = lowestBit(mask);
    const unsigned long top = mask >> shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255UL / top);
}

ScreenImage toScreenImage(XImage* image) {
    ScreenImage result;
    result.width = image->width;
    result.height = image->height;
    result.pixels.reserve(static_cast<size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            result.pixels.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                                    channel(pixel, image->blue_mask));
        }
    }
    return result;
}

}  // namespace

ScreenReader::ScreenReader() {
    _display = openTestDisplay();
    if (_display) {
        g_handlerBeforeReader = XSetErrorHandler(ignoreXError);
    }
}

ScreenReader::~ScreenReader() {
    if (_display) {
        XCloseDisplay(static_cast<Display*>(_display));
        XSetErrorHandler(g_handlerBeforeReader);
    }
}

std::string ScreenReader::titleOf(unsigned long window) const {
    auto* display = static_cast<Display*>(_display);
    std::string title;
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* bytes = nullptr;
        const Atom property = XInternAtom(display, name, False);
        if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &remaining, &bytes) == Success &&
            bytes) {
            if (format == 8) {
                title.assign(reinterpret_cast<const char*>(bytes), count);
            }
            XFree(bytes);
        }
        if (!title.empty()) {
            break;
        }
    }
    return title;
}

std::vector<unsigned long> ScreenReader::findWindows(const std::string& title) const {
    std::vector<unsigned long> found;
    auto* display = static_cast<Display*>(_display);
    if (!display) {
        return found;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return found;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            titleOf(children[i]) == title) {
            found.push_back(children[i]);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

ScreenImage ScreenReader::capture(unsigned long window) const {
    auto* display = static_cast<Display*>(_display);
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return {};
    }
    const Window root = DefaultRootWindow(display);
    int left = 0;
    int top = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child)) {
        return {};
    }
    const int right = std::min(left + attributes.width, DisplayWidth(display, DefaultScreen(display)));
    const int bottom = std::min(top + attributes.height, DisplayHeight(display, DefaultScreen(display)));
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (right <= left || bottom <= top) {
        return {};
    }
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    ScreenImage result = toScreenImage(image);
    XDestroyImage(image);
    return result;
}

}  // namespace test
}  // namespace duroz2d
