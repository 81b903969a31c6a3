// stage00_boss_background_ob: the boss arena's backdrop at the end of stage
// 0. It keeps its place on a parallax track and releases fireflies once.
// When the stage task raises oben_wake it plays the awakening: the camera
// pans to the arena through bursts of noise, a mist curtain comes down with
// rumble, shakes and puffs, ten overlays flash at fixed moments of its
// clock, a thunderbolt turns the sky red and the screen closes to black;
// then the game goes on into the ending (a demo into room 9).
// Its pictures are drawn in stage00_boss_background_draw.cpp.
//
// Must stay true: the clock (oben_wake_count) only runs once the camera's
// target has reached x; nothing here clears oben_wake; a paused step does
// nothing, a time-stopped one only keeps the parallax, the count and the
// fireflies.
#include "game/stages/stage00_boss_background.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stage00 {

game::Var oben_wake_count("oben_wake_count"), oben_wake_black("oben_wake_black"), oben_noiz("oben_noiz"),
    oben_mist_y("oben_mist_y"), oben_mist_loop("oben_mist_loop"), oben_shake("oben_shake"),
    thunder_on("thunder_on"), thunder_count("thunder_count"), mist_x("mist_x");
// The ten overlay animations: on flag and clock each.
game::Var overlay_on[10] = {game::Var("oben_wake_1_on"), game::Var("oben_wake_2_on"),
                            game::Var("oben_wake_3_on"), game::Var("oben_wake_4_on"),
                            game::Var("oben_wake_5_on"), game::Var("oben_wake_6_on"),
                            game::Var("oben_wake_7_on"), game::Var("oben_wake_8_on"),
                            game::Var("oben_wake_9_on"), game::Var("oben_wake_10_on")};
game::Var overlay_clock[10] = {game::Var("oben_wake_1_count"), game::Var("oben_wake_2_count"),
                               game::Var("oben_wake_3_count"), game::Var("oben_wake_4_count"),
                               game::Var("oben_wake_5_count"), game::Var("oben_wake_6_count"),
                               game::Var("oben_wake_7_count"), game::Var("oben_wake_8_count"),
                               game::Var("oben_wake_9_count"), game::Var("oben_wake_10_count")};

} // namespace game::stage00

namespace game::stages::stage00_boss_background_ob {
using namespace game::scripts;
using namespace game::stage00;

game::Builtin fn_room_goto("room_goto"), fn_min("min"), fn_max("max"),
    fn_variable_global_exists("variable_global_exists");
game::Var music_volume("music_volume"), volume_1038("volume_1038"), is_demo("is_demo"),
    mapchange_pos("mapchange_pos"), des("des"), set_alpha("set_alpha");

constexpr double kParallax = 0.25;
constexpr double kNoiseStart = 218, kNoiseEnd = 219, kFlashSound = 47, kOverlay5Sound = 63;
constexpr double kThunderSounds[] = {76, 66, 25};
constexpr double kDemoEndClock = 1800;
constexpr int32_t kDemoEndRoom = 9;
// The full game's closing goes on into the ending, the full one
// (mapchange_pos 0).
constexpr int32_t kEndingRoom = 11;

double Clock(Ev& e) {
    return e[oben_wake_count];
}

void Shake(Ev& e, double strength) {
    e.script(vsl_Script_window_shake, strength);
}

void HideHeroine(Ev& e) {
    for (int32_t object : {obj_player_vision, obj_fairy, obj_fairy_line_effect_ob})
        if (Exists(e.self, object)) e.of(object)[bv_image_alpha] = 0;
    if (Exists(e.self, obj_after_effect_ob)) e.call(fn_instance_destroy, obj_after_effect_ob);
}

void StartBurst(Ev& e) {
    const int32_t noise = e.create(ViewX(e), ViewY(e), 0, obj_surface_noiz_effect);
    e.of(noise)[noiz_mode] = 2;
    e[oben_noiz] = 1;
    PlaySound(e, kNoiseStart);
}

void EndBurst(Ev& e) {
    if (Exists(e.self, obj_surface_noiz_effect)) e.of(obj_surface_noiz_effect)[des] = 1;
    e[oben_noiz] = 0;
    PlaySound(e, kNoiseEnd);
}

// The pan's two noise bursts, by how far the target still is short of x.
void PanNoise(Ev& e) {
    const double d = e.of(obj_scroll)[v_scrollx];
    const double x = e[bv_x];
    const auto within = [&](double from, double to) { return Ge(d, x - from) && Lt(d, x - to); };
    const auto noisy = [&] { return Truthy(e[oben_noiz]); };
    if (within(192, 128) && !noisy()) StartBurst(e);
    if (within(128, 64) && noisy()) EndBurst(e);
    if (within(64, 32) && !noisy()) StartBurst(e);
    if (within(32, 16) && noisy()) EndBurst(e);
}

// The curtain comes down to 48 pixels above the arena; resting, it shakes
// the screen and holds the rumble; puffs of mist spray from it.
void Curtain(Ev& e) {
    const double c = Clock(e);
    const double rest = e[bv_y] - 48;
    if (Lt(e[oben_mist_y], rest)) {
        e[oben_mist_y] += 1;
    } else {
        e[oben_shake] += 1;
        const auto shakeEvery = [&](double pause, double strength) {
            if (!Ge(e[oben_shake], 1)) return;
            e[oben_shake] = -pause;
            Shake(e, strength);
        };
        if (Lt(c, 1010)) shakeEvery(5, 1);
        if (Ge(c, 1010) && Lt(c, 1100)) shakeEvery(20, 1);
        if (Ge(c, 1200) && Lt(c, 1300)) shakeEvery(30, 0.5);
        // From 1050 on the rumble is left to the audio manager to fade out.
        if (Lt(c, 1050)) e.of(obj_audio_task)[volume_1038] = 100;
    }
    if (Lt(c, 1200)) e[oben_mist_loop] += 1;
    if (!Ge(e[oben_mist_loop], 1)) return;
    e[oben_mist_loop] = -5;
    const double mist = e[oben_mist_y];
    const double spread = Num(e.call(fn_min, e.call(fn_max, 64 - (rest - mist) * 0.1, 0), 64));
    const double x0 = e[bv_x] + random_range(e, -64 - spread, 64 + spread);
    const double y0 = mist + random_range(e, -64 - spread, 64 + spread);
    e.create(x0, y0, 500, obj_oben_wake_mist);
}

void SwitchOn(Ev& e, int overlay) {
    e[overlay_on[overlay - 1]] = 1;
}

// The moments of the awakening on its clock.
void Timeline(Ev& e) {
    const double c = Clock(e);
    const auto at = [&](double when) { return Eq(c, when); };
    const auto flash = [&](int overlay) {
        SwitchOn(e, overlay);
        PlaySound(e, kFlashSound);
    };
    if (at(330)) flash(1);
    if (at(450)) flash(1);
    if (at(480)) SwitchOn(e, 2);
    if (at(600)) flash(1);
    if (at(630)) SwitchOn(e, 2);
    if (at(660)) SwitchOn(e, 3);
    if (at(760)) {
        SwitchOn(e, 1);
        flash(4);
    }
    if (at(860)) flash(4);
    if (at(875)) SwitchOn(e, 1);
    if (at(kThunderClock)) {
        e[thunder_on] = 1;
        Shake(e, 10);
        for (double sound : kThunderSounds)
            PlaySound(e, sound);
        e.of(obj_gauge)[flash_effect] = 1;
    }
    if (at(1010)) SwitchOn(e, 1);
    if (at(1025)) SwitchOn(e, 2);
    if (at(1040)) {
        SwitchOn(e, 5);
        PlaySound(e, kOverlay5Sound);
    }
    if (at(1110)) SwitchOn(e, 6);
    if (Ge(c, kThunderClock)) {
        const CValue fade = e.call(fn_max, (1200 - c) * 0.005, 0);
        if (Exists(e.self, obj_oben_wake_mist)) e.of(obj_oben_wake_mist)[set_alpha] = fade;
    }
    if (at(1350)) SwitchOn(e, 7);
    if (at(1400)) SwitchOn(e, 8);
    if (at(1500)) SwitchOn(e, 9);
    if (Ge(c, 1500) && Lt(e[oben_wake_black], 1)) e[oben_wake_black] += 0.01;
    if (at(1600)) SwitchOn(e, 10);
    if (at(kDemoEndClock)) {
        // Only a demo build sets the flag.
        const bool demo = Truthy(e.call(fn_variable_global_exists, "is_demo")) && Eq(global[is_demo], 2);
        if (!demo) global[mapchange_pos] = 0;
        e.call(fn_room_goto, demo ? kDemoEndRoom : kEndingRoom);
        global[music_play] = "0";
    }
}

// Each running overlay's own clock: flashes that end, animations that stop
// at their last frame, fades that stay, and one that cycles.
void OverlayClocks(Ev& e) {
    for (int k = 1; k <= 10; ++k) {
        const game::Var& on = overlay_on[k - 1];
        const game::Var& clock = overlay_clock[k - 1];
        if (!e[on]) continue;
        const double n = e[clock];
        const auto runTo = [&](double by, double end) {
            e[clock] = n + by;
            if (Ge(n + by, end)) {
                e[clock] = 0;
                e[on] = 0;
            }
        };
        const auto upTo = [&](double by, double limit) {
            if (Lt(n, limit)) e[clock] = n + by;
        };
        switch (k) {
        case 1:
        case 2:
        case 3:
            runTo(1, 60);
            break;
        case 4:
            runTo(0.5, 33);
            break;
        case 5:
            upTo(0.3, 25);
            break;
        case 6:
            upTo(0.01, 1);
            break;
        case 7:
            e[clock] = Lt(n, 1.7) ? n + 0.2 : 0;
            break;
        case 8:
            upTo(0.1, 4);
            break;
        case 9:
            upTo(0.01, 1);
            break;
        default:
            upTo(0.025, 1);
            break;
        }
    }
}

void Thunder(Ev& e) {
    if (!e[thunder_on]) return;
    e[thunder_count] += 1;
    if (Ge(e[thunder_count], 20)) {
        e[thunder_count] = 0;
        e[thunder_on] = 0;
    }
}

// One step of the awakening.
void Awakening(Ev& e) {
    global[music_volume] = 100;
    HideHeroine(e);
    e.of(obj_input_task)[ignore_A] = 1;
    e.of(obj_scroll)[scroll_mode] = 1;
    // The target moves on towards x; once there, the clock runs instead.
    const double target = e.of(obj_scroll)[v_scrollx];
    if (Lt(target, e[bv_x]))
        e.of(obj_scroll)[v_scrollx] = target + 1;
    else
        e[oben_wake_count] += 1;
    if (Lt(Clock(e), kThunderClock)) e[oben_wake_black] = (e[bv_x] - e.of(obj_scroll)[v_scrollx]) * 0.005;
    PanNoise(e);
    if (Eq(Clock(e), 30)) {
        const double top = ViewY(e);
        const int32_t noise = e.create(ViewX(e), top, 0, obj_surface_noiz_effect);
        e.of(noise)[noiz_mode] = 1;
        e[oben_mist_y] = top;
    }
    if (Gt(Clock(e), 120)) Curtain(e);
    Timeline(e);
    OverlayClocks(e);
    Thunder(e);
}

// The arena adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_boss_background_ob, PreCreate_0, e.call(fn_event_inherited))

// Asleep, under a full black cover, every overlay off.
extern "C" void vsl_Object_stage00_boss_background_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_depth] = 670;
    e[start_x] = e[bv_x];
    for (const VarCell* zero : {&count, &oben_wake, &oben_wake_count})
        e[*zero] = 0;
    e[oben_wake_black] = 1;
    for (const VarCell* zero : {&oben_noiz, &oben_mist_y, &oben_mist_loop, &oben_shake})
        e[*zero] = 0;
    for (const game::Var& on : overlay_on)
        e[on] = 0;
    for (const game::Var& clock : overlay_clock)
        e[clock] = 0;
    e[thunder_on] = 0;
    e[thunder_count] = 0;
    e[mist_x] = 0;
}

// The parallax track, the fireflies once, the awakening while it is on and
// the drifting cloud band.
extern "C" void vsl_Object_stage00_boss_background_ob_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    e[bv_x] = ParallaxX(e, kParallax);
    e.line(3);
    e[count] += 1;
    if (Eq(e[count], 1)) ReleaseFireflies(e);
    e.line(4);
    if (Eq(Num(e.script(vsl_Script_theworld)), 1)) return;
    e.line(5);
    if (e[oben_wake]) Awakening(e);
    e.line(6);
    e[mist_x] += 0.5;
    if (Ge(e[mist_x], 640)) e[mist_x] -= 640;
}

} // namespace game::stages::stage00_boss_background_ob
