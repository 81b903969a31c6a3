// stage00_boss_background_ob: the boss arena's backdrop at the end of stage
// 0. It keeps its place on a parallax track and releases fireflies once.
// When the stage task raises oben_wake it plays the awakening: the camera
// pans to the arena through bursts of noise, a mist curtain comes down with
// rumble, shakes and puffs, ten overlays flash at fixed moments of its
// clock, a thunderbolt turns the sky red and the screen closes to black.
// Its pictures are drawn in stage00_boss_background_draw.cpp.
//
// Must stay true: the clock (oben_wake_count) only runs once the camera's
// target has reached x; nothing here clears oben_wake; a paused step does
// nothing, a time-stopped one only keeps the parallax, the count and the
// fireflies.
#include "game/stages/stage00_boss_background.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;

namespace game::stage00 {

game::Var bb_start_x("start_x"), bb_count("count"), bb_oben_wake("oben_wake"), bb_oben_wake_count("oben_wake_count"),
    bb_oben_wake_black("oben_wake_black"), bb_oben_noiz("oben_noiz"), bb_oben_mist_y("oben_mist_y"),
    bb_oben_mist_loop("oben_mist_loop"), bb_oben_shake("oben_shake"), bb_thunder_on("thunder_on"),
    bb_thunder_count("thunder_count"), bb_mist_x("mist_x");
// The ten overlay animations: on flag and clock each.
game::Var bb_on[10] = {game::Var("oben_wake_1_on"), game::Var("oben_wake_2_on"), game::Var("oben_wake_3_on"),
                       game::Var("oben_wake_4_on"), game::Var("oben_wake_5_on"), game::Var("oben_wake_6_on"),
                       game::Var("oben_wake_7_on"), game::Var("oben_wake_8_on"), game::Var("oben_wake_9_on"),
                       game::Var("oben_wake_10_on")};
game::Var bb_clock[10] = {game::Var("oben_wake_1_count"), game::Var("oben_wake_2_count"),
                          game::Var("oben_wake_3_count"), game::Var("oben_wake_4_count"),
                          game::Var("oben_wake_5_count"), game::Var("oben_wake_6_count"),
                          game::Var("oben_wake_7_count"), game::Var("oben_wake_8_count"),
                          game::Var("oben_wake_9_count"), game::Var("oben_wake_10_count")};

} // namespace game::stage00

namespace {

using namespace game::stage00;

game::Builtin bb_event_inherited("event_inherited"), bb_room_goto("room_goto"), bb_min("min"), bb_max("max");
game::Var bb_music_volume("music_volume"), bb_volume_1038("volume_1038"), bb_is_demo("is_demo"), bb_des("des"),
    bb_set_alpha("set_alpha");

constexpr double kBbParallax = 0.25;
constexpr int kBbFireflies = 15;
constexpr double kBbNoiseStart = 218, kBbNoiseEnd = 219, kBbFlashSound = 47, kBbOverlay5Sound = 63;
constexpr double kBbThunderSounds[] = {76, 66, 25};
constexpr double kBbDemoEndClock = 1800;
constexpr int32_t kBbDemoEndRoom = 9;

double BbClock(CInstance* self) {
    return NumSelf(self, bb_oben_wake_count);
}

double BbRandom(CInstance* self, CInstance* other, double a, double b) {
    return Num(Call(self, other, game::scripts::fn_random_range, Real(a), Real(b)));
}

void BbShake(CInstance* self, CInstance* other, double strength) {
    game::RunScript(vsl_Script_window_shake, self, other, Real(strength));
}

// Fifteen fireflies about the arena, a little above it.
void BbReleaseFireflies(CInstance* self, CInstance* other) {
    const double start = NumSelf(self, bb_start_x);
    for (int i = 0; i < kBbFireflies; ++i) {
        const double x0 = start + BbRandom(self, other, -192, 192);
        const double y0 = NumSelf(self, game::scripts::bv_y) + BbRandom(self, other, -32, -128);
        Create(self, other, x0, y0, 110, obj_stage00_hotaru_ob);
    }
}

void BbHideHeroine(CInstance* self, CInstance* other) {
    for (int32_t object : {obj_player_vision, obj_fairy, obj_fairy_line_effect_ob})
        if (Exists(self, object)) SetOf(object, game::scripts::bv_image_alpha, Real(0));
    if (Exists(self, obj_after_effect_ob))
        Call(self, other, game::scripts::fn_instance_destroy, Real(obj_after_effect_ob));
}

void BbStartBurst(CInstance* self, CInstance* other) {
    const int32_t noise = Create(self, other, ViewX(self), ViewY(self), 0, obj_surface_noiz_effect);
    SetOf(noise, s0_noiz_mode, Real(2));
    Set(self, bb_oben_noiz, Real(1));
    PlaySound(self, other, kBbNoiseStart);
}

void BbEndBurst(CInstance* self, CInstance* other) {
    if (Exists(self, obj_surface_noiz_effect)) SetOf(obj_surface_noiz_effect, bb_des, Real(1));
    Set(self, bb_oben_noiz, Real(0));
    PlaySound(self, other, kBbNoiseEnd);
}

// The pan's two noise bursts, by how far the target still is short of x.
void BbPanNoise(CInstance* self, CInstance* other) {
    const double d = NumOf(self, obj_scroll, s0_v_scrollx);
    const double x = NumSelf(self, game::scripts::bv_x);
    const auto within = [&](double from, double to) { return Ge(d, x - from) && Lt(d, x - to); };
    const auto noisy = [&] { return Truthy(Get(self, bb_oben_noiz)); };
    if (within(192, 128) && !noisy()) BbStartBurst(self, other);
    if (within(128, 64) && noisy()) BbEndBurst(self, other);
    if (within(64, 32) && !noisy()) BbStartBurst(self, other);
    if (within(32, 16) && noisy()) BbEndBurst(self, other);
}

// The curtain comes down to 48 pixels above the arena; resting, it shakes
// the screen and holds the rumble; puffs of mist spray from it.
void BbCurtain(CInstance* self, CInstance* other) {
    const double c = BbClock(self);
    const double rest = NumSelf(self, game::scripts::bv_y) - 48;
    if (Lt(NumSelf(self, bb_oben_mist_y), rest)) {
        Add(self, bb_oben_mist_y);
    } else {
        Add(self, bb_oben_shake);
        const auto shakeEvery = [&](double pause, double strength) {
            if (!Ge(NumSelf(self, bb_oben_shake), 1)) return;
            Set(self, bb_oben_shake, Real(-pause));
            BbShake(self, other, strength);
        };
        if (Lt(c, 1010)) shakeEvery(5, 1);
        if (Ge(c, 1010) && Lt(c, 1100)) shakeEvery(20, 1);
        if (Ge(c, 1200) && Lt(c, 1300)) shakeEvery(30, 0.5);
        // From 1050 on the rumble is left to the audio manager to fade out.
        if (Lt(c, 1050)) SetOf(obj_audio_task, bb_volume_1038, Real(100));
    }
    if (Lt(c, 1200)) Add(self, bb_oben_mist_loop);
    if (!Ge(NumSelf(self, bb_oben_mist_loop), 1)) return;
    Set(self, bb_oben_mist_loop, Real(-5));
    const double mist = NumSelf(self, bb_oben_mist_y);
    const double spread =
        Num(Call(self, other, bb_min, Call(self, other, bb_max, Real(64 - (rest - mist) * 0.1), Real(0)), Real(64)));
    const double x0 = NumSelf(self, game::scripts::bv_x) + BbRandom(self, other, -64 - spread, 64 + spread);
    const double y0 = mist + BbRandom(self, other, -64 - spread, 64 + spread);
    Create(self, other, x0, y0, 500, obj_oben_wake_mist);
}

void BbOn(CInstance* self, int overlay) {
    Set(self, bb_on[overlay - 1], Real(1));
}

// The moments of the awakening on its clock.
void BbTimeline(CInstance* self, CInstance* other) {
    const double c = BbClock(self);
    const auto at = [&](double when) { return Eq(c, when); };
    const auto flash = [&](int overlay) {
        BbOn(self, overlay);
        PlaySound(self, other, kBbFlashSound);
    };
    if (at(330)) flash(1);
    if (at(450)) flash(1);
    if (at(480)) BbOn(self, 2);
    if (at(600)) flash(1);
    if (at(630)) BbOn(self, 2);
    if (at(660)) BbOn(self, 3);
    if (at(760)) {
        BbOn(self, 1);
        flash(4);
    }
    if (at(860)) flash(4);
    if (at(875)) BbOn(self, 1);
    if (at(kThunderClock)) {
        Set(self, bb_thunder_on, Real(1));
        BbShake(self, other, 10);
        for (double sound : kBbThunderSounds)
            PlaySound(self, other, sound);
        SetOf(obj_gauge, s0_flash_effect, Real(1));
    }
    if (at(1010)) BbOn(self, 1);
    if (at(1025)) BbOn(self, 2);
    if (at(1040)) {
        BbOn(self, 5);
        PlaySound(self, other, kBbOverlay5Sound);
    }
    if (at(1110)) BbOn(self, 6);
    if (Ge(c, kThunderClock)) {
        const ScriptValue fade = Call(self, other, bb_max, Real((1200 - c) * 0.005), Real(0));
        if (Exists(self, obj_oben_wake_mist)) SetOf(obj_oben_wake_mist, bb_set_alpha, fade);
    }
    if (at(1350)) BbOn(self, 7);
    if (at(1400)) BbOn(self, 8);
    if (at(1500)) BbOn(self, 9);
    if (Ge(c, 1500) && Lt(NumSelf(self, bb_oben_wake_black), 1)) Add(self, bb_oben_wake_black, 0.01);
    if (at(1600)) BbOn(self, 10);
    if (at(kBbDemoEndClock) && Eq(game::scripts::NumGlobal(bb_is_demo), 2)) {
        Call(self, other, bb_room_goto, Real(kBbDemoEndRoom));
        SetGlobal(s0_music_play, Text("0"));
    }
}

// Each running overlay's own clock: flashes that end, animations that stop
// at their last frame, fades that stay, and one that cycles.
void BbOverlayClocks(CInstance* self) {
    for (int k = 1; k <= 10; ++k) {
        const game::Var& on = bb_on[k - 1];
        const game::Var& clock = bb_clock[k - 1];
        if (!Truthy(Get(self, on))) continue;
        const double n = NumSelf(self, clock);
        const auto runTo = [&](double by, double end) {
            Set(self, clock, Real(n + by));
            if (Ge(n + by, end)) {
                Set(self, clock, Real(0));
                Set(self, on, Real(0));
            }
        };
        const auto upTo = [&](double by, double limit) {
            if (Lt(n, limit)) Set(self, clock, Real(n + by));
        };
        switch (k) {
        case 1:
        case 2:
        case 3: runTo(1, 60); break;
        case 4: runTo(0.5, 33); break;
        case 5: upTo(0.3, 25); break;
        case 6: upTo(0.01, 1); break;
        case 7: Set(self, clock, Real(Lt(n, 1.7) ? n + 0.2 : 0)); break;
        case 8: upTo(0.1, 4); break;
        case 9: upTo(0.01, 1); break;
        default: upTo(0.025, 1); break;
        }
    }
}

void BbThunder(CInstance* self) {
    if (!Truthy(Get(self, bb_thunder_on))) return;
    Add(self, bb_thunder_count);
    if (Ge(NumSelf(self, bb_thunder_count), 20)) {
        Set(self, bb_thunder_count, Real(0));
        Set(self, bb_thunder_on, Real(0));
    }
}

// One step of the awakening.
void BbAwakening(CInstance* self, CInstance* other) {
    SetGlobal(bb_music_volume, Real(100));
    BbHideHeroine(self, other);
    SetOf(obj_input_task, s0_ignore_A, Real(1));
    SetOf(obj_scroll, s0_scroll_mode, Real(1));
    // The target moves on towards x; once there, the clock runs instead.
    const double target = NumOf(self, obj_scroll, s0_v_scrollx);
    if (Lt(target, NumSelf(self, game::scripts::bv_x)))
        SetOf(obj_scroll, s0_v_scrollx, Real(target + 1));
    else
        Add(self, bb_oben_wake_count);
    if (Lt(BbClock(self), kThunderClock))
        Set(self, bb_oben_wake_black,
            Real((NumSelf(self, game::scripts::bv_x) - NumOf(self, obj_scroll, s0_v_scrollx)) * 0.005));
    BbPanNoise(self, other);
    if (Eq(BbClock(self), 30)) {
        const double top = ViewY(self);
        const int32_t noise = Create(self, other, ViewX(self), top, 0, obj_surface_noiz_effect);
        SetOf(noise, s0_noiz_mode, Real(1));
        Set(self, bb_oben_mist_y, Real(top));
    }
    if (Gt(BbClock(self), 120)) BbCurtain(self, other);
    BbTimeline(self, other);
    BbOverlayClocks(self);
    BbThunder(self);
}

} // namespace

// The arena adds nothing to its parent's pre-creation.
void vsl_Object_stage00_boss_background_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_boss_background_ob_PreCreate_0");
    Call(self, other, bb_event_inherited);
}

// Asleep, under a full black cover, every overlay off.
void vsl_Object_stage00_boss_background_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_stage00_boss_background_ob_Create_0");
    frame.Line(1);
    Set(self, game::scripts::bv_depth, Real(670));
    Set(self, bb_start_x, Get(self, game::scripts::bv_x));
    for (const VarCell* zero : {&bb_count, &bb_oben_wake, &bb_oben_wake_count})
        Set(self, *zero, Real(0));
    Set(self, bb_oben_wake_black, Real(1));
    for (const VarCell* zero : {&bb_oben_noiz, &bb_oben_mist_y, &bb_oben_mist_loop, &bb_oben_shake})
        Set(self, *zero, Real(0));
    for (const game::Var& on : bb_on)
        Set(self, on, Real(0));
    for (const game::Var& clock : bb_clock)
        Set(self, clock, Real(0));
    Set(self, bb_thunder_on, Real(0));
    Set(self, bb_thunder_count, Real(0));
    Set(self, bb_mist_x, Real(0));
}

// The parallax track, the fireflies once, the awakening while it is on and
// the drifting cloud band.
void vsl_Object_stage00_boss_background_ob_Step_2(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_boss_background_ob_Step_2");
    frame.Line(1);
    if (Eq(Num(game::RunScript(vsl_Script_pause_code, self, other)), 1)) return;
    frame.Line(2);
    const double start = NumSelf(self, bb_start_x);
    Set(self, game::scripts::bv_x, Real(start - (start - (ViewX(self) + 320)) * kBbParallax));
    frame.Line(3);
    Add(self, bb_count);
    if (Eq(NumSelf(self, bb_count), 1)) BbReleaseFireflies(self, other);
    frame.Line(4);
    if (Eq(Num(game::RunScript(vsl_Script_theworld, self, other)), 1)) return;
    frame.Line(5);
    if (Truthy(Get(self, bb_oben_wake))) BbAwakening(self, other);
    frame.Line(6);
    Add(self, bb_mist_x, 0.5);
    if (Ge(NumSelf(self, bb_mist_x), 640)) Add(self, bb_mist_x, -640);
}
