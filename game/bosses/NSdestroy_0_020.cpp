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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSdestroy_0_020 {

using namespace game::scripts;
using namespace game::bosses;

constexpr double k020FallPose = 531, k020Landing = 544, k020Landed = 545, k020Talk = 546, k020Talking = 547,
                 k020RunPose = 535, k020Mark = 390;
constexpr double k020LandingSound = 17;
constexpr double k020View = 640, k020OutOfView = 64;

void D020Add(Ev& e, const VarCell& var, double by) {
    e[var] += by;
}
bool D020Is(Ev& e, const VarCell& var, double value) {
    return Eq(e[var], value);
}
void D020Pose(Ev& e, double sprite) {
    e[bv_sprite_index] = sprite;
    e[bv_image_index] = 0;
}
// A pose that plays once turns into the one that follows it.
void D020Played(Ev& e, double from, double to) {
    if (D020Is(e, bv_sprite_index, from) && Ge(e[bv_image_index], e[bv_image_number] - 0.5)) D020Pose(e, to);
}
void D020FacePlayer(Ev& e) {
    e.script(vsl_Script_enemy_direction);
}
void D020Message(Ev& e, const char* key) {
    e.script(vsl_Script_message_create, Text(key));
}

// The wait after the blast: 40 steps, then the fall turned away from her.
void D020Wait(Ev& e) {
    if (e[bosslash_mode]) DefeatDestroySelf(e);
    D020Add(e, interval_count, 1);
    if (!Ge(e[interval_count], 40)) return;
    e[drop] = 1;
    D020Pose(e, k020FallPose);
    D020FacePlayer(e);
    e[start_y] = double(e[bv_y]);
    e[bv_image_xscale] = -e[bv_image_xscale];
}

// On the floor, first time and every step after: the sound, the landing
// pose with its puff and shake, the heroine turned, then facing her.
void D020Landing(Ev& e) {
    if (D020Is(e, landing, 0)) BossSound(e, k020LandingSound);
    e[landing] = 1;
    e[bv_y] = double(e[y_set_bottom]);
    if (D020Is(e, bv_sprite_index, k020FallPose)) {
        D020Pose(e, k020Landing);
        e[bv_image_speed] = 1;
        e[bv_image_xscale] = -e[bv_image_xscale];
        BossShake(e, 1);
        e.create(e[bv_x], e[bv_y] + 32, 0, obj_smoke);
        BossSetOf(obj_player, player_dir, e[bv_image_xscale]);
    }
    D020FacePlayer(e);
}

void D020Fall(Ev& e) {
    const bool landed = D020Is(e, landing, 1);
    if (!landed && Lt(e[drop_rot], 180)) {
        D020Add(e, drop_rot, 3);
        const double rot = e[drop_rot], from = e[start_y];
        const double to = e[y_set_bottom];
        e[bv_y] = from + ((to - from) / 180) * rot - 80 * sin360(e, rot);
        if (D020Is(e, bv_sprite_index, k020FallPose)) e[bv_image_index] = 0.122222222222222 * rot;
    }
    if (!landed) {
        const double x = e[bv_x];
        if (D020Is(e, bv_image_xscale, 1)) {
            if (Ge(x, e[x_set_left] + 12)) e[bv_x] = x - 3;
        } else if (Le(x, e[x_set_right] - 12)) {
            e[bv_x] = x + 3;
        }
    }
    if (Ge(e[drop_rot], 180)) D020Landing(e);
}

// The two-line talk, paced by the heroine closing the windows.
void D020Talk(Ev& e) {
    if (!Exists(e.self, obj_textbox)) {
        D020Add(e, ivent00b, 1);
        const double clock = e[ivent00b];
        if (Eq(clock, 1)) e[bv_sprite_index] = k020Talk;
        if (Ge(clock, 30) && Lt(clock, 70) && Lt(e[ivent00c], 1)) D020Add(e, ivent00c, 0.05);
        if (Eq(clock, 60)) D020Message(e, "#s07");
    }
    if (!Ge(e[ivent00b], 70)) return;
    if (Le(e[ivent00c], 0)) {
        e[ivent00a] = 0;
        e[landing_count] = 110;
    } else {
        D020Add(e, ivent00c, -0.1);
    }
}

// Away from the heroine, faster each step up to 6; out of view, the stage
// goes back to play.
void D020Run(Ev& e) {
    if (D020Is(e, bv_sprite_index, k020Talk) || D020Is(e, bv_sprite_index, k020Talking))
        D020Pose(e, k020RunPose);
    if (Lt(e[move_speed], 6)) D020Add(e, move_speed, 1);
    const double speed = e[move_speed];
    if (Lt(e.of(obj_player)[bv_x], e[bv_x])) {
        D020Add(e, bv_x, speed);
        e[bv_image_xscale] = -1;
    } else {
        D020Add(e, bv_x, -speed);
        e[bv_image_xscale] = 1;
    }
    const double x = e[bv_x], left = e.of(obj_gauge)[xx];
    if (Lt(x, left - k020OutOfView) || Gt(x, left + k020View + k020OutOfView)) e[demo_end] = 1;
    if (!D020Is(e, demo_end, 1)) return;
    DefeatHandBack("bgm00");
    DefeatDestroySelf(e);
}

void D020AfterLanding(Ev& e) {
    if (D020Is(e, ivent00a, 0))
        D020Add(e, landing_count, 1);
    else
        D020Talk(e);
    if (D020Is(e, landing_count, 90)) {
        D020Message(e, "#s06");
        e[ivent00a] = 1;
        e[landing_count] = 61;
    }
    if (Ge(e[landing_count], 150)) D020Run(e);
}

// The camera anchor: the body's x until it runs; 40 running steps later
// the camera goes back to the heroine.
void D020CameraAnchor(Ev& e) {
    if (D020Is(e, bv_sprite_index, k020RunPose)) {
        D020Add(e, run_count, 1);
        if (Ge(e[run_count], 40)) e[camera_vs] = 0;
    } else {
        e[scroll_x] = double(e[bv_x]);
    }
}

} // namespace game::bosses::NSdestroy_0_020

extern "C" namespace game::bosses::NSdestroy_0_020 {

    void vsl_Object_NSdestroy_0_020_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatPreCreate(e);
    }

    // The shared start values, the running speed among them.
    extern "C" void vsl_Object_NSdestroy_0_020_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatCreate(e, true);
    }

    // The chain, then the wait, the fall, the talk and the run (see above).
    extern "C" void vsl_Object_NSdestroy_0_020_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (DefeatHeld(e)) return;
        e.line(1);
        DefeatCount(e);
        e.line(2);
        if (D020Is(e, drop, 1))
            D020Fall(e);
        else if (D020Is(e, interval, 1))
            D020Wait(e);
        else
            DefeatChainStep(e);
        e.line(3);
        D020Played(e, k020Landing, k020Landed);
        if (D020Is(e, landing, 1)) D020AfterLanding(e);
        D020Add(e, anim, 1);
        D020Played(e, k020Talk, k020Talking);
        e.line(4);
        D020CameraAnchor(e);
        DefeatInputBlock(e);
        DefeatMusicFade(e);
    }

    // The body, and the mark over its head on the side it faces away from,
    // fading with `ivent00c` and bobbing 2 pixels over 180 steps.
    extern "C" void vsl_Object_NSdestroy_0_020_Draw_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatDrawSelf(e);
        const double alpha = e[ivent00c];
        const double x = e[bv_x] - 32 * e[bv_image_xscale];
        const double y = e[bv_y] - 32 + 10 - 10 * alpha - 2 * sin360(e, 2 * e[anim]);
        e.call(fn_draw_sprite_ext, k020Mark, 0, x, y, 1, 1, 0, 16777215, alpha);
    }

    // The black end fade (it stays at 0 in this sequence).
    extern "C" void vsl_Object_NSdestroy_0_020_Draw_75(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatFadeDraw(e);
    }

} // namespace game::bosses::NSdestroy_0_020
