#include "nodes/CustomActions.h"

#include <algorithm>
#include <cstdlib>

#include "engine/2d/Node.h"

namespace duroz2d {
namespace brinmar {

namespace {

// A float in [-1, 1] from the run-time library's generator, over the 15
// bits every library's rand() gives.
float randomSignedUnit() { return static_cast<float>(std::rand() & 0x7fff) / 32767.0f * 2.0f - 1.0f; }

template <class T>
T* autoreleased(T* action, bool made) {
    if (!made) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace

// ---- the children of a sequence or spawn -----------------------------------

ChildActionList::~ChildActionList() { freeArray(); }

void ChildActionList::freeArray() {
    clear();
    delete[] _record.items;
    _record.items = nullptr;
    _record.capacity = 0;
}

void ChildActionList::reserveFresh(int capacity) {
    if (_record.items && _record.capacity >= capacity) {
        return;
    }
    freeArray();
    _record.items = new FiniteTimeAction*[static_cast<size_t>(std::max(capacity, 0))]();
    _record.capacity = capacity;
    _record.count = 0;
}

void ChildActionList::append(FiniteTimeAction* child) {
    if (_record.count >= _record.capacity) {
        const int grown = _record.capacity * 2 + 2;
        auto** items = new FiniteTimeAction*[static_cast<size_t>(grown)]();
        std::copy(_record.items, _record.items + _record.count, items);
        delete[] _record.items;
        _record.items = items;
        _record.capacity = grown;
    }
    child->retain();
    _record.items[_record.count++] = child;
}

void ChildActionList::clear() {
    for (int i = 0; i < _record.count; ++i) {
        _record.items[i]->release();
        _record.items[i] = nullptr;
    }
    _record.count = 0;
}

void ChildActionList::replace(int index, FiniteTimeAction* child) {
    child->retain();
    _record.items[index]->release();
    _record.items[index] = child;
}

// ---- carry, remove, shake ----------------------------------------------------

ActionCarry* ActionCarry::create(float duration, Node* carried, const Vec2& offset) {
    auto* action = new ActionCarry();
    return autoreleased(action, action->initWithCarry(duration, carried, offset));
}

ActionCarry::~ActionCarry() {
    if (_carriedNode) {
        _carriedNode->release();
    }
}

bool ActionCarry::initWithCarry(float duration, Node* carried, const Vec2& offset) {
    initWithDuration(duration);
    if (carried) {
        carried->retain();
    }
    if (_carriedNode) {
        _carriedNode->release();
    }
    _carriedNode = carried;
    _carryOffset = offset;
    return true;
}

void ActionCarry::update(float) {
    if (_target && _carriedNode) {
        _carriedNode->setPosition(_target->getPosition() + _carryOffset);
    }
}

ActionRemove* ActionRemove::create(bool cleanup) {
    auto* action = new ActionRemove();
    return autoreleased(action, action->initWithCleanup(cleanup));
}

bool ActionRemove::initWithCleanup(bool cleanup) {
    _removeCleanup = cleanup;
    return true;
}

void ActionRemove::update(float) {
    if (_target) {
        _target->removeFromParentAndCleanup(_removeCleanup);
    }
}

ActionShake* ActionShake::create(float duration, float strengthX, float strengthY) {
    auto* action = new ActionShake();
    return autoreleased(action, action->initWithStrength(duration, strengthX, strengthY));
}

bool ActionShake::initWithStrength(float duration, float strengthX, float strengthY) {
    initWithDuration(duration);
    _strengthX = strengthX;
    _strengthY = strengthY;
    _lastOffset = Vec2(0, 0);
    return true;
}

void ActionShake::update(float t) {
    if (!_target) {
        return;
    }
    const float ox = randomSignedUnit() * _strengthX * (1 - t);
    const float oy = randomSignedUnit() * _strengthY * (1 - t);
    _target->setPosition(_target->getPosition() + Vec2(ox - _lastOffset.x, oy - _lastOffset.y));
    _lastOffset = Vec2(ox, oy);
}

// Takes the current offset off; the target stays set.
void ActionShake::stop() {
    if (_target) {
        _target->setPosition(_target->getPosition() - _lastOffset);
    }
    _lastOffset = Vec2(0, 0);
}

// ---- sequence --------------------------------------------------------------

ActionSequence* ActionSequence::create(uint16_t capacity) {
    auto* action = new ActionSequence();
    return autoreleased(action, action->initWithCapacity(capacity));
}

bool ActionContainer::initWithCapacity(uint16_t capacity) {
    setDuration(0);
    _childActions.reserveFresh(capacity);
    return true;
}

void ActionSequence::addChildAction(FiniteTimeAction* child) {
    if (!child) {
        return;
    }
    _childActions.append(child);
    setDuration(getDuration() + child->getDuration());
}

void ActionSequence::ready() { initWithDuration(getDuration()); }

float ActionSequence::share(int index) const {
    const float whole = getDuration();
    return whole > 0 ? _childActions.at(index)->getDuration() / whole : 1.0f;
}

void ActionSequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_childActions.count() == 0) {
        _currentEnd = 0;
        _currentIndex = -1;
    } else {
        _currentEnd = share(0);
        _childActions.at(0)->startWithTarget(target);
        _currentIndex = 0;
    }
    _currentStart = 0;
}

void ActionSequence::update(float t) {
    const int count = _childActions.count();
    if (count == 0 || _currentIndex < 0 || _currentIndex >= count) {
        return;
    }
    int i = _currentIndex;
    while (t < _currentStart && i > 0) {
        _currentEnd = _currentStart;
        --i;
        _currentStart = std::max(0.0f, _currentStart - share(i));
    }
    while (t >= _currentEnd && i < count - 1) {
        _currentStart = _currentEnd;
        ++i;
        _currentEnd = std::min(1.0f, _currentEnd + share(i));
    }
    const double span = static_cast<double>(_currentEnd) - static_cast<double>(_currentStart);
    const float local = span == 0.0 ? 1.0f : (t - _currentStart) / (_currentEnd - _currentStart);
    if (i > _currentIndex) {
        for (int k = _currentIndex; k < i; ++k) {
            _childActions.at(k)->update(1.0f);
            _childActions.at(k)->stop();
            _childActions.at(k + 1)->startWithTarget(_target);
        }
    } else if (i < _currentIndex) {
        for (int k = _currentIndex; k > i; --k) {
            _childActions.at(k)->update(0.0f);
            _childActions.at(k)->stop();
            _childActions.at(k - 1)->startWithTarget(_target);
        }
    } else if (_childActions.at(i)->isDone()) {
        return;
    }
    _childActions.at(i)->update(local);
    _currentIndex = i;
}

void ActionSequence::stop() {
    if (_currentIndex >= 0 && _currentIndex < _childActions.count()) {
        _childActions.at(_currentIndex)->stop();
    }
    ActionInterval::stop();
}

// ---- spawn -----------------------------------------------------------------

ActionSpawn* ActionSpawn::create(uint16_t capacity) {
    auto* action = new ActionSpawn();
    return autoreleased(action, action->initWithCapacity(capacity));
}

void ActionSpawn::addChildAction(FiniteTimeAction* child) {
    if (!child) {
        return;
    }
    _childActions.append(child);
    setDuration(std::max(getDuration(), child->getDuration()));
}

void ActionSpawn::ready() {
    const float whole = getDuration();
    initWithDuration(whole);
    for (int k = 0; k < _childActions.count(); ++k) {
        FiniteTimeAction* child = _childActions.at(k);
        if (child->getDuration() < whole) {
            ActionSequence* padded = ActionSequence::create(2);
            padded->addChildAction(child);
            padded->addChildAction(DelayTime::create(whole - child->getDuration()));
            padded->ready();
            _childActions.replace(k, padded);
        }
    }
}

void ActionSpawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (int k = 0; k < _childActions.count(); ++k) {
        _childActions.at(k)->startWithTarget(target);
    }
}

void ActionSpawn::update(float t) {
    for (int k = 0; k < _childActions.count(); ++k) {
        _childActions.at(k)->update(t);
    }
}

void ActionSpawn::stop() {
    for (int k = 0; k < _childActions.count(); ++k) {
        _childActions.at(k)->stop();
    }
    ActionInterval::stop();
}

}  // namespace brinmar
}  // namespace duroz2d
