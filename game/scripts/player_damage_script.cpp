// The contact damage rules: whether the enemy or enemy shot touching the
// heroine hurts her, and what the hit does (guard by element and its magic
// gain, or damage, knock-back, burn, stun build-up, effects and sounds).
#include <algorithm>
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;
using namespace game::scripts;

namespace {

game::Var v_pd_ignore_A("ignore_A"), v_pd_knock_back_count("knock_back_count"), v_pd_invincible("invincible"),
    v_pd_destroy("destroy"), v_pd_skill_invincible("skill_invincible"), v_pd_guard_on("guard_on"),
    v_pd_crouchdown("crouchdown"), v_pd_sliding("sliding"), v_pd_stop("stop"), v_pd_stone_ene("stone_ene"),
    v_pd_player_dir("player_dir"), v_pd_def_power("def_power"), v_pd_stun("stun"), v_pd_poison_count("poison_count"),
    v_pd_recovery_effect_rot("recovery_effect_rot"), v_pd_knockback_dir("knockback_dir"),
    v_pd_player_poison("player_poison"), v_pd_attack("attack"), v_pd_attack_count_E("attack_count_E"),
    v_pd_arc_mode("arc_mode"), v_pd_arc_count("arc_count"), v_pd_arc_angle("arc_angle"),
    v_pd_arc_up_down("arc_up_down"), v_pd_arc_end("arc_end"), v_pd_arrow_shot("arrow_shot"),
    v_pd_arrow_shot_interval("arrow_shot_interval"), v_pd_arrow_rensya("arrow_rensya"),
    v_pd_hit_stop_count("hit_stop_count"), v_pd_knock_back("knock_back"), v_pd_super_knockback("super_knockback"),
    v_pd_super_down("super_down"), v_pd_fire_damage("fire_damage"), v_pd_fire_damage_count("fire_damage_count"),
    v_pd_gravity_C("gravity_C"), v_pd_ground_D("ground_D"), v_pd_stun_count("stun_count"),
    v_pd_stun_damage("stun_damage"), v_pd_stun_interval("stun_interval");
game::Var v_pd_attribute("attribute"), v_pd_hp("hp"), v_pd_mp("mp"), v_pd_extra_round_D("extra_round_D"),
    v_pd_extra_round_E("extra_round_E"), v_pd_OS("OS");
game::Var v_pd_atk_on("atk_on"), v_pd_drain_atk("drain_atk"), v_pd_thunder_atk("thunder_atk"),
    v_pd_hit_stop_atk("hit_stop_atk"), v_pd_fire_atk("fire_atk"), v_pd_stun_atk("stun_atk"),
    v_pd_enemy_atk("enemy_atk"), v_pd_attri_number("attri_number");
game::Var v_pd_dmage_shockwave("dmage_shockwave"), v_pd_set_index("set_index"), v_pd_make_colors("make_colors"),
    v_pd_x_span("x_span"), v_pd_y_span("y_span"), v_pd_cate("cate"), v_pd_ex_color("ex_color"),
    v_pd_color_r("color_r"), v_pd_color_g("color_g"), v_pd_color_b("color_b"), v_pd_outline_true("outline_true"),
    v_pd_outline("outline"), v_pd_loop_audio_27("loop_audio_27"), v_pd_loop_audio_18("loop_audio_18"),
    v_pd_loop_audio_15("loop_audio_15"), v_pd_sprite_anim("sprite_anim"), v_pd_ex_image_speed("ex_image_speed"),
    v_pd_counter_val("counter_val"), v_pd_counter_img("counter_img");

bool DamageFlag(CInstance* self, const VarCell& var) {
    return Truthy(Get(self, var));
}

int32_t DamageCreate(CInstance* self, double x, double y, double depth, int32_t object) {
    return IdOf(Call(self, self, fn_instance_create_depth, Real(x), Real(y), Real(depth), Real(object)));
}

double DamageRandom(CInstance* self, double a, double b) {
    return Num(Call(self, self, fn_random_range, Real(a), Real(b)));
}

ScriptValue DamageColour(CInstance* self, double r, double g, double b) {
    return Call(self, self, fn_make_colour_rgb, Real(r), Real(g), Real(b));
}

// The guard by element: the contact is turned into magic, a guard sign and
// the element's colours.
void DamageGuard(CInstance* self, CInstance* other, int32_t attacker, double element) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    SetOf(obj_player_vision, v_pd_dmage_shockwave, Real(4));
    const double sx = x - 16 + DamageRandom(self, 0, 32);
    const double sy = y - 48 + DamageRandom(self, 0, 32);
    const int32_t sign = DamageCreate(self, sx, sy, -500, obj_mini_status_ob);
    SetOf(sign, v_pd_set_index, Real(2));
    Set(self, v_pd_guard_on, Real(1));
    if (HasVariable(self, attacker, "drain_atk")) {
        const ScriptValue drain = GetOf(self, attacker, v_pd_drain_atk);
        SetGlobal(v_pd_mp, GetGlobal(v_pd_mp) + drain);
        DebugLine(self, Text("ex_drain=") + Call(self, other, fn_string, drain));
    } else {
        const double atk = NumOf(self, attacker, v_pd_enemy_atk);
        SetGlobal(v_pd_mp, GetGlobal(v_pd_mp) + std::min(std::max(atk, 1.0) * 0.5, 5.0));
    }
    CallScript(vsl_Script_window_shake, self, other, Real(1));
    game::RunScript(vsl_Script_xinput_pad_shake, self, other, Real(-5), Real(0.5), Real(0.5));
    int32_t effect = kNoOne;
    const bool wind = Eq(element, 0), fire = Eq(element, 1);
    if (wind || fire) {
        const double r = wind ? 169 : 255, g = wind ? 197 : 148, b = wind ? 255 : 53;
        const double br = wind ? 150 : 255, bg = wind ? 184 : 148, bb = wind ? 255 : 53;
        SetOf(obj_player_vision, v_pd_make_colors, DamageColour(self, r, g, b));
        effect = DamageCreate(self, x, y - 48, NumOf(self, obj_gauge, bv_depth) - 5, obj_recovery_effect);
        SetOf(effect, v_pd_x_span, Real(-32));
        const ScriptValue turn = Real(NumSelf(self, v_pd_recovery_effect_rot) * 3);
        SetOf(effect, v_pd_y_span, Real(Num(CallScript(vsl_Script_sin360, self, other, turn)) * 32));
        SetOf(effect, bv_image_blend, DamageColour(self, br, bg, bb));
        SetOf(effect, v_pd_cate, Real(1));
        SetOf(effect, v_pd_ex_color, Real(wind ? 3 : 4));
    }
    const int32_t sweep = DamageCreate(self, sx, sy, -490, obj_mp_sweep_ob);
    if (effect != kNoOne) {
        const auto blend = static_cast<int64_t>(NumOf(self, effect, bv_image_blend));
        SetOf(sweep, v_pd_color_r, Real(static_cast<double>(blend & 0xFF)));
        SetOf(sweep, v_pd_color_g, Real(static_cast<double>((blend >> 8) & 0xFF)));
        SetOf(sweep, v_pd_color_b, Real(static_cast<double>((blend >> 16) & 0xFF)));
    }
    SetOf(obj_player_vision, v_pd_outline_true, Real(1));
    SetOf(obj_player_vision, v_pd_outline, Real(0));
    SetOf(obj_audio_task, v_pd_loop_audio_27, Real(1));
}

// The hit itself: damage, knock-back, burn, stun build-up, effects, sounds.
void DamageHit(CInstance* self, CInstance* other, int32_t attacker) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    if (Eq(NumOf(self, attacker, v_pd_attri_number), 2)) {
        Set(self, v_pd_player_poison, Real(1));
        if (Gt(NumSelf(self, v_pd_poison_count), 1)) Set(self, v_pd_poison_count, Real(1));
        DebugLine(self, Text("poison"));
    }
    for (const VarCell* cut : {&v_pd_attack, &v_pd_attack_count_E, &v_pd_arc_mode, &v_pd_arc_count, &v_pd_arc_angle,
                               &v_pd_arc_up_down, &v_pd_arc_end, &v_pd_arrow_shot, &v_pd_arrow_shot_interval,
                               &v_pd_arrow_rensya})
        Set(self, *cut, Real(0));
    if (HasVariable(self, attacker, "thunder_atk")) {
        if (Truthy(GetOf(self, attacker, v_pd_thunder_atk))) {
            SetOf(obj_player_vision, v_pd_sprite_anim, Real(102));
            SetOf(obj_audio_task, v_pd_loop_audio_18, Real(1));
        }
    } else {
        SetOf(obj_player_vision, v_pd_sprite_anim, Real(220));
    }
    Set(self, v_pd_hit_stop_count,
        HasVariable(self, attacker, "hit_stop_atk") ? GetOf(self, attacker, v_pd_hit_stop_atk) : Real(5));
    Set(self, v_pd_knock_back, Real(1));
    Set(self, v_pd_knock_back_count, Real(0));
    if (HasVariable(self, attacker, "super_knockback") && Truthy(GetOf(self, attacker, v_pd_super_knockback))) {
        // An attacker without its own direction knocks her back the way she
        // already faces.
        const ScriptValue dir = HasVariable(self, attacker, "knockback_dir") ? GetOf(self, attacker, v_pd_knockback_dir)
                                                                               : Get(self, v_pd_player_dir);
        Set(self, v_pd_super_knockback, Real(1));
        Set(self, v_pd_super_down, Real(1));
        Set(self, v_pd_player_dir, dir);
        Set(self, v_pd_knockback_dir, dir);
    }
    if (HasVariable(self, attacker, "fire_atk") && Truthy(GetOf(self, attacker, v_pd_fire_atk))) {
        Set(self, v_pd_fire_damage, Real(1));
        Set(self, v_pd_fire_damage_count, Real(0));
        Set(self, v_pd_super_down, Real(1));
    }
    const double element = NumGlobal(v_pd_attribute);
    if (Eq(element, 0)) SetGlobal(v_pd_extra_round_D, GetGlobal(v_pd_extra_round_D) - 100);
    if (Eq(element, 1)) SetGlobal(v_pd_extra_round_E, GetGlobal(v_pd_extra_round_E) - 100);
    Set(self, v_pd_gravity_C, Real(-8));
    Set(self, v_pd_ground_D, Real(1));
    DamageCreate(self, x, y - 24, 0, obj_damage);
    const double atk = NumOf(self, attacker, v_pd_enemy_atk);
    const double damage = std::max(atk - NumSelf(self, v_pd_def_power), 1.0);
    SetGlobal(v_pd_hp, Real(NumGlobal(v_pd_hp) - damage));
    if (DamageFlag(self, v_pd_stun)) {
        Set(self, v_pd_stun, Real(0));
        Set(self, v_pd_stun_count, Real(0));
        SetOf(obj_player_vision, v_pd_ex_image_speed, Real(1));
    }
    const double buildUp = HasVariable(self, attacker, "stun_atk") ? NumOf(self, attacker, v_pd_stun_atk)
                                                                   : std::min(atk * 1.5, 45.0);
    Set(self, v_pd_stun_damage, Real(NumSelf(self, v_pd_stun_damage) + buildUp));
    Set(self, v_pd_stun_interval, Real(180));
    game::CallIfPresent(self, other, fn_audio_play_sound, Real(121), Real(10), Real(0));
    const double cx = x - 16 + DamageRandom(self, -16, 16);
    const double cy = y + DamageRandom(self, -32, -64);
    const int32_t counter = DamageCreate(self, cx, cy, 0, obj_counter_object);
    SetOf(counter, v_pd_counter_val, Call(self, other, fn_round, Real(damage)));
    SetOf(counter, v_pd_counter_img, Real(1));
    if (Eq(NumGlobal(v_pd_OS), 6)) {
        game::RunScript(vsl_Script_swc_pad_shake, self, other, Real(0), Real(1), Real(160), Real(320));
    } else {
        game::RunScript(vsl_Script_xinput_pad_shake, self, other, Real(10), Real(1), Real(1));
    }
    if (Le(NumGlobal(v_pd_hp), 0)) {
        game::CallIfPresent(self, other, fn_audio_play_sound, Real(20), Real(10), Real(0));
    } else {
        SetOf(obj_audio_task, v_pd_loop_audio_15, Real(1));
    }
}

} // namespace

// Runs as the heroine: the first enemy touching her body decides whether
// she guards the contact or takes its hit.
ScriptValue& vsl_Script_player_damage_script(CInstance* self, CInstance* other, ScriptValue& result, int,
                                             ScriptValue**) {
    CScriptFrame frame("vsl_Script_player_damage_script");
    frame.Line(1);
    if (!Exists(self, obj_input_task) || Truthy(GetOf(self, obj_input_task, v_pd_ignore_A))) return result;
    if (!Eq(NumSelf(self, v_pd_knock_back_count), 0) || DamageFlag(self, v_pd_invincible) ||
        DamageFlag(self, v_pd_destroy) || DamageFlag(self, v_pd_skill_invincible) || DamageFlag(self, v_pd_guard_on))
        return result;
    frame.Line(2);
    double top = 0;
    if (DamageFlag(self, v_pd_crouchdown)) top = 12;
    if (DamageFlag(self, v_pd_sliding)) top = 20;
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const ScriptValue x1 = Real(x), y1 = Real(y - 48 + top), y2 = Real(y - 3);
    frame.Line(3);
    if (IdOf(Call(self, other, fn_collision_line, x1, y1, x1, y2, Real(kAll), Real(1), Real(1))) == kNoOne)
        return result;
    ScriptValue list = CallScript(vsl_Script_collision_l, self, other, x1, y1, x1, y2, Real(kAll), Real(1), Real(1));
    if (IdOf(list) == kNoOne) return result;
    int32_t attacker = kNoOne;
    const int32_t n = static_cast<int32_t>(Num(Call(self, other, fn_ds_list_size, list)));
    for (int32_t i = 0; i < n && attacker == kNoOne; ++i) {
        const int32_t touching = IdOf(Call(self, other, fn_ds_list_find_value, list, Real(i)));
        const ScriptValue name = Call(self, other, fn_object_get_name, GetOf(self, touching, bv_object_index));
        if (Equal(CallScript(vsl_Script_string_left, self, other, name, Real(8)), Text("NSenemy_"))) attacker = touching;
    }
    if (attacker != kNoOne) {
        frame.Line(4);
        const double guardValue = NumOf(self, attacker, v_pd_invincible);
        if (Eq(guardValue, 0) || Eq(guardValue, 3)) {
            if (HasVariable(self, attacker, "atk_on")) SetOf(attacker, v_pd_atk_on, Real(1));
            frame.Line(6);
            bool repeat = false;
            if (DamageFlag(self, v_pd_stop)) {
                const ScriptValue held = Get(self, v_pd_stone_ene);
                repeat = Num(CallScript(vsl_Script_array_find, self, other, held, Real(attacker))) >= 0;
                if (!repeat) {
                    Set(self, v_pd_stone_ene, CallScript(vsl_Script_array_shift, self, other, held, Real(0), Real(10)));
                    Set(self, v_pd_stone_ene, Real(attacker), 0);
                }
            }
            frame.Line(7);
            const double pushed = HasVariable(self, attacker, "knockback_dir")
                                      ? NumOf(self, attacker, v_pd_knockback_dir)
                                      : 0;
            Set(self, v_pd_knockback_dir, (Ge(pushed, 0.5) || Le(pushed, -0.5)) ? Real(pushed)
                                                                                 : Get(self, v_pd_player_dir));
            frame.Line(8);
            const double element = NumGlobal(v_pd_attribute);
            const bool guarded = Ge(element, 0) && Eq(element, NumOf(self, attacker, v_pd_attri_number));
            if (guarded && !repeat) {
                DamageGuard(self, other, attacker, element);
            } else if (!guarded && !repeat) {
                frame.Line(9);
                DamageHit(self, other, attacker);
            }
        }
    }
    frame.Line(10);
    Call(self, other, fn_ds_list_destroy, list);
    list = Real(kNoOne);
    return result;
}
