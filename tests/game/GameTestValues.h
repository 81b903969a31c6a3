// Values for the game-logic tests: numbers and texts to hand to game code,
// and the number or text a value holds.
#pragma once

#include <string>

#include "Files/Code/Code_Conversions.h"
#include "Files/Code/Code_Game.h"

namespace gametest {

inline ScriptValue Number(double x) {
    return vsl::Real(x);
}

inline ScriptValue TextValue(const std::string& text) {
    return vsl::Text(text.c_str());
}

// The number a value holds (-999999 for any other kind).
inline double Real(const ScriptValue& v) {
    return v.Kind() == VALUE_REAL ? v.real : -999999;
}

// The text a value holds ("" for any other kind).
inline std::string TextOf(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

} // namespace gametest
