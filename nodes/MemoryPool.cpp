#include "nodes/MemoryPool.h"

#include <algorithm>
#include <typeinfo>

#include "engine/2d/ActionManager.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "nodes/FrameNames.h"
#include "nodes/VekParticleNode.h"
#include "nodes/VekSprite.h"

namespace duroz2d {
namespace brinmar {

namespace {

MemoryPool* g_pool = nullptr;

constexpr int kSpriteCapacity = 500;
constexpr int kNodeCapacity = 100;
constexpr int kActionCapacity = 1;

int initialCapacity(int stack) {
    switch (stack) {
        case MemoryPool::SPRITE:
            return kSpriteCapacity;
        case MemoryPool::PARTICLE_NODE:
        case MemoryPool::NODE:
            return kNodeCapacity;
        default:
            return kActionCapacity;
    }
}

template <class T>
bool isExactly(const Action* action) {
    return typeid(*action) == typeid(T);
}

// Whether the action is of the class the stack keeps: exactly that class,
// since a subclass (MoveTo of MoveBy, FadeOut of FadeTo) would come back
// re-initialised as its base.
bool ofStackClass(const Action* action, int stack) {
    switch (stack) {
        case MemoryPool::FADE_TO:
            return isExactly<FadeTo>(action);
        case MemoryPool::DELAY:
            return isExactly<DelayTime>(action);
        case MemoryPool::TINT_TO:
            return isExactly<TintTo>(action);
        case MemoryPool::SCALE_TO:
            return isExactly<ScaleTo>(action);
        case MemoryPool::MOVE_TO:
            return isExactly<MoveTo>(action);
        case MemoryPool::MOVE_BY:
            return isExactly<MoveBy>(action);
        case MemoryPool::BLINK:
            return isExactly<Blink>(action);
        case MemoryPool::SKEW_BY:
            return isExactly<SkewBy>(action);
        case MemoryPool::ROTATE_BY:
            return isExactly<RotateBy>(action);
        case MemoryPool::ROTATE_TO:
            return isExactly<RotateTo>(action);
        case MemoryPool::BEZIER_BY:
            return isExactly<BezierBy>(action);
        case MemoryPool::BEZIER_TO:
            return isExactly<BezierTo>(action);
        case MemoryPool::REMOVE:
            return isExactly<ActionRemove>(action);
        case MemoryPool::HIDE:
            return isExactly<Hide>(action);
        case MemoryPool::SHOW:
            return isExactly<Show>(action);
        case MemoryPool::SHAKE:
            return isExactly<ActionShake>(action);
        case MemoryPool::SEQUENCE:
            return isExactly<ActionSequence>(action);
        case MemoryPool::SPAWN:
            return isExactly<ActionSpawn>(action);
        default:
            return false;
    }
}

// A node handed out again: the look of a new one.
void resetNode(Node* node) {
    node->setColor(Color3B::WHITE);
    node->setOpacity(255);
    node->setRotation(0);
    node->setScale(1.0f);
    node->setVisible(true);
    node->setPosition(Vec2::ZERO);
    node->setAnchorPoint(Vec2::ZERO);
    node->setGlobalZOrder(0);
    node->setLocalZOrder(0);
}

}  // namespace

struct MemoryPool::Stack {
    int top = 0;
    int capacity = 0;
    Ref** items = nullptr;
};

MemoryPool* MemoryPool::getInstance() {
    if (!g_pool) {
        g_pool = new MemoryPool();
    }
    return g_pool;
}

void MemoryPool::destroyInstance() {
    MemoryPool* pool = g_pool;
    if (!pool) {
        return;
    }
    g_pool = nullptr;
    forgetPlainObjectInScripts(pool, "MemoryPool");
    delete pool;
}

MemoryPool::MemoryPool() {
    for (int i = 0; i < STACK_COUNT; ++i) {
        _stacks[i] = new Stack();
        _stacks[i]->capacity = initialCapacity(i);
        _stacks[i]->items = new Ref*[static_cast<size_t>(_stacks[i]->capacity)]();
    }
}

MemoryPool::~MemoryPool() {
    for (Stack* stack : _stacks) {
        for (int i = 0; i < stack->top; ++i) {
            stack->items[i]->release();
        }
        delete[] stack->items;
        delete stack;
    }
}

int MemoryPool::heldCount(StackId stack) const { return _stacks[stack]->top; }
int MemoryPool::capacityOf(StackId stack) const { return _stacks[stack]->capacity; }

void MemoryPool::pushObject(Ref* object, StackId id) {
    // An object given back twice would be handed out twice.
    if (!_held.insert(object).second) {
        return;
    }
    Stack* stack = _stacks[id];
    if (stack->top >= stack->capacity) {
        const int grown = stack->capacity * 2 + 2;
        auto** items = new Ref*[static_cast<size_t>(grown)]();
        std::copy(stack->items, stack->items + stack->top, items);
        delete[] stack->items;
        stack->items = items;
        stack->capacity = grown;
    }
    object->retain();
    stack->items[stack->top++] = object;
}

Ref* MemoryPool::popObject(StackId id) {
    Stack* stack = _stacks[id];
    if (stack->top == 0) {
        return nullptr;
    }
    Ref* object = stack->items[--stack->top];
    stack->items[stack->top] = nullptr;
    _held.erase(object);
    object->autorelease();
    return object;
}

template <class T>
T* MemoryPool::pop(StackId stack) {
    // Only objects of the stack's class were pushed on it.
    return static_cast<T*>(popObject(stack));
}

template <class T>
T* MemoryPool::tagged(T* action, StackId stack) {
    if (action) {
        action->setTag(kActionTagBase + (stack - FADE_TO));
    }
    return action;
}

void MemoryPool::removeFromParent(Node* node, bool removeFromParent) {
    if (removeFromParent) {
        node->removeFromParentAndCleanup(true);
    }
}

// ---- collecting ----------------------------------------------------------------

void MemoryPool::collectNode(Node* node, bool removeFromParent) {
    if (!node) {
        return;
    }
    // The node may be held by its parent alone: it stays alive through the
    // removal and the pushes below.
    node->retain();
    if (ActionManager* manager = node->getActionManager()) {
        collectActions(manager->getActionsOfTarget(node));
    }
    switch (node->getTag()) {
        case kNodeTag:
            if (typeid(*node) == typeid(Node)) {
                pushObject(node, NODE);
                if (node->getChildrenCount() > 0) {
                    const Vector<Node*> children = node->getChildren();
                    for (Node* child : children) {
                        collectNode(child, false);
                    }
                    node->removeAllChildrenWithCleanup(true);
                }
            }
            this->removeFromParent(node, removeFromParent);
            break;
        case kSpriteTag:
            if (auto* sprite = dynamic_cast<VekSprite*>(node)) {
                collectSprite(sprite, removeFromParent);
            } else {
                this->removeFromParent(node, removeFromParent);
            }
            break;
        case kParticleNodeTag:
            if (auto* particles = dynamic_cast<VekParticleNode*>(node)) {
                collectParticleNode(particles, removeFromParent);
            } else {
                this->removeFromParent(node, removeFromParent);
            }
            break;
        default:
            this->removeFromParent(node, removeFromParent);
            break;
    }
    node->release();
}

void MemoryPool::collectSprite(VekSprite* sprite, bool removeFromParent) {
    if (!sprite) {
        return;
    }
    sprite->clearDatas();
    pushObject(sprite, SPRITE);
    if (sprite->getChildrenCount() > 0) {
        const Vector<Node*> children = sprite->getChildren();
        for (Node* child : children) {
            if (auto* inner = dynamic_cast<VekSprite*>(child)) {
                collectSprite(inner, false);
            }
        }
        sprite->removeAllChildrenWithCleanup(true);
    }
    this->removeFromParent(sprite, removeFromParent);
}

void MemoryPool::collectParticleNode(VekParticleNode* node, bool removeFromParent) {
    if (!node) {
        return;
    }
    pushObject(node, PARTICLE_NODE);
    if (node->getChildrenCount() > 0) {
        node->removeAllChildrenWithCleanup(true);
    }
    this->removeFromParent(node, removeFromParent);
}

void MemoryPool::collectActions(const ChildActions* actions) {
    if (actions) {
        for (int i = 0; i < actions->count; ++i) {
            collectAction(actions->items[i]);
        }
    }
}

void MemoryPool::collectActions(const Vector<Action*>& actions) {
    for (Action* action : actions) {
        collectAction(action);
    }
}

void MemoryPool::collectAction(Action* action) {
    if (!action) {
        return;
    }
    const int stack = FADE_TO + (action->getTag() - kActionTagBase);
    if (stack < FADE_TO || stack > SPAWN || !ofStackClass(action, stack)) {
        return;
    }
    pushObject(action, static_cast<StackId>(stack));
    if (auto* container = dynamic_cast<ActionContainer*>(action)) {
        // Emptied before its children go back, so that a container among
        // its own descendants is not walked again.
        Vector<Action*> children;
        if (const ChildActions* record = container->getChildActions()) {
            for (int i = 0; i < record->count; ++i) {
                children.pushBack(record->items[i]);
            }
        }
        container->clearAll();
        collectActions(children);
    }
}

// ---- handing out ----------------------------------------------------------------

VekSprite* MemoryPool::createSprite(const std::string& name) {
    VekSprite* sprite = pop<VekSprite>(SPRITE);
    if (!sprite) {
        sprite = VekSprite::create(name, false);
    } else if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(lastPathPart(name))) {
        sprite->setSpriteFrame(frame);
    } else if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(name)) {
        const Size size = texture->getContentSize();
        sprite->setTexture(texture);
        sprite->setTextureRect(Rect(Vec2::ZERO, size), false, size);
    } else {
        pushObject(sprite, SPRITE);
        return nullptr;
    }
    if (!sprite) {
        return nullptr;
    }
    sprite->setActionManager(Director::getInstance()->getActionManager());
    sprite->setScheduler(Director::getInstance()->getScheduler());
    sprite->setTag(kSpriteTag);
    return sprite;
}

Node* MemoryPool::createNode() {
    Node* node = pop<Node>(NODE);
    if (node) {
        node->setContentSize(Size::ZERO);
        resetNode(node);
    } else {
        node = Node::create();
    }
    node->setTag(kNodeTag);
    return node;
}

VekParticleNode* MemoryPool::createParticleNode(const std::string& path, int maxParticles, float duration) {
    VekParticleNode* node = pop<VekParticleNode>(PARTICLE_NODE);
    if (node) {
        resetNode(node);
        if (!node->initWithJson(path, maxParticles, duration)) {
            return nullptr;
        }
    } else {
        node = VekParticleNode::createWithJson(path, maxParticles, duration);
    }
    if (node) {
        node->setTag(kParticleNodeTag);
    }
    return node;
}

template <class T, class... Args>
T* MemoryPool::reuseInterval(StackId stack, Args... args) {
    T* action = pop<T>(stack);
    if (action) {
        action->initWithDuration(args...);
    } else {
        action = T::create(args...);
    }
    return tagged(action, stack);
}

FadeTo* MemoryPool::createFadeTo(float duration, GLubyte opacity) {
    return reuseInterval<FadeTo>(FADE_TO, duration, opacity);
}

DelayTime* MemoryPool::createDelay(float duration) { return reuseInterval<DelayTime>(DELAY, duration); }

TintTo* MemoryPool::createTintTo(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    return reuseInterval<TintTo>(TINT_TO, duration, red, green, blue);
}

ScaleTo* MemoryPool::createScaleTo(float duration, float scaleX, float scaleY) {
    return reuseInterval<ScaleTo>(SCALE_TO, duration, scaleX, scaleY);
}

MoveTo* MemoryPool::createMoveTo(float duration, const Vec3& position) {
    return reuseInterval<MoveTo>(MOVE_TO, duration, position);
}

MoveBy* MemoryPool::createMoveBy(float duration, const Vec3& delta) {
    return reuseInterval<MoveBy>(MOVE_BY, duration, delta);
}

Blink* MemoryPool::createBlink(float duration, int blinks) { return reuseInterval<Blink>(BLINK, duration, blinks); }

SkewBy* MemoryPool::createSkewBy(float duration, float skewX, float skewY) {
    return reuseInterval<SkewBy>(SKEW_BY, duration, skewX, skewY);
}

RotateBy* MemoryPool::createRotateBy(float duration, float angle) {
    return reuseInterval<RotateBy>(ROTATE_BY, duration, angle);
}

RotateTo* MemoryPool::createRotateTo(float duration, float angle) {
    return reuseInterval<RotateTo>(ROTATE_TO, duration, angle, angle);
}

BezierBy* MemoryPool::createBezierBy(float duration, const ccBezierConfig& config) {
    return reuseInterval<BezierBy>(BEZIER_BY, duration, config);
}

BezierTo* MemoryPool::createBezierTo(float duration, const ccBezierConfig& config) {
    return reuseInterval<BezierTo>(BEZIER_TO, duration, config);
}

ActionRemove* MemoryPool::createRemove(bool cleanup) {
    ActionRemove* action = pop<ActionRemove>(REMOVE);
    if (action) {
        action->initWithCleanup(cleanup);
    } else {
        action = ActionRemove::create(cleanup);
    }
    return tagged(action, REMOVE);
}

Hide* MemoryPool::createHide() {
    Hide* action = pop<Hide>(HIDE);
    return tagged(action ? action : Hide::create(), HIDE);
}

Show* MemoryPool::createShow() {
    Show* action = pop<Show>(SHOW);
    return tagged(action ? action : Show::create(), SHOW);
}

ActionShake* MemoryPool::createShake(float duration, float strengthX, float strengthY) {
    ActionShake* action = pop<ActionShake>(SHAKE);
    if (action) {
        action->initWithStrength(duration, strengthX, strengthY);
    } else {
        action = ActionShake::create(duration, strengthX, strengthY);
    }
    return tagged(action, SHAKE);
}

ActionSequence* MemoryPool::createSequence(uint16_t capacity) {
    ActionSequence* action = pop<ActionSequence>(SEQUENCE);
    if (action) {
        action->initWithCapacity(capacity);
    } else {
        action = ActionSequence::create(capacity);
    }
    return tagged(action, SEQUENCE);
}

ActionSpawn* MemoryPool::createSpawn(uint16_t capacity) {
    ActionSpawn* action = pop<ActionSpawn>(SPAWN);
    if (action) {
        action->initWithCapacity(capacity);
    } else {
        action = ActionSpawn::create(capacity);
    }
    return tagged(action, SPAWN);
}

}  // namespace brinmar
}  // namespace duroz2d
