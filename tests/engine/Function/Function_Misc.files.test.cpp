// The misc family's own built-ins: the game speed in both kinds and its
// refusal to run backwards, long debug messages printed in pieces, the
// memory dump command, and reflection answering undefined for unknown names.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Runner/Timing.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"

using builtintest::Call;
using builtintest::CallCatching;
using builtintest::CallReal;
using valuetest::Real;
using valuetest::Str;

namespace {

class LinesConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override {
        char text[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        calls.push_back(text);
    }
    std::vector<std::string> calls;
};

class Misc : public ::testing::Test {
protected:
    void SetUp() override {
        if (Builtin_FindByName("game_set_speed") < 0) {
            MiscFunctions_RegisterOwn();
            MiscFunctions_RegisterSpeedAndAlarms();
            MiscFunctions_RegisterVariables();
            MiscFunctions_RegisterSpeed();
        }
        m_saved = g_ReleaseConsole;
        g_ReleaseConsole = &m_console;
    }
    void TearDown() override {
        g_ReleaseConsole = m_saved;
        g_GameClock.SetSpeed(60);
        g_CommandLine.debugOverlayFlags = 0;
    }
    LinesConsole m_console;
    tagIConsole* m_saved = nullptr;
};

} // namespace

TEST_F(Misc, GameSpeedInFramesAndMicrosecondsAndNeverBackwards) {
    Call("game_set_speed", {Real(60), Real(0)});
    EXPECT_NEAR(CallReal("game_get_speed", {Real(1)}), 1000000.0 / 60, 1e-6);
    EXPECT_EQ(CallReal("game_get_speed", {Real(0)}), 60);
    // Shown as it stands, without the report's frame around it.
    const std::string shown = valuetest::ErrorReportOf([] {
        ScriptValue args[2] = {Real(-1), Real(0)};
        ScriptValue* pointers[2] = {&args[0], &args[1]};
        ScriptValue result;
        Builtin_CallByIndex(nullptr, nullptr, result, 2, Builtin_FindByName("game_set_speed"), pointers);
    });
    EXPECT_EQ(shown, "game_set_speed() - game time can't run backwards");
    EXPECT_EQ(CallReal("game_get_speed", {Real(0)}), 60);
    Call("game_set_speed", {Real(0), Real(7)});
    EXPECT_EQ(CallReal("game_get_speed", {Real(0)}), 0);
    EXPECT_EQ(CallReal("game_get_speed", {Real(1)}), 0);
}

// n copies of c and a line end (built by hand: g++ 12 at -O2 mistakes
// string + "\n" for an overflow).
std::string Line(size_t n, char c) {
    std::string line(n, c);
    line.push_back('\n');
    return line;
}

TEST_F(Misc, LongDebugMessagesArePrintedInPiecesOf1023Bytes) {
    Call("show_debug_message", {Str(std::string(1024, 'a').c_str())});
    Call("show_debug_message", {Str(std::string(2100, 'b').c_str())});
    Call("show_debug_message", {Real(1.5)});
    ASSERT_EQ(m_console.calls.size(), 5u);
    EXPECT_EQ(m_console.calls[0], Line(1024, 'a'));
    EXPECT_EQ(m_console.calls[1], std::string(1023, 'b'));
    EXPECT_EQ(m_console.calls[2], std::string(1023, 'b'));
    EXPECT_EQ(m_console.calls[3], Line(54, 'b'));
    EXPECT_EQ(m_console.calls[4], "1.50\n") << "the runtime's printed form of a real";
}

// The debugger hears a message's text, and a debug command, after the
// console has printed what the call prints: each console line logs how many
// messages the debugger had by then.
TEST_F(Misc, TheDebuggerHearsTheTextAfterTheConsole) {
    class Logging final : public tagIConsole {
    public:
        void Output(const char*, ...) override { log.push_back(Debug_Link().messages.size()); }
        std::vector<size_t> log;
    } release, debug;
    const GameHeader savedHeader = g_GameHeader;
    g_GameHeader.version2Runtime = true;
    g_GameHeader.debuggerOff = false;
    Debug_Link().messages.clear();
    tagIConsole* savedDebug = g_DebugConsole;
    g_ReleaseConsole = &release;
    g_DebugConsole = &debug;
    Call("show_debug_message", {Str(std::string(2100, 'b').c_str())});
    Call("debug_event", {Str("DumpMemory")});
    Call("debug_event", {Str("ResourceCounts")});
    g_DebugConsole = savedDebug;
    g_GameHeader = savedHeader;
    EXPECT_EQ(release.log, (std::vector<size_t>{0, 0, 0, 1}));
    ASSERT_FALSE(debug.log.empty());
    EXPECT_EQ(debug.log.front(), 2u);
    EXPECT_EQ(debug.log.back(), 2u);
    EXPECT_EQ(Debug_Link().messages.size(), 3u);
    Debug_Link().messages.clear();
}

// alarm_set reads its steps whatever the index: of an index outside 0..11
// and steps that hold no number, the steps are reported.
TEST_F(Misc, AlarmSetReadsBothArguments) {
    const std::string error = CallCatching("alarm_set", {Real(99), Str("x")}).error;
    EXPECT_NE(error.find("alarm_set argument 2 "), std::string::npos) << error;
}

TEST_F(Misc, DebugCommandsMatchByPrefixAndTheOverlayBitFollowsTheFlag) {
    Call("debug_event", {Str("DumpMem")});
    ASSERT_EQ(m_console.calls.size(), 1u);
    EXPECT_EQ(m_console.calls[0].rfind("Total memory used = ", 0), 0u);
    Call("debug_event", {Str("Nothing")});
    EXPECT_EQ(m_console.calls.size(), 1u);
    Call("show_debug_overlay", {Real(1)});
    EXPECT_EQ(g_CommandLine.debugOverlayFlags & 2u, 2u);
    Call("show_debug_overlay", {Real(0)});
    EXPECT_EQ(g_CommandLine.debugOverlayFlags & 2u, 0u);
}

// The resource report names each family once, in its fixed order, with the
// count its area keeps: a deleted sprite's or font's slot is no sprite or font.
TEST_F(Misc, TheResourceReportListsEveryFamilyInItsOrder) {
    const uint32_t pixel = 0xFF0000FFu;
    Sprite_FreeAll();
    Fonts_DeleteAll();
    for (int i = 0; i < 3; ++i)
        Sprite_AddFromPixels(&pixel, 1, 1, 1, 0, 0);
    Sprite_Delete(1);
    const int32_t kept = Font_AddSprite(0, 32, false, 0);
    ASSERT_TRUE(Font_Delete(Font_AddSprite(0, 32, false, 0)));
    LinesConsole debug;
    tagIConsole* saved = g_DebugConsole;
    g_DebugConsole = &debug;
    Call("debug_event", {Str("ResourceCounts")});
    g_DebugConsole = saved;
    Fonts_DeleteAll();
    Sprite_FreeAll();
    ASSERT_GE(kept, 0);
    const char* const names[] = {
        "Resource Counts", "DS Lists",       "DS Maps",          "DS Queues",      "DS Grids",
        "DS Priority",     "DS Stacks",      "MP Grids",         "Instances",      "Sprites",
        "Surfaces",        "Paths",          "Buffers",          "Fonts",          "Rooms",
        "Timelines",       "Audio Emitters", "Particle Systems", "Particle Types", "Particle Emitters"};
    ASSERT_EQ(debug.calls.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(debug.calls[i].substr(0, debug.calls[i].find(':')), i == 0 ? "Resource Counts\n" : names[i])
            << debug.calls[i];
    EXPECT_EQ(debug.calls[9], "Sprites: 2\n");
    EXPECT_EQ(debug.calls[13], "Fonts: 1\n");
}

TEST_F(Misc, UnknownNamesAndInstancesGiveUndefinedFalseOrMinusOne) {
    EXPECT_EQ(Call("variable_global_get", {Str("no_such_name_here")}).Kind(), VALUE_UNDEFINED);
    const ScriptValue exists = Call("variable_global_exists", {Str("no_such_name_here")});
    EXPECT_EQ(exists.Kind(), VALUE_BOOL);
    EXPECT_EQ(exists.i64, 0);
    EXPECT_EQ(Call("variable_instance_get", {Real(123456), Str("x")}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("variable_instance_exists", {Real(123456), Str("x")}).i64, 0);
    EXPECT_EQ(CallReal("alarm_get", {Real(12)}), -1);
}

// A global variable that has its name but no value does not exist, even
// named like a built-in function, which variable_global_get reads as a
// method value.
TEST_F(Misc, AnUnsetGlobalNamedLikeABuiltInDoesNotExist) {
    const GameHeader savedHeader = g_GameHeader;
    const bool savedVersion2 = Console_Version2Runtime();
    {
        GameHarness game; // a game whose global object keeps its variables in slots
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        ASSERT_GT(GC_GlobalObject()->slotCount, 0);
        ASSERT_GE(VarName_GlobalId(GC_GlobalObject(), "show_debug_message"), 0);
        EXPECT_EQ(Call("variable_global_exists", {Str("show_debug_message")}).i64, 0);
        EXPECT_EQ(Call("variable_global_get", {Str("show_debug_message")}).Kind(), VALUE_OBJECT);
    }
    // The game's header is not the one the other tests of this program expect.
    g_GameHeader = savedHeader;
    Console_SetVersion2Runtime(savedVersion2);
}

// Asking whether a global exists when it has its name but no value leaves
// the global variables as they were: the global scope lists no more names
// than before.
TEST_F(Misc, LookingAtAnUnsetGlobalAddsNoVariable) {
    const GameHeader savedHeader = g_GameHeader;
    const bool savedVersion2 = Console_Version2Runtime();
    {
        GameHarness game;
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        ASSERT_GE(VarName_GlobalId(GC_GlobalObject(), "zz_named_but_unset"), 0);
        const double before = CallReal("variable_instance_names_count", {Real(-5)});
        ASSERT_GE(before, 0);
        EXPECT_EQ(Call("variable_global_exists", {Str("zz_named_but_unset")}).i64, 0);
        EXPECT_EQ(CallReal("variable_instance_names_count", {Real(-5)}), before);
        Call("variable_global_set", {Str("zz_named_but_unset"), Real(3)});
        EXPECT_EQ(CallReal("variable_instance_names_count", {Real(-5)}), before + 1);
    }
    g_GameHeader = savedHeader;
    Console_SetVersion2Runtime(savedVersion2);
}

// The names an instance holds, in its variable map's order; no instance
// lists nothing and counts -1.
TEST_F(Misc, VariableNamesOfAnInstance) {
    GameHarness game;
    const int32_t o = game.Object("oNamed");
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    game.Start();
    // The harness starts with the game's own registry.
    if (Builtin_FindByName("variable_instance_names_count") < 0) MiscFunctions_RegisterVariables();
    Call("variable_instance_set", {Real(id), Str("hp"), Real(5)});
    Call("variable_instance_set", {Real(id), Str("mana"), Real(2)});
    EXPECT_EQ(CallReal("variable_instance_names_count", {Real(id)}), 2);
    builtintest::Outcome names = CallCatching("variable_instance_get_names", {Real(id)});
    EXPECT_EQ(names.error, "");
    ASSERT_EQ(names.result.Kind(), VALUE_ARRAY);
    ASSERT_NE(names.result.arr, nullptr);
    ASSERT_EQ(names.result.arr->rowCount, 1) << "one row of names";
    ASSERT_EQ(names.result.arr->rows[0].count, 2);
    // The map's order is its own: the two names in either order.
    const ScriptValue* first = ScriptArray_ElementForRead(&names.result, 0);
    const ScriptValue* second = ScriptArray_ElementForRead(&names.result, 1);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    ASSERT_EQ(first->Kind(), VALUE_STRING);
    ASSERT_EQ(second->Kind(), VALUE_STRING);
    const bool hpFirst = std::strcmp(first->str->text, "hp") == 0;
    EXPECT_STREQ(first->str->text, hpFirst ? "hp" : "mana");
    EXPECT_STREQ(second->str->text, hpFirst ? "mana" : "hp");
    EXPECT_EQ(CallReal("variable_instance_names_count", {Real(123456)}), -1);
    builtintest::Outcome none = CallCatching("variable_instance_get_names", {Real(123456)});
    EXPECT_EQ(none.result.Kind(), VALUE_ARRAY);
}
