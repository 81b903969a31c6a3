// Variable name tables: names to variable ids or slots and ids back to
// names, for the loader, the link of the compiled code, error messages, the
// object runtime and the debugger.
//
// Must stay true: ids below 100000 are built-in variables and are named by
// the built-in variable table; no look-up reports an error (unknown names
// give -1, unknown ids "<unknown variable>"); names are compared exactly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/ScriptObjects/GarbageCollector.h"

class KKObjectBase;

constexpr int32_t kUserVarBase = 100000;
// The slot of "arguments" when the generational collector is on.
constexpr int32_t kArgumentsSlot = 10000000;

void VarName_Reset(int32_t globalCount, int32_t instanceCount, int32_t localCount);
// The number of global names, those given at run time included.
int32_t VarName_GlobalCount();
// The game's global variable count: the one the tables were last reset to
// (the data file's variable chunk, or the compiled code's link table), or
// more when the load registered a global past it; names given at run time
// do not count.
int32_t VarName_GameGlobalCount();
// The number of instance names, those given at run time included.
int32_t VarName_InstanceCount();
// The game's instance variable count: the one the tables were last reset
// to (the variable chunk's second count, or the link table's); the names
// that object properties are given at run time come after it.
int32_t VarName_GameInstanceCount();
int32_t VarName_Register(const char* name, int32_t scope, int32_t index);
// Copies a block of names packed one after another (each ending in its
// NUL; `size` counts them all) into the store of the slot lists
// (`slotLists`) or of the compiled-code name list, where it stays until that
// store is emptied, and answers where the block went. Its names are then
// entered by their places in the copy, which a load copies at once.
const char* VarName_StorePackedNames(const char* packed, size_t size, bool slotLists);
// Slot `index` of the instance names (with the instance hash) and of the
// global names at once, as VarName_Register with scopes -1 and -5 would,
// the two lists sharing the name's copy `stored` in the slot lists' store
// (VarName_StorePackedNames). `hash` is the name's VarName_HashOf.
void VarName_RegisterUserSlot(const char* stored, int32_t hash, int32_t index, bool instance, bool global);
// VarName_RegisterUserSlot for slots 0 .. count - 1 at once, slot i named
// `stored + offsets[i]` with hash `hashes[i]`, an instance slot below
// `instances` and a global slot below `globals`.
void VarName_RegisterUserSlots(const char* stored, const size_t* offsets, const int32_t* hashes, int32_t count,
                               int32_t instances, int32_t globals);
// The hash the name tables and the built-in variables' map file a name
// under: a caller that looks one name up in several of them hashes it once.
int32_t VarName_HashOf(const char* name);
// VarName_FindOrAddGlobal with the name's VarName_HashOf and strlen.
int32_t VarName_FindOrAddGlobalHashed(const char* name, size_t length, int32_t hash);
int32_t VarName_FindOrAddGlobal(const char* name);
// Appends a name that is neither in the compiled-code name list nor a
// built-in variable (the caller knows) and answers its id, as
// VarName_FindOrAddGlobalHashed would; `stored` is its copy in the list's
// store (VarName_StorePackedNames), `hash` its VarName_HashOf.
int32_t VarName_AppendGlobal(const char* stored, int32_t hash);
// VarName_AppendGlobal for count names at once, in order; answers the id
// of the first (the others follow it one by one).
int32_t VarName_AppendGlobals(const char* const* stored, const int32_t* hashes, int32_t count);
// Room for count more names in the compiled-code name list before a run of
// VarName_FindOrAddGlobal calls (the link table's cells).
void VarName_ReserveList(int32_t count);
int32_t VarName_FindGlobal(const char* name);
int32_t VarName_FindInstance(const char* name);
int32_t VarName_SlotId(KKObjectBase* object, const char* name);
// True when the object numbers its names in the global name list (the
// global object while the collector is off) rather than the instance hash.
inline bool VarName_UsesGlobalNames(KKObjectBase* object) {
    return object != nullptr && object == GC_GlobalObject() && !GC_IsOn();
}
// Changes whenever a name may have come to stand for another id (the tables
// reset or freed, a name registered at a slot), so an id kept beside a name
// is known to be stale. Never 0.
extern uint32_t g_VarNameStamp;
inline uint32_t VarName_Stamp() {
    return g_VarNameStamp;
}
int32_t VarName_GlobalId(KKObjectBase* object, const char* name);
const char* VarName_NameOf(const char* codeUnitName, int32_t scope, int32_t id);
// kind 0 global, 1 instance, 2 local of the code unit the interpreter is
// running, 3 any.
int32_t VarName_IdOfName(const char* name, int32_t kind);
// The local-variable block of the function chunk; offsets are from image.
// A block that does not fit in the image is refused (false) and nothing
// changes.
bool VarName_LoadCodeLocals(const uint8_t* block, size_t blockSize, const uint8_t* image, size_t imageSize);
void VarName_Shutdown();
// Frees every table and its names (process exit, and a fresh start in tests).
void VarName_Free();

// Game data format version (names of older data come from VarNameList).
void VarName_SetFormatVersion(int32_t version);
// Finds the script that owns a code unit, for local names of scripts.
using VarName_ScriptOwnerFinder = const char* (*)(const char* codeUnitName);
void VarName_SetScriptOwnerFinder(VarName_ScriptOwnerFinder finder);

// The names by table position, for the debugger's list of names: null for
// a position that holds none or lies outside the table.
const char* VarName_GlobalNameAt(int32_t index);
const char* VarName_InstanceNameAt(int32_t index);
// The code units with local-name lists, in the order they were read.
int32_t VarName_LocalUnitCount();
const char* VarName_LocalUnitName(int32_t unit);
int32_t VarName_LocalUnitSize(int32_t unit);
const char* VarName_LocalName(int32_t unit, int32_t index);

// The list of compiled-code names (VarNameList).
int32_t VarNameList_Count();
// Makes the tables the names that script objects look their slots up in.
void VarName_InstallForObjects();
