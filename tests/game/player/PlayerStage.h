// The generated first stage with the heroine in it, entered from the boot
// as the game enters it, and what her neighbours would hold for her and do
// not yet (the stage flow's count, the stage controller's grid corner, her
// picture's pose and attack channels, the camera's arena mode and solid
// kinds, the status display's level), set by name, with the stage's
// opening scene, tutorials and tips already seen.
// Shared by the stage traces and the heroine's benchmark.
#pragma once

#include <utility>

#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/GameHarness.h"

namespace playerstage {

constexpr int32_t kStage00 = 5;

// Boots, goes to the first stage and sets the neighbours; false when the
// game does not load or the stage has no heroine. A game already started
// (`started`: by gamestart::StartGame, as the benchmarks start it) is not
// loaded again.
inline bool EnterStage00(GameHarness& game, bool started = false) {
    if (!started) {
        if (!game.LoadGame(GameHarness::GameFile())) return false;
        game.Frame(); // the boot makes the input manager, which stays
    }
    // The stage's opening scene, tutorials and tips have been seen: the
    // stage controller would otherwise hold her input through them or open
    // its messages over her moves.
    ScriptValue seen;
    for (const auto& [slot, text] : {std::pair<int32_t, const char*>{210, "1"}, {211, "15"}, {212, "1"}, {213, "2"},
                                     {214, "1"}, {219, "2"}, {221, "1"}}) {
        ScriptValue_SetString(&seen, text);
        game.SetGlobal("save_temp", seen, slot);
    }
    ScriptValue room;
    ScriptValue_SetReal(&room, kStage00);
    ScriptValue* argv[1] = {&room};
    ScriptValue ignored;
    Builtin_CallByIndex(nullptr, nullptr, ignored, 1, Builtin_FindByName("room_goto"), argv);
    game.Frame();
    if (game.InstancesOf("player").size() != 1) return false;
    ScriptValue v;
    for (CInstance* stage : game.InstancesOf("stage_task")) {
        ScriptValue_SetReal(&v, 10);
        game.Set(stage, "count", v);
    }
    for (CInstance* controller : game.InstancesOf("stage00_task")) {
        ScriptValue_SetReal(&v, 12);
        game.Set(controller, "stage_start_x", v);
        ScriptValue_SetReal(&v, 11);
        game.Set(controller, "stage_start_y", v);
    }
    for (CInstance* vision : game.InstancesOf("player_vision")) {
        ScriptValue_SetReal(&v, 10);
        game.Set(vision, "sprite_anim", v);
        ScriptValue_SetReal(&v, 0);
        game.Set(vision, "attack_anim", v);
    }
    for (CInstance* camera : game.InstancesOf("scroll")) {
        ScriptValue_SetReal(&v, 0);
        game.Set(camera, "wall_mode", v);
        game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
    }
    for (CInstance* display : game.InstancesOf("gauge")) {
        ScriptValue_SetReal(&v, 1);
        game.Set(display, "player_level", v);
    }
    return true;
}

// Takes the stage's enemies out: a touch would knock her down, and the
// traces and benchmarks follow her own moves only.
inline void ClearEnemies(GameHarness& game) {
    for (CInstance* enemy : game.InstancesOf("NSenemy_0_000")) {
        ScriptValue id;
        ScriptValue_SetReal(&id, enemy->id);
        ScriptValue* argv[1] = {&id};
        ScriptValue ignored;
        Builtin_CallByIndex(nullptr, nullptr, ignored, 1, Builtin_FindByName("instance_destroy"), argv);
    }
}

} // namespace playerstage
