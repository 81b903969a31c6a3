// Fakes and fixture for the script object and collector tests.
#include "support/ObjectsTestSupport.h"

#include <algorithm>
#include <cstring>

// Stands in for the collector's surroundings and gives tests short ways to build object graphs.
// SetUp resets the runtime and attaches the names and the world; the collector's runtime and roots
// are attached only by Load, which a test calls with the mode it wants. The dispose helpers set
// both the member and `disposeId`, and FindCallableDispose finds nothing until that id is set.
int32_t FakeVariableNames::SlotId(const char* name) {
    auto it = ids.find(name);
    return it == ids.end() ? -1 : it->second;
}

int32_t FakeVariableNames::GlobalId(const char* name) {
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // The size serves as the next id only as long as no name is erased from `ids`.
    int32_t id = static_cast<int32_t>(ids.size());
    ids.emplace(name, id);
    return id;
}

bool FakeObjectRuntime::FindCallableDispose(KKObjectBase* object, ScriptValue* outMethod) {
    if (disposeId < 0) return false;
    // The nearest object with a set cell decides: a number in the object's own "dispose" hides a
    // callable one on its prototype. Unset cells and objects with a slot array are passed over.
    for (KKObjectBase* o = object; o != nullptr; o = o->prototype) {
        ScriptValue* cell =
            o->slotArray == nullptr && o->variableMap != nullptr ? o->FindVariable(disposeId) : nullptr;
        if (cell == nullptr || (cell->kind & KIND_MASK) == VALUE_UNSET) continue;
        if (cell->Kind() == VALUE_OBJECT && cell->obj != nullptr && cell->obj->className != nullptr &&
            std::strcmp(cell->obj->className, "Function") == 0) {
            outMethod->i64 = cell->i64;
            outMethod->flags = 0;
            outMethod->kind = cell->kind;
            return true;
        }
        return false;
    }
    return false;
}

void FakeObjectRuntime::CallMethod(KKObjectBase* self, const ScriptValue&) {
    // Recorded first, so onDispose already finds this object in the list.
    disposed.push_back(self);
    if (onDispose) onDispose(self);
}

void FakeRoots::VisitRoomRoots(IGCRootVisitor& visitor) {
    for (KKObjectBase* o : roomInstances)
        visitor.Visit(o);
}

void FakeRoots::VisitDataStructureRoots(IGCRootVisitor& visitor) {
    for (KKObjectBase* o : dataStructureObjects)
        visitor.Visit(o);
}

void FakeObjectDef::RemoveInstance(CInstance* instance) {
    instances.erase(std::remove(instances.begin(), instances.end(), instance), instances.end());
}

IObjectDefinition* FakeWorld::FindObject(int32_t objectIndex) {
    // An unknown index creates its definition, and map entries do not move, so the pointer stays
    // good when others are added.
    return &objects[objectIndex];
}

void ObjectsTest_ResetRuntime() {
    // Detached before anything is freed, so the frees below do not reach these fakes through the
    // collector.
    GC_SetObjectRuntime(nullptr);
    GC_SetRootSource(nullptr);
    GC_Shutdown();
    // The thread must have ended before the loop walks and frees the table it works on.
    GC_WaitForThread();
    GC_ObjectTable& table = GC_Table();
    for (int32_t i = 0; i < table.capacity; ++i) {
        if (table.items[i] != nullptr) KKObjectBase::Free(table.items[i], false);
    }
    while (GC_ContextDepth() > 0)
        GC_PopContext();
    GC_Reset();
    GC_ReleaseFreeObjects();
    VariableCellFreeList() = nullptr;
    Instance_SetWorld(nullptr);
    KKObject_SetVariableNames(nullptr);
}

void ObjectsTest::SetUp() {
    runtime.disposed.clear();
    runtime.onDispose = nullptr;
    runtime.disposeId = -1;
    roots.roomInstances.clear();
    roots.dataStructureObjects.clear();
    roots.hasRoom = true;
    // Has to come before the names and the world are attached, since it ends by setting both to
    // null.
    ObjectsTest_ResetRuntime();
    KKObject_SetVariableNames(&names);
    Instance_SetWorld(&world);
    GC_SetThreadedFreeing(true);
}

void ObjectsTest::TearDown() {
    ObjectsTest_ResetRuntime();
}

void ObjectsTest::Load(bool collectorOn) {
    GC_Load(collectorOn, 8, 4);
    GC_SetObjectRuntime(&runtime);
    GC_SetRootSource(&roots);
}

KKObjectBase* ObjectsTest::NewStruct() {
    return KKObjectBase::Allocate(0, VALUE_UNDEFINED, false);
}

void ObjectsTest::SetObject(KKObjectBase* container, const char* name, KKObjectBase* value) {
    ScriptValue* cell = container->GetSlot(Slot(name));
    cell->obj = value;
    cell->kind = VALUE_OBJECT;
    // The cell was filled directly, so the collector has to be told of the new reference; SetReal
    // stores no object and needs no barrier.
    GC_WriteBarrier(container, value);
}

void ObjectsTest::SetReal(KKObjectBase* container, const char* name, double value) {
    ScriptValue* cell = container->GetSlot(Slot(name));
    cell->real = value;
    cell->kind = VALUE_REAL;
}

void ObjectsTest::MakeDisposeCallable(KKObjectBase* object) {
    KKObjectBase* function = NewStruct();
    function->className = "Function";
    SetObject(object, "dispose", function);
    runtime.disposeId = Slot("dispose");
}

void ObjectsTest::MakeDisposeNotCallable(KKObjectBase* object) {
    SetReal(object, "dispose", 1.0);
    // Without the id the look-up would stop at once and never get to reject the number by its
    // kind.
    runtime.disposeId = Slot("dispose");
}

bool ObjectsTest::InTable(KKObjectBase* object) {
    GC_ObjectTable& table = GC_Table();
    for (int32_t i = 0; i < table.capacity; ++i) {
        // Compares addresses only, so it can be asked about an object that was already freed.
        if (table.items[i] == object) return true;
    }
    return false;
}
