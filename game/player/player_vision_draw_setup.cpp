// Her Draw, first stages: the frame's values (alpha, aim pivot, bob), the
// stun stars, her own surface cleared and made the target, the body's place
// with the hit shake, the stop pose some bosses force; then the pieces that
// hang behind her at anchors turning with her bow's aim.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_vision.h"

using namespace vsl;

namespace game::player::player_vision_draw_setup {

// The first stage works out the values the rest of the Draw reads from VisionDraw and makes her
// cleared surface the render target; the second hangs the bow-aim pieces on it. Until
// VisionDrawCompose releases that target, drawing uses surface coordinates with her centre near
// (128, 128). What must go straight to the screen, like the stun stars, is therefore drawn before
// the switch.
constexpr double kStunStar = 457, kStopPose = 165;

void StunStars(VisionDraw& e) {
    // The stars stand 120 degrees apart and one run of the counter turns them by 120, so at 20
    // each star reaches the place where its neighbour started and the counter's return to 0 does
    // not show.
    e.star_turn = e[stun_count] / 20;
    const double x = e[bv_x], y = e[bv_y];
    for (double turn : {60.0, 180.0, -60.0}) {
        const double theta = 120 * e.star_turn + turn;
        // The same cosine sets size and height: a star at the bottom of the ellipse has scale 1
        // and one at the top 0.7, which reads as near and far.
        const double s = 0.85 + 0.15 * cos360(e.own, theta);
        e.call(fn_draw_sprite_ext, kStunStar, 0, x + sin360(e.own, theta) * 32,
               y - 48 + cos360(e.own, theta) * 5, s, s, 0, kWhite, 1);
    }
}

double Clamp(Ev& own, double value, double low, double high) {
    // The lower bound is applied first, so the upper bound would win if the two crossed.
    const CValue raised = own.call(fn_max, value, low);
    return own.call(fn_min, raised, high);
}

// An anchor's rest offset by her facing: (dx, dy) facing right, (-dx, dy) else.
struct Anchor {
    double dx, dy;
};
// The first two are the upper corners of the hanging strip; the third carries sprites 115 and 116.
constexpr Anchor kAnchors[3] = {{-16, -10}, {21, -10}, {-4, -4}};

} // namespace game::player::player_vision_draw_setup

namespace game::player {

void VisionDrawSetUp(VisionDraw& e) {
    using namespace game::player::player_vision_draw_setup;
    // The factors multiply, so any one at 0 hides her on screen. The surface is still composed in
    // full, because this alpha is first used in VisionDrawCompose.
    e.vis_alpha = e[alpha] * e[bv_image_alpha] * e.of(obj_player)[back_dash_alpha];
    if (e[hidden]) e.vis_alpha = 0;
    if (e.of(obj_player)[stun]) StunStars(e);

    // Surfaces live in volatile memory and can vanish between frames, so this one is checked
    // before it becomes the target.
    const double surface = LiveSurface(e.own, player_surface1, kSurfaceSize);
    e.call(fn_surface_set_target, surface);
    e.call(fn_draw_clear_alpha, kWhite, 0);

    e.base_x = 128;
    e.hero_y = 128;
    e.aim_angle = e.of(obj_player)[arc_angle] * e.of(obj_player)[player_dir];
    // A level aim gives (0, 16). Turning the aim the other way flips only the sideways part, as
    // cosine is even.
    e.aim_dx = sin360(e.own, e.aim_angle * 0.4) * 16;
    e.aim_dy = cos360(e.own, e.aim_angle * 0.5) * 16;
    e.bob_y = 0;
    // The bob runs from 0 at frame 0 to -3 at frame 4 and repeats every eight frames.
    if (PoseIn(e[sprite_anim], {120, 121})) e.bob_y = -1.5 + cos360(e.own, e[bv_image_index] * 45) * 1.5;

    const double hitStop = e.of(obj_player)[hit_stop_count];
    const double amplitude = Clamp(e.own, 2 * hitStop, -5, 5);
    // Count 1 shifts her by +2, count 2 by 0 and count 3 by -5, where the clamp has cut 6 down to
    // 5.
    e.hero_x = e.base_x + e[dmage_shockwave] + sin360(e.own, hitStop * 90) * amplitude;
    if (Exists(e, obj_NSenemy_0_009))
        e.hero_x = e.base_x + e[dmage_shockwave] + e.of(obj_NSenemy_0_009)[side_span];

    e.stop_pose = false;
    if (e[stop])
        for (int32_t boss : {obj_NSenemy_0_021, obj_NSenemy_0_022, obj_NSenemy_0_121})
            if (Exists(e, boss)) {
                // This writes the instance's own sprite, so later stages that read it draw this
                // pose; the flag makes them skip bow and weapons.
                e[bv_sprite_index] = kStopPose;
                e.stop_pose = true;
            }
}

void VisionDrawAnchors(VisionDraw& e) {
    using namespace game::player::player_vision_draw_setup;
    const double pose = e[bv_sprite_index];
    if (e.stop_pose || !BowPose(pose)) return;
    const bool right = Eq(e.of(obj_player)[player_dir], 1);
    const double xscale = e[bv_image_xscale];
    for (int32_t a = 0; a < 3; ++a) {
        const double dx = right ? kAnchors[a].dx : -kAnchors[a].dx, dy = kAnchors[a].dy;
        e.anchor_dir[a] = e.own.call(fn_point_direction, 0, 0, dx, dy);
        e.anchor_len[a] = e.own.call(fn_point_distance, 0, 0, dx, dy);
        // Facing right at aim 0, with no shake or bob, the first anchor is at 128 - 1 - 16 = 111
        // and 128 - 16 - 10 = 102.
        e.anchor_x[a] = e.hero_x - xscale - e.aim_dx +
                        sin360(e.own, e.aim_angle + e.anchor_dir[a] + 90) * e.anchor_len[a];
        e.anchor_y[a] = e.hero_y - e.aim_dy + e.bob_y +
                        cos360(e.own, e.aim_angle + e.anchor_dir[a] + 90) * e.anchor_len[a];
    }
    const double blend = e[bv_image_blend], frames = e[count];
    if (PoseIn(pose, {124, 120, 121})) {
        e.call(fn_draw_sprite_ext, 113, 0, e.anchor_x[0], e.anchor_y[0], xscale, 1, e.aim_angle, blend, 1);
        const auto strip = [&](double sprite, double stripAlpha) {
            // The corners go clockwise from the top left. The lower two sit 52 pixels straight
            // below the upper two, so the strip slants with the aim but still hangs down.
            e.call(fn_draw_sprite_pos, sprite, frames * 0.1, e.anchor_x[0], e.anchor_y[0], e.anchor_x[1],
                   e.anchor_y[1], e.anchor_x[1], e.anchor_y[1] + 52, e.anchor_x[0], e.anchor_y[0] + 52,
                   stripAlpha);
        };
        strip(117, 1);
        const double element = global[attribute];
        if (Eq(element, 0)) strip(118, e.of(obj_gauge)[gauge_color_change]);
        if (Eq(element, 1)) strip(119, e.of(obj_gauge)[gauge_color_change]);
    }
    if (PoseIn(pose, {109})) {
        const double frame = std::trunc(frames * 0.2);
        e.call(fn_draw_sprite_ext, 113, 0, e.anchor_x[0], e.anchor_y[0], xscale, 1, e.aim_angle, blend, 1);
        e.call(fn_draw_sprite_ext, 115, frame, e.anchor_x[2], e.anchor_y[2], xscale, 1, e.aim_angle * 0.75,
               blend, 1);
        e.call(fn_draw_sprite_ext, 116, frame, e.anchor_x[2], e.anchor_y[2], xscale, 1, e.aim_angle * 0.75,
               double(e[mantle_color]), double(e.of(obj_gauge)[gauge_color_change]));
    }
    const double bow = e.of(obj_player)[bw_num];
    // Frames come in pairs per bow: number 3 uses 6 and 7. VisionDrawBowArm picks between them.
    e.bow_frame_a = bow * 2;
    e.bow_frame_b = e.bow_frame_a + 1;
}

} // namespace game::player
