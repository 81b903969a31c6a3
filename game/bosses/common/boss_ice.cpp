// The ice blocks (see boss_ice.h).
#include "game/bosses/common/boss_ice.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace game::bosses {

namespace {

game::Var bi_ice_count("ice_count"), bi_glavity_C("glavity_C"), bi_ground_D("ground_D"), bi_side_span("side_span"),
    bi_chain_anim("chain_anim"), bi_flash_effect("flash_effect"), bi_stop("stop"), bi_stop_count("stop_count"),
    bi_back_dash_alpha("back_dash_alpha"), bi_systembutton_left_count("systembutton_left_count"),
    bi_systembutton_right_count("systembutton_right_count");
game::Var bi_attack("attack"), bi_attack_count_E("attack_count_E"), bi_sliding_count("sliding_count"),
    bi_sliding("sliding"), bi_sliding_box2("sliding_box2"), bi_sliding_mid("sliding_mid"), bi_back_dash("back_dash"),
    bi_back_dash_count("back_dash_count"), bi_arc_mode("arc_mode"), bi_arc_count("arc_count"),
    bi_arrow_shot_interval("arrow_shot_interval"), bi_arrow_shot("arrow_shot");

double BiHer(CInstance* self, const VarCell& var) {
    return NumOf(self, obj_player, var);
}

bool BiFootSolid(CInstance* self, CInstance* other) {
    const double bottom = NumOf(self, obj_player, bv_bbox_bottom);
    return EnemySolid(self, other, NumOf(self, obj_player, bv_bbox_left), bottom) ||
           EnemySolid(self, other, NumOf(self, obj_player, bv_bbox_right), bottom);
}

void BiMash(CInstance* self, CInstance* other, const VarCell& button, double side) {
    if (!Eq(NumOf(self, obj_input_task, button), 1)) return;
    BossSetNum(self, bi_side_span, side);
    BossSetNum(self, bi_ice_count, NumSelf(self, bi_ice_count) + 2);
    BossSetNum(self, bi_chain_anim, 0);
    BossSound(self, other, 35);
}

} // namespace

void BossIceCreate(CInstance* self, CInstance* other, BossIce kind) {
    EnemyRecordReduced(self, other, {.hp = 1, .atk = 37, .experience = 0, .invincible = 2, .attribute = 0});
    for (const VarCell* zero : {&en_damage_flash, &en_flash_count, &en_dmage_shockwave, &en_shockwave_count})
        BossSetNum(self, *zero, 0);
    EnemyCollisionTiles(self, other);
    BossSetNum(self, bi_ice_count, 0);
    BossSetNum(self, bi_glavity_C, 0);
    BossSetNum(self, bi_ground_D, 2);
    BossSetNum(self, bi_side_span, 0);
    if (kind == BossIce::Chain) BossSetNum(self, bi_chain_anim, 0);
    BossSetOf(obj_gauge, bi_flash_effect, 1);
    if (kind == BossIce::Chain) {
        BossSound(self, other, 161);
        BossSound(self, other, 35);
    }
}

void BossIceStep(CInstance* self, CInstance* other, BossIce kind) {
    if (EnemyPauseGates(self, other, EnemyGates::PauseAndInput)) return;
    if (Le(NumSelf(self, en_enemy_hp), 0)) {
        BossCreate(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y), 0, obj_bomb);
        BossSetOf(obj_audio_task, eo_loop_audio_16, 1);
        Call(self, other, fn_instance_destroy, Get(self, bv_id), Real(1));
        BossShake(self, other, 3);
    }
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other, 640, 64)) Call(self, other, fn_instance_destroy);
    BossSetNum(self, bi_ice_count, NumSelf(self, bi_ice_count) + 1);
    BossSetNum(self, bv_depth, NumOf(self, obj_player_vision, bv_depth) - 10);
    if (Lt(NumSelf(self, bi_glavity_C), 8)) BossSetNum(self, bi_glavity_C, NumSelf(self, bi_glavity_C) + 0.3);
    BossSetOf(obj_player, bv_y, BiHer(self, bv_y) + NumSelf(self, bi_glavity_C));
    if (BiFootSolid(self, other)) {
        BossSetNum(self, bi_glavity_C, 0);
        if (!Eq(NumSelf(self, bi_ground_D), 0)) {
            BossSetNum(self, bi_ground_D, 0);
            if (kind == BossIce::Chain) BossSetNum(self, bi_chain_anim, 0);
            BossShake(self, other, 5);
        }
        for (int32_t i = 0; i < 12 && BiFootSolid(self, other); ++i)
            BossSetOf(obj_player, bv_y, BiHer(self, bv_y) - 1);
    }
    BossSetOf(obj_player_vision, bv_x, BiHer(self, bv_x));
    BossSetOf(obj_player_vision, bv_y, BiHer(self, bv_y) - 32);
    if (Lt(NumSelf(self, bi_ice_count), 120)) {
        BossSetOf(obj_player, bi_stop, 1);
        BossSetOf(obj_player, bi_stop_count, 0);
        if (kind == BossIce::Catch) {
            for (const VarCell* held : {&bi_attack, &bi_attack_count_E, &bi_sliding_count, &bi_sliding,
                                        &bi_sliding_box2, &bi_sliding_mid, &bi_back_dash, &bi_back_dash_count,
                                        &bi_arc_mode, &bi_arc_count, &bi_arrow_shot_interval, &bi_arrow_shot})
                BossSetOf(obj_player, *held, 0);
            BossSetOf(obj_player, bi_back_dash_alpha, 1);
        }
    } else if (kind == BossIce::Catch) {
        BossShake(self, other, 2);
        BossSetOf(obj_player_vision, en_sprite_anim, 51);
        Call(self, other, fn_instance_destroy);
    } else {
        BossSetOf(obj_player_vision, en_sprite_anim, 51);
        BossShake(self, other, 2);
        Call(self, other, fn_instance_destroy);
    }
    BossSetNum(self, bv_x, BiHer(self, bv_x));
    BossSetNum(self, bv_y, BiHer(self, bv_y));
    BossSetNum(self, bi_side_span, 0);
    if (kind == BossIce::Catch) return;
    BiMash(self, other, bi_systembutton_left_count, -2);
    BiMash(self, other, bi_systembutton_right_count, 2);
    if (Lt(NumSelf(self, bi_chain_anim), 11)) BossSetNum(self, bi_chain_anim, NumSelf(self, bi_chain_anim) + 0.2);
    Set(self, bv_image_index, Get(self, bi_chain_anim));
}

void BossIceDraw(CInstance* self, CInstance* other) {
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index),
         Real(NumSelf(self, bv_x) + NumSelf(self, bi_side_span)), Get(self, bv_y), GetOf(self, obj_player, bv_image_xscale),
         Get(self, bv_image_yscale), Real(0), Real(16777215), Real(1));
}

} // namespace game::bosses
