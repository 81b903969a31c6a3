// The cell registry that game files' cells join as the program starts.
#include "game/system/cells.h"

namespace game {

// Built on first use: cells of other files register during static
// initialisation, in an order nobody controls.
CellRegistry& Cells() {
    static CellRegistry registry;
    return registry;
}

Var::Var(const char* name) : VarCell{name, -1} {
    Cells().variables.push_back(this);
}

BuiltinVar::BuiltinVar(const char* name) : VarCell{name, -1} {
    Cells().builtinVariables.push_back(this);
}

Builtin::Builtin(const char* name) : BuiltinCell{name, -1} {
    Cells().builtins.push_back(this);
}

} // namespace game
