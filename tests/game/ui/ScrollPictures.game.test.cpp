// Coarse golden frames of the stage camera's drawing with the generated
// placeholder art: the pause screen fully open on the menu column, the
// same with the sword list open, and the mini-map in play. Every other
// instance of the room is hidden; a cell is '#' where the frame with the
// camera's drawing differs from the frame without it.
#include <cstdlib>

#include "ScrollDrawFixture.h"

namespace {

// Turns what the camera draws into small text pictures and compares them with golden ones. SetUp
// hides the other instances and fixes which cells count as visited. A test then writes the
// camera's fields directly, without any input, and calls Picture, which captures one frame with
// the camera hidden and one with it shown and marks the cells whose pixels differ. Everything
// passes through the shared game and cam, so the fields must be set before Picture runs. The
// region and cell size given to Picture fix the shape of the expected text.
class ScrollPictures : public ScrollDrawTest {
protected:
    void Prepare() override {
        ScrollDrawTest::Prepare();
        game.DrawPixels();
    }
    void SetUp() override {
        ScrollDrawTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the lines below would go on with a cam that may not have been set.
        if (HasFatalFailure()) return;
        for (CInstance* other : game.Instances())
            if (other != cam) game.Set(other, "visible", N(0));
        // A few visited cells round the heroine's, and a door mark.
        for (double column = 10; column <= 16; ++column)
            Visit(column, 11);
        Visit(13, 12);
        // The leading :: is needed because the fixture's member game hides the namespace of the
        // same name.
        game.Set(cam, "gim_shutter_array", ::game::ArrayLiteral({N(14), N(11), N(0), N(2)}));
        SetCam("surf_true", 0);
    }
    // The frame without the camera's drawing, then with it.
    std::string Picture(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cellW, int32_t cellH) {
        // Each capture needs a frame of its own, so the game runs on by one frame between the two,
        // and the picture shows the camera as it stands in the second.
        game.Set(cam, "visible", N(0));
        game.Frame();
        const GameHarness::Capture without = game.CaptureFrame();
        Show();
        game.Frame();
        const GameHarness::Capture with = game.CaptureFrame();
        // The region is given in units of a 640-wide screen. A capture 1280 wide gives 2, so a
        // cell at x 16 with width 16 reads pixels 32 to 63. The division drops fractions: a
        // capture narrower than 640 would give 0 and a picture without any marks.
        const int32_t scale = with.width / 640;
        std::string out;
        // Only whole cells are read; a remainder at the right or bottom edge smaller than a cell
        // is left out.
        for (int32_t cy = y; cy + cellH <= y + h; cy += cellH) {
            for (int32_t cx = x; cx + cellW <= x + w; cx += cellW) {
                char mark = '.';
                // The break below leaves only the loop over px, so the test of mark here is what
                // ends the cell after its first differing pixel.
                for (int32_t py = cy * scale; py < (cy + cellH) * scale && mark == '.'; ++py)
                    for (int32_t px = cx * scale; px < (cx + cellW) * scale; ++px) {
                        // Four bytes per pixel, row by row: at width 640, pixel (3, 2) starts at
                        // (2 * 640 + 3) * 4 = 5132. The same offset is used for both captures, so
                        // they must have the same size.
                        const size_t at =
                            (static_cast<size_t>(py) * static_cast<size_t>(with.width) + static_cast<size_t>(px)) * 4;
                        // The differences of the first three channels are added and the fourth is
                        // ignored. A sum of exactly 12 still counts as equal: 4 + 4 + 4 leaves the
                        // dot, 5 + 4 + 4 marks the cell.
                        if (std::abs(with.rgba[at] - without.rgba[at]) + std::abs(with.rgba[at + 1] - without.rgba[at + 1]) +
                                std::abs(with.rgba[at + 2] - without.rgba[at + 2]) >
                            12) {
                            mark = '#';
                            break;
                        }
                    }
                out += mark;
            }
            // The last row gets its line break too, so the expected text must also end in one.
            out += '\n';
        }
        return out;
    }
    void OpenOnTheMenu() {
        SetCam("pause_count", 10);
        SetCam("side_select", 1);
        SetCam("status_span", 1);
        SetCam("under_select", 1);
        SetCam("pause_x", 550);
        // This gives 303, and the pause_cursur pair gets the same point (550, 303), so the two
        // positions agree when the frames are captured.
        SetCam("pause_y", 329 - 26);
        SetCam("pause_cursur_x", 550);
        SetCam("pause_cursur_y", 329 - 26);
    }
};

TEST_F(ScrollPictures, ThePauseScreenOpenOnTheMenu) {
    OpenOnTheMenu();
    // 640 / 16 by 360 / 12 makes 40 columns and 30 rows, one string of the expected text per row.
    const std::string picture = Picture(0, 0, 640, 360, 16, 12);
    const char* const expected =
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########......######................\n"
        ".###########......######................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########.................##########.\n"
        ".###########.................##########.\n"
        ".###########.................###########\n"
        ".###########.................###########\n"
        ".###########.................###########\n"
        ".###########.................###########\n"
        "############.................###########\n"
        "############.................###########\n"
        "############.................###########\n"
        "########################################\n"
        ".#######################################\n"
        "########################################\n"
        "########################################\n"
        "#..###......##################....###..#\n";
    // Streaming the picture prints it as a readable block when the comparison fails.
    EXPECT_EQ(picture, expected) << "\n" << picture;
}

TEST_F(ScrollPictures, ThePauseScreenWithTheSwordListOpen) {
    game.SetGlobal("extra_array_B", ::game::ArrayLiteral({T("=sword00"), T("=sword01"), T("=sword02")}));
    game.SetGlobal("extra_equip_B", N(1));
    // extra_equip_B is 1 while equip_B_sel below is 2, two different values that both lie within
    // the list's indices 0 to 2.
    OpenOnTheMenu();
    // This call has to come before the settings below, which replace some of its values:
    // side_select and status_span go from 1 to 0 and the position moves to (104, 154).
    SetCam("side_select", 0);
    SetCam("status_span", 0);
    SetCam("equi_select", 0);
    SetCam("equip_B_mode", 1);
    SetCam("equip_B_sel", 2);
    SetCam("equip_B_status", 1);
    SetCam("pause_x", 104);
    SetCam("pause_y", 154);
    SetCam("pause_cursur_x", 104);
    SetCam("pause_cursur_y", 154);
    const std::string picture = Picture(0, 0, 640, 360, 16, 12);
    const char* const expected =
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".####################...................\n"
        ".####################...................\n"
        ".############.....######................\n"
        ".############.....######................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########............................\n"
        ".###########.........................###\n"
        ".###########...........................#\n"
        "############...........................#\n"
        "############...........................#\n"
        "############............................\n"
        "#######################################.\n"
        ".######################################.\n"
        "########################################\n"
        "########################################\n"
        "#..###......##################....###..#\n";
    EXPECT_EQ(picture, expected) << "\n" << picture;
}

TEST_F(ScrollPictures, TheMiniMapInPlay) {
    AskRedraw();
    // Picture hides the camera before its own first frame, so the redraw asked for above is given
    // a frame before that.
    game.Frame(); // the redraw of the visited cells
    // Cells of 4 x 4 make 28 columns and 16 rows. The wide bar in the expected text, columns 5 to
    // 20 of rows 6 to 8, covers x 20 to 83 and y 320 to 331. It matches the seven visited cells of
    // grid row 11, and the small block under its middle matches the single cell (13, 12).
    const std::string picture = Picture(0, 296, 112, 64, 4, 4);
    const char* const expected =
        "............................\n"
        "............................\n"
        "............................\n"
        "............................\n"
        "............................\n"
        "............................\n"
        ".....################.......\n"
        ".....################.......\n"
        ".....################.......\n"
        "...........###..............\n"
        "...........###..............\n"
        "............................\n"
        "............................\n"
        "............................\n"
        "............................\n"
        "............................\n";
    EXPECT_EQ(picture, expected) << "\n" << picture;
}

} // namespace
