// NSenemy_0_022, the ice block the thrown chain leaves on the heroine: it holds her like the rope's block,
// and each fresh left or right press brings its break 2 steps closer. The block itself is the bosses' ice
// library (common/boss_ice.h).
#include "game/bosses/common/boss_ice.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

extern "C" namespace game::bosses::NSenemy_0_022 {

    void vsl_Object_NSenemy_0_022_Create_0(CInstance * self, CInstance * other) {
        Ev e(self, other);
        vsl::CFrame frame("vsl_Object_NSenemy_0_022_Create_0");
        game::bosses::BossIceCreate(e, game::bosses::BossIce::Chain);
    }

    extern "C" void vsl_Object_NSenemy_0_022_Step_0(CInstance * self, CInstance * other) {
        Ev e(self, other);
        vsl::CFrame frame("vsl_Object_NSenemy_0_022_Step_0");
        game::bosses::BossIceStep(e, game::bosses::BossIce::Chain);
    }

    // Its sprite facing her way, jolted by side_span; no flash, no shake.
    extern "C" void vsl_Object_NSenemy_0_022_Draw_0(CInstance * self, CInstance * other) {
        Ev e(self, other);
        vsl::CFrame frame("vsl_Object_NSenemy_0_022_Draw_0");
        game::bosses::BossIceDraw(e);
    }

    extern "C" void vsl_Object_NSenemy_0_022_PreCreate_0(CInstance * self, CInstance * other) {
        Ev e(self, other);
        vsl::CFrame frame("vsl_Object_NSenemy_0_022_PreCreate_0");
        game::enemies::EnemyPreCreate(e);
    }

} // namespace game::bosses::NSenemy_0_022
