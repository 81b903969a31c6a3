// stage01_task: the controller of stage 1, the lava stage. It empties and
// fills the map cells as the camera moves from one letter to the next,
// counts the room's steps, wakes the heroine after a restored save, plays
// the stage's story card and music, runs the boss fights, the story scenes,
// the tutorials and the shop keeper's first meeting, and sends her out
// through the room's three exits.
//
// Must stay true: a paused step does nothing at all (no counting, no cell
// test); the clear list runs before the new cell is filled; the exits are
// tested every step she stands in one.
#include "game/stages/stage01_cells.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stage01 {

game::Var ivent_bool02b("ivent_bool02b"), ivent_bool02c("ivent_bool02c"), ivent_bool02d("ivent_bool02d"),
    ivent_bool02e("ivent_bool02e"), ivent_bool02f("ivent_bool02f"), ivent_bool02g("ivent_bool02g");

} // namespace game::stage01

namespace game::stages::stage01_task {
using namespace game::scripts;
using namespace game::stage01;

// The exits: to stage 0 from the middle of the stage, to stage 2 from the
// bottom left, and to stage 0 again from the top.
constexpr StageExit kExits[] = {{5056, 1728, 5, 1}, {576, 4576, 7, 0}, {4416, 480, 5, 4}};

// The controller adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage01_task, PreCreate_0, e.call(fn_event_inherited))

// The stage starts under a full veil, at the stage's corner of the world
// map, with no cell seen yet and every event flag down.
extern "C" void vsl_Object_stage01_task_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    StartController(e, 23, 12,
                    {&ivent_bool00a, &ivent_bool00b, &ivent_bool01a, &ivent_bool01b, &ivent_bool01c,
                     &ivent_bool01d, &ivent_bool02a, &ivent_bool02b, &ivent_bool02c, &ivent_bool02d,
                     &ivent_bool02e, &ivent_bool02f, &ivent_bool02g, &ivent_bool24a, &ivent_bool24b,
                     &ivent_gim,     &ivent_bool03a, &ivent_bool04a, &ivent_bool14a, &ivent_bool14c,
                     &ivent_bool17a, &ivent_bool17c},
                    true);
}

// The stage, block by block: pause, cell change, counting, the restored
// save's scene, the story card and music, the story and fights, the
// tutorials, the shop keeper and the exits.
extern "C" void vsl_Object_stage01_task_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    CellChange(e, Stage1Cells());
    e.line(3);
    StepCounter(e);
    e.line(4);
    LoadScene(e, kWakeMessageSlot);
    e.line(5);
    StoryCardAndMusic(e, kIntroSlot, "bgm01");
    e.line(6);
    TwinBosses(e);
    Mentor(e);
    VillainAndDragon(e);
    DragonCamera(e);
    e.line(7);
    Tutorials(e);
    e.line(8);
    ShopKeeper(e, {kPurchaseSlot, 9, "100000000", "000000000", true});
    e.line(9);
    SendThroughExits(e, kExits);
}

// Nothing of the controller is drawn in the room.
extern "C" void vsl_Object_stage01_task_Draw_0(CInstance*, CInstance*) {}

// The room's backdrop layer stays fixed to the screen.
extern "C" void vsl_Object_stage01_task_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue backdrop = BackdropLayer(e);
    PinToView(e, backdrop);
    e.call(fn_layer_set_visible, backdrop, 1);
}

// The black veil over the screen while the stage has not yet stepped.
extern "C" void vsl_Object_stage01_task_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    DrawBlackFade(e);
}

} // namespace game::stages::stage01_task

namespace game::stages {

std::span<const StageExit> Stage1Exits() {
    return stage01_task::kExits;
}

} // namespace game::stages
