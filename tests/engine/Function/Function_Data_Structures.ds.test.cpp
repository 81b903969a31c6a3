// The registry and the list and map built-ins: index reuse and table growth,
// the missing-structure and refusal messages, precision, key identity,
// iteration order, and the ownership of nested structures through marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Base/Common.h"
#include "engine/Function/DsTestSupport.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"

using namespace dstest;

namespace {

bool Exists(double index, int32_t kind) {
    return Real("ds_exists", {R(index), R(kind)}) == 1.0;
}

TEST_F(DsTest, IndicesAreReusedLowestFirst) {
    EXPECT_EQ(NewList(), 0.0);
    EXPECT_EQ(NewList(), 1.0);
    EXPECT_EQ(NewList(), 2.0);
    Call("ds_list_destroy", {R(1)});
    EXPECT_EQ(NewList(), 1.0);
    EXPECT_EQ(NewList(), 3.0);
    // Each kind has its own table.
    EXPECT_EQ(NewMap(), 0.0);
}

TEST_F(DsTest, TablesGrowSixteenSlotsAtATimeAndNeverShrink) {
    DsTable<CDS_List>& lists = DS_Lists();
    const int32_t before = lists.capacity;
    for (int32_t i = 0; i <= before; ++i)
        NewList();
    EXPECT_EQ(lists.capacity, before + kDsTableGrowth);
    EXPECT_EQ(lists.count, before + 1);
    DS_FreeAll();
    EXPECT_EQ(lists.capacity, before + kDsTableGrowth);
    EXPECT_EQ(lists.count, before + 1);
    EXPECT_EQ(DS_CountLists(), 0);
}

TEST_F(DsTest, FreeingEverythingMakesTheNextCreateReturnZero) {
    for (int i = 0; i < 5; ++i) {
        NewList();
        NewMap();
    }
    const double outer = NewMap();
    const double inner = NewList();
    Call("ds_map_add_list", {R(outer), S("l"), R(inner)});
    DS_FreeAll();
    EXPECT_EQ(DS_CountLists(), 0);
    EXPECT_EQ(DS_CountMaps(), 0);
    EXPECT_EQ(NewList(), 0.0);
    EXPECT_EQ(NewMap(), 0.0);
}

TEST_F(DsTest, MissingStructuresReportOneMessageAndLeaveTheResult) {
    const std::string missing = kDsMissingStructure;
    const double list = NewList();
    const double map = NewMap();
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
    };
    const std::vector<Case> cases = {
        {"ds_list_find_value", {R(7), R(0)}}, {"ds_list_add", {R(list)}},   {"ds_list_add", {}},
        {"ds_map_find_value", {R(-1), S("k")}}, {"ds_map_size", {R(9)}},     {"ds_list_copy", {R(list), R(5)}},
        {"ds_map_copy", {R(4), R(map)}},         {"ds_list_destroy", {R(-1)}}, {"ds_map_destroy", {R(99)}},
    };
    for (const Case& c : cases) {
        Outcome o = CallCatching(c.name, c.args);
        EXPECT_EQ(o.error, missing) << c.name;
        EXPECT_EQ(o.result.kind, VALUE_UNDEFINED) << c.name;
    }
    // The documented fallbacks.
    EXPECT_EQ(CallCatching("ds_list_size", {R(7)}).result.real, 0.0);
    EXPECT_EQ(CallCatching("ds_list_mark_as_list", {R(7), R(0)}).result.real, -1.0);
    Outcome add = CallCatching("ds_map_add", {R(7), S("k"), R(1)});
    EXPECT_EQ(add.error, missing);
    EXPECT_EQ(add.result.real, 0.0);
    Outcome pre = CallCatching("ds_map_set_pre", {R(7), S("k"), R(5)});
    EXPECT_EQ(pre.error, missing);
    EXPECT_EQ(pre.result.real, 5.0);
}

TEST_F(DsTest, DestroyingAGoneListOrMapAgainIsSilent) {
    const double list = NewList();
    const double map = NewMap();
    Call("ds_list_destroy", {R(list)});
    Call("ds_map_destroy", {R(map)});
    EXPECT_EQ(CallCatching("ds_list_destroy", {R(list)}).error, "");
    EXPECT_EQ(CallCatching("ds_map_destroy", {R(map)}).error, "");
}

TEST_F(DsTest, ExistsAnswersWithoutReporting) {
    const double list = NewList();
    EXPECT_TRUE(Exists(list, DS_KIND_LIST));
    EXPECT_FALSE(Exists(list, DS_KIND_MAP));
    EXPECT_FALSE(Exists(list, 7));
    EXPECT_FALSE(Exists(list, 0));
    EXPECT_FALSE(Exists(-1, DS_KIND_MAP));
    Call("ds_list_destroy", {R(list)});
    EXPECT_FALSE(Exists(list, DS_KIND_LIST));
}

TEST_F(DsTest, PrecisionDecidesWhatFindIndexFinds) {
    const double list = NewList();
    Call("ds_list_add", {R(list), R(1), R(0.3)});
    EXPECT_EQ(Real("ds_list_find_index", {R(list), R(0.1 + 0.2)}), 1.0);
    Call("ds_set_precision", {R(0)});
    EXPECT_EQ(Real("ds_list_find_index", {R(list), R(0.1 + 0.2)}), -1.0);
    EXPECT_EQ(Real("ds_list_find_index", {R(list), R(1.4)}), -1.0);
    Call("ds_set_precision", {R(-0.5)});
    EXPECT_EQ(DS_Precision(), 0.5);
    EXPECT_EQ(Real("ds_list_find_index", {R(list), R(1.4)}), 0.0);
}

TEST_F(DsTest, ListGrowthFollowsItsThreeRules) {
    CDS_List list;
    for (int i = 0; i < 17; ++i)
        list.Add(R(i));
    EXPECT_EQ(list.Capacity(), 32);
    while (list.Size() < 128)
        list.Add(R(0));
    EXPECT_EQ(list.Capacity(), 128);
    list.Add(R(0));
    EXPECT_EQ(list.Capacity(), 144);
}

TEST_F(DsTest, ListPositionsOutsideTheRangeChangeNothing) {
    const double list = NewList();
    Call("ds_list_add", {R(list), R(10), R(20)});
    Call("ds_list_insert", {R(list), R(2), R(30)}); // at size: appends
    Call("ds_list_insert", {R(list), R(4), R(99)});
    Call("ds_list_insert", {R(list), R(-1), R(99)});
    Call("ds_list_delete", {R(list), R(3)});
    Call("ds_list_replace", {R(list), R(-1), R(99)});
    EXPECT_EQ(Real("ds_list_size", {R(list)}), 3.0);
    EXPECT_EQ(Real("ds_list_find_value", {R(list), R(2)}), 30.0);
    EXPECT_EQ(Call("ds_list_find_value", {R(list), R(3)}).kind, VALUE_UNDEFINED);
}

TEST_F(DsTest, SetPastTheEndRevivesDeadSlotsAsTheyAre) {
    const double fresh = NewList();
    Call("ds_list_set", {R(fresh), R(5), R(1)});
    EXPECT_EQ(Real("ds_list_size", {R(fresh)}), 6.0);
    EXPECT_EQ(Call("ds_list_find_value", {R(fresh), R(4)}).kind, VALUE_REAL);

    const double cleared = NewList();
    for (int i = 0; i < 10; ++i)
        Call("ds_list_add", {R(cleared), R(i)});
    Call("ds_list_clear", {R(cleared)});
    ScriptValue old = Call("ds_list_set_post", {R(cleared), R(5), R(1)});
    EXPECT_EQ(old.kind, VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_list_find_value", {R(cleared), R(4)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("ds_list_set_pre", {R(cleared), R(5), R(7)}), 7.0);
    EXPECT_EQ(Real("ds_list_set_post", {R(cleared), R(5), R(8)}), 7.0);

    // A read or a copy that leaves the list fewer slots keeps the storage
    // it emptied: growing again revives those slots undefined, and only
    // storage the list never had comes back as real 0.
    const double one = NewList();
    Call("ds_list_read", {R(one), S("2E01000001000000" "00000000" "0000000000000000")});
    for (const char* refill : {"read", "copy"}) {
        SCOPED_TRACE(refill);
        const double list = NewList();
        for (int i = 0; i < 10; ++i)
            Call("ds_list_add", {R(list), R(i)});
        if (std::string(refill) == "read")
            Call("ds_list_read", {R(list), S("2E01000001000000" "00000000" "0000000000000000")});
        else
            Call("ds_list_copy", {R(list), R(one)});
        Call("ds_list_set", {R(list), R(20), R(1)});
        EXPECT_EQ(Call("ds_list_find_value", {R(list), R(0)}).kind, VALUE_REAL);
        for (int i = 1; i < 10; ++i)
            EXPECT_EQ(Call("ds_list_find_value", {R(list), R(i)}).kind, VALUE_UNDEFINED) << i;
        for (int i = 10; i < 20; ++i)
            EXPECT_EQ(Call("ds_list_find_value", {R(list), R(i)}).kind, VALUE_REAL) << i;
    }
}

TEST_F(DsTest, NegativeSetPositions) {
    const double list = NewList();
    ConsoleScope scope;
    EXPECT_EQ(CallCatching("ds_list_set", {R(list), R(-1), R(1)}).error, "");
    EXPECT_EQ(scope.console.text, "LIST 0 index is negative (-1)\n");
    EXPECT_EQ(CallCatching("ds_list_set_post", {R(list), R(-1), R(1)}).error, "DS_LIST index is negative (-1)");
    EXPECT_EQ(Real("ds_list_size", {R(list)}), 0.0);
}

TEST_F(DsTest, SortIsStableAscendingAndReversesTiesDescending) {
    const double list = NewList();
    ScriptValue a = R(2), b = R(1), c = R(2);
    a.flags = 1; // tells the two 2s apart
    Call("ds_list_add", {R(list), a, b, c});
    Call("ds_list_sort", {R(list), R(1)});
    std::vector<std::pair<double, uint32_t>> got;
    for (int i = 0; i < 3; ++i) {
        ScriptValue* v = DS_Lists().Get(static_cast<int32_t>(list))->GetValue(i);
        got.emplace_back(v->real, v->flags);
    }
    EXPECT_EQ(got, (std::vector<std::pair<double, uint32_t>>{{1, 0}, {2, 1}, {2, 0}}));
    Call("ds_list_sort", {R(list), R(0)});
    got.clear();
    for (int i = 0; i < 3; ++i) {
        ScriptValue* v = DS_Lists().Get(static_cast<int32_t>(list))->GetValue(i);
        got.emplace_back(v->real, v->flags);
    }
    EXPECT_EQ(got, (std::vector<std::pair<double, uint32_t>>{{2, 0}, {2, 1}, {1, 0}}));
}

TEST_F(DsTest, CopyingOntoItselfChangesNothing) {
    const double list = NewList();
    Call("ds_list_add", {R(list), R(1), S("two")});
    Call("ds_list_copy", {R(list), R(list)});
    EXPECT_EQ(Real("ds_list_size", {R(list)}), 2.0);
    EXPECT_EQ(Text(Call("ds_list_find_value", {R(list), R(1)})), "two");
    const double map = NewMap();
    Call("ds_map_add", {R(map), S("k"), R(3)});
    Call("ds_map_copy", {R(map), R(map)});
    EXPECT_EQ(Real("ds_map_find_value", {R(map), S("k")}), 3.0);
}

// Elements that move inside a list (a block moved by an insert or a delete,
// slots swapped by a sort or a shuffle, the whole block moved by growth)
// take the ownership of their arrays along: once the list lets go of an
// array its slot owned, the value that next shares it writes into it in
// place. Each case starts from two arrays that their slots own (each read
// out once) between two numbers.
TEST_F(DsTest, ListMovesTakeTheOwnershipOfTheirArraysAlong) {
    const struct {
        const char* name;
        void (*move)(double list);
    } cases[] = {
        {"insert", [](double l) { Call("ds_list_insert", {R(l), R(0), R(7)}); }},
        {"delete", [](double l) { Call("ds_list_delete", {R(l), R(0)}); }},
        {"sort", [](double l) { Call("ds_list_sort", {R(l), R(1)}); }},
        {"shuffle",
         [](double l) {
             Random_SetSeed(1);
             Call("ds_list_shuffle", {R(l)});
         }},
        {"growth",
         [](double l) {
             for (int i = 0; i < 40; ++i)
                 Call("ds_list_add", {R(l), R(i)});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double list = NewList();
        Call("ds_list_add", {R(list), R(5), ArrayOf(0), ArrayOf(1), R(3)});
        Call("ds_list_find_value", {R(list), R(1)});
        Call("ds_list_find_value", {R(list), R(2)});
        c.move(list);
        int arrays = 0;
        for (int i = 0; i < Real("ds_list_size", {R(list)}); ++i) {
            ScriptValue a = Call("ds_list_find_value", {R(list), R(i)});
            if (a.Kind() != VALUE_ARRAY) continue;
            ++arrays;
            Call("ds_list_set", {R(list), R(i), R(0)});
            ExpectWritesInPlaceForEveryHolder(a);
        }
        EXPECT_EQ(arrays, 2);
        Call("ds_list_destroy", {R(list)});
    }
}

// One array held by two neighbouring slots, one of them its owner: a block
// moved by an insert or a delete hands the ownership on slot by slot in
// the order the slots go, so it lands on the owner's new place and not on
// the other holder's, which now stands where the owner was. Once the list
// lets go of the owner's slot, the value read from the other slot writes
// into the array in place.
TEST_F(DsTest, ABlockMoveLeavesAnArrayOwnedByTheSlotThatOwnedIt) {
    const struct {
        const char* name;
        int32_t owner;  // the owner's slot before the move
        int32_t holder; // the other holder's slot before the move
        const char* move;
        std::vector<ScriptValue> (*args)(double list);
        int32_t shift; // where the slots went
    } cases[] = {
        {"insert", 0, 1, "ds_list_insert", [](double l) { return std::vector{R(l), R(0), R(7)}; }, 1},
        {"delete", 2, 1, "ds_list_delete", [](double l) { return std::vector{R(l), R(0)}; }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double list = NewList();
        Call("ds_list_add", {R(list), R(5), R(6), R(8)});
        Call("ds_list_set", {R(list), R(c.owner), ArrayOf(1)});
        {
            // Read out once, the slot owns the array; the copy read out
            // goes into the other slot, which holds it without owning it.
            ScriptValue read = Call("ds_list_find_value", {R(list), R(c.owner)});
            Call("ds_list_set", {R(list), R(c.holder), read});
        }
        Call(c.move, c.args(list));
        ScriptValue a = Call("ds_list_find_value", {R(list), R(c.holder + c.shift)});
        Call("ds_list_set", {R(list), R(c.owner + c.shift), R(0)});
        ExpectWritesInPlaceForEveryHolder(a);
        Call("ds_list_destroy", {R(list)});
    }
}

// --- marks ---------------------------------------------------------------------------------

TEST_F(DsTest, ListMarksAreDestroyedByClearAndDestroyOnly) {
    struct Case {
        const char* name;
        bool destroysInner;
    };
    for (const Case& c : {Case{"ds_list_clear", true}, Case{"ds_list_destroy", true}, Case{"ds_list_delete", false},
                          Case{"ds_list_replace", false}}) {
        const double outer = NewList();
        const double inner = NewList();
        const double innerMap = NewMap();
        Call("ds_list_add", {R(outer), R(inner), R(innerMap)});
        EXPECT_EQ(Real("ds_list_mark_as_list", {R(outer), R(0)}), inner);
        EXPECT_EQ(Real("ds_list_mark_as_map", {R(outer), R(1)}), innerMap);
        if (std::string(c.name) == "ds_list_replace") {
            Call(c.name, {R(outer), R(0), R(-5)});
            Call(c.name, {R(outer), R(1), R(-5)});
        } else if (std::string(c.name) == "ds_list_delete") {
            Call(c.name, {R(outer), R(0)});
            Call(c.name, {R(outer), R(0)});
        } else {
            Call(c.name, {R(outer)});
        }
        EXPECT_EQ(Exists(inner, DS_KIND_LIST), !c.destroysInner) << c.name;
        EXPECT_EQ(Exists(innerMap, DS_KIND_MAP), !c.destroysInner) << c.name;
        DS_FreeAll();
    }
}

TEST_F(DsTest, MapMarksAreDestroyedByClearAndDestroyOnly) {
    for (const char* name : {"ds_map_clear", "ds_map_destroy", "ds_map_delete", "ds_map_replace"}) {
        const double outer = NewMap();
        const double inner = NewList();
        const double innerMap = NewMap();
        EXPECT_EQ(Real("ds_map_add_list", {R(outer), S("l"), R(inner)}), 1.0);
        EXPECT_EQ(Real("ds_map_add_map", {R(outer), S("m"), R(innerMap)}), 1.0);
        // find_value hands the number back without its mark.
        EXPECT_EQ(Call("ds_map_find_value", {R(outer), S("l")}).kind, VALUE_REAL);
        const std::string n = name;
        if (n == "ds_map_delete") {
            Call(name, {R(outer), S("l")});
            Call(name, {R(outer), S("m")});
        } else if (n == "ds_map_replace") {
            Call(name, {R(outer), S("l"), R(0)});
            Call(name, {R(outer), S("m"), R(0)});
        } else {
            Call(name, {R(outer)});
        }
        const bool destroyed = n == "ds_map_clear" || n == "ds_map_destroy";
        EXPECT_EQ(Exists(inner, DS_KIND_LIST), !destroyed) << name;
        EXPECT_EQ(Exists(innerMap, DS_KIND_MAP), !destroyed) << name;
        DS_FreeAll();
    }
}

// A marked value names the structure its number reads as, a text's number
// included, when the list or map that holds it is cleared.
TEST_F(DsTest, AMarkedTextNamesTheStructureItsNumberSpells) {
    const double outer = NewList();
    const double inner = NewList();
    Call("ds_list_add", {R(outer), S(std::to_string(static_cast<int>(inner)).c_str())});
    Call("ds_list_mark_as_list", {R(outer), R(0)});
    Call("ds_list_destroy", {R(outer)});
    EXPECT_FALSE(Exists(inner, DS_KIND_LIST));
    const double map = NewMap();
    const double nested = NewList();
    const std::string number = std::to_string(static_cast<int>(nested));
    EXPECT_EQ(Real("ds_map_replace_list", {R(map), S("k"), S(number.c_str())}), 0.0);
    Call("ds_map_clear", {R(map)});
    EXPECT_FALSE(Exists(nested, DS_KIND_LIST));
}

TEST_F(DsTest, CyclesAndSharedNestedStructuresAreFreedOnce) {
    // A list that names itself, a map that names itself, and a list and a
    // map that name each other.
    const double self = NewList();
    Call("ds_list_add", {R(self), R(self)});
    Call("ds_list_mark_as_list", {R(self), R(0)});
    Call("ds_list_clear", {R(self)});
    EXPECT_TRUE(Exists(self, DS_KIND_LIST));
    Call("ds_list_add", {R(self), R(self)});
    Call("ds_list_mark_as_list", {R(self), R(0)});
    Call("ds_list_destroy", {R(self)});
    EXPECT_FALSE(Exists(self, DS_KIND_LIST));

    const double map = NewMap();
    Call("ds_map_add_map", {R(map), S("me"), R(map)});
    Call("ds_map_clear", {R(map)});
    EXPECT_TRUE(Exists(map, DS_KIND_MAP));

    const double list = NewList();
    Call("ds_map_add_list", {R(map), S("l"), R(list)});
    Call("ds_list_add", {R(list), R(map)});
    Call("ds_list_mark_as_map", {R(list), R(0)});
    // A copy names the same nested list: the second destruction finds it gone.
    const double copy = NewMap();
    Call("ds_map_copy", {R(copy), R(map)});
    Call("ds_map_destroy", {R(map)});
    EXPECT_FALSE(Exists(list, DS_KIND_LIST));
    Call("ds_map_destroy", {R(copy)});
    EXPECT_EQ(DS_CountMaps() + DS_CountLists(), 0);
}

TEST_F(DsTest, NestedAddsRefuseWhatIsNotALiveStructure) {
    const double map = NewMap();
    const double list = NewList();
    struct Case {
        const char* name;
        ScriptValue value;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"ds_map_add_list", valuetest::Int32(static_cast<int32_t>(list)), "Invalid list index for value"},
        {"ds_map_add_list", R(40), "Invalid list index for value"},
        {"ds_map_add_map", R(40), "Invalid map index for value"},
        {"ds_map_replace_map", R(map), "Unable to use same map for replace"},
        {"ds_map_replace_map", R(40), "Invalid map index for value"},
        {"ds_map_replace_list", R(40), "Invalid list index for value"},
    };
    for (const Case& c : cases) {
        Outcome o = CallCatching(c.name, {R(map), S("k"), c.value});
        EXPECT_EQ(o.error, c.error) << c.name;
        EXPECT_EQ(o.result.real, 0.0) << c.name;
    }
    EXPECT_EQ(Real("ds_map_size", {R(map)}), 0.0);
    // The int32 index that add refuses, replace accepts.
    Call("ds_map_replace_list", {R(map), S("k"), valuetest::Int32(static_cast<int32_t>(list))});
    Call("ds_map_destroy", {R(map)});
    EXPECT_FALSE(Exists(list, DS_KIND_LIST));
}

// --- maps -----------------------------------------------------------------------------------

TEST_F(DsTest, AnInt32AndARealThreeAreOneKeyAndTheStringAnother) {
    const double map = NewMap();
    EXPECT_EQ(Real("ds_map_add", {R(map), R(3), S("real")}), 1.0);
    EXPECT_EQ(Real("ds_map_add", {R(map), valuetest::Int32(3), S("int")}), 0.0);
    EXPECT_EQ(Text(Call("ds_map_find_value", {R(map), valuetest::Int32(3)})), "real");
    EXPECT_EQ(Real("ds_map_add", {R(map), S("3"), S("text")}), 1.0);
    EXPECT_EQ(Real("ds_map_size", {R(map)}), 2.0);
    // Set through the int32 key keeps one entry and takes its kind.
    Call("ds_map_set", {R(map), valuetest::Int32(3), S("set")});
    EXPECT_EQ(Real("ds_map_size", {R(map)}), 2.0);
    EXPECT_EQ(Call("ds_map_find_first", {R(map)}).Kind() == VALUE_INT32 ||
                  Call("ds_map_find_last", {R(map)}).Kind() == VALUE_INT32,
              true);
    // Keys within the precision but hashed apart stay two keys.
    EXPECT_EQ(Real("ds_map_add", {R(map), R(1), R(10)}), 1.0);
    EXPECT_EQ(Real("ds_map_add", {R(map), R(1 + 1e-9), R(20)}), 1.0);
    EXPECT_EQ(Real("ds_map_find_value", {R(map), R(1)}), 10.0);
    EXPECT_EQ(Real("ds_map_find_value", {R(map), R(1 + 1e-9)}), 20.0);
}

// A key of a kind that converts to no number (null, an iterator) cannot be
// hashed: the conversion's error, as for any other use of it as a number.
TEST_F(DsTest, KeysThatAreNoNumberRaiseTheConversionsError) {
    const double map = NewMap();
    ScriptValue null;
    null.kind = VALUE_NULL;
    EXPECT_EQ(CallCatching("ds_map_add", {R(map), null, R(1)}).error, "REAL argument incorrect type 12");
    EXPECT_EQ(Real("ds_map_add", {R(map), valuetest::Int32(7), R(1)}), 1.0);
    EXPECT_EQ(Real("ds_map_find_value", {R(map), R(7)}), 1.0) << "an int32 hashes as its real";
}

TEST_F(DsTest, AddReplaceAndSetAnswerAsTheirKeyWasThere) {
    const double map = NewMap();
    EXPECT_EQ(Real("ds_map_replace", {R(map), S("a"), R(1)}), 0.0);
    EXPECT_EQ(Real("ds_map_replace", {R(map), S("a"), R(2)}), 1.0);
    EXPECT_EQ(Real("ds_map_add", {R(map), S("a"), R(3)}), 0.0);
    EXPECT_EQ(Real("ds_map_find_value", {R(map), S("a")}), 2.0);
    EXPECT_EQ(Real("ds_map_set_post", {R(map), S("b"), R(5)}), 5.0);
    EXPECT_EQ(Real("ds_map_set_post", {R(map), S("b"), R(6)}), 5.0);
    EXPECT_EQ(Real("ds_map_exists", {R(map), S("b")}), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", {R(map), S("zz")}).kind, VALUE_UNDEFINED);
}

std::vector<double> WalkKeys(double map) {
    std::vector<double> keys;
    ScriptValue key = Call("ds_map_find_first", {R(map)});
    while (key.Kind() != VALUE_UNDEFINED) {
        keys.push_back(key.real);
        key = Call("ds_map_find_next", {R(map), key});
    }
    return keys;
}

TEST_F(DsTest, OneBucketIteratesInInsertionOrder) {
    const double map = NewMap({R(1)});
    const std::vector<double> keys = {42, 7, 1000, -3, 0.5, 19};
    for (double k : keys)
        Call("ds_map_add", {R(map), R(k), R(0)});
    EXPECT_EQ(WalkKeys(map), keys);
    EXPECT_EQ(Real("ds_map_find_last", {R(map)}), 19.0);
    EXPECT_EQ(Real("ds_map_find_previous", {R(map), R(7)}), 42.0);
    EXPECT_EQ(Call("ds_map_find_previous", {R(map), R(42)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_map_find_next", {R(map), R(19)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_map_find_next", {R(map), R(12345)}).kind, VALUE_UNDEFINED);
}

TEST_F(DsTest, ManyBucketsIterateByBucketThenInsertion) {
    const double map = NewMap();
    std::vector<double> keys;
    for (int i = 0; i < 600; ++i)
        keys.push_back(i * 1.5);
    for (double k : keys)
        Call("ds_map_add", {R(map), R(k), R(0)});
    // Bucket = CRC-32 (preset 0xFFFFFFFF, no final complement) of the
    // double's bytes, AND 255.
    std::vector<double> expected = keys;
    std::stable_sort(expected.begin(), expected.end(),
                     [](double a, double b) { return (DsMap_KeyHash(R(a)) & 255) < (DsMap_KeyHash(R(b)) & 255); });
    EXPECT_EQ(WalkKeys(map), expected);
    EXPECT_NE(expected, keys);
    EXPECT_EQ(DsMap_KeyHash(S("")), 0xFFFFFFFFu);
    EXPECT_EQ(DsMap_KeyHash(valuetest::Undefined()), 0u);
    // Published CRC-32 of "123456789" is 0xCBF43926; without the final
    // complement the register holds its inverse.
    EXPECT_EQ(DsMap_KeyHash(S("123456789")), ~0xCBF43926u);
}

// Entries that move inside a map's table (all of them when it grows, those
// behind a gap that a deletion closes) take their arrays' ownership along,
// keys' and values' alike: once the map lets go of an array its entry
// owned, the value that next shares it writes into it in place.
TEST_F(DsTest, MapEntriesTakeTheOwnershipOfTheirArraysAlong) {
    auto key = [](const char* stem, int i) { return S((stem + std::to_string(i)).c_str()); };
    for (const bool growth : {true, false}) {
        SCOPED_TRACE(growth ? "growth" : "deletions");
        const double m = NewMap();
        CDS_Map* map = DsMap_Get(static_cast<int32_t>(m));
        if (!growth)
            for (int i = 0; i < 30; ++i)
                Call("ds_map_add", {R(m), key("x", i), R(i)});
        for (int i = 0; i < 4; ++i) {
            Call("ds_map_add", {R(m), key("k", i), ArrayOf(i)});
            Call("ds_map_find_value", {R(m), key("k", i)});
        }
        Call("ds_map_add", {R(m), ArrayOf(7), R(1)});
        // A walk hands every key out once, the array key among them.
        for (ScriptValue k = Call("ds_map_find_first", {R(m)}); k.Kind() != VALUE_UNDEFINED;
             k = Call("ds_map_find_next", {R(m), k})) {
        }
        if (growth) {
            for (int i = 0; i < 40; ++i)
                Call("ds_map_add", {R(m), key("x", i), R(i)});
        } else {
            std::vector<const ScriptValue*> places;
            for (int i = 0; i < 4; ++i)
                places.push_back(&map->Find(key("k", i))->value);
            bool moved = false;
            for (int i = 0; i < 30 && !moved; ++i) {
                Call("ds_map_delete", {R(m), key("x", i)});
                for (int j = 0; j < 4; ++j)
                    moved |= &map->Find(key("k", j))->value != places[static_cast<size_t>(j)];
            }
            ASSERT_TRUE(moved);
        }
        for (int i = 0; i < 4; ++i) {
            ScriptValue a = Call("ds_map_find_value", {R(m), key("k", i)});
            Call("ds_map_replace", {R(m), key("k", i), R(0)});
            ExpectWritesInPlaceForEveryHolder(a);
        }
        ScriptValue arrayKey;
        for (ScriptValue k = Call("ds_map_find_first", {R(m)}); k.Kind() != VALUE_UNDEFINED;
             k = Call("ds_map_find_next", {R(m), k}))
            if (k.Kind() == VALUE_ARRAY) arrayKey = k;
        Call("ds_map_delete", {R(m), arrayKey});
        ExpectWritesInPlaceForEveryHolder(arrayKey);
        Call("ds_map_destroy", {R(m)});
    }
}

// The read built-ins take the text before the legacy flag: with neither
// usable, the text's is the error reported.
TEST_F(DsTest, ReadsTakeTheTextBeforeTheFlag) {
    const std::pair<const char*, double> reads[] = {{"ds_list_read", NewList()},
                                                    {"ds_map_read", NewMap()},
                                                    {"ds_stack_read", Real("ds_stack_create", {})},
                                                    {"ds_grid_read", Real("ds_grid_create", {R(1), R(1)})}};
    for (const auto& [name, index] : reads) {
        const Outcome o = CallCatching(name, {R(index), ScriptValue(), ScriptValue()});
        EXPECT_NE(o.error.find("argument 2 incorrect type"), std::string::npos) << name << ": " << o.error;
    }
}

TEST_F(DsTest, BucketCountsAreKeptByCopyAndSanitisedAtCreate) {
    const double small = NewMap({R(16)});
    const double big = NewMap();
    Call("ds_map_add", {R(big), S("x"), R(1)});
    Call("ds_map_copy", {R(small), R(big)});
    EXPECT_EQ(DsMap_Get(static_cast<int32_t>(small))->BucketCount(), 16);
    EXPECT_EQ(Real("ds_map_find_value", {R(small), S("x")}), 1.0);
    EXPECT_EQ(DsMap_Get(static_cast<int32_t>(NewMap({R(0)})))->BucketCount(), kDsMapDefaultBuckets);
    EXPECT_EQ(DsMap_Get(static_cast<int32_t>(NewMap({R(-4)})))->BucketCount(), kDsMapDefaultBuckets);
    // A large count is taken as it is asked for.
    EXPECT_EQ(DsMap_Get(static_cast<int32_t>(NewMap({R(1 << 21)})))->BucketCount(), 1 << 21);
}

TEST_F(DsTest, NativeEntryPointsBuildMapsAndLists) {
    const DsMapSeed seeds[] = {{"a", 0, "first"}, {"a", 5, nullptr}, {"b", 2, nullptr}};
    const int32_t map = DsMap_Create(3, seeds);
    EXPECT_EQ(map, 0);
    EXPECT_EQ(Real("ds_map_size", {R(map)}), 2.0);
    EXPECT_EQ(Text(Call("ds_map_find_value", {R(map), S("a")})), "first");
    const int32_t list = DsList_Create();
    DsList_AddInt64(list, 1LL << 40);
    const int32_t inner = DsMap_CreateEmpty();
    DsMap_AddString(inner, "s", "v");
    DsList_AddMap(list, inner);
    DsMap_AddList(map, "list", list);
    EXPECT_TRUE(DsMap_AddRealLocked(map, "r", 9));
    EXPECT_FALSE(DsMap_AddRealLocked(map, nullptr, 9));
    EXPECT_FALSE(DsMap_AddRealLocked(77, "r", 9));
    EXPECT_EQ(Call("ds_list_find_value", {R(list), R(0)}).Kind(), VALUE_INT64);
    DsMap_Destroy(map);
    EXPECT_EQ(DS_CountMaps() + DS_CountLists(), 0);
}

} // namespace
