#pragma once
#include <sys/types.h>

#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefContainer.h"

namespace duroz2d {

// A hash map that holds one reference to each value it holds. Iteration runs
// in the hash's own order.
template <class K, class V>
class Map : public detail::RefContainer<std::unordered_map<K, V>> {
    static_assert(detail::isRefPointer<V>(), "Map holds pointers to Ref-derived objects only");
    using Base = detail::RefContainer<std::unordered_map<K, V>>;
    using Base::_data;

public:
    using typename Base::const_iterator;
    using typename Base::iterator;

    Map() = default;
    explicit Map(ssize_t capacity) { this->reserve(capacity); }

    ssize_t bucketCount() const { return static_cast<ssize_t>(_data.bucket_count()); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data) {
            result.push_back(entry.first);
        }
        return result;
    }

    // Every key under which the object is held.
    std::vector<K> keys(V object) const {
        std::vector<K> result;
        for (const auto& entry : _data) {
            if (entry.second == object) {
                result.push_back(entry.first);
            }
        }
        return result;
    }

    // The value under the key, or null.
    V at(const K& key) const {
        const_iterator it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }

    iterator find(const K& key) { return _data.find(key); }
    const_iterator find(const K& key) const { return _data.find(key); }

    V getRandomObject() const {
        if (_data.empty()) {
            return nullptr;
        }
        return std::next(_data.begin(), static_cast<long>(detail::randomIndexBelow(_data.size())))->second;
    }

    // A value already under the key is released once the new one is in place.
    void insert(const K& key, V object) {
        DUROZ_ASSERT(object != nullptr, "Map: the object should not be null");
        if (!object) {
            return;
        }
        object->retain();
        auto placed = _data.emplace(key, object);
        if (!placed.second) {
            V old = placed.first->second;
            placed.first->second = object;
            old->release();
        }
    }

    iterator erase(const_iterator position) {
        V object = position->second;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }

    size_t erase(const K& key) {
        const_iterator it = _data.find(key);
        if (it == _data.end()) {
            return 0;
        }
        erase(it);
        return 1;
    }

    void erase(const std::vector<K>& keys) {
        for (const K& key : keys) {
            erase(key);
        }
    }
};

}  // namespace duroz2d
