// player_bullet_run: a one-shot animation. It plays its sprite once at the
// slow-motion speed, waits while the game is paused (not during her time
// stop) and removes itself in the last half frame of its sprite. No game
// code creates it; rooms may place it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_bullet_run {

// Plays once and goes; paused, it neither animates nor goes.
extern "C" void vsl_Object_player_bullet_run_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    e.script(vsl_Script_slow_motion);
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) e.call(fn_instance_destroy);
}

KK_EVENT_OF(player_bullet_run, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::player::player_bullet_run
