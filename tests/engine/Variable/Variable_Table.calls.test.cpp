// The built-in variable table: ids in registration order, look-ups,
// read-only entries and the refused 501st registration.
#include <gtest/gtest.h>

#include <string>

#include "engine/Variable/Variable_Table.h"
#include "base/Hash/StringHash.h"
#include "base/ProcessExit.h"
#include "engine/Support/Support_Runner.h"

namespace {

// The table is global, so each test starts from a cleared and newly filled one and leaves it
// empty; the entries one test adds never reach the next.
class VariableTable : public ::testing::Test {
protected:
    void SetUp() override {
        BuiltinVar_Clear();
        BuiltinVar_Init();
    }
    void TearDown() override { BuiltinVar_Clear(); }
};

TEST_F(VariableTable, IdsFollowTheRegistrationOrder) {
    EXPECT_EQ(g_BuiltinVarCount, 213);
    // Ids run from 0 to 212 for the 213 entries. "X" beside "x" shows that look-up minds the case,
    // and a name without an entry gives -1.
    struct {
        const char* name;
        int32_t id;
    } cases[] = {{"x", 0},
                 {"alarm", 16},
                 {"layer", 86},
                 {"argument_relative", 87},
                 {"argument0", 89},
                 {"room", 112},
                 {"font_texture_page_size", 206},
                 {"os_type", 207},
                 {"browser_height", 212},
                 {"X", -1},
                 {"no_such_variable", -1},
                 // Shares room_speed's 31-bit hash; a name, not a hash, is
                 // a built-in.
                 {"my_var43907905", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(BuiltinVar_Find(c.name), c.id) << c.name;
    // Asserted first because the next checks rest on it: if the two names stopped sharing a hash,
    // they would still pass but no longer test a collision.
    ASSERT_EQ(String_Hash("my_var43907905") & 0x7FFFFFFFu, String_Hash("room_speed") & 0x7FFFFFFFu);
    EXPECT_GE(BuiltinVar_Find("room_speed"), 0);
    EXPECT_EQ(BuiltinVar_FindHashed("my_var43907905", static_cast<int32_t>(String_Hash("room_speed") & 0x7FFFFFFFu)), -1);
    // The first global entry is argument_relative, right after layer at 86.
    EXPECT_EQ(BuiltinVar_FirstGlobalId, 87);
    EXPECT_STREQ(BuiltinVar_GetName(206), "font_texture_page_size");
    EXPECT_STREQ(BuiltinVar_GetName(-1), "<unknown built-in variable>");
    // 213 equals the count, so it is the first id past the end.
    EXPECT_STREQ(BuiltinVar_GetName(213), "<unknown built-in variable>");
}

TEST_F(VariableTable, ReadOnlyEntriesHaveNoSetter) {
    for (const char* name :
         {"id", "object_index", "bbox_left", "fps", "instance_count", "os_type", "webgl_enabled"}) {
        const BuiltinVariable& v = g_BuiltinVars[BuiltinVar_Find(name)];
        EXPECT_EQ(v.canSet, 0) << name;
        EXPECT_EQ(v.setter, nullptr) << name;
        EXPECT_NE(v.getter, nullptr) << name;
    }
    for (const char* name : {"x", "alarm", "argument", "room_speed", "background_colour", "layer"}) {
        const BuiltinVariable& v = g_BuiltinVars[BuiltinVar_Find(name)];
        EXPECT_EQ(v.canSet, 1) << name;
    }
    // The two spellings are separate entries, each with its own id. Were both missing, both would
    // give -1 and this would fail.
    EXPECT_NE(BuiltinVar_Find("background_color"), BuiltinVar_Find("background_colour"));
}

bool Getter(CInstance*, int32_t, ScriptValue*) {
    return true;
}

TEST_F(VariableTable, The501stRegistrationIsRefused) {
    // Fills the table from 213 to 500 entries. The running count in the name, extra_213 to
    // extra_499, keeps each one distinct.
    while (g_BuiltinVarCount < kBuiltinVarCapacity)
        BuiltinVar_Register(("extra_" + std::to_string(g_BuiltinVarCount)).c_str(), Getter, nullptr);
    // A plain message box, not the error dialog: head-less, its text goes
    // to standard error.
    Support_SetHeadless(true);
    Process_BeginCapture();
    testing::internal::CaptureStderr();
    BuiltinVar_Register("one_too_many", Getter, nullptr);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Process_CapturedDialogCount(), 0);
    Process_EndCapture();
    Support_SetHeadless(false);
    EXPECT_EQ(shown, "INTERNAL ERROR: Adding too many variables\n");
    // The refusal leaves the table as it was: still full, and the new name not found.
    EXPECT_EQ(g_BuiltinVarCount, 500);
    EXPECT_EQ(BuiltinVar_Find("one_too_many"), -1);
}

} // namespace
