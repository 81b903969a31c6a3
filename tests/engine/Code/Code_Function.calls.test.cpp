// The built-in function registry: growth, first-match look-ups, name
// resolution order and refused names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Code/Code_Function.h"

namespace {

void Noop(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}
void Other(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

int32_t FindScript(const char* name) {
    return std::string(name) == "choose" ? 7 : -1;
}
int32_t FindExtension(const char* name) {
    return std::string(name) == "ext_fn" ? 3 : -1;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        Builtin_Clear();
        Builtin_SetScriptFinder(nullptr);
        Builtin_SetExtensionFinder(nullptr);
        g_CompiledCodeMode = true;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(Registry, GrowsBy500AndKeepsEarlierEntries) {
    for (int i = 0; i < 501; ++i)
        ASSERT_TRUE(Builtin_Register(("fn_" + std::to_string(i)).c_str(), i % 2 ? Noop : Other, i % 5 - 1));
    EXPECT_EQ(Builtin_Count(), 501);
    EXPECT_EQ(Builtin_Capacity(), 1000);
    for (int i : {0, 250, 499, 500}) {
        BuiltinFunction* entry = nullptr;
        BuiltinCallback callback = nullptr;
        int32_t argc = 99;
        ASSERT_TRUE(Builtin_GetEntry(i, &entry, &callback, &argc));
        EXPECT_EQ(std::string(entry->name), "fn_" + std::to_string(i));
        EXPECT_EQ(callback, i % 2 ? Noop : Other);
        EXPECT_EQ(argc, i % 5 - 1);
        EXPECT_EQ(Builtin_FindByName(entry->name), i);
    }
}

TEST_F(Registry, LookUpsByNameSurviveTheTableMoving) {
    // Two moves of the table's block (at 4,096 and 8,192 entries, while the
    // capacity steps by 500), and a name met again after them.
    for (int i = 0; i < 9000; ++i)
        ASSERT_TRUE(Builtin_Register(("fn_" + std::to_string(i)).c_str(), Noop, 0));
    EXPECT_EQ(Builtin_Capacity(), 9000);
    ASSERT_TRUE(Builtin_Register("fn_7", Other, 0));
    EXPECT_EQ(Builtin_Capacity(), 9500);
    for (int i = 0; i < 9000; ++i)
        ASSERT_EQ(Builtin_FindByName(("fn_" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(Builtin_Entry(8999)->callback, Noop);
    EXPECT_EQ(Builtin_Entry(9000)->callback, Other);
    EXPECT_EQ(Builtin_FindByName("fn_9000"), -1);
    EXPECT_EQ(Builtin_FindByName(nullptr), -1);
    Builtin_Clear();
    EXPECT_EQ(Builtin_FindByName("fn_0"), -1);
    ASSERT_TRUE(Builtin_Register("fn_1", Noop, 0));
    EXPECT_EQ(Builtin_FindByName("fn_1"), 0);
}

// Emptying keeps the entries for the next start's registration of the same
// names; until a name is registered again it is not in the table, and the
// first name that differs ends what was kept.
TEST_F(Registry, RegisteringAgainAfterEmptyingAnswersOnlyWhatIsRegistered) {
    for (const char* name : {"a", "b", "c", "a", "d"})
        ASSERT_TRUE(Builtin_Register(name, Other, 9));
    Builtin_ReplaceCallback("b", Noop);
    Builtin_Clear();
    EXPECT_EQ(Builtin_Count(), 0);
    EXPECT_EQ(Builtin_Capacity(), 0);
    EXPECT_EQ(Builtin_FindByName("a"), -1);
    EXPECT_EQ(Builtin_Entry(0), nullptr);

    ASSERT_TRUE(Builtin_Register("a", Noop, 1));
    EXPECT_EQ(Builtin_FindByName("a"), 0);
    EXPECT_EQ(Builtin_FindByName("b"), -1);
    ASSERT_TRUE(Builtin_Register("b", Other, 2));
    EXPECT_EQ(Builtin_Entry(1)->callback, Other);
    EXPECT_EQ(Builtin_Entry(1)->argumentCount, 2);
    Builtin_ReplaceCallback("c", Noop); // not registered yet: nothing changes
    ASSERT_TRUE(Builtin_Register("x", Noop, 3));
    EXPECT_EQ(Builtin_FindByName("c"), -1);
    ASSERT_TRUE(Builtin_Register("a", Noop, 4));
    ASSERT_TRUE(Builtin_Register("c", Other, 5));
    EXPECT_EQ(Builtin_Entry(4)->callback, Other);
    const struct {
        const char* name;
        int32_t index;
    } found[] = {{"a", 0}, {"b", 1}, {"x", 2}, {"c", 4}, {"d", -1}};
    for (const auto& f : found)
        EXPECT_EQ(Builtin_FindByName(f.name), f.index) << f.name;
    EXPECT_EQ(std::string(Builtin_Entry(2)->name), "x");
    EXPECT_EQ(Builtin_Count(), 5);
    EXPECT_EQ(Builtin_Capacity(), 500);

    // A shorter start, then a longer one: the kept tail is still there.
    Builtin_Clear();
    ASSERT_TRUE(Builtin_Register("a", Noop, 1));
    Builtin_Clear();
    for (const char* name : {"a", "b", "x", "a", "c", "e"})
        ASSERT_TRUE(Builtin_Register(name, Noop, 0));
    EXPECT_EQ(Builtin_FindByName("a"), 0);
    EXPECT_EQ(Builtin_FindByName("c"), 4);
    EXPECT_EQ(Builtin_FindByName("e"), 5);
    EXPECT_TRUE(Builtin_Register("", Noop, 0));
    EXPECT_EQ(Builtin_Count(), 7);
}

// A kept entry is matched without reading the name only when the name is
// the same text in the program's read-only segments; a name given again
// from the same writable buffer, changed since, is a new name.
char g_writableName[16] = "from_data";

TEST_F(Registry, ANameGivenAgainFromChangedTextIsANewName) {
    char onStack[16] = "on_stack";
    const char* const names[] = {g_writableName, "literal", onStack};
    for (const char* name : names)
        ASSERT_TRUE(Builtin_Register(name, Other, 1));
    for (int start = 0; start < 2; ++start) {
        Builtin_Clear();
        std::snprintf(g_writableName, sizeof g_writableName, "renamed_%d", start);
        std::snprintf(onStack, sizeof onStack, "stack_%d", start);
        for (const char* name : names)
            ASSERT_TRUE(Builtin_Register(name, Noop, 2));
        EXPECT_EQ(std::string(Builtin_Entry(0)->name), g_writableName);
        EXPECT_EQ(std::string(Builtin_Entry(2)->name), onStack);
        const struct {
            std::string name;
            int32_t index;
        } found[] = {{g_writableName, 0}, {"literal", 1}, {onStack, 2}, {"from_data", -1}, {"on_stack", -1},
                     {start == 0 ? "renamed_1" : "renamed_0", -1}};
        for (const auto& f : found)
            EXPECT_EQ(Builtin_FindByName(f.name.c_str()), f.index) << f.name;
        EXPECT_EQ(Builtin_Entry(1)->callback, Noop);
    }
}

TEST_F(Registry, DuplicateNamesReachOnlyTheFirst) {
    Builtin_Register("draw_text", Noop, 3);
    Builtin_Register("draw_text", Noop, 3);
    int32_t id = -5;
    EXPECT_TRUE(Builtin_ResolveName("draw_text", &id));
    EXPECT_EQ(id, 0);
    Builtin_ReplaceCallback("draw_text", Other);
    EXPECT_EQ(Builtin_Entry(0)->callback, Other);
    EXPECT_EQ(Builtin_Entry(1)->callback, Noop);
    Builtin_ReplaceCallback("no_such", Other);
    EXPECT_EQ(Builtin_Entry(1)->callback, Noop);
}

TEST_F(Registry, ResolutionOrder) {
    Builtin_Register("choose", Noop, -1);
    Builtin_Register("ext_fn", Noop, -1);
    Builtin_Register("script_execute", Noop, -1);
    Builtin_Register("Abs", Noop, 1);
    Builtin_SetScriptFinder(FindScript);
    Builtin_SetExtensionFinder(FindExtension);

    struct Case {
        const char* name;
        bool compiled;
        bool known;
        int32_t id;
    } cases[] = {
        {"choose", true, true, 100007},          // a script hides the built-in
        {"ext_fn", true, true, 500003},          // then extension functions
        {"script_execute", true, true, 2},       // an ordinary built-in in compiled mode
        {"script_execute", false, true, 499999}, // the interpreter's own id otherwise
        {"Abs", true, true, 3},
        {"abs", true, false, -1}, // letter case matters
        {"", true, false, -1},
        {nullptr, true, false, -1},
    };
    for (const Case& c : cases) {
        g_CompiledCodeMode = c.compiled;
        int32_t id = 1234;
        EXPECT_EQ(Builtin_ResolveName(c.name, &id), c.known) << (c.name ? c.name : "(null)");
        EXPECT_EQ(id, c.id) << (c.name ? c.name : "(null)");
    }
}

TEST_F(Registry, GetEntryOutsideTheTableLeavesOutputs) {
    Builtin_Register("a", Noop, 1);
    for (int32_t index : {-1, 1, 5000}) {
        BuiltinFunction* entry = reinterpret_cast<BuiltinFunction*>(0x1234);
        BuiltinCallback callback = Other;
        int32_t argc = 77;
        EXPECT_FALSE(Builtin_GetEntry(index, &entry, &callback, &argc));
        EXPECT_EQ(entry, reinterpret_cast<BuiltinFunction*>(0x1234));
        EXPECT_EQ(callback, Other);
        EXPECT_EQ(argc, 77);
        EXPECT_EQ(Builtin_Entry(index), nullptr);
    }
}

TEST_F(Registry, NamesOf64BytesOrMoreAreRefused) {
    const std::string longest(63, 'n');
    EXPECT_TRUE(Builtin_Register(longest.c_str(), Noop, 0));
    EXPECT_EQ(std::string(Builtin_Entry(0)->name), longest);
    EXPECT_FALSE(Builtin_Register(std::string(64, 'n').c_str(), Noop, 0));
    EXPECT_FALSE(Builtin_Register(std::string(1000, 'n').c_str(), Noop, 0));
    EXPECT_FALSE(Builtin_Register(nullptr, Noop, 0));
    EXPECT_EQ(Builtin_Count(), 1);
    // The empty name is an entry like any other, which no resolution finds.
    EXPECT_TRUE(Builtin_Register("", Noop, 0));
    EXPECT_EQ(Builtin_Count(), 2);
    int32_t id = 0;
    EXPECT_FALSE(Builtin_ResolveName("", &id));
    EXPECT_EQ(id, -1);
}

} // namespace
