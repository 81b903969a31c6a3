// NSenemy_0_113, boss 110's swaying fan bolt: fired in fans of eight, it
// flies at 5 pixels a step nearly level; from step 30 to 209 its sideways
// motion sways out, back and out again while its drift up or down goes on,
// then it flies on straight. It bursts on solid ground, goes off view,
// hurts on contact and cannot be hurt; no time-stop gate.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_113 {

// The shot record (25 contact damage), the level's tiles, and its flight
// at rest until the boss aims it.
extern "C" void vsl_Object_NSenemy_0_113_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossShotRecord(e, 25);
    e[fire_atk] = 0;
    e[knockback_dir] = 0;
    EnemyCollisionTiles(e);
    e[set_dir] = 0;
    e[set_speed] = 5;
    e[count] = 0;
}

// Paused it hangs; off view it goes (the step runs out); it drifts, flies
// or sways sideways, and bursts on a wall.
extern "C" void vsl_Object_NSenemy_0_113_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e, 32, 32)) return;
    e.line(1);
    e[count] += 1;
    const double lived = e[count], dir = e[set_dir], speed = e[set_speed];
    e[bv_y] += cos360(e, dir) * speed;
    if (Lt(lived, 30) || Ge(lived, 210)) e[bv_x] += sin360(e, dir) * speed;
    if (Ge(lived, 30) && Lt(lived, 210)) e[bv_x] += sin360(e, dir) * (speed * cos360(e, (lived - 30) * 2));
    e.line(2);
    if (EnemySolid(e, e[bv_x], e[bv_y])) {
        const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
        e.of(burst)[bv_sprite_index] = 423;
        e.of(burst)[bv_image_blend] = Eq(e[attri_number], 0) ? e.call(fn_make_colour_rgb, 169, 197, 255)
                                                             : e.call(fn_make_colour_rgb, 255, 209, 106);
        e.call(fn_instance_destroy);
    }
}

// Its look by attribute, a frame every two steps.
extern "C" void vsl_Object_NSenemy_0_113_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_sprite, Eq(e[attri_number], 0) ? 494 : 493, std::floor(e[count] * 0.5), e[bv_x], e[bv_y]);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_113, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_113
