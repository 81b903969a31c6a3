// stage03_boss_back_ob: the backdrop of the sword boss's arena in cell "H":
// scenery pieces sliding with the view about the arena's centre, and,
// once the boss's defeat starts the revival, two rows of green glows
// rising, two copies of the idol rising from below, the pieces jittering,
// the music changing, a rumble swelling, the screen shaking every six
// steps, and the view covered while the great idol rises into it.
//
// Must stay true: nothing counts while the game is paused; the revival's
// music and sound happen once each (steps 120 and 240); the revival never
// ends by itself, its values stay at their end past step 360.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage03_boss_back_ob {
using namespace game::scripts;

game::Builtin fn_max("max");
game::Var hukkatsu_mode("hukkatsu_mode"), hukkatsu_count("hukkatsu_count"), shake_count1("shake_count1"),
    shake_count2("shake_count2"), volume_1038("volume_1038");

constexpr double kWhite = 16777215;
constexpr double kHills = 897, kGate = 898, kPath = 899, kTorch = 900, kIdol = 901, kGlow = 430;
constexpr double kRevivalSound = 62;
constexpr double kSixtieth = 0.0166666666666667, kTwentieth = 0.05, kHundredTwentieth = 0.00833333333333333;

double Clamp(Ev& e, double v) {
    return Num(e.call(fn_min, e.call(fn_max, v, 0), 1));
}

// The place of a piece anchored at start_x that follows the view's centre
// by the fraction rate of its distance from there.
double Parallax(Ev& e, double rate) {
    const double start = e[start_x];
    return start - (start - (ViewX(e) + 320)) * rate;
}

void Sprite(Ev& e, double sprite, double frame, double x, double y, double xscale, double yscale,
            double colour, double alpha) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xscale, yscale, 0, colour, alpha);
}

// A row of ten glows rising by lift (with a wave of the given height and
// phase) as its share goes from 0 to 1.
void GlowRow(Ev& e, double base, double wave, double phase, double share) {
    const double colour = Num(e.call(fn_make_colour_rgb, 118, 231, 172));
    for (int i = 0; i < 10; ++i) {
        const double rise = (base + wave * sin360(e, 298 * i + phase) + 64) * share;
        Sprite(e, kGlow, e[count] * 0.5 + 6 * i, e[bv_x] - 128 + 25.6 * i, e[bv_y] + 64 - rise, 2, 2, colour,
               share);
    }
}

// The backdrop adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage03_boss_back_ob, PreCreate_0, e.call(fn_event_inherited))

// Anchored where it was made, every counter at rest, among the room's
// layers at 670.
extern "C" void vsl_Object_stage03_boss_back_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[start_x] = e[bv_x];
    SetVars(e, {{count, 0}, {hukkatsu_mode, 0}, {hukkatsu_count, 0}, {shake_count1, 0}, {shake_count2, 0}});
    e[bv_depth] = 670;
}

// The revival's timeline, once the boss's defeat has started it.
extern "C" void vsl_Object_stage03_boss_back_ob_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(2);
    e[count] += 1;
    e.line(3);
    if (!e[hukkatsu_mode]) return;
    e[hukkatsu_count] += 1;
    const double hk = e[hukkatsu_count];
    if (Eq(hk, 120)) global[music_play] = "ivent06";
    if (Ge(hk, 120) && Lt(hk, 180)) e.of(obj_audio_task)[volume_1038] = 50;
    if (Ge(hk, 120)) e[shake_count1] += 1;
    if (Ge(hk, 180) && Lt(hk, 360)) e.of(obj_audio_task)[volume_1038] = 100;
    if (Ge(hk, 180)) {
        e[shake_count2] += 1;
        if (Ge(e[shake_count2], 1)) {
            e[shake_count2] = -5;
            e.script(vsl_Script_window_shake, 2);
        }
    }
    if (Eq(hk, 240)) PlaySound(e, kRevivalSound);
}

// The arena: the hills, the first glow row, the first idol, the gate with
// its two torches, the path, the second glow row and the second idol.
extern "C" void vsl_Object_stage03_boss_back_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const double hk = e[hukkatsu_count];
    const double s1 = sin360(e, 90 * Clamp(e, (hk - 120) * kSixtieth));
    const double s2 = Clamp(e, (hk - 240) * kTwentieth);
    const double s3 = sin360(e, 90 * Clamp(e, (hk - 180) * kSixtieth));
    const double s4 = Clamp(e, (hk - 260) * kTwentieth);
    const double x = e[bv_x], y = e[bv_y];
    e.line(2);
    Sprite(e, kHills, 0, Parallax(e, 0.2), y, 1, 1, kWhite, 1);
    GlowRow(e, 32, 16, 0, s1);
    Sprite(e, kIdol, 0, x, y + 320 - 320 * s2, 2, 2, kWhite, 1);
    e.line(3);
    const double jy = y + 1 - cos360(e, 90 * e[shake_count1]);
    const double gate = Parallax(e, 0.1);
    Sprite(e, kGate, 0, gate, jy, -1, 1, kWhite, 1);
    Sprite(e, kTorch, e[count] * 0.3, gate - 68, jy - 107, 1, 1, kWhite, 1);
    Sprite(e, kTorch, e[count] * 0.3 + 4, gate + 68, jy - 107, 1, 1, kWhite, 1);
    e.line(4);
    const double top = Parallax(e, 0.09), foot = Parallax(e, 0.07);
    e.call(fn_draw_sprite_pos, kPath, 0, top - 31, y - 57, top + 31, y - 57, foot + 37, y, foot - 37, y, 1);
    e.line(5);
    GlowRow(e, 24, 12, 180, s3);
    Sprite(e, kIdol, 0, x, y + 320 - 320 * s4, 2, 2, kWhite, 1);
}

// Over the whole room: the view covered as the revival goes on, and the
// great idol rising into it.
extern "C" void vsl_Object_stage03_boss_back_ob_Draw_73(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const double hk = e[hukkatsu_count];
    const double fade = Clamp(e, (hk - 240) * kHundredTwentieth);
    const double rise = Clamp(e, (hk - 280) * kTwentieth);
    const double gx = ViewX(e), gy = ViewY(e);
    e.call(fn_draw_set_alpha, fade);
    e.call(fn_draw_rectangle, gx - 1, gy - 1, gx + 641, gy + 361, 0);
    e.call(fn_draw_set_alpha, 1);
    e.line(2);
    Sprite(e, kIdol, 0, gx + 320, gy + 360 + 640 - 640 * rise, 4, 4, kWhite, 1);
}

} // namespace game::stages::stage03_boss_back_ob
