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
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_slide {

// Is any of the six side probes solid with her box moved dx sideways?
// Tested right low, right high, right middle, then the same on the left.
bool SidesSolid(Ev& e, double dx) {
    const double top = e[bv_bbox_top] + 4 + e[sliding_box2];
    const double bottom = e[bv_bbox_bottom];
    for (const VarCell* edge : {&bv_bbox_right, &bv_bbox_left}) {
        const double x = e[*edge] + dx;
        if (e.script(vsl_Script_TestCollision, x, bottom - 8) || e.script(vsl_Script_TestCollision, x, top) ||
            e.script(vsl_Script_TestCollision, x, bottom - 24))
            return true;
    }
    return false;
}

// The fire sparks thrown ahead on the drill slide's 4th, 7th and 12th steps.
void DrillBurst(Ev& e, double step) {
    const double facing = e[player_dir], x = e[bv_x], y = e[bv_y];
    const double depth = e.of(obj_player_vision)[bv_depth] - 1;
    if (Eq(step, 4)) {
        const int32_t spark = e.create(x + 32 * facing, y - 22, depth, obj_player_bullet_effect2);
        e.of(spark)[dir] = -90 + 80 * facing;
        e.of(spark)[bv_sprite_index] = 142;
        e.of(spark)[bv_image_xscale] = facing;
        e.of(spark)[move_speed] = 5;
    } else if (Eq(step, 7) || Eq(step, 12)) {
        const bool first = Eq(step, 7);
        const int32_t spark = e.create(x, y - (first ? 24 : 20), depth, obj_player_bullet_effect2);
        e.of(spark)[dir] = -90 + 90 * facing;
        e.of(spark)[bv_image_yscale] = first ? 1 : 0.75;
        e.of(spark)[bv_sprite_index] = first ? 444 : 445;
        e.of(spark)[bv_image_angle] = -90 + 90 * facing;
        e.of(spark)[move_speed] = 5;
    }
}

// Crouched, not sliding or drilling, not swinging, jump pressed after a
// release on the ground, and not on a pass-through platform.
bool InputStarts(Ev& e) {
    return Eq(e[crouchdown], 1) && Eq(e[sliding], 0) && Eq(e[p_button01], 1) && Eq(e[jumprelease], 1) &&
           Eq(e[sliding_or_through], 0) && Eq(e[attack], 0) && Eq(e[drill_sliding], 0);
}

// What a start and a restart under a ceiling share.
void Begin(Ev& e) {
    e[sliding] = 1;
    e[sliding_count] = 0;
    e[sliding_friction2] = 0;
    e[jumprelease] = 0;
    e[sliding_box2] = e[sliding_box];
}

void Start(Ev& e) {
    e[skill_invincible] = 0;
    e[drill_out] = 0;
    Begin(e);
    e[sliding_hit] = 0;
    e.call(fn_audio_play_sound, 16, 10, 0);
    e[time_decrease] += 5;
}

double FullLength(Ev& e) {
    return e[sliding_len] + e[sliding_friction];
}

// The end: standing up when her head-room is free, else crouched under the
// ceiling until it is.
void EndTest(Ev& e) {
    const double top = e[bv_bbox_top];
    if (!e.script(vsl_Script_TestCollision, double(e[bv_bbox_right]), top) &&
        !e.script(vsl_Script_TestCollision, double(e[bv_bbox_left]), top)) {
        e[sliding_count] = 0;
        e[sliding] = 0;
        e[sliding_box2] = 0;
        e[sliding_mid] = 0;
        e[jumprelease] = 0;
        e[secondjump] = 1;
    } else {
        e[sliding_mid] = 1;
        e.of(obj_player_vision)[sprite_anim] = 17;
    }
}

void DropThrough(Ev& e) {
    if (Eq(e[p_button_down], 1) && Eq(e[sliding], 0) && Eq(e[p_button01_count], 1) && Eq(e[jumprelease], 1) &&
        Eq(e[sliding_or_through], 1)) {
        e[sliding_or_through] = 2;
        e[jumprelease] = 0;
        // The press is used up: no jump this step.
        e[p_button01] = 0;
    }
    if (!Eq(e[sliding_or_through], 2)) e[sliding_or_through] = 0;
}

void BackDashStart(Ev& e) {
    e[back_dash] = 1;
    e.call(fn_audio_play_sound, 113, 10, 0);
    const CTargetScope vision = e.of(obj_player_vision);
    const int32_t image = e.create(vision[bv_x], vision[bv_y], vision[bv_depth] - 1, obj_after_effect_ob2);
    for (const VarCell* copied : {&bv_sprite_index, &bv_image_index, &bv_image_xscale, &bv_image_yscale})
        e.of(image)[*copied] = vision[*copied];
    e.of(image)[arc_mode] = e[arc_mode];
    e.of(image)[arc_angle] = e[arc_angle];
    Zero(e, {&drill_count, &drill_sliding, &sliding_count, &sliding, &sliding_box2, &sliding_mid});
    e[jumprelease] = 0;
    e[skill_invincible] = 1;
}

void BackDashRun(Ev& e) {
    e[velocity_A] = 0;
    double step = 6;
    e[back_dash_count] += 1;
    const double dashed = e[back_dash_count];
    if (Eq(dashed, 5)) e[skill_invincible] = 0;
    if (Ge(dashed, 10)) step = 6 - (dashed - 10) * 0.5;
    if (Le(step, 1)) {
        e[back_dash] = 0;
        e[back_dash_count] = 0;
    }
    // Tested where she stands; the wall push-out takes her back out of a
    // wall the step has entered.
    if (!SidesSolid(e, 0)) e[bv_x] += Eq(e[player_dir], 1) ? -step : step;
    e.of(obj_player_vision)[sprite_anim] = 130;
}

} // namespace game::player::player_step_slide

namespace game::player {

// Row 24: from a crouch, jump sends her spinning forward, invincible, for
// at least 20 steps; landed after that, she slides on.
bool StepDrillSlide(StepCall& e) {
    using namespace game::player::player_step_slide;
    if (!Eq(global[attribute], 1) || !Ge(global[exaction], 2)) return false;
    if (InputStarts(e)) {
        e[drill_sliding] = 1;
        e[jumprelease] = 0;
        e[skill_invincible] = 1;
        e.call(fn_audio_play_sound, 113, 10, 0);
        e[sliding_box2] = e[sliding_box];
    }
    if (!Eq(e[drill_sliding], 1)) return false;
    e[jumprelease] = 0;
    if (!SidesSolid(e, 0) && !e.of(obj_input_task)[ignore_A]) {
        const double push = e[mouth_water] ? 1.5 : 6;
        e[bv_x] += Eq(e[player_dir], 1) ? push : -push;
    }
    e.of(obj_player_vision)[sprite_anim] = 21;
    e[drill_count] += 1;
    if (Ge(e[drill_count], 20) && Eq(e[ground_D], 0)) {
        e[drill_count] = 0;
        e[drill_sliding] = 0;
        e[drill_out] = 1;
    }
    DrillBurst(e, e[drill_count]);
    return false;
}

// Row 25: the slide's start (crouch and jump, or a drill slide's end), its
// count and pose, its end test, slowing down, a restart under a ceiling,
// and the drop-through of a pass-through platform.
bool StepSlide(StepCall& e) {
    using namespace game::player::player_step_slide;
    if (Ge(global[exaction], 2) && (InputStarts(e) || Eq(e[drill_out], 1))) Start(e);
    if (Eq(e[sliding], 1) && Eq(e[knock_back], 0)) {
        e[sliding_count] += 1;
        e[crouchdown] = 1;
        e.of(obj_player_vision)[sprite_anim] = 19;
    }
    if (Ge(e[sliding_count], FullLength(e)) || Eq(e[knock_back], 1)) EndTest(e);
    if (Ge(e[sliding_count], e[sliding_len]) && Eq(e[sliding_mid], 0))
        e[sliding_friction2] += e[sliding_speed] / e[sliding_friction];
    if (Ge(e[sliding_count], FullLength(e)) && Eq(e[p_button01], 1) && Eq(e[jumprelease], 1)) {
        Begin(e);
        e[sliding_mid] = 0;
        e[sliding_hit] = 0;
        e.call(fn_audio_play_sound, 16, 10, 0);
    }
    DropThrough(e);
    return false;
}

// Row 27: button 07's first step on the ground starts a back dash: an
// after-image, 20 steps away from her facing, immune for the first four.
bool StepBackDash(StepCall& e) {
    using namespace game::player::player_step_slide;
    if (Eq(e[ground_D], 0) && Eq(e[arc_mode], 0) && Eq(e[p_button07_count], 1) && Eq(e[back_dash], 0))
        BackDashStart(e);
    if (Eq(e[back_dash], 1)) BackDashRun(e);
    if (!Eq(e[back_dash], 1) && !Eq(e[drill_sliding], 1)) e[skill_invincible] = 0;
    return false;
}

// Row 29: the slide's step, whole or not at all; it turns backwards once
// the slowing has passed the slide speed (a kick's recoil).
bool StepSlideMotion(StepCall& e) {
    using namespace game::player::player_step_slide;
    if (!Eq(e[sliding_mid], 0) || !Eq(e[sliding], 1)) return false;
    const double d = (e[sliding_speed] - e[sliding_friction2]) * e[water_resistance];
    const double move = Eq(e[player_dir], 1) ? d : -d;
    if (!SidesSolid(e, move)) e[bv_x] += move;
    return false;
}

} // namespace game::player
