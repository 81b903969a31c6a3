// Her Draw, first stages: the frame's values (alpha, aim pivot, bob), the
// stun stars, her own surface cleared and made the target, the body's place
// with the hit shake, the stop pose some bosses force; then the pieces that
// hang behind her at anchors turning with her bow's aim.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_vision.h"

namespace game::player {

namespace vision_setup {

game::Var back_dash_alpha("back_dash_alpha"), stun("stun"), arc_angle("arc_angle"), player_dir("player_dir"),
    hit_stop_count("hit_stop_count"), bw_num("bw_num");

constexpr double kStunStar = 457, kStopPose = 165;

void StunStars(VisionDraw& d) {
    CInstance* self = d.self;
    d.star_turn = Of(self, stun_count) / 20;
    const double x = Of(self, bv_x), y = Of(self, bv_y);
    for (double turn : {60.0, 180.0, -60.0}) {
        const double theta = 120 * d.star_turn + turn;
        const double s = 0.85 + 0.15 * Cos360(self, theta);
        SpriteExt(d, kStunStar, 0, x + Sin360(self, theta) * 32, y - 48 + Cos360(self, theta) * 5, s, s, 0,
                  kWhite, 1);
    }
}

double Clamp(CInstance* self, double value, double low, double high) {
    const ScriptValue raised = Call(self, self, fn_max, Real(value), Real(low));
    return Num(Call(self, self, fn_min, raised, Real(high)));
}

// An anchor's rest offset by her facing: (dx, dy) facing right, (-dx, dy) else.
struct Anchor {
    double dx, dy;
};
constexpr Anchor kAnchors[3] = {{-16, -10}, {21, -10}, {-4, -4}};

} // namespace vision_setup

void VisionDrawSetUp(VisionDraw& d) {
    using namespace vision_setup;
    CInstance* self = d.self;
    d.vis_alpha = Of(self, alpha) * Of(self, bv_image_alpha) * PlayerOf(self, back_dash_alpha);
    if (Flag(self, hidden)) d.vis_alpha = 0;
    if (Truthy(GetOf(self, obj_player, stun))) StunStars(d);

    const double surface = LiveSurface(self, player_surface1, kSurfaceSize);
    Call(self, d.other, fn_surface_set_target, Real(surface));
    Call(self, d.other, fn_draw_clear_alpha, Real(kWhite), Real(0));

    d.base_x = 128;
    d.hero_y = 128;
    d.aim_angle = PlayerOf(self, arc_angle) * PlayerOf(self, player_dir);
    d.aim_dx = Sin360(self, d.aim_angle * 0.4) * 16;
    d.aim_dy = Cos360(self, d.aim_angle * 0.5) * 16;
    d.bob_y = 0;
    if (PoseIn(Of(self, sprite_anim), {120, 121}))
        d.bob_y = -1.5 + Cos360(self, Of(self, bv_image_index) * 45) * 1.5;

    const double hitStop = PlayerOf(self, hit_stop_count);
    const double amplitude = Clamp(self, 2 * hitStop, -5, 5);
    d.hero_x = d.base_x + Of(self, dmage_shockwave) + Sin360(self, hitStop * 90) * amplitude;
    if (Exists(self, obj_NSenemy_0_009))
        d.hero_x = d.base_x + Of(self, dmage_shockwave) + Num(GetOf(self, obj_NSenemy_0_009, side_span));

    d.stop_pose = false;
    if (Flag(self, stop))
        for (int32_t boss : {obj_NSenemy_0_021, obj_NSenemy_0_022, obj_NSenemy_0_121})
            if (Exists(self, boss)) {
                Put(self, bv_sprite_index, kStopPose);
                d.stop_pose = true;
            }
}

void VisionDrawAnchors(VisionDraw& d) {
    using namespace vision_setup;
    CInstance* self = d.self;
    const double pose = Of(self, bv_sprite_index);
    if (d.stop_pose || !BowPose(pose)) return;
    const bool right = Eq(PlayerOf(self, player_dir), 1);
    const double xscale = Of(self, bv_image_xscale);
    for (int32_t a = 0; a < 3; ++a) {
        const double dx = right ? kAnchors[a].dx : -kAnchors[a].dx, dy = kAnchors[a].dy;
        d.anchor_dir[a] = Num(Call(self, self, fn_point_direction, Real(0), Real(0), Real(dx), Real(dy)));
        d.anchor_len[a] = Num(Call(self, self, fn_point_distance, Real(0), Real(0), Real(dx), Real(dy)));
        d.anchor_x[a] =
            d.hero_x - xscale - d.aim_dx + Sin360(self, d.aim_angle + d.anchor_dir[a] + 90) * d.anchor_len[a];
        d.anchor_y[a] = d.hero_y - d.aim_dy + d.bob_y +
                        Cos360(self, d.aim_angle + d.anchor_dir[a] + 90) * d.anchor_len[a];
    }
    const double blend = Of(self, bv_image_blend), count_ = Of(self, count);
    if (PoseIn(pose, {124, 120, 121})) {
        SpriteExt(d, 113, 0, d.anchor_x[0], d.anchor_y[0], xscale, 1, d.aim_angle, blend, 1);
        const auto strip = [&](double sprite, double alpha) {
            Call(self, d.other, fn_draw_sprite_pos, Real(sprite), Real(count_ * 0.1), Real(d.anchor_x[0]),
                 Real(d.anchor_y[0]), Real(d.anchor_x[1]), Real(d.anchor_y[1]), Real(d.anchor_x[1]),
                 Real(d.anchor_y[1] + 52), Real(d.anchor_x[0]), Real(d.anchor_y[0] + 52), Real(alpha));
        };
        strip(117, 1);
        const double element = Global(attribute);
        if (Eq(element, 0)) strip(118, GaugeColourChange(self));
        if (Eq(element, 1)) strip(119, GaugeColourChange(self));
    }
    if (PoseIn(pose, {109})) {
        const double frame = std::trunc(count_ * 0.2);
        SpriteExt(d, 113, 0, d.anchor_x[0], d.anchor_y[0], xscale, 1, d.aim_angle, blend, 1);
        SpriteExt(d, 115, frame, d.anchor_x[2], d.anchor_y[2], xscale, 1, d.aim_angle * 0.75, blend, 1);
        SpriteExt(d, 116, frame, d.anchor_x[2], d.anchor_y[2], xscale, 1, d.aim_angle * 0.75,
                  Of(self, mantle_color), GaugeColourChange(self));
    }
    const double bow = PlayerOf(self, bw_num);
    d.bow_frame_a = bow * 2;
    d.bow_frame_b = d.bow_frame_a + 1;
}

} // namespace game::player
