// The archery booth's controller in the stage-2 room: the menu at the
// booth's edge and after the walk out, the introduction's shakes and the
// first target, the end checks, the bonuses (none for a game with no arrow
// shot), the confirm button and the reset to the menu; and the booth's
// picture, which shows a target only where one is.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArcheryFixture.h"

namespace {

using namespace archerytest;

class ArcheryBooth : public ArcheryTest {};

TEST_F(ArcheryBooth, TheMenuOpensAtTheEdgeAndAgainOnlyAfterTheWalkOut) {
    const double edge = kBoothX + 424;
    game.Frame();
    EXPECT_EQ(Of(Booth(), "ui_on"), 0) << "standing right of the edge opens nothing";
    HeroineAt(edge - 4);
    game.Frame();
    EXPECT_EQ(X(Heroine()), edge);
    EXPECT_EQ(Of(Booth(), "ui_on"), 1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    EXPECT_EQ(Of(Heroine(), "player_dir"), -1);
    // The front screen lets her leave: she is walked out to edge + 64.
    SetOf(Booth(), "ui_on", 0);
    SetOf(Booth(), "player_out", 1);
    for (double x : {edge, edge + 40, edge + 63.9}) {
        HeroineAt(x);
        game.Frame();
        EXPECT_EQ(Of(Booth(), "player_out"), 1) << x;
        EXPECT_EQ(Of(Input(), "ignore_A"), 1) << x;
        EXPECT_EQ(Of(Booth(), "ui_on"), 0) << "walking out does not reopen the menu at " << x;
    }
    HeroineAt(edge + 64);
    game.Frame();
    EXPECT_EQ(Of(Booth(), "player_out"), 0);
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
    HeroineAt(edge - 1);
    game.Frame();
    EXPECT_EQ(Of(Booth(), "ui_on"), 1) << "back at the edge, the menu again";
}

// The wall's shakes of the introduction, and the first target in the step
// it reaches 120; a later game of the visit starts its shake countdown at
// -2, where the first game left it.
TEST_F(ArcheryBooth, TheIntroductionShakesEverySixStepsAndTheFirstTargetComesAt120) {
    struct Case {
        double countdown, firstShake;
    } cases[] = {{0, 20}, {-2, 22}};
    for (const Case& c : cases) {
        SetOf(Booth(), "game_start", 1);
        SetOf(Booth(), "game_start_count", 0);
        SetOf(Booth(), "test_count", 0);
        SetOf(Booth(), "shake_rot", c.countdown);
        std::vector<double> shakes;
        for (int32_t k = 0; k < 120; ++k) {
            game.Set(One("scroll"), "vertical_shake", vsl::Real(0));
            game.instanceLog.clear();
            game.Frame();
            const double step = Of(Booth(), "game_start_count");
            if (Of(One("scroll"), "vertical_shake") == 2) shakes.push_back(step);
            const bool target = !game.InstancesOf("arc_test_target_ob").empty();
            EXPECT_EQ(target, step >= 120) << step;
        }
        ASSERT_FALSE(shakes.empty());
        EXPECT_EQ(shakes.front(), c.firstShake);
        for (size_t i = 1; i < shakes.size(); ++i)
            EXPECT_EQ(shakes[i] - shakes[i - 1], 6);
        EXPECT_LT(shakes.back(), 120);
        EXPECT_EQ(Of(Booth(), "test_count"), 1);
        if (c.countdown == 0) {
            EXPECT_EQ(Of(Booth(), "shake_rot"), -2);
        }
        Destroy("arc_test_target_ob");
        Destroy("boss_brock_ob");
    }
}

// The end checks from play step 2850, every 6 steps; a later game, whose
// countdown the last check left at -5, checks first at 2855. A target
// still unhit keeps the play going; once it is hit the next check ends it.
TEST_F(ArcheryBooth, TheEndCheckRunsEverySixStepsFrom2850AndEndsThePlayOnceNoTargetWaits) {
    struct Case {
        double countdown, first;
    } cases[] = {{0, 2850}, {-5, 2855}};
    for (const Case& c : cases) {
        Playing(2845);
        SetOf(Booth(), "game_over", 0);
        SetOf(Booth(), "search_loop", c.countdown);
        CInstance* target = Make("arc_test_target_ob", 900, kBoothY + 100, 670);
        std::vector<double> checks;
        for (int32_t k = 0; k < 24; ++k) {
            game.Frame();
            const double step = Of(Booth(), "test_count");
            if (step >= 2850 && Of(Booth(), "search_loop") == -5) checks.push_back(step);
        }
        ASSERT_GE(checks.size(), 3u);
        EXPECT_EQ(std::vector<double>(checks.begin(), checks.begin() + 3),
                  (std::vector<double>{c.first, c.first + 6, c.first + 12}))
            << c.countdown;
        EXPECT_EQ(Of(Booth(), "game_over"), 0);
        game.Set(target, "hit", vsl::Real(3));
        for (int32_t k = 0; k < 6; ++k)
            game.Frame();
        EXPECT_EQ(Of(Booth(), "game_over"), 1);
        const std::vector<CInstance*> over = game.InstancesOf("ui_sprite_font_ob2");
        ASSERT_EQ(over.size(), 1u);
        EXPECT_EQ(TextOf(over[0], "display_text"), Glyphs("game over"));
        EXPECT_EQ(Of(Input(), "ignore_A"), 1);
        Destroy("ui_sprite_font_ob2");
        Destroy("arc_test_target_ob");
    }
}

// The bonuses of the results: the hit rate's at step 80 and, with all 30
// targets hit, the perfect bonus 20 steps later; a game with no arrow shot
// earns a hit-rate bonus of 0 and leaves the score as it was.
TEST_F(ArcheryBooth, TheResultsAddTheHitRateAndPerfectBonuses) {
    struct Case {
        double shot, missed, hits;
        const char* caption;
        double score;
        bool perfect;
    } cases[] = {{4, 0, 30, "hit rate bonus 1000", 3000, true},
                 {4, 2, 12, "hit rate bonus 292", 1292, false},
                 {0, 0, 0, "hit rate bonus 0", 1000, false}};
    for (const Case& c : cases) {
        CInstance* front = Front();
        SetOf(front, "bow_count", c.shot);
        SetOf(front, "not_hit_count", c.missed);
        SetOf(front, "target_max", c.hits);
        SetOf(front, "total_score", 1000);
        Playing(2900);
        SetOf(Booth(), "game_over", 1);
        SetOf(Booth(), "game_over_count", 79);
        game.calls.clear();
        game.Frame();
        std::vector<CInstance*> captions = game.InstancesOf("arc_test_status_ob");
        ASSERT_EQ(captions.size(), 1u) << c.caption;
        EXPECT_EQ(TextOf(captions[0], "free_string"), c.caption);
        const std::vector<double> sounds = Sounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 228), 1) << "the bonus's sound";
        game.Frames(20);
        EXPECT_EQ(game.InstancesOf("arc_test_status_ob").size(), c.perfect ? 2u : 1u);
        EXPECT_EQ(Of(Booth(), "game_over_count"), c.perfect ? 100 : 120);
        EXPECT_EQ(Of(front, "total_score"), c.score) << c.caption;
        EXPECT_EQ(Of(front, "total_score"), Of(front, "total_score")) << "a finite score";
        if (c.perfect) {
            bool found = false;
            for (CInstance* s : game.InstancesOf("arc_test_status_ob"))
                found = found || TextOf(s, "free_string") == "perfect bonus +1000";
            EXPECT_TRUE(found);
        }
        Destroy("arc_test_status_ob");
    }
}

// The confirm button counts from results step 260 on; 65 steps after it
// the front screen is made again and the menu opens where she stands.
TEST_F(ArcheryBooth, ConfirmCountsFrom260AndTheMenuReturns65StepsLater) {
    Playing(2900);
    SetOf(Booth(), "game_over", 1);
    SetOf(Booth(), "game_over_count", 250);
    game.PressKey(kConfirm);
    game.Frame();
    EXPECT_EQ(Of(Booth(), "game_over_end"), 0) << "ignored at 251";
    game.Frames(9);
    ASSERT_EQ(Of(Booth(), "game_over_count"), 260);
    game.PressKey(kConfirm);
    game.Frame();
    EXPECT_EQ(Of(Booth(), "game_over_end"), 1);
    EXPECT_EQ(Of(Booth(), "game_over_endcount"), 1);
    game.Frames(58);
    EXPECT_EQ(game.InstancesOf("arc_test_front_vision").size(), 1u);
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("arc_test_front_vision").empty()) << "gone at 60";
    game.Frames(5);
    EXPECT_EQ(Of(Booth(), "ui_on"), 1);
    EXPECT_EQ(Of(Booth(), "game_start"), 0);
    EXPECT_TRUE(Music("bgm02"));
    game.Frame();
    EXPECT_EQ(game.InstancesOf("arc_test_front_vision").size(), 1u) << "a fresh front screen";
    EXPECT_EQ(game.InstancesOf("arc_test_shadow_ob").size(), 2u) << "and one more shadow";
}

// The booth drawn: its chains and gears behind the targets, and a target
// face's red only where a live target hangs.
class ArcheryBoothPicture : public ArcheryTest {
protected:
    void Prepare() override {
        ArcheryTest::Prepare();
        game.DrawPixels();
    }
    // The pixels of the frame in a target face's red ring outside the faces
    // of the live targets (each drawn 46 below its attachment point), in
    // the view's pixels (the frame may be the window's, a multiple of them).
    int32_t StrayTargetRed() {
        const GameHarness::Capture c = game.CaptureFrame();
        const double scale = c.width / 640.0;
        std::vector<std::pair<double, double>> faces;
        for (CInstance* t : game.InstancesOf("arc_test_target_ob"))
            faces.push_back({X(t) + Of(t, "xs") - kBoothX, Of(t, "y") + Of(t, "ys") + 46 - kBoothY});
        int32_t stray = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const uint8_t* p = &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
                if (p[0] != 0xE0 || p[1] != 0x30 || p[2] != 0x30) continue;
                const bool onFace = std::any_of(faces.begin(), faces.end(), [&](const auto& f) {
                    return std::fabs(x / scale - f.first) <= 34 && std::fabs(y / scale - f.second) <= 34;
                });
                if (!onFace) ++stray;
            }
        return stray;
    }
};

TEST_F(ArcheryBoothPicture, TheCellShowsATargetOnlyWhereATargetIs) {
    ShowView(kBoothX, kBoothY);
    // Two targets drift through their lanes: while they hang there their
    // faces show and nothing else is target red; once gone, nothing is.
    for (int32_t lane = 0; lane < 2; ++lane) {
        CInstance* t = Make("arc_test_target_ob", kBoothX + 298 - 60 * lane, kBoothY + 200, 670);
        SetOf(t, "move_speed", lane == 0 ? -0.6 : 0.7);
    }
    for (int32_t step = 0; step < 60; ++step) {
        game.Frame();
        ASSERT_EQ(StrayTargetRed(), 0) << "step " << step;
    }
    ASSERT_FALSE(game.InstancesOf("arc_test_target_ob").empty());
    Destroy("arc_test_target_ob");
    game.Frames(2);
    EXPECT_EQ(StrayTargetRed(), 0) << "the targets gone";
    // Out of the booth's cell and back: the booth is made again.
    Into("#");
    game.Frames(2);
    Into("%");
    game.Frames(2);
    ASSERT_EQ(game.InstancesOf("arc_test_ob").size(), 1u);
    ShowView(kBoothX, kBoothY);
    game.Frame();
    EXPECT_EQ(StrayTargetRed(), 0) << "back in the booth";
}

} // namespace
