#pragma once
#include <sys/types.h>

#include <random>
#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"

namespace duroz2d {
namespace detail {

template <class T>
constexpr bool isRefPointer() {
    return std::is_pointer<T>::value && std::is_base_of<Ref, std::remove_pointer_t<T>>::value;
}

// One generator for the containers' random picks; main thread only, like them.
inline size_t randomIndexBelow(size_t count) {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<size_t>(0, count - 1)(engine);
}

// What Vector and Map share: a standard container of Ref pointers that
// holds one reference per element, through copies, moves and clearing.
template <class Storage>
class RefContainer {
public:
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }

    void reserve(ssize_t capacity) {
        if (capacity > 0) {
            _data.reserve(static_cast<size_t>(capacity));
        }
    }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }

    void clear() {
        // Emptied before releasing, so a destructor that looks at this container sees it empty.
        Storage released;
        released.swap(_data);
        for (const auto& element : released) {
            objectOf(element)->release();
        }
    }

protected:
    RefContainer() = default;
    RefContainer(const RefContainer& other) : _data(other._data) {
        for (const auto& element : _data) {
            objectOf(element)->retain();
        }
    }
    RefContainer(RefContainer&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~RefContainer() { clear(); }

    RefContainer& operator=(const RefContainer& other) {
        if (this != &other) {
            // Retain first: the two may share objects held only here.
            RefContainer copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }

    RefContainer& operator=(RefContainer&& other) noexcept {
        if (this != &other) {
            RefContainer taken(std::move(other));
            _data.swap(taken._data);
        }
        return *this;
    }

    template <class T>
    static Ref* objectOf(T* object) {
        return object;
    }
    template <class K, class V>
    static Ref* objectOf(const std::pair<const K, V>& entry) {
        return entry.second;
    }

    Storage _data;
};

}  // namespace detail
}  // namespace duroz2d
