// Fakes for what script objects and the collector get from later areas
// (variable names, the object runtime's "dispose", room roots, the instance
// world) and a fixture that gives every test a fresh runtime.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

// Names get ids 0, 1, 2, ... in order of first use.
class FakeVariableNames : public IVariableNames {
public:
    int32_t SlotId(const char* name) override;
    int32_t GlobalId(const char* name) override;
    std::map<std::string, int32_t> ids;
};

// A "dispose" member is callable when its cell holds an object whose class
// name is "Function"; every call is recorded, then runs onDispose when set.
class FakeObjectRuntime : public IGCObjectRuntime {
public:
    bool FindCallableDispose(KKObjectBase* object, ScriptValue* outMethod) override;
    void CallMethod(KKObjectBase* self, const ScriptValue& method) override;
    std::vector<KKObjectBase*> disposed;
    std::function<void(KKObjectBase*)> onDispose;
    int32_t disposeId = -1;
};

class FakeRoots : public IGCRootSource {
public:
    bool HasCurrentRoom() override { return hasRoom; }
    void VisitRoomRoots(IGCRootVisitor& visitor) override;
    void VisitDataStructureRoots(IGCRootVisitor& visitor) override;
    bool hasRoom = true;
    std::vector<KKObjectBase*> roomInstances;
    std::vector<KKObjectBase*> dataStructureObjects;
};

class FakeObjectDef : public IObjectDefinition {
public:
    int32_t SpriteIndex() const override { return 7; }
    int32_t MaskIndex() const override { return -1; }
    float Depth() const override { return 101.0f; }
    uint32_t InstanceFlags() const override { return INSTANCE_VISIBLE; }
    void AddInstance(CInstance* instance) override { instances.push_back(instance); }
    void RemoveInstance(CInstance* instance) override;
    std::vector<CInstance*> instances;
};

class FakeWorld : public IInstanceWorld {
public:
    IObjectDefinition* FindObject(int32_t objectIndex) override;
    uint64_t PassCounter() override { return 42; }
    int32_t InstanceVariableCount() override { return 4; }
    void InstanceCleanup(CInstance* instance) override { cleanedUp.push_back(instance->id); }
    void RemoveFromCollision(CInstance*) override { ++collisionRemovals; }
    void DefineBuiltinAccessors(CInstance*) override { ++accessorDefinitions; }
    std::map<int32_t, FakeObjectDef> objects;
    std::vector<int32_t> cleanedUp;
    int collisionRemovals = 0;
    int accessorDefinitions = 0;
};

// Ends every object, stops the thread and empties the free lists.
void ObjectsTest_ResetRuntime();

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Load(bool collectorOn);
    // A plain struct (map storage) made the way the runtime makes structs.
    KKObjectBase* NewStruct();
    int32_t Slot(const char* name) { return names.GlobalId(name); }
    void SetObject(KKObjectBase* container, const char* name, KKObjectBase* value);
    void SetReal(KKObjectBase* container, const char* name, double value);
    void MakeDisposeCallable(KKObjectBase* object);
    void MakeDisposeNotCallable(KKObjectBase* object);
    bool InTable(KKObjectBase* object);

    FakeVariableNames names;
    FakeObjectRuntime runtime;
    FakeRoots roots;
    FakeWorld world;
};
