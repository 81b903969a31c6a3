// shade_enemy_black_circle, the dark blob behind a shadow flier
// (NSenemy_0_090): its size follows its flier's `shadow_alpha`, with a slow
// pulse, and it shrinks away by itself once its flier is gone. Its flier
// carries it along.
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"

using namespace vsl;

namespace game::enemies::shade_enemy_black_circle {

game::Var shadow_alpha("shadow_alpha"), scale_rot("scale_rot");

// Black, at 0.65, unbound until its flier names itself; its pulse's phase
// fixed by where it is made.
extern "C" void vsl_Object_shade_enemy_black_circle_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = 95;
    e[bv_image_blend] = 0;
    e[bv_image_alpha] = 0.65;
    e[master_ob] = -1;
    e[scale] = 1;
    e[scale_rot] = e.script(vsl_Script_pattern_random, e[bv_x] * e[bv_y] * 100, 360);
}

// Towards its flier's size by up to 0.1 a step, or shrinking away without
// it; the pulse.
extern "C" void vsl_Object_shade_enemy_black_circle_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(1);
    const int32_t master = static_cast<int32_t>(e[master_ob]);
    if (Exists(e.self, master)) {
        for (int32_t i = 0; i < 10; ++i) {
            if (Lt(e[scale], e.of(master)[shadow_alpha])) e[scale] += 0.01;
            if (Gt(e[scale], e.of(master)[shadow_alpha])) e[scale] -= 0.01;
        }
    } else if (Le(e[scale], 0)) {
        e.call(fn_instance_destroy);
    } else {
        e[scale] -= 0.1;
    }
    e[bv_image_xscale] = e[scale] * 2.25 + sin360(e, e[scale_rot]) * 0.5;
    e[bv_image_yscale] = e[bv_image_xscale];
    e[scale_rot] += 2;
}

// Its sprite, black and scaled.
KK_EVENT_OF(shade_enemy_black_circle, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(shade_enemy_black_circle, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::shade_enemy_black_circle
