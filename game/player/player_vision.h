// player_vision: the heroine's picture. It follows `player` every step,
// plays the pose the game asks for in `sprite_anim`, and in its Draw composes
// her (body, mantle, weapons, bow arm) on `player_surface1`, copies that into
// `player_surface` (which after-images and warps draw), shows the copy with
// her tints and runs the outline flash. It also leaves the arrow point of her
// bow in `arc_point_x`/`arc_point_y` for the player's next Step.
//
// The Draw is one function calling its stages in order (DrawStages in
// player_vision.cpp); the stages share the Draw's context, VisionDraw, and
// pass their results on in it under the names the stages give them.
//
// Reads `player` and `gauge` by object index without testing them: both stand
// beside her wherever she is drawn. Enemies that change her look are read only
// after instance_exists finds them.
#pragma once

#include "game/player/player_cells.h"
#include "game/system/scripts.h"

namespace game::player {

using namespace game::scripts;

// Her picture's variables (the ones player_cells.h has are shared).
extern game::Var sound_true, outline_surf, zanzou_count, hidden, mantle_color, slope, vision_xspan,
    player_surface1, ex_image_speed_on;
// Of the enemies, read here.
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

// The Draw's opening (its context and call-stack record) and its locals, one
// set per frame, named as the stages name them. Her drawing asks its angles,
// colours, directions and surfaces with her picture as its own other
// (`own`); the drawing itself goes with the Draw's other.
struct VisionDraw : Event {
    VisionDraw(CInstance* self_, CInstance* other_, const char* name)
        : Event(self_, other_, name), own(self_, self_) {}
    Ev own;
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
void VisionDrawSetUp(VisionDraw& e);      // alpha, stun stars, her surface, shake, stop pose
void VisionDrawAnchors(VisionDraw& e);    // bow-aim pieces behind her
void VisionDrawSword(VisionDraw& e);      // the sword behind her
void VisionDrawBody(VisionDraw& e);       // body, mantle, weapons in front
void VisionDrawBowArm(VisionDraw& e);     // the bow arm
void VisionDrawCompose(VisionDraw& e);    // the copy and her on screen with tints
void VisionDrawArrowPoint(VisionDraw& e); // arrow point and aim line
void VisionDrawOutline(VisionDraw& e);    // outline flash and the closing reset

// A surface variable that holds a live surface of the size (remade when
// lost), asked with `own`, her picture as its own other.
double LiveSurface(Ev& own, const VarCell& var, double size);
// One of the four bow-aiming poses.
bool BowPose(double pose);

} // namespace game::player
