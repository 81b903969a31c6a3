// The heroine's own Draw and Draw End, from the draw-call log: the gear's
// sprites, the red trail and the time-stop echoes of her history (driven
// here by setting their counters), the time-stop disc, the prompts above
// her head and the air gauge.
#include <cmath>

#include "VisionFixture.h"

namespace {

// The tests call the two draw events directly and read the arguments from the call log. Both
// helpers clear the log first, so Drawn returns the calls of the latest event alone.
class PlayerDraw : public VisionTest {
protected:
    void Prepare() override {
        VisionTest::Prepare();
        game.Inert("textbox");
    }
    void DrawEvent() {
        game.calls.clear();
        Guarded([&] {
            vsl_Object_player_Draw_0(heroine, heroine);
            return 0;
        });
    }
    void DrawEnd() {
        game.calls.clear();
        Guarded([&] {
            vsl_Object_player_Draw_73(heroine, heroine);
            return 0;
        });
    }
    // Her position history of n entries, entry k drawn as sprite 500 + k.
    void History(int32_t n) {
        // The arrays are written from the last entry down, so the first write already gives them
        // their full length n. The sprite number tells which entry was drawn; the other values are
        // all 1.
        for (const char* name :
             {"afterarray_index", "afterarray_image", "afterarray_x", "afterarray_y", "afterarray_xscale"})
            for (int32_t k = n - 1; k >= 0; --k)
                game.Set(heroine, name, vsl::Real(std::string(name) == "afterarray_index" ? 500 + k : 1), k);
    }
    std::vector<double> SpritesDrawn() const {
        std::vector<double> out;
        for (const std::vector<double>& a : Drawn("draw_sprite_ext"))
            out.push_back(a[0]);
        return out;
    }
};

TEST_F(PlayerDraw, OnlyTheFirstGearGetsItsSprites) {
    DrawEvent();
    EXPECT_TRUE(Drawn("draw_sprite_ext").empty());
    ASSERT_EQ(Drawn("gpu_set_fog").size(), 1u) << "fog off, also when nothing was drawn";
    EXPECT_EQ(Drawn("gpu_set_fog")[0][0], 0);
    CInstance* first = Make(obj_rotgia_weapon, 40, 50);
    // The second gear differs in place, size and angle, so a sprite taken from it would show in
    // the comparison.
    CInstance* second = Make(obj_rotgia_weapon, 90, 90);
    game.Set(first, "size", vsl::Real(0.5));
    game.Set(first, "rot_dir", vsl::Real(33));
    game.Set(second, "size", vsl::Real(1));
    game.Set(second, "rot_dir", vsl::Real(0));
    DrawEvent();
    const std::vector<std::vector<double>> drawn = Drawn("draw_sprite_ext");
    ASSERT_EQ(drawn.size(), 2u);
    // Both sprites use the gear's position and its size as the scale in x and y. The first has a
    // fixed angle of 45, and the second turns with rot_dir, here 33.
    EXPECT_EQ(drawn[0], (std::vector<double>{93, 1, 40, 50, 0.5, 0.5, 45, 16777215, 1}));
    EXPECT_EQ(drawn[1], (std::vector<double>{96, 0, 40, 50, 0.5, 0.5, 33, 16777215, 1}));
}

// The side depends on ground_D. At 1 and 2 the disc lies 24 pixels against player_dir, so facing
// -1 puts it at 224 and facing 1 at 176. At 0 it lies 12 pixels along player_dir and higher up, 64
// above the floor instead of 47.
TEST_F(PlayerDraw, TheTimeStopDiscSitsAheadOfHerHead) {
    struct Case {
        double ground, dir, x, y;
    } cases[] = {{1, -1, 200 + 24, kFloorY - 47}, {2, 1, 200 - 24, kFloorY - 47}, {0, 1, 200 + 12, kFloorY - 64}};
    Put("pause", 1);
    for (const Case& c : cases) {
        Put("ground_D", c.ground);
        Put("player_dir", c.dir);
        DrawEvent();
        ASSERT_EQ(Drawn("draw_circle").size(), 1u);
        EXPECT_EQ(Drawn("draw_circle")[0], (std::vector<double>{c.x, c.y, 720, 0}));
        EXPECT_EQ(Drawn("gpu_set_blendmode_ext")[0], (std::vector<double>{10, 1}));
    }
    Put("pause", 0);
    DrawEvent();
    EXPECT_TRUE(Drawn("draw_circle").empty());
}

TEST_F(PlayerDraw, TheRedTrailStopsAtTheOldestPictureItHolds) {
    History(3);
    // A span of 0 keeps the time-stop echoes out, so the sprites listed are the trail's own.
    Put("after_span", 0);
    Put("slow_red", 5);
    DrawEvent();
    // The trail is drawn from the highest entry down and leaves out entry 0. A counter of 5
    // reaches further back than the three entries held, so it starts at entry 2, whose alpha is 1
    // - 2 x 0.06666 = 0.86668.
    EXPECT_EQ(SpritesDrawn(), (std::vector<double>{502, 501})) << "entries past the history are not read";
    EXPECT_NEAR(Drawn("draw_sprite_ext")[0][8], 1 - 0.06666 * 2, 1e-9);
}

TEST_F(PlayerDraw, TheTimeStopEchoesShowThreePastPicturesInFog) {
    History(4);
    Put("slow_red", 0);
    Put("after_span", 1);
    DrawEvent();
    EXPECT_EQ(SpritesDrawn(), (std::vector<double>{503, 502, 501}));
    const std::vector<std::vector<double>> fog = Drawn("gpu_set_fog");
    // Three echoes each set the fog, and one last call switches it off so that it does not tint
    // what is drawn later.
    ASSERT_EQ(fog.size(), 4u);
    EXPECT_EQ(fog[0][1], Rgb(186, 148, 255));
    EXPECT_EQ(fog[3][0], 0) << "switched off at the end";
    Put("after_span", 2);
    DrawEvent();
    // The echoes lie at 3, 2 and 1 times after_span. A span of 2 asks for entries 6, 4 and 2, and
    // a history of four holds entries 0 to 3, so 2 is the one left.
    EXPECT_EQ(SpritesDrawn(), (std::vector<double>{502})) << "only the entry the history holds";
}

TEST_F(PlayerDraw, PromptsShowAboveHerHeadUnlessSomethingHoldsTheGame) {
    struct Case {
        const char* what;
        double pause, mapchange;
        bool textbox, shows;
    } cases[] = {{"free", 0, 0, false, true},
                 {"paused", 1, 0, false, false},
                 {"message window", 0, 0, true, false},
                 {"room change", 0, 10, false, false}};
    for (const Case& c : cases) {
        game.Set(input, "pause", vsl::Real(c.pause));
        game.SetGlobal("mapchange_pos", vsl::Real(c.mapchange));
        CInstance* box = c.textbox ? Make(obj_textbox, 0, 0) : nullptr;
        Put("frame", 0);
        // Both requests are set again for each case because Draw End clears them even when it
        // shows nothing. A prompt stays up only while its flag is set anew before each draw.
        Put("up_vision_on", 1);
        Put("down_vision_on", 1);
        DrawEnd();
        const std::vector<std::vector<double>> prompts = Drawn("draw_sprite");
        if (c.shows) {
            ASSERT_EQ(prompts.size(), 2u);
            EXPECT_EQ(prompts[0], (std::vector<double>{239, 0, 200, kFloorY - 70}));
            EXPECT_EQ(prompts[1], (std::vector<double>{240, 0, 200, kFloorY - 70}));
            // The picture counter moves 0.2 per draw, once for both prompts, and after they are
            // drawn: they still show image 0. It stands still while the prompts are hidden.
            EXPECT_NEAR(Of("frame"), 0.2, 1e-9);
        } else {
            EXPECT_TRUE(prompts.empty()) << c.what;
            EXPECT_EQ(Of("frame"), 0) << c.what;
        }
        EXPECT_EQ(Of("up_vision_on"), 0) << c.what;
        EXPECT_EQ(Of("down_vision_on"), 0) << c.what;
        // A box left over would also hide the prompts in the room-change case, which would then
        // pass for the wrong reason.
        if (box != nullptr) B("instance_destroy", {vsl::Real(box->id)});
    }
}

TEST_F(PlayerDraw, TheAirGaugeTurnsFromAmberToBlueAndHidesInTheExtraAction) {
    struct Case {
        double air, exaction;
        double colour;
        bool shows;
    } cases[] = {{25, 0, Rgb(255, 210, 0), true}, {50, 0, Rgb(4, 160, 255), true}, {25, 4, 0, false}};
    Put("mouth_water", 1);
    for (const Case& c : cases) {
        Put("air_gauge", c.air);
        game.SetGlobal("exaction", vsl::Real(c.exaction));
        DrawEnd();
        if (!c.shows) {
            EXPECT_TRUE(Drawn("draw_sprite_ext").empty());
            continue;
        }
        ASSERT_EQ(Drawn("draw_sprite_ext").size(), 1u);
        EXPECT_EQ(Drawn("draw_sprite_ext")[0][7], c.colour) << c.air;
        // Argument 4 is the width of the part drawn: a full gauge is 47 wide, so 25 air gives
        // 11.75 and 50 gives 23.5.
        EXPECT_NEAR(Drawn("draw_sprite_part_ext")[0][4], c.air * 0.01 * 47, 1e-9);
    }
}

} // namespace
