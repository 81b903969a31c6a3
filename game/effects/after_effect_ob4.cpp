// after_effect_ob4, the decoy of the heroine's invisibility skill: her
// still picture with a flickering alpha, in short bursts with thin bands of
// rows pushed sideways in half waves. Standing, it drains her magic; called
// back (by the skill used again, magic below 1, or leaving the view), it
// shrinks into a disc that flies back to her, leaving a mark every step,
// and vanishes with a sound. It stands still while the game is paused.
//
//   self_surf                 her snapshot, made at the first Draw
//   yugami_array              sideways offset of each picture row
//   yugami_array_x, _r        centre row and height (= amplitude) of each band
//   yugami_create             the current burst's bands are laid out
//   yugami_interval           the calm before a burst (a burst runs at 0 or more)
//   yugami_count              the burst's phase, 0 to 180 degrees
//   yugami_alpha              the flicker's step counter
//   return_mode, return_count called back, and the steps since
//   start_x, start_y          where it stands
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::after_effect_ob4 {

constexpr int32_t kRows = 256, kBands = 10;
constexpr double kVanishSound = 84;

void Burst(Ev& e) {
    e[yugami_interval] += 1;
    if (!Ge(e[yugami_interval], 0)) return;
    if (Lt(e[yugami_count], 180)) {
        e[yugami_count] += 6;
        return;
    }
    e[yugami_count] = 0;
    e[yugami_interval] = random_range(e, -100, -30);
    e[yugami_create] = 0;
}

void LayBands(Ev& e) {
    if (e[yugami_create]) return;
    e[yugami_create] = 1;
    double pos = 0;
    for (int32_t i = 0; i < kBands; ++i) {
        const double r = random_range(e, 3, 5);
        e[yugami_array_x][i] = pos + r / 2;
        e[yugami_array_r][i] = r;
        pos += r + random_range(e, 10, 30);
    }
}

void RowOffsets(Ev& e) {
    double sign = 1;
    const int32_t bands = static_cast<int32_t>(Num(e.call(fn_array_length_1d, e[yugami_array_r])));
    for (int32_t i = 0; i < bands; ++i) {
        const double r = e[yugami_array_r][i];
        const double centre = e[yugami_array_x][i];
        for (int32_t j = 0; Lt(j, r); ++j) {
            const double row = Num(e.call(fn_floor, centre - r / 2 + j));
            e[yugami_array][static_cast<int32_t>(row)] = sin360(e, 180 / r * j) * r * sign;
        }
        sign = -sign;
    }
}

// Called back: shrinks for ten steps, flies to her for ten, leaving a mark
// each step, and vanishes in the twentieth.
void FlyBack(Ev& e) {
    const double tx = e.of(obj_player)[bv_x];
    const double ty = e.of(obj_player)[bv_y] - 48;
    e[return_count] += 1;
    const double count = e[return_count];
    if (Ge(count, 10)) {
        const double k = (count - 10) * 0.1;
        const double sx = e[start_x], sy = e[start_y];
        e[bv_x] = sx + (tx - sx) / 10 * (k * 10);
        e[bv_y] = sy + (ty - sy) / 10 * (k * 10);
    }
    if (Ge(count, 20)) {
        e.call(fn_instance_destroy);
        e.call(fn_audio_play_sound, kVanishSound, 10, 0);
    }
    e.create(e[bv_x], e[bv_y], e[bv_depth] + 1, obj_invisivirity_effect);
}

// Flat rows, no bands yet, a first calm of 30 to 60 steps; it stands where
// it was made.
extern "C" void vsl_Object_after_effect_ob4_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[self_surf] = -1;
    e[yugami_array] = e.call(fn_new_array);
    for (int32_t i = 0; i < kRows; ++i)
        e[yugami_array][i] = 0;
    e[yugami_array_x] = e.call(fn_new_array);
    e[yugami_array_r] = e.call(fn_new_array);
    e[yugami_create] = 0;
    e[yugami_interval] = random_range(e, -60, -30);
    SetVars(e, {{yugami_count, 0}, {yugami_alpha, 0}, {return_mode, 0}, {return_count, 0}});
    e[start_x] = double(e[bv_x]);
    e[start_y] = double(e[bv_y]);
}

// Unless paused: the burst, its bands and row offsets, the flicker; called
// back when out of view, else it drains 0.05 of her magic a step and is
// called back below 1.
extern "C" void vsl_Object_after_effect_ob4_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    Burst(e);
    LayBands(e);
    RowOffsets(e);
    e[yugami_alpha] += 1;
    if (FxFrameOut(e, 64, 96)) e[return_mode] = 1;
    if (e[return_mode]) {
        FlyBack(e);
        return;
    }
    global[mp] = global[mp] - 0.05;
    if (Lt(global[mp], 1)) e[return_mode] = 1;
}

// Her snapshot, the disc it shrinks into, and the picture: scaled while it
// shrinks, else row by row with the burst's offsets.
extern "C" void vsl_Object_after_effect_ob4_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxSnapshot(e, self_surf);
    const double sc = std::max(1 - double(e[return_count]) * 0.1, 0.0);
    const double x = e[bv_x], y = e[bv_y];
    e.call(fn_draw_circle, x, y, (1 - sc) * 16, 0);
    const double al = 0.75 + sin360(e, e[yugami_alpha] * 45) * 0.1;
    const double surface = e[self_surf];
    if (!Eq(sc, 1)) {
        e.call(fn_draw_surface_ext, surface, x - 128 * sc, y - 128 * sc, sc, sc, 0, kFxWhite, al);
        return;
    }
    const double s = sin360(e, e[yugami_count]);
    for (int32_t i = 0; i < kRows; ++i)
        e.call(fn_draw_surface_part_ext, surface, 0, i, 256, 1, x - 128 + e[yugami_array][i] * s, y - 128 + i,
               1, 1, kFxWhite, al);
}

// Frees the snapshot.
KK_EVENT_OF(after_effect_ob4, Destroy_0, FxSurfaceRelease(e, self_surf))

KK_EVENT_OF(after_effect_ob4, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::after_effect_ob4
