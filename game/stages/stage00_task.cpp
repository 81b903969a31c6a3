// stage00_task: the controller of stage 0. It empties and fills the map
// cells as the camera moves from one letter to the next, counts the room's
// steps, wakes the heroine after a restored save, brings the stage music
// back, holds her above the spirit's ledge until she has a spirit, runs the
// opening, the tutorials and the story scenes, keeps the camera between her
// and a boss, and sends her out through the room's four exits.
//
// Must stay true: a paused step runs only the pause guard (no counting, no
// cell test); the clear list runs before the new cell is filled; the exits
// are tested every step she stands in one.
#include "game/stages/stage00_cells.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stage00 {

game::Var load_mode("load_mode");
game::Var super_down("super_down"), p_button00_count("p_button00_count"),
    p_button01_count("p_button01_count"), back_dash("back_dash");

game::Var save_complete("save_complete"), fade_in("fade_in"), wakeup("wakeup"), run_mode("run_mode");

game::Var ivent_bool00("ivent_bool00"), ivent_bool05a("ivent_bool05a"), ivent_bool06a("ivent_bool06a"),
    ivent_bool06b("ivent_bool06b"), ivent_bool07a("ivent_bool07a"), ivent_bool08a("ivent_bool08a"),
    ivent_bool08b("ivent_bool08b"), ivent_bool09a("ivent_bool09a"), ivent_bool10a("ivent_bool10a"),
    ivent_bool10b("ivent_bool10b"), ivent_bool11a("ivent_bool11a"), ivent_bool11b("ivent_bool11b"),
    ivent_bool11c("ivent_bool11c"), ivent_bool12a("ivent_bool12a"), ivent_bool13a("ivent_bool13a"),
    ivent_bool15a("ivent_bool15a"), ivent_bool15b("ivent_bool15b"), ivent_bool16a("ivent_bool16a"),
    ivent_bool16b("ivent_bool16b"), ivent_bool16c("ivent_bool16c"), ivent_bool18a("ivent_bool18a"),
    ivent_bool18c("ivent_bool18c"), ivent_bool18d("ivent_bool18d"), ivent_bool19a("ivent_bool19a"),
    ivent_bool19b("ivent_bool19b"), ivent_bool19c("ivent_bool19c"), ivent_bool20a("ivent_bool20a"),
    ivent_bool21a("ivent_bool21a"), ivent_bool22a("ivent_bool22a"), ivent_bool23a("ivent_bool23a"),
    ivent_bool23b("ivent_bool23b"), ivent_bool25a("ivent_bool25a");

} // namespace game::stage00

namespace game::stages::stage00_task {
using namespace game::scripts;
using namespace game::stage00;

// The ledge she is held above until she has a spirit.
constexpr double kSpiritLedgeY = 744;

// The exits: the circle's centre, the room it leads to and the entry
// point she arrives at there.
constexpr StageExit kExits[] = {
    {12224, 2080, 6, 0}, {7616, 4608, 7, 1}, {576, 1664, 7, 2}, {11584, 800, 6, 2}};

void PauseGuard(Ev& e) {
    if (e[ivent_bool15a] && Exists(e.self, obj_textbox)) {
        SetSlot(kEquipmentSlot, "1");
        e.of(obj_textbox)[out_end] = 1;
        e[ivent_bool15a] = 0;
    }
}

void MusicRestore(Ev& e) {
    if (!Eq(e[room_count], 10) || !SlotSet(kOpeningSlot)) return;
    if (Exists(e.self, obj_stage00_boss_background_ob) && e.of(obj_stage00_boss_background_ob)[oben_wake])
        return;
    global[music_play] = "bgm00";
}

void SpiritClamp(Ev& e) {
    if (Lt(global[attribute], 0) && Lt(PlayerY(e), kSpiritLedgeY)) e.of(obj_player)[bv_y] = kSpiritLedgeY;
}

void FogCleanUp(Ev& e) {
    if (!InCell(e, "r") && Exists(e.self, obj_stage00_back_fog_ob))
        e.call(fn_instance_destroy, obj_stage00_back_fog_ob);
}

// The controller adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_task, PreCreate_0, e.call(fn_event_inherited))

// The stage starts under a full veil, at the stage's corner of the world
// map, with no cell seen yet and every event flag down.
extern "C" void vsl_Object_stage00_task_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    StartController(
        e, 12, 11,
        {&ivent_bool00,  &ivent_bool00a, &ivent_bool00b, &ivent_bool01a, &ivent_bool01b, &ivent_bool01c,
         &ivent_bool01d, &ivent_bool02a, &ivent_bool03a, &ivent_bool04a, &ivent_bool05a, &ivent_bool06a,
         &ivent_bool06b, &ivent_bool07a, &ivent_bool08a, &ivent_bool08b, &ivent_bool09a, &ivent_bool10a,
         &ivent_bool10b, &ivent_bool11a, &ivent_bool11b, &ivent_bool11c, &ivent_bool12a, &ivent_bool13a,
         &ivent_bool14a, &ivent_bool14c, &ivent_bool15a, &ivent_bool15b, &ivent_bool16a, &ivent_bool16b,
         &ivent_bool16c, &ivent_bool17a, &ivent_bool17c, &ivent_bool18a, &ivent_bool18c, &ivent_bool18d,
         &ivent_bool19a, &ivent_bool19b, &ivent_bool19c, &ivent_bool20a, &ivent_bool21a, &ivent_bool22a,
         &ivent_bool23a, &ivent_bool23b, &ivent_bool24a, &ivent_bool24b, &ivent_bool25a, &ivent_gim},
        false);
}

// The stage, section by section: pause guard, cell change, counting, the
// wake-up, the music, the spirit ledge, the opening, tutorials and scenes,
// the boss camera and the exits.
extern "C" void vsl_Object_stage00_task_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) {
        PauseGuard(e);
        return;
    }
    e.line(2);
    CellChange(e, Stage0Cells());
    e.line(3);
    StepCounter(e);
    e.line(4);
    LoadScene(e, kWakeMessageSlot);
    e.line(5);
    MusicRestore(e);
    e.line(6);
    SpiritClamp(e);
    e.line(7);
    OpeningEvent(e);
    e.line(8);
    TutorialsAndTips(e);
    SwordTip(e);
    e.line(9);
    MeetingsAndMidBoss(e);
    e.line(10);
    BossCamera(e, obj_NSenemy_0_010, bv_x, CameraElse::Heroine);
    BossCamera(e, obj_NSitem_0_89, bv_x, CameraElse::Stay);
    BossCamera(e, obj_boss_item_create, bv_x, CameraElse::Stay);
    e.line(11);
    BossGateAndIntroduction(e);
    e.line(12);
    BossCamera(e, obj_NSenemy_0_020, bv_x, CameraElse::Heroine);
    BossCamera(e, obj_NSdestroy_0_020, scroll_x, CameraElse::Heroine);
    e.line(13);
    FogCleanUp(e);
    e.line(14);
    SendThroughExits(e, kExits);
}

// Nothing of the controller is drawn in the room.
extern "C" void vsl_Object_stage00_task_Draw_0(CInstance*, CInstance*) {}

// The room's backdrop layer stays fixed to the screen and is hidden in the
// band of map rows under the ground.
extern "C" void vsl_Object_stage00_task_Draw_72(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue backdrop = BackdropLayer(e);
    e.line(2);
    PinToView(e, backdrop);
    e.line(3);
    double column = 0, row = 0;
    if (Exists(e.self, obj_scroll)) {
        column = e.of(obj_scroll)[map_point_x];
        row = e.of(obj_scroll)[map_point_y];
    }
    const bool hidden = (Ge(row, 18) && Le(row, 21)) || (Eq(column, 21) && Ge(row, 17) && Le(row, 21));
    e.call(fn_layer_set_visible, backdrop, hidden ? 0 : 1);
}

// The black veil over the screen while the stage has not yet stepped.
extern "C" void vsl_Object_stage00_task_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    DrawBlackFade(e);
}

} // namespace game::stages::stage00_task

namespace game::stages {

std::span<const StageExit> Stage0Exits() {
    return stage00_task::kExits;
}

} // namespace game::stages
