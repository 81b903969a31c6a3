// The routines the item objects share (see item_common.h).
#include "game/items/item_common.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace game::items {

bool ItFarOut(CInstance* self, CInstance* other) {
    return FxFrameOut(self, other, 128, 128);
}

void ItItemEffect(CInstance* self, CInstance* other) {
    game::RunScript(vsl_Script_item_effect, self, other);
}

void ItItemDestroy(CInstance* self, CInstance* other) {
    game::RunScript(vsl_Script_item_destroy, self, other);
}

void ItSparkle(CInstance* self, CInstance* other, double x, double y) {
    const double px = x + FxRandom(self, other, 0, 24) - 12;
    const double py = y + FxRandom(self, other, 0, 24) - 12;
    FxCreate(self, other, px, py, 110, obj_item_particle_object);
}

void ItSound(CInstance* self, CInstance* other, double sound) {
    game::CallIfPresent(self, other, fn_audio_play_sound, Real(sound), Real(10), Real(0));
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
