// OpenHashMap against an oracle, its growth rule, backward-shift removal and
// pointer keys that share a hash; HashTable's duplicate keys and clearing.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "base/Hash/HashTable.h"
#include "base/Hash/OpenHashMap.h"

namespace {

using IntMap = OpenHashMap<int32_t, int64_t, OpenHashTraitsInt>;
using PtrSet = PointerSet<void*>;

// Every live entry is reachable by a probe from its home slot: the distance
// grows by at most one from one entry to the next and no entry sits past an
// empty one.
template <typename Map> void ExpectRobinHoodOrder(const Map& map) {
    // A slot whose hash is zero or negative counts as empty, so hash values of live entries must
    // stay positive.
    for (int32_t i = 0; i < map.capacity; ++i) {
        if (map.entries[i].hash <= 0) continue;
        // The mask wraps slot 0 back to the last slot, so a run that crosses the end of the array
        // is checked like any other.
        int32_t prev = (i - 1) & map.mask;
        int32_t d = map.DistanceAt(i);
        // An entry at distance 0 sits in its home slot and may follow anything, even an empty
        // slot. A displaced one must have a live neighbour before it, or a probe from its home
        // would stop at the gap and miss it.
        if (d > 0) {
            ASSERT_GT(map.entries[prev].hash, 0) << "displaced entry after an empty one at " << i;
            ASSERT_LE(d, map.DistanceAt(prev) + 1) << "distance jumps at " << i;
        }
    }
}

// Counts by scanning the slots instead of reading the map's own count, so the two can be compared
// after many inserts and removals.
int32_t LiveEntries(IntMap* map) {
    int32_t n = 0;
    for (int32_t i = 0; i < map->capacity; ++i)
        n += map->entries[i].hash > 0;
    return n;
}

TEST(OpenHashMap, ThresholdIsSixtyPercentInSinglePrecision) {
    // The fraction is dropped: 8 * 0.6 = 4.8 gives 4, 16 * 0.6 = 9.6 gives 9 and 128 * 0.6 = 76.8
    // gives 76.
    EXPECT_EQ(IntMap::ThresholdFor(8), 4);
    EXPECT_EQ(IntMap::ThresholdFor(16), 9);
    EXPECT_EQ(IntMap::ThresholdFor(128), 76);
}

TEST(OpenHashMap, EmptyMapAndReplacement) {
    IntMap* map = IntMap::Create(8);
    for (int32_t k : {0, 1, -1, 12345, INT32_MAX})
        EXPECT_EQ(map->FindIndex(k), -1);
    map->Insert(3, 30);
    map->Insert(3, 31);
    EXPECT_EQ(map->count, 1);
    ASSERT_NE(map->FindEntry(3), nullptr);
    EXPECT_EQ(map->FindEntry(3)->value, 31);
    IntMap::Destroy(map);
}

TEST(OpenHashMap, GrowsOnTheSixthDistinctKeyFromEight) {
    IntMap* map = IntMap::Create(8);
    // The fifth insert finds a count of 4, which is not above the threshold of 4, so the capacity
    // stays 8. The sixth finds 5 and doubles it before the key goes in.
    for (int32_t k = 0; k < 5; ++k)
        map->Insert(k * 7, k);
    EXPECT_EQ(map->capacity, 8);
    map->Insert(100, 5);
    EXPECT_EQ(map->capacity, 16);
    EXPECT_EQ(map->threshold, 9);
    EXPECT_EQ(map->count, 6);
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_NE(map->FindIndex(k * 7), -1);
    EXPECT_NE(map->FindIndex(100), -1);
    IntMap::Destroy(map);
}

TEST(OpenHashMap, RandomOperationsMatchAnOracle) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 4; ++round) {
        IntMap* map = IntMap::Create(8);
        std::map<int32_t, int64_t> oracle;
        // A small key range gives many replacements and removals of present keys.
        std::uniform_int_distribution<int32_t> key(0, 400 + round * 300);
        for (int step = 0; step < 20000; ++step) {
            int32_t k = key(rng);
            // Out of ten values, 0 to 4 insert, 5 to 7 remove and 8 to 9 look up, so inserts
            // outnumber removals and the map gets to grow.
            int op = static_cast<int>(rng() % 10);
            if (op < 5) {
                int32_t before = map->capacity;
                // Taken before the insert, because growth depends on the count at entry. Whether
                // the key is already present plays no part: replacing a value in a map over its
                // threshold doubles it too.
                bool mustGrow = map->count > map->threshold;
                map->Insert(k, step);
                oracle[k] = step;
                ASSERT_EQ(map->capacity, mustGrow ? before * 2 : before);
            } else if (op < 8) {
                int32_t i = map->FindIndex(k);
                ASSERT_EQ(i != -1, oracle.count(k) == 1);
                if (i != -1) map->RemoveAt(i);
                oracle.erase(k);
            } else {
                IntMap::Entry* e = map->FindEntry(k);
                auto it = oracle.find(k);
                ASSERT_EQ(e != nullptr, it != oracle.end());
                if (e != nullptr) {
                    ASSERT_EQ(e->value, it->second);
                }
            }
            ASSERT_EQ(map->count, static_cast<int32_t>(oracle.size()));
            // The full scan costs time in proportion to the capacity, so it runs on every 97th
            // step only; the count is compared with the oracle on each step.
            if (step % 97 == 0) {
                ExpectRobinHoodOrder(*map);
                ASSERT_EQ(LiveEntries(map), map->count);
            }
        }
        ExpectRobinHoodOrder(*map);
        for (const auto& [k, v] : oracle) {
            IntMap::Entry* e = map->FindEntry(k);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->value, v);
        }
        // The iterators visit each live entry exactly once.
        std::set<int32_t> seen;
        IntMap::LiveCursor cursor;
        int32_t k = 0;
        while (map->NextLive(cursor, &k) != nullptr)
            seen.insert(k);
        EXPECT_EQ(seen.size(), oracle.size());
        // Unlike the walk above, this one empties the map as it goes: each call hands out an entry
        // and removes it, which is why the count must end at 0.
        int32_t taken = 0;
        int32_t c = 0;
        while (map->TakeNext(c, &k) != nullptr)
            ++taken;
        EXPECT_EQ(taken, static_cast<int32_t>(oracle.size()));
        EXPECT_EQ(map->count, 0);
        IntMap::Destroy(map);
    }
}

// Objects whose addresses differ only in their low 8 bits share a home slot,
// so they form one run of displaced entries.
TEST(OpenHashMap, CollidingPointerKeysAndBackwardShift) {
    // The 256-byte alignment keeps the first four keys equal in everything above their low 8 bits;
    // without it they could straddle a boundary and hash apart.
    alignas(256) static char block[1024];
    PtrSet* set = PtrSet::Create(16);
    void* a[4] = {block, block + 8, block + 16, block + 24};
    for (void* p : a)
        EXPECT_EQ(PtrSet::HashOf(p), PtrSet::HashOf(a[0]));
    // An entry that sits at its own home slot right after the run.
    void* other = block + 256;
    // The order matters: the four colliding keys fill home to home + 3 first, so the last key
    // finds its own home, home + 1, taken and lands on home + 4. Five entries stay under the
    // threshold of 9, so no growth changes the mask.
    for (void* p : a)
        set->Insert(p, p);
    set->Insert(other, other);
    ASSERT_EQ(set->count, 5);
    int32_t home = PtrSet::HashOf(a[0]) & set->mask;
    int32_t otherSlot = set->FindIndex(other);
    ASSERT_EQ(otherSlot, (home + 4) & set->mask) << "pushed on by the run";

    set->RemoveAt(set->FindIndex(a[1]));
    EXPECT_EQ(set->count, 4);
    EXPECT_EQ(set->FindIndex(a[1]), -1);
    EXPECT_EQ(set->FindIndex(a[0]), home);
    EXPECT_EQ(set->FindIndex(a[2]), (home + 1) & set->mask);
    EXPECT_EQ(set->FindIndex(a[3]), (home + 2) & set->mask);
    // The entry behind the run, displaced from its own home, moved back too.
    ASSERT_EQ(PtrSet::HashOf(other) & set->mask, (home + 1) & set->mask);
    EXPECT_EQ(set->FindIndex(other), (home + 3) & set->mask);
    ExpectRobinHoodOrder(*set);
    PtrSet::Destroy(set);
}

TEST(OpenHashMap, RunStopsShiftingAtAnEntryInItsHomeSlot) {
    // Ints 0..: pick keys whose home slots we control through the hash.
    IntMap* map = IntMap::Create(16);
    std::vector<int32_t> sameHome;
    std::vector<int32_t> nextHome;
    int32_t target = Hash_Int32(0) & 15;
    // Searches for keys by their hash, so the test does not depend on particular key values: two
    // that share key 0's home and one whose home is three slots on.
    for (int32_t k = 1; sameHome.size() < 2 || nextHome.empty(); ++k) {
        int32_t h = Hash_Int32(k) & 15;
        if (h == target && sameHome.size() < 2) sameHome.push_back(k);
        if (h == ((target + 3) & 15) && nextHome.empty()) nextHome.push_back(k);
    }
    // The first three keys fill target to target + 2 and the last sits at home on target + 3. With
    // no gap between them, only the last entry's distance of 0 can stop the shift.
    map->Insert(0, 0);
    map->Insert(sameHome[0], 1);
    map->Insert(sameHome[1], 2);
    map->Insert(nextHome[0], 3);
    ASSERT_EQ(map->FindIndex(nextHome[0]), (target + 3) & 15);
    map->RemoveAt(map->FindIndex(0));
    EXPECT_EQ(map->FindIndex(sameHome[0]), target);
    EXPECT_EQ(map->FindIndex(sameHome[1]), (target + 1) & 15);
    EXPECT_EQ(map->FindIndex(nextHome[0]), (target + 3) & 15) << "entry at home does not move";
    IntMap::Destroy(map);
}

TEST(OpenHashMap, TextKeys) {
    NameIdMap* names = NameIdMap::Create(128);
    VarNameIdMap* vars = VarNameIdMap::Create(128);
    std::string a = "player_x";
    std::string copy = a;
    names->Insert(a.c_str(), 4);
    vars->Insert(a.c_str(), 9);
    // Lookups go by content, not by pointer.
    ASSERT_NE(names->FindEntry(copy.c_str()), nullptr);
    EXPECT_EQ(names->FindEntry(copy.c_str())->value, 4);
    ASSERT_NE(vars->FindEntry(copy.c_str()), nullptr);
    EXPECT_EQ(vars->FindEntry(copy.c_str())->value, 9);
    EXPECT_EQ(vars->FindIndex("player_y"), -1);
    NameIdMap::Destroy(names);
    VarNameIdMap::Destroy(vars);
}

// Reports its destruction through a counter owned by the test, which must outlive the object.
struct Counted {
    explicit Counted(int* d) : deletions(d) {}
    virtual ~Counted() { ++*deletions; }
    int* deletions;
};

TEST(HashTable, DuplicateKeysDeleteInInsertionOrder) {
    HashTable<Counted> table(511);
    int deletions = 0;
    // These values are locals, so the test relies on Delete dropping the entry without destroying
    // the value.
    Counted first(&deletions);
    Counted second(&deletions);
    table.Insert(5, &first);
    table.Insert(5 + 512, nullptr); // same bucket, other key
    table.Insert(5, &second);
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(table.Find(5), &first);
    EXPECT_TRUE(table.Delete(5));
    EXPECT_EQ(table.Find(5), &second);
    EXPECT_TRUE(table.Delete(5));
    EXPECT_FALSE(table.Delete(5));
    EXPECT_EQ(table.count, 1);
    // Find gives null for a stored null as well as for a missing key; the result of Delete on the
    // next line shows that the entry was there.
    EXPECT_EQ(table.Find(5 + 512), nullptr);
    EXPECT_TRUE(table.Delete(5 + 512));
    EXPECT_EQ(table.count, 0);
}

TEST(HashTable, ClearWithDeleteModeDeletesEachValueOnce) {
    int deletions = 0;
    HashTable<Counted> table(511);
    for (int32_t id = 0; id < 40; ++id)
        table.Insert(id * 37, new Counted(&deletions));
    // A null value among the real ones: clearing must drop its entry too, yet the deletion count
    // stays at 40 for 41 entries.
    table.Insert(3, nullptr);
    table.Clear(HashTable<Counted>::CLEAR_DELETE);
    EXPECT_EQ(deletions, 40);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.Find(37), nullptr);
}

} // namespace
