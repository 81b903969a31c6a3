// NSenemy_0_061, the fire twin's ground flame: for 50 steps an orange glow
// grows out of the floor, harmless; then it erupts with a shake and two
// sounds and for 58 steps hurts and burns the heroine on contact while its
// flame plays, and goes. It keeps burning through her time stop.
#include <cmath>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_061 {

constexpr double kGlow = 448, kFlame = 585;
constexpr double kEruptSound = 33;

// The flame's record: it burns.
extern "C" void vsl_Object_NSenemy_0_061_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossTwinShotRecord(e, 22, 2, {5, 5, 5, 5, 5, 5, 5}, 1);
    e.line(2);
    e[anim_cate] = 0;
    e[anim] = 0;
    e[fire_atk] = 1;
}

// The warning, the eruption and its end; the mask stretched 8 times.
extern "C" void vsl_Object_NSenemy_0_061_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    if (Eq(e[anim_cate], 0)) {
        if (Lt(e[anim], 1)) {
            e[anim] += 0.02;
        } else {
            e[anim] = 0;
            e[anim_cate] = 1;
            e[invincible] = 3;
            e.script(vsl_Script_window_shake, 10);
            PlaySound(e, kEruptSound);
            e.of(obj_audio_task)[loop_audio_15] = 1;
        }
    }
    if (Eq(e[anim_cate], 1)) {
        if (Lt(e[anim], 29)) e[anim] += 0.5;
        if (Ge(e[anim], 29)) e.call(fn_instance_destroy);
    }
    e[bv_image_yscale] = 8;
}

// The glow growing from flat and wide to narrow and tall, then the flame.
extern "C" void vsl_Object_NSenemy_0_061_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double a = e[anim];
    if (Eq(e[anim_cate], 0))
        e.call(fn_draw_sprite_ext, kGlow, 0, e[bv_x], e[bv_y], 4 - 3 * a, 4 * a, 0,
               e.call(fn_make_colour_rgb, 255, 148, 53), 1);
    if (Eq(e[anim_cate], 1)) e.call(fn_draw_sprite, kFlame, std::trunc(a), e[bv_x], e[bv_y]);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_061, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_061
