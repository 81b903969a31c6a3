// The pop-ups of the status display on the generated game: the floating
// number (its text, its rise, its frozen state while paused and its end
// after 67 unpaused frames), the status marks (the blink, the squash and
// the end in the 61st frame whether paused or not; the dice mark's loss
// frame; the mark that goes at once) and the letter-by-letter banner.
#include <algorithm>

#include "GaugeFixture.h"

namespace {

class StatusPopups : public GaugeTest {
protected:
    void Prepare() override { game.LogCalls({"draw_text", "draw_sprite_ext", "draw_set_alpha"}); }
    // The letters a banner at x 300 drew since the last look (each is drawn
    // twice, its upper-case copy under it).
    size_t BannerLetters() {
        size_t n = 0;
        for (const GameHarness::BuiltinCall& c : Calls("draw_text"))
            n += Arg(c, 0) > 270 && Arg(c, 0) < 330 ? 1 : 0;
        return n / 2;
    }
};

TEST_F(StatusPopups, ACounterRisesHoldsFadesAndGoesAfterSixtySevenUnpausedFrames) {
    CInstance* counter = Make(obj_counter_object, 100, 200, 0);
    game.Set(counter, "counter_val", N(12.7));
    game.Set(counter, "counter_img", N(0));
    EXPECT_EQ(Num(game.Get(counter, "depth")), -600);
    game.calls.clear();
    game.Frame();
    std::vector<std::string> texts;
    for (const GameHarness::BuiltinCall& c : Calls("draw_text"))
        if (Arg(c, 0) == 100) texts.push_back(c.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"draw_text(100,198,\"12\")"}));
    // Frozen while paused: still drawn, nothing counts.
    SetInput("pause", 1);
    game.Frames(5);
    EXPECT_EQ(Num(game.Get(counter, "move_v")), 2);
    SetInput("pause", 0);
    int32_t frames = 1;
    while (Count("counter_object") > 0 && frames < 100) {
        game.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 67);
}

TEST_F(StatusPopups, AGuardMarkBlinksItsTwoFramesAndSquashesAwayEvenWhilePaused) {
    CInstance* mark = Make(obj_mini_status_ob, 50, 60, 0);
    game.Set(mark, "set_index", N(2));
    SetInput("pause", 1);
    std::vector<double> frames;
    int32_t steps = 0;
    game.calls.clear();
    while (Count("mini_status_ob") > 0 && steps < 100) {
        game.Frame();
        ++steps;
        for (const GameHarness::BuiltinCall& c : Calls("draw_sprite_ext"))
            if (Arg(c, 0) == 253) frames.push_back(Arg(c, 1));
    }
    EXPECT_EQ(steps, 61);
    ASSERT_EQ(frames.size(), 60u) << "drawn from its first step to its 60th";
    EXPECT_EQ(std::vector<double>(frames.begin(), frames.begin() + 5), (std::vector<double>{2, 3, 3, 3, 2}));
}

TEST_F(StatusPopups, DiceMarksShowTheLossFrameAndTheDefeatMarkGoesAtOnce) {
    CInstance* loss = Make(obj_dice_status, 10, 20, 0);
    game.Set(loss, "down_mode", N(1));
    CInstance* gain = Make(obj_dice_status, 10, 20, 0);
    game.Set(gain, "set_index", N(4));
    Make(obj_mini_status, 10, 20, 0);
    game.calls.clear();
    game.Frames(51);
    // The last frame drew both squashed once: sprite, frame, scales.
    std::vector<std::vector<double>> last;
    for (const GameHarness::BuiltinCall& c : Calls("draw_sprite_ext"))
        if (Arg(c, 0) == 309 || Arg(c, 0) == 252)
            last.push_back({Arg(c, 0), Arg(c, 1), Arg(c, 2), Arg(c, 3), Arg(c, 4), Arg(c, 5), Arg(c, 7)});
    ASSERT_GE(last.size(), 2u);
    last.erase(last.begin(), last.end() - 2);
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (std::vector<std::vector<double>>{{252, 4, 10, 20, 1.1, 0.9, 16777215},
                                                      {309, 2, 10, 20, 1.1, 0.9, 16777215}}));
    EXPECT_EQ(Count("mini_status"), 0u);
    game.Frames(10);
    EXPECT_EQ(Count("dice_status"), 0u);
}

TEST_F(StatusPopups, TheBannerSpellsItsTextOutAndFadesAfterOneHundredTwentySteps) {
    CInstance* empty = Make(obj_status_vision, 300, 100, 0);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Count("status_vision"), 0u) << "an empty banner goes at its first step";
    EXPECT_EQ(BannerLetters(), 0u);
    (void)empty;

    CInstance* banner = Make(obj_status_vision, 300, 100, 0);
    game.Set(banner, "set_string", T("abc"));
    std::vector<size_t> letters;
    for (int32_t step = 1; step <= 5; ++step) {
        game.Frame();
        letters.push_back(BannerLetters());
    }
    EXPECT_EQ(letters, (std::vector<size_t>{1, 1, 2, 2, 3}));
    game.Frames(115); // to step 120, which starts the fade-out
    game.calls.clear();
    SetInput("pause", 1); // the banner does not ask the pause
    game.Frame();         // step 121
    const std::vector<GameHarness::BuiltinCall> alphas = Calls("draw_set_alpha");
    ASSERT_FALSE(alphas.empty());
    EXPECT_DOUBLE_EQ(Arg(alphas[0], 0), 1 - 2 * 0.01666666666);
    int32_t step = 121;
    while (Count("status_vision") > 0 && step < 200) {
        game.Frame();
        ++step;
    }
    EXPECT_EQ(step, 150);
}

} // namespace
