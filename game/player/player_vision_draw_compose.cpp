// Her Draw, closing stages: the bow arm turned to the aim, the copy of her
// surface (through the status shader while poisoned or burning), her picture
// on screen with the poison and burn tints, the arrow point her next shot
// leaves from and the aim line, then the outline flash (a silhouette blink
// and a growing, fading ring in the flash colour).
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_vision.h"

using namespace vsl;

namespace game::player::player_vision_draw_compose {

// These stages turn the finished picture on `player_surface1` into what is seen: the bow arm is
// the last thing added to it, then the render target is released and the picture is copied and
// drawn in room coordinates. The aim values, bob, bow frames and alpha come from the earlier
// stages through the shared VisionDraw, so the order of the stages matters. Fog, blend mode,
// shader and draw alpha outlive a call, so the code that changes one also puts it back.
constexpr double kStatusShader = 1;

// A fixed offset turned with the aim: its direction and length, mirrored by
// her facing.
void AimOffset(VisionDraw& e, double dx, double dy) {
    // With sin360 and cos360 as degree sine and cosine, adding 90 to the direction gives the
    // offset back at aim 0: (29, -4) has length 29.3 and lands at +29, -4. Each call overwrites
    // `bow_angle` and `bow_len`, so use them before the next call.
    const double f = Eq(e.of(obj_player)[player_dir], 1) ? 1 : -1;
    e.bow_angle = e.own.call(fn_point_direction, 0, 0, dx * f, dy);
    e.bow_len = e.own.call(fn_point_distance, 0, 0, dx * f, dy);
}

// One of her surfaces at a uniform scale, unturned.
void Surface(VisionDraw& e, const VarCell& surface, double x, double y, double scale, double colour,
             double opacity) {
    // Nothing here tests the surface; each caller relies on a LiveSurface call made earlier in the
    // same Draw.
    e.call(fn_draw_surface_ext, e[surface], x, y, scale, scale, 0, colour, opacity);
}

// The outline ring: the body drawn in the flash colour on the eight
// neighbours of the centre, then black over the centre, leaving a rim.
void OutlineRing(VisionDraw& e) {
    const double ring = LiveSurface(e.own, outline_surf, kOutlineSize);
    e.call(fn_surface_set_target, ring);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, kBlack);
    // The ring is later added to the screen, where black adds nothing, so this opaque black fill
    // both wipes the last ring and acts as an empty background.
    e.call(fn_draw_rectangle, 0, 0, 128, 128, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.outline_w = 1;
    // Fog swaps the sprite's colours for the flash colour and keeps its shape, so the body becomes
    // a silhouette.
    e.call(fn_gpu_set_fog, 1, double(e[make_colors]), 0, 1);
    const double pose = e[bv_sprite_index], frame = e[bv_image_index];
    const double xs = e[bv_image_xscale], ys = e[bv_image_yscale], angle = e[bv_image_angle];
    const double w = e.outline_w;
    const auto body = [&](double px, double py) {
        e.call(fn_draw_sprite_ext, pose, frame, px, py, xs, ys, angle, kWhite, 1);
    };
    // Each loop walks one side and leaves its last corner to the next: with a width of 1 the first
    // draws (63, 63) and (64, 63), the second (65, 63) and (65, 64). Two points on each of four
    // sides make the eight neighbours. A larger width would leave gaps, since each loop makes only
    // width + 1 of the 2 × width steps.
    for (double i = 0; Le(i, w); i += 1)
        body(64 - w + i, 64 - w);
    for (double i = 0; Le(i, w); i += 1)
        body(64 + w, 64 - w + i);
    for (double i = 0; Le(i, w); i += 1)
        body(64 + w - i, 64 + w);
    for (double i = 0; Le(i, w); i += 1)
        body(64 - w, 64 + w - i);
    e.call(fn_gpu_set_fog, 1, kBlack, 0, 1);
    body(64, 64);
    e.call(fn_surface_reset_target);
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    // The offset of 64 × k keeps the growing ring centred on her. At 2 it is drawn at scale 1.02
    // with opacity 0.96, at 50 at scale 1.5 with opacity 0.
    const double flash = e[outline], k = 1 + flash * 0.01;
    e.call(fn_gpu_set_blendmode, kBmAdd);
    Surface(e, outline_surf, e[bv_x] - k * 64, e[bv_y] - k * 64, k, kWhite, 1 - flash * 0.02);
    e.call(fn_gpu_set_blendmode, kBmNormal);
}

} // namespace game::player::player_vision_draw_compose

namespace game::player {

// Runs while `player_surface1` is still the target, so the coordinates are those of the surface.
// The early return uses the same test as VisionDrawAnchors, which is what guarantees that the bow
// frames are set here.
void VisionDrawBowArm(VisionDraw& e) {
    using namespace game::player::player_vision_draw_compose;
    const double pose = e[bv_sprite_index];
    if (e.stop_pose || !BowPose(pose)) return;
    const double s = e[bv_image_xscale], blend = e[bv_image_blend], frames = e[count];
    AimOffset(e, 29, -4);
    // Facing right at aim 0, with no shake or bob, the bow lands at 128 - 1 + 29 = 156 and 128 -
    // 16 - 4 = 108; facing left it mirrors to x = 100.
    e.bow_x = e.hero_x - 1 * s - e.aim_dx + sin360(e.own, e.aim_angle + e.bow_angle + 90) * e.bow_len;
    e.bow_y = e.hero_y - e.aim_dy + e.bob_y + cos360(e.own, e.aim_angle + e.bow_angle + 90) * e.bow_len;
    e.call(fn_draw_sprite_ext, 110, 0, e.hero_x - 1 * s, e.hero_y - 9 + e.bob_y * 0.75, s, 1,
           e.aim_angle * 0.5, blend, 1);
    const double pivotX = e.hero_x - 1 * s - e.aim_dx, pivotY = e.hero_y - e.aim_dy + e.bob_y;
    const bool drawn = Truthy(e.of(obj_player)[arrow_shot]);
    // `count` grows by one each Step, so the arm moves on a frame every step after a shot but only
    // every ten steps otherwise: 37 gives frame 3.
    const double armFrame = drawn ? frames : std::trunc(frames * 0.1);
    e.call(fn_draw_sprite_ext, 388, drawn ? e.bow_frame_b : e.bow_frame_a, e.bow_x, e.bow_y, s, 1,
           e.aim_angle, kWhite, 1);
    e.call(fn_draw_sprite_ext, drawn ? 122 : 111, armFrame, pivotX, pivotY, s, 1, e.aim_angle, blend, 1);
    // The mantle overlay shares the arm's frame, pivot and angle; change them together or the two
    // drift apart.
    e.call(fn_draw_sprite_ext, drawn ? 123 : 112, armFrame, pivotX, pivotY, s, 1, e.aim_angle,
           double(e[mantle_color]), double(e.of(obj_gauge)[gauge_color_change]));
}

void VisionDrawCompose(VisionDraw& e) {
    using namespace game::player::player_vision_draw_compose;
    const double x = e[bv_x], y = e[bv_y];
    // The copy the effects draw: her surface, through the status shader.
    e.call(fn_surface_reset_target);
    const double copy = LiveSurface(e.own, player_surface, kSurfaceSize);
    // The target was released first because her surface is about to be read as a source, and the
    // copy was made sure to exist before becoming the target.
    e.call(fn_surface_set_target, copy);
    e.call(fn_draw_clear_alpha, kWhite, 0);
    const bool poisoned = Truthy(e.of(obj_player)[player_poison]);
    if (poisoned || (e[stop] && Exists(e, obj_NSenemy_0_009)) || e.of(obj_player)[fire_damage])
        e.call(fn_shader_set, kStatusShader);
    Surface(e, player_surface1, 0, 0, 1, kWhite, 1);
    e.call(fn_shader_reset);
    e.call(fn_surface_reset_target);

    // Her on screen with the tints.
    e.draw_color = kWhite;
    if (poisoned) e.draw_color = e.own.call(fn_make_colour_rgb, 175, 52, 255);
    const bool ghost = Exists(e, obj_after_effect_ob4);
    if (ghost) {
        const double pale = Eq(global[attribute], 1) ? e.own.call(fn_make_colour_rgb, 255, 238, 179)
                                                     : e.own.call(fn_make_colour_rgb, 215, 228, 255);
        // Fog flattens the copy to one pale colour, and the 0.5 replaces the alpha from
        // VisionDrawSetUp instead of scaling it.
        e.call(fn_gpu_set_fog, 1, pale, 0, 1);
        e.vis_alpha = 0.5;
    }
    // Subtracting 128, half the surface, puts its centre on her position, so a shake inside the
    // surface moves the picture and not the instance.
    Surface(e, player_surface, x - 128, y - 128, 1, e.draw_color, e.vis_alpha);
    // The untinted picture at half strength over the purple copy softens the tint and keeps her
    // details visible.
    if (e.of(obj_player)[player_poison])
        Surface(e, player_surface1, x - 128, y - 128, 1, kWhite, 0.5 * e.vis_alpha);
    if (e.of(obj_player)[fire_damage]) {
        e.call(fn_gpu_set_fog, 1, double(e.own.call(fn_make_colour_rgb, 255, 120, 23)), 0, 1);
        e.call(fn_gpu_set_blendmode, kBmAdd);
        Surface(e, player_surface1, x - 128, y - 128, 1, e.draw_color, 1);
        e.call(fn_gpu_set_blendmode, kBmNormal);
        // Fog has to be off before the next draw, which shows her own colours. The pulse runs from
        // 0 to 0.5 over 12 counts: count 3 gives 0.5, count 9 gives 0.
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
        const double pulse = 0.25 + 0.25 * sin360(e.own, e.of(obj_player)[fire_damage_count] * 30);
        Surface(e, player_surface1, x - 128, y - 128, 1, kWhite, pulse * e.vis_alpha);
    }
    if (ghost) e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
}

void VisionDrawArrowPoint(VisionDraw& e) {
    using namespace game::player::player_vision_draw_compose;
    const double x = e[bv_x], y = e[bv_y], s = e[bv_image_xscale];
    e.hero_x = x;
    AimOffset(e, 22, -6);
    // This is in room coordinates and leaves the hit shake out. It is stored before the early
    // return, so the point is refreshed in every pose; at aim 0 facing right with no bob it is (x
    // + 21, y - 22).
    e[arc_point_x] = x - 1 * s - e.aim_dx + sin360(e.own, e.aim_angle + e.bow_angle + 90) * e.bow_len;
    e[arc_point_y] = y - e.aim_dy + e.bob_y + cos360(e.own, e.aim_angle + e.bow_angle + 90) * e.bow_len;
    if (e.stop_pose || e.of(obj_player)[arrow_shot] || !BowPose(e[bv_sprite_index])) return;
    e.call(fn_draw_set_alpha, 0.25);
    const double element = global[attribute];
    if (Eq(element, 0)) e.call(fn_draw_set_colour, double(e.own.call(fn_make_colour_rgb, 0, 179, 227)));
    if (Eq(element, 1)) e.call(fn_draw_set_colour, double(e.own.call(fn_make_colour_rgb, 255, 5, 76)));
    // An aim of 0 gives 90 facing right and -90 facing left, a level line either way. It starts 24
    // pixels from the arrow point and ends at 640.
    e.line_angle = (e.of(obj_player)[arc_angle] + 90) * e.of(obj_player)[player_dir];
    const double px = e[arc_point_x], py = e[arc_point_y];
    const double sx = sin360(e.own, e.line_angle), cy = cos360(e.own, e.line_angle);
    e.call(fn_draw_line, px + sx * 24, py + cy * 24, px + sx * 640, py + cy * 640);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, kWhite);
}

void VisionDrawOutline(VisionDraw& e) {
    using namespace game::player::player_vision_draw_compose;
    if (e[outline_true]) e[outline] += 2;
    // The counter shows 2, 4 and so on up to 50; 52 is set back to 0 before it is read below, so a
    // flash lasts 25 draws and the ring never gets a negative opacity.
    if (Gt(e[outline], 50)) {
        e[outline] = 0;
        e[outline_true] = 0;
    }
    const double flash = e[outline];
    if (Eq(flash, 2) || Eq(flash, 6)) {
        e.call(fn_gpu_set_fog, 1, double(e[make_colors]), 0, 1);
        e.call(fn_draw_sprite_ext, double(e[bv_sprite_index]), double(e[bv_image_index]), double(e[bv_x]),
               double(e[bv_y]), double(e[bv_image_xscale]), double(e[bv_image_yscale]), 0, kWhite, 1);
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    }
    if (Gt(flash, 0)) OutlineRing(e);
    if (e[stop]) e.call(fn_shader_reset);
}

} // namespace game::player
