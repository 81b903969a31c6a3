// Achievement and rumble requests: any object queues an achievement or asks
// for pad rumble here, and the input manager carries the request out.
#include <initializer_list>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/system/system_cells.h"

namespace game::system::requests {

using namespace game::scripts;
using namespace game::system;

using namespace vsl;

constexpr int32_t kQueueMax = 5; // the last index of the queue while six or fewer ids wait

bool InputTaskExists(Ev& e) {
    return Truthy(e.call(fn_instance_exists, obj_input_task));
}

// A rumble script's body: nothing without the input manager; otherwise its
// flag raised, then the script's arguments into its request variables in
// order. The script answers 0.
void AskRumble(Script& e, ScriptValue& result, int argc, ScriptValue** args, const game::Var& flag,
               std::initializer_list<const game::Var*> fields) {
    Answer(result, 0);
    e.line(1);
    if (!InputTaskExists(e)) return;
    e.of(obj_input_task)[flag] = 1;
    int n = 0;
    for (const game::Var* field : fields)
        e.of(obj_input_task)[*field] = Arg(argc, args, n++);
}

} // namespace game::system::requests

// Queues an achievement id for the input manager to send, newest first; the
// same id twice in a row is queued once, and no waiting id is ever dropped.
ScriptValue& vsl_Script_ach_send(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                 ScriptValue** args) {
    using namespace game::system::requests;
    Script e(self, other, __func__);
    Answer(result, 0);
    e.line(1);
    if (!global[steam_api]) return result;
    e.line(2);
    const ScriptValue& id = Arg(argc, args, 0);
    if (Equal(global[steam_ach][0], id)) return result;
    e.line(3);
    // A first-in, first-out queue: the array keeps six entries as a rule,
    // but never fewer than the ids still waiting, so the oldest waiting id
    // (at index ach_len - 1) is always there to be sent.
    const bool input = InputTaskExists(e);
    const double waiting = input ? double(e.of(obj_input_task)[ach_len]) : 0;
    const double keep = waiting > kQueueMax ? waiting : kQueueMax;
    global[steam_ach] = e.script(vsl_Script_array_shift, global[steam_ach], 0, keep);
    e.line(4);
    global[steam_ach][0] = id;
    e.line(5);
    if (input) {
        const double length = game::ArrayLength(global[steam_ach]);
        e.of(obj_input_task)[ach_len] = waiting + 1 > length ? length : waiting + 1;
    }
    return result;
}

// Asks the input manager for desktop pad rumble: steps, left and right motor
// strength; a new request replaces the last.
ScriptValue& vsl_Script_xinput_pad_shake(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                         ScriptValue** args) {
    using namespace game::system::requests;
    Script e(self, other, __func__);
    AskRumble(e, result, argc, args, gpd_shake, {&gpd_shake_count, &gpd_shake_l_size, &gpd_shake_r_size});
    return result;
}

// Asks the input manager for the console's rumble: steps, size and the
// rumble range; a new request replaces the last.
ScriptValue& vsl_Script_swc_pad_shake(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                      ScriptValue** args) {
    using namespace game::system::requests;
    Script e(self, other, __func__);
    AskRumble(e, result, argc, args, swc_shake,
              {&swc_shake_count, &swc_shake_size, &swc_shake_min, &swc_shake_max});
    return result;
}
