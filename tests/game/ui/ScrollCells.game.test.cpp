// The map cells on the generated game: the heroine's grid cell from her
// point (rounded half to even), the letter taken at once in a room's first
// five steps and settled over four steps later, the listed column
// corrections, the area limits, the visited record in the save data and
// the stages' door records.
#include "ScrollFixture.h"

namespace {

class ScrollCells : public ScrollTest {
protected:
    // The visited-record entry of grid cell (column, row).
    static int32_t Visited(int32_t column, int32_t row) { return 300 + column + 39 * (row - 1); }
    std::string SaveText(int32_t entry) { return Str(game.GetGlobal("save_temp", entry)); }
    double SaveNumber(int32_t entry) { return Num(game.GetGlobal("save_temp", entry)); }
    void Letter(const char* expected, double column, double row) {
        EXPECT_EQ(CamText("map_string"), expected);
        EXPECT_EQ(Cam("map_point_x"), column);
        EXPECT_EQ(Cam("map_point_y"), row);
    }
};

// Stage 0's corner is grid cell (12, 11); a cell is 640 x 360 room pixels
// and the heroine's point rounds to the nearer cell centre, half to even.
TEST_F(ScrollCells, TheHeroinesCellAndLetterFollowHerPointOnceSettled) {
    FollowAt(320, 180);
    game.Frame();
    Letter("n", 12, 11);
    game.Frames(6);
    struct Case {
        double x, y;
        const char* letter;
        double column, row;
    };
    const Case cases[] = {
        {640, 180, "n", 13, 11},   // (640 + 320) / 640 = 1.5 rounds to 2
        {1280, 180, "n", 13, 11},  // 2.5 rounds to 2
        {1281, 180, "m", 14, 11},  //
        {1920, 180, "j", 15, 11},  // 3.5 rounds to 4
        {320, 360, "g", 12, 12},   // (360 + 180) / 360 = 1.5 rounds to 2
        {320, 1080, "d", 12, 14},  // 3.5 rounds to 4
        {2560, 540, "j", 15, 12},  // 4.5 rounds to 4
        {2561, 540, "V", 16, 12},  //
    };
    for (const Case& c : cases) {
        FollowAt(c.x, c.y);
        game.Frames(4);
        Letter(c.letter, c.column, c.row);
    }
}

TEST_F(ScrollCells, ANewLetterIsTakenAtOnceInTheFirstFiveStepsAndInTheFourthStepLater) {
    FollowAt(320, 180);
    game.Frames(2);
    Letter("n", 12, 11);
    FollowAt(1600, 180); // (14, 11) "m" in the room's third step
    game.Frame();
    Letter("m", 14, 11);
    game.Frames(3);
    ASSERT_EQ(Cam("count"), 6);
    FollowAt(2240, 180); // (15, 11) "j"
    for (int32_t step = 1; step <= 3; ++step) {
        game.Frame();
        Letter("m", 14, 11);
        EXPECT_EQ(Cam("area_move"), 1) << step;
        EXPECT_EQ(Cam("area_move_count"), 0.25 * step) << step;
    }
    game.Frame();
    Letter("j", 15, 11);
    EXPECT_EQ(Cam("area_move"), 0);
    // The counter then falls back a quarter a step.
    game.Frame();
    EXPECT_EQ(Cam("area_move_count"), 0.75);
    // Within one area the point moves without settling: (12, 11) and
    // (13, 11) are both "n".
    FollowAt(320, 180);
    game.Frames(4);
    FollowAt(960, 180);
    game.Frame();
    Letter("n", 13, 11);
}

// Room 5's cell (12, 15) is worked with the column to its right: the
// camera, the letter and the visited record take (13, 15) "t", the map
// point stays the heroine's own.
TEST_F(ScrollCells, AListedCellMovesTheCamerasColumn) {
    FollowAt(320, 4 * 360 + 180);
    game.Frames(7);
    EXPECT_EQ(Cam("x_separate"), 1);
    Letter("t", 12, 15);
    EXPECT_EQ(SaveText(Visited(13, 15)), "1");
    EXPECT_NE(SaveText(Visited(12, 15)), "1");
    // The camera cell's centre is the column to the right's.
    EXPECT_EQ(Cam("x"), 960);
    FollowAt(320, 4 * 360 - 180); // (12, 14): no correction
    game.Frames(4);
    EXPECT_EQ(Cam("x_separate"), 0);
    Letter("d", 12, 14);
}

TEST_F(ScrollCells, TheAreaLimitsAreTheCentresOfItsOutermostCellsAtMostTenAway) {
    FollowAt(320, 180);
    game.Frame();
    // (12, 11) "n": one more "n" to the right, other letters round it.
    EXPECT_EQ(Cam("right_room_end"), 960);
    EXPECT_EQ(Cam("left_room_end"), 320);
    EXPECT_EQ(Cam("bottom_room_end"), 180);
    EXPECT_EQ(Cam("top_room_end"), 180);
    EXPECT_EQ(Cam("room_width_chacke"), 0);

    // In the wide band (corner (1, 1)), from grid cell (5, 2): the scan to
    // the right stops after ten cells, the others at the band's edges.
    EnterStageRoom();
    Corner(1, 1);
    FollowAt(4 * 640 + 320, 540);
    game.Frame();
    EXPECT_EQ(Cam("right_room_end"), (5 + 10 - 1) * 640 + 320);
    EXPECT_EQ(Cam("left_room_end"), (5 - 4 - 1) * 640 + 320);
    EXPECT_EQ(Cam("bottom_room_end"), (2 + 1 - 1) * 360 + 180);
    EXPECT_EQ(Cam("top_room_end"), (2 - 1 - 1) * 360 + 180);
    // They are worked out again only on a change of letter.
    SetCam("right_room_end", -5);
    game.Frames(2);
    EXPECT_EQ(Cam("right_room_end"), -5);
}

TEST_F(ScrollCells, ACellIsRecordedVisitedOnceAfterTheFirstFiveSteps) {
    const int32_t first = Visited(12, 11), second = Visited(14, 11);
    const ScriptValue before = game.GetGlobal("save_temp", first);
    FollowAt(320, 180);
    game.Frames(5);
    EXPECT_EQ(SaveText(first), Str(before)) << "nothing recorded in the first five steps";
    EXPECT_EQ(SaveNumber(first), Num(before));
    SetCam("surf_true", 1);
    game.Frame();
    EXPECT_EQ(SaveText(first), "1");
    EXPECT_EQ(Cam("writing_true"), 1);
    EXPECT_EQ(Cam("surf_true"), 0) << "the map is redrawn";
    EXPECT_EQ(Cam("writing_map"), first - 300);
    game.Frame();
    EXPECT_EQ(Cam("writing_true"), 0);

    // A new cell, then back to the first: recorded once each.
    FollowAt(1600, 180);
    int32_t writes = 0;
    for (int32_t step = 0; step < 5; ++step) {
        game.Frame();
        writes += Cam("writing_true") == 1;
    }
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(SaveText(second), "1");
    FollowAt(320, 180);
    SetCam("surf_true", 1);
    for (int32_t step = 0; step < 5; ++step) {
        game.Frame();
        EXPECT_EQ(Cam("writing_true"), 0) << step;
    }
    EXPECT_EQ(Cam("surf_true"), 1);
    EXPECT_EQ(Cam("writing_map"), first - 300);

    // A cell saved as visited in an earlier run is not written again.
    game.SetGlobal("save_temp", T("1"), Visited(15, 11));
    FollowAt(2240, 180);
    for (int32_t step = 0; step < 5; ++step) {
        game.Frame();
        EXPECT_EQ(Cam("writing_true"), 0) << step;
    }
}

TEST_F(ScrollCells, ARoomsDoorRecordIsStoredOnItsFirstEntryAndAllAreReadBack) {
    // Two doors of this room, appended by the door objects; stage 1's
    // record kept from before; the rest empty.
    const double doors[] = {3, 4, 1, 7, 5, 6, 0, 8};
    for (int32_t i = 0; i < 8; ++i)
        game.Set(cam, "shutter_temp", N(doors[i]), i);
    game.SetGlobal("save_temp", T("#"), 136);
    game.SetGlobal("save_temp", T("9,9,2,1,"), 137);
    for (int32_t entry = 138; entry <= 141; ++entry)
        game.SetGlobal("save_temp", T("#"), entry);
    FollowAt(320, 180);
    game.Frame();
    EXPECT_EQ(SaveText(136), "#");
    game.Frame();
    EXPECT_EQ(SaveText(136), "3,4,1,7,5,6,0,8,");
    EXPECT_EQ(Cam("shutter_temp"), -1);
    game.Frame();
    const double all[] = {3, 4, 1, 7, 5, 6, 0, 8, 9, 9, 2, 1};
    ASSERT_EQ(Num(B("array_length_1d", {game.Get(cam, "gim_shutter_array")})), 12);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(Cam("gim_shutter_array", i), all[i]) << i;

    // The room entered again: its record is kept, whatever the doors say.
    EnterStageRoom();
    game.Set(cam, "shutter_temp", N(2), 3);
    FollowAt(320, 180);
    game.Frames(3);
    EXPECT_EQ(SaveText(136), "3,4,1,7,5,6,0,8,");
    EXPECT_EQ(Cam("shutter_temp", 3), 2);
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(cam, "gim_shutter_array")})), 12);
}

} // namespace
