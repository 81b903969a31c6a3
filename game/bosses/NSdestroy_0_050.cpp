// NSdestroy_0_050, the wind twin's defeat (stage 1): the shared explosion
// chain and final blast (common/defeat_sequence.h), and on the step after
// the blast the stage handed back with "bgm01" and the sequence removed.
// The hand-back of the twins' fight is this sequence's alone: the fire
// twin's (NSdestroy_0_060) only removes itself.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSdestroy_0_050 {
using namespace game::scripts;
using namespace game::bosses;
} // namespace game::bosses::NSdestroy_0_050

extern "C" namespace game::bosses::NSdestroy_0_050 {

    void vsl_Object_NSdestroy_0_050_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatPreCreate(e);
    }

    // The shared start values; it never runs, so no running speed.
    extern "C" void vsl_Object_NSdestroy_0_050_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatCreate(e, false);
    }

    // The chain to the blast, then the hand-back and the end.
    extern "C" void vsl_Object_NSdestroy_0_050_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (DefeatHeld(e)) return;
        e.line(1);
        DefeatCount(e);
        e.line(2);
        if (Eq(e[drop], 0)) DefeatShortPhase(e, {.music = "bgm01"});
        e.line(3);
        DefeatInputBlock(e);
        DefeatMusicFade(e);
    }

    extern "C" void vsl_Object_NSdestroy_0_050_Draw_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatDrawSelf(e);
    }

    // The black end fade (it stays at 0 in this sequence).
    extern "C" void vsl_Object_NSdestroy_0_050_Draw_75(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatFadeDraw(e);
    }

} // namespace game::bosses::NSdestroy_0_050
