#include "engine/2d/ClippingNode.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {

namespace {

// The stencil bit of the innermost clipping node whose commands are
// running; -1 outside every one. Only the render thread touches it.
int g_stencilLayer = -1;
bool g_toldNoStencil = false;
bool g_toldTooDeep = false;

// The scissor rectangles (in view points) of the clipping rectangles whose
// commands are running, innermost last.
std::vector<Rect> g_scissors;
bool g_scissorWasOn = false;
Rect g_scissorBefore;

// Keeps a node's command pool for the frame the renderer is in.
template <class Pass>
Pass* nextPass(Renderer* renderer, std::vector<std::unique_ptr<Pass>>& passes, size_t& used, uint64_t& frame) {
    if (renderer->getEmptiedCount() != frame) {
        frame = renderer->getEmptiedCount();
        used = 0;
    }
    if (used == passes.size()) {
        passes.push_back(std::make_unique<Pass>());
    }
    return passes[used++].get();
}

// The rectangle's transformed corners' bounds.
Rect transformedBounds(const Mat4& transform, const Rect& rect) {
    Vec3 corners[4] = {Vec3(rect.getMinX(), rect.getMinY(), 0), Vec3(rect.getMaxX(), rect.getMinY(), 0),
                       Vec3(rect.getMinX(), rect.getMaxY(), 0), Vec3(rect.getMaxX(), rect.getMaxY(), 0)};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec3& corner : corners) {
        transform.transformPoint(&corner);
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

ClippingNode* ClippingNode::create() { return initAndAutorelease(new ClippingNode()); }

ClippingNode* ClippingNode::create(Node* stencil) {
    return initAndAutorelease(new ClippingNode(), [stencil](ClippingNode* made) { return made->init(stencil); });
}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        _stencil->release();
    }
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    _alphaThreshold = 1.0f;
    _inverted = false;
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) {
        return;
    }
    if (stencil) {
        stencil->retain();
        if (_running) {
            stencil->onEnter();
        }
    }
    if (_stencil) {
        if (_running) {
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) {
        _stencil->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) {
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) {
        _stencil->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) {
        _stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::applyAlphaThreshold(Node* node) {
    // Textured stencils discard their pixels of no greater alpha.
    if (dynamic_cast<Sprite*>(node)) {
        GLProgram* program =
            GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV);
        if (program) {
            if (node->getGLProgram() != program) {
                node->setGLProgramState(GLProgramState::create(program));
            }
            node->getGLProgramState()->setUniformFloat("CC_alpha_value", _alphaThreshold);
        }
    }
    for (Node* child : node->getChildren()) {
        applyAlphaThreshold(child);
    }
}

void ClippingNode::visitChildren(Renderer* renderer, uint32_t flags) {
    sortAllChildren();
    ssize_t i = 0;
    for (; i < _children.size() && _children.at(i)->getLocalZOrder() < 0; ++i) {
        _children.at(i)->visit(renderer, _modelViewTransform, flags);
    }
    draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) {
        _children.at(i)->visit(renderer, _modelViewTransform, flags);
    }
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || !hasContent()) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    if (!_stencil || !_stencil->isVisible()) {
        // Nothing to show through: an inverted node shows everything.
        if (_inverted) {
            visitChildren(renderer, parentFlags);
        }
        return;
    }
    if (!renderer) {
        return;
    }
    Pass* pass = nextPass(renderer, _passes, _passesUsed, _poolFrame);
    renderer->retainUntilRendered(this);
    pass->group.init(_globalZOrder);
    renderer->addCommand(&pass->group);
    renderer->pushGroup(pass->group.getRenderQueueID());

    pass->before.init(_globalZOrder);
    Rect bounds;
    const bool bounded = stencilBounds(&bounds);
    pass->before.func = [this, bounded, bounds] { onBeforeVisit(bounded, bounds); };
    renderer->addCommand(&pass->before);
    if (_alphaThreshold < 1.0f) {
        applyAlphaThreshold(_stencil);
    }
    _stencil->visit(renderer, _modelViewTransform, parentFlags);
    pass->afterStencil.init(_globalZOrder);
    pass->afterStencil.func = [this] { onAfterDrawStencil(); };
    renderer->addCommand(&pass->afterStencil);

    visitChildren(renderer, parentFlags);

    pass->after.init(_globalZOrder);
    pass->after.func = [this, bounded, bounds] { onAfterVisit(bounded, bounds); };
    renderer->addCommand(&pass->after);
    renderer->popGroup();
}

// Clears the bits of the stencil mask to the value: within the bounds alone
// when bounded (and no scissor is on), else as far as the scissor lets.
static void clearStencilBit(GLint value, bool bounded, const Rect& bounds) {
    GL::clearStencil(value);
    if (!bounded || GL::isEnabled(GL_SCISSOR_TEST)) {
        GL::clear(GL_STENCIL_BUFFER_BIT);
        return;
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    const float sx = view ? view->getScaleX() : 1.0f;
    const float sy = view ? view->getScaleY() : 1.0f;
    const Vec2 origin = view ? view->getViewPortRect().origin : Vec2::ZERO;
    const int x = int(std::floor(bounds.getMinX() * sx + origin.x)) - 1;
    const int y = int(std::floor(bounds.getMinY() * sy + origin.y)) - 1;
    const int w = int(std::ceil(bounds.size.width * sx)) + 3;
    const int h = int(std::ceil(bounds.size.height * sy)) + 3;
    GL::enable(GL_SCISSOR_TEST);
    GL::scissor(x, y, std::max(w, 0), std::max(h, 0));
    GL::clear(GL_STENCIL_BUFFER_BIT);
    GL::disable(GL_SCISSOR_TEST);
}

bool ClippingNode::stencilBounds(Rect* bounds) const {
    if (_inverted || _stencil->getChildrenCount() > 0) {
        return false;
    }
    *bounds = transformedBounds(_modelViewTransform, _stencil->getBoundingBox());
    return true;
}

void ClippingNode::onBeforeVisit(bool bounded, const Rect& bounds) {
    _layer = -1;
    if (!GL::isContextCurrent()) {
        return;
    }
    const int bits = GL::getStencilBits();
    if (bits <= 0) {
        if (!g_toldNoStencil) {
            g_toldNoStencil = true;
            log("ClippingNode: the context has no stencil bits; nothing is clipped");
        }
        return;
    }
    const int layer = g_stencilLayer + 1;
    if (layer >= bits || layer >= 8) {
        if (!g_toldTooDeep) {
            g_toldTooDeep = true;
            log("ClippingNode: clipping nodes nest deeper than the %d stencil bits; the deeper ones clip nothing",
                std::min(bits, 8));
        }
        return;
    }
    g_stencilLayer = layer;
    _layer = layer;
    const GLuint mask = 1u << layer;
    GL::enable(GL_STENCIL_TEST);
    // This node's bit starts clear (inverted: set) everywhere...
    GL::stencilMask(mask);
    clearStencilBit(_inverted ? 0xFF : 0, bounded, bounds);
    // ...and the stencil's pixels, which draw no colour, flip it.
    GL::stencilFunc(GL_NEVER, int(mask), mask);
    GL::stencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    GL::depthMask(false);
}

void ClippingNode::onAfterDrawStencil() {
    if (_layer < 0) {
        return;
    }
    // Drawn where this bit and every enclosing node's bit are set.
    const GLuint mask = 1u << _layer;
    const GLuint below = mask | (mask - 1);
    GL::depthMask(true);
    GL::stencilFunc(GL_EQUAL, int(below), below);
    GL::stencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterVisit(bool bounded, const Rect& bounds) {
    if (_layer < 0) {
        return;
    }
    // The bit goes back to 0 wherever this node may have set it, so that a
    // node clearing only its bounds next finds it 0 everywhere else.
    GL::stencilMask(1u << _layer);
    clearStencilBit(0, bounded, bounds);
    g_stencilLayer = _layer - 1;
    GL::stencilMask(0xFF);
    if (g_stencilLayer < 0) {
        GL::disable(GL_STENCIL_TEST);
    } else {
        const GLuint mask = 1u << g_stencilLayer;
        const GLuint below = mask | (mask - 1);
        GL::stencilFunc(GL_EQUAL, int(below), below);
        GL::stencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    _layer = -1;
}

// ---- ClippingRectangleNode ----

ClippingRectangleNode* ClippingRectangleNode::create() { return initAndAutorelease(new ClippingRectangleNode()); }

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    ClippingRectangleNode* node = create();
    if (node) {
        node->setClippingRegion(clippingRegion);
    }
    return node;
}

static void applyScissor(const Rect& rect) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view) {
        view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    } else {
        GL::enable(GL_SCISSOR_TEST);
        GL::scissor(int(rect.origin.x), int(rect.origin.y), int(rect.size.width), int(rect.size.height));
    }
}

void ClippingRectangleNode::onBeforeVisit(const Rect& worldRegion) {
    Rect region = worldRegion;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (g_scissors.empty()) {
        g_scissorWasOn = view ? view->isScissorEnabled() : GL::isEnabled(GL_SCISSOR_TEST);
        g_scissorBefore = view && g_scissorWasOn ? view->getScissorRect() : Rect::ZERO;
        if (view && g_scissorWasOn) {
            g_scissors.push_back(g_scissorBefore);
        }
    }
    if (!g_scissors.empty()) {
        const Rect& outer = g_scissors.back();
        const float x0 = std::max(region.getMinX(), outer.getMinX());
        const float y0 = std::max(region.getMinY(), outer.getMinY());
        const float x1 = std::min(region.getMaxX(), outer.getMaxX());
        const float y1 = std::min(region.getMaxY(), outer.getMaxY());
        region = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    g_scissors.push_back(region);
    GL::enable(GL_SCISSOR_TEST);
    applyScissor(region);
}

void ClippingRectangleNode::onAfterVisit() {
    if (!g_scissors.empty()) {
        g_scissors.pop_back();
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    const bool onlyTheOneBefore = view && g_scissorWasOn && g_scissors.size() == 1;
    if (!g_scissors.empty() && !onlyTheOneBefore) {
        applyScissor(g_scissors.back());
        return;
    }
    if (onlyTheOneBefore) {
        applyScissor(g_scissorBefore);
        g_scissors.clear();
        return;
    }
    if (view) {
        view->disableScissor();
    }
    if (!g_scissorWasOn) {
        GL::disable(GL_SCISSOR_TEST);
    }
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) {
        return;
    }
    if (!_clippingEnabled || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    // The region in view points.
    const Rect world = transformedBounds(transform, _clippingRegion);

    Pass* pass = nextPass(renderer, _passes, _passesUsed, _poolFrame);
    renderer->retainUntilRendered(this);
    pass->group.init(_globalZOrder);
    renderer->addCommand(&pass->group);
    renderer->pushGroup(pass->group.getRenderQueueID());
    pass->before.init(_globalZOrder);
    pass->before.func = [this, world] { onBeforeVisit(world); };
    renderer->addCommand(&pass->before);
    Node::visit(renderer, parentTransform, parentFlags);
    pass->after.init(_globalZOrder);
    pass->after.func = [this] { onAfterVisit(); };
    renderer->addCommand(&pass->after);
    renderer->popGroup();
}

}  // namespace duroz2d
