// Her low moves along the ground: the drill slide (fire element, row 24),
// the slide and the drop-through of a pass-through platform (row 25, its
// motion row 29) and the back dash (row 27). All three move her by whole
// steps that are either taken or skipped: six probes on her two sides
// (lowered by `sliding_box2` during a slide) must all be free first.
//
// Must stay true: the drill slide clears `jumprelease` every step, so the
// slide's own crouch-and-jump start never applies with the fire element;
// the slide comes from `drill_out`. A slide's timer runs whether or not its
// step was taken.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// Is any of the six side probes solid with her box moved dx sideways?
// Tested right low, right high, right middle, then the same on the left.
bool SlideSidesSolid(StepCall& call, double dx) {
    CInstance* self = call.self;
    const double top = Of(self, bv_bbox_top) + 4 + Of(self, pr_sliding_box2);
    const double bottom = Of(self, bv_bbox_bottom);
    for (const VarCell* edge : {&bv_bbox_right, &bv_bbox_left}) {
        const double x = Of(self, *edge) + dx;
        if (Solid(self, call.other, x, bottom - 8) || Solid(self, call.other, x, top) ||
            Solid(self, call.other, x, bottom - 24))
            return true;
    }
    return false;
}

// The fire sparks thrown ahead on the drill slide's 4th, 7th and 12th steps.
void DrillBurst(StepCall& call, double step) {
    CInstance* self = call.self;
    const double facing = Of(self, pr_player_dir), x = Of(self, bv_x), y = Of(self, bv_y);
    const double depth = Num(GetOf(self, obj_player_vision, bv_depth)) - 1;
    if (Eq(step, 4)) {
        const int32_t spark =
            Create(self, call.other, x + 32 * facing, y - 22, depth, obj_player_bullet_effect2);
        SetOf(spark, dir, Real(-90 + 80 * facing));
        SetOf(spark, bv_sprite_index, Real(142));
        SetOf(spark, bv_image_xscale, Real(facing));
        SetOf(spark, move_speed, Real(5));
    } else if (Eq(step, 7) || Eq(step, 12)) {
        const bool first = Eq(step, 7);
        const int32_t spark =
            Create(self, call.other, x, y - (first ? 24 : 20), depth, obj_player_bullet_effect2);
        SetOf(spark, dir, Real(-90 + 90 * facing));
        SetOf(spark, bv_image_yscale, Real(first ? 1 : 0.75));
        SetOf(spark, bv_sprite_index, Real(first ? 444 : 445));
        SetOf(spark, bv_image_angle, Real(-90 + 90 * facing));
        SetOf(spark, move_speed, Real(5));
    }
}

// Crouched, not sliding or drilling, not swinging, jump pressed after a
// release on the ground, and not on a pass-through platform.
bool SlideInputStarts(CInstance* self) {
    return Is(self, pr_crouchdown, 1) && Is(self, pr_sliding, 0) && Is(self, pr_p_button01, 1) &&
           Is(self, pr_jumprelease, 1) && Is(self, pr_sliding_or_through, 0) && Is(self, pr_attack, 0) &&
           Is(self, pr_drill_sliding, 0);
}

// What a start and a restart under a ceiling share.
void SlideBegin(StepCall& call) {
    CInstance* self = call.self;
    Put(self, pr_sliding, 1);
    Put(self, pr_sliding_count, 0);
    Put(self, pr_sliding_friction2, 0);
    Put(self, pr_jumprelease, 0);
    Set(self, pr_sliding_box2, Get(self, pr_sliding_box));
}

void SlideStart(StepCall& call) {
    CInstance* self = call.self;
    Put(self, pr_skill_invincible, 0);
    Put(self, pr_drill_out, 0);
    SlideBegin(call);
    Put(self, pr_sliding_hit, 0);
    PlaySound(self, call.other, 16);
    Add(self, pr_time_decrease, 5);
}

double SlideFullLength(CInstance* self) {
    Ev e(self, nullptr);
    return e[pr_sliding_len] + e[pr_sliding_friction];
}

// The end: standing up when her head-room is free, else crouched under the
// ceiling until it is.
void SlideEndTest(StepCall& call) {
    CInstance* self = call.self;
    const double top = Of(self, bv_bbox_top);
    if (!Solid(self, call.other, Of(self, bv_bbox_right), top) &&
        !Solid(self, call.other, Of(self, bv_bbox_left), top)) {
        Put(self, pr_sliding_count, 0);
        Put(self, pr_sliding, 0);
        Put(self, pr_sliding_box2, 0);
        Put(self, pr_sliding_mid, 0);
        Put(self, pr_jumprelease, 0);
        Put(self, pr_secondjump, 1);
    } else {
        Put(self, pr_sliding_mid, 1);
        SetPose(17);
    }
}

void SlideDropThrough(CInstance* self) {
    Ev e(self, nullptr);
    if (Is(self, pr_p_button_down, 1) && Is(self, pr_sliding, 0) && Is(self, pr_p_button01_count, 1) &&
        Is(self, pr_jumprelease, 1) && Is(self, pr_sliding_or_through, 1)) {
        e[pr_sliding_or_through] = 2;
        e[pr_jumprelease] = 0;
        // The press is used up: no jump this step.
        e[pr_p_button01] = 0;
    }
    if (!Is(self, pr_sliding_or_through, 2)) e[pr_sliding_or_through] = 0;
}

void BackDashStart(StepCall& call) {
    CInstance* self = call.self;
    Put(self, pr_back_dash, 1);
    PlaySound(self, call.other, 113);
    const int32_t image = Create(self, call.other, Num(GetOf(self, obj_player_vision, bv_x)),
                                 Num(GetOf(self, obj_player_vision, bv_y)),
                                 Num(GetOf(self, obj_player_vision, bv_depth)) - 1, obj_after_effect_ob2);
    for (const VarCell* copied : {&bv_sprite_index, &bv_image_index, &bv_image_xscale, &bv_image_yscale})
        SetOf(image, *copied, GetOf(self, obj_player_vision, *copied));
    SetOf(image, pr_arc_mode, Get(self, pr_arc_mode));
    SetOf(image, pr_arc_angle, Get(self, pr_arc_angle));
    for (const game::Var* cleared : {&pr_drill_count, &pr_drill_sliding, &pr_sliding_count, &pr_sliding,
                                     &pr_sliding_box2, &pr_sliding_mid})
        Put(self, *cleared, 0);
    Put(self, pr_jumprelease, 0);
    Put(self, pr_skill_invincible, 1);
}

void BackDashRun(StepCall& call) {
    CInstance* self = call.self;
    Put(self, pr_velocity_A, 0);
    double step = 6;
    Add(self, pr_back_dash_count, 1);
    const double count = Of(self, pr_back_dash_count);
    if (Eq(count, 5)) Put(self, pr_skill_invincible, 0);
    if (Ge(count, 10)) step = 6 - (count - 10) * 0.5;
    if (Le(step, 1)) {
        Put(self, pr_back_dash, 0);
        Put(self, pr_back_dash_count, 0);
    }
    // Tested where she stands; the wall push-out takes her back out of a
    // wall the step has entered.
    if (!SlideSidesSolid(call, 0)) Add(self, bv_x, Is(self, pr_player_dir, 1) ? -step : step);
    SetPose(130);
}

} // namespace

// Row 24: from a crouch, jump sends her spinning forward, invincible, for
// at least 20 steps; landed after that, she slides on.
bool StepDrillSlide(StepCall& call) {
    CInstance* self = call.self;
    if (!Eq(Global(attribute), 1) || !Ge(Global(exaction), 2)) return false;
    if (SlideInputStarts(self)) {
        Put(self, pr_drill_sliding, 1);
        Put(self, pr_jumprelease, 0);
        Put(self, pr_skill_invincible, 1);
        PlaySound(self, call.other, 113);
        Set(self, pr_sliding_box2, Get(self, pr_sliding_box));
    }
    if (!Is(self, pr_drill_sliding, 1)) return false;
    Put(self, pr_jumprelease, 0);
    if (!SlideSidesSolid(call, 0) && !Truthy(GetOf(self, obj_input_task, ignore_A))) {
        const double push = Flag(self, pr_mouth_water) ? 1.5 : 6;
        Add(self, bv_x, Is(self, pr_player_dir, 1) ? push : -push);
    }
    SetPose(21);
    Add(self, pr_drill_count, 1);
    if (Ge(Of(self, pr_drill_count), 20) && Is(self, pr_ground_D, 0)) {
        Put(self, pr_drill_count, 0);
        Put(self, pr_drill_sliding, 0);
        Put(self, pr_drill_out, 1);
    }
    DrillBurst(call, Of(self, pr_drill_count));
    return false;
}

// Row 25: the slide's start (crouch and jump, or a drill slide's end), its
// count and pose, its end test, slowing down, a restart under a ceiling,
// and the drop-through of a pass-through platform.
bool StepSlide(StepCall& call) {
    CInstance* self = call.self;
    if (Ge(Global(exaction), 2) && (SlideInputStarts(self) || Is(self, pr_drill_out, 1))) SlideStart(call);
    if (Is(self, pr_sliding, 1) && Is(self, pr_knock_back, 0)) {
        Add(self, pr_sliding_count, 1);
        Put(self, pr_crouchdown, 1);
        SetPose(19);
    }
    if (Ge(Of(self, pr_sliding_count), SlideFullLength(self)) || Is(self, pr_knock_back, 1))
        SlideEndTest(call);
    if (Ge(Of(self, pr_sliding_count), Of(self, pr_sliding_len)) && Is(self, pr_sliding_mid, 0))
        Add(self, pr_sliding_friction2, Of(self, pr_sliding_speed) / Of(self, pr_sliding_friction));
    if (Ge(Of(self, pr_sliding_count), SlideFullLength(self)) && Is(self, pr_p_button01, 1) &&
        Is(self, pr_jumprelease, 1)) {
        SlideBegin(call);
        Put(self, pr_sliding_mid, 0);
        Put(self, pr_sliding_hit, 0);
        PlaySound(self, call.other, 16);
    }
    SlideDropThrough(self);
    return false;
}

// Row 27: button 07's first step on the ground starts a back dash: an
// after-image, 20 steps away from her facing, immune for the first four.
bool StepBackDash(StepCall& call) {
    CInstance* self = call.self;
    if (Is(self, pr_ground_D, 0) && Is(self, pr_arc_mode, 0) && Is(self, pr_p_button07_count, 1) &&
        Is(self, pr_back_dash, 0))
        BackDashStart(call);
    if (Is(self, pr_back_dash, 1)) BackDashRun(call);
    if (!Is(self, pr_back_dash, 1) && !Is(self, pr_drill_sliding, 1)) Put(self, pr_skill_invincible, 0);
    return false;
}

// Row 29: the slide's step, whole or not at all; it turns backwards once
// the slowing has passed the slide speed (a kick's recoil).
bool StepSlideMotion(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_sliding_mid, 0) || !Is(self, pr_sliding, 1)) return false;
    const double d =
        (Of(self, pr_sliding_speed) - Of(self, pr_sliding_friction2)) * Of(self, pr_water_resistance);
    const double move = Is(self, pr_player_dir, 1) ? d : -d;
    if (!SlideSidesSolid(call, move)) Add(self, bv_x, move);
    return false;
}

} // namespace game::player
