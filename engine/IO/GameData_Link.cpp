// Default runtime hooks of the loader: the collector makes and keeps the
// global-variables object.
#include "engine/IO/GameData_Link.h"

#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Function.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

KKObjectBase* DefaultGlobalObject() {
    return GC_GlobalObject();
}

void DefaultCreateGlobalObject(bool collectorOn, int32_t globals, int32_t instances) {
    GC_Load(collectorOn, globals, instances);
}

GameDataRuntime g_Runtime{DefaultGlobalObject, DefaultCreateGlobalObject, JS_InitPrototypes, ResourceObject_Create};

} // namespace

GameDataRuntime& GameData_Runtime() {
    return g_Runtime;
}

void GameData_ResetRuntime() {
    g_Runtime = GameDataRuntime{DefaultGlobalObject, DefaultCreateGlobalObject, JS_InitPrototypes, ResourceObject_Create};
}

void GameData_InstallNameFinders() {
    Builtin_SetScriptFinder(Script_Find);
    Builtin_SetExtensionFinder(Extension_FindFunction);
    // The constant table's asset look-ups, in its order (sprite 0, object 2,
    // path 5, time line 7, script 8, room 9); the other managers enter theirs.
    ConstantTableHooks& hooks = ConstantTable_Hooks();
    hooks.findAsset[0] = Sprite_Find;
    hooks.findAsset[2] = Object_FindByName;
    hooks.findAsset[5] = Path_FindByName;
    hooks.findAsset[7] = TimeLine_FindByName;
    hooks.findAsset[8] = Script_Find;
    hooks.findAsset[9] = Room_FindByName;
}
