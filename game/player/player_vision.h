// player_vision: the heroine's picture. It follows `player` every step,
// plays the pose the game asks for in `sprite_anim`, and in its Draw composes
// her (body, mantle, weapons, bow arm) on `player_surface1`, copies that into
// `player_surface` (which after-images and warps draw), shows the copy with
// her tints and runs the outline flash. It also leaves the arrow point of her
// bow in `arc_point_x`/`arc_point_y` for the player's next Step.
//
// The Draw is one function calling its stages in order (DrawStages in
// player_vision.cpp); the stages pass their results on in VisionDraw, under
// the names the stages give them.
//
// Reads `player` and `gauge` by object index without testing them: both stand
// beside her wherever she is drawn. Enemies that change her look are read only
// after instance_exists finds them.
#pragma once

#include "game/player/player_cells.h"
#include "game/system/scripts.h"

namespace game::player {

using namespace game::scripts;

using game::scripts::fn_asset_get_index;
using game::scripts::fn_draw_sprite_ext;
using game::scripts::fn_point_direction;

// Her picture's variables (pv_ ones; pvn_ of player_cells.h are shared).
extern game::Var sound_true, outline_surf, zanzou_count, hidden, mantle_color, slope, vision_xspan,
    player_surface1, stun_count, ex_image_speed_on;
// Of the player, the gauge and the enemies, read here.
extern game::Var side_span;
// Built-ins of her drawing.
extern game::Builtin fn_sprite_get_name, fn_max;

constexpr double kWhite = 16777215;
constexpr double kBlack = 0;
constexpr double kBmNormal = 0;
constexpr double kBmAdd = 1;
// Her surfaces: the picture and its copy, and the outline ring's.
constexpr double kSurfaceSize = 256;
constexpr double kOutlineSize = 128;

// The Draw's locals, one set per frame, named as the stages name them.
struct VisionDraw {
    CInstance* self;
    CInstance* other;
    // set-up (hit shake, aim pivot, stop pose)
    double vis_alpha = 0, star_turn = 0, base_x = 128, hero_y = 128, aim_angle = 0, aim_dx = 0, aim_dy = 0,
           bob_y = 0, hero_x = 128;
    bool stop_pose = false;
    // the pieces at the turning anchors and the bow frames
    double anchor_x[3] = {}, anchor_y[3] = {}, anchor_dir[3] = {}, anchor_len[3] = {};
    double bow_frame_a = 0, bow_frame_b = 0;
    // the sword
    double sword_frame_a = 0, sword_frame_b = 0, sword_reach = 0, tip_reach = 0, sword_dx = 0, sword_dy = 0;
    // body and mantle
    double body_blend = kWhite, mantle_sprite = -1;
    // bow arm and arrow point
    double bow_angle = 0, bow_len = 0, bow_x = 0, bow_y = 0, line_angle = 0;
    // composition
    double draw_color = kWhite, outline_w = 1;
};

// The stages, in the Draw's order.
void VisionDrawSetUp(VisionDraw& d);      // alpha, stun stars, her surface, shake, stop pose
void VisionDrawAnchors(VisionDraw& d);    // bow-aim pieces behind her
void VisionDrawSword(VisionDraw& d);      // the sword behind her
void VisionDrawBody(VisionDraw& d);       // body, mantle, weapons in front
void VisionDrawBowArm(VisionDraw& d);     // the bow arm
void VisionDrawCompose(VisionDraw& d);    // the copy and her on screen with tints
void VisionDrawArrowPoint(VisionDraw& d); // arrow point and aim line
void VisionDrawOutline(VisionDraw& d);    // outline flash and the closing reset

// Helpers of the stages.
inline double Sin360(CInstance* self, double degrees) {
    return Num(CallScript(vsl_Script_sin360, self, self, Real(degrees)));
}
inline double Cos360(CInstance* self, double degrees) {
    return Num(CallScript(vsl_Script_cos360, self, self, Real(degrees)));
}
inline double Colour(CInstance* self, double r, double g, double b) {
    return Num(Call(self, self, fn_make_colour_rgb, Real(r), Real(g), Real(b)));
}
// A player's or the gauge's variable, by object index.
inline double PlayerOf(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    return e.of(obj_player)[var];
}
inline double GaugeColourChange(CInstance* self) {
    Ev e(self, nullptr);
    return e.of(obj_gauge)[gauge_color_change];
}
// draw_sprite_ext with every argument a number.
void SpriteExt(VisionDraw& d, double sprite, double frame, double x, double y, double xscale, double yscale,
               double angle, double colour, double alpha);
// A surface variable that holds a live surface of the size (remade when lost).
double LiveSurface(CInstance* self, const VarCell& var, double size);
// One of the four bow-aiming poses.
bool BowPose(double pose);

} // namespace game::player
