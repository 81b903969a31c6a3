// NSenemy_0_132, the beast's falling blade: it falls slanted from the top
// of the view at 8 pixels a step, lands on the arena floor with a small
// shake, lies flat and slides on the way it fell, and bursts in purple on
// the first wall in its way; far off the view it is gone.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_shot.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_132 {

using beast_adds::BeastAddRecord;
using beast_adds::BeastShotBurst;

constexpr double kLanded = 729;

// 31 by touch, never hit; straight down at 8 over the arena floor.
extern "C" void vsl_Object_NSenemy_0_132_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BeastAddRecord(e, 31, 3, true);
    e.line(1);
    e[set_dir] = 0;
    e[set_speed] = 8;
    e[y_set_bottom] = 2080;
}

// Gone far off the view; the fall, the knock-back side; slanted while in
// the air, flat and sliding once on the floor (the shake on landing); the
// burst on a wall.
extern "C" void vsl_Object_NSenemy_0_132_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, sin360(e, e[set_dir]) * e[set_speed]);
    if (!Eq(e[set_dir], 0)) {
        double shown = e[set_dir];
        if (!Lt(e[bv_y], e[y_set_bottom])) {
            e[bv_y] = e[y_set_bottom];
            if (Le(e[set_dir], 0)) {
                e[set_dir] = -90;
                e[bv_image_xscale] = -1;
            } else {
                e[set_dir] = 90;
            }
            if (!Eq(e[bv_sprite_index], kLanded)) {
                e[bv_sprite_index] = kLanded;
                e.script(vsl_Script_window_shake, 1);
            }
            shown = 0;
        }
        e[bv_image_angle] = shown;
    }
    e.line(2);
    if (Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y] - 10)))
        BeastShotBurst(e, 455, Num(e.call(fn_make_colour_rgb, 223, 109, 255)), 2);
}

// The blade as it stands.
KK_EVENT_OF(NSenemy_0_132, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_132, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_132
