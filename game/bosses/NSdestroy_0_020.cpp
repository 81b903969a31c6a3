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
using namespace game::scripts;
using namespace game::bosses;

namespace {

constexpr double k020FallPose = 531, k020Landing = 544, k020Landed = 545, k020Talk = 546, k020Talking = 547,
                 k020RunPose = 535, k020Mark = 390;
constexpr double k020LandingSound = 17;
constexpr double k020View = 640, k020OutOfView = 64;

double D020Num(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void D020Add(CInstance* self, const VarCell& var, double by) {
    BossSetNum(self, var, D020Num(self, var) + by);
}
bool D020Is(CInstance* self, const VarCell& var, double value) {
    return Eq(D020Num(self, var), value);
}
void D020Pose(CInstance* self, double sprite) {
    BossSetNum(self, bv_sprite_index, sprite);
    BossSetNum(self, bv_image_index, 0);
}
// A pose that plays once turns into the one that follows it.
void D020Played(CInstance* self, double from, double to) {
    if (D020Is(self, bv_sprite_index, from) &&
        Ge(D020Num(self, bv_image_index), D020Num(self, bv_image_number) - 0.5))
        D020Pose(self, to);
}
void D020FacePlayer(CInstance* self, CInstance* other) {
    game::RunScript(vsl_Script_enemy_direction, self, other);
}
void D020Message(CInstance* self, CInstance* other, const char* key) {
    game::RunScript(vsl_Script_message_create, self, other, Text(key));
}

// The wait after the blast: 40 steps, then the fall turned away from her.
void D020Wait(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, bd_bosslash_mode))) DefeatDestroySelf(self, other);
    D020Add(self, ds_interval_count, 1);
    if (!Ge(D020Num(self, ds_interval_count), 40)) return;
    BossSetNum(self, bo_drop, 1);
    D020Pose(self, k020FallPose);
    D020FacePlayer(self, other);
    BossSetNum(self, bo_start_y, D020Num(self, bv_y));
    BossSetNum(self, bv_image_xscale, -D020Num(self, bv_image_xscale));
}

// On the floor, first time and every step after: the sound, the landing
// pose with its puff and shake, the heroine turned, then facing her.
void D020Landing(CInstance* self, CInstance* other) {
    if (D020Is(self, ds_landing, 0)) BossSound(self, other, k020LandingSound);
    BossSetNum(self, ds_landing, 1);
    BossSetNum(self, bv_y, D020Num(self, bo_y_set_bottom));
    if (D020Is(self, bv_sprite_index, k020FallPose)) {
        D020Pose(self, k020Landing);
        BossSetNum(self, bv_image_speed, 1);
        BossSetNum(self, bv_image_xscale, -D020Num(self, bv_image_xscale));
        BossShake(self, other, 1);
        BossCreate(self, other, D020Num(self, bv_x), D020Num(self, bv_y) + 32, 0, obj_smoke);
        BossSetOf(obj_player, ds_player_dir, D020Num(self, bv_image_xscale));
    }
    D020FacePlayer(self, other);
}

void D020Fall(CInstance* self, CInstance* other) {
    const bool landed = D020Is(self, ds_landing, 1);
    if (!landed && Lt(D020Num(self, ds_drop_rot), 180)) {
        D020Add(self, ds_drop_rot, 3);
        const double rot = D020Num(self, ds_drop_rot), from = D020Num(self, bo_start_y);
        const double to = D020Num(self, bo_y_set_bottom);
        BossSetNum(self, bv_y, from + ((to - from) / 180) * rot - 80 * BossSin(self, other, rot));
        if (D020Is(self, bv_sprite_index, k020FallPose)) BossSetNum(self, bv_image_index, 0.122222222222222 * rot);
    }
    if (!landed) {
        const double x = D020Num(self, bv_x);
        if (D020Is(self, bv_image_xscale, 1)) {
            if (Ge(x, D020Num(self, bo_x_set_left) + 12)) BossSetNum(self, bv_x, x - 3);
        } else if (Le(x, D020Num(self, bo_x_set_right) - 12)) {
            BossSetNum(self, bv_x, x + 3);
        }
    }
    if (Ge(D020Num(self, ds_drop_rot), 180)) D020Landing(self, other);
}

// The two-line talk, paced by the heroine closing the windows.
void D020Talk(CInstance* self, CInstance* other) {
    if (!Exists(self, obj_textbox)) {
        D020Add(self, ds_ivent00b, 1);
        const double clock = D020Num(self, ds_ivent00b);
        if (Eq(clock, 1)) BossSetNum(self, bv_sprite_index, k020Talk);
        if (Ge(clock, 30) && Lt(clock, 70) && Lt(D020Num(self, ds_ivent00c), 1)) D020Add(self, ds_ivent00c, 0.05);
        if (Eq(clock, 60)) D020Message(self, other, "#s07");
    }
    if (!Ge(D020Num(self, ds_ivent00b), 70)) return;
    if (Le(D020Num(self, ds_ivent00c), 0)) {
        BossSetNum(self, ds_ivent00a, 0);
        BossSetNum(self, ds_landing_count, 110);
    } else {
        D020Add(self, ds_ivent00c, -0.1);
    }
}

// Away from the heroine, faster each step up to 6; out of view, the stage
// goes back to play.
void D020Run(CInstance* self, CInstance* other) {
    if (D020Is(self, bv_sprite_index, k020Talk) || D020Is(self, bv_sprite_index, k020Talking))
        D020Pose(self, k020RunPose);
    if (Lt(D020Num(self, bo_move_speed), 6)) D020Add(self, bo_move_speed, 1);
    const double speed = D020Num(self, bo_move_speed);
    if (Lt(NumOf(self, obj_player, bv_x), D020Num(self, bv_x))) {
        D020Add(self, bv_x, speed);
        BossSetNum(self, bv_image_xscale, -1);
    } else {
        D020Add(self, bv_x, -speed);
        BossSetNum(self, bv_image_xscale, 1);
    }
    const double x = D020Num(self, bv_x), left = NumOf(self, obj_gauge, bo_xx);
    if (Lt(x, left - k020OutOfView) || Gt(x, left + k020View + k020OutOfView)) BossSetNum(self, ds_demo_end, 1);
    if (!D020Is(self, ds_demo_end, 1)) return;
    DefeatHandBack("bgm00");
    DefeatDestroySelf(self, other);
}

void D020AfterLanding(CInstance* self, CInstance* other) {
    if (D020Is(self, ds_ivent00a, 0)) D020Add(self, ds_landing_count, 1);
    else D020Talk(self, other);
    if (D020Is(self, ds_landing_count, 90)) {
        D020Message(self, other, "#s06");
        BossSetNum(self, ds_ivent00a, 1);
        BossSetNum(self, ds_landing_count, 61);
    }
    if (Ge(D020Num(self, ds_landing_count), 150)) D020Run(self, other);
}

// The camera anchor: the body's x until it runs; 40 running steps later
// the camera goes back to the heroine.
void D020CameraAnchor(CInstance* self) {
    if (D020Is(self, bv_sprite_index, k020RunPose)) {
        D020Add(self, ds_run_count, 1);
        if (Ge(D020Num(self, ds_run_count), 40)) BossSetNum(self, bo_camera_vs, 0);
    } else {
        BossSetNum(self, ds_scroll_x, D020Num(self, bv_x));
    }
}

} // namespace

void vsl_Object_NSdestroy_0_020_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_020_PreCreate_0");
    DefeatPreCreate(self, other);
}

// The shared start values, the running speed among them.
void vsl_Object_NSdestroy_0_020_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_020_Create_0");
    DefeatCreate(self, other, true);
}

// The chain, then the wait, the fall, the talk and the run (see above).
void vsl_Object_NSdestroy_0_020_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_020_Step_0");
    if (DefeatHeld(self, other)) return;
    frame.Line(1);
    DefeatCount(self);
    frame.Line(2);
    if (D020Is(self, bo_drop, 1)) D020Fall(self, other);
    else if (D020Is(self, ds_interval, 1)) D020Wait(self, other);
    else DefeatChainStep(self, other);
    frame.Line(3);
    D020Played(self, k020Landing, k020Landed);
    if (D020Is(self, ds_landing, 1)) D020AfterLanding(self, other);
    D020Add(self, ds_anim, 1);
    D020Played(self, k020Talk, k020Talking);
    frame.Line(4);
    D020CameraAnchor(self);
    DefeatInputBlock(self);
    DefeatMusicFade(self);
}

// The body, and the mark over its head on the side it faces away from,
// fading with `ivent00c` and bobbing 2 pixels over 180 steps.
void vsl_Object_NSdestroy_0_020_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_020_Draw_0");
    DefeatDrawSelf(self, other);
    const double alpha = D020Num(self, ds_ivent00c);
    const double x = D020Num(self, bv_x) - 32 * D020Num(self, bv_image_xscale);
    const double y =
        D020Num(self, bv_y) - 32 + 10 - 10 * alpha - 2 * BossSin(self, other, 2 * D020Num(self, ds_anim));
    Call(self, other, fn_draw_sprite_ext, Real(k020Mark), Real(0), Real(x), Real(y), Real(1), Real(1), Real(0),
         Real(16777215), Real(alpha));
}

// The black end fade (it stays at 0 in this sequence).
void vsl_Object_NSdestroy_0_020_Draw_75(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSdestroy_0_020_Draw_75");
    DefeatFadeDraw(self, other);
}
