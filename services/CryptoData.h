#pragma once

namespace duroz2d {
namespace brinmar {

// An int array for the game scripts that never holds a value in plain form:
// each slot keeps its value XOR a random mask chosen when the store is made.
// It grows one block at a time, and existing blocks never move.
class CryptoData {
public:
    explicit CryptoData(unsigned int blockSize);
    ~CryptoData();
    CryptoData(const CryptoData&) = delete;
    CryptoData& operator=(const CryptoData&) = delete;

    // 0 for an index past the capacity, and for a slot never set.
    int getValue(unsigned int index) const;
    // Grows by one block when the index lies in the block after the last;
    // further out the value is dropped.
    void setValue(unsigned int index, int value);
    // Adds delta (wrapping) and returns the new value; 0 and no change past
    // the capacity.
    int changeValue(unsigned int index, int delta);

private:
    int* slot(unsigned int index) const { return &_blocks[index / _blockSize][index % _blockSize]; }
    void grow();

    int** _blocks;
    int _mask;
    int _blockCount;
    unsigned int _blockSize;
    unsigned int _capacity;
};

}  // namespace brinmar
}  // namespace duroz2d
