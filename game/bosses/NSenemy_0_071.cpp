// NSenemy_0_071, the dragon's fire drop: it falls 3 pixels a step from the
// swaying head, drifting and growing, and burns the heroine's touch once
// full-grown. On the ground (or the arena's bottom line) it flares: two
// sparks, its drift slowed to a quarter, and it rises slowly while its
// animation plays once, harmless after 10 steps. Nothing hits it.
#include "game/bosses/NSenemy_0_070.h"

#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_071 {

// The hazard record, fire; half grown, falling, drawn at nothing until its
// first step.
extern "C" void vsl_Object_NSenemy_0_071_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    DragonHazardRecord(e, 2, 1);
    e.line(1);
    EnemyCollisionTiles(e);
    SetVars(e, {{velocity_X, 0}, {scale, 0.5}, {move_cate, 0}, {life, 0}, {end_bottom, 1000000}, {fire_atk, 1},
                {bv_image_xscale, 0}, {bv_image_yscale, 0}});
}

// Paused it hangs (it goes on through the time stop); gone off view or at
// its animation's end; falling it holds its frame and turns harmful when
// grown; risen from the ground it plays its animation and turns harmless
// after 10 steps. Each step in contact with the ground flares again.
extern "C" void vsl_Object_NSenemy_0_071_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    if (Lt(e[scale], 1)) e[scale] += 0.05;
    e[bv_image_xscale] = e[scale];
    e[bv_image_yscale] = e[scale];
    e[bv_x] += e[velocity_X];
    if (Eq(e[move_cate], 0)) {
        e[bv_y] += 3;
        e[bv_image_speed] = 0;
        if (Ge(e[scale], 1)) e[invincible] = 3;
    }
    if (Eq(e[move_cate], 1)) {
        e[bv_y] -= 1.5;
        e[bv_image_speed] = 1;
        e[life] += 1;
        if (Ge(e[life], 10)) e[invincible] = 2;
    }
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) e.call(fn_instance_destroy);
    e.line(2);
    if (EnemySolid(e, e[bv_x], e[bv_y] + 16) || Ge(e[bv_y], e[end_bottom] - 16)) {
        e[move_cate] = 1;
        e[velocity_X] *= 0.25;
        e[bv_depth] -= 100;
        const double x1 = e[bv_x] + random_range(e, -16, 16);
        const double y1 = e[bv_y] + 16 + random_range(e, -8, 8);
        const int32_t spark = e.create(x1, y1, 0, obj_total_effect_ob);
        e.of(spark)[bv_sprite_index] = 421;
        e.of(spark)[depth_move] = 1;
        const double x2 = e[bv_x] + random_range(e, -16, 16);
        const double y2 = e[bv_y] + random_range(e, -40, 0);
        e.of(e.create(x2, y2, 0, obj_total_effect_ob))[bv_sprite_index] = 416;
    }
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_071, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_071
