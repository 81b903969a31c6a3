// Values for the game-logic tests: numbers and texts to hand to game code,
// and the number or text a value holds.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"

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

// Calls the named built-in with the values as a game's code would (self
// and other none); an unknown name is a test failure and answers unset.
inline ScriptValue CallBuiltin(const char* name, std::initializer_list<ScriptValue> values) {
    const int32_t index = Builtin_FindByName(name);
    EXPECT_GE(index, 0) << name;
    std::vector<ScriptValue> args(values);
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    ScriptValue result;
    if (index >= 0) Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
    return result;
}

} // namespace gametest
