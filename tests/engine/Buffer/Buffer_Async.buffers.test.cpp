// Asynchronous buffer saves and loads: a lone save and a group written at
// the next asynchronous step into their folders, loads with their reference
// on the buffer, a load that cannot find its file reported as failed, the
// group refusals, and the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Buffer/Buffer_Async.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Support/Support_DS_Map.h"
#include "support/FilesTestSupport.h"
#include "tests/engine/Buffer/BufferTestSupport.h"

using namespace buffertest;

namespace {

// One finished request as the event sink saw it; the three numbers come from the event's map.
struct SaveLoadEvent {
    int32_t subtype;
    double id, status, error;
};
std::vector<SaveLoadEvent> g_saveLoadEvents;

double MapReal(int32_t map, const char* key) {
    // -99 stands for a missing map or key. The tests expect only ids, 0 and 1, so an absent entry
    // cannot pass for a real answer.
    double x = -99;
    if (CDS_Map* m = DsMap_Get(map)) {
        ScriptValue k;
        ScriptValue_SetString(&k, key);
        if (DsMapEntry* e = m->Find(k)) x = e->value.real;
        ScriptValue_Free(&k);
    }
    return x;
}

// Copies the numbers out during the callback, so the tests do not depend on the map once the event
// is over.
void RecordSaveLoad(int32_t subtype, int32_t map) {
    g_saveLoadEvents.push_back({subtype, MapReal(map, "id"), MapReal(map, "status"), MapReal(map, "error")});
}

class BufferAsync : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        if (Builtin_FindByName("buffer_create") < 0) Buffer_RegisterBuiltins();
        // Buffers, requests and recorded events are global, so each test starts from none; the
        // final Buffer_Count() of 0 in the grow-buffer test relies on it.
        Buffer_FreeAll();
        BufferAsync_Reset();
        g_saveLoadEvents.clear();
        Async_SetEventSink(RecordSaveLoad);
    }
    void TearDown() override {
        // Requests are dropped before the buffers are freed, because a waiting load holds a
        // reference on its buffer.
        Async_Clear();
        Async_SetEventSink(nullptr);
        BufferAsync_Reset();
        Buffer_FreeAll();
        DS_FreeAll();
        FilePlaces::TearDown();
    }
    // Makes a fixed buffer exactly as long as the text and returns its index. The cast to uint8_t
    // keeps bytes above 0x7F from being passed as negative numbers.
    static double Filled(const std::string& bytes) {
        const double b = Real("buffer_create", {R(static_cast<double>(bytes.size())), R(BUFFER_FIXED), R(1)});
        for (char c : bytes)
            Call("buffer_write", {R(b), R(BUFFER_U8), R(static_cast<uint8_t>(c))});
        return b;
    }
};

TEST_F(BufferAsync, ALoneSaveIsWrittenIntoDefaultAtTheNextStep) {
    const double b = Filled("hello");
    // Offset 1 and size 3 select "ell" out of "hello".
    const double id = Real("buffer_save_async", {R(b), S("greeting.txt"), R(1), R(3)});
    EXPECT_GE(id, 0);
    // The bytes were taken at the call.
    Call("buffer_poke", {R(b), R(1), R(BUFFER_U8), R('X')});
    EXPECT_FALSE(filestest::Exists(Save("default/greeting.txt")));
    Async_ProcessQueue();
    EXPECT_EQ(filestest::ReadAll(Save("default/greeting.txt")), "ell");
    ASSERT_EQ(g_saveLoadEvents.size(), 1u);
    EXPECT_EQ(g_saveLoadEvents[0].subtype, kAsyncEventSaveLoad);
    EXPECT_EQ(g_saveLoadEvents[0].id, id);
    EXPECT_EQ(g_saveLoadEvents[0].status, 1);
    EXPECT_EQ(g_saveLoadEvents[0].error, 0);
    // The finished request has left the queue, so another step would not report it again.
    EXPECT_EQ(Async_Count(), 0);
}

TEST_F(BufferAsync, AGroupIsOneRequestWrittenWholeIntoItsFolder) {
    const double a = Filled("first");
    const double b = Filled("second");
    Call("buffer_async_group_begin", {S("slot1")});
    // Inside a group a save returns -1 instead of an id. The one id for all its files comes from
    // buffer_async_group_end.
    EXPECT_EQ(Real("buffer_save_async", {R(a), S("a.bin"), R(0), R(5)}), -1);
    EXPECT_EQ(Real("buffer_save_async", {R(b), S("b.bin"), R(0), R(99)}), -1);
    const double id = Real("buffer_async_group_end", {});
    EXPECT_GE(id, 0);
    Async_ProcessQueue();
    EXPECT_EQ(filestest::ReadAll(Save("slot1/a.bin")), "first");
    EXPECT_EQ(filestest::ReadAll(Save("slot1/b.bin")), "second"); // the range is cut to the buffer
    // Two files, but a single event, which carries the group's id.
    ASSERT_EQ(g_saveLoadEvents.size(), 1u);
    EXPECT_EQ(g_saveLoadEvents[0].id, id);
    EXPECT_EQ(g_saveLoadEvents[0].status, 1);
}

// The group "" is the save folder itself; a file name of the group still
// cannot leave the save area.
TEST_F(BufferAsync, TheEmptyGroupSavesIntoTheSaveFolderAndNoNameLeavesIt) {
    const double b = Filled("top");
    Call("buffer_async_group_begin", {S("")});
    Real("buffer_save_async", {R(b), S("top.bin"), R(0), R(3)});
    const double saved = Real("buffer_async_group_end", {});
    Async_ProcessQueue();
    EXPECT_EQ(filestest::ReadAll(Save("top.bin")), "top");

    // The first group has already been processed, so the two requests give separate events, in
    // this order.
    Call("buffer_async_group_begin", {S("")});
    Real("buffer_save_async", {R(b), S("../out.bin"), R(0), R(3)});
    const double refused = Real("buffer_async_group_end", {});
    Async_ProcessQueue();
    // The refusal shows up at the step, not at the call: the request still gets its event under
    // its own id, with status 0 and no file written.
    EXPECT_FALSE(filestest::Exists(Save("../out.bin")));
    ASSERT_EQ(g_saveLoadEvents.size(), 2u);
    EXPECT_EQ(g_saveLoadEvents[0].id, saved);
    EXPECT_EQ(g_saveLoadEvents[0].status, 1);
    EXPECT_EQ(g_saveLoadEvents[1].id, refused);
    EXPECT_EQ(g_saveLoadEvents[1].status, 0);
}

TEST_F(BufferAsync, ALoadIntoAnEmptyGrowBufferTakesTheWholeFileAndHoldsItUntilTheEvent) {
    filestest::WriteAll(Save("default/data.bin"), "0123456789");
    // The buffer starts with size 0 and the load asks for size -1, meaning the whole file, so it
    // has to grow to the 10 bytes of data.bin.
    const double b = Real("buffer_create", {R(0), R(BUFFER_GROW), R(1)});
    const double id = Real("buffer_load_async", {R(b), S("data.bin"), R(0), R(-1)});
    EXPECT_GE(id, 0);
    // The waiting load counts as the one other user. Deleting the buffer now would leave the load
    // without its target, so the built-in raises an error.
    EXPECT_EQ(CallCatching("buffer_delete", {R(b)}).error, "Cannot delete buffer, it's in use by 1 others");
    Async_ProcessQueue();
    ASSERT_EQ(g_saveLoadEvents.size(), 1u);
    EXPECT_EQ(g_saveLoadEvents[0].status, 1);
    EXPECT_EQ(Real("buffer_get_size", {R(b)}), 10);
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(b))->CopyOut(0, -1).size(), 10u);
    // The reference is given back once the event has been sent, so the same call that failed above
    // now works.
    Call("buffer_delete", {R(b)});
    EXPECT_EQ(Buffer_Count(), 0);
}

TEST_F(BufferAsync, AGroupLoadWithAMissingFileReportsFailureAndStillReadsTheRest) {
    // This file lies outside the folder of group "g", yet the load below finds it: a name missing
    // in the group's folder is also looked up in the save folder itself.
    filestest::WriteAll(Save("bare.bin"), "bare");
    filestest::WriteAll(Save("g/inside.bin"), "in");
    const double a = Real("buffer_create", {R(8), R(BUFFER_FIXED), R(1)});
    const double b = Real("buffer_create", {R(8), R(BUFFER_FIXED), R(1)});
    const double c = Real("buffer_create", {R(8), R(BUFFER_FIXED), R(1)});
    // The capture has to start before the group ends, because the line with the file counts is
    // printed there and not at the step.
    filestest::ConsoleCapture console;
    Call("buffer_async_group_begin", {S("g")});
    Call("buffer_load_async", {R(a), S("inside.bin"), R(2), R(-1)});
    Call("buffer_load_async", {R(b), S("bare.bin"), R(0), R(-1)});
    Call("buffer_load_async", {R(c), S("gone.bin"), R(0), R(-1)});
    Call("buffer_async_group_end", {});
    EXPECT_NE(console.Text().find("LOAD: numFiles 3, numBundleFiles 0\n"), std::string::npos) << console.Text();
    Async_ProcessQueue();
    ASSERT_EQ(g_saveLoadEvents.size(), 1u);
    // One missing file turns the status of the whole group to 0, although the other two loads are
    // carried out.
    EXPECT_EQ(g_saveLoadEvents[0].status, 0);
    // The load was given offset 2, so "in" lands behind two untouched zero bytes.
    EXPECT_EQ(Bytes(*Buffer_Get(static_cast<int32_t>(a)), 0, 4), (std::vector<uint8_t>{0, 0, 'i', 'n'}));
    EXPECT_EQ(Bytes(*Buffer_Get(static_cast<int32_t>(b)), 0, 4), (std::vector<uint8_t>{'b', 'a', 'r', 'e'}));
    // The reference is released for the failed load too, or buffer c could never be deleted.
    for (double buffer : {a, b, c})
        EXPECT_EQ(Buffer_Get(static_cast<int32_t>(buffer))->refCount, 0);
}

TEST_F(BufferAsync, LoadsMayNotMixTheGameFolderAndTheSaveArea) {
    // One file exists only in the game folder and the other only in the save area. The group end
    // counts the first as a bundle file, hence 2 files and 1 bundle file in the console text.
    filestest::WriteAll(Game("shipped.bin"), "s");
    filestest::WriteAll(Save("saved.bin"), "v");
    const double a = Real("buffer_create", {R(4), R(BUFFER_FIXED), R(1)});
    filestest::ConsoleCapture console;
    Call("buffer_async_group_begin", {S("mix")});
    Call("buffer_load_async", {R(a), S("shipped.bin"), R(0), R(-1)});
    // Both loads use the same buffer, so two references are held on it when the group is refused.
    Call("buffer_load_async", {R(a), S("saved.bin"), R(0), R(-1)});
    Outcome o = CallCatching("buffer_async_group_end", {});
    EXPECT_EQ(o.error, "Do not mix buffer loads from bundle and savedata in one group.");
    EXPECT_EQ(o.result.real, -1);
    EXPECT_NE(console.Text().find("LOAD: checking file shipped.bin\n"), std::string::npos);
    EXPECT_NE(console.Text().find("LOAD: numFiles 2, numBundleFiles 1\n"), std::string::npos);
    // The refusal happens at the group end, before anything is queued, so no event would follow.
    EXPECT_EQ(Async_Count(), 0);
    // The refused loads gave their references back.
    EXPECT_EQ(CallCatching("buffer_delete", {R(a)}).error, "");
}

TEST_F(BufferAsync, GroupRefusals) {
    const double b = Filled("x");
    EXPECT_EQ(CallCatching("buffer_async_group_begin", {S("has space")}).error,
              "Group name should not contain whitespace or slash characters.");
    EXPECT_EQ(CallCatching("buffer_async_group_begin", {S("a/b")}).error,
              "Group name should not contain whitespace or slash characters.");
    // No group is open here: both refused begins above must leave the state as it was.
    EXPECT_EQ(CallCatching("buffer_async_group_end", {}).error, "no matching buffer_group_begin");
    Call("buffer_async_group_begin", {S("one")});
    // The refused second begin does not close group "one", so the next end finds that group, still
    // empty.
    EXPECT_EQ(CallCatching("buffer_async_group_begin", {S("two")}).error, "only one buffer group at a time");
    EXPECT_EQ(CallCatching("buffer_async_group_end", {}).error, "no content in group to save");
    // The group is closed after that.
    EXPECT_EQ(CallCatching("buffer_async_group_end", {}).error, "no matching buffer_group_begin");
    Call("buffer_async_group_begin", {S("three")});
    Call("buffer_save_async", {R(b), S("x.bin"), R(0), R(1)});
    // The first request decides whether a group saves or loads. The refused load leaves the group
    // open with its save in it.
    EXPECT_EQ(CallCatching("buffer_load_async", {R(b), S("x.bin"), R(0), R(1)}).error,
              "mixing async save and loads in the same group");
    // The fixture freed all buffers and only one was made since, so index 9 names none.
    EXPECT_EQ(CallCatching("buffer_save_async", {R(9), S("x.bin"), R(0), R(1)}).error, "Illegal Buffer Index 9");
    // Closes the group with its one valid save. The request is not processed in this test;
    // TearDown clears it.
    Call("buffer_async_group_end", {});
}

TEST_F(BufferAsync, OptionsAnswerAsTheyShould) {
    filestest::ConsoleCapture console;
    EXPECT_EQ(Real("buffer_async_group_option", {S("showdialog"), R(0)}), 1);
    EXPECT_EQ(Real("buffer_async_group_option", {S("subtitle"), S("Saving")}), 1);
    // A result of 0 does not by itself mark an unknown option: this one prints nothing, whereas
    // "nonsense" also returns 0 but leaves the only console line.
    EXPECT_EQ(Real("buffer_async_group_option", {S("saveslotsize"), R(4096)}), 0);
    EXPECT_EQ(Real("buffer_async_group_option", {S("nonsense"), R(1)}), 0);
    EXPECT_EQ(console.Text(), "unknown option nonsense passed to F_BUFFER_Async_Group_Option\n");
}

} // namespace
