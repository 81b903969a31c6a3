// NSenemy_a_00, a row of spikes: 32-pixel segments that hurt the heroine on
// touch and that nothing can hurt. Straight (`fit_mode` 0), `xscale`
// segments stand on one line with the row's mask stretched over them;
// fitted, each segment is laid on the ground under it and tilted to its
// slope, measured once on the row's first free step, and every segment
// past the first that found ground gets an invisible copy of the row as
// its hitbox. The stage controllers make the rows and clear them.
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_a_00 {

game::Var fit_mode("fit_mode"), fit_array_angle("fit_array_angle"), fit_array_y("fit_array_y"),
    fit_on("fit_on"), stun_atk("stun_atk");

constexpr double kStraight = 483, kFitted = 484;
constexpr double kWhite = 16777215;
constexpr double kProbes = 33;

// The record: harmful to touch, skipped by her weapons; a straight row of
// one segment until its maker says otherwise; no stun.
extern "C" void vsl_Object_NSenemy_a_00_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, kHazardRecord);
    e.line(1);
    e[xscale] = 1;
    e[fit_mode] = 0;
    e[fit_array_angle] = game::ArrayLiteral({});
    e[fit_array_y] = game::ArrayLiteral({});
    e[fit_on] = 0;
    EnemyCollisionTiles(e);
    e[stun_atk] = 0;
}

// The first of the 33 probes down from `from` that finds ground (33 when
// none does).
double FirstSolid(Ev& e, double x, double from) {
    for (double k = 0; k < kProbes; k += 1)
        if (EnemySolid(e, x, from + k)) return k;
    return kProbes;
}

// The fitted placement: each segment searched from 16 pixels above to 16
// below the ground of the one before, its copy made, its tilt measured.
void Fit(Ev& e) {
    const double x = e[bv_x];
    double g = e[bv_y] + 32;
    for (double i = 0; Lt(i, e[xscale]); i += 1) {
        const auto at = static_cast<int32_t>(i);
        for (double j = 0; j < kProbes; j += 1) {
            if (!EnemySolid(e, x + 16 + 32 * i, g - 16 + j)) {
                e[fit_array_y][at] = 0;
                e[fit_array_angle][at] = 0;
                continue;
            }
            g = g - 16 + j;
            e[fit_array_y][at] = g;
            if (i >= 1) e.of(e.create(x + 32 * i, g - 32, 0, obj_NSenemy_a_00))[bv_image_alpha] = 0;
            const double a = FirstSolid(e, x + 32 * i, g - 16);
            const double b = FirstSolid(e, x + 32 * i + 31, g - 16);
            e[fit_array_angle][at] = e.call(fn_point_direction, 0, a, 32, b);
            break;
        }
    }
}

// Its animation held; held too while paused, in a scripted scene or in the
// time stop (after following her depth); the straight row's mask over its
// segments, the fitted one's placement once.
extern "C" void vsl_Object_NSenemy_a_00_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_speed] = 0;
    if (EnemyPauseGates(e)) return;
    e.line(1);
    if (Exists(e.self, obj_player)) e[bv_depth] = e.of(obj_player)[bv_depth] - 10;
    if (Truthy(e.script(vsl_Script_theworld))) return;
    e.line(2);
    if (Eq(e[fit_mode], 0)) e[bv_image_xscale] = e[xscale];
    if (!Eq(e[fit_mode], 0) && Eq(e[fit_on], 0)) {
        e[fit_on] = 1;
        Fit(e);
    }
}

// Segment i shows frame i: straight on the row's line from its left edge,
// fitted at its centre a pixel above its ground, tilted (nothing before
// the placement is measured).
extern "C" void vsl_Object_NSenemy_a_00_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], ys = e[bv_image_yscale], alpha = e[bv_image_alpha];
    if (!Eq(e[fit_mode], 0)) {
        if (Eq(e[fit_on], 0)) return;
        for (double i = 0; Lt(i, e[xscale]); i += 1) {
            const auto at = static_cast<int32_t>(i);
            e.call(fn_draw_sprite_ext, kFitted, i, x + 16 + 32 * i, e[fit_array_y][at] - 1, 1, ys,
                   e[fit_array_angle][at], kWhite, alpha);
        }
        return;
    }
    for (double i = 0; Lt(i, e[xscale]); i += 1)
        e.call(fn_draw_sprite_ext, kStraight, i, x + 32 * i, e[bv_y], 1, ys, 0, kWhite, alpha);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_a_00, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_a_00
