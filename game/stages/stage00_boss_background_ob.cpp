// stage00_boss_background_ob: the boss arena's backdrop at the end of stage
// 0. It waits asleep until the stage task raises oben_wake on the return
// from the last boss; the awakening itself runs in its End Step.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"

using namespace vsl;

namespace {

game::Builtin bb_event_inherited("event_inherited");
game::Var bb_start_x("start_x"), bb_count("count"), bb_oben_wake("oben_wake"), bb_oben_wake_count("oben_wake_count"),
    bb_oben_wake_black("oben_wake_black"), bb_oben_noiz("oben_noiz"), bb_oben_mist_y("oben_mist_y"),
    bb_oben_mist_loop("oben_mist_loop"), bb_oben_shake("oben_shake"), bb_thunder_on("thunder_on"),
    bb_thunder_count("thunder_count"), bb_mist_x("mist_x");
// The ten overlay animations: on flag and clock each.
game::Var bb_on[10] = {game::Var("oben_wake_1_on"), game::Var("oben_wake_2_on"), game::Var("oben_wake_3_on"),
                       game::Var("oben_wake_4_on"), game::Var("oben_wake_5_on"), game::Var("oben_wake_6_on"),
                       game::Var("oben_wake_7_on"), game::Var("oben_wake_8_on"), game::Var("oben_wake_9_on"),
                       game::Var("oben_wake_10_on")};
game::Var bb_clock[10] = {game::Var("oben_wake_1_count"), game::Var("oben_wake_2_count"),
                          game::Var("oben_wake_3_count"), game::Var("oben_wake_4_count"),
                          game::Var("oben_wake_5_count"), game::Var("oben_wake_6_count"),
                          game::Var("oben_wake_7_count"), game::Var("oben_wake_8_count"),
                          game::Var("oben_wake_9_count"), game::Var("oben_wake_10_count")};

} // namespace

// The arena adds nothing to its parent's pre-creation.
void vsl_Object_stage00_boss_background_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_boss_background_ob_PreCreate_0");
    Call(self, other, bb_event_inherited);
}

// Asleep, under a full black cover, every overlay off.
void vsl_Object_stage00_boss_background_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_stage00_boss_background_ob_Create_0");
    frame.Line(1);
    Set(self, game::scripts::bv_depth, Real(670));
    Set(self, bb_start_x, Get(self, game::scripts::bv_x));
    for (const VarCell* zero : {&bb_count, &bb_oben_wake, &bb_oben_wake_count})
        Set(self, *zero, Real(0));
    Set(self, bb_oben_wake_black, Real(1));
    for (const VarCell* zero : {&bb_oben_noiz, &bb_oben_mist_y, &bb_oben_mist_loop, &bb_oben_shake})
        Set(self, *zero, Real(0));
    for (const game::Var& on : bb_on)
        Set(self, on, Real(0));
    for (const game::Var& clock : bb_clock)
        Set(self, clock, Real(0));
    Set(self, bb_thunder_on, Real(0));
    Set(self, bb_thunder_count, Real(0));
    Set(self, bb_mist_x, Real(0));
}
