#include "nodes/VekBatchTile.h"

#include <algorithm>

namespace duroz2d {
namespace brinmar {

VekBatchTile::VekBatchTile(uint16_t capacity) : _capacity(capacity), _tiles(capacity) {}

int16_t VekBatchTile::pushTile(int16_t tag) {
    if (_count == kMaxTiles) {
        return -1;
    }
    if (_count == _capacity) {
        const int grown = std::min<int>((_capacity * 3 + 3) / 2, kMaxTiles);
        _capacity = static_cast<uint16_t>(grown);
        _tiles.resize(_capacity);
    }
    const uint16_t slot = _count;
    _tiles[slot] = tag;
    setTileIndex(tag, static_cast<int16_t>(slot));
    ++_count;
    return static_cast<int16_t>(slot);
}

int16_t VekBatchTile::eraseTile(int16_t tag) {
    const int16_t slot = getTileIndex(tag);
    if (slot == -1) {
        return -1;
    }
    --_count;
    const int16_t last = _tiles[_count];
    setTileIndex(tag, -1);
    if (slot < static_cast<int>(_count)) {
        _tiles[static_cast<size_t>(slot)] = last;
        setTileIndex(last, slot);
    }
    return slot;
}

}  // namespace brinmar
}  // namespace duroz2d

ArrayBatchTile::ArrayBatchTile(uint16_t capacity) : VekBatchTile(capacity), _slots(capacity, -1) {}

bool ArrayBatchTile::servesTag(int16_t tag) const { return tag >= 0 && static_cast<size_t>(tag) < _slots.size(); }

int16_t ArrayBatchTile::getTileIndex(int16_t tag) const {
    return servesTag(tag) ? _slots[static_cast<size_t>(tag)] : static_cast<int16_t>(-1);
}

void ArrayBatchTile::setTileIndex(int16_t tag, int16_t slot) {
    if (servesTag(tag)) {
        _slots[static_cast<size_t>(tag)] = slot;
    }
}

void ArrayBatchTile::clearTiles() {
    _count = 0;
    std::fill(_slots.begin(), _slots.end(), static_cast<int16_t>(-1));
}

int16_t MapBatchTile::getTileIndex(int16_t tag) const {
    auto found = _slots.find(tag);
    return found == _slots.end() ? static_cast<int16_t>(-1) : found->second;
}

void MapBatchTile::setTileIndex(int16_t tag, int16_t slot) {
    if (slot == -1) {
        _slots.erase(tag);
    } else {
        _slots[tag] = slot;
    }
}

void MapBatchTile::clearTiles() {
    _count = 0;
    _slots.clear();
}
