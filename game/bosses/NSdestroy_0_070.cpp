// NSdestroy_0_070, the dragon's defeat (stage 1). It stands in for the
// dragon's head, held on sub-image 10, while the shared explosion chain and
// final blast run (common/defeat_sequence.h); the body segments
// (`red_dragon_body_ob`) hang from it meanwhile. On the step after the blast
// the stage is handed back with "bgm01" and the segments and the sequence
// are removed.
//
// From step 15, with the heroine's input blocked, it plays her inputs for
// her: she walks and jumps (holding up) away from the two points 256 pixels
// inside the arena walls until she is 144 pixels or more from each, and
// while the fire element is chosen above the floor line + 32 she holds
// "[Change]" to switch to wind.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSdestroy_0_070 {

using namespace game::scripts;
using namespace game::bosses;

game::Var v_button_left("v_button_left"), v_button_right("v_button_right"), v_button_up("v_button_up"),
    v_button01("v_button01"), v_button08("v_button08");

constexpr double k070HeadImage = 10;
constexpr double k070Inset = 256, k070Reach = 144;
constexpr double k070Fire = 1;

void D070Press(const VarCell& button) {
    BossSetOf(obj_input_task, button, 1);
}
// A walk and jump to one side, holding up.
void D070Away(const VarCell& side) {
    D070Press(side);
    D070Press(v_button01);
    D070Press(v_button_up);
}

void D070ScriptedInputs(Ev& e) {
    const double px = e.of(obj_player)[bv_x], py = e.of(obj_player)[bv_y];
    if (Eq(global[attribute], k070Fire) && Lt(py, e[y_set_bottom] + 32)) D070Press(v_button08);
    const double l = e[x_set_left] + k070Inset;
    if (Lt(l - k070Reach, px) && Lt(px, l)) D070Away(v_button_left);
    if (Le(l, px) && Lt(px, l + k070Reach)) D070Away(v_button_right);
    const double r = e[x_set_right] - k070Inset;
    if (Lt(r, px) && Lt(px, r + k070Reach)) D070Away(v_button_right);
    if (Lt(r - k070Reach, px) && Le(px, r)) D070Away(v_button_left);
}

void D070RemoveBody(CInstance* self, CInstance* other) {
    Ev e(self, other);
    BossDestroyAll(e, obj_red_dragon_body_ob);
}

} // namespace game::bosses::NSdestroy_0_070

extern "C" namespace game::bosses::NSdestroy_0_070 {

    void vsl_Object_NSdestroy_0_070_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatPreCreate(e);
    }

    // The shared start values; it never runs, so no running speed.
    extern "C" void vsl_Object_NSdestroy_0_070_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatCreate(e, false);
    }

    // The chain to the blast, the head held still, the heroine's scripted
    // inputs; then the hand-back with the body's removal.
    extern "C" void vsl_Object_NSdestroy_0_070_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (DefeatHeld(e)) return;
        e.line(1);
        DefeatCount(e);
        e.line(2);
        DefeatShortPhase(e, {.music = "bgm01", .beforeRemoval = D070RemoveBody});
        e.line(3);
        e[bv_image_index] = k070HeadImage;
        DefeatInputBlock(e);
        if (Ge(e[count], 15)) D070ScriptedInputs(e);
        DefeatMusicFade(e);
    }

    extern "C" void vsl_Object_NSdestroy_0_070_Draw_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatDrawSelf(e);
    }

    // The black end fade (it stays at 0 in this sequence).
    extern "C" void vsl_Object_NSdestroy_0_070_Draw_75(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        DefeatFadeDraw(e);
    }

} // namespace game::bosses::NSdestroy_0_070
