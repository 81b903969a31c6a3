// The routines the item objects share (see item_common.h).
#include "game/items/item_common.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::items::item_common {
using namespace game::scripts;
using namespace game::effects;
} // namespace game::items::item_common

namespace game::items {

bool ItFarOut(Ev& e) {
    using namespace game::items::item_common;
    return FxFrameOut(e, 128, 128);
}

void ItItemEffect(Ev& e) {
    using namespace game::items::item_common;
    e.script(vsl_Script_item_effect);
}

void ItItemDestroy(Ev& e) {
    using namespace game::items::item_common;
    e.script(vsl_Script_item_destroy);
}

void ItSparkle(Ev& e, double x, double y) {
    using namespace game::items::item_common;
    const double px = x + random_range(e, 0, 24) - 12;
    const double py = y + random_range(e, 0, 24) - 12;
    e.create(px, py, 110, obj_item_particle_object);
}

void ItSound(Ev& e, double sound) {
    using namespace game::items::item_common;
    e.callIfPresent(fn_audio_play_sound, sound, 10, 0);
}

int32_t ItLength(const ScriptValue& array) {
    using namespace game::items::item_common;
    return game::ArrayLength(array);
}

ScriptValue ItAt(const ScriptValue& array, int32_t i) {
    using namespace game::items::item_common;
    ScriptValue out;
    ScriptValue cell = array;
    ScriptValue_GetIndexed(&out, &cell, i);
    return out;
}

double ItNumAt(const ScriptValue& array, int32_t i) {
    using namespace game::items::item_common;
    return Num(ItAt(array, i));
}

} // namespace game::items
