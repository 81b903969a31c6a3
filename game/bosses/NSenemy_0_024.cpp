// NSenemy_0_024, boss 020's fireball: thrown up and sideways, it falls
// (0.2 a step while slower than 8), spins, and where it meets the ground it
// rises out of it (up to 10 pixels), leaves a ground flame NSenemy_0_025
// and shakes the screen. No time-stop gate.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_024 {

// The fighter's shot record, fire, with terrain; 20 magic drained; thrown
// 2 pixels a step up until the boss gives it its throw.
extern "C" void vsl_Object_NSenemy_0_024_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossFireShotRecord(e, true, true);
    e[velocity_X] = 0;
    e[gravity_C] = -2;
}

// The fall and the spin; into the ground, 10 pixels up out of it at
// most, a ground flame left there, the ball gone and the screen shaken.
extern "C" void vsl_Object_NSenemy_0_024_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    e[bv_x] += e[velocity_X];
    e[bv_y] += e[gravity_C];
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.2;
    e[bv_image_angle] += 22.5;
    e.line(2);
    if (!EnemySolid(e, e[bv_x], e[bv_y])) return;
    for (int32_t i = 0; i < 10; ++i)
        if (EnemySolid(e, e[bv_x], e[bv_y])) e[bv_y] -= 1;
    e.create(e[bv_x], e[bv_y], e[bv_depth] - 20, obj_NSenemy_0_025);
    e.call(fn_instance_destroy);
    e.script(vsl_Script_window_shake, 3);
}

// As it stands.
KK_EVENT_OF(NSenemy_0_024, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_024, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_024
