// Values and calls that many game files need beyond the plain cells of
// engine/Code/Code_Game.h:
//
//   global[lang] = game::ArrayLiteral({"JAPANESE", "ENGLISH", "CHINESE"});
//   e[spawn] = game::ArrayLiteral({obj_NSenemy_0_130a, 0.33, obj_NSenemy_0_130b, 0.33});
//   e.callIfPresent(fn_draw_text, 40, 52, "VER");
//   e[color] = Rgb(e, 169, 197, 255);
//
// Must stay true: an array literal is a fresh array of its own (nothing else
// holds it), its entries read in the order written; callIfPresent calls
// exactly like e.call when the name is bound.
#pragma once

#include <initializer_list>

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

namespace game {

// A number (as a real), a text, a value or a variable's value (read here),
// held as a value, as a call takes its arguments: an array literal's
// entries, the cells of a table of values, an entry set in an array.
struct Value : ScriptValue {
    template <typename T> Value(const T& x) : ScriptValue(vsl::ArgValue(x)) {}
};
static_assert(sizeof(Value) == sizeof(ScriptValue), "a held value is a plain value");
// The game's array literal [a, b, ...]; {} gives an empty array.
ScriptValue ArrayLiteral(std::initializer_list<Value> items);

// make_colour_rgb(r, g, b): the colour as the runtime computes it, for the
// colours the code names as constants...
constexpr double Rgb(int32_t r, int32_t g, int32_t b) {
    return r + g * 256.0 + b * 65536.0;
}
// ... and the built-in called, where the game's code calls it.
double Rgb(const Ev& e, double r, double g, double b);

// The number of entries of a one-row array (0 for any other value).
int32_t ArrayLength(const ScriptValue& value);

// A variable of another object's instance, 0 when no instance has set it
// (yet): those objects' own events set them, and one not set must not stop
// the reader.
ScriptValue ValueOrZero(int32_t object, const VarCell& var);

// True when the load bound the cell to a built-in or a script.
inline bool IsBound(const BuiltinCell& fn) {
    return fn.index >= 0;
}

// A call of a built-in that the runner brings with a later family (audio,
// store client, drawing of sprites and text, display queries). Until the
// runner registers the name the call does nothing and gives 0 (false, no
// sound, no font), so the game runs on with what exists; once it is
// registered this is a plain call.
template <typename... Args>
inline ScriptValue CallIfPresent(CInstance* self, CInstance* other, const BuiltinCell& fn,
                                 const Args&... args) {
    Ev e(self, other);
    return e.callIfPresent(fn, args...);
}

} // namespace game
