// The runner's pointer array: AddInFreeSlot takes the lowest empty slot
// below the count, else the one past it, whatever emptied it and however
// many names were added before.
#include <gtest/gtest.h>

#include <vector>

#include "base/cARRAY_CLASS.h"

namespace {

TEST(PointerArray, AddInFreeSlotTakesTheLowestHoleThenAppends) {
    char names[8][2] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    cARRAY_CLASS<char> list(2);
    std::vector<int32_t> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(list.AddInFreeSlot(names[i]));
    EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.Length(), 6); // grown by its step of 2
    EXPECT_EQ(list.Count(), 5);

    // Holes at 3 and 1: the lower one first, then the other, then the end.
    list.Set(3, nullptr);
    list.Set(1, nullptr);
    EXPECT_EQ(list.AddInFreeSlot(names[5]), 1);
    EXPECT_EQ(list.AddInFreeSlot(names[6]), 3);
    EXPECT_EQ(list.AddInFreeSlot(names[7]), 5);
    EXPECT_EQ(list.Get(1), names[5]);
    EXPECT_EQ(list.Get(3), names[6]);

    // Cut below the filled slots and grown again: the slots past the cut
    // are empty, the first of them is taken.
    list.SetLength(2);
    list.SetLength(6);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.AddInFreeSlot(names[0]), 2);

    // Emptied entirely: it starts again at 0.
    list.SetLength(0);
    EXPECT_EQ(list.AddInFreeSlot(names[1]), 0);
    list.SetLength(0); // the names are not the array's to free
}

} // namespace
