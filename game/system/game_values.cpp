// Array literals and lengths for game code (see game_values.h).
#include "game/system/game_values.h"

#include "game/scripts/script_cells.h"
#include "game/system/cells.h"

namespace game {

ScriptValue ArrayLiteral(std::initializer_list<ScriptValue> items) {
    ScriptValue array = vsl::Call(nullptr, nullptr, scripts::fn_array_create, vsl::Real(0));
    int32_t index = 0;
    for (const ScriptValue& item : items)
        ScriptValue_SetIndexed(&array, &item, index++);
    return array;
}

int32_t ArrayLength(const ScriptValue& value) {
    if (value.Kind() != VALUE_ARRAY) return 0;
    ScriptValue length = vsl::Call(nullptr, nullptr, scripts::fn_array_length_1d, value);
    return static_cast<int32_t>(ScriptValue_ToReal(&length));
}

ScriptValue ValueOrZero(int32_t object, const VarCell& var) {
    ScriptValue out;
    if (!Target_GetVariable(object, var.id, ARRAY_INDEX_NONE, &out) || out.Kind() == VALUE_UNSET ||
        out.Kind() == VALUE_UNDEFINED)
        return vsl::Real(0);
    return out;
}

} // namespace game
