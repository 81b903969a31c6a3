// NSenemy_0_021, the ice block of boss 020's rope (and boss 140's): it holds the heroine frozen for 119 steps
// and breaks in the 120th. The block itself is the bosses' ice library (common/boss_ice.h).
#include "game/bosses/common/boss_ice.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

extern "C" namespace game::bosses::NSenemy_0_021 {

    void vsl_Object_NSenemy_0_021_Create_0(CInstance * self, CInstance * other) {
        Ev e(self, other);
        vsl::CFrame frame("vsl_Object_NSenemy_0_021_Create_0");
        game::bosses::BossIceCreate(e, game::bosses::BossIce::Catch);
    }

    extern "C" void vsl_Object_NSenemy_0_021_Step_0(CInstance * self, CInstance * other) {
        Ev e(self, other);
        vsl::CFrame frame("vsl_Object_NSenemy_0_021_Step_0");
        game::bosses::BossIceStep(e, game::bosses::BossIce::Catch);
    }

    // Its sprite facing her way, jolted by side_span; no flash, no shake.
    extern "C" void vsl_Object_NSenemy_0_021_Draw_0(CInstance * self, CInstance * other) {
        Ev e(self, other);
        vsl::CFrame frame("vsl_Object_NSenemy_0_021_Draw_0");
        game::bosses::BossIceDraw(e);
    }

    extern "C" void vsl_Object_NSenemy_0_021_PreCreate_0(CInstance * self, CInstance * other) {
        Ev e(self, other);
        vsl::CFrame frame("vsl_Object_NSenemy_0_021_PreCreate_0");
        game::enemies::EnemyPreCreate(e);
    }

} // namespace game::bosses::NSenemy_0_021
