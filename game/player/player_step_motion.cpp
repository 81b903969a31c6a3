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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"

namespace game::player {

namespace {

// Is any of her four wall probes on one side (`edge` is bbox_right or
// bbox_left) solid? Tested bottom, top, upper body, lower body; the lowest
// sits 8 pixels above her feet, so a lower rise is no wall.
bool MotionWallTouch(StepCall& call, const VarCell& edge) {
    CInstance* self = call.self;
    const double lowered = Of(self, pr_sliding_box2);
    const double x = Of(self, edge);
    return Solid(self, call.other, x, Of(self, bv_bbox_bottom) - 8) ||
           Solid(self, call.other, x, Of(self, bv_bbox_top) + 4 + lowered) ||
           Solid(self, call.other, x, Of(self, bv_bbox_top) + 16 + lowered * 0.6) ||
           Solid(self, call.other, x, Of(self, bv_bbox_bottom) - 20);
}

// Takes the frame's move back and pushes her out of the wall one pixel at a
// time, away from it (`away` -1 from a wall on the right).
void MotionWallPush(StepCall& call, const VarCell& edge, double away) {
    CInstance* self = call.self;
    Add(self, bv_x, -call.d);
    Put(self, pr_velocity_A, 0);
    for (int32_t i = 0; i < 10; ++i) {
        if (!MotionWallTouch(call, edge)) break;
        Add(self, bv_x, away);
        Set(self, bv_x, Call(self, call.other, fn_round, Get(self, bv_x)));
    }
}

// Is either corner of one edge of her box (bbox_top or bbox_bottom) solid?
bool MotionCornerSolid(StepCall& call, const VarCell& edge) {
    CInstance* self = call.self;
    const double y = Of(self, edge);
    return Solid(self, call.other, Of(self, bv_bbox_right), y) ||
           Solid(self, call.other, Of(self, bv_bbox_left), y);
}

} // namespace

// Row 28: the knock-back push, the knocked-down stop and the frame's
// sideways move d (kept for the wall push-out).
bool StepHorizontalMove(StepCall& call) {
    CInstance* self = call.self;
    if (Is(self, pr_stop, 0) && Is(self, pr_knock_back, 1)) {
        if (Is(self, pr_super_knockback, 1)) Put(self, pr_velocity_A, -6 * Of(self, pr_knockback_dir));
        if (Is(self, pr_super_knockback, 0)) Put(self, pr_velocity_A, -4 * Of(self, pr_knockback_dir));
    }
    if (Is(self, pr_down_ignore, 1) && !Eq(Pose(self), 89)) Put(self, pr_velocity_A, 0);
    double hover = 1, bow = 1, swing = 1;
    if (Is(self, pr_hovering_on, 1) && Is(self, pr_p_button01, 1)) hover = 0.8;
    if (Is(self, pr_arc_mode, 1)) bow = 0.4;
    if (Is(self, pr_ground_D, 0) && Is(self, pr_attack, 1)) swing = Is(self, pr_attack_dir, 90) ? 0 : 0.75;
    call.d = Of(self, pr_velocity_A) * Of(self, pr_water_resistance) * hover * bow * swing *
                 (1 - Of(self, pr_sloop) * 0.1) +
             Of(self, pr_wind_move);
    Add(self, bv_x, call.d);
    return false;
}

// Row 30: inside a locked arena she stays 8 pixels inside the 640-pixel
// view.
bool StepArenaLock(StepCall& call) {
    CInstance* self = call.self;
    if (!Exists(self, obj_scroll) || !Truthy(GetOf(self, obj_scroll, wall_mode))) return false;
    const double left = Num(GetOf(self, obj_gauge, xx));
    if (Lt(Of(self, bv_x), left + 8)) Put(self, bv_x, left + 8);
    if (Gt(Of(self, bv_x), left + 640 - 8)) Put(self, bv_x, left + 632);
    return false;
}

// Row 31: keeps her on the floor while she moves along it: pushed a step
// into the floor, lifted back pixel by pixel, put back when the rise is too
// steep. `sloop` is what she climbed beyond the step; the next frame's move
// is slowed by it.
bool StepSlope(StepCall& call) {
    CInstance* self = call.self;
    Put(self, pr_sloop, 0);
    double climbed = 0, step = 4;
    if ((Is(self, pr_ground_D, 0) && !Is(self, pr_velocity_A, 0)) || Is(self, pr_sliding, 1) ||
        Is(self, pr_platform_move, 1)) {
        const ScriptValue y0 = Get(self, bv_y);
        if (Is(self, pr_sliding, 1)) step = 6;
        if (Is(self, pr_back_dash, 1)) step = 6;
        if (Is(self, pr_dash_mode, 1)) step = 6;
        Add(self, bv_y, step);
        for (int32_t i = 0; Le(i, 2 * step); ++i) {
            const double bottom = Of(self, bv_bbox_bottom);
            if (!Solid(self, call.other, Of(self, bv_bbox_right), bottom) &&
                !Solid(self, call.other, Of(self, bv_bbox_left), bottom) &&
                !Solid(self, call.other, Of(self, bv_x), bottom))
                break;
            Add(self, bv_y, -1);
            climbed += 1;
            Add(self, pr_sloop, 1);
            if (Ge(climbed, 2 * step - 1)) Set(self, bv_y, y0);
        }
    }
    Add(self, pr_sloop, -step);
    if (Lt(Of(self, pr_sloop), 0)) Put(self, pr_sloop, 0);
    return false;
}

// Row 32: a wall on the right, then on the left, takes the frame's move
// back and pushes her out.
bool StepWallPushOut(StepCall& call) {
    if (MotionWallTouch(call, bv_bbox_right)) MotionWallPush(call, bv_bbox_right, -1);
    if (MotionWallTouch(call, bv_bbox_left)) MotionWallPush(call, bv_bbox_left, 1);
    return false;
}

// Row 35: gravity in the air (not while hovering), the fall cap (halved in
// water), the move, and the push-outs: down out of a ceiling (at most 33
// pixels; the rising speed is kept) and up out of the floor while not
// rising (at most 17 pixels, then she stands).
bool StepVerticalMove(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_ground_D, 0) && Is(self, pr_hovering_on, 0))
        Add(self, pr_gravity_C, Of(self, pr_gravity_P));
    const double cap = Of(self, pr_gravity_MAX) * Of(self, pr_water_resistance);
    if (Ge(Of(self, pr_gravity_C), cap)) Put(self, pr_gravity_C, cap);
    Add(self, bv_y, Of(self, pr_gravity_C));
    Set(self, pr_landing_C, Get(self, pr_gravity_C));
    if (MotionCornerSolid(call, bv_bbox_top)) {
        int32_t pushed = 0;
        do
            Add(self, bv_y, 1);
        while (++pushed < 33 && MotionCornerSolid(call, bv_bbox_top));
    }
    if (Ge(Of(self, pr_gravity_C), 0) && MotionCornerSolid(call, bv_bbox_bottom)) {
        int32_t pushed = 0;
        do
            Add(self, bv_y, -1);
        while (++pushed < 17 && MotionCornerSolid(call, bv_bbox_bottom));
        Put(self, pr_gravity_C, 0);
    }
    return false;
}

} // namespace game::player
