// The room the enemies are tried in, for the tests' fixture (EnemyFixture.h)
// and the benchmarks alike: the neighbours every enemy reads stand in the
// generated game's boot room, inert (their events do not run; the room sets
// what they would hold): the heroine (`player`, her published `_x`, `_y`
// and her `depth`), `player_vision`, `input_task` and `audio_task` (no
// looping request yet), `gauge`
// (its `xx`, `yy` at the view's corner) and `scroll` (no shake running, the
// level's solid kinds). The boot object is made inert after its Create, so
// the globals are the game's own.
//
// The view: view 0's camera of the running room (`view_camera[0]`), a
// 640 x 360 camera of the room's own, apart from the runner's default one,
// so a view set with EnemyRoomView holds in the steps and the draws alike,
// as it does in play.
#pragma once

#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"

struct EnemyNeighbours {
    CInstance* input = nullptr;
    CInstance* audio = nullptr;
    CInstance* vision = nullptr;
    CInstance* player = nullptr;
    CInstance* gauge = nullptr;
    CInstance* scroll = nullptr;
};

// A built-in called as game code calls it, between frames.
inline ScriptValue EnemyRoomCall(const char* name, std::vector<ScriptValue> args) {
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    ScriptValue result;
    const int32_t index = Builtin_FindByName(name);
    if (index >= 0)
        Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
    return result;
}

// Before the load: the neighbours' events will not run.
inline void EnemyRoomPrepare(GameHarness& game) {
    for (const char* name : {"player", "player_vision", "input_task", "audio_task", "gauge", "scroll"})
        game.Inert(name);
}

// View 0's camera.
inline ScriptValue EnemyRoomCamera() {
    return EnemyRoomCall("view_get_camera", {vsl::Real(0)});
}

// The view at (x, y), and the status display's corner with it.
inline void EnemyRoomView(GameHarness& game, const EnemyNeighbours& n, double x, double y) {
    EnemyRoomCall("camera_set_view_pos", {EnemyRoomCamera(), vsl::Real(x), vsl::Real(y)});
    game.Set(n.gauge, "xx", vsl::Real(x));
    game.Set(n.gauge, "yy", vsl::Real(y));
}

// After the load (and after the level's solid kinds are in the global
// `collision_array`): the neighbours in place with what they would hold, the
// heroine far away, the view at the room's origin. False when view 0 has no
// camera of its own.
inline bool EnemyRoomPlace(GameHarness& game, EnemyNeighbours& n) {
    game.Inert("on_game");
    EnemyRoomCall("camera_set_view_size", {EnemyRoomCamera(), vsl::Real(640), vsl::Real(360)});
    const auto neighbour = [&](int32_t object, double x, double y) {
        for (CInstance* i : game.Instances())
            if (i->objectIndex == object) return i;
        const ScriptValue id =
            EnemyRoomCall("instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(0), vsl::Real(object)});
        return game.Find(game::scripts::IdOf(id));
    };
    n.input = neighbour(obj_input_task, 0, 0);
    n.audio = neighbour(obj_audio_task, 0, 0);
    n.vision = neighbour(obj_player_vision, 0, 0);
    n.player = neighbour(obj_player, 0, 0);
    n.gauge = neighbour(obj_gauge, 0, 0);
    n.scroll = neighbour(obj_scroll, 320, 180);
    for (CInstance* holder : {n.input, n.player})
        for (const char* name : {"pause", "pauseon", "resume"})
            game.Set(holder, name, vsl::Real(0));
    game.Set(n.input, "ignore_A", vsl::Real(0));
    game.Set(n.player, "slow", vsl::Real(0));
    game.Set(n.player, "enemy_des_count", vsl::Real(0));
    game.Set(n.player, "depth", vsl::Real(100));
    game.Set(n.vision, "depth", vsl::Real(101));
    for (const char* name : {"_x", "_y", "x", "y"})
        game.Set(n.player, name, vsl::Real(-2000));
    for (const char* name : {"volume_1514", "volume_1515", "volume_1525"})
        game.Set(n.audio, name, vsl::Real(0));
    game.Set(n.scroll, "vertical_shake", vsl::Real(0));
    game.Set(n.scroll, "collision_temp", game.GetGlobal("collision_array"));
    game.SetGlobal("slow_speed", vsl::Real(1));
    game.SetGlobal("experience", vsl::Real(0));
    game.SetGlobal("attribute", vsl::Real(-1));
    EnemyRoomView(game, n, 0, 0);
    const int32_t camera = game::scripts::IdOf(EnemyRoomCamera());
    return camera >= 0 && camera != Camera_GetDefault() && CameraManager::GetCamera(camera) != nullptr;
}
