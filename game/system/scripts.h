// Every script of the game, for game code that calls one directly:
//
//   const ScriptValue index = game::RunScript(vsl_Script_array_find, self, other, list, Text("+key"));
//
// A script not written yet is a null function (see code_table.h); running
// it does nothing and gives 0, as dispatching its code entry does.
#pragma once

#include "Files/Code/Code_Game.h"

#define KK_SCRIPT(name) \
    ScriptValue& name(CInstance*, CInstance*, ScriptValue&, int, ScriptValue**) __attribute__((weak));
#include "game/system/code_names_scripts.inc"
#undef KK_SCRIPT

namespace game {

template <typename... Args>
inline ScriptValue RunScript(CompiledScriptFunction script, CInstance* self, CInstance* other,
                             const Args&... args) {
    if (script == nullptr) return vsl::Real(0);
    return vsl::CallScript(script, self, other, args...);
}

} // namespace game
