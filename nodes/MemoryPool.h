#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/math/Vec3.h"
#include "nodes/CustomActions.h"

namespace duroz2d {
class Node;
class Ref;
namespace brinmar {

class VekParticleNode;
class VekSprite;

// Used sprites, particle nodes, plain nodes and 18 kinds of actions kept
// for reuse, one stack each. What the pool hands out carries a pool tag
// naming the stack it returns to; collectNode gives a finished node back
// with its pooled actions (and the children of pooled sequences and
// spawns) and its pooled children. A tag sends an object to its stack only
// when the object is of the stack's class (an action of exactly that
// class); anything else is left to the engine. Main thread only.
class MemoryPool {
public:
    // The stacks, in order; an action's pool tag is kActionTagBase plus its
    // index from FADE_TO.
    enum StackId {
        SPRITE,
        PARTICLE_NODE,
        NODE,
        FADE_TO,
        DELAY,
        TINT_TO,
        SCALE_TO,
        MOVE_TO,
        MOVE_BY,
        BLINK,
        SKEW_BY,
        ROTATE_BY,
        ROTATE_TO,
        BEZIER_BY,
        BEZIER_TO,
        REMOVE,
        HIDE,
        SHOW,
        SHAKE,
        SEQUENCE,
        SPAWN,
        STACK_COUNT
    };
    static constexpr int kSpriteTag = -10000;
    static constexpr int kParticleNodeTag = -9999;
    static constexpr int kNodeTag = -9998;
    static constexpr int kActionTagBase = -10000;

    static MemoryPool* getInstance();
    // Deletes the singleton; a script's proxy of it reads as null after.
    static void destroyInstance();

    MemoryPool();
    virtual ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null does nothing. The node's actions go back first, then the node by
    // its tag; a node of no stack is only removed (with cleanup) when asked.
    void collectNode(Node* node, bool removeFromParent);
    void collectSprite(VekSprite* sprite, bool removeFromParent);
    void collectParticleNode(VekParticleNode* node, bool removeFromParent);
    // Pooled actions go back to their stacks (not stopped: removing their
    // node with cleanup stops them); sequences and spawns give back their
    // children and are emptied first. Null entries and others are skipped.
    void collectActions(const ChildActions* actions);
    void collectActions(const Vector<Action*>& actions);

    // Null when the stack had a sprite but neither a frame nor an image of
    // the name exists.
    VekSprite* createSprite(const std::string& name);
    Node* createNode();
    VekParticleNode* createParticleNode(const std::string& path, int maxParticles, float duration);
    FadeTo* createFadeTo(float duration, GLubyte opacity);
    DelayTime* createDelay(float duration);
    TintTo* createTintTo(float duration, GLubyte red, GLubyte green, GLubyte blue);
    ScaleTo* createScaleTo(float duration, float scaleX, float scaleY);
    MoveTo* createMoveTo(float duration, const Vec3& position);
    MoveBy* createMoveBy(float duration, const Vec3& delta);
    Blink* createBlink(float duration, int blinks);
    SkewBy* createSkewBy(float duration, float skewX, float skewY);
    RotateBy* createRotateBy(float duration, float angle);
    RotateTo* createRotateTo(float duration, float angle);
    BezierBy* createBezierBy(float duration, const ccBezierConfig& config);
    BezierTo* createBezierTo(float duration, const ccBezierConfig& config);
    ActionRemove* createRemove(bool cleanup = true);
    Hide* createHide();
    Show* createShow();
    ActionShake* createShake(float duration, float strengthX, float strengthY);
    ActionSequence* createSequence(uint16_t capacity);
    ActionSpawn* createSpawn(uint16_t capacity);

    // What a stack holds now, and its room.
    int heldCount(StackId stack) const;
    int capacityOf(StackId stack) const;

private:
    struct Stack;
    // Retains the object and puts it on top, growing a full stack to twice
    // its capacity plus 2; an object the pool holds already stays where it is.
    void pushObject(Ref* object, StackId stack);
    // The top object, autoreleased; null from an empty stack.
    Ref* popObject(StackId stack);
    // A popped object of the stack, or null when it is empty.
    template <class T>
    T* pop(StackId stack);
    // A popped interval action initialised with the arguments, else a new
    // one created with them; tagged.
    template <class T, class... Args>
    T* reuseInterval(StackId stack, Args... args);
    // The action with its pool tag.
    template <class T>
    T* tagged(T* action, StackId stack);
    void collectAction(Action* action);
    void removeFromParent(Node* node, bool removeFromParent);

    Stack* _stacks[STACK_COUNT];
    // Every object the stacks hold.
    std::unordered_set<const Ref*> _held;
};

}  // namespace brinmar
}  // namespace duroz2d
