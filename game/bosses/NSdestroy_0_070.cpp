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
#include "game/bosses/common/boss_frame.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSdestroy_0_070 {

game::Var v_button_left("v_button_left"), v_button_right("v_button_right"), v_button_up("v_button_up"),
    v_button01("v_button01"), v_button08("v_button08");

constexpr double kHeadImage = 10;
constexpr double kInset = 256, kReach = 144;
constexpr double kFire = 1;

// A walk and jump to one side, holding up.
void Away(Ev& e, const VarCell& side) {
    e.of(obj_input_task)[side] = 1;
    e.of(obj_input_task)[v_button01] = 1;
    e.of(obj_input_task)[v_button_up] = 1;
}

void ScriptedInputs(Ev& e) {
    const double px = e.of(obj_player)[bv_x], py = e.of(obj_player)[bv_y];
    if (Eq(global[attribute], kFire) && Lt(py, e[y_set_bottom] + 32)) e.of(obj_input_task)[v_button08] = 1;
    const double l = e[x_set_left] + kInset;
    if (Lt(l - kReach, px) && Lt(px, l)) Away(e, v_button_left);
    if (Le(l, px) && Lt(px, l + kReach)) Away(e, v_button_right);
    const double r = e[x_set_right] - kInset;
    if (Lt(r, px) && Lt(px, r + kReach)) Away(e, v_button_right);
    if (Lt(r - kReach, px) && Le(px, r)) Away(e, v_button_left);
}

void RemoveBody(Ev& e) {
    BossDestroyAll(e, obj_red_dragon_body_ob);
}

// The chain to the blast, the head held still, the heroine's scripted
// inputs from step 15; then the hand-back with "bgm01" and the body's
// removal.
void Step(Event& e) {
    if (DefeatHeld(e)) return;
    e.line(1);
    DefeatCount(e);
    e.line(2);
    DefeatShortPhase(e, {.music = "bgm01", .beforeRemoval = RemoveBody});
    e.line(3);
    e[bv_image_index] = kHeadImage;
    DefeatInputBlock(e);
    if (Ge(e[count], 15)) ScriptedInputs(e);
    DefeatMusicFade(e);
}

// Its Step is the dragon's own (above).
KK_DEFEAT_EVENTS(NSdestroy_0_070, Step(e))

} // namespace game::bosses::NSdestroy_0_070
