// Array literals and lengths for game code (see game_values.h).
#include "game/system/game_values.h"

#include "game/scripts/script_cells.h"
#include "game/system/cells.h"

namespace game {

ScriptValue ArrayLiteral(std::initializer_list<Value> items) {
    // Made straight into `array`, which owns it, so the entries are written in
    // place (a copy of the new array would copy it again at the first write).
    ScriptValue array = vsl::Call(nullptr, nullptr, scripts::fn_array_create, vsl::ArgValue(0));
    int32_t index = 0;
    for (const Value& item : items)
        ScriptValue_SetIndexed(&array, &item, index++);
    return array;
}

double Rgb(const Ev& e, double r, double g, double b) {
    return scripts::Num(e.call(scripts::fn_make_colour_rgb, r, g, b));
}

int32_t ArrayLength(const ScriptValue& value) {
    if (value.Kind() != VALUE_ARRAY) return 0;
    ScriptValue length = vsl::Call(nullptr, nullptr, scripts::fn_array_length_1d, value);
    return static_cast<int32_t>(scripts::Num(length));
}

ScriptValue ValueOrZero(int32_t object, const VarCell& var) {
    ScriptValue out;
    if (!Target_GetVariable(object, var.id, ARRAY_INDEX_NONE, &out) || out.Kind() == VALUE_UNSET ||
        out.Kind() == VALUE_UNDEFINED)
        vsl::Answer(out, 0);
    return out;
}

} // namespace game
