// The stack, queue and priority-queue built-ins: order of taking, growth of
// the storage, the queue's compaction and its dead slots, ties between equal
// priorities, the text forms and their refusals, and the entry points.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Function/DsTestSupport.h"
#include "engine/Support/Support_DS_Priority.h"
#include "engine/Support/Support_DS_Queue.h"
#include "engine/Support/Support_DS_Stack.h"

using namespace dstest;

namespace {

std::string Hex32(int32_t v) {
    char text[9];
    const uint32_t u = static_cast<uint32_t>(v);
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF, u >> 24);
    return text;
}

// --- stacks -------------------------------------------------------------------

TEST_F(DsTest, StackTakesLastInFirstOut) {
    const double s = Real("ds_stack_create", {});
    EXPECT_EQ(Real("ds_stack_empty", {R(s)}), 1.0);
    Call("ds_stack_push", {R(s), R(1), R(2), R(3)});
    EXPECT_EQ(Real("ds_stack_size", {R(s)}), 3.0);
    EXPECT_EQ(Real("ds_stack_top", {R(s)}), 3.0);
    EXPECT_EQ(Real("ds_stack_pop", {R(s)}), 3.0);
    EXPECT_EQ(Real("ds_stack_pop", {R(s)}), 2.0);
    EXPECT_EQ(Real("ds_stack_pop", {R(s)}), 1.0);
    EXPECT_EQ(Call("ds_stack_pop", {R(s)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_stack_top", {R(s)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("ds_stack_size", {R(s)}), 0.0);
    // A push with no value is the missing-structure error, the stack exists
    // or not.
    EXPECT_EQ(CallCatching("ds_stack_push", {R(s)}).error, kDsMissingStructure);
    EXPECT_EQ(CallCatching("ds_stack_push", {}).error, kDsMissingStructure);
    Call("ds_stack_destroy", {R(s)});
    EXPECT_EQ(CallCatching("ds_stack_destroy", {R(s)}).error, kDsMissingStructure);
}

TEST_F(DsTest, StackStorageGrowsSixteenSlotsAtATime) {
    const double s = Real("ds_stack_create", {});
    CDS_Stack* stack = DS_Stacks().Get(static_cast<int32_t>(s));
    EXPECT_EQ(stack->Capacity(), 0);
    Call("ds_stack_push", {R(s), R(0)});
    EXPECT_EQ(stack->Capacity(), 16);
    for (int i = 1; i < 16; ++i)
        Call("ds_stack_push", {R(s), R(i)});
    EXPECT_EQ(stack->Capacity(), 16);
    Call("ds_stack_push", {R(s), R(16)});
    EXPECT_EQ(stack->Capacity(), 32);
    EXPECT_EQ(Real("ds_stack_top", {R(s)}), 16.0);
}

// A popped array comes out as a value of its own: the slot it leaves lets
// it go at once, so the value that next shares it writes into it in place.
TEST_F(DsTest, PoppedArraysAreOwnedByNoSlot) {
    const double s = Real("ds_stack_create", {});
    Call("ds_stack_push", {R(s), ArrayOf(1)});
    Call("ds_stack_top", {R(s)});
    ScriptValue a = Call("ds_stack_pop", {R(s)});
    EXPECT_EQ(FirstElement(a), 1.0);
    ExpectWritesInPlaceForEveryHolder(a);
    EXPECT_EQ(Real("ds_stack_size", {R(s)}), 0.0);
}

TEST_F(DsTest, StackTextFormRoundTripsAndHonoursTheOlderForms) {
    const double s = Real("ds_stack_create", {});
    Call("ds_stack_push", {R(s), R(1), R(2), S("gone")});
    Call("ds_stack_pop", {R(s)});
    const std::string text = Text(Call("ds_stack_write", {R(s)}));
    EXPECT_EQ(text.substr(0, 16), "6600000002000000");
    EXPECT_EQ(text.size(), 16u + 2 * 24);
    const double t = Real("ds_stack_create", {});
    Call("ds_stack_push", {R(t), S("replaced")});
    Call("ds_stack_read", {R(t), S(text.c_str())});
    EXPECT_EQ(DS_Stacks().Get(static_cast<int32_t>(t))->Capacity(), 2);
    EXPECT_EQ(Real("ds_stack_pop", {R(t)}), 2.0);
    EXPECT_EQ(Real("ds_stack_pop", {R(t)}), 1.0);
    // Version 101 reads in the older mode (kind 7 carries no payload there);
    // a third argument of 1 reads legacy records {kind, real, string}.
    Call("ds_stack_read", {R(t), S("650000000100000007000000")});
    EXPECT_EQ(Call("ds_stack_top", {R(t)}).kind, VALUE_INT32);
    const std::string legacy = "66000000" "01000000" "00000000" "0000000000001440" "00000000";
    Call("ds_stack_read", {R(t), S(legacy.c_str()), R(1)});
    EXPECT_EQ(Real("ds_stack_top", {R(t)}), 5.0);
    // Another version, or a count the text cannot back, changes nothing.
    Call("ds_stack_read", {R(t), S("6700000000000000")});
    Call("ds_stack_read", {R(t), S("66000000FFFFFF7F")});
    EXPECT_EQ(Real("ds_stack_size", {R(t)}), 1.0);
    // Copying onto itself changes nothing; onto another copies.
    Call("ds_stack_copy", {R(t), R(t)});
    Call("ds_stack_copy", {R(s), R(t)});
    EXPECT_EQ(Real("ds_stack_top", {R(s)}), 5.0);
    EXPECT_EQ(Real("ds_stack_size", {R(s)}), 1.0);
}

// --- queues -------------------------------------------------------------------

TEST_F(DsTest, QueueTakesFirstInFirstOut) {
    const double q = Real("ds_queue_create", {});
    EXPECT_EQ(Call("ds_queue_dequeue", {R(q)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_queue_head", {R(q)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_queue_tail", {R(q)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("ds_queue_empty", {R(q)}), 1.0);
    Call("ds_queue_enqueue", {R(q)});
    EXPECT_EQ(Real("ds_queue_size", {R(q)}), 0.0);
    Call("ds_queue_enqueue", {R(q), R(1), R(2), R(3)});
    EXPECT_EQ(Real("ds_queue_size", {R(q)}), 3.0);
    EXPECT_EQ(Real("ds_queue_head", {R(q)}), 1.0);
    EXPECT_EQ(Real("ds_queue_tail", {R(q)}), 3.0);
    EXPECT_EQ(Real("ds_queue_dequeue", {R(q)}), 1.0);
    EXPECT_EQ(Real("ds_queue_size", {R(q)}), 2.0);
    // The entry points used by the platform services.
    EXPECT_EQ(DsQueue_Size(static_cast<int32_t>(q)), 2);
    ScriptValue out;
    DsQueue_Dequeue(static_cast<int32_t>(q), &out);
    EXPECT_EQ(out.real, 2.0);
    EXPECT_EQ(DsQueue_Size(-1), 0);
    Call("ds_queue_destroy", {R(q)});
    EXPECT_EQ(CallCatching("ds_queue_size", {R(q)}).error, kDsMissingStructure);
    EXPECT_EQ(CallCatching("ds_queue_destroy", {R(q)}).error, kDsMissingStructure);
}

TEST_F(DsTest, QueueCompactionLeavesItsDeadSlotsInPlace) {
    const double q = Real("ds_queue_create", {});
    CDS_Queue* queue = DS_Queues().Get(static_cast<int32_t>(q));
    Call("ds_queue_enqueue", {R(q), R(1)});
    EXPECT_EQ(queue->SlotCount(), 16);
    for (int v = 2; v <= 20; ++v)
        Call("ds_queue_enqueue", {R(q), R(v)});
    EXPECT_EQ(queue->SlotCount(), 32);
    for (int v = 1; v <= 16; ++v)
        EXPECT_EQ(Real("ds_queue_dequeue", {R(q)}), v);
    EXPECT_EQ(queue->HeadIndex(), 16); // not compacted yet
    EXPECT_EQ(Real("ds_queue_dequeue", {R(q)}), 17.0);
    EXPECT_EQ(queue->HeadIndex(), 0);
    EXPECT_EQ(queue->TailIndex(), 3);
    EXPECT_EQ(queue->SlotCount(), 32);
    std::vector<double> slots;
    for (int i = 0; i < 32; ++i)
        slots.push_back(queue->Slot(i)->real);
    std::vector<double> expected = {18, 19, 20};
    for (int v = 4; v <= 20; ++v)
        expected.push_back(v);
    expected.resize(32, 0.0);
    EXPECT_EQ(slots, expected);
    EXPECT_EQ(expected[16], 17.0);

    // The text form writes every slot in that order; reading it and copying
    // give the same head, tail and slots.
    const std::string text = Text(Call("ds_queue_write", {R(q)}));
    EXPECT_EQ(text.substr(0, 32), "CA000000" + Hex32(3) + Hex32(0) + Hex32(32));
    EXPECT_EQ(text.size(), 32u + 32 * 24);
    for (const char* how : {"read", "copy"}) {
        const double r = Real("ds_queue_create", {});
        if (std::string(how) == "read")
            Call("ds_queue_read", {R(r), S(text.c_str())});
        else
            Call("ds_queue_copy", {R(r), R(q)});
        EXPECT_EQ(Text(Call("ds_queue_write", {R(r)})), text) << how;
        EXPECT_EQ(Real("ds_queue_head", {R(r)}), 18.0) << how;
    }
    Call("ds_queue_copy", {R(q), R(q)});
    EXPECT_EQ(Text(Call("ds_queue_write", {R(q)})), text);
}

TEST_F(DsTest, QueueThatEmptiesEarlyNeverCompacts) {
    const double q = Real("ds_queue_create", {});
    EXPECT_EQ(Text(Call("ds_queue_write", {R(q)})), "CA000000" + std::string(24, '0'));
    for (int v = 0; v < 10; ++v)
        Call("ds_queue_enqueue", {R(q), R(v)});
    for (int v = 0; v < 10; ++v)
        Call("ds_queue_dequeue", {R(q)});
    Call("ds_queue_enqueue", {R(q), S("next")});
    CDS_Queue* queue = DS_Queues().Get(static_cast<int32_t>(q));
    EXPECT_EQ(Text(*queue->Slot(10)), "next");
    EXPECT_EQ(queue->Slot(9)->real, 9.0);
    // Clear releases every slot but keeps the storage.
    Call("ds_queue_clear", {R(q)});
    EXPECT_EQ(queue->SlotCount(), 0);
    Call("ds_queue_enqueue", {R(q), R(7)});
    EXPECT_EQ(queue->SlotCount(), 16);
    EXPECT_EQ(queue->Slot(1)->kind, VALUE_UNDEFINED);
}

TEST_F(DsTest, QueueReadRefusesInconsistentHeadsAndTails) {
    const double q = Real("ds_queue_create", {});
    Call("ds_queue_enqueue", {R(q), R(4)});
    const std::string kept = Text(Call("ds_queue_write", {R(q)}));
    ConsoleScope scope;
    const std::string refused[] = {
        "CB000000" + Hex32(0) + Hex32(0) + Hex32(0),  // version 203
        "CA000000" + Hex32(1) + Hex32(2) + Hex32(2),  // head beyond tail
        "CA000000" + Hex32(3) + Hex32(0) + Hex32(2),  // tail beyond the slots
        "CA000000" + Hex32(0) + Hex32(-1) + Hex32(0), // negative head
        "CA000000" + Hex32(0) + Hex32(0) + Hex32(0x7FFFFFFF),
    };
    for (const std::string& text : refused) {
        Call("ds_queue_read", {R(q), S(text.c_str())});
        EXPECT_EQ(Text(Call("ds_queue_write", {R(q)})), kept) << text;
    }
    // Version 201 reads in the older mode; a third argument of 1 forces
    // legacy records.
    Call("ds_queue_read", {R(q), S(("C9000000" + Hex32(1) + Hex32(0) + Hex32(1) + "0A000000").c_str())});
    EXPECT_EQ(Call("ds_queue_head", {R(q)}).kind, VALUE_INT64);
    const std::string legacy = "CA000000" + Hex32(1) + Hex32(0) + Hex32(1) + "01000000" + "0000000000000000" +
                               Hex32(3) + "616263";
    Call("ds_queue_read", {R(q), S(legacy.c_str()), R(1)});
    EXPECT_EQ(Text(Call("ds_queue_head", {R(q)})), "abc");
}

// --- priority queues ----------------------------------------------------------

TEST_F(DsTest, PriorityFindsTheGreatestAndLeast) {
    const double p = Real("ds_priority_create", {});
    Call("ds_priority_add", {R(p), S("a"), R(5)});
    Call("ds_priority_add", {R(p), S("b"), R(9)});
    Call("ds_priority_add", {R(p), S("c"), R(1)});
    EXPECT_EQ(Text(Call("ds_priority_find_max", {R(p)})), "b");
    EXPECT_EQ(Text(Call("ds_priority_find_min", {R(p)})), "c");
    EXPECT_EQ(Real("ds_priority_find_priority", {R(p), S("a")}), 5.0);
    EXPECT_EQ(Call("ds_priority_find_priority", {R(p), S("z")}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("ds_priority_size", {R(p)}), 3.0);
    // String priorities compare byte by byte.
    const double s = Real("ds_priority_create", {});
    Call("ds_priority_add", {R(s), R(1), S("b")});
    Call("ds_priority_add", {R(s), R(2), S("a")});
    EXPECT_EQ(Real("ds_priority_find_max", {R(s)}), 1.0);
    // Empty: the finds are undefined, the deletes the real 0.
    const double e = Real("ds_priority_create", {});
    EXPECT_EQ(Call("ds_priority_find_min", {R(e)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_priority_find_max", {R(e)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("ds_priority_delete_min", {R(e)}), 0.0);
    EXPECT_EQ(Real("ds_priority_delete_max", {R(e)}), 0.0);
    EXPECT_EQ(Real("ds_priority_empty", {R(e)}), 1.0);
}

TEST_F(DsTest, PriorityTiesGoToTheLowestPosition) {
    const double p = Real("ds_priority_create", {});
    Call("ds_priority_add", {R(p), S("a"), R(1)});
    Call("ds_priority_add", {R(p), S("b"), R(1)});
    Call("ds_priority_add", {R(p), S("c"), R(1)});
    EXPECT_EQ(Text(Call("ds_priority_find_max", {R(p)})), "a");
    EXPECT_EQ(Text(Call("ds_priority_delete_max", {R(p)})), "a");
    // The last entry moved into the hole.
    EXPECT_EQ(Text(Call("ds_priority_find_max", {R(p)})), "c");
    EXPECT_EQ(Text(Call("ds_priority_find_min", {R(p)})), "c");

    // Within the precision 1 and 1.000000001 are equal: the first added wins.
    const double q = Real("ds_priority_create", {});
    Call("ds_priority_add", {R(q), S("first"), R(1.000000001)});
    Call("ds_priority_add", {R(q), S("second"), R(1)});
    EXPECT_EQ(Text(Call("ds_priority_find_max", {R(q)})), "first");
    EXPECT_EQ(Text(Call("ds_priority_find_min", {R(q)})), "first");

    // Only the first equal value changes or goes.
    const double x = Real("ds_priority_create", {});
    Call("ds_priority_add", {R(x), S("x"), R(1)});
    Call("ds_priority_add", {R(x), S("x"), R(2)});
    Call("ds_priority_change_priority", {R(x), S("x"), R(7)});
    CDS_Priority* queue = DS_Priorities().Get(static_cast<int32_t>(x));
    EXPECT_EQ(queue->PriorityAt(0)->real, 7.0);
    EXPECT_EQ(queue->PriorityAt(1)->real, 2.0);
    Call("ds_priority_delete_value", {R(x), S("x")});
    EXPECT_EQ(Real("ds_priority_size", {R(x)}), 1.0);
    EXPECT_EQ(queue->PriorityAt(0)->real, 2.0);
}

// An entry deleted by value is let go wherever it stood: the last one too,
// which no other entry moves over, keeps no reference in its dead slot.
TEST_F(DsTest, PriorityDeleteValueLetsTheDeletedEntryGo) {
    for (int32_t at : {0, 1}) {
        SCOPED_TRACE(at == 0 ? "first of two" : "last of two");
        const double p = Real("ds_priority_create", {});
        ScriptValue value = S("held");
        ScriptValue priority = S("p");
        Call("ds_priority_add", {R(p), at == 0 ? value : S("other"), at == 0 ? priority : R(1)});
        Call("ds_priority_add", {R(p), at == 1 ? value : S("other"), at == 1 ? priority : R(1)});
        Call("ds_priority_delete_value", {R(p), value});
        EXPECT_EQ(Real("ds_priority_size", {R(p)}), 1.0);
        EXPECT_EQ(value.str->refCount, 1);
        EXPECT_EQ(priority.str->refCount, 1);
    }
}

// A removed entry comes out as a value of its own. An array that a found
// entry left its slot owning is owned by nobody once the slot lets it go, so
// the value that next shares it becomes its owner and writes into it in
// place for every holder; the entry that moves into the hole takes its
// ownership along to its new slot.
TEST_F(DsTest, PriorityRemovalLeavesNoSlotOwningTheArrayItHandsOut) {
    for (const char* removal : {"ds_priority_delete_min", "ds_priority_delete_max"}) {
        SCOPED_TRACE(removal);
        const double p = Real("ds_priority_create", {});
        for (double x : {1.0, 2.0})
            Call("ds_priority_add", {R(p), ArrayOf(x), R(x)});
        Call("ds_priority_find_min", {R(p)});
        Call("ds_priority_find_max", {R(p)});
        const bool least = std::string(removal) == "ds_priority_delete_min";
        for (double x : least ? std::vector{1.0, 2.0} : std::vector{2.0, 1.0}) {
            SCOPED_TRACE(x);
            ScriptValue a = Call(removal, {R(p)});
            ASSERT_EQ(a.Kind(), VALUE_ARRAY);
            EXPECT_EQ(FirstElement(a), x);
            ExpectWritesInPlaceForEveryHolder(a);
        }
        EXPECT_EQ(Real("ds_priority_size", {R(p)}), 0.0);
    }
}

// A delete by value leaves the last entry's copy behind in its dead slot,
// but not its ownership of an array: the entry's new place owns it, so a
// later removal lets it go and the value handed out writes into it in place
// for every holder. A copy of the queue copies the dead slots without making
// them owners either.
TEST_F(DsTest, PriorityDeadSlotOwnsNoArray) {
    for (const char* then : {"ds_priority_delete_min", "ds_priority_copy"}) {
        SCOPED_TRACE(then);
        const double p = Real("ds_priority_create", {});
        Call("ds_priority_add", {R(p), S("first"), R(5)});
        Call("ds_priority_add", {R(p), ArrayOf(7), R(9)});
        // The copy out makes the last slot the owner of the array.
        Call("ds_priority_find_max", {R(p)});
        Call("ds_priority_delete_value", {R(p), S("first")});
        ScriptValue a = Call("ds_priority_delete_min", {R(p)});
        ASSERT_EQ(a.Kind(), VALUE_ARRAY);
        EXPECT_EQ(FirstElement(a), 7.0);
        if (std::string(then) == "ds_priority_copy") Call("ds_priority_copy", {R(Real("ds_priority_create", {})), R(p)});
        ExpectWritesInPlaceForEveryHolder(a);
    }
}

// A slot that a copy out made the owner of an array nobody owned moves when
// the storage grows, and takes that ownership to its new place: once the
// structure lets the array go it is owned by nobody, so the value that
// next shares it becomes its owner and writes into it in place for every
// holder.
TEST_F(DsTest, GrowingStorageTakesASlotsArrayOwnershipAlong) {
    struct Kind {
        const char* create;
        const char* add;
        const char* peek;
        const char* clear;
    };
    for (const Kind& kind : {Kind{"ds_queue_create", "ds_queue_enqueue", "ds_queue_head", "ds_queue_clear"},
                             Kind{"ds_priority_create", "ds_priority_add", "ds_priority_find_min", "ds_priority_clear"},
                             Kind{"ds_stack_create", "ds_stack_push", "ds_stack_top", "ds_stack_clear"}}) {
        SCOPED_TRACE(kind.create);
        const bool priority = std::string(kind.create) == "ds_priority_create";
        const double s = Real(kind.create, {});
        Call(kind.add, priority ? std::vector{R(s), ArrayOf(1), R(0)} : std::vector{R(s), ArrayOf(1)});
        ScriptValue a = Call(kind.peek, {R(s)});
        ASSERT_EQ(a.Kind(), VALUE_ARRAY);
        // The seventeenth value grows the storage from 16 slots to 32.
        for (int i = 1; i <= 16; ++i)
            Call(kind.add, priority ? std::vector{R(s), R(i), R(i)} : std::vector{R(s), R(i)});
        Call(kind.clear, {R(s)});
        ExpectWritesInPlaceForEveryHolder(a);
    }
}

TEST_F(DsTest, PriorityArraysGrowTogetherAndTheTextFormRoundTrips) {
    const double p = Real("ds_priority_create", {});
    EXPECT_EQ(Text(Call("ds_priority_write", {R(p)})), "F601000000000000");
    CDS_Priority* queue = DS_Priorities().Get(static_cast<int32_t>(p));
    Call("ds_priority_add", {R(p), S("v0"), R(0)});
    EXPECT_EQ(queue->Capacity(), 16);
    for (int i = 1; i < 17; ++i)
        Call("ds_priority_add", {R(p), S(("v" + std::to_string(i)).c_str()), R(i % 5)});
    EXPECT_EQ(queue->Capacity(), 32);
    const std::string text = Text(Call("ds_priority_write", {R(p)}));
    const double r = Real("ds_priority_create", {});
    Call("ds_priority_read", {R(r), S(text.c_str())});
    EXPECT_EQ(Text(Call("ds_priority_write", {R(r)})), text);
    EXPECT_EQ(DS_Priorities().Get(static_cast<int32_t>(r))->Capacity(), 17);
    Call("ds_priority_copy", {R(p), R(p)});
    EXPECT_EQ(Text(Call("ds_priority_write", {R(p)})), text);
    // Version 501 reads in the older mode; a true third argument forces
    // legacy records; other versions and damaged counts change nothing.
    Call("ds_priority_read", {R(r), S("F501000001000000" "07000000" "00000000000000000000F03F")});
    EXPECT_EQ(queue->Size(), 17);
    EXPECT_EQ(Call("ds_priority_find_max", {R(r)}).kind, VALUE_REAL);
    EXPECT_EQ(Call("ds_priority_find_priority", {R(r), R(1)}).kind, VALUE_INT32);
    const std::string legacy = std::string("F601000001000000") + "00000000" + "0000000000000840" + "00000000" +
                               "01000000" + "0000000000000000" + Hex32(1) + "71";
    Call("ds_priority_read", {R(r), S(legacy.c_str()), R(1)});
    EXPECT_EQ(Text(Call("ds_priority_find_max", {R(r)})), "q");
    EXPECT_EQ(Real("ds_priority_find_priority", {R(r), S("q")}), 3.0);
    Call("ds_priority_read", {R(r), S("F701000000000000")});
    Call("ds_priority_read", {R(r), S("F6010000FFFFFFFF")});
    EXPECT_EQ(Real("ds_priority_size", {R(r)}), 1.0);
}

TEST_F(DsTest, EveryKindCountsAndFreesWithTheRest) {
    Real("ds_stack_create", {});
    Real("ds_queue_create", {});
    Real("ds_grid_create", {R(2), R(2)});
    Real("ds_priority_create", {});
    for (int32_t kind = DS_KIND_STACK; kind <= DS_KIND_PRIORITY; ++kind)
        EXPECT_EQ(Real("ds_exists", {R(0), R(kind)}), 1.0) << kind;
    EXPECT_EQ(DS_CountStacks() + DS_CountQueues() + DS_CountGrids() + DS_CountPriorities(), 4);
    DS_FreeAll();
    EXPECT_EQ(DS_CountStacks() + DS_CountQueues() + DS_CountGrids() + DS_CountPriorities(), 0);
    EXPECT_EQ(Real("ds_grid_create", {R(1), R(1)}), 0.0);
    EXPECT_EQ(Real("ds_exists", {R(0), R(DS_KIND_STACK)}), 0.0);
}

} // namespace

namespace {

// The family registers its 130 built-ins as one run, kinds in the order
// shared, stacks, queues, lists, maps, priority queues, grids, each name
// once.
TEST_F(DsTest, TheFamilyRegistersItsBuiltinsOnceInKindOrder) {
    const int32_t first = Builtin_FindByName("ds_set_precision");
    const int32_t last = Builtin_FindByName("ds_grid_sort");
    ASSERT_GE(first, 0);
    EXPECT_EQ(last - first, 129);
    const char* kinds[] = {"ds_stack_", "ds_queue_", "ds_list_", "ds_map_", "ds_priority_", "ds_grid_"};
    size_t kind = 0;
    std::set<std::string> names;
    for (int32_t i = first + 2; i <= last; ++i) {
        const std::string name = Builtin_Entry(i)->name;
        EXPECT_TRUE(names.insert(name).second) << name;
        while (kind < 6 && name.rfind(kinds[kind], 0) != 0)
            ++kind;
        ASSERT_LT(kind, 6u) << name << " out of kind order";
        EXPECT_EQ(Builtin_FindByName(name.c_str()), i) << name;
    }
    const BuiltinFunction* push = Builtin_Entry(Builtin_FindByName("ds_stack_push"));
    EXPECT_EQ(push->argumentCount, -1);
    EXPECT_EQ(Builtin_Entry(Builtin_FindByName("ds_grid_set_grid_region"))->argumentCount, 8);
}

} // namespace
