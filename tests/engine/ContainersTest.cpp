#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Map.h"
#include "engine/base/Vector.h"
#include "tests/support/Counted.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

using test::Counted;

// Three objects owned by the test (one reference each) plus what the
// containers under test add.
class ContainerTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (Counted* object : {a, b, c}) {
            object->release();
        }
        EXPECT_EQ(deaths, 3) << "a container kept or dropped a reference too many";
    }

    unsigned refs(const Counted* object) const { return object->getReferenceCount(); }

    int deaths = 0;
    Counted* a = new Counted(&deaths);
    Counted* b = new Counted(&deaths);
    Counted* c = new Counted(&deaths);
};

using VectorTest = ContainerTest;
using MapTest = ContainerTest;

std::vector<Counted*> contents(const Vector<Counted*>& list) { return {list.begin(), list.end()}; }

TEST_F(VectorTest, HoldsOneReferencePerSlotAndReleasesThemAtTheEnd) {
    {
        Vector<Counted*> list;
        list.pushBack(a);
        list.pushBack(b);
        list.pushBack(a);
        EXPECT_EQ(refs(a), 3u);
        EXPECT_EQ(refs(b), 2u);
        EXPECT_EQ(refs(c), 1u);
    }
    EXPECT_EQ(refs(a), 1u);
    EXPECT_EQ(refs(b), 1u);
}

TEST_F(VectorTest, EditsKeepOrderAndCounts) {
    Vector<Counted*> list;
    list.pushBack(a);
    list.pushBack(b);
    list.insert(1, c);  // a c b
    list.insert(3, a);  // at the end: a c b a
    EXPECT_EQ(contents(list), (std::vector<Counted*>{a, c, b, a}));
    EXPECT_EQ(refs(a), 3u);

    list.replace(0, b);  // b c b a
    EXPECT_EQ(refs(a), 2u);
    EXPECT_EQ(refs(b), 3u);
    list.replace(0, b);  // the same object again changes nothing
    EXPECT_EQ(refs(b), 3u);

    auto next = list.erase(list.begin() + 1);  // b b a
    EXPECT_EQ(*next, b);
    EXPECT_EQ(refs(c), 1u);
    list.erase(2);  // b b
    list.popBack();                       // b
    EXPECT_EQ(contents(list), (std::vector<Counted*>{b}));
    EXPECT_EQ(refs(a), 1u);
    EXPECT_EQ(refs(b), 2u);
}

TEST_F(VectorTest, EraseObjectTakesTheFirstOrEveryOccurrence) {
    Vector<Counted*> list;
    for (Counted* object : {a, b, a, c, a}) {
        list.pushBack(object);
    }
    list.eraseObject(a);
    EXPECT_EQ(contents(list), (std::vector<Counted*>{b, a, c, a}));
    EXPECT_EQ(refs(a), 3u);
    list.eraseObject(a, true);
    EXPECT_EQ(contents(list), (std::vector<Counted*>{b, c}));
    EXPECT_EQ(refs(a), 1u);
    list.eraseObject(a);  // absent: nothing happens
    EXPECT_EQ(list.size(), 2);
}

TEST_F(VectorTest, CopyRetainsMoveTransfersAssignmentSwapsOwnership) {
    Vector<Counted*> list;
    list.pushBack(a);
    list.pushBack(b);

    Vector<Counted*> copy(list);
    EXPECT_EQ(refs(a), 3u);
    EXPECT_TRUE(copy.equals(list));

    Vector<Counted*> moved(std::move(copy));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(refs(a), 3u);

    Vector<Counted*> other;
    other.pushBack(c);
    other = list;  // releases c, retains a and b
    EXPECT_EQ(refs(c), 1u);
    EXPECT_EQ(refs(a), 4u);
    other = other;
    EXPECT_EQ(refs(a), 4u);

    other = std::move(moved);  // the old a and b go, the moved ones stay
    EXPECT_EQ(refs(a), 3u);
    EXPECT_TRUE(moved.empty());
}

TEST_F(VectorTest, AppendingAListAddsItsObjectsEvenOntoItself) {
    Vector<Counted*> list;
    list.pushBack(a);
    list.pushBack(b);
    list.pushBack(list);
    EXPECT_EQ(contents(list), (std::vector<Counted*>{a, b, a, b}));
    EXPECT_EQ(refs(a), 3u);
}

TEST_F(VectorTest, ObjectOwnedOnlyByTheListDiesWhenRemoved) {
    int localDeaths = 0;
    Vector<Counted*> list;
    auto* loose = new Counted(&localDeaths);
    list.pushBack(loose);
    loose->release();
    list.replace(0, a);
    EXPECT_EQ(localDeaths, 1);

    auto* another = new Counted(&localDeaths);
    list.pushBack(another);
    another->release();
    list.clear();
    EXPECT_EQ(localDeaths, 2);
    EXPECT_EQ(refs(a), 1u);
}

TEST_F(VectorTest, LookupsAndReordering) {
    Vector<Counted*> list(8);
    EXPECT_GE(list.capacity(), 8);
    EXPECT_EQ(list.front(), nullptr);
    EXPECT_EQ(list.back(), nullptr);
    EXPECT_EQ(list.getRandomObject(), nullptr);
    for (Counted* object : {a, b, c}) {
        list.pushBack(object);
    }
    EXPECT_EQ(list.front(), a);
    EXPECT_EQ(list.back(), c);
    EXPECT_EQ(list.at(1), b);
    EXPECT_EQ(list.getIndex(c), 2);
    EXPECT_TRUE(list.contains(b));
    EXPECT_EQ(list.find(b) - list.begin(), 1);

    list.swap(a, c);
    EXPECT_EQ(contents(list), (std::vector<Counted*>{c, b, a}));
    list.swap(0, 1);
    EXPECT_EQ(contents(list), (std::vector<Counted*>{b, c, a}));
    list.reverse();
    EXPECT_EQ(contents(list), (std::vector<Counted*>{a, c, b}));
    EXPECT_TRUE(list.contains(list.getRandomObject()));

    Vector<Counted*> same;
    for (Counted* object : {a, c, b}) {
        same.pushBack(object);
    }
    EXPECT_TRUE(list.equals(same));
    same.reverse();
    EXPECT_FALSE(list.equals(same));
}

TEST_F(VectorTest, BadIndicesAndNullAreReportedAndChangeNothing) {
    test::LogCapture log;
    Vector<Counted*> list;
    list.pushBack(a);
    list.pushBack(nullptr);
    list.insert(5, b);
    list.replace(-1, b);
    list.erase(3);
    EXPECT_EQ(list.at(1), nullptr);
    Vector<Counted*> empty;
    empty.popBack();

    EXPECT_EQ(contents(list), (std::vector<Counted*>{a}));
    EXPECT_EQ(refs(b), 1u);
    EXPECT_EQ(log.count("Assert failed"), 6u);
    EXPECT_EQ(list.getIndex(b), -1);
}

TEST_F(MapTest, InsertRetainsAndReplacingReleasesTheOldValue) {
    Map<std::string, Counted*> map;
    map.insert("x", a);
    map.insert("y", a);
    EXPECT_EQ(refs(a), 3u);
    map.insert("x", b);
    EXPECT_EQ(refs(a), 2u);
    EXPECT_EQ(refs(b), 2u);
    map.insert("x", b);  // the same value again keeps one reference
    EXPECT_EQ(refs(b), 2u);
    EXPECT_EQ(map.at("x"), b);
    EXPECT_EQ(map.at("missing"), nullptr);
    EXPECT_EQ(map.size(), 2);

    int localDeaths = 0;
    auto* loose = new Counted(&localDeaths);
    map.insert("z", loose);
    loose->release();
    map.insert("z", c);
    EXPECT_EQ(localDeaths, 1);
}

TEST_F(MapTest, EraseAndClearRelease) {
    Map<std::string, Counted*> map;
    map.insert("a", a);
    map.insert("b", b);
    map.insert("c", c);
    EXPECT_EQ(map.erase("a"), 1u);
    EXPECT_EQ(map.erase("a"), 0u);
    EXPECT_EQ(refs(a), 1u);
    map.erase(map.find("b"));
    EXPECT_EQ(refs(b), 1u);
    EXPECT_EQ(map.find("b"), map.end());
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(refs(c), 1u);
}

TEST_F(MapTest, KeysOfAllOrOfOneValue) {
    Map<std::string, Counted*> map;
    map.insert("one", a);
    map.insert("two", b);
    map.insert("three", a);
    std::vector<std::string> all = map.keys();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"one", "three", "two"}));
    std::vector<std::string> ofA = map.keys(a);
    std::sort(ofA.begin(), ofA.end());
    EXPECT_EQ(ofA, (std::vector<std::string>{"one", "three"}));
    EXPECT_TRUE(map.keys(c).empty());
}

TEST_F(MapTest, CopyRetainsMoveTransfersDestructionReleases) {
    {
        Map<int, Counted*> map;
        map.insert(1, a);
        map.insert(2, b);
        Map<int, Counted*> copy(map);
        EXPECT_EQ(refs(a), 3u);
        Map<int, Counted*> moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(refs(a), 3u);

        Map<int, Counted*> other;
        other.insert(3, c);
        other = map;
        EXPECT_EQ(refs(c), 1u);
        EXPECT_EQ(refs(b), 4u);
        other = std::move(moved);
        EXPECT_EQ(refs(b), 3u);
        EXPECT_EQ(other.at(2), b);
    }
    EXPECT_EQ(refs(a), 1u);
    EXPECT_EQ(refs(b), 1u);
}

}  // namespace
}  // namespace duroz2d
