// The loader's side of the link to the compiled game code and the runtime:
// the global-variables object (made by the second pass), and the hooks that
// let callable-name resolution find scripts and extension functions. The
// link table itself (CompiledCodeInfo) and its resolution are the script
// runtime's (engine/Code/Code_Link.h).
//
// What must stay true: the global object is made once per process load, at
// the second pass, before any chunk is read.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Link.h"

class KKObjectBase;

struct GameDataRuntime {
    // The global-variables object: null before the second pass made it.
    KKObjectBase* (*globalObject)();
    // Makes it (max(globals, instances) slots); with the collector on it is
    // a root and the collector thread starts.
    void (*createGlobalObject)(bool collectorOn, int32_t globals, int32_t instances);
    // Makes the object runtime's prototype library on the global object;
    // the header chunk's reader calls it on every load of a game with the
    // object model on. Null: none is made (a loader hooked to a stand-in
    // global object).
    void (*initPrototypes)();
    // Makes the global "resource" object once every resource chunk is read
    // (games with the object model on). Null: none is made.
    void (*createResourceObject)();
};

GameDataRuntime& GameData_Runtime();
// Puts the hooks back to the collector's global object.
void GameData_ResetRuntime();
// Scripts and extension functions take part in callable-name resolution.
void GameData_InstallNameFinders();
