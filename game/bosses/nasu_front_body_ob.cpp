// nasu_front_body_ob, the beast's front limbs: in front of the beast's own
// picture it draws the arm piece swinging with the front paw, the front paw
// and the hind legs where the beast has put them, hidden on the dark
// frames of the death blink; it goes as soon as the beast is gone.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::nasu_front_body_ob {

constexpr double kWhite = 16777215;

// Nothing of its own: the beast moves it.
extern "C" void vsl_Object_nasu_front_body_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

extern "C" void vsl_Object_nasu_front_body_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Gone without the beast; else the arm piece, the front paw and the hind
// legs, facing the beast's way.
extern "C" void vsl_Object_nasu_front_body_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Exists(e.self, obj_NSenemy_0_130a)) {
        e.call(fn_instance_destroy);
        return;
    }
    auto beast = e.of(obj_NSenemy_0_130a);
    if (Ge(beast[des_flash], 1)) return;
    e.line(1);
    const double s = beast[bv_image_xscale];
    const double hx = beast[front_hand_x], hy = beast[front_hand_y];
    const double swing = (hx - (beast[bv_x] + 187 * s)) * 0.5;
    e.call(fn_draw_sprite_ext, 716, 0, hx - 14 * s, hy - 13, s, 1,
           swing - beast[body_rot] * e[bv_image_xscale], kWhite, 1);
    e.call(fn_draw_sprite_ext, 717, 0, hx, hy, s, 1, 0, kWhite, 1);
    e.call(fn_draw_sprite_ext, 721, 0, beast[leg_x], beast[leg_y], s, 1, 0, kWhite, 1);
}

// Only the inherited event.
KK_EVENT_OF(nasu_front_body_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::nasu_front_body_ob
