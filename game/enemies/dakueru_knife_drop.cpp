// dakueru_knife_drop, the spent knife a thrown stage-3 knife (NSenemy_0_152)
// leaves where it strikes a wall: it pops up, drifts back the way the knife
// came, spins and falls through everything until it is out of the picture.
// Only the pause holds it. Its own sprite is drawn as it stands.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::dakueru_knife_drop {

// A random upward start, no drift until the knife that struck sets it,
// and a light shake.
extern "C" void vsl_Object_dakueru_knife_drop_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[gravity_C] = random_range(e, -2, -3);
    e[velocity_X] = 0;
    e.script(vsl_Script_window_shake, 1);
}

// It drifts and falls, faster each step up to 8, spins against its drift,
// and is gone 32 pixels below the view.
extern "C" void vsl_Object_dakueru_knife_drop_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    e[bv_x] += e[velocity_X];
    e[bv_y] += e[gravity_C];
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.2;
    if (Lt(e[velocity_X], 0)) {
        e[bv_image_angle] += 9;
    } else {
        e[bv_image_angle] -= 9;
    }
    if (Ge(e[bv_y], e.of(obj_gauge)[yy] + 360 + 32)) e.call(fn_instance_destroy);
}

// Only the inherited event.
KK_EVENT_OF(dakueru_knife_drop, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::dakueru_knife_drop
