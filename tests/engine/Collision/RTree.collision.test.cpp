// The instance R-tree against a brute-force scan of the same boxes: random
// inserts, removals, moves, rectangle and segment searches, with the node
// fill and cover rules checked after every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "engine/Collision/RTree.h"

namespace {

struct Item {
    RTreeRect rect;
    bool live;
};

using Tree = RTree<Item*>;

bool Collect(Item* item, void* user) {
    static_cast<std::set<Item*>*>(user)->insert(item);
    return true;
}

RTreeRect RandomRect(std::mt19937& rng, int32_t world, int32_t maxSize) {
    std::uniform_int_distribution<int32_t> pos(-world, world);
    std::uniform_int_distribution<int32_t> size(0, maxSize);
    int32_t x = pos(rng), y = pos(rng);
    return RTreeRect{x, y, x + size(rng), y + size(rng)};
}

std::set<Item*> BruteRect(std::vector<Item>& items, const RTreeRect& q) {
    std::set<Item*> out;
    for (Item& it : items)
        if (it.live && RTreeRect_Overlaps(it.rect, q)) out.insert(&it);
    return out;
}

std::set<Item*> BruteSegment(std::vector<Item>& items, int32_t x0, int32_t y0, int32_t dx, int32_t dy) {
    std::set<Item*> out;
    for (Item& it : items)
        if (it.live && RTreeRect_MeetsSegment(it.rect, x0, y0, dx, dy)) out.insert(&it);
    return out;
}

// Exact: does the continuous segment cross the pixel area [min, max + 1)
// by more than a graze? The broad phase walks the segment with a slope of
// (dy + 1) / (dx + 1) pixels, so it may miss contacts within 1.5 pixels of
// a box's edge; anything deeper it must find.
constexpr double MARGIN = 1.5;
bool SegmentTouchesPixels(const RTreeRect& r, double x0, double y0, double x1, double y1) {
    if (r.maxX - r.minX < 3 || r.maxY - r.minY < 3) return false;
    double t0 = 0.0, t1 = 1.0;
    double d[2] = {x1 - x0, y1 - y0};
    double p0[2] = {x0, y0};
    double lo[2] = {static_cast<double>(r.minX) + MARGIN, static_cast<double>(r.minY) + MARGIN};
    double hi[2] = {static_cast<double>(r.maxX) + 1.0 - MARGIN, static_cast<double>(r.maxY) + 1.0 - MARGIN};
    for (int a = 0; a < 2; ++a) {
        if (d[a] == 0.0) {
            if (p0[a] < lo[a] || p0[a] >= hi[a]) return false;
            continue;
        }
        double ta = (lo[a] - p0[a]) / d[a], tb = (hi[a] - p0[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

class RTreeRandom : public ::testing::TestWithParam<int> {};

TEST_P(RTreeRandom, MatchesBruteForceThroughInsertRemoveMoveAndSearch) {
    std::mt19937 rng(static_cast<uint32_t>(GetParam()));
    const int32_t world = GetParam() % 2 == 0 ? 2000 : 200;
    std::vector<Item> items(1500);
    Tree tree(1024);
    for (Item& it : items) {
        it.rect = RandomRect(rng, world, 64);
        it.live = true;
        tree.Insert(it.rect, &it);
    }
    ASSERT_TRUE(tree.CheckStructure());
    std::uniform_int_distribution<size_t> pick(0, items.size() - 1);
    for (int round = 0; round < 6; ++round) {
        // Remove some, move some (remove at the old box, insert at the new).
        for (int k = 0; k < 300; ++k) {
            Item& it = items[pick(rng)];
            if (it.live) {
                ASSERT_FALSE(tree.Remove(it.rect, &it));
                it.live = false;
            } else {
                EXPECT_TRUE(tree.Remove(it.rect, &it));
            }
        }
        for (int k = 0; k < 300; ++k) {
            Item& it = items[pick(rng)];
            if (!it.live) continue;
            ASSERT_FALSE(tree.Remove(it.rect, &it));
            it.rect = RandomRect(rng, world, 64);
            tree.Insert(it.rect, &it);
        }
        for (int k = 0; k < 150; ++k) {
            Item& it = items[pick(rng)];
            if (it.live) continue;
            it.rect = RandomRect(rng, world, 64);
            it.live = true;
            tree.Insert(it.rect, &it);
        }
        ASSERT_TRUE(tree.CheckStructure());

        for (int q = 0; q < 200; ++q) {
            RTreeRect query = RandomRect(rng, world, 300);
            std::set<Item*> found;
            int32_t hits = tree.Search(query, Collect, &found);
            EXPECT_EQ(found, BruteRect(items, query));
            EXPECT_EQ(hits, static_cast<int32_t>(found.size()));
        }
        std::uniform_int_distribution<int32_t> pos(-world, world);
        std::uniform_int_distribution<int32_t> ext(0, world);
        for (int q = 0; q < 200; ++q) {
            int32_t x0 = pos(rng), y0 = pos(rng), dx = ext(rng), dy = pos(rng);
            if (q % 10 == 0) dy = 0;
            if (q % 10 == 1) dx = 0;
            std::set<Item*> found;
            tree.SearchSegment(x0, y0, dx, dy, Collect, &found);
            std::set<Item*> brute = BruteSegment(items, x0, y0, dx, dy);
            EXPECT_EQ(found, brute);
            // The broad phase never misses a box the segment really crosses.
            for (Item& it : items) {
                if (it.live &&
                    SegmentTouchesPixels(it.rect, x0 + 0.5, y0 + 0.5, x0 + dx + 0.5, y0 + dy + 0.5)) {
                    EXPECT_TRUE(found.count(&it))
                        << "segment (" << x0 << "," << y0 << ")+(" << dx << "," << dy << ")";
                }
            }
        }
    }
    // Emptying the tree leaves a root leaf and recycles every other node.
    for (Item& it : items) {
        if (it.live) {
            ASSERT_FALSE(tree.Remove(it.rect, &it));
        }
        it.live = false;
    }
    EXPECT_EQ(tree.RootLevel(), 0);
    EXPECT_EQ(tree.RootCount(), 0);
    EXPECT_EQ(tree.NodesInUse(), 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RTreeRandom, ::testing::Values(1, 2, 3, 4));

TEST(RTree, UnderfullLeafReinsertsItsEntriesAndSearchesStayRight) {
    std::vector<Item> items(40);
    Tree tree(4);
    for (size_t i = 0; i < items.size(); ++i) {
        int32_t x = static_cast<int32_t>(i) * 10;
        items[i] = Item{RTreeRect{x, 0, x + 5, 5}, true};
        tree.Insert(items[i].rect, &items[i]);
    }
    ASSERT_GT(tree.RootLevel(), 0);
    EXPECT_GT(tree.BlockCount(), 1); // blocks of 4 nodes were added as needed
    // Removing from the left drains leaves below the minimum one by one.
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_FALSE(tree.Remove(items[i].rect, &items[i]));
        items[i].live = false;
        ASSERT_TRUE(tree.CheckStructure()) << i;
        std::set<Item*> found;
        tree.Search(RTreeRect{-100, -100, 1000, 100}, Collect, &found);
        ASSERT_EQ(found, BruteRect(items, RTreeRect{-100, -100, 1000, 100})) << i;
    }
    EXPECT_EQ(tree.NodesInUse(), 1);
}

TEST(RTree, RemovalFindsTheEntryByDataAndReportsMissingOnes) {
    std::vector<Item> items(30);
    Tree tree;
    for (size_t i = 0; i < items.size(); ++i) {
        int32_t x = static_cast<int32_t>(i) * 20;
        items[i] = Item{RTreeRect{x, 0, x + 10, 10}, true};
        tree.Insert(items[i].rect, &items[i]);
    }
    ASSERT_GT(tree.RootLevel(), 0);
    Item& a = items[3];
    Item& b = items[20];
    Item stranger{{0, 0, 10, 10}, false};
    // A rectangle that still meets the stored one finds the entry by pointer.
    EXPECT_FALSE(tree.Remove(RTreeRect{69, 9, 69, 9}, &a));
    EXPECT_TRUE(tree.Remove(a.rect, &a));
    EXPECT_TRUE(tree.Remove(stranger.rect, &stranger));
    // A rectangle away from it misses it; the whole tree's cover does not.
    EXPECT_TRUE(tree.Remove(RTreeRect{0, 0, 30, 10}, &b));
    EXPECT_FALSE(tree.Remove(tree.Cover(), &b));
    EXPECT_TRUE(tree.CheckStructure());
}

TEST(RTree, VisitorStopsTheSearchAndBoundsAreInclusive) {
    std::vector<Item> items(20);
    Tree tree;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i] = Item{RTreeRect{0, 0, 9, 9}, true};
        tree.Insert(items[i].rect, &items[i]);
    }
    int visits = 0;
    auto stopAtThree = [](Item*, void* user) { return ++*static_cast<int*>(user) < 3; };
    EXPECT_EQ(tree.Search(RTreeRect{9, 9, 9, 9}, stopAtThree, &visits), 3);
    EXPECT_EQ(visits, 3);
    EXPECT_EQ(tree.Search(RTreeRect{10, 0, 20, 9}, nullptr, nullptr), 0);
    EXPECT_EQ(tree.Search(RTreeRect{9, 9, 20, 20}, nullptr, nullptr), 20);
}

TEST(RTree, SegmentTestCases) {
    struct Case {
        RTreeRect rect;
        int32_t x0, y0, dx, dy;
        bool met;
    } cases[] = {
        {{10, 10, 20, 20}, 0, 15, 30, 0, true},   // horizontal through
        {{10, 10, 20, 20}, 0, 25, 30, 0, false},  // horizontal below
        {{10, 10, 20, 20}, 15, 0, 0, 30, true},   // vertical through
        {{10, 10, 20, 20}, 21, 0, 0, 30, false},  // vertical right of it
        {{10, 10, 20, 20}, 0, 0, 30, 30, true},   // diagonal down
        {{10, 10, 20, 20}, 0, 30, 30, -30, true}, // diagonal up
        {{10, 10, 20, 20}, 0, 0, 5, 40, false},   // ends left of it
        {{10, 10, 20, 20}, 0, 40, 40, -2, false}, // shallow, under it
        {{10, 10, 20, 20}, 12, 12, 0, 0, true},   // a point inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RTreeRect_MeetsSegment(c.rect, c.x0, c.y0, c.dx, c.dy), c.met)
            << c.x0 << "," << c.y0 << " +" << c.dx << "," << c.dy;
    }
}

} // namespace
