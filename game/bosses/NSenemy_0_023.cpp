// NSenemy_0_023, boss 020's knife: it flies straight at 7 pixels a step
// along `set_dir` (0 down, 90 right), hurts the heroine on contact and flies
// on, and sticks in the first wall 6 pixels ahead of it, where it becomes a
// zeva_knife_deseffect. It has no time-stop gate.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_023 {

// The fighter's shot record with terrain, then straight down at 7 pixels
// a step until the boss aims it.
extern "C" void vsl_Object_NSenemy_0_023_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossFighterShotRecord(e, -1, true);
    e[set_dir] = 0;
    e[set_speed] = 7;
    e[knockback_dir] = 0;
}

// Paused it hangs; far off view it is removed (the step runs out); it
// flies, takes its knock-back side from its horizontal speed, and sticks in
// a wall with sound 124.
extern "C" void vsl_Object_NSenemy_0_023_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    const double sx = sin360(e, dir), cy = cos360(e, dir);
    e[bv_x] += sx * speed;
    e[bv_y] += cy * speed;
    const double h = sx * speed;
    e[knockback_dir] = (Gt(h, -0.5) && Lt(h, 0.5)) ? 0 : (Gt(h, 0) ? -1 : 1);
    e[bv_image_angle] = dir + 90;
    e.line(2);
    const double x = e[bv_x], y = e[bv_y];
    if (EnemySolid(e, x + sx * 6, y + cy * 6)) {
        const int32_t stuck = e.create(x, y, e[bv_depth] - 20, obj_zeva_knife_deseffect);
        e.of(stuck)[bv_image_angle] = e[bv_image_angle];
        e.call(fn_instance_destroy);
        PlaySound(e, 124);
    }
}

// As it stands.
KK_EVENT_OF(NSenemy_0_023, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_023, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_023
