// NSenemy_0_026, an unseen flame runner (boss 020's and boss 140's): it runs
// `x_velo` pixels a step along x at half width and plants a ground flame
// 3 x x_velo ahead of itself every 9 steps, shaking the screen each time.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_026 {

game::Var ob_count("ob_count");

// The fighter's shot record, fire; standing until the boss gives it its
// speed; the first flame 9 steps on.
extern "C" void vsl_Object_NSenemy_0_026_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossFireShotRecord(e, false, false);
    e[x_velo] = 0;
    e[ob_count] = -8;
}

// Half width, on along x; a ground flame 3 steps ahead every 9 steps,
// with a shake.
extern "C" void vsl_Object_NSenemy_0_026_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    e[bv_image_xscale] = 0.5;
    const double velo = e[x_velo];
    e[bv_x] += velo;
    const double count = e[ob_count] + 1;
    e[ob_count] = count;
    if (Ge(count, 1)) {
        e[ob_count] = -8;
        e.create(e[bv_x] + velo * 3, e[bv_y], e[bv_depth], obj_NSenemy_0_025);
        e.script(vsl_Script_window_shake, 3);
    }
}

// Never drawn.
extern "C" void vsl_Object_NSenemy_0_026_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_026, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_026
