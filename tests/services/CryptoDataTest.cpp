#include "services/CryptoData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace duroz2d {
namespace brinmar {
namespace {

TEST(CryptoData, GrowsOneBlockAtATime) {
    CryptoData store(4);
    EXPECT_EQ(store.getValue(4), 0);
    store.setValue(5, 7);  // in the block after the last: grows to 8
    EXPECT_EQ(store.getValue(5), 7);
    store.setValue(12, 1);  // 12 >= 8 + 4: dropped
    EXPECT_EQ(store.getValue(12), 0);
    store.setValue(11, 3);  // 11 < 8 + 4: grows again
    EXPECT_EQ(store.getValue(11), 3);
    EXPECT_EQ(store.getValue(5), 7) << "growing moved a stored value";
}

TEST(CryptoData, SlotsNeverSetReadAsZero) {
    CryptoData store(64);
    store.setValue(64, 1);
    for (unsigned int i = 0; i < 128; ++i) {
        if (i != 64) {
            EXPECT_EQ(store.getValue(i), 0) << i;
        }
    }
}

TEST(CryptoData, ChangeValueAddsWithWrapping) {
    CryptoData store(4);
    store.setValue(1, 10);
    EXPECT_EQ(store.changeValue(1, -3), 7);
    EXPECT_EQ(store.getValue(1), 7);
    store.setValue(2, INT_MAX);
    EXPECT_EQ(store.changeValue(2, 1), INT_MIN);
    store.setValue(3, INT_MIN);
    EXPECT_EQ(store.changeValue(3, -1), INT_MAX);
    EXPECT_EQ(store.changeValue(4, 5), 0) << "past the capacity nothing changes";
    EXPECT_EQ(store.getValue(4), 0);
}

TEST(CryptoData, BlockSizeZeroHoldsNothing) {
    CryptoData store(0);
    store.setValue(0, 5);
    EXPECT_EQ(store.getValue(0), 0);
    EXPECT_EQ(store.changeValue(0, 1), 0);
}

// The mask is never 0, so no value sits in memory as it is.
TEST(CryptoData, StoredWordsDifferFromTheirValues) {
    CryptoData store(1);
    store.setValue(0, 12345);
    int word = 0;
    const auto* object = reinterpret_cast<const unsigned char*>(&store);
    int** blocks = nullptr;
    std::memcpy(&blocks, object, sizeof blocks);  // the block table is the first field
    word = blocks[0][0];
    EXPECT_NE(word, 12345);
    EXPECT_EQ(store.getValue(0), 12345);
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
