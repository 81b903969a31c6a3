// Row 39 of the heroine's Step: the bow. Holding its button raises it (3
// magic points needed, a bow equipped, no swing, slide or drill slide); the
// aim moves up and down, faster the longer a direction is held; the shot
// leaves on the 10th step of the draw, one, three or five arrows sharing
// the bow's power; then a press draws again at once, or the bow comes down
// after a pause that the bow's speed shortens.
//
// Must stay true: while the button stays held the draw is kept at 9 and no
// arrow leaves; the aim stays within -45 to 45; a shot costs 3 magic points
// without a further test.
#include <cstdint>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_bow {

constexpr double kArrowDepth = 110;

// The spread of a bow kind's arrows, in order of creation.
struct VolleySpec {
    double bow; // bw_num, or -1 for any other
    int32_t arrows;
    double offsets[5];
};
constexpr VolleySpec kVolleys[] = {
    {6, 3, {0, -5, 5}},
    {18, 5, {0, -6, 6, -3, 3}},
    {-1, 1, {0}},
};

const VolleySpec& Volley(Ev& e) {
    for (const VolleySpec& v : kVolleys)
        if (v.bow < 0 || Eq(e[bw_num], v.bow)) return v;
    return kVolleys[2];
}

// The aim: a held direction speeds it by 0.25 a step up to 5 (a steady 0.25
// with the back-dash button held on the ground); let go, it stops.
void Aim(Ev& e) {
    const bool steady = Truthy(e[p_button07]) && Eq(e[ground_D], 0);
    if (e[p_button_up]) {
        if (steady)
            e[arc_up_down] = 0.25;
        else if (Lt(e[arc_up_down], 5))
            e[arc_up_down] += 0.25;
    } else if (Gt(e[arc_up_down], 0)) {
        e[arc_up_down] = 0;
    }
    if (e[p_button_down]) {
        if (steady)
            e[arc_up_down] = -0.25;
        else if (Gt(e[arc_up_down], -5))
            e[arc_up_down] -= 0.25;
    } else if (Lt(e[arc_up_down], 0)) {
        e[arc_up_down] = 0;
    }
    e[arc_angle] += e[arc_up_down];
    if (Le(e[arc_angle], -45)) e[arc_angle] = -45;
    if (Ge(e[arc_angle], 45)) e[arc_angle] = 45;
}

// The bow poses: raising (125 on the ground, 127 in the air), aiming (124,
// 109), walking forwards (120) or backwards (121) with it drawn.
void Pose(Ev& e) {
    const CTargetScope vision = e.of(obj_player_vision);
    const double vx = e[velocity_A];
    if (!Eq(e[ground_D], 0)) {
        if (!PoseIn(vision[sprite_anim], {109, 120, 121, 124})) vision[sprite_anim] = 127;
        if (PoseIn(vision[sprite_anim], {124, 120, 121})) vision[sprite_anim] = 109;
        return;
    }
    if (!PoseIn(vision[sprite_anim], {124, 120, 121, 109})) vision[sprite_anim] = 125;
    if (!Eq(vx, 0)) {
        if (Eq(vision[sprite_anim], 109)) vision[sprite_anim] = 124;
        if (Eq(vision[sprite_anim], 125)) return;
        const bool right = Eq(e[player_dir], 1);
        if (Gt(vx, 0)) vision[sprite_anim] = right ? 120 : 121;
        if (Lt(vx, 0)) vision[sprite_anim] = right ? 121 : 120;
        return;
    }
    if (PoseIn(vision[sprite_anim], {120, 121})) vision[sprite_anim] = 124;
    if (Eq(vision[sprite_anim], 109)) vision[sprite_anim] = 124;
}

void Shoot(Ev& e) {
    const VolleySpec& volley = Volley(e);
    global[mp] -= 3;
    const double x = e.of(obj_player_vision)[arc_point_x];
    const double y = e.of(obj_player_vision)[arc_point_y];
    const double angle = e[arc_angle];
    const bool right = Eq(e[player_dir], 1);
    const double power = (e[atk_power] + e[bw_atk]) * e.of(obj_gauge)[atk_plus] / volley.arrows;
    for (int32_t i = 0; i < volley.arrows; ++i) {
        const int32_t arrow = e.create(x, y, kArrowDepth, obj_bounding_arrow);
        const double offset = volley.offsets[i];
        e.of(arrow)[set_dir] = right ? angle + 90 + offset : -angle - 90 + offset;
        e.of(arrow)[attribute] = global[attribute];
        e.of(arrow)[bow_atk] = power;
    }
    e.of(obj_audio_task)[loop_audio_1501] = 1;
    const int32_t flash = e.create(x, y, kArrowDepth, obj_total_effect_ob);
    if (Eq(global[attribute], 0)) e.of(flash)[bv_sprite_index] = 404;
    if (Eq(global[attribute], 1)) e.of(flash)[bv_sprite_index] = 417;
    e.of(flash)[bv_image_xscale] = 0.5;
    e.of(flash)[bv_image_angle] = right ? angle : 180 - angle;
    e[arrow_shot] = 1;
}

void AfterShot(Ev& e) {
    e[arrow_shot_interval] += 1;
    if (Eq(e[p_button03_count], 1) && Eq(e[arrow_rensya], 0) && Ge(global[mp], 3)) e[arrow_rensya] = 1;
    const double interval = e[arrow_shot_interval], speed = e[bw_speed];
    if (Ge(interval, 15 - 2.5 * speed) && Eq(e[arrow_rensya], 1)) {
        e[arc_count] = 5;
        e[arrow_shot] = 0;
        e[arrow_shot_interval] = 0;
        e[arrow_rensya] = 0;
    }
    if (Ge(e[arrow_shot_interval], 30 - 5 * speed) && Eq(e[arrow_rensya], 0)) {
        Zero(e, {&arc_mode, &arc_count, &arrow_shot_interval, &arrow_shot});
        const double pose = Eq(e[ground_D], 0) ? 51 : 6;
        e.of(obj_player_vision)[sprite_anim] = pose;
        e.of(obj_player_vision)[bv_sprite_index] = pose;
    }
}

} // namespace game::player::player_step_bow

namespace game::player {

bool StepBow(StepCall& e) {
    using namespace game::player::player_step_bow;
    e[bw_extra_attri] = Eq(e[bw_num], 16) ? 6 : -1;
    if (e[p_button03] && Eq(e[attack], 0) && Eq(e[sliding], 0) && Eq(e[drill_sliding], 0) &&
        Ge(global[extra_equip_C], 0)) {
        if (Eq(e[arc_mode], 0) && Ge(global[mp], 3)) e[arc_mode] = 1;
        if (Ge(e[arc_count], 9)) e[arc_count] = 8;
    }
    if (!Eq(e[arc_mode], 1)) {
        Zero(e, {&arc_angle, &arc_count, &arrow_shot_interval, &arrow_shot});
        return false;
    }
    if (!PoseIn(e.of(obj_player_vision)[sprite_anim], {125, 127})) Aim(e);
    Pose(e);
    e[arc_count] += 1;
    if (Ge(e[arc_count], 10) && Eq(e[arrow_shot], 0)) Shoot(e);
    if (Eq(e[arrow_shot], 1)) AfterShot(e);
    return false;
}

} // namespace game::player
