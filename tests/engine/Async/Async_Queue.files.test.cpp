// The request list: posted events arrive in the order they were posted,
// each exactly once, with its map as async_load, and the map is gone after
// the event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Variable/Variable_BuiltIn.h"

namespace {

// Posts maps to the request list, runs the queue and compares what the sink was handed. LogSink
// turns each delivery into one string of subtype and "n", so order, number and async_load are
// checked by a single comparison of g_log. The fixture empties the log and installs the sink
// before a test, then clears the list, removes the sink and frees the data structures.
std::vector<std::string> g_log;

void LogSink(int32_t subtype, int32_t map) {
    // Stays -1 if the map or its key is gone: subtype 72 would then log "72:-1" instead of "72:1".
    double order = -1;
    if (CDS_Map* m = DsMap_Get(map)) {
        ScriptValue key;
        ScriptValue_SetString(&key, "n");
        if (DsMapEntry* e = m->Find(key)) order = e->value.real;
        ScriptValue_Free(&key);
    }
    // The suffix appears only on a mismatch, so an exact match with "72:1" also proves that
    // async_load held the map during the event.
    g_log.push_back(std::to_string(subtype) + ":" + std::to_string(static_cast<int>(order)) +
                    (BuiltinVar_Game()->AsyncLoad() == map ? "" : " (async_load differs)"));
}

class AsyncQueue : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Async_SetEventSink(LogSink);
    }
    void TearDown() override {
        Async_Clear();
        Async_SetEventSink(nullptr);
        DS_FreeAll();
    }
};

int32_t MapOf(double n) {
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddKeyReal(map, "n", n);
    return map;
}

} // namespace

TEST_F(AsyncQueue, PostedEventsArriveOnceInPostOrderAndTheirMapsAreFreed) {
    const int32_t a = MapOf(1), b = MapOf(2), c = MapOf(3);
    Async_PostDSMapEvent(a, 72);
    Async_PostDSMapEvent(b, 75);
    Async_PostDSMapEvent(c, 69);
    EXPECT_EQ(Async_Count(), 3);
    EXPECT_TRUE(g_log.empty()) << "nothing is delivered before the step";
    Async_ProcessQueue();
    EXPECT_EQ(g_log, (std::vector<std::string>{"72:1", "75:2", "69:3"}));
    EXPECT_EQ(Async_Count(), 0);
    EXPECT_EQ(DsMap_Get(a), nullptr);
    EXPECT_EQ(DsMap_Get(c), nullptr);
    EXPECT_EQ(BuiltinVar_Game()->AsyncLoad(), -1) << "outside an event";
    Async_ProcessQueue();
    // The log is not cleared in between, so a size of 3 means the second pass added nothing.
    EXPECT_EQ(g_log.size(), 3u) << "each entry gives one event only";
}

TEST_F(AsyncQueue, IdsCountUpAndAClearedListSendsNothing) {
    const int32_t first = Async_PeekNextId();
    Async_PostDSMapEvent(MapOf(1), 62);
    // Looking at the next id does not use it up; one post moves it by exactly one.
    EXPECT_EQ(Async_PeekNextId(), first + 1);
    Async_Clear();
    Async_ProcessQueue();
    EXPECT_TRUE(g_log.empty());
}
