// The interpreter's with-list, slot sizes and breakpoint table.
#include "engine/Code/VM_Support.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// With id in front of it, link lies at a non-zero offset, so code that took an instance's address
// for its link's address would fail the pointer checks below.
struct FakeInstance {
    int id;
    WithListLink link;
};

class WithListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is handed untyped instance pointers and finds the link inside them by this
        // offset, so it is set before anything is appended.
        WithList_SetLinkOffset(static_cast<int32_t>(offsetof(FakeInstance, link)));
        for (int i = 0; i < 3; ++i) {
            instances[i].id = i;
            WithList_ResetLink(&instances[i].link);
        }
    }
    void TearDown() override {
        // The list outlives each test while the instances die with the fixture, so it is emptied
        // here. Eight slots are ample, as a test links three instances at most.
        void* drained[8];
        WithList_Drain(drained);
    }
    static int Count() {
        int n = 0;
        const WithListLink* sentinel = &WithList_Get().sentinel;
        // The list is a ring closed by the sentinel, so an empty one, whose sentinel points at
        // itself, counts 0.
        for (const WithListLink* l = sentinel->next; l != sentinel; l = l->next)
            ++n;
        return n;
    }
    FakeInstance instances[3];
};

TEST_F(WithListTest, AppendingAnInstanceAlreadyThereMovesItToTheEnd) {
    EXPECT_FALSE(WithList_AppendNew(&instances[0]));
    EXPECT_FALSE(WithList_AppendNew(&instances[1]));
    // True means it was linked already: the order 0, 1 becomes 1, 0 and the count stays 2.
    EXPECT_TRUE(WithList_AppendNew(&instances[0]));
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(WithList_Get().sentinel.next, &instances[1].link);
    EXPECT_EQ(WithList_Get().sentinel.previous, &instances[0].link);
    EXPECT_EQ(instances[0].link.owner, &WithList_Get());
}

TEST_F(WithListTest, DrainWritesThePrecedingInstanceAndEmptiesTheList) {
    for (FakeInstance& i : instances)
        WithList_Append(&i);
    // The slots start out non-null, so the null expected in slot 0 must have been written by the
    // drain.
    void* slots[3] = {&slots, &slots, &slots};
    EXPECT_EQ(WithList_Drain(slots), slots + 3);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], &instances[0]);
    EXPECT_EQ(slots[2], &instances[1]);
    for (FakeInstance& i : instances) {
        EXPECT_EQ(i.link.next, &i.link);
        EXPECT_EQ(i.link.owner, nullptr);
    }
    EXPECT_EQ(Count(), 0);
    const WithListLink* sentinel = &WithList_Get().sentinel;
    EXPECT_EQ(sentinel->previous, sentinel);
}

TEST(VMSlotSize, BytesPerDataType) {
    const int expected[] = {8, 4, 4, 8, 4, 16, static_cast<int>(sizeof(void*)), 0, 0};
    for (int type = 0; type < 9; ++type)
        EXPECT_EQ(VM_SlotSize(type), expected[type]) << type;
}

TEST(Breakpoints, ResetClearAndFind) {
    BreakpointTable_Reset();
    EXPECT_EQ(BreakpointTable_Find(100), nullptr);
    BreakpointTable& table = BreakpointTable_Get();
    // Find has to pass the empty records before 4, and of two matches it gives the lower index.
    table.records[4] = {1, 100, {}};
    table.records[9] = {1, 100, {}};
    table.count = 2;
    EXPECT_EQ(BreakpointTable_Find(100), &table.records[4]);
    BreakpointTable_Clear();
    EXPECT_EQ(BreakpointTable_Find(100), nullptr);
    // Clear empties the records but leaves the count; only Reset takes it back to 0.
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.records[4].word, 0);
    BreakpointTable_Reset();
    EXPECT_EQ(table.count, 0);
}

} // namespace
