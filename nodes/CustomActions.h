#pragma once
#include <cstdint>

#include "engine/2d/Action.h"
#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace duroz2d {
namespace brinmar {

// The game's own actions. None can be cloned or reversed (both give null).
// Sequence and spawn are built in steps, so that the pool can empty and
// refill them: create with a capacity, addChildAction, then ready before
// they run. Main thread only.

// The children of a sequence or spawn, each retained; the array grows to
// twice its capacity plus 2 when full.
struct ChildActions {
    int count = 0;
    int capacity = 0;
    FiniteTimeAction** items = nullptr;
};

class ChildActionList {
public:
    ChildActionList() = default;
    ~ChildActionList();
    ChildActionList(const ChildActionList&) = delete;
    ChildActionList& operator=(const ChildActionList&) = delete;

    // Keeps the children when the array already holds `capacity`; else a
    // new, empty array of that capacity.
    void reserveFresh(int capacity);
    void append(FiniteTimeAction* child);
    void clear();
    // Replaces a child, retaining the new one and releasing the old.
    void replace(int index, FiniteTimeAction* child);

    int count() const { return _record.count; }
    FiniteTimeAction* at(int index) const { return _record.items[index]; }
    const ChildActions* record() const { return _record.count ? &_record : nullptr; }

private:
    void freeArray();
    ChildActions _record;
};

// Keeps another node at the target's position plus an offset.
class ActionCarry : public ActionInterval {
public:
    static ActionCarry* create(float duration, Node* carried, const Vec2& offset);
    ~ActionCarry() override;
    bool initWithCarry(float duration, Node* carried, const Vec2& offset);

    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }
    void update(float t) override;

private:
    Node* _carriedNode = nullptr;
    Vec2 _carryOffset;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionCarry);

// Removes its target from its parent.
class ActionRemove : public ActionInstant {
public:
    ActionRemove() = default;
    static ActionRemove* create(bool cleanup = true);
    ~ActionRemove() override = default;
    bool initWithCleanup(bool cleanup);
    bool isCleanup() const { return _removeCleanup; }

    ActionInstant* clone() const override { return nullptr; }
    ActionInstant* reverse() const override { return nullptr; }
    void update(float t) override;

private:
    bool _removeCleanup = true;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionRemove);

// Shakes its target by a random offset that decays linearly to none at the
// end; stopping takes the current offset off.
class ActionShake : public ActionInterval {
public:
    static ActionShake* create(float duration, float strengthX, float strengthY);
    ~ActionShake() override = default;
    bool initWithStrength(float duration, float strengthX, float strengthY);

    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }
    void stop() override;
    void update(float t) override;

private:
    Vec2 _lastOffset;
    float _strengthX = 0;
    float _strengthY = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionShake);

// What a sequence and a spawn share: the child array, its reuse, and no
// clone or reverse.
class ActionContainer : public ActionInterval {
public:
    bool initWithCapacity(uint16_t capacity);
    void clearAll() { _childActions.clear(); }
    const ChildActions* getChildActions() const { return _childActions.record(); }

    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }

protected:
    ActionContainer() = default;
    ChildActionList _childActions;
};

// Runs its children one after another, each for its share of the whole.
class ActionSequence : public ActionContainer {
public:
    ActionSequence() = default;
    static ActionSequence* create(uint16_t capacity);
    // A null child is ignored.
    void addChildAction(FiniteTimeAction* child);
    void ready();

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // A child's share of the whole duration (all of it when the whole is 0).
    float share(int index) const;

    float _currentEnd = 0;
    float _currentStart = 0;
    int _currentIndex = -1;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionSequence);

// Runs its children together; ready pads the shorter ones with a delay so
// that every child ends with the spawn.
class ActionSpawn : public ActionContainer {
public:
    ActionSpawn() = default;
    static ActionSpawn* create(uint16_t capacity);
    // A null child is ignored.
    void addChildAction(FiniteTimeAction* child);
    void ready();

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionSpawn);

}  // namespace brinmar
}  // namespace duroz2d
