// A small room for the variable-access, call and with-block tests: objects
// with names and parents, instances in the room list, the objects' lists
// and the two deferred queues, and a fixture that gives every test fresh
// tables (built-in variables, variable names, built-ins, global object).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Code/Code_Access.h"
#include "support/ObjectsTestSupport.h"

class RoomWorld : public FakeWorld, public IInstanceTargets {
public:
    int32_t InstanceVariableCount() override { return 32; }

    InstanceSpan RoomInstances() override { return Span(room); }
    CInstance* FindInstance(int32_t id) override;
    const char* ObjectName(int32_t objectIndex) override;
    InstanceSpan ObjectInstances(int32_t objectIndex) override { return Span(objectLists[objectIndex]); }
    InstanceSpan DeferredQueue(int32_t which) override { return Span(queues[which & 1]); }
    bool ObjectIsOrDescends(int32_t object, int32_t ancestor) override;

    void AddObject(int32_t index, const char* name, int32_t parent = -1);
    // A new instance in the room list and in the lists of its object and
    // every ancestor.
    CInstance* Spawn(int32_t objectIndex);
    // A new instance only in deferred queue `which`.
    CInstance* Queue(int32_t objectIndex, int32_t which);

    std::vector<CInstance*> room;
    std::map<int32_t, std::vector<CInstance*>> objectLists;
    std::vector<CInstance*> queues[2];
    std::map<int32_t, std::string> names;
    std::map<int32_t, int32_t> parents;
    int32_t nextId = 100000;

private:
    static InstanceSpan Span(const std::vector<CInstance*>& v) {
        return InstanceSpan{v.data(), static_cast<int32_t>(v.size())};
    }
};

class CallsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    RoomWorld world;
};

// The message of the runtime error fn raises, or "" when it raises none.
std::string CallsTest_ErrorOf(const std::function<void()>& fn);
