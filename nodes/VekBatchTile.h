#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace duroz2d {
namespace brinmar {

// Which atlas slot holds the tile of each tag. Slots are dense: the tile at
// list position i owns atlas quad i, and an erased tile's slot is taken by
// the last tile, as its quad is.
class VekBatchTile {
public:
    // The list stops growing here: a slot is a signed 16-bit value, so a
    // slot past 32,766 would read as negative (and 65,535 as -1, no slot).
    static constexpr uint16_t kMaxTiles = 32767;

    explicit VekBatchTile(uint16_t capacity);
    virtual ~VekBatchTile() = default;
    virtual int16_t getTileIndex(int16_t tag) const = 0;
    virtual void clearTiles() = 0;
    // Whether a tile of the tag can be found again once pushed.
    virtual bool servesTag(int16_t tag) const = 0;

    // The new tile's slot; -1 when the list is full.
    int16_t pushTile(int16_t tag);
    // The freed slot, or -1 for a tag without one.
    int16_t eraseTile(int16_t tag);

    uint16_t getCapacity() const { return _capacity; }
    uint16_t getCount() const { return _count; }
    int16_t getTagAt(uint16_t slot) const { return _tiles[slot]; }

protected:
    // -1 removes the tag.
    virtual void setTileIndex(int16_t tag, int16_t slot) = 0;

    uint16_t _capacity = 0;
    uint16_t _count = 0;
    std::vector<int16_t> _tiles;
};

}  // namespace brinmar
}  // namespace duroz2d

// Tags 0 .. capacity - 1 (the capacity given at construction), in an array.
class ArrayBatchTile : public duroz2d::brinmar::VekBatchTile {
public:
    explicit ArrayBatchTile(uint16_t capacity);
    int16_t getTileIndex(int16_t tag) const override;
    void clearTiles() override;
    bool servesTag(int16_t tag) const override;

protected:
    void setTileIndex(int16_t tag, int16_t slot) override;

private:
    std::vector<int16_t> _slots;
};

// Any tag, in an ordered map.
class MapBatchTile : public duroz2d::brinmar::VekBatchTile {
public:
    explicit MapBatchTile(uint16_t capacity) : VekBatchTile(capacity) {}
    int16_t getTileIndex(int16_t tag) const override;
    void clearTiles() override;
    bool servesTag(int16_t) const override { return true; }

protected:
    void setTileIndex(int16_t tag, int16_t slot) override;

private:
    std::map<int16_t, int16_t> _slots;
};
