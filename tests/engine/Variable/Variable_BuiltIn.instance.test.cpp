// The built-in variables by id through the table: every settable variable
// written and read back with its conversion, every read-only one left
// unchanged by a write, and the index mappings, events and refusals of the
// accessor families.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Code/Code_Access.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Runner/Caption.h"
#include "base/List/PointerList.h"
#include "support/BuiltinVarTestSupport.h"
#include "support/ChunkWalk.h"
#include "tests/engine/Code/ValueTestSupport.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

using BuiltinVars = BuiltinVarTest;

// Compares two values exactly, for the check that a write changed nothing. The kinds must match
// first; a string with no text equals an empty one, and two NaNs are equal whatever their bits.
// Other kinds are compared by their 64 stored bits, so 0.0 and -0.0 would count as different.
bool SameValue(const ScriptValue& a, const ScriptValue& b) {
    if (a.kind != b.kind) return false;
    if (a.Kind() == VALUE_STRING) {
        const char* x = a.str != nullptr && a.str->text != nullptr ? a.str->text : "";
        const char* y = b.str != nullptr && b.str->text != nullptr ? b.str->text : "";
        return std::strcmp(x, y) == 0;
    }
    // NaN never equals itself, and two NaNs may differ in sign or payload, so they are matched by
    // class before the bit comparison is reached.
    if (a.Kind() == VALUE_REAL && std::isnan(a.real)) return std::isnan(b.real);
    return a.i64 == b.i64;
}

TEST_F(BuiltinVars, EveryVariableByIdWritesAndReadsBack) {
    self->physics = new FakeBody();
    services.hasPhysicsWorld = true;
    // Writing 2.5 to layer selects layer 2, which has to exist: an unknown layer reads back as -1
    // instead of 2.
    services.layers[2] = false;
    ScriptValue args[16];
    // Sixteen slots give argument0 to argument15 a place each. With a shorter frame the writes
    // beyond it would be ignored and their rows would fail.
    Script_ArgumentFrame() = ScriptArgumentFrame{16, args};

    // Each settable variable is written 2.5 (at index 3 where it has one).
    struct Row {
        const char* name;
        // What a write of 2.5 reads back as: 2.5 where the real is kept, 2 where it becomes an
        // integer, 1 for switches and clamped path positions, and 0 where the write is not stored,
        // as with the transitions.
        double read;
    };
    const Row numeric[] = {
        // single-precision fields and the motion and image setters
        {"x", 2.5},
        {"y", 2.5},
        {"xprevious", 2.5},
        {"yprevious", 2.5},
        {"xstart", 2.5},
        {"ystart", 2.5},
        {"hspeed", 2.5},
        {"vspeed", 2.5},
        {"direction", 2.5},
        {"speed", 2.5},
        {"friction", 2.5},
        {"gravity", 2.5},
        {"gravity_direction", 2.5},
        {"depth", 2.5},
        {"image_index", 2.5},
        {"image_single", 2.5},
        {"image_xscale", 2.5},
        {"image_yscale", 2.5},
        {"image_angle", 2.5},
        {"image_alpha", 2.5},
        {"image_speed", 2.5},
        {"path_speed", 2.5},
        {"path_scale", 2.5},
        {"path_orientation", 2.5},
        {"timeline_position", 2.5},
        {"timeline_speed", 2.5},
        // alarm: floor; sprite_index and image_blend truncate; rounded ties go to even
        {"alarm", 2.0},
        {"sprite_index", 2.0},
        {"image_blend", 2.0},
        {"mask_index", 2.0},
        {"path_endaction", 2.0},
        {"timeline_index", 2.0},
        {"layer", 2.0},
        // positions along a path are clamped
        {"path_position", 1.0},
        {"path_positionprevious", 1.0},
        // switches
        {"solid", 1.0},
        {"visible", 1.0},
        {"persistent", 1.0},
        {"timeline_running", 1.0},
        {"timeline_loop", 1.0},
        // physics, through the body's metres and radians and back
        {"phy_rotation", 2.5},
        {"phy_position_x", 2.5},
        {"phy_position_y", 2.5},
        {"phy_angular_velocity", 2.5},
        {"phy_linear_velocity_x", 2.5},
        {"phy_linear_velocity_y", 2.5},
        {"phy_speed_x", 2.5},
        {"phy_speed_y", 2.5},
        {"phy_angular_damping", 2.5},
        {"phy_linear_damping", 2.5},
        {"phy_bullet", 1.0},
        {"phy_fixed_rotation", 1.0},
        {"phy_active", 1.0},
        // arguments
        {"argument", 2.5},
        {"argument0", 2.5},
        {"argument1", 2.5},
        {"argument2", 2.5},
        {"argument3", 2.5},
        {"argument4", 2.5},
        {"argument5", 2.5},
        {"argument6", 2.5},
        {"argument7", 2.5},
        {"argument8", 2.5},
        {"argument9", 2.5},
        {"argument10", 2.5},
        {"argument11", 2.5},
        {"argument12", 2.5},
        {"argument13", 2.5},
        {"argument14", 2.5},
        {"argument15", 2.5},
        // the room, its backgrounds and views
        {"room", 2.0},
        {"transition_kind", 0.0},
        {"transition_steps", 0.0},
        {"room_width", 2.0},
        {"room_height", 2.0},
        {"room_speed", 2.0},
        {"room_persistent", 1.0},
        {"background_color", 2.0},
        {"background_showcolor", 1.0},
        {"background_colour", 2.0},
        {"background_showcolour", 1.0},
        {"background_visible", 1.0},
        {"background_foreground", 1.0},
        {"background_index", 2.0},
        {"background_x", 2.5},
        {"background_y", 2.5},
        {"background_htiled", 1.0},
        {"background_vtiled", 1.0},
        {"background_xscale", 2.5},
        {"background_yscale", 2.5},
        {"background_hspeed", 2.5},
        {"background_vspeed", 2.5},
        {"background_blend", 2.0},
        {"background_alpha", 2.5},
        {"view_enabled", 1.0},
        {"view_visible", 1.0},
        {"view_xview", 2.5},
        {"view_yview", 2.5},
        {"view_wview", 2.5},
        {"view_hview", 2.5},
        {"view_xport", 2.0},
        {"view_yport", 2.0},
        {"view_wport", 2.0},
        {"view_hport", 2.0},
        {"view_angle", 2.5},
        {"view_hborder", 2.0},
        {"view_vborder", 2.0},
        {"view_hspeed", 2.0},
        {"view_vspeed", 2.0},
        {"view_object", 2.0},
        {"view_surface_id", 2.0},
        {"view_camera", 2.0},
        // game state and input
        {"score", 2.0},
        {"lives", 2.0},
        {"health", 2.5},
        {"mouse_button", 2.0},
        {"mouse_lastbutton", 2.0},
        {"keyboard_key", 2.0},
        {"keyboard_lastkey", 2.0},
        {"cursor_sprite", 2.0},
        {"show_score", 1.0},
        {"show_lives", 1.0},
        {"show_health", 1.0},
        {"error_occurred", 1.0},
        {"font_texture_page_size", 2.0},
    };
    struct TextRow {
        const char* name;
        const char* text;
    };
    // These need text of their own, because captions and the last error do not accept a number.
    const TextRow texts[] = {{"room_caption", "Stage 1"},  {"keyboard_lastchar", "A"},
                             {"keyboard_string", "typed"}, {"caption_score", "Points"},
                             {"caption_lives", "Hearts"},  {"caption_health", "HP"},
                             {"error_last", "it broke"}};

    // Collects the names that have been written, so that the sweep over the table can report a
    // settable variable nobody gave a row.
    std::set<std::string> covered;
    for (const Row& r : numeric) {
        // argument0 to argument15 already name their slot and take no index. Plain argument ends
        // at character 8 and so uses index 3 like the rest; variables that are not arrays get the
        // 3 as well and must cope with it.
        int32_t index = std::strncmp(r.name, "argument", 8) == 0 && r.name[8] != '\0' ? ARRAY_INDEX_NONE : 3;
        EXPECT_TRUE(Set(r.name, 2.5, index)) << r.name;
        ScriptValue v = Get(r.name, index);
        EXPECT_EQ(v.Kind(), VALUE_REAL) << r.name;
        // A tolerance is needed because some values pass through single precision and unit
        // conversions, such as degrees to radians and back.
        EXPECT_NEAR(v.real, r.read, 1e-5) << r.name;
        covered.insert(r.name);
    }
    for (const TextRow& r : texts) {
        EXPECT_TRUE(Set(r.name, StringValue(r.text))) << r.name;
        ScriptValue v = Get(r.name);
        // Stops the test on a wrong kind, since the next line follows the string pointer.
        ASSERT_EQ(v.Kind(), VALUE_STRING) << r.name;
        EXPECT_STREQ(v.str->text, r.text) << r.name;
        covered.insert(r.name);
    }

    // Every settable entry is in the lists above; every read-only one
    // ignores a write and keeps its value.
    for (int32_t id = 0; id < g_BuiltinVarCount; ++id) {
        // Walks the table itself instead of a list of names, so a newly added entry is tested
        // without a change here.
        const BuiltinVariable& entry = g_BuiltinVars[id];
        if (entry.canSet != 0) {
            EXPECT_TRUE(covered.count(entry.name) == 1) << entry.name << " has no row";
            continue;
        }
        ScriptValue before, after, five;
        Instance_GetVariable(self, id, 0, &before);
        ScriptValue_SetReal(&five, 5.0);
        // The refusal has to show twice: in the false result, and in the value read before and
        // after.
        EXPECT_FALSE(Instance_SetVariable(self, id, 0, &five)) << entry.name;
        Instance_GetVariable(self, id, 0, &after);
        EXPECT_TRUE(SameValue(before, after)) << entry.name;
    }
    // Looks at the field directly, as the sweep has also tried to write 5 to the instance's id.
    EXPECT_EQ(self->id, 100000);
}

TEST_F(BuiltinVars, IndicesOutsideTheirRangeSelectTheFirst) {
    // Alarms take the floor: 4.9 becomes 4.
    Set("alarm", 4.9, 3);
    EXPECT_EQ(Real("alarm", 3), 4.0);
    // Index 20 lies past the alarms, so the write lands in alarm 0.
    Set("alarm", 7.0, 20);
    EXPECT_EQ(self->alarms[0], 7);
    EXPECT_EQ(Real("alarm"), 7.0) << "no index is alarm 0";
    // Tells floor from truncation: -0.5 goes down to -1, where truncation would give 0.
    Set("alarm", -0.5, 1);
    EXPECT_EQ(self->alarms[1], -1);

    // View 9 does not exist, so view 0 is written; reading with no index or with -1 finds the same
    // view.
    Set("view_xview", 10.5, 9);
    EXPECT_EQ(rooms.views[0].xview, 10.5f);
    EXPECT_EQ(Real("view_xview"), 10.5);
    EXPECT_EQ(Real("view_xview", -1), 10.5);
    // Two halves are needed to pin the rounding down: 10.5 goes to 10 and 11.5 to 12. Rounding
    // halves up would give 11 for the first, and truncation 11 for the second.
    Set("view_xport", 10.5, 2);
    EXPECT_EQ(rooms.views[2].xport, 10);
    Set("view_xport", 11.5, 2);
    EXPECT_EQ(rooms.views[2].xport, 12) << "ties to even";
    // The counter is compared with a snapshot, because the writes above may already have raised
    // it. A border leaves it as it is, while a new view width adds one.
    int marks = rooms.cullMarks;
    Set("view_hborder", 4.0, 2);
    EXPECT_EQ(rooms.cullMarks, marks) << "borders do not move the view";
    Set("view_wview", 4.0, 2);
    EXPECT_EQ(rooms.cullMarks, marks + 1);

    Set("background_visible", 1.0, -5);
    EXPECT_EQ(rooms.backgrounds[0].visible, 1);
    Set("background_visible", 0.5, 0);
    EXPECT_EQ(rooms.backgrounds[0].visible, 0) << "a switch of 0.5 is off";
    EXPECT_EQ(Real("background_width", 1), 0.0) << "no background";
    // The width comes from the background that the slot names, so it changes from 0 to 64 as soon
    // as the slot has an index.
    rooms.backgrounds[1].index = 4;
    EXPECT_EQ(Real("background_width", 1), 64.0);
    // Both spellings reach the same value: written through one, it is read through the other.
    Set("background_colour", 0xFF00FF);
    EXPECT_EQ(Real("background_color"), static_cast<double>(0xFF00FF));

    EXPECT_EQ(Real("instance_id", 2), 100002.0);
    // Unlike the arrays above, instance_id does not fall back to its first entry: an index past
    // the end or below 0 reads -4.
    EXPECT_EQ(Real("instance_id", 3), -4.0);
    EXPECT_EQ(Real("instance_id", -1), -4.0);
}

TEST_F(BuiltinVars, LivesAndHealthEventsFireOnceOnTheCrossing) {
    // The event belongs to the step from above 0 to 0 or below. 3 to 0 fires it; 0 to -1 does not,
    // as lives had already run out.
    Set("lives", 3.0);
    Set("lives", 0.0);
    Set("lives", -1.0);
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(game.events[0], (std::pair<int32_t, int32_t>{7, 6}));
    // Going back above 0 arms the event again. Lives are whole numbers, so 0.4 is stored as 0 and
    // counts as a second crossing.
    Set("lives", 1.0);
    Set("lives", 0.4);
    EXPECT_EQ(game.events.size(), 2u) << "0.4 rounds to 0";

    game.events.clear();
    // Health stays a real, so the same 0.4 that ended the lives is still above 0 here, and only
    // the write of 0 crosses.
    Set("health", 10.0);
    Set("health", 0.4);
    EXPECT_TRUE(game.events.empty()) << "0.4 is above 0";
    Set("health", 0.0);
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(game.events[0], (std::pair<int32_t, int32_t>{7, 9}));

    // Cleared by hand first, so that the flag seen below can only come from the write.
    g_GameState.scoreCaptionChanged = false;
    Set("show_score", 0.0);
    EXPECT_TRUE(g_GameState.scoreCaptionChanged);
    g_GameState.captionLives = "Lives: ";
    Set("caption_lives", 5.0);
    EXPECT_EQ(g_GameState.captionLives, "Lives: ") << "a number is not taken as a text";
}

TEST_F(BuiltinVars, InstanceSettersWithSideEffects) {
    // A negative image_single hands the animation back with speed 1; a value of 0 or more, like
    // the 2 below, holds that frame by setting the speed to 0.
    Set("image_single", -3.0);
    EXPECT_EQ(self->imageSpeed, 1.0f);
    Set("image_single", 2.0);
    EXPECT_EQ(self->imageSpeed, 0.0f);
    EXPECT_EQ(self->imageIndex, 2.0f);

    // Not all switches share one rule: visible takes any non-zero value as on, even -1, while
    // timeline_running must be above 0.5, so exactly 0.5 is off.
    Set("visible", -1.0);
    EXPECT_EQ(Real("visible"), 1.0) << "non-zero switch";
    Set("timeline_running", 0.5);
    EXPECT_EQ(Real("timeline_running"), 0.0);
    Set("timeline_running", 0.51);
    EXPECT_EQ(Real("timeline_running"), 1.0);

    // Empties the list of instances waiting for a depth change, so the counts below start at 0.
    // Writing the depth the instance already has queues nothing, and two real changes queue it a
    // single time.
    DepthChangeList().Clear();
    Set("depth", self->depth);
    EXPECT_EQ(DepthChangeList().count, 0);
    Set("depth", 5.0);
    Set("depth", 6.0);
    EXPECT_EQ(DepthChangeList().count, 1) << "queued once";

    // Without a path and time line record the reads answer -1. The switch writes to
    // timeline_running above did not make one.
    EXPECT_EQ(Real("path_index"), -1.0);
    EXPECT_EQ(Real("timeline_speed"), -1.0);
    EXPECT_EQ(Real("timeline_position"), -1.0);
    // Path and time line share one record, and the first write to a path variable creates it. The
    // time line side then shows its starting values, speed 1 and position 0.
    Set("path_speed", 2.0);
    EXPECT_EQ(Real("timeline_speed"), 1.0);
    EXPECT_EQ(Real("timeline_position"), 0.0);

    // Brings the simple-draw flag up to date before the test. A blend other than white then clears
    // it, and white with full alpha sets it again; the setters must keep it in step with both
    // values.
    self->UpdateSimpleDraw();
    Set("image_blend", 0xFF0000);
    EXPECT_EQ(self->instanceFlags & INSTANCE_SIMPLE_DRAW, 0u);
    Set("image_blend", 0xFFFFFF);
    Set("image_alpha", 1.0);
    EXPECT_NE(self->instanceFlags & INSTANCE_SIMPLE_DRAW, 0u);

    EXPECT_EQ(Real("sprite_width"), 0.0) << "no sprite";
    services.sprites[6] = FakeSprite(32, 8, 1);
    Set("sprite_index", 6.0);
    // The scale's sign carries into the width: 32 * -1 = -32.
    Set("image_xscale", -1.0);
    EXPECT_EQ(Real("sprite_width"), -32.0);

    Set("layer", 9.0);
    EXPECT_EQ(Real("layer"), -1.0) << "no such layer: off every layer";
    EXPECT_EQ(self->layerId, 9) << "the id is kept";
    EXPECT_EQ(self->instanceFlags & INSTANCE_ON_LAYER, 0u);

    // These four writes leave the stored bounding box out of date, so the read must rebuild it.
    // The right edge is the last pixel covered: 10 + 32 - 1 = 41.
    Set("x", 10.0);
    Set("y", 20.0);
    Set("sprite_index", 6.0);
    Set("image_xscale", 1.0);
    EXPECT_EQ(Real("bbox_right"), 41.0) << "the stale box is recomputed first";
}

TEST_F(BuiltinVars, RoomSpeedTransitionsAndCaption) {
    // A speed of 0.4 leaves no whole step per second, so the write raises an error, returns false
    // and keeps the 30 that was there.
    EXPECT_NE(RaisedError([&] { EXPECT_FALSE(Set("room_speed", 0.4)); }).find("Trying to set the room speed"),
              std::string::npos);
    EXPECT_EQ(rooms.room.speed, 30);
    // The fraction is cut off, not rounded: 30.7 gives 30 and not 31.
    EXPECT_TRUE(Set("room_speed", 30.7));
    EXPECT_EQ(rooms.room.speed, 30);
    // From here on the value goes to the game speed as a real, so 0.6 is accepted although the
    // older runtime turned 0.4 away.
    rooms.version2 = true;
    Set("room_speed", 0.6);
    EXPECT_EQ(rooms.gameSpeed, 0.6) << "the version-2 runtime takes the real itself";

    // The write leaves one debug line and is otherwise dropped; the variable goes on reading 0.
    Set("transition_kind", 3.0);
    ASSERT_EQ(rooms.debugLines.size(), 1u);
    EXPECT_EQ(Real("transition_kind"), 0.0);

    Set("room_caption", StringValue("Hall"));
    // A number removes the room caption, whereas the score, lives and health captions keep their
    // text. The read still gives a string.
    Set("room_caption", 4.0);
    EXPECT_FALSE(rooms.hasCaption);
    EXPECT_EQ(Get("room_caption").Kind(), VALUE_STRING);

    // With no current room, reads answer 0 and writes still report success, so game code can touch
    // these variables at such a time.
    rooms.hasRoom = false;
    EXPECT_EQ(Real("room_width"), 0.0) << "no room: nothing fails";
    EXPECT_TRUE(Set("view_xview", 3.0));
}

TEST_F(BuiltinVars, ArgumentsStayInsideTheFrame) {
    ScriptValue args[2];
    ScriptValue_SetReal(&args[0], 1.0);
    ScriptValue_SetString(&args[1], "two");
    // Only two arguments are supplied, so slots 2 to 15 have valid names but lie outside the
    // frame.
    Script_ArgumentFrame() = ScriptArgumentFrame{2, args};
    EXPECT_EQ(Real("argument_count"), 2.0);
    EXPECT_STREQ(Get("argument1").str->text, "two");
    // The numbered names read as undefined beyond the frame, while the indexed form below raises
    // an error for the same slot.
    EXPECT_EQ(Get("argument2").Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Get("argument15").Kind(), VALUE_UNDEFINED);
    EXPECT_NE(RaisedError([&] {
                  Get("argument", 2);
              }).find("illegal access of argument, argument is not provided to script"),
              std::string::npos);
    // Reading argument with no index is an error too, but writing it with no index goes to slot 0.
    EXPECT_NE(RaisedError([&] { Get("argument"); }), "");
    Set("argument", 7.0);
    EXPECT_EQ(args[0].real, 7.0);
    // Two limits apply to a write. Index 16 is beyond the sixteen possible arguments and falls
    // back to slot 0; index 3 is a possible argument outside this frame of two, and that write is
    // dropped.
    Set("argument", 8.0, 16);
    EXPECT_EQ(args[0].real, 8.0);
    Set("argument5", 9.0);
    Set("argument", 9.0, 3);
    EXPECT_EQ(args[1].Kind(), VALUE_STRING) << "writes beyond the frame are ignored";
    EXPECT_EQ(Real("argument_relative"), 0.0);
}

TEST_F(BuiltinVars, PhysicsNeedsAWorldAndARecord) {
    self->physics = new FakeBody();
    // The body is already there, so the missing world alone makes this undefined.
    EXPECT_EQ(Get("phy_position_x").Kind(), VALUE_UNDEFINED) << "no world";
    EXPECT_EQ(Real("phy_mass"), 2.0) << "the mass needs no world";
    EXPECT_EQ(Real("phy_inertia"), 5.0);
    EXPECT_NE(RaisedError([&] {
                  EXPECT_FALSE(Set("phy_position_x", 1.0));
              }).find("Can not set any physics properties as physics has not been in this room."),
              std::string::npos);

    services.hasPhysicsWorld = true;
    Set("phy_speed_x", 2.0);
    EXPECT_NEAR(static_cast<FakeBody*>(self->physics)->vx, 6.0f, 1e-5f)
        << "2 px/step x 0.1 m/px x 30 steps/s";
    // Game code works in degrees and the body in radians: 180 degrees arrive as pi.
    Set("phy_angular_velocity", 180.0);
    EXPECT_FLOAT_EQ(static_cast<FakeBody*>(self->physics)->angularVelocity, 3.1415927f);
    // The bullet switch must be above 0.5 as well, so exactly 0.5 is off.
    Set("phy_bullet", 0.5);
    EXPECT_EQ(Real("phy_bullet"), 0.0);
    EXPECT_EQ(Real("phy_collision_points"), 0.0);
    // The raw kind is compared because the getter leaves the result as it was instead of writing
    // undefined to it.
    EXPECT_EQ(Get("phy_collision_x", 0).kind, static_cast<uint32_t>(VALUE_UNSET))
        << "no contact: stays unset";

    // The world stays and the body goes, so the error below is the one about the object and not
    // the one about the room. The pointer is cleared because the setter looks at it.
    delete self->physics;
    self->physics = nullptr;
    world.objects[3].name = "obj_crate";
    self->SetObjectIndex(3, false);
    EXPECT_NE(RaisedError([&] { Set("phy_rotation", 1.0); })
                  .find("Can not set the physics property for object \"obj_crate\", as physics have not been "
                        "enabled for this object."),
              std::string::npos);
}

TEST_F(BuiltinVars, ConstantsAndEnvironment) {
    ScriptValue nan = Get("NaN");
    EXPECT_TRUE(std::isnan(nan.real));
    // The sign bit of this NaN is set as well, which a plain isnan check would not notice.
    EXPECT_TRUE(std::signbit(nan.real));
    EXPECT_TRUE(std::isinf(Real("infinity")));
    EXPECT_EQ(Get("pointer_null").Kind(), VALUE_PTR);
    // The invalid pointer has all its bits set, which keeps it distinct from the null one.
    EXPECT_EQ(Get("pointer_invalid").ptr, reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    EXPECT_EQ(Get("undefined").Kind(), VALUE_UNDEFINED);
    // Exact values can be expected because the fixture supplies a fixed clock.
    EXPECT_EQ(Real("current_time"), 5123.0);
    EXPECT_EQ(Real("current_year"), 2026.0);
    EXPECT_EQ(Real("current_month"), 12.0);
    EXPECT_EQ(Real("font_texture_page_size"), 1024.0);
    EXPECT_EQ(Real("iap_data"), -1.0);
    EXPECT_STREQ(Get("program_directory").str->text, "/opt/game/");
    EXPECT_STREQ(Get("temp_directory").str->text, "./") << "no temporary folder yet";
    EXPECT_STREQ(Get("game_display_name").str->text, "Made with Brennix: Kanvas");

    Set("error_occurred", 1);
    EXPECT_EQ(Real("error_occurred"), 1.0);
    // Puts the flag back, so that the error state set for this check does not linger.
    Set("error_occurred", 0.0);

    // 0x263A needs three bytes: its top 4 bits give E2, the next 6 give 98 and the last 6 give BA.
    game.lastChar = 0x263A; // a character above 127 reads as UTF-8
    EXPECT_STREQ(Get("keyboard_lastchar").str->text, "\xE2\x98\xBA");
    Set("mouse_button", 4.0);
    EXPECT_EQ(game.mouseButton, 0) << "only buttons 1 to 3 are stored";
}

// Gives a string without text a marker of its own, so the tests can tell it from an empty string.
// Other kinds get the marker too.
std::string TextOf(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "(no text)";
}

// The captions and error_last take a string's text, no text included (a
// string that has none, as game_guid reads); a number changes nothing.
TEST_F(BuiltinVars, CaptionsAndTheLastErrorTakeAStringsTextAndNothingElse) {
    ScriptValue text;
    ScriptValue_SetString(&text, "Lives left: ");
    // Borrowed as a ready-made string value that has no text; the assertion below makes sure it
    // still is one.
    const ScriptValue none = Get("game_guid");
    ASSERT_EQ(TextOf(none), "(no text)");
    for (const char* name : {"caption_score", "caption_lives", "caption_health", "error_last"}) {
        Set(name, text);
        EXPECT_EQ(TextOf(Get(name)), "Lives left: ") << name;
        Set(name, 5.0);
        EXPECT_EQ(TextOf(Get(name)), "Lives left: ") << name << ": a number is not taken as a text";
        // This must replace the old text, unlike the number before it: a string without text is
        // still a string.
        Set(name, none);
        // A target may keep the missing text as missing or as empty, so both are accepted; what
        // may not remain is the earlier text.
        const std::string read = TextOf(Get(name));
        EXPECT_TRUE(read == "" || read == "(no text)") << name << " reads " << read;
    }
    ScriptValue_Free(&text);
}

// debug_mode is 1 when bit 0 of the header chunk's first word is clear,
// whatever the byte's other bits hold.
TEST_F(BuiltinVars, DebugModeReadsBitZeroOfTheHeadersFirstWord) {
    // Built once and then patched in place, so the four cases differ in a single byte.
    std::vector<uint8_t> file = kkfixture::Build(kkfixture::Description{});
    for (const auto& [byte, debugMode] : {std::pair{0, 1.0}, {1, 0.0}, {2, 1.0}, {3, 0.0}}) {
        file[16] = static_cast<uint8_t>(byte); // the first byte of the first chunk's payload
        ASSERT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
            // Chunks with another tag answer true, which lets the walk go on; for GEN8 the answer
            // is whether the header could be read, so a failed read fails the assertion.
            return chunk.tag != ChunkTag("GEN8") || Header_ReadPass1(chunk, false, false);
        }));
        EXPECT_EQ(Real("debug_mode"), debugMode) << "byte " << byte;
    }
    // The header values are held globally and would otherwise carry the last case into later
    // tests.
    Header_Reset();
}

TEST_F(BuiltinVars, WorkingDirectoryEndsAtTheLastSlash) {
    // The folder is worked out at the first call and then kept, so each new path needs a reset
    // before it. The call with the second path has none, and shows that the first result stays.
    BuiltinVar_ResetProgramDirectory();
    BuiltinVar_ProgramDirectory("/games/run/data.win");
    EXPECT_STREQ(BuiltinVar_WorkingDirectory(), "/games/run/");
    EXPECT_STREQ(Get("working_directory").str->text, "/games/run/");
    BuiltinVar_ProgramDirectory("/elsewhere/x.win");
    EXPECT_STREQ(BuiltinVar_WorkingDirectory(), "/games/run/") << "made once";
    BuiltinVar_ResetProgramDirectory();
    // Only '/' ends a folder here. The backslash counts as part of the file name, so the cut falls
    // after a/ and b is lost with the rest.
    BuiltinVar_ProgramDirectory("a/b\\c.win");
    EXPECT_STREQ(BuiltinVar_WorkingDirectory(), "a/");
    BuiltinVar_ResetProgramDirectory();
    BuiltinVar_ProgramDirectory("data.win");
    EXPECT_STREQ(Get("working_directory").str->text, "./") << "a bare file name is in the current folder";
    BuiltinVar_ResetProgramDirectory();
}

// Folders handed to game code end in '/'; an unknown (empty) one is the
// current folder, never the root.
TEST(DirectoryValue, EndsInASlashAndAnEmptyTextIsTheCurrentFolder) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"", "./"}, {nullptr, "./"}, {"/games/x", "/games/x/"}, {"/games/x/", "/games/x/"},
        {"C:\\games\\", "C:\\games/"}, {"/", "/"},
    };
    for (const auto& c : cases) {
        ScriptValue out;
        BuiltinVar_DirectoryValue(&out, c.text);
        ASSERT_EQ(out.Kind(), VALUE_STRING);
        EXPECT_STREQ(out.str->text, c.value) << (c.text != nullptr ? c.text : "(null)");
        // The value holds a string made for this case, so it is released before the next one.
        ScriptValue_Free(&out);
    }
}

} // namespace
