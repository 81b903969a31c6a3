// The constants table: the built-in entries (count, order, values), look-ups
// that ignore or keep letter case, later definitions winning, the asset
// resolution order, name validation and game constants.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/Code/Code_Constant.h"

namespace {

// Gives each test a table that holds the built-in entries and nothing else. The table and its
// hooks are shared by the whole process, so whatever a test adds or hooks must be undone before
// the next one runs.
class ConstantTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy by value: ConstantTable_Hooks hands out a reference to the live hooks, and tests
        // write through it. TearDown assigns this copy back.
        saved_ = ConstantTable_Hooks();
        ConstantTable_Clear();
        ConstantTable_RegisterBuiltins();
    }
    void TearDown() override {
        ConstantTable_Clear();
        ConstantTable_Hooks() = saved_;
    }
    // Reads the number without looking at the kind, so it suits numeric constants only. A missing
    // name fails here and yields -12345, which no expected value equals, instead of reading
    // through null.
    static double ValueOf(const char* name) {
        const ScriptValue* v = ConstantTable_Find(name);
        EXPECT_NE(v, nullptr) << name;
        return v != nullptr ? v->real : -12345;
    }
    ConstantTableHooks saved_;
};

// Searches from the end, so a name that was registered twice gives its last position. The match is
// exact in letter case, and -1 means the name is absent.
int32_t IndexOf(const char* name) {
    for (int32_t i = ConstantTable_Count() - 1; i >= 0; --i)
        if (std::strcmp(ConstantTable_NameAt(i), name) == 0) return i;
    return -1;
}

// Receives the text of the messageBox hook, whose lambda captures nothing and so needs a global to
// write to.
std::string g_shown;

} // namespace

TEST_F(ConstantTableTest, BuiltinsHaveTheirCountOrderAndValues) {
    ASSERT_EQ(ConstantTable_Count(), 514);
    std::set<std::string> distinct;
    for (int32_t i = 0; i < ConstantTable_Count(); ++i) {
        distinct.insert(ConstantTable_NameAt(i));
        EXPECT_EQ(ConstantTable_ValueAt(i)->kind, VALUE_REAL) << ConstantTable_NameAt(i);
    }
    // Names repeat: 514 entries with 502 distinct names leave 12 that define a name again. A
    // change that drops the repeats therefore breaks both counts.
    EXPECT_EQ(distinct.size(), 502u);
    EXPECT_STREQ(ConstantTable_NameAt(0), "self");
    EXPECT_STREQ(ConstantTable_NameAt(513), "buffer_surface_copy");
    EXPECT_STREQ(ConstantTable_NameAt(8), "pi");

    struct {
        const char* name;
        double value;
    } values[] = {
        {"noone", -4},
        {"local", -7},
        {"pr_trianglefan", 6},
        {"c_orange", 4235519},
        {"c_silver", 12632256},
        {"bm_src_alpha_sat", 11},
        {"mb_any", -1},
        {"mb_middle", 3},
        {"vk_f12", 123},
        {"vk_numpad9", 105},
        {"vk_ralt", 165},
        {"gp_axisrv", 32788},
        {"ev_cleanup", 12},
        {"ev_clean_up", 12},
        {"ev_global_release", 13},
        {"ev_joystick1_button8", 28},
        {"ev_joystick2_button1", 36},
        {"ev_global_middle_release", 58},
        {"ev_user15", 25},
        {"ev_global_gesture_rotate_end", 76},
        {"ev_system_event", 75},
        {"cr_beam", -4},
        {"cr_size_nesw", -6},
        {"cr_size_all", -22},
        {"os_uwp", 18},
        {"os_tvos", 20},
        {"os_windows", 0},
        {"phy_joint_angle", 8},
        {"phy_joint_frequency", 18},
        {"ugc_match_ControllerBindings", 11},
        {"buffer_text", 13},
        {"buffer_seek_end", 2},
        {"audio_3d", 2},
        {"audio_falloff_exponent_distance_clamped", 6},
    };
    for (const auto& v : values)
        EXPECT_EQ(ValueOf(v.name), v.value) << v.name;
    // This is pi rounded to single precision and widened to double, so the double-precision
    // constant would not compare equal.
    EXPECT_EQ(ValueOf("pi"), 3.1415927410125732);
    // The audio names come twice; the second set follows the physics flags.
    EXPECT_GT(IndexOf("audio_mono"), IndexOf("phy_debug_render_collision_pairs"));
    EXPECT_LT(IndexOf("matrix_view"), IndexOf("ov_friends"));
}

// Without external calls the argument types stay named; only the calling
// conventions go.
TEST_F(ConstantTableTest, ArgumentTypesAreNamedEvenWithoutExternalCalls) {
    // SetUp has already registered the full set, so without this the calling conventions would
    // still be found.
    ConstantTable_Clear();
    ConstantTable_RegisterBuiltins(false);
    EXPECT_EQ(ValueOf("ty_real"), 0);
    EXPECT_EQ(ValueOf("ty_string"), 1);
    EXPECT_EQ(ConstantTable_Find("dll_cdecl"), nullptr);
    EXPECT_EQ(ConstantTable_Find("dll_stdcall"), nullptr);
}

TEST_F(ConstantTableTest, FindIgnoresCaseAndResolveDoesNot) {
    EXPECT_EQ(ValueOf("VK_ENTER"), 13.0);
    ScriptValue out;
    // A failed resolve still writes its output: the real -1, not undefined.
    EXPECT_FALSE(ConstantTable_ResolveAssetOrConstant("VK_ENTER", &out));
    EXPECT_EQ(out.kind, VALUE_REAL);
    EXPECT_EQ(out.real, -1.0);
    EXPECT_TRUE(ConstantTable_ResolveAssetOrConstant("vk_enter", &out));
    EXPECT_EQ(out.real, 13.0);
    EXPECT_EQ(ConstantTable_Find("no_such_constant"), nullptr);
}

TEST_F(ConstantTableTest, LaterDefinitionsWin) {
    ConstantTable_Add("c_red", 7);
    EXPECT_EQ(ValueOf("c_red"), 7.0);
    ScriptValue out;
    ASSERT_TRUE(ConstantTable_ResolveAssetOrConstant("c_red", &out));
    EXPECT_EQ(out.real, 7.0);

    ScriptValue text;
    ScriptValue_SetString(&text, "hello");
    ConstantTable_AddValue("greeting", &text);
    ASSERT_TRUE(ConstantTable_ResolveAssetOrConstant("greeting", &out));
    EXPECT_EQ(out.kind, VALUE_STRING);
    EXPECT_EQ(out.str, text.str); // shares the record
    ScriptValue_Free(&out);
    ScriptValue_Free(&text);
}

TEST_F(ConstantTableTest, AssetsWinInTheirOrder) {
    // A reference, so the finders below take effect at once. Each returns an asset index, or -1 to
    // let the search go on.
    ConstantTableHooks& hooks = ConstantTable_Hooks();
    hooks.findAsset[0] = [](const char* name) { return std::strcmp(name, "c_red") == 0 ? 4 : -1; };
    hooks.findAsset[2] = [](const char* name) { return std::strcmp(name, "obj") == 0 ? 9 : -1; };
    // Slots 2 and 10 both know "obj"; the lower slot answers first, giving 9 and not 1.
    hooks.findAsset[10] = [](const char* name) { return std::strcmp(name, "obj") == 0 ? 1 : -1; };
    ScriptValue out;
    ASSERT_TRUE(ConstantTable_ResolveAssetOrConstant("c_red", &out));
    EXPECT_EQ(out.real, 4.0); // the sprite, not the colour
    ASSERT_TRUE(ConstantTable_ResolveAssetOrConstant("obj", &out));
    EXPECT_EQ(out.real, 9.0); // objects are asked before shaders
}

TEST_F(ConstantTableTest, NamesAndGameConstants) {
    // A digit may follow the first character but not lead, an underscore alone is enough, and the
    // last row is a UTF-8 letter outside ASCII.
    struct {
        const char* name;
        bool valid;
    } names[] = {{"", false}, {"1abc", false}, {"a-b", false},
                 {"_", true}, {"a12", true},   {"\xC3\xA9", false}};
    for (const auto& n : names)
        EXPECT_EQ(ConstantTable_IsValidName(n.name), n.valid) << n.name;

    ConstantTable_Hooks().messageBox = [](const char* text) { g_shown = text; };
    // The blanks around SPEED are trimmed before it is defined, which is why it is found below
    // without them.
    const char* listed[] = {"  SPEED\t", "LIMIT", "bad name", "NEVER"};
    const char* values[] = {"12", "3", "4", "5"};
    // Preparation stops at the first invalid name but keeps what came before it: SPEED and LIMIT
    // stay, NEVER is not reached, and the count becomes 514 + 2 = 516.
    EXPECT_FALSE(Code_Constant_Prepare(4, listed, values));
    EXPECT_EQ(g_shown, "Constant name bad name  is not valid.");
    EXPECT_EQ(ValueOf("SPEED"), 0.0); // the value text is not evaluated
    EXPECT_EQ(ValueOf("LIMIT"), 0.0);
    EXPECT_EQ(ConstantTable_Find("NEVER"), nullptr);
    EXPECT_EQ(ConstantTable_Count(), 516);
    // SPEED is already defined by now; defining it again is not an error.
    EXPECT_TRUE(Code_Constant_Prepare(1, listed, values));

    // The message is formatted into 1,024 bytes: a long invalid name is cut
    // to the first 1,023 characters of the message.
    std::string longName(3000, 'x');
    longName += "-";
    EXPECT_FALSE(ConstantTable_DefineByName(longName.c_str()));
    // The prefix takes 14 characters, so 1,009 of the x's remain and the closing words of the
    // message are lost.
    EXPECT_EQ(g_shown, ("Constant name " + longName).substr(0, 1023));
}

TEST_F(ConstantTableTest, ClearEmptiesTheTable) {
    ConstantTable_Clear();
    EXPECT_EQ(ConstantTable_Count(), 0);
    EXPECT_EQ(ConstantTable_Find("self"), nullptr);
    // Must be set before registering, which calls it after the last built-in: the extra entry
    // lands at index 514, just past the usual 514 entries.
    ConstantTable_Hooks().registerPlatformConstants = [] { ConstantTable_Add("os_extra", 1); };
    ConstantTable_RegisterBuiltins();
    EXPECT_EQ(ConstantTable_Count(), 515);
    EXPECT_STREQ(ConstantTable_NameAt(514), "os_extra");
}
