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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

constexpr double kBowArrowDepth = 110;

// The spread of a bow kind's arrows, in order of creation.
struct BowVolleySpec {
    double bow; // bw_num, or -1 for any other
    int32_t arrows;
    double offsets[5];
};
constexpr BowVolleySpec kBowVolleys[] = {
    {6, 3, {0, -5, 5}},
    {18, 5, {0, -6, 6, -3, 3}},
    {-1, 1, {0}},
};

const BowVolleySpec& BowVolley(Ev& e) {
    for (const BowVolleySpec& v : kBowVolleys)
        if (v.bow < 0 || Is(e.self, pr_bw_num, v.bow)) return v;
    return kBowVolleys[2];
}

// The aim: a held direction speeds it by 0.25 a step up to 5 (a steady 0.25
// with the back-dash button held on the ground); let go, it stops.
void BowAim(CInstance* self) {
    Ev e(self, nullptr);
    const bool steady = Truthy(e[pr_p_button07]) && Is(self, pr_ground_D, 0);
    if (e[pr_p_button_up]) {
        if (steady)
            e[pr_arc_up_down] = 0.25;
        else if (Lt(e[pr_arc_up_down], 5))
            Add(self, pr_arc_up_down, 0.25);
    } else if (Gt(e[pr_arc_up_down], 0)) {
        e[pr_arc_up_down] = 0;
    }
    if (e[pr_p_button_down]) {
        if (steady)
            e[pr_arc_up_down] = -0.25;
        else if (Gt(e[pr_arc_up_down], -5))
            Add(self, pr_arc_up_down, -0.25);
    } else if (Lt(e[pr_arc_up_down], 0)) {
        e[pr_arc_up_down] = 0;
    }
    Add(self, pr_arc_angle, e[pr_arc_up_down]);
    if (Le(e[pr_arc_angle], -45)) e[pr_arc_angle] = -45;
    if (Ge(e[pr_arc_angle], 45)) e[pr_arc_angle] = 45;
}

// The bow poses: raising (125 on the ground, 127 in the air), aiming (124,
// 109), walking forwards (120) or backwards (121) with it drawn.
void BowPose(CInstance* self) {
    Ev e(self, nullptr);
    const double vx = e[pr_velocity_A];
    if (!Is(self, pr_ground_D, 0)) {
        if (!PoseIn(Pose(self), {109, 120, 121, 124})) SetPose(127);
        if (PoseIn(Pose(self), {124, 120, 121})) SetPose(109);
        return;
    }
    if (!PoseIn(Pose(self), {124, 120, 121, 109})) SetPose(125);
    if (!Eq(vx, 0)) {
        if (Eq(Pose(self), 109)) SetPose(124);
        if (Eq(Pose(self), 125)) return;
        const bool right = Is(self, pr_player_dir, 1);
        if (Gt(vx, 0)) SetPose(right ? 120 : 121);
        if (Lt(vx, 0)) SetPose(right ? 121 : 120);
        return;
    }
    if (PoseIn(Pose(self), {120, 121})) SetPose(124);
    if (Eq(Pose(self), 109)) SetPose(124);
}

void BowShoot(CInstance* self, CInstance* other) {
    Ev e(self, other);
    const BowVolleySpec& volley = BowVolley(e);
    vsl::global[mp] = Global(mp) - 3;
    const double x = OfObject(self, obj_player_vision, arc_point_x);
    const double y = OfObject(self, obj_player_vision, arc_point_y);
    const double angle = e[pr_arc_angle];
    const bool right = Is(self, pr_player_dir, 1);
    const double power =
        (e[pr_atk_power] + e[pr_bw_atk]) * OfObject(self, obj_gauge, atk_plus) / volley.arrows;
    for (int32_t i = 0; i < volley.arrows; ++i) {
        const int32_t arrow = e.create(x, y, kBowArrowDepth, obj_bounding_arrow);
        const double offset = volley.offsets[i];
        e.of(arrow)[set_dir] = right ? angle + 90 + offset : -angle - 90 + offset;
        e.of(arrow)[attribute] = vsl::global[attribute];
        e.of(arrow)[bow_atk] = power;
    }
    e.of(obj_audio_task)[loop_audio_1501] = 1;
    const int32_t flash = e.create(x, y, kBowArrowDepth, obj_total_effect_ob);
    if (Eq(Global(attribute), 0)) e.of(flash)[bv_sprite_index] = 404;
    if (Eq(Global(attribute), 1)) e.of(flash)[bv_sprite_index] = 417;
    e.of(flash)[bv_image_xscale] = 0.5;
    e.of(flash)[bv_image_angle] = right ? angle : 180 - angle;
    e[pr_arrow_shot] = 1;
}

void BowAfterShot(CInstance* self) {
    Ev e(self, nullptr);
    Add(self, pr_arrow_shot_interval, 1);
    if (Is(self, pr_p_button03_count, 1) && Is(self, pr_arrow_rensya, 0) && Ge(Global(mp), 3))
        e[pr_arrow_rensya] = 1;
    const double interval = e[pr_arrow_shot_interval], speed = e[pr_bw_speed];
    if (Ge(interval, 15 - 2.5 * speed) && Is(self, pr_arrow_rensya, 1)) {
        e[pr_arc_count] = 5;
        e[pr_arrow_shot] = 0;
        e[pr_arrow_shot_interval] = 0;
        e[pr_arrow_rensya] = 0;
    }
    if (Ge(e[pr_arrow_shot_interval], 30 - 5 * speed) && Is(self, pr_arrow_rensya, 0)) {
        for (const game::Var* cell : {&pr_arc_mode, &pr_arc_count, &pr_arrow_shot_interval, &pr_arrow_shot})
            e[*cell] = 0;
        const double pose = Is(self, pr_ground_D, 0) ? 51 : 6;
        SetPose(pose);
        e.of(obj_player_vision)[bv_sprite_index] = pose;
    }
}

} // namespace

bool StepBow(StepCall& call) {
    CInstance* self = call.self;
    Put(self, pr_bw_extra_attri, Is(self, pr_bw_num, 16) ? 6 : -1);
    if (Flag(self, pr_p_button03) && Is(self, pr_attack, 0) && Is(self, pr_sliding, 0) &&
        Is(self, pr_drill_sliding, 0) && Ge(Global(extra_equip_C), 0)) {
        if (Is(self, pr_arc_mode, 0) && Ge(Global(mp), 3)) Put(self, pr_arc_mode, 1);
        if (Ge(Of(self, pr_arc_count), 9)) Put(self, pr_arc_count, 8);
    }
    if (!Is(self, pr_arc_mode, 1)) {
        for (const game::Var* cell : {&pr_arc_angle, &pr_arc_count, &pr_arrow_shot_interval, &pr_arrow_shot})
            Put(self, *cell, 0);
        return false;
    }
    if (!PoseIn(Pose(self), {125, 127})) BowAim(self);
    BowPose(self);
    Add(self, pr_arc_count, 1);
    if (Ge(Of(self, pr_arc_count), 10) && Is(self, pr_arrow_shot, 0)) BowShoot(self, call.other);
    if (Is(self, pr_arrow_shot, 1)) BowAfterShot(self);
    return false;
}

} // namespace game::player
