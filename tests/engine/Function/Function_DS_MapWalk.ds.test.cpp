// The map walk (ds_map_find_first / find_next, find_last / find_previous):
// every key visited exactly once and the walk ending, whatever mix of real
// and text keys the map holds (the real 5 and the text "5" are two keys),
// each step finding its place by the key's identity, a key no entry holds
// stepping from the first key equal to it, and a removed key equal to none
// ending the walk there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Function/DsTestSupport.h"

using namespace dstest;

namespace {

// A key as the test names it: its kind and its text or number.
std::string Describe(const ScriptValue& key) {
    if (key.Kind() == VALUE_STRING) return "s:" + Text(key);
    return "r:" + std::to_string(key.real);
}

// The keys a walk hands out, in order. A walk that does not end within
// twice the map's size is cut there, so a loop shows as extra keys.
std::vector<std::string> Walk(double map, bool backwards) {
    const char* first = backwards ? "ds_map_find_last" : "ds_map_find_first";
    const char* next = backwards ? "ds_map_find_previous" : "ds_map_find_next";
    const double limit = 2 * Real("ds_map_size", {R(map)}) + 2;
    std::vector<std::string> keys;
    ScriptValue key = Call(first, {R(map)});
    while (key.Kind() != VALUE_UNDEFINED && keys.size() < limit) {
        keys.push_back(Describe(key));
        key = Call(next, {R(map), key});
    }
    return keys;
}

std::vector<std::string> Sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

TEST_F(DsTest, AWalkOverARealAndATextOfTheSameNumberVisitsEachOnce) {
    const double map = NewMap();
    Call("ds_map_add", {R(map), R(5), S("real")});
    Call("ds_map_add", {R(map), S("5"), S("text")});
    Call("ds_map_add", {R(map), S("other"), S("x")});
    const std::vector<std::string> want = Sorted({"r:5.000000", "s:5", "s:other"});
    const std::vector<std::string> forward = Walk(map, false);
    EXPECT_EQ(Sorted(forward), want);
    std::vector<std::string> backward = Walk(map, true);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}

TEST_F(DsTest, AWalkOverTenThousandMixedKeysVisitsEachOnceAndStepsFromAnyKey) {
    const double map = NewMap();
    std::vector<std::string> want;
    for (int i = 0; i < 5000; ++i) {
        Call("ds_map_add", {R(map), R(i), R(i)});
        Call("ds_map_add", {R(map), S(std::to_string(i).c_str()), R(-i)});
        want.push_back(Describe(R(i)));
        want.push_back("s:" + std::to_string(i));
    }
    ASSERT_EQ(Real("ds_map_size", {R(map)}), 10000.0);
    const std::vector<std::string> forward = Walk(map, false);
    EXPECT_EQ(Sorted(forward), Sorted(want));
    std::vector<std::string> backward = Walk(map, true);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);

    // A step from a key the walk did not just hand out finds that key's
    // own place: the real 7 and the text "7" have different neighbours.
    for (const int i : {7, 1234, 4999}) {
        for (const ScriptValue& key : {R(i), S(std::to_string(i).c_str())}) {
            const size_t at = static_cast<size_t>(std::find(forward.begin(), forward.end(), Describe(key)) - forward.begin());
            ASSERT_LT(at, forward.size());
            const ScriptValue next = Call("ds_map_find_next", {R(map), key});
            const ScriptValue previous = Call("ds_map_find_previous", {R(map), key});
            EXPECT_EQ(next.Kind() == VALUE_UNDEFINED ? "end" : Describe(next),
                      at + 1 < forward.size() ? forward[at + 1] : "end");
            EXPECT_EQ(previous.Kind() == VALUE_UNDEFINED ? "end" : Describe(previous),
                      at > 0 ? forward[at - 1] : "end");
        }
    }
}

TEST_F(DsTest, AWalkStepFromARemovedKeyEndsAndAMissingKeyFindsNothing) {
    const double map = NewMap({R(1)});
    for (const char* k : {"a", "b", "c"})
        Call("ds_map_add", {R(map), S(k), R(0)});
    const ScriptValue first = Call("ds_map_find_first", {R(map)});
    ASSERT_EQ(Text(first), "a");
    Call("ds_map_delete", {R(map), first});
    EXPECT_EQ(Call("ds_map_find_next", {R(map), first}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_map_find_next", {R(map), R(0)}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Text(Call("ds_map_find_next", {R(map), S("b")})), "c");
    // A cleared map walks nothing, and a key added after walks alone.
    Call("ds_map_clear", {R(map)});
    EXPECT_EQ(Call("ds_map_find_next", {R(map), S("b")}).Kind(), VALUE_UNDEFINED);
    Call("ds_map_add", {R(map), S("b"), R(0)});
    EXPECT_EQ(Walk(map, false), std::vector<std::string>{"s:b"});
}

// A key that no entry holds, but that compares equal to one (within the
// precision, or a text that reads as the number), steps from the first such
// entry; a key equal to none finds nothing.
TEST_F(DsTest, AWalkStepFromAKeyNoEntryHoldsStartsAtTheFirstEqualKey) {
    const double map = NewMap({R(1)}); // one bucket: insertion order
    for (const ScriptValue& key : {R(1), S("a"), R(5), S("b")})
        Call("ds_map_add", {R(map), key, R(0)});
    struct Case {
        ScriptValue key;
        const char* next;
        const char* previous;
    };
    const Case cases[] = {
        {R(1 + 1e-9), "s:a", "end"},
        {S("5"), "s:b", "s:a"},
        {R(5 + 1e-9), "s:b", "s:a"},
        {R(7), "end", "end"},
        {S("c"), "end", "end"},
    };
    for (const Case& c : cases) {
        const ScriptValue next = Call("ds_map_find_next", {R(map), c.key});
        const ScriptValue previous = Call("ds_map_find_previous", {R(map), c.key});
        EXPECT_EQ(next.Kind() == VALUE_UNDEFINED ? "end" : Describe(next), c.next) << Describe(c.key);
        EXPECT_EQ(previous.Kind() == VALUE_UNDEFINED ? "end" : Describe(previous), c.previous)
            << Describe(c.key);
    }
}
