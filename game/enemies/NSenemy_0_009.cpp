// NSenemy_0_009, the ice block: put on the heroine by an ice attack, it
// holds her frozen, lets her drop with a gravity of its own and land, and
// breaks after 240 steps into three shards and four pieces of debris.
// Every fresh press of left or right jolts it, chips debris off it and
// brings the break two steps nearer. The weapons pass over it and it deals
// no damage itself.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

game::Var e009_ice_on("ice_on"), e009_ice_count("ice_count"), e009_glavity_C("glavity_C"), e009_ground_D("ground_D"),
    e009_side_span("side_span"), e009_flash_effect("flash_effect"), e009_stop("stop"), e009_stop_count("stop_count"),
    e009_angle("angle"), e009_set_dir("set_dir"), e009_set_speed("set_speed"), e009_cate("cate"),
    e009_systembutton_left_count("systembutton_left_count"),
    e009_systembutton_right_count("systembutton_right_count");

constexpr double k009ChipSound = 55;
constexpr double k009DebrisDepth = 110;
// The hold: counted from the creator's -120 up to this.
constexpr double k009Break = 120;

// One piece of debris of kind `cate` about the heroine's middle.
void E009Debris(CInstance* self, CInstance* other, double cate) {
    const double x = NumSelf(self, bv_x) + Num(Call(self, other, fn_random_range, Real(-16), Real(16)));
    const double y = NumSelf(self, bv_y) - 32 + Num(Call(self, other, fn_random_range, Real(-16), Real(16)));
    const int32_t piece = IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y), Real(k009DebrisDepth),
                                    Real(obj_stone_effect_ob)));
    SetOf(piece, e009_cate, Real(cate));
}

// One shard bursting upwards at a slant.
void E009Shard(CInstance* self, CInstance* other) {
    const double x = NumSelf(self, bv_x) + Num(Call(self, other, fn_random_range, Real(-16), Real(16)));
    const double y = NumSelf(self, bv_y) + Num(Call(self, other, fn_random_range, Real(-32), Real(16)));
    const int32_t shard = IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y),
                                    Real(NumSelf(self, bv_depth) - 1), Real(obj_nivra_ice_kakera)));
    SetOf(shard, e009_angle, Call(self, other, fn_random_range, Real(-5), Real(5)));
    SetOf(shard, e009_set_dir, Real(180 + Num(Call(self, other, fn_random_range, Real(-20), Real(20)))));
    SetOf(shard, e009_set_speed, Call(self, other, fn_random_range, Real(2), Real(3)));
}

// Is either bottom corner of the heroine in a solid?
bool E009HeroineGrounded(CInstance* self, CInstance* other) {
    const double bottom = NumOf(self, obj_player, bv_bbox_bottom);
    return EnemySolid(self, other, NumOf(self, obj_player, bv_bbox_left), bottom) ||
           EnemySolid(self, other, NumOf(self, obj_player, bv_bbox_right), bottom);
}

// Her fall with the block's gravity, and her landing: the first one shakes
// the screen and sounds, every one lifts her out of the ground (12 pixels
// at most).
void E009Fall(CInstance* self, CInstance* other) {
    const double gravity = NumSelf(self, e009_glavity_C);
    if (Lt(gravity, 8)) Set(self, e009_glavity_C, Real(gravity + 0.3));
    SetOf(obj_player, bv_y, Real(NumOf(self, obj_player, bv_y) + NumSelf(self, e009_glavity_C)));
    if (!E009HeroineGrounded(self, other)) return;
    Set(self, e009_glavity_C, Real(0));
    if (!Eq(NumSelf(self, e009_ground_D), 0)) {
        Set(self, e009_ground_D, Real(0));
        game::RunScript(vsl_Script_window_shake, self, other, Real(5));
        SetOf(obj_audio_task, eo_loop_audio_15, Real(1));
    }
    for (int32_t i = 0; i < 12; ++i) {
        if (!E009HeroineGrounded(self, other)) break;
        SetOf(obj_player, bv_y, Real(NumOf(self, obj_player, bv_y) - 1));
    }
}

// The break: shard, debris, shard, debris, shard, debris, debris, a sound,
// a small shake, and the block is gone (the step still runs out).
void E009Break(CInstance* self, CInstance* other) {
    for (int32_t i = 0; i < 4; ++i) {
        if (i < 3) E009Shard(self, other);
        E009Debris(self, other, 2);
    }
    SetOf(obj_audio_task, eo_loop_audio_15, Real(1));
    game::RunScript(vsl_Script_window_shake, self, other, Real(2));
    Call(self, other, fn_instance_destroy);
}

// A fresh press of one side (held for exactly one step): the jolt, five
// chips, the sound, and two steps off the hold.
void E009Press(CInstance* self, CInstance* other, const VarCell& button, double side) {
    if (!Exists(self, obj_input_task) || !Eq(NumOf(self, obj_input_task, button), 1)) return;
    Set(self, e009_side_span, Real(side));
    for (double cate : {0.0, 0.0, 0.0, 1.0, 1.0})
        E009Debris(self, other, cate);
    Call(self, other, fn_audio_play_sound, Real(k009ChipSound), Real(10), Real(0));
    Set(self, e009_ice_count, Real(NumSelf(self, e009_ice_count) + 2));
}

} // namespace

// The block's record (out of the weapons' reach, no touch damage), the
// level's tiles for her landing, the hold at rest, and the screen flash.
void vsl_Object_NSenemy_0_009_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_009_Create_0");
    EnemyRecord(self, other,
                {.hp = 1, .kind = 3, .atk = 37, .experience = 0, .name = "suiko", .mp = EnemyRange{1, 1},
                 .invincible = 2, .attribute = 0, .redBar = false, .terrain = true});
    frame.Line(1);
    Set(self, e009_ice_on, Real(1));
    Set(self, e009_ice_count, Real(0));
    Set(self, e009_glavity_C, Real(0));
    Set(self, e009_ground_D, Real(2));
    Set(self, e009_side_span, Real(0));
    SetOf(obj_gauge, e009_flash_effect, Real(1));
}

// Paused or while play is held it waits; hit to nothing it bursts; it
// counts its flash and shake; in the time stop it waits; far off screen it
// is gone. Then it holds the heroine, drops and lands her, keeps her
// drawing on her, breaks when its time is up, follows her, and takes the
// presses of left and right.
void vsl_Object_NSenemy_0_009_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_009_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    if (Le(NumSelf(self, en_enemy_hp), 0)) {
        Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y), Real(0), Real(obj_bomb));
        SetOf(obj_audio_task, eo_loop_audio_16, Real(1));
        Call(self, other, fn_instance_destroy, Get(self, bv_id), Real(1));
        game::RunScript(vsl_Script_window_shake, self, other, Real(3));
    }
    frame.Line(2);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other, 640, 64)) Call(self, other, fn_instance_destroy);
    if (!Truthy(Get(self, e009_ice_on))) return;
    frame.Line(3);
    const double count = NumSelf(self, e009_ice_count) + 1;
    Set(self, e009_ice_count, Real(count));
    Set(self, bv_depth, Real(NumOf(self, obj_player_vision, bv_depth) - 10));
    E009Fall(self, other);
    SetOf(obj_player_vision, bv_x, GetOf(self, obj_player, bv_x));
    SetOf(obj_player_vision, bv_y, Real(NumOf(self, obj_player, bv_y) - 32));
    frame.Line(4);
    if (Lt(count, k009Break)) {
        SetOf(obj_player, e009_stop, Real(1));
        SetOf(obj_player, e009_stop_count, Real(0));
    } else {
        E009Break(self, other);
    }
    frame.Line(5);
    Set(self, bv_x, GetOf(self, obj_player, bv_x));
    Set(self, bv_y, GetOf(self, obj_player, bv_y));
    Set(self, e009_side_span, Real(0));
    E009Press(self, other, e009_systembutton_left_count, -2);
    E009Press(self, other, e009_systembutton_right_count, 2);
}

// The block, jolted sideways in the step of a press; no flash, no shake.
void vsl_Object_NSenemy_0_009_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_009_Draw_0");
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index),
         Real(NumSelf(self, bv_x) + NumSelf(self, e009_side_span)), Get(self, bv_y), Get(self, bv_image_xscale),
         Get(self, bv_image_yscale), Real(0), Real(16777215), Real(1));
}

// Only the inherited event.
void vsl_Object_NSenemy_0_009_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_009_PreCreate_0");
    EnemyPreCreate(self, other);
}
