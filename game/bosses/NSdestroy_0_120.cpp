// NSdestroy_0_120, the defeat of stage 2's boss 120: the beaten figure held on
// sub-image 0 through the shared explosion chain and final blast
// (common/defeat_sequence.h), then on the step after the blast the stage
// handed back with "bgm02" and the sequence removed. It is NSdestroy_0_100
// in every step but the sub-image.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/defeat_sequence.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::bosses::NSdestroy_0_120 {
using namespace game::bosses;
} // namespace game::bosses::NSdestroy_0_120

extern "C" namespace game::bosses::NSdestroy_0_120 {

    void vsl_Object_NSdestroy_0_120_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatPreCreate(e);
    }

    // The shared start values; it never runs, so no running speed.
    extern "C" void vsl_Object_NSdestroy_0_120_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatCreate(e, false);
    }

    // The still picture, the chain to the blast, then the hand-back.
    extern "C" void vsl_Object_NSdestroy_0_120_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatStillStep(e, 0, {.music = "bgm02"});
    }

    extern "C" void vsl_Object_NSdestroy_0_120_Draw_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatDrawSelf(e);
    }

    // The black end fade (it stays at 0 in this sequence).
    extern "C" void vsl_Object_NSdestroy_0_120_Draw_75(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatFadeDraw(e);
    }

} // namespace game::bosses::NSdestroy_0_120
