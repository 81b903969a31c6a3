// A boss's great explosion on the generated first stage, as the defeat
// sequences set it off: a big bomb_maker, the white flash and the defeat
// ring at one point. Shared by the explosion's trace and its frame
// benchmark.
//
//   if (!explosionstage::Enter(game)) ...;   // stage00, the view at rest
//   explosionstage::SetOff(400, 560);
#pragma once

#include "game/enemies/EnemyRoom.h"
#include "game/player/PlayerStage.h"

namespace explosionstage {

inline int32_t Create(double x, double y, double depth, int32_t object) {
    return game::scripts::IdOf(EnemyRoomCall(
        "instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(depth), vsl::Real(object)}));
}

// The first stage with her in it. The camera's shake, which the flash asks
// for, stands at rest; the status display keeps the view's corner, where
// the open flash spans it. False when the game or the stage fails to load.
inline bool Enter(GameHarness& game) {
    game.StandInAudio();
    if (!playerstage::EnterStage00(game)) return false;
    for (CInstance* camera : game.InstancesOf("scroll"))
        game.Set(camera, "vertical_shake", vsl::Real(0));
    const ScriptValue view = EnemyRoomCall("view_get_camera", {vsl::Real(0)});
    for (CInstance* display : game.InstancesOf("gauge")) {
        game.Set(display, "xx", EnemyRoomCall("camera_get_view_x", {view}));
        game.Set(display, "yy", EnemyRoomCall("camera_get_view_y", {view}));
    }
    return true;
}

// The defeat sequence's explosion at (x, y): the maker made big, the flash
// at depth -500, the ring at depth -100.
inline void SetOff(GameHarness& game, double x, double y) {
    const int32_t maker = Create(x, y, 0, obj_bomb_maker);
    game.Set(game.Find(maker), "is_big", vsl::Real(1));
    Create(x, y, -500, obj_hyper_bomb);
    Create(x, y, -100, obj_boss_destroy_ring);
}

} // namespace explosionstage
