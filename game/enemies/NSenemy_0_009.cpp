// NSenemy_0_009, the ice block: put on the heroine by an ice attack, it
// holds her frozen, lets her drop with a gravity of its own and land, and
// breaks after 240 steps into three shards and four pieces of debris.
// Every fresh press of left or right jolts it, chips debris off it and
// brings the break two steps nearer. The weapons pass over it and it deals
// no damage itself.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_009 {

game::Var ice_on("ice_on"), glavity_C("glavity_C"), side_span("side_span"), stop_count("stop_count");

constexpr double kChipSound = 55;
constexpr double kDebrisDepth = 110;
// The hold: counted from the creator's -120 up to this.
constexpr double kBreak = 120;

// One piece of debris of kind `cate` about the heroine's middle.
void Debris(Ev& e, double kind) {
    const double x = e[bv_x] + random_range(e, -16, 16);
    const double y = e[bv_y] - 32 + random_range(e, -16, 16);
    const int32_t piece = e.create(x, y, kDebrisDepth, obj_stone_effect_ob);
    e.of(piece)[cate] = kind;
}

// One shard bursting upwards at a slant.
void Shard(Ev& e) {
    const double x = e[bv_x] + random_range(e, -16, 16);
    const double y = e[bv_y] + random_range(e, -32, 16);
    const int32_t shard = e.create(x, y, e[bv_depth] - 1, obj_nivra_ice_kakera);
    e.of(shard)[angle] = random_range(e, -5, 5);
    e.of(shard)[set_dir] = 180 + random_range(e, -20, 20);
    e.of(shard)[set_speed] = random_range(e, 2, 3);
}

// Is either bottom corner of the heroine in a solid?
bool HeroineGrounded(Ev& e) {
    const double bottom = e.of(obj_player)[bv_bbox_bottom];
    return EnemySolid(e, e.of(obj_player)[bv_bbox_left], bottom) ||
           EnemySolid(e, e.of(obj_player)[bv_bbox_right], bottom);
}

// Her fall with the block's gravity, and her landing: the first one shakes
// the screen and sounds, every one lifts her out of the ground (12 pixels
// at most).
void Fall(Ev& e) {
    const double gravity = e[glavity_C];
    if (Lt(gravity, 8)) e[glavity_C] = gravity + 0.3;
    e.of(obj_player)[bv_y] = e.of(obj_player)[bv_y] + e[glavity_C];
    if (!HeroineGrounded(e)) return;
    e[glavity_C] = 0;
    if (!Eq(e[ground_D], 0)) {
        e[ground_D] = 0;
        e.script(vsl_Script_window_shake, 5);
        e.of(obj_audio_task)[loop_audio_15] = 1;
    }
    for (int32_t i = 0; i < 12; ++i) {
        if (!HeroineGrounded(e)) break;
        e.of(obj_player)[bv_y] = e.of(obj_player)[bv_y] - 1;
    }
}

// The break: shard, debris, shard, debris, shard, debris, debris, a sound,
// a small shake, and the block is gone (the step still runs out).
void Break(Ev& e) {
    for (int32_t i = 0; i < 4; ++i) {
        if (i < 3) Shard(e);
        Debris(e, 2);
    }
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.script(vsl_Script_window_shake, 2);
    e.call(fn_instance_destroy);
}

// A fresh press of one side (held for exactly one step): the jolt, five
// chips, the sound, and two steps off the hold.
void Press(Ev& e, const VarCell& button, double side) {
    if (!Exists(e.self, obj_input_task) || !Eq(e.of(obj_input_task)[button], 1)) return;
    e[side_span] = side;
    for (double kind : {0.0, 0.0, 0.0, 1.0, 1.0})
        Debris(e, kind);
    e.call(fn_audio_play_sound, kChipSound, 10, 0);
    e[ice_count] += 2;
}

// The block's record (out of the weapons' reach, no touch damage), the
// level's tiles for her landing, the hold at rest, and the screen flash.
extern "C" void vsl_Object_NSenemy_0_009_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 1,
                    .kind = 3,
                    .atk = 37,
                    .experience = 0,
                    .name = "suiko",
                    .mp = EnemyRange{1, 1},
                    .invincible = 2,
                    .attribute = 0,
                    .redBar = false,
                    .terrain = true});
    e.line(1);
    e[ice_on] = 1;
    e[ice_count] = 0;
    e[glavity_C] = 0;
    e[ground_D] = 2;
    e[side_span] = 0;
    e.of(obj_gauge)[flash_effect] = 1;
}

// Paused or while play is held it waits; hit to nothing it bursts; it
// counts its flash and shake; in the time stop it waits; far off screen it
// is gone. Then it holds the heroine, drops and lands her, keeps her
// drawing on her, breaks when its time is up, follows her, and takes the
// presses of left and right.
extern "C" void vsl_Object_NSenemy_0_009_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e)) return;
    e.line(1);
    if (Le(e[enemy_hp], 0)) {
        e.create(e[bv_x], e[bv_y], 0, obj_bomb);
        e.of(obj_audio_task)[loop_audio_16] = 1;
        e.call(fn_instance_destroy, e[bv_id], 1);
        e.script(vsl_Script_window_shake, 3);
    }
    e.line(2);
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (EnemyTimeGate(e)) return;
    if (EnemyOffScreen(e, 640, 64)) e.call(fn_instance_destroy);
    if (!e[ice_on]) return;
    e.line(3);
    const double count = e[ice_count] + 1;
    e[ice_count] = count;
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] - 10;
    Fall(e);
    e.of(obj_player_vision)[bv_x] = e.of(obj_player)[bv_x];
    e.of(obj_player_vision)[bv_y] = e.of(obj_player)[bv_y] - 32;
    e.line(4);
    if (Lt(count, kBreak)) {
        e.of(obj_player)[stop] = 1;
        e.of(obj_player)[stop_count] = 0;
    } else {
        Break(e);
    }
    e.line(5);
    e[bv_x] = e.of(obj_player)[bv_x];
    e[bv_y] = e.of(obj_player)[bv_y];
    e[side_span] = 0;
    Press(e, systembutton_left_count, -2);
    Press(e, systembutton_right_count, 2);
}

// The block, jolted sideways in the step of a press; no flash, no shake.
extern "C" void vsl_Object_NSenemy_0_009_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[side_span], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], 0, 16777215, 1);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_009, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_009
