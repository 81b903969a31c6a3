// The common enemy frame's pieces (see enemy_frame.h). Each is the
// statements of its piece in their order, on the calling enemy's variables.
#include "game/enemies/common/enemy_frame.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;

namespace game::enemies {

namespace {

constexpr double kFrameWhite = 16777215;
// The view every enemy measures itself against.
constexpr double kFrameViewWidth = 640, kFrameViewHeight = 360;

int32_t FrameCreate(CInstance* self, CInstance* other, double depth, int32_t object) {
    return IdOf(Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y), Real(depth),
                     Real(object)));
}

// The record's values from `enemy_hp` to `enemy_hp_temp`, in the order the
// frames set them.
void FrameRecordValues(CInstance* self, CInstance* other, const EnemyRecordValues& v, bool withName) {
    Set(self, en_enemy_hp, Real(v.hp));
    if (v.kind) Set(self, en_enemy_id, Real(*v.kind));
    Set(self, en_enemy_atk, Real(v.atk));
    Set(self, en_experience, Real(v.experience));
    if (v.category) Set(self, en_damage_category, Real(0), 5);
    if (withName && v.name != nullptr) Set(self, en_enemy_name, Text(v.name));
    if (v.mp) Set(self, en_enemy_mp, Call(self, other, fn_random_range, Real(v.mp->low), Real(v.mp->high)));
    Set(self, en_invincible, Real(v.invincible));
    Set(self, en_attri_array,
        game::ArrayLiteral({Real(v.attri[0]), Real(v.attri[1]), Real(v.attri[2]), Real(v.attri[3]), Real(v.attri[4]),
                            Real(v.attri[5]), Real(v.attri[6])}));
    Set(self, en_attri_number, Real(v.attribute));
    Set(self, en_enemy_hp_temp, Get(self, en_enemy_hp));
}

ScriptValue FrameCamera(CInstance* self) {
    return Get(self, bv_view_camera, 0);
}

// The body's draw_sprite_ext, white and opaque.
void FrameDrawBody(CInstance* self, CInstance* other) {
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index),
         Real(NumSelf(self, bv_x) + NumSelf(self, en_dmage_shockwave)), Get(self, bv_y), Get(self, bv_image_xscale),
         Get(self, bv_image_yscale), Get(self, bv_image_angle), Real(kFrameWhite), Real(1));
}

} // namespace

// --- Create ---------------------------------------------------------------------------------

void EnemyRecord(CInstance* self, CInstance* other, const EnemyRecordValues& values) {
    FrameRecordValues(self, other, values, true);
    if (values.redBar) {
        Set(self, en_enemy_hp_red, Get(self, en_enemy_hp));
        Set(self, en_enemy_red_temp, Get(self, en_enemy_hp));
        Set(self, en_enemy_hp_red_count, Real(0));
    }
    Set(self, en_damage_flash, Real(0));
    Set(self, en_flash_count, Real(0));
    Set(self, en_dmage_shockwave, Real(0));
    Set(self, en_shockwave_count, Real(0));
    Set(self, bv_image_blend, Real(kFrameWhite));
    if (values.terrain) EnemyCollisionTiles(self, other);
}

void EnemyRecordReduced(CInstance* self, CInstance* other, const EnemyRecordValues& values) {
    FrameRecordValues(self, other, values, false);
    if (values.terrain) EnemyCollisionTiles(self, other);
}

void EnemyCollisionTiles(CInstance* self, CInstance* other) {
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
}

double EnemySeeded(CInstance* self, CInstance* other, double n) {
    const double xy = NumSelf(self, bv_x) + NumSelf(self, bv_y);
    return std::floor(Num(game::RunScript(vsl_Script_pattern_random, self, other, Real(xy), Real(n))));
}

void EnemyPreCreate(CInstance* self, CInstance* other) {
    Call(self, other, ef_event_inherited);
}

// --- Step ------------------------------------------------------------------------------------

bool EnemyPauseGates(CInstance* self, CInstance* other, EnemyGates gates) {
    if (Truthy(game::RunScript(vsl_Script_pause_code, self, other))) return true;
    if (gates == EnemyGates::PauseOnly) return false;
    return Exists(self, obj_input_task) && Truthy(GetOf(self, obj_input_task, eo_ignore_A));
}

void EnemyDepth(CInstance* self, EnemyDepthRule rule, double value) {
    switch (rule) {
    case EnemyDepthRule::PlayerPlus10:
        if (Exists(self, obj_player)) Set(self, bv_depth, Real(NumOf(self, obj_player, bv_depth) + 10));
        break;
    case EnemyDepthRule::Fixed: Set(self, bv_depth, Real(value)); break;
    case EnemyDepthRule::FixedWhilePlayer:
        if (Exists(self, obj_player)) Set(self, bv_depth, Real(value));
        break;
    case EnemyDepthRule::BelowVision: Set(self, bv_depth, Real(NumOf(self, obj_player_vision, bv_depth) - 1)); break;
    }
}

void EnemyRedBar(CInstance* self) {
    const double hp = NumSelf(self, en_enemy_hp);
    if (Gt(NumSelf(self, en_enemy_red_temp), hp)) {
        Set(self, en_enemy_red_temp, Real(hp));
        Set(self, en_enemy_hp_red_count, Real(60));
    }
    const double wait = NumSelf(self, en_enemy_hp_red_count);
    if (Gt(wait, 0)) {
        Set(self, en_enemy_hp_red_count, Real(wait - 1));
    } else {
        const double red = NumSelf(self, en_enemy_hp_red);
        if (Gt(red, hp)) Set(self, en_enemy_hp_red, Real(red + (hp - red) * 0.1));
    }
}

bool EnemyDeath(CInstance* self, CInstance* other, EnemyExplosion explosion) {
    if (!Le(NumSelf(self, en_enemy_hp), 0)) return false;
    const int32_t bomb = FrameCreate(self, other, 0, obj_bomb_maker);
    if (explosion == EnemyExplosion::Big) SetOf(bomb, eo_is_big, Real(1));
    Call(self, other, fn_instance_destroy);
    SetOf(obj_audio_task, eo_loop_audio_15, Real(1));
    game::RunScript(vsl_Script_window_shake, self, other, Real(3));
    SetGlobal(en_experience, Real(NumGlobal(en_experience) + NumSelf(self, en_experience)));
    return true;
}

void EnemyStatusMarker(CInstance* self, CInstance* other) {
    FrameCreate(self, other, -500, obj_mini_status);
}

void EnemyOrbs(CInstance* self, CInstance* other, double value, double coins) {
    game::RunScript(vsl_Script_cube_create, self, other, Real(value), Real(coins), Get(self, bv_x), Get(self, bv_y));
}

void EnemySwordDrop(CInstance* self, CInstance* other, double count, double n) {
    const double owned = Num(Call(self, other, fn_array_length_1d, GetGlobal(eo_extra_array_B)));
    if (Lt(owned, 3)) {
        game::RunScript(vsl_Script_enemy_item_drop, self, other, Text("sword"), Real(count));
    } else {
        EnemyItemDrop(self, other, "sword", count, n);
    }
}

void EnemyItemDrop(CInstance* self, CInstance* other, const char* kind, double count, double n) {
    const ScriptValue kills = GetOf(self, obj_player, eo_enemy_des_count);
    if (Truthy(game::RunScript(vsl_Script_item_drop_random, self, other, kills, Real(n))))
        game::RunScript(vsl_Script_enemy_item_drop, self, other, Text(kind), Real(count));
}

bool EnemyLingeringDeath(CInstance* self, CInstance* other, EnemyAction firstStep) {
    if (!Le(NumSelf(self, en_enemy_hp), 0)) return false;
    Set(self, en_invincible, Real(2));
    const double step = NumSelf(self, en_des_count) + 1;
    Set(self, en_des_count, Real(step));
    if (Eq(step, 1)) {
        FrameCreate(self, other, 0, obj_bomb_maker);
        SetOf(obj_audio_task, eo_loop_audio_15, Real(1));
        game::RunScript(vsl_Script_window_shake, self, other, Real(3));
        SetGlobal(en_experience, Real(NumGlobal(en_experience) + NumSelf(self, en_experience)));
        if (firstStep != nullptr) firstStep(self, other);
    }
    if (Ge(step, 30)) {
        const double loop = NumSelf(self, en_des_loop) + 1;
        Set(self, en_des_loop, Real(loop));
        if (Ge(loop, 3)) {
            Set(self, en_des_loop, Real(0));
            game::RunScript(vsl_Script_window_shake, self, other, Real(1));
        }
        SetOf(obj_audio_task, eo_loop_audio_16, Real(1));
    }
    if (Ge(step, 90)) Call(self, other, fn_instance_destroy, Get(self, bv_id), Real(1));
    return true;
}

void EnemyHitFlash(CInstance* self) {
    if (Truthy(Get(self, en_damage_flash))) Set(self, en_flash_count, Real(NumSelf(self, en_flash_count) + 1));
    if (Ge(NumSelf(self, en_flash_count), 6)) {
        Set(self, en_flash_count, Real(0));
        Set(self, en_damage_flash, Real(0));
    }
}

void EnemyHitShake(CInstance* self) {
    const double count = NumSelf(self, en_shockwave_count) + 1;
    Set(self, en_shockwave_count, Real(count));
    double kick = NumSelf(self, en_dmage_shockwave);
    if (Ge(count, 1) && !Eq(kick, 0)) {
        kick = -(kick * 0.8);
        Set(self, en_dmage_shockwave, Real(kick));
        Set(self, en_shockwave_count, Real(-1));
    }
    if (Lt(-0.1, kick) && Lt(kick, 0.1)) Set(self, en_dmage_shockwave, Real(0));
}

bool EnemyHitStop(CInstance* self) {
    const double kick = NumSelf(self, en_dmage_shockwave);
    if (Gt(kick, 1.8) || Lt(kick, -1.8)) {
        Set(self, v_imgsp2, Get(self, bv_image_speed));
        Set(self, bv_image_speed, Real(0));
        return true;
    }
    if (!HasVariable(self, self->id, "imgsp2")) Set(self, v_imgsp2, Real(-1));
    if (!Eq(NumSelf(self, v_imgsp2), -1)) {
        Set(self, bv_image_speed, Get(self, v_imgsp2));
        Set(self, v_imgsp2, Real(-1));
    }
    return false;
}

bool EnemyTimeGate(CInstance* self, CInstance* other) {
    if (Truthy(game::RunScript(vsl_Script_theworld, self, other))) return true;
    game::RunScript(vsl_Script_slow_motion, self, other);
    return false;
}

bool EnemyOffScreen(CInstance* self, CInstance* other, double mx, double my) {
    return Truthy(game::RunScript(vsl_Script_frameout, self, other, Real(mx), Real(my)));
}

void EnemyActivation(CInstance* self, CInstance* other, const EnemyWindow& window) {
    const ScriptValue camera = FrameCamera(self);
    const double vx = Num(Call(self, other, fn_camera_get_view_x, camera));
    const double vy = Num(Call(self, other, fn_camera_get_view_y, camera));
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    if (Lt(vx, x) && Lt(x, vx + kFrameViewWidth) && Lt(vy - window.on, y) && Lt(y, vy + kFrameViewHeight + window.on))
        Set(self, en_frame_on, Real(1));
    if (window.heldBy != nullptr && !Eq(NumSelf(self, *window.heldBy), 0)) return;
    const bool near = Le(vx - 320, x) && Le(x, vx + kFrameViewWidth + 320) && Le(vy - window.off, y) &&
                      Le(y, vy + kFrameViewHeight + window.off);
    if (!near) Set(self, en_frame_on, Real(0));
}

void EnemyMagicRecovery(CInstance* self) {
    const double mp = NumSelf(self, en_enemy_mp);
    if (Lt(mp, 4)) Set(self, en_enemy_mp, Real(mp + 0.001));
}

// --- after-images ------------------------------------------------------------------------------

namespace {

struct FrameTrailRing {
    const VarCell* ring;
    const VarCell* source;
};

// The rings of a trail in the order they are pushed; the sixth last.
int32_t FrameTrailRings(EnemyTrailSixth sixth, FrameTrailRing (&rings)[6]) {
    rings[0] = {&en_afterarray_index, &bv_sprite_index};
    rings[1] = {&en_afterarray_image, &bv_image_index};
    rings[2] = {&en_afterarray_x, &bv_x};
    rings[3] = {&en_afterarray_y, &bv_y};
    rings[4] = {&en_afterarray_xscale, &bv_image_xscale};
    if (sixth == EnemyTrailSixth::None) return 5;
    rings[5] = sixth == EnemyTrailSixth::YScale ? FrameTrailRing{&en_afterarray_yscale, &bv_image_yscale}
                                                : FrameTrailRing{&en_afterarray_angle, &bv_image_angle};
    return 6;
}

} // namespace

void EnemyTrailPush(CInstance* self, CInstance* other, double length, EnemyTrailSixth sixth) {
    FrameTrailRing rings[6];
    const int32_t count = FrameTrailRings(sixth, rings);
    for (int32_t i = 0; i < count; ++i) {
        Set(self, *rings[i].ring,
            game::RunScript(vsl_Script_array_shift, self, other, Get(self, *rings[i].ring), Real(0), Real(length)));
        Set(self, *rings[i].ring, Get(self, *rings[i].source), 0);
    }
}

void EnemyTrailDraw(CInstance* self, CInstance* other, const EnemyTrailCopies& copies) {
    constexpr double kAlpha[3] = {0.25, 0.5, 0.75};
    const VarCell& guard = copies.guard != nullptr ? *copies.guard : en_afterarray_x;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t k = copies.at[i];
        if (!Gt(Num(Call(self, other, fn_array_length_1d, Get(self, guard))), k)) continue;
        const ScriptValue sprite = Get(self, en_afterarray_index, k);
        if (copies.onlySprite && !Eq(Num(sprite), *copies.onlySprite)) continue;
        const bool yscale = copies.sixth == EnemyTrailSixth::YScale;
        const bool angle = copies.sixth == EnemyTrailSixth::Angle;
        Call(self, other, fn_draw_sprite_ext, sprite, Get(self, en_afterarray_image, k), Get(self, en_afterarray_x, k),
             Get(self, en_afterarray_y, k), Get(self, en_afterarray_xscale, k),
             yscale ? Get(self, en_afterarray_yscale, k) : Real(1), angle ? Get(self, en_afterarray_angle, k) : Real(0),
             Real(copies.colour), Real(kAlpha[i]));
    }
}

void EnemyTrailClear(CInstance* self) {
    for (const VarCell* ring : {&en_afterarray_index, &en_afterarray_image, &en_afterarray_x, &en_afterarray_y,
                                &en_afterarray_xscale})
        Set(self, *ring, Real(0));
}

// --- Draw ------------------------------------------------------------------------------------------

void EnemyDrawBody(CInstance* self, CInstance* other) {
    FrameDrawBody(self, other);
    EnemyFlashPass(self, other, FrameDrawBody);
}

void EnemyFlashPass(CInstance* self, CInstance* other, EnemyAction again) {
    if (!Truthy(Get(self, en_damage_flash))) return;
    Call(self, other, ef_gpu_set_fog, Real(1), Real(kFrameWhite), Real(0), Real(1));
    again(self, other);
    Call(self, other, ef_gpu_set_fog, Real(0), Real(kFrameWhite), Real(0), Real(0));
}

} // namespace game::enemies
