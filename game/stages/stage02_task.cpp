// stage02_task: the controller of stage 2, the clock-tower stage. It empties
// and fills the map cells as the camera moves from one letter to the next,
// keeps the clock tower and its lifts only in their two key areas, counts
// the room's steps, wakes the heroine after a restored save, plays the
// stage's story card and music, runs the tutorials, the shop staff's first
// meeting, the two encounters with the hooded boss, the camera holds of
// the stage's bosses and the villains' scene, and sends her out through the
// room's four exits.
//
// Must stay true: a paused step does nothing at all (no counting, no cell
// test); the clear list runs before the new cell is filled; the exits are
// tested every step she stands in one.
#include "game/stages/stage02_cells.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stage02 {

game::Var ivent_bool00g("ivent_bool00g"), ivent_bool01g("ivent_bool01g"), ivent_bool02b("ivent_bool02b"),
    ivent_bool02c("ivent_bool02c"), ivent_bool02d("ivent_bool02d"), ivent_bool02e("ivent_bool02e"),
    ivent_bool02f("ivent_bool02f"), ivent_bool02g("ivent_bool02g");

} // namespace game::stage02

namespace game::stages::stage02_task {
using namespace game::scripts;
using namespace game::stage02;

game::Builtin fn_layer_background_get_id("layer_background_get_id"),
    fn_layer_background_alpha("layer_background_alpha");

// The exits: to stage 1 and to stage 0 from the right end, to stage 0 again
// from the top and to stage 3 from the top left.
constexpr StageExit kExits[] = {
    {13504, 4224, 6, 1}, {13504, 3840, 5, 2}, {6464, 928, 5, 3}, {3136, 640, 8, 0}};

// The clock tower's area (map columns 6 to 8) and the plain lift's (10 to
// 12), in world-map cells.
bool InKeyArea(double column, double row) {
    return (Ge(column, 6) && Le(column, 8) && Ge(row, 17) && Le(row, 18)) ||
           (Ge(column, 10) && Le(column, 12) && Ge(row, 16) && Le(row, 17));
}

// The clock tower and its lift stand only while the camera is in a key
// area; elsewhere they are gone (and come back fresh).
void KeyAreas(Ev& e) {
    const double column = e.of(obj_scroll)[map_point_x], row = e.of(obj_scroll)[map_point_y];
    if (!InKeyArea(column, row)) {
        e.call(fn_instance_destroy, obj_stage02_fifthkey_move_platform);
        e.call(fn_instance_destroy, obj_stage02_fifthkey_back);
        return;
    }
    if (Exists(e.self, obj_stage02_fifthkey_move_platform)) return;
    if (Le(column, 8)) {
        e.create(2880, 1632, 800, obj_stage02_fifthkey_back);
        e.create(2880, 1792, 500, obj_stage02_fifthkey_move_platform);
    } else {
        e.create(5440, 1408, 500, obj_stage02_fifthkey_move_platform);
    }
}

// The first and the second skill's messages with their help pages, each
// while the skill progress stands at its step; the pages and the message
// need the skills.
void Tutorials(Ev& e) {
    if (Lt(SlotNumber(e, kSkillSlot), 1))
        SkillTutorial(e,
                      {ivent_bool14a, ivent_bool14b, ivent_bool14c, "#ra20", kSkillSlot, "1", true,
                       Gt(global[skill_total], 0)},
                      {"0500"});
    if (Eq(SlotNumber(e, kSkillSlot), 1))
        SkillTutorial(e,
                      {ivent_bool17a, ivent_bool17b, ivent_bool17c, "#ra21", kSkillSlot, "2", true,
                       Gt(global[skill_total], 1)},
                      {"0501"});
}

// The controller adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage02_task, PreCreate_0, e.call(fn_event_inherited))

// The stage starts under a full veil, at the stage's corner of the world
// map, with no cell seen yet and every event flag down.
extern "C" void vsl_Object_stage02_task_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    StartController(e, 3, 13,
                    {&ivent_bool14a, &ivent_bool14c, &ivent_bool17a, &ivent_bool17c, &ivent_bool24a,
                     &ivent_bool24b, &ivent_gim, &ivent_bool00a, &ivent_bool00g, &ivent_bool01a,
                     &ivent_bool01g, &ivent_bool02a, &ivent_bool02b, &ivent_bool02c, &ivent_bool02d,
                     &ivent_bool02e, &ivent_bool02f, &ivent_bool02g},
                    false);
}

// The stage, block by block: pause, cell change, the key areas, counting,
// the restored save's scene, the story card and music, the tutorials, the
// shop staff, the encounters and the bosses' camera, the villains and the
// exits.
extern "C" void vsl_Object_stage02_task_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    CellChange(e, Stage2Cells());
    e.line(3);
    KeyAreas(e);
    e.line(4);
    StepCounter(e);
    e.line(5);
    LoadScene(e, kWakeMessageSlot);
    e.line(6);
    StoryCardAndMusic(e, kIntroSlot, "bgm02");
    e.line(7);
    Tutorials(e);
    e.line(8);
    ShopKeeper(e, {kPurchaseSlot, 5, "100000000", "000000000"});
    e.line(9);
    EncounterE(e);
    BossCamera(e, obj_NSenemy_0_120, bv_x, CameraElse::Stay, false);
    BossCamera(e, obj_NSenemy_0_110, bv_x, CameraElse::Stay, false);
    EncounterV(e);
    BossCamera(e, obj_NSenemy_0_100, bv_x, CameraElse::Stay, false);
    e.line(10);
    VillainScene(e);
    e.line(11);
    SendThroughExits(e, kExits);
}

// Nothing of the controller is drawn in the room.
extern "C" void vsl_Object_stage02_task_Draw_0(CInstance*, CInstance*) {}

// The room's backdrop layer stays fixed to the screen, a little see-through.
extern "C" void vsl_Object_stage02_task_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue backdrop = BackdropLayer(e);
    PinToView(e, backdrop);
    e.call(fn_layer_background_alpha, e.call(fn_layer_background_get_id, backdrop), 0.95);
    e.call(fn_layer_set_visible, backdrop, 1);
}

// The black veil over the screen while the stage has not yet stepped.
extern "C" void vsl_Object_stage02_task_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    DrawBlackFade(e);
}

} // namespace game::stages::stage02_task

namespace game::stages {

std::span<const StageExit> Stage2Exits() {
    return stage02_task::kExits;
}

} // namespace game::stages
