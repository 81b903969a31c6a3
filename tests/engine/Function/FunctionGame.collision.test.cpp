// Room requests, game end, the geometric containment tests and archive
// extraction.
#include <gtest/gtest.h>

#include <zip.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Game.h"
#include "engine/Room/Room_Main.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Runner/Frame.h"
#include "base/ProcessExit.h"
#include "support/CaptureConsole.h"
#include "support/FilesTestSupport.h"

namespace {

// Calls game functions and checks what they leave behind. Room functions do not change the room
// themselves: they leave a request in g_PendingRoom, and since no main loop runs here, the tests
// read it there, along with the last error and the exit code. That state is global, so SetUp and
// TearDown both put it back. The geometry tests need no state at all, while the archive tests work
// on real files in a save area and swap the release console.
class RoomRequests : public ::testing::Test {
protected:
    void SetUp() override {
        Error_Reset();
        Error_Switches().headless = true;
        Error_Hooks().console = &silent;
        // Call looks the room functions up by name, so they have to be registered before a test
        // body runs. TearDown empties the table again.
        Function_Game_RoomInit();
        // The numbers have gaps on purpose, so the next room can be found only through the order,
        // not by adding one.
        Room_SetOrder({3, 5, 7});
        g_PendingRoom = ROOM_NONE;
        Process_SetExitCode(0);
        Game_ResetEndScripts();
    }
    void TearDown() override {
        Builtin_Clear();
        Room_ClearOrder();
        Room_SetCurrent(-1);
        Error_Reset();
        // The hooks point at the silent console, a member of this fixture, so they must be cleared
        // before the fixture is destroyed.
        Error_Hooks() = ErrorHooks{};
        Error_Switches() = ErrorSwitches{};
        g_PendingRoom = ROOM_NONE;
        Process_SetExitCode(0);
    }
    // Calls a built-in as a script would: it is looked up by name, given its arguments as real
    // values and returns the real part of its result. The two null pointers mean that only
    // functions that need neither of them can be tested this way.
    double Call(const char* name, std::initializer_list<double> values) {
        int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        std::vector<ScriptValue> args(values.size());
        size_t i = 0;
        for (double v : values)
            ScriptValue_SetReal(&args[i++], v);
        ScriptValue result;
        Builtin_Entry(index)->callback(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
        return result.real;
    }
    DummyConsole silent;
};

TEST_F(RoomRequests, NextFromTheLastRoomIsFatalAndQuits) {
    // 7 is the last room of the order, so there is no next one.
    Room_SetCurrent(7);
    Call("room_goto_next", {});
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_NE(std::string(Error_Last()).find("Moving to next room after the last room."), std::string::npos);
    EXPECT_EQ(g_PendingRoom, ROOM_QUIT_GAME);
    // The fatal error also sets the exit code to 1, which SetUp had put to 0.
    EXPECT_EQ(Process_ExitCode(), 1);
}

TEST_F(RoomRequests, DirectNextFollowsTheRoomOrderFromTheCurrentRoom) {
    // The order's rooms have no resources here, so the request for the
    // next one names it in its error.
    Room_SetCurrent(3);
    room_goto_next_direct();
    EXPECT_NE(std::string(Error_Last()).find("Unexisting room number: 5"), std::string::npos);
    // Clears the first message, so the second check cannot be met by an old error.
    Error_Reset();
    Room_SetCurrent(7);
    room_goto_next_direct();
    EXPECT_NE(std::string(Error_Last()).find("Moving to next room after the last room."), std::string::npos);
}

TEST_F(RoomRequests, PreviousFromTheFirstRoomIsFatalAndQuits) {
    Room_SetCurrent(3);
    Call("room_goto_previous", {});
    EXPECT_NE(std::string(Error_Last()).find("Moving to previous room before the first room."),
              std::string::npos);
    EXPECT_EQ(g_PendingRoom, ROOM_QUIT_GAME);
}

TEST_F(RoomRequests, MissingRoomIsFatalAndQuits) {
    // 99 is neither in the order nor a loaded room.
    Call("room_goto", {99});
    EXPECT_NE(std::string(Error_Last()).find("Unexisting room number: 99"), std::string::npos);
    EXPECT_EQ(g_PendingRoom, ROOM_QUIT_GAME);
}

TEST_F(RoomRequests, NextAndPreviousFollowTheRoomOrder) {
    EXPECT_EQ(Call("room_next", {3}), 5.0);
    EXPECT_EQ(Call("room_next", {7}), -1.0);
    // Room 4 is not in the order at all and gets the same -1 as the room after the last. These
    // functions only answer: unlike the goto functions, they raise no error at either end.
    EXPECT_EQ(Call("room_next", {4}), -1.0);
    EXPECT_EQ(Call("room_previous", {5}), 3.0);
    EXPECT_EQ(Call("room_previous", {3}), -1.0);
    EXPECT_EQ(Call("transition_exists", {2}), -1.0);
    EXPECT_EQ(Call("transition_define", {2, 0}), -1.0);
    EXPECT_FALSE(Error_Shown());
}

TEST_F(RoomRequests, GameEndSetsTheExitCodeAndEndsTheGameOnce) {
    Call("game_end", {3});
    EXPECT_EQ(Process_ExitCode(), 3);
    EXPECT_EQ(g_PendingRoom, ROOM_END_GAME); // the main loop ends after this frame
    // Takes the first request back by hand, as no main loop is there to do so.
    g_PendingRoom = ROOM_NONE;
    Call("game_end", {});
    // Without an argument, the exit code given earlier stays at 3.
    EXPECT_EQ(Process_ExitCode(), 3);
    Call("game_restart", {});
    EXPECT_EQ(g_PendingRoom, ROOM_RESTART_GAME);
}

TEST(Geometry, PointInTriangleEdges) {
    // Triangle (0,0) (10,0) (0,10): edges through the first vertex count,
    // the edge from the second to the third does not.
    EXPECT_TRUE(Geometry_PointInTriangle(5, 0, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(Geometry_PointInTriangle(0, 5, 0, 0, 10, 0, 0, 10));
    // (5,5) lies exactly on the edge from (10,0) to (0,10), where x + y = 10.
    EXPECT_FALSE(Geometry_PointInTriangle(5, 5, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(Geometry_PointInTriangle(2, 2, 0, 0, 10, 0, 0, 10));
    // 8 + 8 = 16 is beyond that edge, although the point is within the triangle's bounding box.
    EXPECT_FALSE(Geometry_PointInTriangle(8, 8, 0, 0, 10, 0, 0, 10));
}

TEST(Geometry, RectangleTests) {
    // The answer is 1 when r lies wholly within d, 2 when they overlap otherwise and 0 when they
    // are apart. Corners may come in either order, as the second case shows. An r that contains d,
    // as -5 to 20 around 0 to 10 does, counts as an overlap and gives 2.
    struct Case {
        float r[4];
        float d[4];
        int32_t expected;
    } rects[] = {
        {{2, 2, 4, 4}, {0, 0, 10, 10}, 1},   {{4, 4, 2, 2}, {10, 10, 0, 0}, 1},
        {{-5, -5, 5, 5}, {0, 0, 10, 10}, 2}, {{-5, -5, 20, 20}, {0, 0, 10, 10}, 2},
        {{11, 0, 20, 5}, {0, 0, 10, 10}, 0},
    };
    for (const Case& c : rects) {
        EXPECT_EQ(
            Geometry_RectangleInRectangle(c.r[0], c.r[1], c.r[2], c.r[3], c.d[0], c.d[1], c.d[2], c.d[3]),
            c.expected);
    }
    // Each corner is about 1.41 from the centre, well within the radius 5.
    EXPECT_EQ(Geometry_RectangleInCircle(-1, -1, 1, 1, 0, 0, 5), 1);
    // Only the corner (0,0) is within the circle; the others are 10 or about 14.1 away.
    EXPECT_EQ(Geometry_RectangleInCircle(0, 0, 10, 10, 0, 0, 5), 2);
    EXPECT_EQ(Geometry_RectangleInCircle(20, 20, 30, 30, 0, 0, 5), 0);
    // Corners given right to left are not reordered: an overlapping
    // rectangle may come out as 0.
    EXPECT_EQ(Geometry_RectangleInCircle(10, 10, 0, 0, 3, 3, 2), 0);
    EXPECT_EQ(Geometry_RectangleInTriangle(1, 1, 2, 2, 0, 0, 10, 0, 0, 10), 1);
    // The corner (4,4) is inside, as 4 + 4 = 8 is below 10, but (8,8) with 16 is not, so the
    // overlap is partial.
    EXPECT_EQ(Geometry_RectangleInTriangle(4, 4, 8, 8, 0, 0, 10, 0, 0, 10), 2);
    EXPECT_EQ(Geometry_RectangleInTriangle(-5, -5, 20, 20, 0, 0, 10, 0, 0, 10), 2); // contains it
    EXPECT_EQ(Geometry_RectangleInTriangle(8, 8, 12, 12, 0, 0, 10, 0, 0, 10), 0);   // beyond the slope
}

// Entries land in the save area, which the places give each test afresh.
class ZipExtract : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        root = Save();
        // The target is a folder below the root, so an entry that climbs one level would land in
        // the root, where the tests can look for it.
        std::filesystem::create_directories(root / "out");
        archive = Work("test.zip");
    }
    void MakeArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
        int error = 0;
        // ZIP_TRUNCATE starts from an empty archive even if the file already exists.
        zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        // The entries are bound by reference because libzip does not copy the buffers: the texts
        // have to stay alive until zip_close reads them.
        for (const auto& [name, text] : entries) {
            // The final 0 leaves the buffer with the caller; libzip must not free the memory of a
            // std::string.
            zip_source_t* src = zip_source_buffer(zip, text.data(), text.size(), 0);
            ASSERT_GE(zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
        }
        // The archive reaches the disk only here, so a test can extract it only after this call.
        ASSERT_EQ(zip_close(zip), 0);
    }
    static std::string Read(const std::filesystem::path& p) {
        // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
        // string, which then fails the comparison with the expected text.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path root;
    std::string archive;
};

TEST_F(ZipExtract, WritesEntriesAndSkipsNamesThatLeaveTheFolder) {
    MakeArchive({{"a.txt", "alpha"},
                 {"sub/b.txt", "beta"},
                 {"../escape.txt", "no"},
                 {"sub/../../escape2.txt", "no"},
                 {"/tmp/kk_zip_absolute.txt", "no"}});
    std::vector<std::string> names, allNames;
    DummyConsole silent;
    tagIConsole* saved = g_ReleaseConsole;
    g_ReleaseConsole = &silent;
    const std::string out = (root / "out").string();
    // The result counts all five entries, also the three that were skipped, and does not depend on
    // the room for names, which is 1 here and 5 in the next call.
    EXPECT_EQ(Zip_ExtractAll(archive.c_str(), out.c_str(), &names, 1), 5);
    EXPECT_EQ(Zip_ExtractAll(archive.c_str(), out.c_str(), &allNames, 5), 5);
    // The silent console is local, so the global pointer is put back before it goes out of scope.
    // The checks in between are EXPECT and not ASSERT, so a failure cannot skip this line.
    g_ReleaseConsole = saved;
    EXPECT_EQ(Read(root / "out" / "a.txt"), "alpha");
    EXPECT_EQ(Read(root / "out" / "sub" / "b.txt"), "beta");
    EXPECT_FALSE(std::filesystem::exists(root / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(root / "escape2.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/kk_zip_absolute.txt"));
    // Only as many names as the caller has room for; the i-th is the i-th
    // entry's, a skipped entry's too.
    EXPECT_EQ(names, std::vector<std::string>{out + "/a.txt"});
    // A name is the folder, a slash and the entry's name simply joined, with nothing resolved. An
    // absolute entry therefore shows a double slash.
    EXPECT_EQ(allNames, (std::vector<std::string>{out + "/a.txt", out + "/sub/b.txt", out + "/../escape.txt",
                                                  out + "/sub/../../escape2.txt",
                                                  out + "//tmp/kk_zip_absolute.txt"}));
}

// The line of an entry that cannot be written ends no line of its own.
TEST_F(ZipExtract, AnEntryThatCannotBeWrittenLeavesItsLineAsItStands) {
    // The order matters: a.txt has to exist as a file before the second entry needs a folder of
    // that name.
    MakeArchive({{"a.txt", "alpha"}, {"a.txt/b.txt", "beta"}}); // a.txt is a file, no folder
    kktest::CaptureConsole console;
    tagIConsole* saved = g_ReleaseConsole;
    g_ReleaseConsole = &console;
    // No names are wanted here, so the list is null and its room 0. The failed entry still counts,
    // which gives 2.
    EXPECT_EQ(Zip_ExtractAll(archive.c_str(), (root / "out").string().c_str(), nullptr, 0), 2);
    g_ReleaseConsole = saved;
    EXPECT_EQ(Read(root / "out" / "a.txt"), "alpha");
    // (after the file layer's own line on the folder it could not make)
    const std::string line = "\nUNZIP: Failed to write compressed file entry :o";
    // Without this check, the subtraction below would wrap around for a shorter text, and substr
    // would throw.
    ASSERT_GE(console.text.size(), line.size());
    // Comparing the end of the text shows that no line break follows the message.
    EXPECT_EQ(console.text.substr(console.text.size() - line.size()), line);
}

TEST_F(ZipExtract, MissingArchiveGivesZero) {
    DummyConsole silent;
    tagIConsole* saved = g_ReleaseConsole;
    g_ReleaseConsole = &silent;
    // A missing archive gives 0 entries, with no list of names needed.
    EXPECT_EQ(Zip_ExtractAll((root / "none.zip").c_str(), root.c_str(), nullptr, 0), 0);
    g_ReleaseConsole = saved;
}

} // namespace
