// Cells that game files declare next to their code. Each cell joins the
// game's link table by itself when the program starts, so no central list
// grows with the game:
//
//   namespace game::enemies {
//   game::Var hp("hp"), muteki("muteki");   // variables of the game
//   game::BuiltinVar bv_x("x");             // a built-in variable
//   game::Builtin fn_instance_destroy("instance_destroy");
//   }
//
// A cell carries the game's own name; a prefix says only its kind (bv_ a
// built-in variable, fn_ a built-in or script, obj_ an object), and a name
// that would clash with a keyword or the C library takes a trailing `_`.
//
// Cells are plain link-table records underneath, so the calls of
// engine/Code/Code_Game.h take them as they are. Several files may declare a
// cell of the same name: every one of them gets the same id at load.
//
// Must stay true: cells are declared at namespace scope (they live for the
// whole program, the link table points at them).
#pragma once

#include <string>
#include <vector>

#include "engine/Code/Code_Link.h"

namespace game {

class Var : public VarCell {
public:
    explicit Var(const char* name);
};

class BuiltinVar : public VarCell {
public:
    explicit BuiltinVar(const char* name);
};

class Builtin : public BuiltinCell {
public:
    explicit Builtin(const char* name);
};

// Every cell declared so far, in declaration order.
struct CellRegistry {
    std::vector<VarCell*> variables;
    std::vector<VarCell*> builtinVariables;
    std::vector<BuiltinCell*> builtins;
};
CellRegistry& Cells();

} // namespace game
