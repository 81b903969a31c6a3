// The routines the item objects share (see item_common.h).
#include "game/items/item_common.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace game::items {

bool ItFarOut(Ev& e) {
    return FxFrameOut(e, 128, 128);
}

void ItItemEffect(Ev& e) {
    e.script(vsl_Script_item_effect);
}

void ItItemDestroy(Ev& e) {
    e.script(vsl_Script_item_destroy);
}

void ItSparkle(Ev& e, double x, double y) {
    const double px = x + random_range(e, 0, 24) - 12;
    const double py = y + random_range(e, 0, 24) - 12;
    e.create(px, py, 110, obj_item_particle_object);
}

void ItSound(Ev& e, double sound) {
    e.callIfPresent(fn_audio_play_sound, sound, 10, 0);
}

int32_t ItLength(const ScriptValue& array) {
    return game::ArrayLength(array);
}

ScriptValue ItAt(const ScriptValue& array, int32_t i) {
    ScriptValue out;
    ScriptValue cell = array;
    ScriptValue_GetIndexed(&out, &cell, i);
    return out;
}

double ItNumAt(const ScriptValue& array, int32_t i) {
    return Num(ItAt(array, i));
}

} // namespace game::items
