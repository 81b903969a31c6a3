// stage03_task: the controller of stage 3. It empties and fills the map
// cells as the camera moves from one letter to the next, counts the room's
// steps, wakes the heroine after a restored save, plays the stage's story
// card and music, runs the skill tutorials, the shop staff's first
// meeting, the two boss arenas and the villain's two scenes, and sends her
// out through the room's exit.
//
// Must stay true: a paused step does nothing at all (no counting, no cell
// test); the clear list runs before the new cell is filled; the exit is
// tested every step she stands in it, after everything else.
#include "game/stages/stage03_cells.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stage03 {

game::Var ivent_bool01e("ivent_bool01e"), ivent_bool01f("ivent_bool01f"), ivent_bool01h("ivent_bool01h"),
    ivent_bool01i("ivent_bool01i"), ivent_bool02b("ivent_bool02b"), ivent_bool18c("ivent_bool18c");
game::Var ivent_mode("ivent_mode"), ivent_cate("ivent_cate"), blackcount("blackcount");

} // namespace game::stage03

namespace game::stages::stage03_task {
using namespace game::scripts;
using namespace game::stage03;

game::Builtin fn_layer_background_get_id("layer_background_get_id"),
    fn_layer_background_alpha("layer_background_alpha");

// The exit back to stage 2, at the bottom of the stage's first cells.
constexpr StageExit kExit = {3904, 3872, 7, 3};
constexpr double kBackdropAlpha = 0.95;

// The first skill's message and help page, then the second's once she has
// two skills.
void Tutorials(Ev& e) {
    if (Lt(SlotNumber(e, kSkillSlot), 1) && Gt(global[skill_total], 0))
        SkillTutorial(e, {ivent_bool14a, ivent_bool14b, ivent_bool14c, "#ra20", kSkillSlot, "1"}, {"0500"});
    if (Eq(SlotNumber(e, kSkillSlot), 1) && Gt(global[skill_total], 1))
        SkillTutorial(e, {ivent_bool17a, ivent_bool17b, ivent_bool17c, "#ra21", kSkillSlot, "2", true},
                      {"0501"});
}

// The controller adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage03_task, PreCreate_0, e.call(fn_event_inherited))

// The stage starts under a full veil, at the stage's corner of the world
// map, with no cell seen yet, every event flag down and the level's
// collision tiles at hand.
extern "C" void vsl_Object_stage03_task_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    StartController(e, 2, 4, {&ivent_bool00a, &ivent_bool00b, &ivent_bool01a, &ivent_bool01b, &ivent_bool01c,
                              &ivent_bool01d, &ivent_bool01e, &ivent_bool01f, &ivent_bool01h, &ivent_bool01i,
                              &ivent_bool02a, &ivent_bool02b, &ivent_bool14a, &ivent_bool14c, &ivent_bool17a,
                              &ivent_bool17c, &ivent_bool18c, &ivent_bool24a, &ivent_bool24b, &ivent_gim},
                    false);
    e.line(3);
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
}

// The stage, block by block: pause, cell change, counting, the restored
// save's scene, the story card and music, the tutorials, the shop staff,
// the boss arenas, the villain's scenes and the exit.
extern "C" void vsl_Object_stage03_task_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    CellChange(e, Stage3Cells());
    e.line(3);
    StepCounter(e);
    e.line(4);
    LoadScene(e, kWakeMessageSlot);
    StoryCardAndMusic(e, kIntroSlot, "bgm03");
    Tutorials(e);
    e.line(5);
    ShopKeeper(e, {kPurchaseSlot, 5, "100000000", "000000000"});
    e.line(6);
    BeastArena(e);
    SwordArena(e);
    e.line(7);
    VillainInF(e);
    VillainAgain(e);
    e.line(8);
    SendThroughExit(e, kExit);
}

// Nothing of the controller is drawn in the room.
extern "C" void vsl_Object_stage03_task_Draw_0(CInstance*, CInstance*) {}

// The room's backdrop layer stays fixed to the screen, a little see-through.
extern "C" void vsl_Object_stage03_task_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue backdrop = BackdropLayer(e);
    PinToView(e, backdrop);
    e.line(2);
    e.call(fn_layer_background_alpha, e.call(fn_layer_background_get_id, backdrop), kBackdropAlpha);
    e.call(fn_layer_set_visible, backdrop, 1);
}

// The black veil over the screen while the stage has not yet stepped, and
// the villain scene's black-out.
extern "C" void vsl_Object_stage03_task_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    DrawBlackFade(e);
}

} // namespace game::stages::stage03_task

namespace game::stages {

std::span<const StageExit> Stage3Exits() {
    return {&stage03_task::kExit, 1};
}

} // namespace game::stages
