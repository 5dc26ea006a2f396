#include "services/CryptoData.h"

#include <cstdint>
#include <cstdlib>
#include <climits>
#include <ctime>

namespace duroz2d {
namespace brinmar {

namespace {
// A fresh block reads as zero: every slot holds the mask of 0.
int* newBlock(unsigned int blockSize, int mask) {
    int* block = new int[blockSize];
    for (unsigned int i = 0; i < blockSize; ++i) {
        block[i] = mask;
    }
    return block;
}

// Wrapping addition without signed overflow.
int wrappingAdd(int a, int b) {
    uint32_t sum = static_cast<uint32_t>(a) + static_cast<uint32_t>(b);
    return sum <= INT32_MAX ? static_cast<int>(sum) : static_cast<int>(sum - 0x80000000u) + INT32_MIN;
}
}  // namespace

CryptoData::CryptoData(unsigned int blockSize)
    : _blocks(new int*[1]), _mask(0), _blockCount(1), _blockSize(blockSize), _capacity(blockSize) {
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    do {
        _mask = std::rand();
    } while (_mask == 0);
    _blocks[0] = newBlock(_blockSize, _mask);
}

CryptoData::~CryptoData() {
    for (int i = 0; i < _blockCount; ++i) {
        delete[] _blocks[i];
    }
    delete[] _blocks;
}

int CryptoData::getValue(unsigned int index) const { return index < _capacity ? *slot(index) ^ _mask : 0; }

void CryptoData::setValue(unsigned int index, int value) {
    if (index >= _capacity) {
        // In 64 bits, so that a capacity near the top of the index range
        // cannot wrap around and leave indexes without a block.
        uint64_t grown = uint64_t{_capacity} + _blockSize;
        if (index >= grown || grown > UINT32_MAX) {
            return;
        }
        grow();
    }
    *slot(index) = value ^ _mask;
}

int CryptoData::changeValue(unsigned int index, int delta) {
    if (index >= _capacity) {
        return 0;
    }
    int value = wrappingAdd(*slot(index) ^ _mask, delta);
    *slot(index) = value ^ _mask;
    return value;
}

void CryptoData::grow() {
    int** blocks = new int*[_blockCount + 1];
    for (int i = 0; i < _blockCount; ++i) {
        blocks[i] = _blocks[i];
    }
    blocks[_blockCount] = newBlock(_blockSize, _mask);
    delete[] _blocks;
    _blocks = blocks;
    ++_blockCount;
    _capacity += _blockSize;
}

}  // namespace brinmar
}  // namespace duroz2d
