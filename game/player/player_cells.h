// The cells and small helpers of the heroine's folder: her record (every
// variable her Create gives her), the variables she reads and writes on the
// input manager, her picture, the status display, the camera and the stage
// controller, and the built-ins beyond those of the script library
// (game/scripts/script_cells.h, reused here).
//
// One set for the whole folder, named as the game names them: a name the
// script library declares already is its cell (S in the lists below), so no
// name is declared twice in one unity batch.
//
// Must stay true: KK_PLAYER_NUMBERS lists each plain-number variable of her
// record once, with its default, in the order the Create sets them; the
// variables whose default is computed (positions, arrays, the knife stock)
// are in KK_PLAYER_COMPUTED and set by the Create after them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

// clang-format off
#define KK_PLAYER_NUMBERS(X, S)                                                                                   \
    /* motion and ground contact */                                                                            \
    S(velocity_A, 0) X(velocity_B, 3.3) S(velocity_C, 3) S(gravity_C, 0) X(gravity_P, 0.3) X(gravity_MAX, 8)   \
    X(jump_speed_, 8) S(ground_D, 0) X(ground_D2, 0) S(player_dir, 1) X(run_start_dir, 0) X(landing_stop, 0)   \
    X(landing_stop_count, 0) X(landing_C, 0) X(landing_velocity, 0) X(sloop, 0) S(platform_move, 0)            \
    X(wind_move, 0) X(up_velo_limit, 0)                                                                        \
    /* jumping */                                                                                              \
    X(jumprelease, 1) X(jumprelease2, 0) X(secondjump, 0) X(secondjump_effect, 0) X(secondjump_slope, 0)       \
    /* crouch, slide, drill slide and dashes */                                                                \
    S(crouchdown, 0) S(sliding, 0) X(sliding_count, 0) X(sliding_len, 12) X(sliding_friction, 12)              \
    X(sliding_friction2, 0) X(sliding_speed, 6) X(sliding_box, 28) X(sliding_box2, 0) X(sliding_hit, 0)        \
    X(sliding_mid, 0) X(sliding_or_through, 0) X(smokecount, 0) X(drill_sliding, 0) X(drill_count, 0)          \
    X(drill_out, 0) X(drill_hit, 0) X(drill_hit_count, 0) X(back_dash, 0) X(back_dash_count, 0)                \
    X(dash_mode, 0) X(dash_count1, 0) X(dash_count2, 0) X(dash_xvelo, 0) X(dash_after, 0)                      \
    /* hover */                                                                                                \
    X(hovering, 0) X(hovering_on, 0) X(hovering_y, 0) X(hovering_count, 135) X(hovering_span, 0)               \
    X(hovering_glavity, 0) X(hovering_effect, 0)                                                               \
    /* sword */                                                                                                \
    S(attack, 0) X(attack_count_E, 0) X(attack_dir, 0) X(air_attack, 0) X(sword_rensya, 0) X(throw_anim, 0)    \
    S(atk_power, 5) X(def_power, 0) S(sw_num, 0) S(sw_speed, 0) S(sw_atk, 0) S(sw_reach, 0) S(sw_pose, 0)      \
    X(sw_reach_temp, 0) X(sw_extra_attri, -1) X(sword_speed, 20) X(attack_end, 29) X(attack_cancel, 13)        \
    X(attack_collision, 6)                                                                                     \
    /* bow */                                                                                                  \
    X(arc_mode, 0) X(arc_count, 0) X(arc_angle, 0) X(arc_up_down, 0) X(arrow_shot, 0)                          \
    X(arrow_shot_interval, 0) X(arrow_rensya, 0) S(bw_num, 0) S(bw_speed, 0) S(bw_atk, 0)                      \
    X(bw_extra_attri, -1)                                                                                      \
    /* spirit skills, item skills and the substitute doll */                                                   \
    X(skill_on, 0) S(skill_stop, 0) X(skill_ignore, 0) X(skill_invincible, 0) X(skill_black, 0) X(skill00, 0)  \
    X(skill01, 0) X(skill02, 0) X(skill03, 0) X(skill00_count, 0) X(skill01_count, 0) X(skill02_count, 0)      \
    X(skill03_count, 0) X(skill02_loop, 0) X(skill02_angle, 0) X(itemskill00, 0) X(itemskill00_count, 0)      \
    X(item_line, 0) X(recovery_effect_count, 0) X(recovery_effect_rot, 0) X(scape_doll_count, 0)              \
    /* time */                                                                                                 \
    X(time_decrease, 0) S(pause_, 0) S(pauseon, 0) S(resume, 0) S(pause_ivent_count, 0) X(after_span, 5)        \
    S(slow, 0) X(slow_red, 0) X(time_paralyze_on, 0) X(time_paralyze, 0) X(time_paralyze_count, 0)             \
    X(time_paralize_eguri, 0) S(stop, 0) X(stop_count, 0)                                                      \
    /* water */                                                                                                \
    X(in_water, 0) X(on_water, 0) X(mouth_water, 0) X(air_gauge, 100) X(water_resistance, 1) X(w_ypos, 0)      \
    X(water_sin, 0) X(mizusibuki, 0) X(air_smoke, 0)                                                           \
    /* damage and death */                                                                                     \
    X(knock_back, 0) X(knock_back_count, 0) X(super_knockback, 0) X(super_down, 0) X(down_ignore, 0)           \
    S(invincible, 0) X(invincible_count, 0) X(damage_hit_stop, 0) X(hit_stop_count, 0) S(destroy, 0)           \
    X(gameover_on, 0) X(gameover_count, 0) X(player_poison, 0) X(poison_count, 0) X(stun, 0) X(stun_damage, 0) \
    X(stun_count, 0) X(stun_interval, 0) X(fire_damage, 0) X(fire_damage_count, 0) X(fire_damage_effect, 0)   \
    X(wake_sound, 0) X(guard_on, 0) X(guard_count, 0)                                                          \
    /* her button view */                                                                                      \
    X(p_button_up, 0) X(p_button_down, 0) X(p_button_right, 0) X(p_button_left, 0) X(p_button00, 0)            \
    X(p_button01, 0) X(p_button02, 0) X(p_button03, 0) X(p_button04, 0) X(p_button05, 0) X(p_button06, 0)      \
    X(p_button07, 0) X(p_button08, 0) X(p_button_up_count, 0) X(p_button_down_count, 0)                        \
    X(p_button_right_count, 0) X(p_button_left_count, 0) X(p_button00_count, 0) X(p_button01_count, 0)         \
    X(p_button02_count, 0) X(p_button03_count, 0) X(p_button04_count, 0) X(p_button05_count, 0)                \
    X(p_button06_count, 0) X(p_button07_count, 0) X(p_button08_count, 0)                                       \
    /* drawing hand-off and records */                                                                         \
    S(count, 0) X(stand_count, 0) X(fighting_true, 0) X(up_vision_on, 0) X(down_vision_on, 0) X(frame, 0)      \
    X(pause_back_ring, 40) X(mpmax, 1) X(experience_temp, 0) X(enemy_des_count, 0) X(auto_level_up, 0)         \
    S(ivent_action, 0) X(ivent_action_count, 0)                                                                \
    /* kept for other objects that read them; her Step does not */                                             \
    S(sprite_anim, 10) X(personal, 0) X(personal_on, 0) X(personal_anim, 0) X(personal_anim_count, 0)          \
    X(out_world_resume, 0) X(skill00_loop, 0) X(skill00_loop2, 0) X(skill07, 0) X(item_line_x, 0)              \
    X(item_line_y, 0) X(scape_doll_x, 0) X(scape_doll_y, 0) X(knife_03, 0) X(knife_04, 0) X(knife_05, 0)       \
    X(rensya, 0) X(rensya_sound, 0) X(arc_end, 0) X(not_hovering, 0) X(slowon, 0) X(slowresume, 0)             \
    X(slow_count, 0) X(slow_interval, 0) X(tame, 0) X(water_freez_x, 0) X(water_freez_y, 0) X(water_in, 0)     \
    X(water_in_count, 0) X(quick_wake, 0) X(quick_wake_count, 0) X(up_anim_end, 0) X(fighting_pose, 0)         \
    X(fighting_count, 0) X(knife_00, 0) X(knife_01, 0) X(knife_02, 0) X(mp_sweep, 1) X(after_invi_alpha, 1)    \
    X(back_dash_alpha, 1)

// Her variables whose defaults the Create computes.
#define KK_PLAYER_COMPUTED(X, S)                                                                                  \
    X(x_temp) X(y_temp) S(_x) X(_y) X(_xscale) S(collision_Tiles) X(knife_total) X(knife_array) X(stone_ene)   \
    X(water_entry_x) X(knockback_dir) X(afterarray_index) X(afterarray_image) S(afterarray_x) S(afterarray_y)  \
    X(afterarray_xscale) X(auto_level_up_x) X(auto_level_up_y) X(auto_level_up_exp) S(sword_array) S(bow_array)
// clang-format on

namespace game::player {

using namespace game::scripts;

// --- her record ------------------------------------------------------------------------
// Her own cells; the ones the script library already has (S) are its.
#define KK_PLAYER_DECLARE_NUMBER(name, value) extern game::Var name;
#define KK_PLAYER_DECLARE(name) extern game::Var name;
#define KK_PLAYER_SHARED_NUMBER(name, value)
#define KK_PLAYER_SHARED(name)
KK_PLAYER_NUMBERS(KK_PLAYER_DECLARE_NUMBER, KK_PLAYER_SHARED_NUMBER)
KK_PLAYER_COMPUTED(KK_PLAYER_DECLARE, KK_PLAYER_SHARED)
#undef KK_PLAYER_DECLARE_NUMBER
#undef KK_PLAYER_DECLARE

// Her plain-number variables with their defaults, in the Create's order.
struct RecordDefault {
    const game::Var* cell;
    double value;
};
extern const RecordDefault kRecordNumbers[];
extern const int32_t kRecordNumberCount;

// Her after-image history: each array with her picture's variable that
// feeds its newest entry (the held state's and the ring's shifts).
struct HistoryCells {
    const game::Var& history;
    const VarCell& picture;
};
extern const HistoryCells kHistories[5];

// --- the input manager's ---------------------------------------------------------------
// The thirteen buttons in her view's order (up, down, right, left, 00-08):
// the input manager's held flag and counter, and her copies of them.
struct ButtonCells {
    const game::Var& held;
    const game::Var& count;
    const game::Var& mine;
    const game::Var& mineCount;
};
constexpr int32_t kButtonCount = 13;
extern const ButtonCells kButtons[kButtonCount];
// Her view's buttons by place in kButtons.
enum ButtonPlace : int32_t {
    kUp,
    kDown,
    kRight,
    kLeft,
    kB00,
    kB01,
    kB02,
    kB03,
    kB04,
    kB05,
    kB06,
    kB07,
    kB08
};

// --- her picture's, the other objects' and the globals ---------------------------------
// The debug switch and the jewels of the save data; her picture's shift and
// animation speed; the lava's sinking and air flags; the sound manager's
// one-shot requests; the enemies' `not_fighting`; the floating sword's
// `app`.
extern game::Var debug_no_damage, juel03, juel04, juel06;
extern game::Var vision_yspan, ex_image_speed;
extern game::Var sizumikomi, player_air_on;
extern game::Var loop_audio_1511, loop_audio_1501;
extern game::Var not_fighting, app;

// --- built-ins beyond the script library's ----------------------------------------------
extern game::Builtin fn_audio_sound_pitch, fn_variable_global_exists;

// --- helpers ---------------------------------------------------------------------------
// "is one of": equal to any of the poses under the runtime's comparison.
inline bool PoseIn(double pose, std::initializer_list<double> poses) {
    for (double p : poses)
        if (Eq(pose, p)) return true;
    return false;
}

// Each of the variables set to 0, in the order given.
inline void Zero(Ev& e, std::initializer_list<const VarCell*> cells) {
    for (const VarCell* cell : cells)
        e[*cell] = 0;
}

// One step more on `counter`; true once it has reached `length`.
inline bool CountTo(Ev& e, const VarCell& counter, double length) {
    e[counter] += 1;
    return Ge(e[counter], length);
}

// instance_exists(target), asked with herself as other, as her code asks.
bool Exists(Ev& e, int32_t target);

} // namespace game::player
