// NSdestroy_0_020, the leaping fighter's defeat (stage 0). After the shared
// explosion chain and final blast (common/defeat_sequence.h) the beaten
// fighter hangs in the air for 40 steps, drops in an arc to the arena floor
// drifting away from the heroine, lands, says its two lines ("#s06", then,
// after the window is closed, "#s07" with a mark over its head), and runs
// off the screen; once it is 64 pixels out of view the stage is handed back
// with "bgm00". While `camera_vs` is 1 the stage controller holds the camera
// midway between the heroine and `scroll_x`, the body's x until it runs.
//
// Stages after the blast, by `interval`, `drop` and `landing`:
//   wait     `interval_count` 1..40, then the fall starts (sprite 531);
//   fall     `drop_rot` +3 a step to 180: a straight descent to the floor
//            with an 80-pixel hop, the drift stopping 12 pixels from a wall;
//   landed   `landing_count` counts to 90, which opens "#s06";
//   talk     `ivent00a` 1: `ivent00b` counts while no window is open; 30 to
//            49 fade the mark in, 60 opens "#s07", from 70 it fades out and
//            the event ends with `landing_count` 110;
//   run      at `landing_count` 150, speed 1 ... 6 away from the heroine.
// With `bosslash_mode` set it ends on the first step of the wait.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSdestroy_0_020 {

constexpr double kFallPose = 531, kLanding = 544, kLanded = 545, kTalk = 546, kTalking = 547, kRunPose = 535,
                 kMark = 390;
constexpr double kLandingSound = 17;
constexpr double kView = 640, kOutOfView = 64;

void Pose(Ev& e, double sprite) {
    e[bv_sprite_index] = sprite;
    e[bv_image_index] = 0;
}
// A pose that plays once turns into the one that follows it.
void Played(Ev& e, double from, double to) {
    if (Eq(e[bv_sprite_index], from) && Ge(e[bv_image_index], e[bv_image_number] - 0.5)) Pose(e, to);
}

// The wait after the blast: 40 steps, then the fall turned away from her.
void Wait(Ev& e) {
    if (e[bosslash_mode]) e.call(fn_instance_destroy);
    e[interval_count] += 1;
    if (!Ge(e[interval_count], 40)) return;
    e[drop] = 1;
    Pose(e, kFallPose);
    e.script(vsl_Script_enemy_direction);
    e[start_y] = double(e[bv_y]);
    e[bv_image_xscale] = -e[bv_image_xscale];
}

// On the floor, first time and every step after: the sound, the landing
// pose with its puff and shake, the heroine turned, then facing her.
void Landing(Ev& e) {
    if (Eq(e[landing], 0)) PlaySound(e, kLandingSound);
    e[landing] = 1;
    e[bv_y] = double(e[y_set_bottom]);
    if (Eq(e[bv_sprite_index], kFallPose)) {
        Pose(e, kLanding);
        e[bv_image_speed] = 1;
        e[bv_image_xscale] = -e[bv_image_xscale];
        e.script(vsl_Script_window_shake, 1);
        e.create(e[bv_x], e[bv_y] + 32, 0, obj_smoke);
        e.of(obj_player)[player_dir] = double(e[bv_image_xscale]);
    }
    e.script(vsl_Script_enemy_direction);
}

void Fall(Ev& e) {
    const bool landed = Eq(e[landing], 1);
    if (!landed && Lt(e[drop_rot], 180)) {
        e[drop_rot] += 3;
        const double rot = e[drop_rot], from = e[start_y];
        const double to = e[y_set_bottom];
        e[bv_y] = from + ((to - from) / 180) * rot - 80 * sin360(e, rot);
        if (Eq(e[bv_sprite_index], kFallPose)) e[bv_image_index] = 0.122222222222222 * rot;
    }
    if (!landed) {
        const double x = e[bv_x];
        if (Eq(e[bv_image_xscale], 1)) {
            if (Ge(x, e[x_set_left] + 12)) e[bv_x] = x - 3;
        } else if (Le(x, e[x_set_right] - 12)) {
            e[bv_x] = x + 3;
        }
    }
    if (Ge(e[drop_rot], 180)) Landing(e);
}

// The two-line talk, paced by the heroine closing the windows.
void Talk(Ev& e) {
    if (!Exists(e.self, obj_textbox)) {
        e[ivent00b] += 1;
        const double clock = e[ivent00b];
        if (Eq(clock, 1)) e[bv_sprite_index] = kTalk;
        if (Ge(clock, 30) && Lt(clock, 70) && Lt(e[ivent00c], 1)) e[ivent00c] += 0.05;
        if (Eq(clock, 60)) e.script(vsl_Script_message_create, "#s07");
    }
    if (!Ge(e[ivent00b], 70)) return;
    if (Le(e[ivent00c], 0)) {
        e[ivent00a] = 0;
        e[landing_count] = 110;
    } else {
        e[ivent00c] += -0.1;
    }
}

// Away from the heroine, faster each step up to 6; out of view, the stage
// goes back to play.
void Run(Ev& e) {
    if (Eq(e[bv_sprite_index], kTalk) || Eq(e[bv_sprite_index], kTalking)) Pose(e, kRunPose);
    if (Lt(e[move_speed], 6)) e[move_speed] += 1;
    const double speed = e[move_speed];
    if (Lt(e.of(obj_player)[bv_x], e[bv_x])) {
        e[bv_x] += speed;
        e[bv_image_xscale] = -1;
    } else {
        e[bv_x] += -speed;
        e[bv_image_xscale] = 1;
    }
    const double x = e[bv_x], left = e.of(obj_gauge)[xx];
    if (Lt(x, left - kOutOfView) || Gt(x, left + kView + kOutOfView)) e[demo_end] = 1;
    if (!Eq(e[demo_end], 1)) return;
    DefeatHandBack(e, "bgm00");
    e.call(fn_instance_destroy);
}

void AfterLanding(Ev& e) {
    if (Eq(e[ivent00a], 0))
        e[landing_count] += 1;
    else
        Talk(e);
    if (Eq(e[landing_count], 90)) {
        e.script(vsl_Script_message_create, "#s06");
        e[ivent00a] = 1;
        e[landing_count] = 61;
    }
    if (Ge(e[landing_count], 150)) Run(e);
}

// The camera anchor: the body's x until it runs; 40 running steps later
// the camera goes back to the heroine.
void CameraAnchor(Ev& e) {
    if (Eq(e[bv_sprite_index], kRunPose)) {
        e[run_count] += 1;
        if (Ge(e[run_count], 40)) e[camera_vs] = 0;
    } else {
        e[scroll_x] = double(e[bv_x]);
    }
}

// Only the inherited event.
KK_EVENT_OF(NSdestroy_0_020, PreCreate_0, EnemyPreCreate(e))

// The shared start values, the running speed among them.
KK_EVENT_OF(NSdestroy_0_020, Create_0, DefeatCreate(e, true))

// The chain, then the wait, the fall, the talk and the run (see above).
extern "C" void vsl_Object_NSdestroy_0_020_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (DefeatHeld(e)) return;
    e.line(1);
    DefeatCount(e);
    e.line(2);
    if (Eq(e[drop], 1))
        Fall(e);
    else if (Eq(e[interval], 1))
        Wait(e);
    else
        DefeatChainStep(e);
    e.line(3);
    Played(e, kLanding, kLanded);
    if (Eq(e[landing], 1)) AfterLanding(e);
    e[anim] += 1;
    Played(e, kTalk, kTalking);
    e.line(4);
    CameraAnchor(e);
    DefeatInputBlock(e);
    DefeatMusicFade(e);
}

// The body, and the mark over its head on the side it faces away from,
// fading with `ivent00c` and bobbing 2 pixels over 180 steps.
extern "C" void vsl_Object_NSdestroy_0_020_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
    const double alpha = e[ivent00c];
    const double x = e[bv_x] - 32 * e[bv_image_xscale];
    const double y = e[bv_y] - 32 + 10 - 10 * alpha - 2 * sin360(e, 2 * e[anim]);
    e.call(fn_draw_sprite_ext, kMark, 0, x, y, 1, 1, 0, 16777215, alpha);
}

// The black end fade (it stays at 0 in this sequence).
KK_EVENT_OF(NSdestroy_0_020, Draw_75, DefeatFadeDraw(e))

} // namespace game::bosses::NSdestroy_0_020
