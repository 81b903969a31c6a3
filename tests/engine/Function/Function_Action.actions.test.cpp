// The action built-ins: the registration of the 136 names, and the edge
// cases of the motion, instance, test, timing, score, drawing and particle
// actions. The script built-ins the actions hand their work to are stood in
// for by loggers here (draw_text, place_free, the particle calls), so the
// tests see exactly what each action asked for.
#include <gtest/gtest.h>

#include <cmath>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Base/Common.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Function/Function_Action.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/Base/Console.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Caption.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/ScriptObjects/CInstance.h"
#include "platform/Dialog.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"
#include "support/OneScriptChunk.h"

namespace {

// Event types as the harness takes them. Under kOther the fixture uses subtype 6 for no more lives
// and 9 for no more health.
constexpr int32_t kCreate = 0, kDestroy = 1, kOther = 7;

std::vector<std::string> g_calls;
// One counter serves systems, types and emitters alike, so no two things made in a test share an
// id, and an id passed in the wrong place shows up in the log.
int32_t g_nextId = 0;

// Writes texts in quotes and numbers with %g, so a text "5" and a number 5 look different, and a
// whole number such as 5 appears without decimals.
std::string Args(int argc, ScriptValue* args) {
    std::string text;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) text += ',';
        if (args[i].Kind() == VALUE_STRING) {
            text += std::string("\"") + args[i].str->text + "\"";
        } else {
            char number[32];
            std::snprintf(number, sizeof number, "%g", Arg_GetReal(args, i));
            text += number;
        }
    }
    return text;
}

// A logging stand-in that answers 0, and one that answers new ids.
template <const char* Name> void Logged(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    g_calls.push_back(std::string(Name) + "(" + Args(argc, args) + ")");
    ScriptValue_SetReal(&result, 0);
}
template <const char* Name> void MakesId(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    g_calls.push_back(std::string(Name) + "(" + Args(argc, args) + ")");
    // The counter goes up first, so the ids start at 1 and are never the 0 that Logged answers.
    ScriptValue_SetReal(&result, ++g_nextId);
}

// A string literal cannot be a template argument, so each name needs an array of its own with
// static storage.
constexpr char kDrawText[] = "draw_text", kPlaceFree[] = "place_free", kSystemCreate[] = "part_system_create",
               kTypeCreate[] = "part_type_create", kEmitterCreate[] = "part_emitter_create",
               kEmitterDestroy[] = "part_emitter_destroy", kBurst[] = "part_emitter_burst",
               kRegion[] = "part_emitter_region", kClear[] = "part_system_clear", kDepth[] = "part_system_depth",
               kLife[] = "part_type_life";

ScriptValue Real(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}
ScriptValue Text(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

// Runs a small game with one room and one placed instance, self, and calls the actions on that
// instance by name. Try gives back the result with the error report, Act expects that there is no
// error, and Answer expects a number as well.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_nextId = 0;
        thing = game.Object("oThing");
        spawned = game.Object("oSpawned");
        game.On(thing, kDestroy, 0, [this](CInstance* self, CInstance*) { game.Log("destroy", self); });
        game.On(spawned, kCreate, 0, [this](CInstance* self, CInstance*) { game.Log("create", self); });
        game.On(thing, kOther, 6, [this](CInstance* self, CInstance*) { game.Log("nomorelives", self); });
        game.On(thing, kOther, 9, [this](CInstance* self, CInstance*) { game.Log("nomorehealth", self); });
        // The object is placed at 64, 64. Tests rely on this position when they check relative
        // drawing and moves that must not happen.
        const int32_t room = game.Room("rTest");
        placed = game.Place(room, thing, 64, 64);
        game.Start();
        // Placing only notes the instance in the room, and it can be looked up once the game has
        // started.
        self = game.Find(placed);
        ActionFunctions_Register();
        // From here on the built-ins that the actions call under these names only log. In
        // particular place_free answers 0, so no place counts as free.
        Builtin_Register("draw_text", Logged<kDrawText>, 3);
        Builtin_Register("place_free", Logged<kPlaceFree>, 2);
        Builtin_Register("part_system_create", MakesId<kSystemCreate>, 0);
        Builtin_Register("part_type_create", MakesId<kTypeCreate>, 0);
        Builtin_Register("part_emitter_create", MakesId<kEmitterCreate>, 1);
        Builtin_Register("part_emitter_destroy", Logged<kEmitterDestroy>, 2);
        Builtin_Register("part_emitter_burst", Logged<kBurst>, 4);
        Builtin_Register("part_emitter_region", Logged<kRegion>, 8);
        Builtin_Register("part_system_clear", Logged<kClear>, 1);
        Builtin_Register("part_system_depth", Logged<kDepth>, 2);
        Builtin_Register("part_type_life", Logged<kLife>, 3);
        // The flag is global and stays as it was last set. Left on, it would make the values of
        // the next test add to the current ones.
        Action_Relative() = false;
        // Throws away what starting the game has logged, so each test sees only the events it
        // caused itself.
        game.TakeLog();
    }
    void TearDown() override {
        Action_Relative() = false;
        // Takes out the drawing hook that a test may have put in, along with the other global
        // state that tests change: lives, health and the fullscreen switch.
        Action_DrawHooks() = ActionDrawHooks();
        g_GameState.lives = -1;
        g_GameState.health = 100;
        Window_SetFullscreen(false);
    }

    // Calls the action on self; the result and the error report, if any.
    struct Outcome {
        ScriptValue result;
        std::string error;
    };
    // The arguments are taken by value, so whatever an action writes into them does not reach the
    // caller's table of cases.
    Outcome Try(const char* name, std::vector<ScriptValue> args) {
        Outcome out;
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        // The built-ins take pointers to their arguments. These point into args, which must
        // therefore not grow or be moved before the call is done.
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : args)
            pointers.push_back(&v);
        // The call runs inside the capture, so an error raised by the action comes back as text
        // and the test goes on. The same instance is passed as self and as other.
        out.error = valuetest::ErrorReportOf([&] {
            Builtin_CallByIndex(self, self, out.result, static_cast<int>(args.size()), index, pointers.data());
        });
        return out;
    }
    // An error fails the test but does not stop it, and the result is returned either way.
    ScriptValue Act(const char* name, std::vector<ScriptValue> args = {}) {
        Outcome out = Try(name, std::move(args));
        EXPECT_EQ(out.error, "") << name;
        return out.result;
    }
    double Answer(const char* name, std::vector<ScriptValue> args) {
        const ScriptValue v = Act(name, std::move(args));
        EXPECT_EQ(v.Kind(), VALUE_REAL) << name;
        return v.real;
    }

    GameHarness game;
    int32_t thing = 0, spawned = 0, placed = 0;
    // Try reads this member at each call, so a test can run actions on another instance by
    // changing it for a while.
    CInstance* self = nullptr;
};

TEST_F(ActionsTest, TheFamilyRegistersItsNamesInOrderWithTheirCounts) {
    struct Name {
        const char* name;
        int32_t count;
    };
    // The position in this table is the index of the built-in, so a name added in the middle moves
    // all the names after it.
    const Name expected[] = {
        {"action_path_old", 3},
        {"action_set_sprite", 2},
        {"action_draw_font", 1},
        {"action_draw_font_old", 6},
        {"action_fill_color", 1},
        {"action_fill_colour", 1},
        {"action_line_color", 1},
        {"action_line_colour", 1},
        {"action_highscore", 0},
        {"action_set_relative", 1},
        {"action_move", 2},
        {"action_set_motion", 2},
        {"action_set_hspeed", 1},
        {"action_set_vspeed", 1},
        {"action_set_gravity", 2},
        {"action_set_friction", 1},
        {"action_move_point", 3},
        {"action_move_to", 2},
        {"action_move_start", 0},
        {"action_move_random", 2},
        {"action_snap", 2},
        {"action_wrap", 1},
        {"action_reverse_xdir", 0},
        {"action_reverse_ydir", 0},
        {"action_move_contact", 3},
        {"action_bounce", 2},
        {"action_path", 4},
        {"action_path_end", 0},
        {"action_path_position", 1},
        {"action_path_speed", 1},
        {"action_linear_step", 4},
        {"action_potential_step", 4},
        {"action_kill_object", 0},
        {"action_create_object", 3},
        {"action_create_object_motion", 5},
        {"action_create_object_random", 6},
        {"action_change_object", 2},
        {"action_kill_position", 2},
        {"action_sprite_set", 3},
        {"action_sprite_transform", 4},
        {"action_sprite_color", 2},
        {"action_sprite_colour", 2},
        {"action_sound", 2},
        {"action_end_sound", 1},
        {"action_if_sound", 1},
        {"action_another_room", 1},
        {"action_current_room", 0},
        {"action_previous_room", 0},
        {"action_next_room", 0},
        {"action_if_previous_room", 0},
        {"action_if_next_room", 0},
        {"action_set_alarm", 2},
        {"action_sleep", 2},
        {"action_set_timeline", 2},
        {"action_set_timeline_position", 1},
        {"action_set_timeline_speed", 1},
        {"action_timeline_set", 4},
        {"action_timeline_start", 0},
        {"action_timeline_pause", 0},
        {"action_timeline_stop", 0},
        {"action_message", 1},
        {"action_show_info", 0},
        {"action_show_video", 3},
        {"action_end_game", 0},
        {"action_restart_game", 0},
        {"action_save_game", 1},
        {"action_load_game", 1},
        {"action_replace_sprite", 3},
        {"action_replace_sound", 2},
        {"action_replace_background", 2},
        {"action_if_empty", 3},
        {"action_if_collision", 3},
        {"action_if", 1},
        {"action_if_number", 3},
        {"action_if_object", 3},
        {"action_if_question", 1},
        {"action_if_dice", 1},
        {"action_if_mouse", 1},
        {"action_if_aligned", 2},
        {"action_execute_script", 6},
        {"action_inherited", 0},
        {"action_if_variable", 3},
        {"action_draw_variable", 3},
        {"action_set_score", 1},
        {"action_if_score", 2},
        {"action_draw_score", 3},
        {"action_highscore_show", 11},
        {"action_highscore_clear", 0},
        {"action_set_life", 1},
        {"action_if_life", 2},
        {"action_draw_life", 3},
        {"action_draw_life_images", 3},
        {"action_set_health", 1},
        {"action_if_health", 2},
        {"action_draw_health", 6},
        {"action_set_caption", 6},
        {"action_partsyst_create", 1},
        {"action_partsyst_destroy", 0},
        {"action_partsyst_clear", 0},
        {"action_parttype_create_old", 6},
        {"action_parttype_create", 6},
        {"action_parttype_color", 6},
        {"action_parttype_colour", 6},
        {"action_parttype_life", 3},
        {"action_parttype_speed", 6},
        {"action_parttype_gravity", 3},
        {"action_parttype_secondary", 5},
        {"action_partemit_create", 6},
        {"action_partemit_destroy", 1},
        {"action_partemit_burst", 3},
        {"action_partemit_stream", 3},
        {"action_cd_play", 2},
        {"action_cd_stop", 0},
        {"action_cd_pause", 0},
        {"action_cd_resume", 0},
        {"action_cd_present", 0},
        {"action_cd_playing", 0},
        {"action_set_cursor", 2},
        {"action_webpage", 1},
        {"action_draw_sprite", 4},
        {"action_draw_background", 4},
        {"action_draw_text", 3},
        {"action_draw_text_transformed", 6},
        {"action_draw_rectangle", 5},
        {"action_draw_gradient_hor", 6},
        {"action_draw_gradient_vert", 6},
        {"action_draw_ellipse", 5},
        {"action_draw_ellipse_gradient", 6},
        {"action_draw_line", 4},
        {"action_draw_arrow", 5},
        {"action_color", 1},
        {"action_colour", 1},
        {"action_font", 2},
        {"action_fullscreen", 1},
        {"action_snapshot", 1},
        {"action_effect", 6}
    };
    Builtin_Clear();
    ActionFunctions_Register();
    ASSERT_EQ(Builtin_Count(), 136);
    for (int32_t i = 0; i < 136; ++i) {
        EXPECT_STREQ(Builtin_Entry(i)->name, expected[i].name) << i;
        EXPECT_EQ(Builtin_Entry(i)->argumentCount, expected[i].count) << expected[i].name;
    }
    // Registration resets the particle state: no system, both tables 0.
    EXPECT_EQ(Action_ParticleSystem(), -1);
    // Number 15 is the last particle type, as the tables hold 0 to 15.
    EXPECT_EQ(Action_ParticleType(15), 0);
    EXPECT_EQ(Action_ParticleEmitter(0), 0);
}

TEST_F(ActionsTest, MoveWithNineZerosChangesNothingAndTheMiddleOneStops) {
    // A speed and a direction that none of the moves below would set, so the first move can be
    // seen to leave both alone.
    self->SetSpeed(3);
    self->SetDirection(90);
    Act("action_move", {Text("000000000"), Real(5)});
    EXPECT_FLOAT_EQ(self->speed, 3);
    EXPECT_FLOAT_EQ(self->direction, 90);
    // The nine characters stand for a three by three field of directions, and the fifth is its
    // centre. Choosing it sets the speed to 0 whatever speed is given, and the direction goes to 0
    // too.
    Act("action_move", {Text("000010000"), Real(5)});
    EXPECT_FLOAT_EQ(self->speed, 0);
    EXPECT_FLOAT_EQ(self->direction, 0);
    // Only the last field is chosen, so there is nothing to pick between and the direction must be
    // 45.
    Act("action_move", {Text("000000001"), Real(2)});
    EXPECT_FLOAT_EQ(self->direction, 45);
    EXPECT_FLOAT_EQ(self->speed, 2);
    // A text that is not nine characters long and a value that is not a text are both refused with
    // the same message.
    for (const ScriptValue& bad : {Text("0001"), Real(5)})
        EXPECT_NE(Try("action_move", {bad, Real(1)}).error.find("Wrong argument to action_move()."),
                  std::string::npos);
}

// The snapshot's name is read as a text: a number names a file, and only an
// empty or missing name is refused as empty, without ending the game.
TEST_F(ActionsTest, TheSnapshotNameIsReadAsAText) {
    const std::string kEmpty = "Trying to save screen to empty image file name.";
    // Only the message about the empty name is ruled out. The snapshot itself may still fail for
    // some other reason.
    EXPECT_EQ(Try("action_snapshot", {Real(7)}).error.find(kEmpty), std::string::npos);
    for (ScriptValue name : {Text(""), ScriptValue()}) {
        // Starts as true, so the test also fails if the capture ends before the flag has been
        // read.
        bool fatal = true;
        // The built-in is called directly rather than through Try, because the fatal flag has to
        // be read within the same capture, right after the call.
        const std::string error = valuetest::ErrorReportOf([&] {
            ScriptValue result;
            ScriptValue* pointers[] = {&name};
            Builtin_CallByIndex(self, self, result, 1, Builtin_FindByName("action_snapshot"), pointers);
            fatal = Error_FatalShown();
        });
        EXPECT_NE(error.find(kEmpty), std::string::npos) << error;
        EXPECT_FALSE(fatal) << error;
    }
}

TEST_F(ActionsTest, RelativeValuesAddToTheCurrentOnes) {
    // Starting from 1, two relative calls with 2 give 1 + 2 + 2 = 5. The relative flag stays on
    // between the calls, until an action or the test turns it off.
    self->SetHSpeed(1);
    Act("action_set_relative", {Real(1)});
    Act("action_set_hspeed", {Real(2)});
    Act("action_set_hspeed", {Real(2)});
    EXPECT_FLOAT_EQ(self->hSpeed, 5);
    // A time line position adds to -1 without a path-and-timeline record,
    // a path position to 0.
    ASSERT_EQ(self->pathTimeline, nullptr);
    Act("action_set_timeline_position", {Real(10)});
    // The value before the call counts as -1, so adding 10 gives 9 and not 10.
    EXPECT_FLOAT_EQ(self->pathTimeline->timelinePosition, 9.0f);
    // The call above has given self a path-and-timeline record. The path position needs an
    // instance that has none, so a second one is made.
    CInstance* other = Run_Room()->CreateInstance(0, 0, thing);
    CInstance* saved = self;
    self = other;
    ASSERT_EQ(self->pathTimeline, nullptr);
    Act("action_path_position", {Real(0.5)});
    EXPECT_FLOAT_EQ(self->pathTimeline->pathPosition, 0.5f);
    // The alarms below are checked on the placed instance again.
    self = saved;
    // An alarm adds to a running count, not to an alarm that is off.
    struct Case {
        int32_t before, after;
    };
    // The running alarm gives 3 + 5 = 8. The one that is off gives 5, where plain adding would
    // give 4.
    for (const Case& c : {Case{3, 8}, Case{-1, 5}}) {
        self->SetAlarm(0, c.before);
        Act("action_set_alarm", {Real(5), Real(0)});
        EXPECT_EQ(self->GetAlarm(0), c.after) << c.before;
    }
}

// Of the four objects offered only one exists, and the last two arguments are the position. A
// choice that also counted the missing ones would find the right one six times running with a
// chance of 1 in 4096.
TEST_F(ActionsTest, CreateObjectRandomPicksOnlyExistingObjects) {
    for (int i = 0; i < 6; ++i)
        Act("action_create_object_random", {Real(-5), Real(999), Real(spawned), Real(1000), Real(10), Real(20)});
    const std::vector<std::string> log = game.TakeLog();
    EXPECT_EQ(log.size(), 6u);
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("create:", 0), 0u) << line;
    // Creating one object directly does not skip a missing one: it raises an error that names the
    // id.
    EXPECT_NE(Try("action_create_object", {Real(999), Real(0), Real(0)})
                  .error.find("Creating instance for non-existing object: 999"),
              std::string::npos);
}

TEST_F(ActionsTest, KillObjectTwiceRunsTheDestroyEventOnce) {
    Act("action_kill_object");
    Act("action_kill_object");
    // The two calls leave a single destroy line. The instance can still be read afterwards and
    // carries the bit 0x01.
    EXPECT_EQ(game.TakeLog(), std::vector<std::string>{"destroy:" + std::to_string(placed)});
    EXPECT_NE(self->instanceFlags & 0x01u, 0u);
}

TEST_F(ActionsTest, SpriteTransformMirrorsAndSpriteColourKeepsTheSimpleDrawFlag) {
    // The last argument chooses the mirroring, and 3 turns both axes. The scales 2 and 1 therefore
    // become -2 and -1.
    Act("action_sprite_transform", {Real(2), Real(1), Real(0), Real(3)});
    EXPECT_FLOAT_EQ(self->xScale, -2);
    EXPECT_FLOAT_EQ(self->yScale, -1);
    // Back to scale 1 without rotation or mirroring, so the checks of the 0x4000 flag that follow
    // depend on colour and alpha alone.
    Act("action_sprite_transform", {Real(1), Real(1), Real(0), Real(0)});
    Act("action_sprite_color", {Real(0xFFFFFF), Real(1)});
    EXPECT_NE(self->instanceFlags & 0x4000u, 0u);
    // White at full alpha kept the flag, and white at half alpha clears it.
    Act("action_sprite_colour", {Real(0xFFFFFF), Real(0.5)});
    EXPECT_EQ(self->instanceFlags & 0x4000u, 0u);
    // Taken as an unsigned colour, -1 is above 0xFFFFFF. It does not count as white, so the flag
    // stays clear even at full alpha.
    Act("action_sprite_colour", {Real(-1), Real(1)}); // more than white
    EXPECT_EQ(self->instanceFlags & 0x4000u, 0u);
}

TEST_F(ActionsTest, MoveRandomWithoutAFreePlaceStaysAfter99Tries) {
    Act("action_move_random", {Real(16), Real(16)});
    EXPECT_EQ(g_calls.size(), 99u);
    EXPECT_FLOAT_EQ(self->x, 64);
    EXPECT_FLOAT_EQ(self->y, 64);
    // Snapped places only.
    for (const std::string& call : g_calls) {
        int x = 0, y = 0;
        // Both numbers must be read before they are used. The check stops the test at a logged
        // line that has some other form.
        ASSERT_EQ(std::sscanf(call.c_str(), "place_free(%d,%d)", &x, &y), 2) << call;
        EXPECT_EQ(x % 16, 0) << call;
        EXPECT_EQ(y % 16, 0) << call;
    }
}

TEST_F(ActionsTest, DiceDrawsOncePerThrowAndOneSideDrawsNothing) {
    // The throws below must leave the random sequence untouched. The next number drawn after them
    // is compared with the first one drawn from the same seed.
    Random_SetSeed(0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Answer("action_if_dice", {Real(1)}), 1.0);
    // A die of NaN sides is no die of more than one side either.
    EXPECT_EQ(Answer("action_if_dice", {Real(std::nan(""))}), 1.0);
    const uint32_t next = Random_Below(1000000);
    Random_SetSeed(0);
    EXPECT_EQ(Random_Below(1000000), next) << "a one-sided die drew a number";
    // Two sides: 1 when the draw below 2000 is at most 1000 (1,001 of the
    // 2,000 values); the same draws with seed 0 decide every throw.
    Random_SetSeed(0);
    // The count that the throws must reach, worked out from the plain draws: for two sides, a draw
    // below 2000 wins when it is at most 1000.
    int expected = 0;
    for (int i = 0; i < 2000; ++i)
        expected += Random_Below(2000) <= 1000 ? 1 : 0;
    // The seed is set again so that the action meets the same draws as the loop above. If a throw
    // drew more than one number, the two sequences would part after the first throw.
    Random_SetSeed(0);
    int ones = 0;
    for (int i = 0; i < 2000; ++i)
        ones += Answer("action_if_dice", {Real(2)}) == 1.0 ? 1 : 0;
    EXPECT_EQ(ones, expected);
    // 1,001 of the 2,000 possible draws answer 1; 2,000 throws from seed 0
    // draw 1,017 of those.
    EXPECT_EQ(ones, 1017);
}

TEST_F(ActionsTest, AlignedAndVariableTests) {
    // The position is 0.0004 past a multiple of 16 and still counts as aligned, so the test allows
    // a small deviation.
    self->x = 32.0004f;
    self->y = 7;
    EXPECT_EQ(Answer("action_if_aligned", {Real(16), Real(0)}), 1.0);
    // A step of 0 leaves its axis unchecked. With 0 for both, any position is aligned, and y = 7
    // does not matter until the next call gives it a step of 16.
    EXPECT_EQ(Answer("action_if_aligned", {Real(0), Real(0)}), 1.0);
    EXPECT_EQ(Answer("action_if_aligned", {Real(16), Real(16)}), 0.0);
    EXPECT_EQ(Answer("action_if_variable", {Text("abc"), Text("abc"), Real(3)}), 1.0);
    EXPECT_EQ(Answer("action_if_variable", {Text("abc"), Text("abd"), Real(2)}), 0.0);
}

// A script that leaves an error behind it, as a failed run does.
ScriptValue& LeavesAnError(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    Error_SetLast("the script's own error");
    Error_SetOccurred();
    ScriptValue_SetReal(&result, 7);
    return result;
}
// The function is held as a void*, so its signature is not checked here and must stay that of a
// compiled script.
const CompiledFunction kLeavesAnError[] = {{"vsl_Script_leaves", reinterpret_cast<void*>(&LeavesAnError)}};
CompiledCodeInfo g_leavesInfo{0, 0, 1, nullptr, nullptr, kLeavesAnError, nullptr};

TEST_F(ActionsTest, ExecuteScriptRaisesAgainTheErrorItsScriptLeft) {
    std::vector<uint8_t> image;
    ASSERT_TRUE(LinkOneScript(image, "scr_leaves", &g_leavesInfo));
    // The first argument is the script's index, and the other five are passed on to it.
    const Outcome out = Try("action_execute_script", {Real(0), Real(1), Real(2), Real(3), Real(4), Real(5)});
    // The error does not cost the result: the 7 the script returned arrives together with the
    // report.
    EXPECT_EQ(out.result.real, 7.0);
    EXPECT_NE(out.error.find("the script's own error"), std::string::npos) << out.error;
    // TearDown does not free scripts, and image, which holds the chunk's bytes, is local to this
    // test. The script is therefore freed while those bytes still exist.
    Scripts_Free();
}

// Every action reads its arguments first to last, so of two that hold no
// number (or no flag) the error names the earlier one.
TEST_F(ActionsTest, ArgumentsAreReadFirstToLast) {
    // Values that fail in different ways: u is undefined and x is a text, while z and made are
    // valid. Creating an object needs made, the id of one that exists, or its error would be about
    // the object and not about an argument.
    const ScriptValue u, x = Text("x"), z = Real(0), made = Real(spawned);
    // The field first counts from 1. In action_create_object the object is valid and x and y are
    // undefined, so the error must name argument 2.
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        int first;
    };
    const Case cases[] = {
        {"action_move_contact", {u, z, x}, 1},
        {"action_bounce", {x, x}, 1},
        {"action_path", {u, u, u, z}, 1},
        {"action_create_object", {made, u, u}, 2},
        {"action_create_object_motion", {made, u, z, z, u}, 2},
        {"action_create_object_random", {made, made, made, made, u, u}, 5},
        {"action_change_object", {u, x}, 1},
        {"action_if_object", {u, u, z}, 1},
        {"action_if_number", {Real(thing), u, u}, 2},
        {"action_if_score", {u, u}, 1},
        {"action_if_life", {u, u}, 1},
        {"action_if_health", {u, u}, 1},
        {"action_draw_health", {z, z, z, z, u, u}, 5},
        {"action_effect", {u, z, z, z, z, x}, 1},
        {"action_parttype_colour", {z, u, u, z, z, z}, 2},
    };
    for (const Case& c : cases) {
        const std::string error = Try(c.name, c.args).error;
        // The name and the space after the number are part of the match, so argument 1 cannot be
        // taken for one of 10 or more.
        EXPECT_NE(error.find(std::string(c.name) + " argument " + std::to_string(c.first) + " "), std::string::npos)
            << c.name << ": " << error;
    }
}

TEST_F(ActionsTest, ReplaceSpriteWithAUrlIsRefusedBeforeAnyDownload) {
    const uint32_t pixel = 0xFFFFFFFF;
    const int32_t sprite = Sprite_AddFromPixels(&pixel, 1, 1, 1, 0, 0);
    ASSERT_TRUE(Sprite_Exists(sprite));
    // A real server on the local machine, there only to notice a connection. If the action tried
    // to download the image, it would find someone listening.
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in address is 0, which lets the system pick a free one. getsockname then tells
    // which it was, and the address given to the action is built from it.
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &size);
    // Once the socket listens, the system takes up connections by itself and keeps them waiting. A
    // connection made during the actions can therefore still be found afterwards.
    ASSERT_EQ(listen(server, 4), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/image.png";
    EXPECT_NE(Try("action_replace_sprite", {Real(sprite), Text(url.c_str()), Real(1)}).error.find("File does not exist."),
              std::string::npos);
    // Here both the sprite and the file are missing. The message is about the sprite, so the
    // resource is looked for first.
    EXPECT_NE(Try("action_replace_sprite", {Real(sprite + 50), Text(url.c_str()), Real(1)})
                  .error.find("Trying to replace non-existing resource."),
              std::string::npos);
    // No connection is expected, and a blocking accept would then wait for ever. Without blocking
    // it fails at once, which is the result wanted here.
    fcntl(server, F_SETFL, O_NONBLOCK);
    EXPECT_LT(accept(server, nullptr, nullptr), 0) << "the action reached the server";
    close(server);
    Sprite_Delete(sprite);
}

TEST_F(ActionsTest, LivesAndHealthRunTheirEventsOnlyWhenTheyRunOut) {
    // Lives start at -1, so they were not above 0 before the call and have not run out, although
    // the new value is 0.
    Act("action_set_life", {Real(0)}); // from -1: nothing
    EXPECT_TRUE(game.TakeLog().empty());
    g_GameState.lives = 1;
    // With relative values the two calls go from 1 to 0 and then to -1. Only the first crosses
    // from above 0 to 0, so there is one event, while the count itself keeps falling.
    Act("action_set_relative", {Real(1)});
    Act("action_set_life", {Real(-1)});
    Act("action_set_life", {Real(-1)});
    EXPECT_EQ(game.TakeLog(), std::vector<std::string>{"nomorelives:" + std::to_string(placed)});
    EXPECT_EQ(g_GameState.lives, -1);
    // Health is set outright: the first call takes it from 10 to 0 and runs the event, and the
    // second finds it at 0 already.
    Act("action_set_relative", {Real(0)});
    g_GameState.health = 10;
    Act("action_set_health", {Real(0)});
    Act("action_set_health", {Real(0)});
    EXPECT_EQ(game.TakeLog(), std::vector<std::string>{"nomorehealth:" + std::to_string(placed)});
}

std::vector<std::string> g_bars;
// Stands in for the drawing of the bar and writes all it was given into one line. The back colour
// is logged even when it is not to be drawn, so the index chosen can still be checked.
void LogBar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t empty, uint32_t half,
            uint32_t full, int32_t direction, bool showBack, bool showBorder) {
    char line[160];
    std::snprintf(line, sizeof line, "bar %g,%g,%g,%g %g back %06X%s %06X %06X %06X dir %d border %d", x1, y1, x2,
                  y2, amount, back, showBack ? "" : " (not drawn)", empty, half, full, direction, showBorder);
    g_bars.push_back(line);
}

TEST_F(ActionsTest, DrawHealthTakesItsColoursFromTheIndexTables) {
    g_bars.clear();
    Action_DrawHooks().healthbar = LogBar;
    g_GameState.health = 40;
    // Index 0 means something special in both places: no back is drawn, and the bar gets three
    // different colours for empty, half and full. Any other bar index tested gives one colour for
    // all three.
    Act("action_draw_health", {Real(0), Real(0), Real(100), Real(10), Real(0), Real(0)});
    Act("action_draw_health", {Real(0), Real(0), Real(100), Real(10), Real(3), Real(5)});
    // Relative drawing moves the bar by the instance's position: 0,0,100,10 becomes 64,64,164,74.
    Act("action_set_relative", {Real(1)});
    Act("action_draw_health", {Real(0), Real(0), Real(100), Real(10), Real(17), Real(17)});
    // One past the index used before. Bar index 17 still gives FFFF00, and 18 falls back to
    // 000000.
    Act("action_draw_health", {Real(0), Real(0), Real(100), Real(10), Real(18), Real(18)});
    EXPECT_EQ(g_bars, (std::vector<std::string>{
                          "bar 0,0,100,10 40 back 000000 (not drawn) 0000FF 00FFFF 00FF00 dir 0 border 1",
                          // A plain bar colour is the back colour of the index before it.
                          "bar 0,0,100,10 40 back C0C0C0 FFFFFF FFFFFF FFFFFF dir 0 border 1",
                          "bar 64,64,164,74 40 back 000000 FFFF00 FFFF00 FFFF00 dir 0 border 1",
                          "bar 64,64,164,74 40 back 000000 000000 000000 000000 dir 0 border 1",
                      }));
}

TEST_F(ActionsTest, EmittersMustBeMadeFirstAndAreMadeAgainAfterDestroy) {
    Act("action_partsyst_create", {Real(5)});
    // The shared counter is at its start, so the system gets id 1. It is cleared and given its
    // depth, 5, straight away, as the log below shows.
    EXPECT_EQ(Action_ParticleSystem(), 1);
    // Making the system marks the emitters as not made, with -1. Registration alone leaves 0
    // there.
    EXPECT_EQ(Action_ParticleEmitter(2), -1);
    EXPECT_NE(Try("action_partemit_burst", {Real(2), Real(0), Real(10)})
                  .error.find("The particle emitter must first be created."),
              std::string::npos);
    // The first argument is the action's own emitter number, and the built-ins get the id they
    // answered for it. That id happens to be 2 here as well, the counter being past the system's
    // 1.
    Act("action_partemit_create", {Real(2), Real(0), Real(0), Real(10), Real(0), Real(10)});
    const int32_t first = Action_ParticleEmitter(2);
    Act("action_partemit_destroy", {Real(2)});
    EXPECT_EQ(Action_ParticleEmitter(2), -1);
    Act("action_partemit_create", {Real(2), Real(0), Real(0), Real(10), Real(0), Real(10)});
    // The number is the same but the emitter is new: it gets id 3, and the log must show 3 in all
    // calls after the destroy.
    EXPECT_GT(Action_ParticleEmitter(2), first);
    // Type 4 has not been made yet, so setting its life makes it first. The id it gets is again
    // the next of the shared counter, 4.
    Act("action_parttype_life", {Real(4), Real(10), Real(20)});
    Act("action_partemit_burst", {Real(2), Real(4), Real(10)});
    EXPECT_EQ(g_calls, (std::vector<std::string>{
                           "part_system_create()", "part_system_clear(1)", "part_system_depth(1,5)",
                           "part_emitter_create(1)", "part_emitter_region(1,2,0,10,0,10,0,0)",
                           "part_emitter_destroy(1,2)", "part_emitter_create(1)",
                           "part_emitter_region(1,3,0,10,0,10,0,0)", "part_type_create()",
                           "part_type_life(4,10,20)", "part_emitter_burst(1,3,4,10)"}));
}

TEST_F(ActionsTest, ParticleNumbersOutsideTheTablesAreRefused) {
    Act("action_partsyst_create", {Real(0)});
    // Drops the calls that made the system, so that the log must still be empty at the end.
    g_calls.clear();
    struct Case {
        const char* action;
        std::vector<ScriptValue> args;
        const char* error;
    };
    // Numbers run from 0 to 15, so 16 and -1 are the nearest ones outside. In the last case
    // emitter 0 has not been made either, yet the error is about the type: the numbers are checked
    // before the emitter is looked at.
    const Case cases[] = {
        {"action_parttype_life", {Real(16), Real(1), Real(2)}, "action_parttype_life: particle type number 16"},
        {"action_parttype_life", {Real(-1), Real(1), Real(2)}, "action_parttype_life: particle type number -1"},
        {"action_partemit_create",
         {Real(16), Real(0), Real(0), Real(1), Real(0), Real(1)},
         "action_partemit_create: particle emitter number 16"},
        {"action_partemit_burst", {Real(-1), Real(0), Real(1)}, "action_partemit_burst: particle emitter number -1"},
        {"action_partemit_burst", {Real(0), Real(16), Real(1)}, "action_partemit_burst: particle type number 16"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Try(c.action, c.args).error.find(c.error), std::string::npos) << c.error;
    // The refusal comes before any particle call, so a wrong number leaves nothing half made.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ActionsTest, DrawTextBreaksLinesAtHashButDrawVariableDoesNot) {
    // The switch is global and the fixture does not put it back, so the test remembers it and
    // restores it itself.
    const bool version2 = Console_Version2Runtime();
    Console_SetVersion2Runtime(false);
    Act("action_draw_variable", {Text("a#b"), Real(1), Real(2)});
    Act("action_draw_text", {Text("a#b"), Real(1), Real(2)});
    // In the text itself this is a backslash before the hash. The pair becomes a plain '#' and
    // does not break the line.
    Act("action_draw_text", {Text("a\\#b"), Real(1), Real(2)});
    // The version-2 runtime keeps the '#'.
    Console_SetVersion2Runtime(true);
    Act("action_draw_text", {Text("a#b"), Real(1), Real(2)});
    // The score is 0 and is added after the caption, giving "s#0". The caption's hash stays as
    // well in this runtime. The action takes the text last, as draw_text does, while
    // action_draw_text takes it first.
    Act("action_draw_score", {Real(1), Real(2), Text("s#")});
    Console_SetVersion2Runtime(version2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"draw_text(1,2,\"a#b\")", "draw_text(1,2,\"a\nb\")",
                                                 "draw_text(1,2,\"a#b\")", "draw_text(1,2,\"a#b\")",
                                                 "draw_text(1,2,\"s#0\")"}));
}

TEST_F(ActionsTest, AQuestionTurnsItsHashesIntoLineBreaksOnce) {
    const bool version2 = Console_Version2Runtime();
    // The dialogs are registered only if the name is not there yet.
    if (Builtin_FindByName("show_question") < 0) InteractionDialogs_RegisterBuiltins();
    // No window opens: each question takes the next queued answer and its text is kept for the
    // checks below. Clearing the list first makes the indexes there start at 0.
    HostDialog_SetHeadless(true);
    HostDialog_ClearShown();
    struct Case {
        bool version2;
        const char* shown;
    } cases[] = {{false, "a#b\nc"}, {true, "a\\#b#c"}};
    // The text holds an escaped hash and a plain one. One pass gives "a#b", a line break and "c".
    // A second pass would take the hash just freed for a line break too.
    for (const Case& c : cases) {
        Console_SetVersion2Runtime(c.version2);
        HostDialog_QueueAnswer(HostDialogAnswer{true, "", ""});
        EXPECT_EQ(Answer("action_if_question", {Text("a\\#b#c")}), 1.0);
        // A default answer counts as no, so the action answers 0.
        HostDialog_QueueAnswer(HostDialogAnswer{});
        EXPECT_EQ(Answer("action_if_question", {Text("a\\#b#c")}), 0.0);
    }
    Console_SetVersion2Runtime(version2);
    // Two questions for each case make four, with the first of each case at index 0 and 2. The
    // size is asserted because the indexing below depends on it.
    ASSERT_EQ(HostDialog_Shown().size(), 4u);
    EXPECT_EQ(HostDialog_Shown()[0].text, cases[0].shown);
    EXPECT_EQ(HostDialog_Shown()[2].text, cases[1].shown);
    HostDialog_ClearShown();
}

// The answers of the shell, used up from the front, one for each call.
std::vector<double> g_shellAnswers;
void ShellStandIn(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // There must be an answer left, as front() of an empty vector is undefined. A test queues
    // exactly as many as the calls it expects.
    ScriptValue_SetReal(&result, g_shellAnswers.front());
    g_shellAnswers.erase(g_shellAnswers.begin());
}

TEST_F(ActionsTest, VideosAndWebPagesFailOnlyWhenTheirBackEndsDo) {
    // The video player shows nothing and never fails.
    Act("action_show_video", {Text("intro.mp4"), Real(1), Real(0)});
    // The shell answers 0 when it took the address, -1 when it did not.
    Builtin_Register("execute_shell", ShellStandIn, 2);
    g_shellAnswers = {0, -1};
    Act("action_webpage", {Text("https://example.org/")});
    EXPECT_NE(Try("action_webpage", {Text("https://example.org/")}).error.find("Failed to open the webpage."),
              std::string::npos);
    // Both queued answers are used up by now, so this call must fail before it reaches the shell:
    // a number is not taken as an address.
    EXPECT_NE(Try("action_webpage", {Real(3)}).error.find("Failed to open the webpage."), std::string::npos);
}

TEST_F(ActionsTest, SetCursorSwitchesTheSystemCursorOption) {
    const bool was = g_GameData.showCursor;
    // Goes on, off and on again, so switching back is tested as well. The option and the window's
    // cursor must change together: 0 when it is shown, -1 when it is not.
    for (bool show : {true, false, true}) {
        Act("action_set_cursor", {Real(-1), Real(show ? 1 : 0)});
        EXPECT_EQ(g_GameData.showCursor, show);
        EXPECT_EQ(Window_GetCursor(), show ? 0 : -1);
    }
    g_GameData.showCursor = was;
}

TEST_F(ActionsTest, ANonExistingSpriteIsReportedAndNotSet) {
    const uint32_t pixel = 0xFFFFFFFF;
    const int32_t sprite = Sprite_AddFromPixels(&pixel, 1, 1, 1, 0, 0);
    // A valid sprite is set first, so that the refused calls below have something to leave
    // unchanged.
    Act("action_set_sprite", {Real(sprite), Real(2)});
    EXPECT_EQ(self->spriteIndex, sprite);
    EXPECT_FLOAT_EQ(self->xScale, 2);
    const std::string error = "Setting instance to non-existing sprite: -1";
    EXPECT_NE(Try("action_set_sprite", {Real(-1), Real(0)}).error.find(error), std::string::npos);
    EXPECT_EQ(self->spriteIndex, sprite);
    // The other action that sets a sprite refuses in the same words and also keeps the old one.
    EXPECT_NE(Try("action_sprite_set", {Real(-1), Real(0), Real(1)}).error.find(error), std::string::npos);
    EXPECT_EQ(self->spriteIndex, sprite);
    // The sprite lives in the global table, so the test removes what it added.
    Sprite_Delete(sprite);
}

TEST_F(ActionsTest, FullscreenZeroSwitchesEachTime) {
    // The value 1 asks for a window, 2 for the full screen, and 0 for the opposite of the present
    // state. The two calls with 0 therefore give different results.
    Act("action_fullscreen", {Real(1)});
    EXPECT_FALSE(Window_GetFullscreen());
    Act("action_fullscreen", {Real(0)});
    EXPECT_TRUE(Window_GetFullscreen());
    Act("action_fullscreen", {Real(0)});
    EXPECT_FALSE(Window_GetFullscreen());
    // The call before has gone back to a window, so this shows that 2 really switches.
    Act("action_fullscreen", {Real(2)});
    EXPECT_TRUE(Window_GetFullscreen());
}

} // namespace
