// player_bullet_run: a one-shot animation. It plays its sprite once at the
// slow-motion speed, waits while the game is paused (not during her time
// stop) and removes itself in the last half frame of its sprite. No game
// code creates it; rooms may place it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/system/scripts.h"

namespace game::player::player_bullet_run {

// Plays once and goes; paused, it neither animates nor goes.
extern "C" void vsl_Object_player_bullet_run_Step_0(CInstance* self, CInstance* other) {
    Ev e(self, other);
    using game::player::Of;
    vsl::CFrame frame("vsl_Object_player_bullet_run_Step_0");
    if (vsl::Truthy(e.script(vsl_Script_pause_code))) return;
    e.script(vsl_Script_slow_motion);
    if (game::scripts::Ge(e[game::scripts::bv_image_index], e[game::scripts::bv_image_number] - 0.5))
        e.call(game::scripts::fn_instance_destroy);
}

extern "C" void vsl_Object_player_bullet_run_PreCreate_0(CInstance* self, CInstance* other) {
    Ev e(self, other);
    vsl::CFrame frame("vsl_Object_player_bullet_run_PreCreate_0");
    e.call(game::player::fn_event_inherited);
}

} // namespace game::player::player_bullet_run
