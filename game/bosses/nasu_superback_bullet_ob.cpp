// nasu_superback_bullet_ob, the upper back part's shot: from the part's
// mouth it flies in 40 steps up to the top edge of the view, a little to
// one side, sagging on the way and growing as if it came at the viewer,
// spinning as it goes; then it is gone. A picture only: it hurts nobody.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::nasu_superback_bullet_ob {

// Its end a random 96 pixels either side of its start.
extern "C" void vsl_Object_nasu_superback_bullet_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[z_pos] = 0;
    e[x_pos] = random_range(e, -96, 96);
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
}

// The flight along the approach curve to the view's top edge, the growth
// and the spin; gone once the flight is over.
extern "C" void vsl_Object_nasu_superback_bullet_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    if (Lt(e[z_pos], 1))
        e[z_pos] += 0.025;
    else
        e.call(fn_instance_destroy);
    e.line(1);
    const double p = -Num(e.script(vsl_Script_perspective, 128, 32, e[z_pos]));
    e[bv_x] = e[start_x] + e[x_pos] * p;
    e[bv_y] = e[start_y] + (e.of(obj_gauge)[yy] - e[start_y]) * p + 32 * sin360(e, 180 * e[z_pos]);
    const double scale = (0.5 + p) * 0.5;
    e[bv_image_xscale] = scale;
    e[bv_image_yscale] = scale;
    e[bv_image_angle] += 9;
}

// Only the inherited event.
KK_EVENT_OF(nasu_superback_bullet_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::nasu_superback_bullet_ob
