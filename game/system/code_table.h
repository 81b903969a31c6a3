// The game's compiled function table and link table.
//
// The table lists every code entry of the game's data file in code-entry
// order: the 56 scripts (0-55), the object events (object by object, each
// object's events in event order), the room creation codes (stage room by
// stage room). An entry whose function is not written yet holds none: the
// load lists it and running it does nothing. A function joins its entry by
// being defined anywhere in the game library under the entry's name, with
// the entry's shape:
//
//   void vsl_Object_<object>_<Event>_<n>(CInstance* self, CInstance* other);
//   void vsl_RoomCC_<room>_<n>_Create(CInstance* self, CInstance* other);
//   ScriptValue& vsl_Script_<name>(CInstance* self, CInstance* other,
//                                  ScriptValue& result, int argc, ScriptValue** args);
//
// Must stay true: the names here and in the data file agree position by
// position (the generator writes the file from this table); the link
// table's user variables are unique and sorted by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Code/Code_Link.h"

namespace game {

constexpr int32_t kScriptCount = 56;
constexpr int32_t kFirstObjectEvent = 56;
constexpr int32_t kFirstRoomCode = 1602;
constexpr int32_t kCodeEntryCount = 1815;

const CompiledFunction* CodeTable();
int32_t CodeTableSize();
// The object names in index order (kGameObjectCount of them).
const char* const* ObjectNames();

// Builds the link table from the declared cells and hands it, with the
// code table and the object names, to the runner. Call once before the
// data file loads; calling it again rebuilds it.
void InstallCodeTables();

// What the data file must name for the game code: the code entries in
// order, the user variables (sorted, unique), the built-in variables and
// the built-ins the game code calls (unique, sorted).
struct LinkTableExport {
    std::vector<std::string> code;
    // Beside each code entry: whether its function is written.
    std::vector<bool> written;
    std::vector<std::string> variables;
    std::vector<std::string> builtinVariables;
    std::vector<std::string> builtins;
};
LinkTableExport ExportLinkTable();

} // namespace game
