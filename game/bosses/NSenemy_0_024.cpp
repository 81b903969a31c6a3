// NSenemy_0_024, boss 020's fireball: thrown up and sideways, it falls
// (0.2 a step while slower than 8), spins, and where it meets the ground it
// rises out of it (up to 10 pixels), leaves a ground flame NSenemy_0_025
// and shakes the screen. No time-stop gate.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_024 {

using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

game::Var fire_atk("fire_atk");

} // namespace game::bosses::NSenemy_0_024

extern "C" namespace game::bosses::NSenemy_0_024 {

    void vsl_Object_NSenemy_0_024_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        EnemyRecordReduced(e, {.hp = 20,
                               .atk = 22,
                               .experience = 2,
                               .invincible = 3,
                               .attri = {5, 0, 4, 5, 5, 5, 5},
                               .attribute = 1,
                               .terrain = true});
        e.line(1);
        e[fire_atk] = 1;
        e[drain_atk] = 20;
        e[velocity_X] = 0;
        e[gravity_C] = -2;
    }

    extern "C" void vsl_Object_NSenemy_0_024_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
        if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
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
        BossShake(e, 3);
    }

    extern "C" void vsl_Object_NSenemy_0_024_Draw_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        e.call(fn_draw_self);
    }

    extern "C" void vsl_Object_NSenemy_0_024_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        EnemyPreCreate(e);
    }

} // namespace game::bosses::NSenemy_0_024
