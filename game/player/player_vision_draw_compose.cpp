// Her Draw, closing stages: the bow arm turned to the aim, the copy of her
// surface (through the status shader while poisoned or burning), her picture
// on screen with the poison and burn tints, the arrow point her next shot
// leaves from and the aim line, then the outline flash (a silhouette blink
// and a growing, fading ring in the flash colour).
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_vision.h"

namespace game::player {

namespace vision_compose {

game::Var player_dir("player_dir"), arc_angle("arc_angle"), arrow_shot("arrow_shot"),
    player_poison("player_poison"), fire_damage("fire_damage"), fire_damage_count("fire_damage_count");

constexpr double kStatusShader = 1;

// A fixed offset turned with the aim: its direction and length, mirrored by
// her facing.
void AimOffset(VisionDraw& d, double dx, double dy) {
    CInstance* self = d.self;
    const double f = Eq(PlayerOf(self, player_dir), 1) ? 1 : -1;
    d.bow_angle = Num(Call(self, self, fn_point_direction, Real(0), Real(0), Real(dx * f), Real(dy)));
    d.bow_len = Num(Call(self, self, fn_point_distance, Real(0), Real(0), Real(dx * f), Real(dy)));
}

void Fog(VisionDraw& d, bool on, double colour, double start, double end) {
    Call(d.self, d.other, fn_gpu_set_fog, Real(on ? 1 : 0), Real(colour), Real(start), Real(end));
}
void Blend(VisionDraw& d, double mode) {
    Call(d.self, d.other, fn_gpu_set_blendmode, Real(mode));
}
void Surface(VisionDraw& d, const VarCell& surface, double x, double y, double scale, double colour,
             double alpha) {
    Call(d.self, d.other, fn_draw_surface_ext, Get(d.self, surface), Real(x), Real(y), Real(scale),
         Real(scale), Real(0), Real(colour), Real(alpha));
}
bool PlayerSet(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    return Truthy(e.of(obj_player)[var]);
}

// The outline ring: the body drawn in the flash colour on the eight
// neighbours of the centre, then black over the centre, leaving a rim.
void OutlineRing(VisionDraw& d) {
    CInstance* self = d.self;
    const double ring = LiveSurface(self, outline_surf, kOutlineSize);
    Call(self, d.other, fn_surface_set_target, Real(ring));
    Call(self, d.other, fn_draw_set_alpha, Real(1));
    Call(self, d.other, fn_draw_set_colour, Real(kBlack));
    Call(self, d.other, fn_draw_rectangle, Real(0), Real(0), Real(128), Real(128), Real(0));
    Call(self, d.other, fn_draw_set_colour, Real(kWhite));
    d.outline_w = 1;
    Fog(d, true, Of(self, make_colors), 0, 1);
    const double pose = Of(self, bv_sprite_index), frame = Of(self, bv_image_index);
    const double xs = Of(self, bv_image_xscale), ys = Of(self, bv_image_yscale),
                 angle = Of(self, bv_image_angle);
    const double w = d.outline_w;
    const auto body = [&](double px, double py) {
        SpriteExt(d, pose, frame, px, py, xs, ys, angle, kWhite, 1);
    };
    for (double i = 0; Le(i, w); i += 1)
        body(64 - w + i, 64 - w);
    for (double i = 0; Le(i, w); i += 1)
        body(64 + w, 64 - w + i);
    for (double i = 0; Le(i, w); i += 1)
        body(64 + w - i, 64 + w);
    for (double i = 0; Le(i, w); i += 1)
        body(64 - w, 64 + w - i);
    Fog(d, true, kBlack, 0, 1);
    body(64, 64);
    Call(self, d.other, fn_surface_reset_target);
    Fog(d, false, kWhite, 0, 0);
    const double flash = Of(self, outline), k = 1 + flash * 0.01;
    Blend(d, kBmAdd);
    Surface(d, outline_surf, Of(self, bv_x) - k * 64, Of(self, bv_y) - k * 64, k, kWhite, 1 - flash * 0.02);
    Blend(d, kBmNormal);
}

} // namespace vision_compose

void VisionDrawBowArm(VisionDraw& d) {
    using namespace vision_compose;
    CInstance* self = d.self;
    const double pose = Of(self, bv_sprite_index);
    if (d.stop_pose || !BowPose(pose)) return;
    const double s = Of(self, bv_image_xscale), blend = Of(self, bv_image_blend), count_ = Of(self, count);
    AimOffset(d, 29, -4);
    d.bow_x = d.hero_x - 1 * s - d.aim_dx + Sin360(self, d.aim_angle + d.bow_angle + 90) * d.bow_len;
    d.bow_y = d.hero_y - d.aim_dy + d.bob_y + Cos360(self, d.aim_angle + d.bow_angle + 90) * d.bow_len;
    SpriteExt(d, 110, 0, d.hero_x - 1 * s, d.hero_y - 9 + d.bob_y * 0.75, s, 1, d.aim_angle * 0.5, blend, 1);
    const double pivotX = d.hero_x - 1 * s - d.aim_dx, pivotY = d.hero_y - d.aim_dy + d.bob_y;
    const bool drawn = PlayerSet(self, arrow_shot);
    const double armFrame = drawn ? count_ : std::trunc(count_ * 0.1);
    SpriteExt(d, 388, drawn ? d.bow_frame_b : d.bow_frame_a, d.bow_x, d.bow_y, s, 1, d.aim_angle, kWhite, 1);
    SpriteExt(d, drawn ? 122 : 111, armFrame, pivotX, pivotY, s, 1, d.aim_angle, blend, 1);
    SpriteExt(d, drawn ? 123 : 112, armFrame, pivotX, pivotY, s, 1, d.aim_angle, Of(self, mantle_color),
              GaugeColourChange(self));
}

void VisionDrawCompose(VisionDraw& d) {
    using namespace vision_compose;
    CInstance* self = d.self;
    CInstance* other = d.other;
    const double x = Of(self, bv_x), y = Of(self, bv_y);
    // The copy the effects draw: her surface, through the status shader.
    Call(self, other, fn_surface_reset_target);
    const double copy = LiveSurface(self, player_surface, kSurfaceSize);
    Call(self, other, fn_surface_set_target, Real(copy));
    Call(self, other, fn_draw_clear_alpha, Real(kWhite), Real(0));
    const bool poisoned = PlayerSet(self, player_poison);
    if (poisoned || (Flag(self, stop) && Exists(self, obj_NSenemy_0_009)) || PlayerSet(self, fire_damage))
        Call(self, other, fn_shader_set, Real(kStatusShader));
    Surface(d, player_surface1, 0, 0, 1, kWhite, 1);
    Call(self, other, fn_shader_reset);
    Call(self, other, fn_surface_reset_target);

    // Her on screen with the tints.
    d.draw_color = kWhite;
    if (poisoned) d.draw_color = Colour(self, 175, 52, 255);
    const bool ghost = Exists(self, obj_after_effect_ob4);
    if (ghost) {
        const double pale =
            Eq(Global(attribute), 1) ? Colour(self, 255, 238, 179) : Colour(self, 215, 228, 255);
        Fog(d, true, pale, 0, 1);
        d.vis_alpha = 0.5;
    }
    Surface(d, player_surface, x - 128, y - 128, 1, d.draw_color, d.vis_alpha);
    if (PlayerSet(self, player_poison))
        Surface(d, player_surface1, x - 128, y - 128, 1, kWhite, 0.5 * d.vis_alpha);
    if (PlayerSet(self, fire_damage)) {
        Fog(d, true, Colour(self, 255, 120, 23), 0, 1);
        Blend(d, kBmAdd);
        Surface(d, player_surface1, x - 128, y - 128, 1, d.draw_color, 1);
        Blend(d, kBmNormal);
        Fog(d, false, kWhite, 0, 0);
        const double pulse = 0.25 + 0.25 * Sin360(self, PlayerOf(self, fire_damage_count) * 30);
        Surface(d, player_surface1, x - 128, y - 128, 1, kWhite, pulse * d.vis_alpha);
    }
    if (ghost) Fog(d, false, kWhite, 0, 0);
}

void VisionDrawArrowPoint(VisionDraw& d) {
    using namespace vision_compose;
    CInstance* self = d.self;
    const double x = Of(self, bv_x), y = Of(self, bv_y), s = Of(self, bv_image_xscale);
    d.hero_x = x;
    AimOffset(d, 22, -6);
    Put(self, arc_point_x, x - 1 * s - d.aim_dx + Sin360(self, d.aim_angle + d.bow_angle + 90) * d.bow_len);
    Put(self, arc_point_y, y - d.aim_dy + d.bob_y + Cos360(self, d.aim_angle + d.bow_angle + 90) * d.bow_len);
    if (d.stop_pose || PlayerSet(self, arrow_shot) || !BowPose(Of(self, bv_sprite_index))) return;
    Call(self, d.other, fn_draw_set_alpha, Real(0.25));
    const double element = Global(attribute);
    if (Eq(element, 0)) Call(self, d.other, fn_draw_set_colour, Real(Colour(self, 0, 179, 227)));
    if (Eq(element, 1)) Call(self, d.other, fn_draw_set_colour, Real(Colour(self, 255, 5, 76)));
    d.line_angle = (PlayerOf(self, arc_angle) + 90) * PlayerOf(self, player_dir);
    const double px = Of(self, arc_point_x), py = Of(self, arc_point_y);
    const double sx = Sin360(self, d.line_angle), cy = Cos360(self, d.line_angle);
    Call(self, d.other, fn_draw_line, Real(px + sx * 24), Real(py + cy * 24), Real(px + sx * 640),
         Real(py + cy * 640));
    Call(self, d.other, fn_draw_set_alpha, Real(1));
    Call(self, d.other, fn_draw_set_colour, Real(kWhite));
}

void VisionDrawOutline(VisionDraw& d) {
    using namespace vision_compose;
    CInstance* self = d.self;
    if (Flag(self, outline_true)) Add(self, outline, 2);
    if (Gt(Of(self, outline), 50)) {
        Put(self, outline, 0);
        Put(self, outline_true, 0);
    }
    const double outline_ = Of(self, outline);
    if (Eq(outline_, 2) || Eq(outline_, 6)) {
        Fog(d, true, Of(self, make_colors), 0, 1);
        SpriteExt(d, Of(self, bv_sprite_index), Of(self, bv_image_index), Of(self, bv_x), Of(self, bv_y),
                  Of(self, bv_image_xscale), Of(self, bv_image_yscale), 0, kWhite, 1);
        Fog(d, false, kWhite, 0, 0);
    }
    if (Gt(outline_, 0)) OutlineRing(d);
    if (Flag(self, stop)) Call(self, d.other, fn_shader_reset);
}

} // namespace game::player
