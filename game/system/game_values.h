// Values and calls that many game files need beyond the plain cells of
// engine/Code/Code_Game.h:
//
//   global[lang] = game::ArrayLiteral({Text("JAPANESE"), Text("ENGLISH"), Text("CHINESE")});
//   e.callIfPresent(fn_draw_text, 40, 52, "VER");
//
// Must stay true: an array literal is a fresh array of its own (nothing else
// holds it); callIfPresent calls exactly like e.call when the name is
// bound.
#pragma once

#include <initializer_list>

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

namespace game {

// The game's array literal [a, b, ...]; {} gives an empty array.
ScriptValue ArrayLiteral(std::initializer_list<ScriptValue> items);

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
    if (!IsBound(fn)) return vsl::Real(0);
    return e.call(fn, args...);
}

} // namespace game
