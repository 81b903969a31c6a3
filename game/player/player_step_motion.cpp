// The heroine's motion: the sideways move of the frame (knock-back, factors
// of hovering, aiming, swinging, water and the slope climbed last frame,
// plus wind), the arena lock of a boss fight, slope following, the wall
// push-out, and the vertical move with gravity and the ceiling and floor
// push-outs. Moves are made on her position alone; the level collision
// test corrects them afterwards.
//
// Must stay true: the wall push-out takes back exactly the frame's move d
// of row 28 (not the slide's or the back dash's own steps), and pushes her
// at most 10 pixels, ending on a whole-pixel `x`.
#include <initializer_list>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"

using namespace vsl;

namespace game::player::player_step_motion {

// Is any of her four wall probes on one side (`edge` is bbox_right or
// bbox_left) solid? Tested bottom, top, upper body, lower body; the lowest
// sits 8 pixels above her feet, so a lower rise is no wall.
bool WallTouch(Ev& e, const VarCell& edge) {
    const double lowered = e[sliding_box2];
    const double x = e[edge];
    return e.script(vsl_Script_TestCollision, x, e[bv_bbox_bottom] - 8) ||
           e.script(vsl_Script_TestCollision, x, e[bv_bbox_top] + 4 + lowered) ||
           e.script(vsl_Script_TestCollision, x, e[bv_bbox_top] + 16 + lowered * 0.6) ||
           e.script(vsl_Script_TestCollision, x, e[bv_bbox_bottom] - 20);
}

// Takes the frame's move back and pushes her out of the wall one pixel at a
// time, away from it (`away` -1 from a wall on the right).
void WallPush(StepCall& e, const VarCell& edge, double away) {
    e[bv_x] -= e.d;
    e[velocity_A] = 0;
    for (int32_t i = 0; i < 10; ++i) {
        if (!WallTouch(e, edge)) break;
        e[bv_x] += away;
        e[bv_x] = e.call(fn_round, e[bv_x]);
    }
}

// Is either corner of one edge of her box (bbox_top or bbox_bottom) solid?
bool CornerSolid(Ev& e, const VarCell& edge) {
    const double y = e[edge];
    return e.script(vsl_Script_TestCollision, double(e[bv_bbox_right]), y) ||
           e.script(vsl_Script_TestCollision, double(e[bv_bbox_left]), y);
}

} // namespace game::player::player_step_motion

namespace game::player {

// Row 28: the knock-back push, the knocked-down stop and the frame's
// sideways move d (kept for the wall push-out).
bool StepHorizontalMove(StepCall& e) {
    if (Eq(e[stop], 0) && Eq(e[knock_back], 1)) {
        if (Eq(e[super_knockback], 1)) e[velocity_A] = -6 * e[knockback_dir];
        if (Eq(e[super_knockback], 0)) e[velocity_A] = -4 * e[knockback_dir];
    }
    if (Eq(e[down_ignore], 1) && !Eq(e.of(obj_player_vision)[sprite_anim], 89)) e[velocity_A] = 0;
    double hover = 1, bow = 1, swing = 1;
    if (Eq(e[hovering_on], 1) && Eq(e[p_button01], 1)) hover = 0.8;
    if (Eq(e[arc_mode], 1)) bow = 0.4;
    if (Eq(e[ground_D], 0) && Eq(e[attack], 1)) swing = Eq(e[attack_dir], 90) ? 0 : 0.75;
    e.d = e[velocity_A] * e[water_resistance] * hover * bow * swing * (1 - e[sloop] * 0.1) + e[wind_move];
    e[bv_x] += e.d;
    return false;
}

// Row 30: inside a locked arena she stays 8 pixels inside the 640-pixel
// view.
bool StepArenaLock(StepCall& e) {
    if (!Exists(e, obj_scroll) || !e.of(obj_scroll)[wall_mode]) return false;
    const double left = e.of(obj_gauge)[xx];
    if (Lt(e[bv_x], left + 8)) e[bv_x] = left + 8;
    if (Gt(e[bv_x], left + 640 - 8)) e[bv_x] = left + 632;
    return false;
}

// Row 31: keeps her on the floor while she moves along it: pushed a step
// into the floor, lifted back pixel by pixel, put back when the rise is too
// steep. `sloop` is what she climbed beyond the step; the next frame's move
// is slowed by it.
bool StepSlope(StepCall& e) {
    e[sloop] = 0;
    double climbed = 0, step = 4;
    if ((Eq(e[ground_D], 0) && !Eq(e[velocity_A], 0)) || Eq(e[sliding], 1) || Eq(e[platform_move], 1)) {
        const ScriptValue y0 = e[bv_y];
        if (Eq(e[sliding], 1)) step = 6;
        if (Eq(e[back_dash], 1)) step = 6;
        if (Eq(e[dash_mode], 1)) step = 6;
        e[bv_y] += step;
        for (int32_t i = 0; Le(i, 2 * step); ++i) {
            const double bottom = e[bv_bbox_bottom];
            if (!e.script(vsl_Script_TestCollision, double(e[bv_bbox_right]), bottom) &&
                !e.script(vsl_Script_TestCollision, double(e[bv_bbox_left]), bottom) &&
                !e.script(vsl_Script_TestCollision, double(e[bv_x]), bottom))
                break;
            e[bv_y] -= 1;
            climbed += 1;
            e[sloop] += 1;
            if (Ge(climbed, 2 * step - 1)) e[bv_y] = y0;
        }
    }
    e[sloop] -= step;
    if (Lt(e[sloop], 0)) e[sloop] = 0;
    return false;
}

// Row 32: a wall on the right, then on the left, takes the frame's move
// back and pushes her out.
bool StepWallPushOut(StepCall& e) {
    using namespace game::player::player_step_motion;
    if (WallTouch(e, bv_bbox_right)) WallPush(e, bv_bbox_right, -1);
    if (WallTouch(e, bv_bbox_left)) WallPush(e, bv_bbox_left, 1);
    return false;
}

// Row 35: gravity in the air (not while hovering), the fall cap (halved in
// water), the move, and the push-outs: down out of a ceiling (at most 33
// pixels; the rising speed is kept) and up out of the floor while not
// rising (at most 17 pixels, then she stands).
bool StepVerticalMove(StepCall& e) {
    using namespace game::player::player_step_motion;
    if (!Eq(e[ground_D], 0) && Eq(e[hovering_on], 0)) e[gravity_C] += e[gravity_P];
    const double cap = e[gravity_MAX] * e[water_resistance];
    if (Ge(e[gravity_C], cap)) e[gravity_C] = cap;
    e[bv_y] += e[gravity_C];
    e[landing_C] = e[gravity_C];
    if (CornerSolid(e, bv_bbox_top)) {
        int32_t pushed = 0;
        do
            e[bv_y] += 1;
        while (++pushed < 33 && CornerSolid(e, bv_bbox_top));
    }
    if (Ge(e[gravity_C], 0) && CornerSolid(e, bv_bbox_bottom)) {
        int32_t pushed = 0;
        do
            e[bv_y] -= 1;
        while (++pushed < 17 && CornerSolid(e, bv_bbox_bottom));
        e[gravity_C] = 0;
    }
    return false;
}

} // namespace game::player
