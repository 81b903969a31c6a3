// The contact damage rules: whether the enemy or enemy shot touching the
// heroine hurts her, and what the hit does (guard by element and its magic
// gain, or damage, knock-back, burn, stun build-up, effects and sounds).
#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::player_damage_script {

using namespace game::scripts;

// Resolves what touches the heroine's body in one script run. The entry script probes a vertical
// line through her, takes the first listed instance whose object name passes the prefix test, and
// hands it to Guard or to Hit, or to neither. Guard adds to the global mp and raises guard_on; Hit
// lowers the global hp and sets her knock-back, burn and stun state. Both also write to helper
// objects such as obj_player_vision and obj_audio_task. Since guard_on is one of the entry checks,
// a guarded contact holds off further ones for as long as it stays set.
game::Var knock_back_count("knock_back_count"), skill_invincible("skill_invincible"), guard_on("guard_on"),
    stone_ene("stone_ene"), def_power("def_power"), stun("stun"), poison_count("poison_count"),
    recovery_effect_rot("recovery_effect_rot"), knockback_dir("knockback_dir"),
    player_poison("player_poison"), attack_count_E("attack_count_E"), arc_mode("arc_mode"),
    arc_count("arc_count"), arc_angle("arc_angle"), arc_up_down("arc_up_down"), arc_end("arc_end"),
    arrow_shot("arrow_shot"), arrow_shot_interval("arrow_shot_interval"), arrow_rensya("arrow_rensya"),
    hit_stop_count("hit_stop_count"), knock_back("knock_back"), super_knockback("super_knockback"),
    super_down("super_down"), fire_damage("fire_damage"), fire_damage_count("fire_damage_count"),
    stun_count("stun_count"), stun_damage("stun_damage"), stun_interval("stun_interval"), atk_on("atk_on"),
    drain_atk("drain_atk"), thunder_atk("thunder_atk"), hit_stop_atk("hit_stop_atk"), fire_atk("fire_atk"),
    stun_atk("stun_atk"), enemy_atk("enemy_atk"), attri_number("attri_number"), color_r("color_r"),
    color_g("color_g"), color_b("color_b"), loop_audio_27("loop_audio_27"), loop_audio_18("loop_audio_18"),
    ex_image_speed("ex_image_speed");

// The guard by element: the contact is turned into magic, a guard sign and
// the element's colours.
void Guard(Ev& e, int32_t attacker, double element) {
    const Ev me(e.self, e.self);
    const double x = e[bv_x], y = e[bv_y];
    e.of(obj_player_vision)[dmage_shockwave] = 4;
    const double sx = x - 16 + random_range(me, 0, 32);
    const double sy = y - 48 + random_range(me, 0, 32);
    const int32_t sign = me.create(sx, sy, -500, obj_mini_status_ob);
    e.of(sign)[set_index] = 2;
    e[guard_on] = 1;
    // Attackers need not own drain_atk, so its existence is tested before it is read. A drain
    // value is added to mp as it stands, without the limits of the other branch.
    if (HasVariable(e.self, attacker, "drain_atk")) {
        const ScriptValue drain = e.of(attacker)[drain_atk];
        global[mp] = global[mp].value() + drain;
        DebugLine(e, Text("ex_drain=") + e.call(fn_string, drain));
    } else {
        const double atk = e.of(attacker)[enemy_atk];
        // Half the attack power becomes mp, kept between 0.5 and 5: power 6 gives 3, power 0 gives
        // 0.5 and power 30 gives 5.
        global[mp] = global[mp].value() + std::min(std::max(atk, 1.0) * 0.5, 5.0);
    }
    e.script(vsl_Script_window_shake, 1);
    e.script(vsl_Script_xinput_pad_shake, -5, 0.5, 0.5);
    // Stays kNoOne for elements other than 0 and 1; the sweep created below then keeps the colours
    // it was created with.
    int32_t effect = kNoOne;
    const bool wind = Eq(element, 0), fire = Eq(element, 1);
    if (wind || fire) {
        const double r = wind ? 169 : 255, g = wind ? 197 : 148, b = wind ? 255 : 53;
        const double br = wind ? 150 : 255, bg = wind ? 184 : 148, bb = wind ? 255 : 53;
        e.of(obj_player_vision)[make_colors] = me.call(fn_make_colour_rgb, r, g, b);
        effect = me.create(x, y - 48, e.of(obj_gauge)[bv_depth] - 5, obj_recovery_effect);
        e.of(effect)[x_span] = -32;
        e.of(effect)[y_span] = sin360(e, e[recovery_effect_rot] * 3) * 32;
        e.of(effect)[bv_image_blend] = me.call(fn_make_colour_rgb, br, bg, bb);
        e.of(effect)[cate] = 1;
        e.of(effect)[ex_color] = wind ? 3 : 4;
    }
    const int32_t sweep = me.create(sx, sy, -490, obj_mp_sweep_ob);
    if (effect != kNoOne) {
        // GameMaker packs a colour with red in the lowest byte, then green, then blue. The wind
        // blend of 150, 184, 255 is the number 16758934, and the masks and shifts give back 150,
        // 184 and 255 for the sweep.
        const auto blend = static_cast<int64_t>(double(e.of(effect)[bv_image_blend]));
        e.of(sweep)[color_r] = static_cast<double>(blend & 0xFF);
        e.of(sweep)[color_g] = static_cast<double>((blend >> 8) & 0xFF);
        e.of(sweep)[color_b] = static_cast<double>((blend >> 16) & 0xFF);
    }
    e.of(obj_player_vision)[outline_true] = 1;
    e.of(obj_player_vision)[outline] = 0;
    e.of(obj_audio_task)[loop_audio_27] = 1;
}

// The hit itself: damage, knock-back, burn, stun build-up, effects, sounds.
void Hit(Ev& e, int32_t attacker) {
    const Ev me(e.self, e.self);
    const double x = e[bv_x], y = e[bv_y];
    if (Eq(e.of(attacker)[attri_number], 2)) {
        e[player_poison] = 1;
        // Only a count above 1 is pulled back to 1; a smaller one is kept.
        if (Gt(e[poison_count], 1)) e[poison_count] = 1;
        DebugLine(e, Text("poison"));
    }
    // The hit breaks off whatever attack was under way, so the attack, arc and arrow variables go
    // back to 0 together and none is left running on half its state.
    for (const VarCell* cut : {&attack, &attack_count_E, &arc_mode, &arc_count, &arc_angle, &arc_up_down,
                               &arc_end, &arrow_shot, &arrow_shot_interval, &arrow_rensya})
        e[*cut] = 0;
    if (HasVariable(e.self, attacker, "thunder_atk")) {
        if (e.of(attacker)[thunder_atk]) {
            e.of(obj_player_vision)[sprite_anim] = 102;
            e.of(obj_audio_task)[loop_audio_18] = 1;
        }
    } else {
        e.of(obj_player_vision)[sprite_anim] = 220;
    }
    if (HasVariable(e.self, attacker, "hit_stop_atk")) {
        e[hit_stop_count] = e.of(attacker)[hit_stop_atk];
    } else {
        e[hit_stop_count] = 5;
    }
    e[knock_back] = 1;
    e[knock_back_count] = 0;
    // The existence test must come first: the && keeps super_knockback from being read on
    // attackers that do not have it. The same pattern protects fire_atk below.
    if (HasVariable(e.self, attacker, "super_knockback") && e.of(attacker)[super_knockback]) {
        // An attacker without its own direction knocks her back the way she
        // already faces.
        const ScriptValue dir = HasVariable(e.self, attacker, "knockback_dir")
                                    ? e.of(attacker)[knockback_dir].value()
                                    : e[player_dir].value();
        e[super_knockback] = 1;
        e[super_down] = 1;
        e[player_dir] = dir;
        e[knockback_dir] = dir;
    }
    if (HasVariable(e.self, attacker, "fire_atk") && e.of(attacker)[fire_atk]) {
        e[fire_damage] = 1;
        e[fire_damage_count] = 0;
        e[super_down] = 1;
    }
    const double element = global[attribute];
    if (Eq(element, 0)) global[extra_round_D] = global[extra_round_D].value() - 100;
    if (Eq(element, 1)) global[extra_round_E] = global[extra_round_E].value() - 100;
    e[gravity_C] = -8;
    e[ground_D] = 1;
    me.create(x, y - 24, 0, obj_damage);
    const double atk = e.of(attacker)[enemy_atk];
    // Defence is subtracted, but a hit costs at least 1: power 10 against defence 4 takes 6, and
    // power 3 against defence 8 takes 1. The global hp can drop below zero, which is why the check
    // near the end uses "at most 0".
    const double damage = std::max(atk - double(e[def_power]), 1.0);
    global[hp] = global[hp] - damage;
    // A hit ends a stun that is already running and sets the animation speed on obj_player_vision
    // to 1. This comes before the new build-up is added, and stun_damage itself is not cleared
    // here.
    if (e[stun]) {
        e[stun] = 0;
        e[stun_count] = 0;
        e.of(obj_player_vision)[ex_image_speed] = 1;
    }
    // Build-up uses the raw attack power, before defence. Without its own stun_atk an attacker
    // adds one and a half times its power, up to 45: power 20 adds 30, and power 40 adds 45
    // instead of 60. A stun_atk of its own is not capped.
    const double buildUp =
        HasVariable(e.self, attacker, "stun_atk") ? e.of(attacker)[stun_atk] : std::min(atk * 1.5, 45.0);
    e[stun_damage] += buildUp;
    e[stun_interval] = 180;
    e.callIfPresent(fn_audio_play_sound, 121, 10, 0);
    const double cx = x - 16 + random_range(me, -16, 16);
    const double cy = y + random_range(me, -32, -64);
    const int32_t counter = me.create(cx, cy, 0, obj_counter_object);
    e.of(counter)[counter_val] = e.call(fn_round, damage);
    e.of(counter)[counter_img] = 1;
    if (Eq(global[OS], 6)) {
        e.script(vsl_Script_swc_pad_shake, 0, 1, 160, 320);
    } else {
        e.script(vsl_Script_xinput_pad_shake, 10, 1, 1);
    }
    if (Le(global[hp], 0)) {
        e.callIfPresent(fn_audio_play_sound, 20, 10, 0);
    } else {
        e.of(obj_audio_task)[loop_audio_15] = 1;
    }
}

} // namespace game::scripts::player_damage_script

// Runs as the heroine: the first enemy touching her body decides whether
// she guards the contact or takes its hit.
ScriptValue& vsl_Script_player_damage_script(CInstance* self, CInstance* other, ScriptValue& result, int,
                                             ScriptValue**) {
    using namespace game::scripts::player_damage_script;
    Script e(self, other, __func__);
    e.line(1);
    // The existence test guards the read behind it, because ignore_A can only be read from a live
    // obj_input_task.
    if (!Exists(self, obj_input_task) || e.of(obj_input_task)[ignore_A]) return result;
    if (!Eq(e[knock_back_count], 0) || e[invincible] || e[destroy] || e[skill_invincible] || e[guard_on])
        return result;
    e.line(2);
    // The pose lowers the top of the probe while its lower end stays at y - 3. It starts at y - 48
    // when standing, y - 36 when crouching and y - 28 when sliding; sliding is tested last and
    // wins if both flags are set.
    double top = 0;
    if (e[crouchdown]) top = 12;
    if (e[sliding]) top = 20;
    const double x = e[bv_x], y = e[bv_y];
    const double x1 = x, y1 = y - 48 + top, y2 = y - 3;
    e.line(3);
    // A plain line test comes first, so the list of touching instances is only requested when
    // something is on the line.
    if (IdOf(e.call(fn_collision_line, x1, y1, x1, y2, kAll, 1, 1)) == kNoOne) return result;
    CValue list = e.script(vsl_Script_collision_l, x1, y1, x1, y2, kAll, 1, 1);
    if (IdOf(list) == kNoOne) return result;
    int32_t attacker = kNoOne;
    const int32_t n = static_cast<int32_t>(Num(e.call(fn_ds_list_size, list)));
    // The loop stops at the first match, so one run handles a single attacker even if several
    // touch her.
    for (int32_t i = 0; i < n && attacker == kNoOne; ++i) {
        const int32_t touching = IdOf(e.call(fn_ds_list_find_value, list, i));
        const CValue name = e.call(fn_object_get_name, e.of(touching)[bv_object_index]);
        if (Equal(e.script(vsl_Script_string_left, name, 8), Text("NSenemy_"))) attacker = touching;
    }
    if (attacker != kNoOne) {
        e.line(4);
        const double guardValue = e.of(attacker)[invincible];
        // An attacker whose invincible is neither 0 nor 3 causes no guard and no hit, but the run
        // still goes on to release the list.
        if (Eq(guardValue, 0) || Eq(guardValue, 3)) {
            if (HasVariable(self, attacker, "atk_on")) e.of(attacker)[atk_on] = 1;
            e.line(6);
            bool repeat = false;
            // While stop is set, an attacker found in stone_ene counts as a repeat and neither
            // hurts her nor is guarded again. A new one is written to index 0 of the array that
            // array_shift returns.
            if (e[stop]) {
                const ScriptValue held = e[stone_ene];
                repeat = Num(e.script(vsl_Script_array_find, held, attacker)) >= 0;
                if (!repeat) {
                    e[stone_ene] = e.script(vsl_Script_array_shift, held, 0, 10);
                    e[stone_ene][0] = attacker;
                }
            }
            e.line(7);
            const double pushed =
                HasVariable(self, attacker, "knockback_dir") ? double(e.of(attacker)[knockback_dir]) : 0;
            // A direction strictly between -0.5 and 0.5 counts as none, and her own facing is used
            // instead: -1 is kept, 0 falls back to player_dir. A super knock-back in Hit can
            // overwrite the result.
            if (Ge(pushed, 0.5) || Le(pushed, -0.5)) {
                e[knockback_dir] = pushed;
            } else {
                e[knockback_dir] = e[player_dir];
            }
            e.line(8);
            const double element = global[attribute];
            // A negative attribute cannot guard, even against an equal number: 1 against 1 guards,
            // while -1 against -1 goes on to Hit.
            const bool guarded = Ge(element, 0) && Eq(element, e.of(attacker)[attri_number]);
            if (guarded && !repeat) {
                Guard(e, attacker, element);
            } else if (!guarded && !repeat) {
                e.line(9);
                Hit(e, attacker);
            }
        }
    }
    e.line(10);
    // Once the list has been obtained, the paths all lead here. A return added in between would
    // leak it, since the runtime does not free a ds_list by itself.
    e.call(fn_ds_list_destroy, list);
    return result;
}
