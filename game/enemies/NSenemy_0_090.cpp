// NSenemy_0_090, the shadow flier of stage 2 ("nekomata"): it weaves near
// the point where it was placed, drifts towards the heroine when she comes
// near and is always pulled back home. It hurts only by touch. Behind it a
// dark circle (shade_enemy_black_circle) shrinks away when one of her light
// shots comes close, and over the view one darkness for all of its kind
// (shade_enemy_black_solid) deepens with their number.
#include <algorithm>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_090 {

game::Var black_ob("black_ob"), shadow_alpha("shadow_alpha");

// The circle behind it, and the darkness when there is none yet.
void ShadowPieces(Ev& e) {
    e[first_on] = 1;
    const int32_t circle = e.create(e[bv_x], e[bv_y], 95, obj_shade_enemy_black_circle);
    e.of(circle)[master_ob] = e[bv_id];
    e[black_ob] = circle;
    if (!Exists(e.self, obj_shade_enemy_black_solid))
        e.create(e[bv_x], e[bv_y], 90, obj_shade_enemy_black_solid);
}

// Pulled home by 2 % of the distance (3 at most) and towards her by 3 less
// 2 % of hers; the weave about the anchor.
void Drift(Ev& e) {
    e.script(vsl_Script_enemy_direction);
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const double tx = e[temp_x], ty = e[temp_y], sx = e[start_x], sy = e[start_y];
    const double ds = Num(e.call(fn_point_distance, tx, ty, sx, sy));
    const double dp = Num(e.call(fn_point_distance, tx, ty, px, py));
    const double as = static_cast<float>(Num(e.call(fn_point_direction, tx, ty, sx, sy)) + 90);
    const double ap = static_cast<float>(Num(e.call(fn_point_direction, tx, ty, px, py)) + 90);
    const double ps = std::min(ds * 0.02, 3.0), pp = 3 - std::min(dp * 0.02, 3.0);
    e[temp_x] += sin360(e, as) * ps + sin360(e, ap) * pp;
    e[temp_y] += cos360(e, as) * ps + cos360(e, ap) * pp;
    const double h = e[huwahuwa_round];
    e[bv_x] = e[temp_x] + sin360(e, h) * 32 * cos360(e, 1.5 * h);
    e[bv_y] = e[temp_y] + 32 * sin360(e, 1.25 * h) * cos360(e, 2 * h);
    e[huwahuwa_round] += 1;
}

// The circle's size: none within 96 pixels of the nearest light shot, full
// from 288 on, full with no light shot at all.
void Light(Ev& e) {
    if (!Exists(e.self, obj_wisp_bullet)) {
        e[shadow_alpha] = 1;
        return;
    }
    double d = 1000;
    const double n = Num(e.call(fn_instance_number, obj_wisp_bullet));
    for (double i = 0; Lt(i, n); i += 1) {
        const int32_t shot = IdOf(e.call(fn_instance_find, obj_wisp_bullet, i));
        d = std::min(d, Num(e.call(fn_point_distance, e[bv_x], e[bv_y], e.of(shot)[bv_x], e.of(shot)[bv_y])));
    }
    e[shadow_alpha] = std::max(std::min(d * 0.00520833333333333 - 0.5, 1.0), 0.0);
}

// Magic back; its shadow pieces on its first run; awake, the drift, the
// circle brought along and the light.
void Behaviour(Ev& e) {
    EnemyMagicRecovery(e);
    if (!Truthy(e[first_on])) ShadowPieces(e);
    if (!Truthy(e[frame_on])) return;
    Drift(e);
    if (Exists(e.self, static_cast<int32_t>(e[black_ob]))) {
        e.of(static_cast<int32_t>(e[black_ob]))[bv_x] = e[bv_x];
        e.of(static_cast<int32_t>(e[black_ob]))[bv_y] = e[bv_y];
    }
    Light(e);
}

// The flier's record, its anchor and home on its place, its weave's phase
// fixed by where it is.
extern "C" void vsl_Object_NSenemy_0_090_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 60,
                    .kind = 2,
                    .atk = 32,
                    .experience = 3.5,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .invincible = 0,
                    .attri = {5, 5, 5, 5, 5, 10, 0},
                    .attribute = -1,
                    .terrain = true});
    e.line(1);
    e[frame_on] = 0;
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    e[huwahuwa_round] = e.script(vsl_Script_pattern_random, e[bv_x] * e[bv_y], 360);
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    SetVars(e, {{first_on, 0}, {black_ob, -1}, {shadow_alpha, 0}});
}

// The enemy frame at depth 80 (its death leaves orbs worth 20 and 8 coins
// and, on every 40th defeat, the bow she lacks), awake once seen.
extern "C" void vsl_Object_NSenemy_0_090_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 80,
                       .death = {.orbs = 20, .coins = 8, .drop = {.kind = "bow", .count = 16, .every = 40}},
                       .latch = true,
                       .window = {.on = 192, .off = 360},
                       .behaviour = Behaviour});
}

// The frame's picture with its flash.
KK_EVENT_OF(NSenemy_0_090, Draw_0, EnemyDraw(e))

// Nothing of its own when it goes.
KK_EVENT_OF(NSenemy_0_090, Destroy_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_090, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_090
