#pragma once
#include <sys/types.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefContainer.h"

namespace duroz2d {

// An ordered list that holds one reference to each element it holds (an
// object held twice holds two). Out-of-range indices and null objects are
// reported through DUROZ_ASSERT and then ignored, so a faulty script cannot
// turn them into undefined behaviour.
template <class T>
class Vector : public detail::RefContainer<std::vector<T>> {
    // Checked in the constructors rather than at class scope, so that a
    // class can hold a Vector of itself (a node's children) while it is
    // still incomplete.
    static constexpr void checkElementType() {
        static_assert(detail::isRefPointer<T>(), "Vector holds pointers to Ref-derived objects only");
    }
    using Base = detail::RefContainer<std::vector<T>>;
    using Base::_data;

public:
    using typename Base::const_iterator;
    using typename Base::iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;
    using Base::size;

    Vector() { checkElementType(); }
    explicit Vector(ssize_t capacity) {
        checkElementType();
        this->reserve(capacity);
    }

    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    void shrinkToFit() { _data.shrink_to_fit(); }

    // The index of the first occurrence, or -1.
    ssize_t getIndex(T object) const {
        const_iterator it = find(object);
        return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }
    bool contains(T object) const { return find(object) != _data.end(); }

    T at(ssize_t index) const { return inRange(index, size()) ? _data[static_cast<size_t>(index)] : nullptr; }
    T front() const { return _data.empty() ? nullptr : _data.front(); }
    T back() const { return _data.empty() ? nullptr : _data.back(); }
    T getRandomObject() const { return _data.empty() ? nullptr : _data[detail::randomIndexBelow(_data.size())]; }

    bool equals(const Vector& other) const { return _data == other._data; }

    void pushBack(T object) {
        if (!acceptable(object)) {
            return;
        }
        _data.push_back(object);
        object->retain();
    }

    void pushBack(const Vector& other) {
        // Copy first: pushing a list onto itself must not read what it appends.
        std::vector<T> added(other._data);
        for (T object : added) {
            object->retain();
        }
        _data.insert(_data.end(), added.begin(), added.end());
    }

    void insert(ssize_t index, T object) {
        if (!acceptable(object) || !inRange(index, size() + 1)) {
            return;
        }
        _data.insert(_data.begin() + index, object);
        object->retain();
    }

    void popBack() {
        DUROZ_ASSERT(!_data.empty(), "Vector::popBack: the list is empty");
        if (_data.empty()) {
            return;
        }
        T last = _data.back();
        _data.pop_back();
        last->release();
    }

    void eraseObject(T object, bool removeAll = false) {
        if (!removeAll) {
            iterator it = find(object);
            if (it != _data.end()) {
                erase(it);
            }
            return;
        }
        auto kept = std::remove(_data.begin(), _data.end(), object);
        const auto removed = _data.end() - kept;
        _data.erase(kept, _data.end());
        // Released only once the list no longer names it: the last release may delete it.
        for (auto i = removed; i > 0; --i) {
            object->release();
        }
    }

    iterator erase(iterator position) {
        T object = *position;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }

    iterator erase(ssize_t index) {
        if (!inRange(index, size())) {
            return _data.end();
        }
        return erase(_data.begin() + index);
    }

    // Exchanges the places of two held objects.
    void swap(T first, T second) {
        ssize_t a = getIndex(first);
        ssize_t b = getIndex(second);
        DUROZ_ASSERT(a >= 0 && b >= 0, "Vector::swap: object not in the list");
        if (a >= 0 && b >= 0) {
            std::swap(_data[static_cast<size_t>(a)], _data[static_cast<size_t>(b)]);
        }
    }

    void swap(ssize_t first, ssize_t second) {
        if (inRange(first, size()) && inRange(second, size())) {
            std::swap(_data[static_cast<size_t>(first)], _data[static_cast<size_t>(second)]);
        }
    }

    void replace(ssize_t index, T object) {
        if (!acceptable(object) || !inRange(index, size())) {
            return;
        }
        object->retain();  // before the release: the two may be the same object
        T& slot = _data[static_cast<size_t>(index)];
        T old = slot;
        slot = object;
        old->release();
    }

    void reverse() { std::reverse(_data.begin(), _data.end()); }

private:
    static bool acceptable(T object) {
        DUROZ_ASSERT(object != nullptr, "Vector: the object should not be null");
        return object != nullptr;
    }

    static bool inRange(ssize_t index, ssize_t limit) {
        DUROZ_ASSERT(index >= 0 && index < limit, "Vector: index out of range");
        return index >= 0 && index < limit;
    }
};

}  // namespace duroz2d
