// The cells and small helpers of the heroine's folder: her record (every
// variable her Create gives her), the variables she reads and writes on the
// input manager, her picture, the status display, the camera and the stage
// controller, and the built-ins beyond those of the script library
// (game/scripts/script_cells.h, reused here).
//
// One set for the whole folder: files of one unity batch must not declare
// the same names twice, so every name here carries a prefix of its own:
// pr_ her record, pin_ the input manager's, pvn_ her picture's, pob_ other
// objects', pg_ globals, pf_ built-ins.
//
// Must stay true: KK_PLAYER_NUMBERS lists each plain-number variable of her
// record once, with its default, in the order the Create sets them; the
// variables whose default is computed (positions, arrays, the knife stock)
// are in KK_PLAYER_COMPUTED and set by the Create after them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

// clang-format off
#define KK_PLAYER_NUMBERS(X)                                                                                   \
    /* motion and ground contact */                                                                            \
    X(velocity_A, 0) X(velocity_B, 3.3) X(velocity_C, 3) X(gravity_C, 0) X(gravity_P, 0.3) X(gravity_MAX, 8)   \
    X(jump_speed_, 8) X(ground_D, 0) X(ground_D2, 0) X(player_dir, 1) X(run_start_dir, 0) X(landing_stop, 0)   \
    X(landing_stop_count, 0) X(landing_C, 0) X(landing_velocity, 0) X(sloop, 0) X(platform_move, 0)            \
    X(wind_move, 0) X(up_velo_limit, 0)                                                                        \
    /* jumping */                                                                                              \
    X(jumprelease, 1) X(jumprelease2, 0) X(secondjump, 0) X(secondjump_effect, 0) X(secondjump_slope, 0)       \
    /* crouch, slide, drill slide and dashes */                                                                \
    X(crouchdown, 0) X(sliding, 0) X(sliding_count, 0) X(sliding_len, 12) X(sliding_friction, 12)              \
    X(sliding_friction2, 0) X(sliding_speed, 6) X(sliding_box, 28) X(sliding_box2, 0) X(sliding_hit, 0)        \
    X(sliding_mid, 0) X(sliding_or_through, 0) X(smokecount, 0) X(drill_sliding, 0) X(drill_count, 0)          \
    X(drill_out, 0) X(drill_hit, 0) X(drill_hit_count, 0) X(back_dash, 0) X(back_dash_count, 0)                \
    X(dash_mode, 0) X(dash_count1, 0) X(dash_count2, 0) X(dash_xvelo, 0) X(dash_after, 0)                      \
    /* hover */                                                                                                \
    X(hovering, 0) X(hovering_on, 0) X(hovering_y, 0) X(hovering_count, 135) X(hovering_span, 0)               \
    X(hovering_glavity, 0) X(hovering_effect, 0)                                                               \
    /* sword */                                                                                                \
    X(attack, 0) X(attack_count_E, 0) X(attack_dir, 0) X(air_attack, 0) X(sword_rensya, 0) X(throw_anim, 0)    \
    X(atk_power, 5) X(def_power, 0) X(sw_num, 0) X(sw_speed, 0) X(sw_atk, 0) X(sw_reach, 0) X(sw_pose, 0)      \
    X(sw_reach_temp, 0) X(sw_extra_attri, -1) X(sword_speed, 20) X(attack_end, 29) X(attack_cancel, 13)        \
    X(attack_collision, 6)                                                                                     \
    /* bow */                                                                                                  \
    X(arc_mode, 0) X(arc_count, 0) X(arc_angle, 0) X(arc_up_down, 0) X(arrow_shot, 0)                          \
    X(arrow_shot_interval, 0) X(arrow_rensya, 0) X(bw_num, 0) X(bw_speed, 0) X(bw_atk, 0)                      \
    X(bw_extra_attri, -1)                                                                                      \
    /* spirit skills, item skills and the substitute doll */                                                   \
    X(skill_on, 0) X(skill_stop, 0) X(skill_ignore, 0) X(skill_invincible, 0) X(skill_black, 0) X(skill00, 0)  \
    X(skill01, 0) X(skill02, 0) X(skill03, 0) X(skill00_count, 0) X(skill01_count, 0) X(skill02_count, 0)      \
    X(skill03_count, 0) X(skill02_loop, 0) X(skill02_angle, 0) X(itemskill00, 0) X(itemskill00_count, 0)      \
    X(item_line, 0) X(recovery_effect_count, 0) X(recovery_effect_rot, 0) X(scape_doll_count, 0)              \
    /* time */                                                                                                 \
    X(time_decrease, 0) X(pause, 0) X(pauseon, 0) X(resume, 0) X(pause_ivent_count, 0) X(after_span, 5)        \
    X(slow, 0) X(slow_red, 0) X(time_paralyze_on, 0) X(time_paralyze, 0) X(time_paralyze_count, 0)             \
    X(time_paralize_eguri, 0) X(stop, 0) X(stop_count, 0)                                                      \
    /* water */                                                                                                \
    X(in_water, 0) X(on_water, 0) X(mouth_water, 0) X(air_gauge, 100) X(water_resistance, 1) X(w_ypos, 0)      \
    X(water_sin, 0) X(mizusibuki, 0) X(air_smoke, 0)                                                           \
    /* damage and death */                                                                                     \
    X(knock_back, 0) X(knock_back_count, 0) X(super_knockback, 0) X(super_down, 0) X(down_ignore, 0)           \
    X(invincible, 0) X(invincible_count, 0) X(damage_hit_stop, 0) X(hit_stop_count, 0) X(destroy, 0)           \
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
    X(count, 0) X(stand_count, 0) X(fighting_true, 0) X(up_vision_on, 0) X(down_vision_on, 0) X(frame, 0)      \
    X(pause_back_ring, 40) X(mpmax, 1) X(experience_temp, 0) X(enemy_des_count, 0) X(auto_level_up, 0)         \
    X(ivent_action, 0) X(ivent_action_count, 0)                                                                \
    /* kept for other objects that read them; her Step does not */                                             \
    X(sprite_anim, 10) X(personal, 0) X(personal_on, 0) X(personal_anim, 0) X(personal_anim_count, 0)          \
    X(out_world_resume, 0) X(skill00_loop, 0) X(skill00_loop2, 0) X(skill07, 0) X(item_line_x, 0)              \
    X(item_line_y, 0) X(scape_doll_x, 0) X(scape_doll_y, 0) X(knife_03, 0) X(knife_04, 0) X(knife_05, 0)       \
    X(rensya, 0) X(rensya_sound, 0) X(arc_end, 0) X(not_hovering, 0) X(slowon, 0) X(slowresume, 0)             \
    X(slow_count, 0) X(slow_interval, 0) X(tame, 0) X(water_freez_x, 0) X(water_freez_y, 0) X(water_in, 0)     \
    X(water_in_count, 0) X(quick_wake, 0) X(quick_wake_count, 0) X(up_anim_end, 0) X(fighting_pose, 0)         \
    X(fighting_count, 0) X(knife_00, 0) X(knife_01, 0) X(knife_02, 0) X(mp_sweep, 1) X(after_invi_alpha, 1)    \
    X(back_dash_alpha, 1)

// Her variables whose defaults the Create computes.
#define KK_PLAYER_COMPUTED(X)                                                                                  \
    X(x_temp) X(y_temp) X(_x) X(_y) X(_xscale) X(collision_Tiles) X(knife_total) X(knife_array) X(stone_ene)   \
    X(water_entry_x) X(knockback_dir) X(afterarray_index) X(afterarray_image) X(afterarray_x) X(afterarray_y)  \
    X(afterarray_xscale) X(auto_level_up_x) X(auto_level_up_y) X(auto_level_up_exp) X(sword_array) X(bow_array)
// clang-format on

namespace game::player {

using namespace game::scripts;

using game::scripts::bv_bbox_bottom;
using game::scripts::bv_bbox_left;
using game::scripts::bv_bbox_right;
using game::scripts::bv_bbox_top;
using game::scripts::bv_depth;
using game::scripts::bv_image_alpha;
using game::scripts::bv_image_angle;
using game::scripts::bv_image_blend;
using game::scripts::bv_image_index;
using game::scripts::bv_image_number;
using game::scripts::bv_image_xscale;
using game::scripts::bv_image_yscale;
using game::scripts::bv_object_index;
using game::scripts::bv_sprite_index;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::fn_array_length_1d;
using game::scripts::fn_audio_play_sound;
using game::scripts::fn_collision_circle;
using game::scripts::fn_collision_line;
using game::scripts::fn_collision_rectangle;
using game::scripts::fn_ds_list_destroy;
using game::scripts::fn_ds_list_find_value;
using game::scripts::fn_ds_list_size;
using game::scripts::fn_instance_create_depth;
using game::scripts::fn_instance_destroy;
using game::scripts::fn_instance_exists;
using game::scripts::fn_instance_number;
using game::scripts::fn_layer_tilemap_get_id;
using game::scripts::fn_make_colour_rgb;
using game::scripts::fn_object_get_name;
using game::scripts::fn_random_range;
using game::scripts::fn_round;
using game::scripts::fn_string;
using game::scripts::fn_string_copy;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::HasVariable;
using game::scripts::IdOf;
using game::scripts::kAll;
using game::scripts::kNoOne;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
using vsl::Call;
using vsl::CallScript;
using vsl::CFrame;
using vsl::Get;
using vsl::GetGlobal;
using vsl::GetOf;
using vsl::Real;
using vsl::Set;
using vsl::SetGlobal;
using vsl::SetOf;
using vsl::Text;
using vsl::Truthy;

// --- her record ------------------------------------------------------------------------
#define KK_PLAYER_DECLARE_NUMBER(name, value) extern game::Var pr_##name;
#define KK_PLAYER_DECLARE(name) extern game::Var pr_##name;
KK_PLAYER_NUMBERS(KK_PLAYER_DECLARE_NUMBER)
KK_PLAYER_COMPUTED(KK_PLAYER_DECLARE)
#undef KK_PLAYER_DECLARE_NUMBER
#undef KK_PLAYER_DECLARE

// Her plain-number variables with their defaults, in the Create's order.
struct RecordDefault {
    const game::Var* cell;
    double value;
};
extern const RecordDefault kRecordNumbers[];
extern const int32_t kRecordNumberCount;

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

extern game::Var debug_no_damage, juel03, juel04, juel06;
// Water, slides, strikes, hover, damage and the late records: her picture's
// shift and animation speed, the input manager's raw direction counters,
// the water bodies and the lava, the enemies' combat record, the effects she
// makes, the sound manager's one-shot requests and the globals of health,
// magic and the save data.
extern game::Var vision_yspan, ex_image_speed;

extern game::Var sizumikomi, player_air_on;
extern game::Var loop_audio_1511;

// Weapons, casts, items and the ring: her picture's pose channels, outline
// flash and arrow point; the status display's dice, bar highlights, item
// hand-over and skill button count; the input manager's pause counter and
// skill button; the variables set on what she creates; the sound requests;
// the globals of the item counters and the skill list.

extern game::Var not_fighting, app;

extern game::Var loop_audio_1501;

extern game::Builtin fn_audio_sound_pitch;

// --- built-ins beyond the script library's ----------------------------------------------
extern game::Builtin fn_variable_global_exists;

// --- helpers ---------------------------------------------------------------------------
// A number of self (or of any instance held).
inline double Of(CInstance* self, const VarCell& var) {
    return Num(Get(self, var));
}
inline void Put(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
inline void Add(CInstance* self, const VarCell& var, double delta) {
    Ev e(self, nullptr);
    e[var] += delta;
}
// "is set": the value reads as true.
inline bool Flag(CInstance* self, const VarCell& var) {
    return Truthy(Get(self, var));
}
// "is n": equal under the runtime's comparison.
inline bool Is(CInstance* self, const VarCell& var, double n) {
    Ev e(self, nullptr);
    return Eq(e[var], n);
}
inline double Global(const VarCell& var) {
    return Num(GetGlobal(var));
}

// Her pose: the sprite her picture shows next.
inline double Pose(CInstance* self) {
    Ev e(self, nullptr);
    return e.of(obj_player_vision)[sprite_anim];
}
inline void SetPose(double pose) {
    SetOf(obj_player_vision, sprite_anim, Real(pose));
}
inline bool PoseIn(double pose, std::initializer_list<double> poses) {
    for (double p : poses)
        if (Eq(pose, p)) return true;
    return false;
}

inline bool Exists(CInstance* self, int32_t target) {
    return Truthy(Call(self, self, fn_instance_exists, Real(target)));
}
// The level collision test of one room pixel.
bool Solid(CInstance* self, CInstance* other, double x, double y);
// audio_play_sound(sound, 10, false).
void PlaySound(CInstance* self, CInstance* other, double sound);
// A number of another object's first instance (a runtime error when none
// exists).
inline double OfObject(CInstance* self, int32_t target, const VarCell& var) {
    Ev e(self, nullptr);
    return e.of(target)[var];
}
// The angle scripts, in degrees.
double Sin360(CInstance* self, CInstance* other, double degrees);
double Cos360(CInstance* self, CInstance* other, double degrees);
// The screen shake and the pad rumble.
void Shake(Ev& e, double strength);
void Rumble(Ev& e, double steps, double left, double right);
// instance_create_depth; answers the new id.
int32_t Create(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object);

} // namespace game::player
