// break_bridge_ob: a slab over the lava of stage 1 that the heroine walks
// on like any carrying platform. Touching the line 5 px above it breaks it
// loose: its anchors against the walls burst into rubble and shards, the
// screen shakes, and it falls, tilting, splashes at the bottom of the
// camera's area, bobs and sinks out of sight, carrying her while she rides
// it. The frame shows which ends rest on a wall.
//
//   mode          1 when a wall stood at its right end when it was made (the
//                 trigger line's side and the tilt's direction)
//   brake         1 from the step it is triggered
//   gravity_C     its fall speed; y_move the distance of the step
//   second_move   0 falling, 1 braking after the splash, 2 sinking
//
// Must stay true: it moves in the Begin Step, so the foot sensor carries a
// rider by the same step's y_move; it reads the camera every step.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage01_props.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::break_bridge_ob {
using namespace game::scripts;

using game::stage01::LavaDroplet;
using game::stage01::LavaPuff;

game::Var mode("mode"), brake("brake"), second_move("second_move"), effect_on("effect_on"),
    bottom_room_end("bottom_room_end"), loop_audio_15("loop_audio_15"), cate("cate"), angle("angle"),
    set_speed("set_speed");

constexpr double kAnchorReach = 112;
constexpr double kSplashSound = 59;
constexpr double kTopSpeed = 8;

// 1 for a wall 112 px to the left, plus 2 for one 112 px to the right.
double Walls(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    double w = 0;
    if (Num(e.script(vsl_Script_TestCollision, x - kAnchorReach, y)) != 0) w += 1;
    if (Num(e.script(vsl_Script_TestCollision, x + kAnchorReach, y)) != 0) w += 2;
    return w;
}

// Rubble and shards where an anchor rested against a wall.
void Burst(Ev& e, double ax) {
    const double y = e[bv_y];
    for (double kind : {0, 0, 0, 1, 1}) {
        const double px = ax + random_range(e, -8, 8);
        const double py = y + 16 + random_range(e, -8, 8);
        e.of(e.create(px, py, 50, obj_stone_effect_ob))[cate] = kind;
    }
    for (int i = 0; i < 3; ++i) {
        const double px = ax + random_range(e, -8, 8);
        const double py = y + 16 + random_range(e, -8, 8);
        const int32_t shard = e.create(px, py, e[bv_depth] - 1, obj_nivra_ice_kakera);
        e.of(shard)[angle] = random_range(e, -5, 5);
        e.of(shard)[set_dir] = 180 + random_range(e, -20, 20);
        e.of(shard)[set_speed] = random_range(e, 2, 3);
    }
}

void Intact(Ev& e) {
    e[bv_image_index] = Walls(e);
    const double x = e[bv_x], line = e[bv_y] - 5;
    const bool rightWall = Eq(e[mode], 1);
    const double from = rightWall ? x - 96 : x - 80, to = rightWall ? x + 80 : x + 96;
    if (IdOf(e.call(fn_collision_line, from, line, to, line, obj_player, 0, 0)) == kNoOne) return;
    e[brake] = 1;
    e.script(vsl_Script_window_shake, 2);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    const double frameIndex = e[bv_image_index];
    if (Eq(frameIndex, 1) || Eq(frameIndex, 3)) Burst(e, x - 96);
    if (Eq(frameIndex, 2) || Eq(frameIndex, 3)) Burst(e, x + 96);
}

void Falling(Ev& e, double b) {
    e[bv_image_index] = 0;
    if (Eq(e[second_move], 0)) {
        if (Lt(e[gravity_C], kTopSpeed)) e[gravity_C] += 0.1;
        if (Ge(e[bv_y], b - 96)) {
            e[second_move] = 1;
            e[effect_on] = 1;
            for (int i = 0; i < 5; ++i) {
                const double px = e[bv_x] + random_range(e, -64, 64);
                const double py = b - 32 + random_range(e, -8, 8);
                LavaDroplet(e, px, py, e[bv_depth] + 20, false);
            }
            PlaySound(e, kSplashSound);
        }
    }
    if (Eq(e[second_move], 1)) {
        if (Gt(e[gravity_C], -2))
            e[gravity_C] -= 0.2;
        else
            e[second_move] = 2;
    }
    if (Eq(e[second_move], 2) && Lt(e[gravity_C], 1)) e[gravity_C] += 0.1;
    e[bv_image_angle] += Eq(e[mode], 1) ? 0.2 : -0.2;
    e[bv_y] += e[gravity_C];
    e[y_move] = double(e[gravity_C]);
    if (!Eq(e[effect_on], 1)) return;
    e[effect_count] += 1;
    if (!Ge(e[effect_count], 1)) return;
    e[effect_count] = -6;
    const double px = e[bv_x] + random_range(e, -96, 96);
    const double py = b - 32 + random_range(e, -8, 8);
    LavaPuff(e, px, py, e[bv_depth] + 15);
}

// The slab adds nothing to its parent's pre-creation.
KK_EVENT_OF(break_bridge_ob, PreCreate_0, e.call(fn_event_inherited))

// A solid carrying platform, its frame and trigger side from the walls it
// rests against.
extern "C" void vsl_Object_break_bridge_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[collision_on] = 1;
    e[platform_move] = 10;
    e[x_move] = 0;
    e[y_move] = 0;
    e[mode] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    const double w = Walls(e);
    e[bv_image_index] = w;
    e[mode] = (Eq(w, 2) || Eq(w, 3)) ? 1 : 0;
    e[bv_image_speed] = 0;
    for (const VarCell* zero : {&brake, &gravity_C, &second_move, &effect_count, &effect_on})
        e[*zero] = 0;
}

// Intact: the frame follows the walls and the trigger line is watched.
// Triggered: the fall, the splash, the bob and the sinking, until it
// reaches the band below the camera's area.
extern "C" void vsl_Object_break_bridge_ob_Step_1(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    e[bv_image_speed] = 0;
    const double b = e.of(obj_scroll)[bottom_room_end] + 180;
    e.line(3);
    if (Eq(e[brake], 0))
        Intact(e);
    else
        Falling(e, b);
    e.line(4);
    if (Eq(e[brake], 1) && Ge(e[bv_y], b + 32) && Lt(e[bv_y], b + 64)) e.call(fn_instance_destroy);
}

} // namespace game::stages::break_bridge_ob
