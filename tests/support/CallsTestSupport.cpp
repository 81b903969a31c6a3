// The room and fixture of the call tests (see CallsTestSupport.h).
#include "support/CallsTestSupport.h"

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Variable/Variable_Table.h"
#include "support/ConversionTestSupport.h"

// Keeps a room's instances and object tree in plain containers, and the fixture installs that one
// world both for instances and for target lookup. Objects and their parents must be added before
// Spawn, which follows the parent links once to fill the object lists. Lookup by id tries the room
// first, then the two queues.
CInstance* RoomWorld::FindInstance(int32_t id) {
    for (CInstance* i : room)
        if (i->id == id) return i;
    for (auto& q : queues)
        for (CInstance* i : q)
            if (i->id == id) return i;
    return nullptr;
}

const char* RoomWorld::ObjectName(int32_t objectIndex) {
    auto it = names.find(objectIndex);
    return it != names.end() ? it->second.c_str() : nullptr;
}

bool RoomWorld::ObjectIsOrDescends(int32_t object, int32_t ancestor) {
    // Climbs from the object itself, so an object counts as its own descendant. The parent links
    // must form no loop, or the climb would not end.
    for (int32_t at = object; at >= 0;) {
        if (at == ancestor) return true;
        auto it = parents.find(at);
        at = it != parents.end() ? it->second : -1;
    }
    return false;
}

void RoomWorld::AddObject(int32_t index, const char* name, int32_t parent) {
    names[index] = name;
    // A negative parent stores no link, and a missing link ends the climbs.
    if (parent >= 0) parents[index] = parent;
}

CInstance* RoomWorld::Spawn(int32_t objectIndex) {
    auto* instance = new CInstance(0.0f, 0.0f, nextId++, objectIndex, false);
    room.push_back(instance);
    for (int32_t at = objectIndex; at >= 0;) {
        // With 2 the parent of 5, spawning a 5 adds the same instance to lists 5 and 2.
        objectLists[at].push_back(instance);
        auto it = parents.find(at);
        at = it != parents.end() ? it->second : -1;
    }
    return instance;
}

CInstance* RoomWorld::Queue(int32_t objectIndex, int32_t which) {
    auto* instance = new CInstance(0.0f, 0.0f, nextId++, objectIndex, false);
    // In neither the room nor an object list, so here only FindInstance and DeferredQueue reach
    // it.
    queues[which].push_back(instance);
    return instance;
}

void CallsTest::SetUp() {
    ObjectsTest_ResetRuntime();
    Instance_SetWorld(&world);
    Target_SetWorld(&world);
    VarName_Free();
    VarName_SetFormatVersion(17);
    VarName_InstallForObjects();
    BuiltinVar_Clear();
    BuiltinVar_Init();
    Builtin_Clear();
    Builtin_SetScriptFinder(nullptr);
    Builtin_SetExtensionFinder(nullptr);
    Builtin_SetScriptCaller(nullptr);
    g_CompiledCodeMode = true;
    GC_Load(false, 32, 32);
    Array_IndexError().set = false;
}

void CallsTest::TearDown() {
    CodeTable_Clear();
    CompiledCode_SetInfo(nullptr);
    // Withdrawn here because world is a member of the fixture and dies with it.
    Target_SetWorld(nullptr);
    ObjectsTest_ResetRuntime();
    Builtin_Clear();
    BuiltinVar_Clear();
    VarName_Free();
    Array_IndexError().set = false;
}

std::string CallsTest_ErrorOf(const std::function<void()>& fn) {
    return valuetest::ErrorMessageOf(fn);
}
