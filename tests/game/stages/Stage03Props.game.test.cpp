// The scenery of stage 3 in the generated stage-3 room: the far backdrop
// (which picture each cell gets, the lowered pair of the beast's arena,
// the tile layers settling after a camera jump), the sword arena's
// backdrop (its revival timeline under the pause), the story puppet (its
// shake and its two reactions) and the wake mist of the stage-0 boss (its
// drift, fade and life). The controller, the camera, the heroine, her
// picture and the status display stand still (inert) with the variables
// the props read set by name.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "StagesFixture.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// Runs the real scenery objects between inert neighbours, so a prop sees only the values a test
// has written. A test picks a cell letter, a map square or a view, clears the call record, steps
// some frames and then reads positions from the recorded draws or from the instance itself. The
// record grows until it is cleared, so the clear has to come right before the frames being
// measured. SetUp leaves the room entered, unscrolled and with empty logs.
class Stage3Props : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"stage03_task",
                                 "scroll",
                                 "player",
                                 "player_vision",
                                 "gauge",
                                 "enemy_status_ob",
                                 "stage00_boss_background_ob",
                                 "NSenemy_b_00",
                                 "rock_door_ob",
                                 "rock_switch_ob",
                                 "NSitem_0_20",
                                 "NSitem_0_40",
                                 "NSitem_0_60",
                                 "bow_item_ob",
                                 "sword_item_ob",
                                 "water_ob",
                                 "water_dummy",
                                 "trap_rot_sword_ob",
                                 "gimmick_shutter_rot_gia",
                                 "NSenemy_a_005",
                                 "NSenemy_a_001",
                                 "NSenemy_0_141"})
            game.Inert(held);
        // A call missing from this list never reaches game.calls. Drawn and Sounds depend on the
        // first and last names, the puppet's shake test on draw_sprite_ext.
        game.LogCalls({"draw_sprite", "draw_sprite_ext", "audio_play_sound"});
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        Enter(kStage3Room);
        for (const char* v : {"left_room_end", "right_room_end", "bottom_room_end", "map_point_x",
                              "map_point_y", "vertical_shake", "map_on", "pause_shift"})
            game.Set(One("scroll"), v, Real(0));
        Letter("a");
        View(0, 0);
        // One frame lets the props take their first step with the values above; its draws and
        // creations are then dropped, so no test counts them.
        game.Frame();
        game.calls.clear();
        game.instanceLog.clear();
    }
    // Writes the controller's own copy of the letter, because the inert controller takes none over
    // from the camera.
    void Letter(const char* letter) { game.Set(One("stage03_task"), "map_string_temp", Text(letter)); }
    void MapSquare(double column, double row) {
        game.Set(One("scroll"), "map_point_x", Real(column));
        game.Set(One("scroll"), "map_point_y", Real(row));
    }
    // The status display's position and the real camera move together, so a prop reading either
    // one finds the same view.
    void View(double x, double y) {
        game.Set(One("gauge"), "xx", Real(x));
        game.Set(One("gauge"), "yy", Real(y));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(x), Real(y)});
    }
    CInstance* Make(const char* object, double x, double y, double depth = 500) {
        return game.Find(game::scripts::IdOf(B(
            "instance_create_depth", {Real(x), Real(y), Real(depth), B("asset_get_index", {Text(object)})})));
    }
    // The draw_sprite calls of the sprite since the last clear, as (x, y).
    std::vector<std::pair<double, double>> Drawn(double sprite) {
        // The arguments are sprite, sub-image, x, y, hence 2 and 3. The order of the calls is
        // kept, and the arena test relies on it to tell the fourth and fifth shapes from the rest.
        std::vector<std::pair<double, double>> out;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "draw_sprite" && Num(c.args[0]) == sprite)
                out.emplace_back(Num(c.args[2]), Num(c.args[3]));
        return out;
    }
    std::vector<double> Sounds() {
        std::vector<double> out;
        // Filters on the priority argument: a sound played with a priority other than 10 is left
        // out of the result.
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "audio_play_sound" && Num(c.args[1]) == 10) out.push_back(Num(c.args[0]));
        return out;
    }
    void Pause(bool on) { game.Set(One("input_task"), "pause", Real(on ? 1 : 0)); }
};

// --- the far backdrop --------------------------------------------------------------------

TEST_F(Stage3Props, EachCellGetsTheNearLayerOrTheRowOfShapes) {
    // The letter alone does not decide: "a" gets the near layer on square (7, 12) but the row of
    // shapes on (3, 3) and (7, 10). Case counts too, as "y" and "Y" differ.
    const struct {
        const char* letter;
        double column, row;
        bool nearLayer;
    } cases[] = {{"y", 3, 3, true},  {"c", 3, 3, true},  {"e", 3, 3, true},  {"g", 3, 3, true},
                 {"L", 3, 3, true},  {"l", 3, 3, true},  {"a", 7, 12, true}, {"b", 4, 10, true},
                 {"a", 3, 3, false}, {"Y", 3, 3, false}, {"t", 3, 3, false}, {"a", 7, 10, false}};
    for (const auto& c : cases) {
        Letter(c.letter);
        MapSquare(c.column, c.row);
        game.calls.clear();
        game.Frame();
        // Exactly one of the two pictures may appear, as 9 draws of 894 or 7 of 896. The two
        // layers checked after them keep their counts whichever cell is shown.
        EXPECT_EQ(Drawn(894).size(), c.nearLayer ? 9u : 0u) << c.letter << " " << c.column << "," << c.row;
        EXPECT_EQ(Drawn(896).size(), c.nearLayer ? 0u : 7u) << c.letter << " " << c.column << "," << c.row;
        EXPECT_EQ(Drawn(893).size(), 55u);
        EXPECT_EQ(Drawn(892).size(), 12u);
    }
}

TEST_F(Stage3Props, InTheBeastsArenaTheFourthAndFifthShapesStand122Lower) {
    // The numbers cancel the parallax: the middle of the room ends, (1600 + 2240) / 2 = 1920, is
    // the view's centre 1600 + 320, and the bottom 1980 is 1800 + 180. The expected places are
    // therefore whole numbers that can be compared exactly.
    game.Set(One("scroll"), "left_room_end", Real(1600));
    game.Set(One("scroll"), "right_room_end", Real(2240));
    game.Set(One("scroll"), "bottom_room_end", Real(1980));
    View(1600, 1800);
    for (const char* letter : {"a", "t"}) {
        Letter(letter);
        game.calls.clear();
        game.Frame();
        const std::vector<std::pair<double, double>> row = Drawn(896);
        ASSERT_EQ(row.size(), 7u);
        // The middle (1920) and bottom (1980) are 0.15 of the view's
        // distance off: the row stands at 1920 - 0.15 * (1920 - 1920) and
        // 1980 - 0.15 * (1980 - 1980) + 192.
        for (int i = 0; i < 7; ++i) {
            // Indices 3 and 4 stand at x 1800 and 2040, either side of the middle 1920. In "t"
            // their y is 2172 + 122 = 2294; "a" is the control with the same geometry and no
            // lowering.
            const bool lowered = std::string(letter) == "t" && (i == 3 || i == 4);
            EXPECT_EQ(row[static_cast<size_t>(i)].first, 1920 - 840 + 240 * i) << letter << i;
            EXPECT_EQ(row[static_cast<size_t>(i)].second, 1980 + 192 + (lowered ? 122 : 0)) << letter << i;
        }
    }
}

TEST_F(Stage3Props, AfterACameraJumpTheLayersSettleWithinTenStepsAFrame) {
    View(12800, 0);
    std::vector<double> farLeft;
    // Four frames use their full ten steps, the fifth needs only the last nine (12160 + 9 * 64 =
    // 12736), and the sixth shows that the layer then stops moving.
    for (int frame = 1; frame <= 6; ++frame) {
        game.calls.clear();
        game.Frame();
        farLeft.push_back(Drawn(893).front().first);
    }
    // 0.75 of 12800 is 9600: 49 steps of 64 from the view's left edge, ten
    // a frame.
    EXPECT_EQ(farLeft[0], 9600 + 640);
    EXPECT_EQ(farLeft[3], 9600 + 2560);
    EXPECT_EQ(farLeft[4], 9600 + 49 * 64);
    EXPECT_EQ(farLeft[5], farLeft[4]) << "settled";
    // The record still holds the sixth frame. The first tile has to begin at or before the view's
    // corner and less than one tile of 288 x 256 away from it, or the corner would be left bare.
    const auto middle = Drawn(892).front();
    const auto nearOrRow = Drawn(896);
    EXPECT_LE(middle.first, 12800);
    EXPECT_GT(middle.first, 12800 - 288);
    EXPECT_LE(middle.second, 0);
    EXPECT_GT(middle.second, -256);
    EXPECT_EQ(nearOrRow.size(), 7u);
}

// --- the sword arena's backdrop ----------------------------------------------------------

TEST_F(Stage3Props, TheRevivalsMusicSoundAndShakesComeOnTheirStepsAndStandStillUnderThePause) {
    CInstance* backdrop = Make("stage03_boss_back_ob", 12800, 2816, 800);
    // The object replaces the depth of 800 it was created with by its own.
    EXPECT_EQ(Num(vsl::Get(backdrop, game::scripts::bv_depth)), 670);
    game.Frames(3);
    EXPECT_EQ(Of(backdrop, "count"), 3);
    game.Set(backdrop, "hukkatsu_mode", Real(1));
    game.SetGlobal("music_play", Text("boss00"));
    std::vector<int> shakes, music;
    std::vector<int> revivalSounds;
    for (int step = 1; step <= 200; ++step) {
        // The five paused frames lie outside the step numbering, so step and hukkatsu_count stay
        // equal afterwards. The other counter has run since creation and is 3 ahead: 3 + 149 =
        // 152.
        if (step == 150) {
            Pause(true);
            game.Frames(5);
            EXPECT_EQ(Of(backdrop, "hukkatsu_count"), 149) << "nothing counts while paused";
            EXPECT_EQ(Of(backdrop, "count"), 3 + 149);
            Pause(false);
        }
        game.calls.clear();
        game.Frame();
        // The value -5 serves as the mark of a shake on that step. The first three marks are
        // compared below and lie six steps apart.
        if (Of(backdrop, "shake_count2") == -5) shakes.push_back(step);
        if (vsl::Equal(game.GetGlobal("music_play"), Text("ivent06"))) music.push_back(step);
        for (double sound : Sounds())
            if (sound == 62) revivalSounds.push_back(step);
    }
    // The music name stays set once changed, so the list goes on filling after the change and only
    // its first entry gives the step.
    EXPECT_EQ(music.front(), 120);
    EXPECT_EQ(std::vector<int>(shakes.begin(), shakes.begin() + 3), (std::vector<int>{180, 186, 192}));
    EXPECT_EQ(Of(One("audio_task"), "volume_1038") > 0, true);
    // 200 steps and 39 more bring the count to 239. The record is cleared there, so the sound
    // found next belongs to the 240th step alone.
    game.Frames(39);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(backdrop, "hukkatsu_count"), 240);
    const std::vector<double> sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 62.0), 1);
    EXPECT_TRUE(revivalSounds.empty());
}

// --- the puppet --------------------------------------------------------------------------

TEST_F(Stage3Props, ThePuppetsShakeSwingsAndDiesDown) {
    CInstance* puppet = Make("stage03_dolm_ivent", 6096, 3168, 110);
    // The wanted offsets follow a strength that loses 0.1 before each draw, times a swing of an
    // eighth turn a frame: -3.0 * 1, -2.9 * 0.7071 = -2.0506, 2.8 * 0, 2.7 * 0.7071 = 1.9092, then
    // 2.6. From 3.1 the strength is used up in 31 steps, well inside the 40 frames.
    game.Set(puppet, "shake_count", Real(3.1));
    std::vector<double> offsets;
    const double sprite = Of(puppet, "sprite_index");
    for (int frame = 0; frame < 40; ++frame) {
        game.calls.clear();
        game.Frame();
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "draw_sprite_ext" && Num(c.args[0]) == sprite)
                offsets.push_back(Num(c.args[2]) - 6096);
    }
    ASSERT_EQ(offsets.size(), 40u);
    const double want[] = {-3, -2.0506, 0, 1.9092, 2.6};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(offsets[static_cast<size_t>(i)], want[i], 0.001) << i;
    EXPECT_NEAR(offsets.back(), 0, 1e-9) << "still after 30 steps";
}

TEST_F(Stage3Props, EachReactionHoldsItsLastFrameAndTheSecondSoundsOnlyAfterTheFirst) {
    CInstance* puppet = Make("stage03_dolm_ivent", 6096, 3168, 110);
    // Puts the puppet at the start of a reaction and returns the sounds of that run alone. Forty
    // frames are enough to reach the last picture, where the index must hold instead of wrapping
    // to 0.
    const auto react = [&](double sprite) {
        vsl::Set(puppet, game::scripts::bv_sprite_index, Real(sprite));
        vsl::Set(puppet, game::scripts::bv_image_index, Real(0));
        game.calls.clear();
        game.Frames(40);
        return Sounds();
    };
    // The order of the four runs is the test: 913 is silent before 912 has sounded, 912 sounds one
    // time, and 913 sounds after it.
    EXPECT_TRUE(react(913).empty()) << "the second first: held, silent";
    EXPECT_EQ(Of(puppet, "image_index"), Of(puppet, "image_number") - 1);
    EXPECT_EQ(react(912), std::vector<double>{2});
    EXPECT_EQ(Of(puppet, "image_index"), Of(puppet, "image_number") - 1);
    EXPECT_TRUE(react(912).empty()) << "once";
    EXPECT_EQ(react(913), std::vector<double>{60});
    EXPECT_EQ(Of(puppet, "sound"), 2);
}

// --- the wake mist -----------------------------------------------------------------------

TEST_F(Stage3Props, TheMistSpeedsUpToTwoPxEasesInOverTheLast80AndIsGoneInIts115thStep) {
    Make("stage00_boss_background_ob", 3000, 2048);
    CInstance* far = Make("oben_wake_mist", 2000, 2000);  // 1000 px from the point
    CInstance* near = Make("oben_wake_mist", 2800, 2000); // 200 px from it
    const double angle = Of(far, "image_angle");
    EXPECT_TRUE(angle == 0 || angle == 90 || angle == 180 || angle == 270) << angle;
    // Positions are kept in single precision, a ten-thousandth or so off.
    std::vector<double> farX = {2000}, nearD = {200}, alpha = {0};
    // Stops one step short of the end of the mist's life, so both instances can still be read in
    // the loop. The height stays at 2000 although the point lies at 2048.
    for (int step = 1; step <= 114; ++step) {
        game.Frame();
        farX.push_back(X(far));
        nearD.push_back(3000 - X(near));
        alpha.push_back(Of(far, "image_alpha"));
        EXPECT_NEAR(Y(far), 2000, 1e-3) << step;
    }
    // Speed grows by 0.1 a step, covering 21 px in 20 steps, then holds at 2. The far mist ends
    // 209 px along, still 791 px away, so the easing never touches it.
    for (int step = 1; step <= 20; ++step)
        EXPECT_NEAR(farX[static_cast<size_t>(step)] - farX[static_cast<size_t>(step) - 1], 0.1 * step, 1e-3)
            << step;
    for (int step = 21; step <= 114; ++step)
        EXPECT_NEAR(farX[static_cast<size_t>(step)] - farX[static_cast<size_t>(step) - 1], 2, 1e-3) << step;
    const auto firstNear = std::find_if(nearD.begin(), nearD.end(), [](double d) { return d < 80; });
    ASSERT_NE(firstNear, nearD.end());
    // The near mist is at 179 px after 20 steps and first under 80 at 79. The step that crossed
    // was still a full 2 px, so the check starts one later: 79 * 0.975 = 77.025. At 80 px the
    // eased step is also 2 px, so the speed does not jump.
    for (auto it = firstNear + 1; it != nearD.end(); ++it)
        EXPECT_NEAR(*it, *(it - 1) * 0.975, 1e-3);
    EXPECT_NEAR(*std::max_element(alpha.begin(), alpha.end()), 0.2375, 1e-6);
    // The 19th step already has the greatest alpha of the whole life.
    EXPECT_NEAR(alpha[19], 0.2375, 1e-6);
    EXPECT_EQ(game.InstancesOf("oben_wake_mist").size(), 2u);
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("oben_wake_mist").empty()) << "gone in the 115th step";
}

} // namespace
