// NSdestroy_0_020, the leaping fighter's defeat, step by step: the shared
// chain and final blast, then its own wait, fall, landing, talk and run, and
// the black end fade every sequence draws.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DefeatFixture.h"

namespace {

using game::scripts::Eq;

// Degrees to radians: the expected curves below are worked out in degrees, while std::sin takes
// radians.
constexpr double kDeg = 0.0174532925199433;

class Defeat020 : public DefeatTest {
public:
    // kY is also the floor the body comes back to: the fall is expected to end exactly on it.
    static constexpr double kX = 11700, kY = 2080;

protected:
    // A fatal failure in the base set-up only leaves that function, so it has to be asked for here
    // before the view and the player are placed. The player stands 400 pixels left of the body,
    // which makes "away from her" mean to the right in the tests that keep this place.
    void SetUp() override {
        DefeatTest::SetUp();
        if (HasFatalFailure()) return;
        View(11500, 1820);
        PlayerAt(11300, kY);
    }

public:
    CInstance* Fallen(double x = kX, double bosslash = 0) {
        return Sequence(obj_NSdestroy_0_020, x, kY, k020Arena, 1, bosslash);
    }
};

// Both ends of the range are included. `holds` gets the step number beside the record, so one row
// can check a value that follows a formula over many steps.
struct Row {
    int32_t from, to;
    const char* what;
    std::function<bool(int32_t step, const DefeatStep&)> holds;
};

// Indexes `steps` by step number without a bounds check, so the caller must first make sure that
// the vector reaches the largest `to`. Entry 0 is the state before the first step.
void ExpectRows(const std::vector<DefeatStep>& steps, const std::vector<Row>& rows) {
    for (const Row& row : rows)
        for (int32_t i = row.from; i <= row.to; ++i)
            if (!row.holds(i, steps[static_cast<size_t>(i)])) {
                const DefeatStep& s = steps[static_cast<size_t>(i)];
                ADD_FAILURE() << row.what << ": not at step " << i << " (x " << s.x << ", y " << s.y << ", rumble "
                              << s.rumble << ", shake " << s.shake << ")";
                // Leaves only the loop over the steps: a row reports its first bad step once, and
                // the rows after it are still checked.
                break;
            }
}

TEST_F(Defeat020, TheChainWaitFallAndLandingKeepTheirTimeline) {
    // Set before the steps are run: the rows read these names with v.at, which throws for a name
    // that was not recorded.
    watch = {"sprite_index", "drop", "drop_rot", "interval_count", "landing_count", "ivent00a", "start_y",
             "image_xscale"};
    CInstance* s = Fallen();
    const std::vector<DefeatStep> st = Steps(s, 444);
    ASSERT_EQ(st.size(), 445u);
    // Positions are kept in single precision: the rise of 0.2 a step lands
    // within a few hundredths of 51 pixels.
    const double top = st[295].v.at("start_y");
    // 255 steps of 0.2 make the 51 pixels. The fall is then measured from the recorded start_y and
    // not from kY - 51, so that the rounding gathered during the rise does not use up the 0.002
    // allowed for the curve.
    EXPECT_NEAR(top, kY - 51, 0.05);
    // A straight line from the top to the floor over 180 degrees, 3 a step, less a half sine of 80
    // pixels. At step 325 the angle is 90: about 2029 + 25.5 - 80 = 1974.5, well above the start.
    // At step 355 it is 180, the sine is 0 and the line ends on kY.
    const auto fallY = [&](int32_t i) {
        const double rot = 3.0 * (i - 295);
        return top + ((kY - top) / 180) * rot - 80 * std::sin(rot * kDeg);
    };
    // Rows on the same property meet without a gap, so the step of each change is pinned from both
    // sides: input is free up to 14 and blocked from 15.
    ExpectRows(st, {
        {1, 255, "trembles +-2 pixels with a period of 8 and rises 0.2 a step",
         [](int32_t i, const DefeatStep& s) {
             // 45 degrees a step puts the body at kX + 2 on step 2, back at kX on step 4 and at kX
             // - 2 on step 6. Near 11700 single precision moves in steps of about 0.001, hence the
             // 0.002 for x; y gathers its rounding over the whole rise and gets more room.
             return std::fabs(s.x - (kX + 2 * std::sin(45.0 * i * kDeg))) < 0.002 && std::fabs(s.y - (kY - 0.2 * i)) < 0.05;
         }},
        {1, 254, "rumbles lightly", [](int32_t, const DefeatStep& s) { return s.rumble == "x0,0.2"; }},
        {255, 255, "rumbles hard", [](int32_t, const DefeatStep& s) { return s.rumble == "x30,1"; }},
        {256, 444, "rumbles no more", [](int32_t, const DefeatStep& s) { return s.rumble.empty(); }},
        {1, 14, "input free", [](int32_t, const DefeatStep& s) { return s.ignoreA == 0; }},
        {15, 444, "input blocked", [](int32_t, const DefeatStep& s) { return s.ignoreA == 1; }},
        {1, 19, "boss music on", [](int32_t, const DefeatStep& s) { return s.music.empty(); }},
        {20, 444, "music faded", [](int32_t, const DefeatStep& s) { return s.music == "0"; }},
        {255, 255, "the final blast",
         [](int32_t, const DefeatStep& s) {
             // The blast makes a bomb_maker as the small explosions do. The hyper_bomb, the ring,
             // the shake of 16 instead of 3 and the absence of smoke tell it from them.
             return s.made.at("bomb_maker") == 1 && s.made.at("hyper_bomb") == 1 && s.made.at("boss_destroy_ring") == 1 &&
                    s.shake == 16 && !s.made.count("smoke");
         }},
        {256, 294, "waits", [](int32_t i, const DefeatStep& s) { return s.v.at("interval_count") == i - 255 && s.v.at("drop") == 0; }},
        {295, 295, "starts the fall turned away",
         [](int32_t, const DefeatStep& s) {
             return s.v.at("drop") == 1 && s.v.at("sprite_index") == 531 && s.v.at("image_xscale") == -1;
         }},
        {296, 354, "falls in an arc with an 80-pixel hop",
         [&](int32_t i, const DefeatStep& s) {
             return s.v.at("drop_rot") == 3 * (i - 295) && std::fabs(s.y - fallY(i)) < 0.002 && s.sounds.empty();
         }},
        {355, 355, "lands",
         [](int32_t, const DefeatStep& s) {
             // landing_count reads 1 on the landing step itself, so the next row expects i - 354:
             // 2 at step 356 and 89 at 443. The step that opens the line puts it to 61 instead of
             // going on to 90.
             return s.y == kY && s.v.at("drop_rot") == 180 && s.v.at("sprite_index") == 544 && s.shake == 1 &&
                    s.made.at("smoke") == 1 && s.sounds == std::vector<std::string>{"audio_play_sound(17,10,0)"} &&
                    s.v.at("landing_count") == 1;
         }},
        {356, 443, "stands on the floor counting",
         [](int32_t i, const DefeatStep& s) { return s.y == kY && s.v.at("landing_count") == i - 354 && s.sounds.empty(); }},
        {444, 444, "opens its first line",
         [](int32_t, const DefeatStep& s) { return s.v.at("ivent00a") == 1 && s.v.at("landing_count") == 61; }},
    });
    // Leaves out step 255, which makes a bomb_maker together with the hyper_bomb. The shake of 3
    // must then fall on exactly the same steps.
    EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return s.made.count("bomb_maker") && !s.made.count("hyper_bomb"); }),
              ExplosionSteps());
    EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return s.shake == 3; }), ExplosionSteps());
    EXPECT_EQ(Logged("smoke", true), 25) << "one puff an explosion and the landing's";
    EXPECT_EQ(BigBlasts(), 1) << "the final blast's";
    // The landing pose plays once, 6 frames at half a frame a step: its last
    // half frame (5.5) comes 11 steps after the landing.
    EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return s.v.at("sprite_index") == 544; }),
              (std::vector<int32_t>{355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365}));
    EXPECT_EQ(st[366].v.at("sprite_index"), 545);
    EXPECT_EQ(OpenMessage(), "#s06");
    EXPECT_EQ(Of(n.player, "player_dir"), 1) << "turned as the landing turned the body";
    // The explosions lie within 48 pixels of the body; the big one on it.
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        // The log also holds destructions, which are skipped. Across, 48 pixels plus the 2 of the
        // tremble give 50. In height the body moves from kY to kY - 51, so explosions may lie from
        // kY + 48 to kY - 99: at most 74 from the middle, kY - 25.
        if (r.object != "bomb_maker" || !r.created) continue;
        EXPECT_LE(std::fabs(r.x - kX), 50);
        EXPECT_LE(std::fabs(r.y - (kY - 25)), 74);
    }
}

TEST_F(Defeat020, TheTalkIsPacedByTheWindowsAndTheRunEndsInTheHandBack) {
    watch = {"sprite_index", "ivent00a", "ivent00b", "ivent00c", "landing_count", "move_speed", "camera_vs", "scroll_x",
             "run_count"};
    // One body is carried through the whole test. Each call of Steps goes on where the last one
    // stopped and numbers its records from its own start, so st[1] is the first step after the
    // call.
    CInstance* s = Fallen();
    Steps(s, 444);
    ASSERT_EQ(OpenMessage(), "#s06");
    // While the window is open the talk's clock stands.
    std::vector<DefeatStep> st = Steps(s, 30);
    EXPECT_EQ(st.back().v.at("ivent00b"), 0);
    CloseMessages();
    st = Steps(s, 60);
    EXPECT_EQ(st[1].v.at("sprite_index"), 546) << "rises to speak";
    EXPECT_EQ(st[7].v.at("sprite_index"), 546);
    EXPECT_EQ(st[8].v.at("sprite_index"), 547) << "546 played once: 4 frames at half a frame a step";
    EXPECT_EQ(st[29].v.at("ivent00c"), 0);
    // 0.05 a step from clock 30: twenty steps bring it to 1 at 49.
    EXPECT_NEAR(st[30].v.at("ivent00c"), 0.05, 1e-9) << "the mark fades in from 30";
    EXPECT_NEAR(st[49].v.at("ivent00c"), 1, 1e-9);
    EXPECT_EQ(st[59].v.at("ivent00b"), 59);
    EXPECT_EQ(OpenMessage(), "#s07") << "at 60";
    st = Steps(s, 20);
    EXPECT_EQ(st.back().v.at("ivent00b"), 60) << "held by the second window";
    CloseMessages();
    // 61 ... 70, then the mark fades out over 10 steps; the step after, the
    // talk ends.
    st = Steps(s, 20);
    // The clock stood at 60, so record 10 is clock 70, the first step of the fade at 0.1 a step.
    EXPECT_NEAR(st[10].v.at("ivent00c"), 0.9, 1e-9);
    EXPECT_EQ(st[19].v.at("ivent00a"), 1);
    EXPECT_EQ(st[20].v.at("ivent00a"), 0);
    // Not a running count of steps: 130 steps have passed since it stood at 61, which would have
    // made 191.
    EXPECT_EQ(st[20].v.at("landing_count"), 110);
    // 40 steps later the run, faster each step to 6, away from her.
    st = Steps(s, 39);
    EXPECT_EQ(st.back().v.at("move_speed"), 0);
    const double x0 = st.back().x;
    EXPECT_EQ(st.back().v.at("scroll_x"), x0) << "the anchor follows the body until it runs";
    // 100 is only an upper limit, as the records end when the body goes. The end is looked up and
    // asserted, because front() of an empty vector is undefined.
    st = Steps(s, 100);
    const auto runEnd = StepsWhere(st, [](const DefeatStep& s) { return !s.alive; });
    ASSERT_FALSE(runEnd.empty());
    std::vector<double> speeds, xs;
    for (int32_t i = 1; i <= 7; ++i) {
        speeds.push_back(st[static_cast<size_t>(i)].v.at("move_speed"));
        xs.push_back(st[static_cast<size_t>(i)].x - x0);
    }
    EXPECT_EQ(speeds, (std::vector<double>{1, 2, 3, 4, 5, 6, 6}));
    // The running sums of the speeds: the body moves by the new speed in the same step that raises
    // it.
    EXPECT_EQ(xs, (std::vector<double>{1, 3, 6, 10, 15, 21, 27}));
    EXPECT_EQ(st[1].v.at("sprite_index"), 535);
    EXPECT_EQ(st[39].v.at("camera_vs"), 1);
    EXPECT_EQ(st[40].v.at("camera_vs"), 0) << "the camera goes back to her 40 running steps in";
    EXPECT_EQ(st[40].v.at("scroll_x"), x0) << "the anchor stays where the run began";
    // Out of view by more than 64 pixels: the stage is handed back.
    const size_t end = static_cast<size_t>(runEnd.front());
    // At 6 pixels a step, the last living step must lie within one stride of the limit, 12204:
    // above 12198 and not beyond 12204. The 1e-9 leaves room for a position right on the lower
    // edge.
    EXPECT_GT(st[end - 1].x, 11500 + 640 + 64 - 6 - 1e-9);
    EXPECT_LE(st[end - 1].x, 11500 + 640 + 64);
    EXPECT_EQ(st[end - 1].ignoreA, 1);
    EXPECT_EQ(st[end].ignoreA, 0);
    EXPECT_EQ(st[end].music, "bgm00");
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 0);
    EXPECT_EQ(Of(n.scroll, "scroll_mode"), 0);
}

TEST_F(Defeat020, PausedOrInATimeStopNothingAdvancesAndTheDrawsGoOn) {
    CInstance* s = Fallen();
    Steps(s, 100);
    const char* counters[] = {"x", "y", "count", "bomb_count", "bomb_count2", "x_shake"};
    std::vector<double> before;
    for (const char* c : counters)
        before.push_back(Of(s, c));
    // The same checks run for two holds that differ only in the object carrying them. Step 100
    // lies in the trembling part, where position, counters and rumble would all change in a
    // running step.
    for (const auto& [what, owner] : {std::pair{"paused", n.input}, std::pair{"time stopped", n.player}}) {
        SCOPED_TRACE(what);
        const size_t made = game.instanceLog.size();
        game.calls.clear();
        // Cleared so that a rumble left by the steps before the hold is not taken for one asked
        // for during it.
        Put(n.input, "gpd_shake", 0);
        for (int32_t f = 0; f < 30; ++f) {
            // The third value is 1 on the first of the 30 frames only, marking the start of the
            // hold.
            Hold(owner, 1, f == 0 ? 1 : 0, 0);
            game.Frame();
        }
        // Released before the next round, so that the time stop is tested without the pause.
        Hold(owner, 0, 0, 0);
        std::vector<double> after;
        for (const char* c : counters)
            after.push_back(Of(s, c));
        EXPECT_EQ(after, before);
        EXPECT_EQ(game.instanceLog.size(), made) << "nothing made";
        EXPECT_EQ(Of(n.input, "gpd_shake"), 0) << "no rumble";
        EXPECT_EQ(TakeDraws({"draw_self"}).size(), 30u) << "the body drawn in every frame";
    }
    // Count goes from 100 to 101, so neither hold used up or skipped a step.
    Step(s);
    EXPECT_EQ(Of(s, "count"), 101);
}

TEST_F(Defeat020, AnOpenWindowStopsTheLightRumbleButNotTheBlast) {
    CInstance* s = Fallen();
    // The window opens after step 239, so record i is step 239 + i: 4 is the explosion of 243 and
    // 16 the blast of 255.
    Steps(s, 239);
    CInstance* box = Make(obj_textbox, 0, 0);
    const std::vector<DefeatStep> st = Steps(s, 20);
    B("instance_destroy", {vsl::Real(box->id)});
    EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return !s.rumble.empty(); }), std::vector<int32_t>{16})
        << "only step 255, the blast";
    EXPECT_EQ(st[16].rumble, "x30,1");
    EXPECT_EQ(st[4].made.at("bomb_maker"), 1) << "the explosions go on (step 243)";
}

TEST_F(Defeat020, WithBosslashModeTheMusicPlaysOnAndTheSequenceEndsAtTheWait) {
    CInstance* s = Fallen(kX, 1);
    const std::vector<DefeatStep> st = Steps(s, 258);
    EXPECT_TRUE(StepsWhere(st, [](const DefeatStep& s) { return !s.music.empty(); }).empty()) << "never faded";
    // Records 0 to 256: the body is gone at step 256, where the sequence otherwise begins its wait
    // of 40 steps.
    ASSERT_EQ(st.size(), 257u) << "gone on the first step of the wait";
    EXPECT_EQ(st[256].ignoreA, 1) << "nothing handed back";
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 1);
}

TEST_F(Defeat020, TheFallDriftsAwayFromTheHeroineAndStopsTwelvePixelsFromAWall) {
    struct Case {
        const char* what;
        double x, player;
        double lo, hi; // where the body lands
    };
    // The blast leaves the body 2 sin(45 x 255) = -1.41 off its centre;
    // 60 steps of the fall drift it 3 pixels each while it is 12 or more
    // from the wall it moves to.
    const double left = k020Arena.left, right = k020Arena.right, off = 2 * std::sin(45.0 * 255 * kDeg);
    // Near a wall the last drift starts 12 or more away and ends at least 9 away. From left + 60
    // the body falls from 58.59 pixels away, and 16 drifts of 3 bring it to 10.59, where it stops.
    // On the open floor all 60 drifts count, so both bounds are the same number.
    const Case cases[] = {
        {"away to the left, open floor", 11500, 11900, 11500 + off - 180, 11500 + off - 180},
        {"away to the right, open floor", 11500, 11100, 11500 + off + 180, 11500 + off + 180},
        {"against the left wall", left + 60, left + 400, left + 9, left + 12},
        {"against the right wall", right - 60, right - 400, right - 12, right - 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player is placed before the body is made, since her side decides which way the fall
        // drifts.
        PlayerAt(c.player, kY);
        CInstance* s = Fallen(c.x);
        Steps(s, 355);
        EXPECT_EQ(Of(s, "landing"), 1);
        const double x = Of(s, "x");
        EXPECT_GE(x, c.lo - 0.01);
        EXPECT_LE(x, c.hi + 0.01);
        // Takes back the 0.01 allowance at the upper end for the wall rows. Open-floor rows have
        // equal bounds, which a strict comparison could not meet.
        if (c.lo < c.hi) {
            EXPECT_LT(x, c.hi);
        }
        // The old body is taken away and a frame run, so that it is not still acting in the next
        // case.
        B("instance_destroy", {vsl::Real(s->id)});
        game.Frame();
    }
}

// Draw GUI End: the black fade over the whole screen at `demo_end_count`,
// clamped, and the draw state put back; nothing at 0 or below.
TEST_F(Defeat020, TheEndFadeDrawsABlackScreenAtItsClampedStrength) {
    struct Case {
        double count;
        std::vector<std::string> draws;
    };
    // The order is part of the check. The rectangle reaches past the 640 x 360 screen on every
    // side, and 1.67772e+07 is white, 16777215, printed with six digits.
    const auto fade = [](const char* alpha) {
        return std::vector<std::string>{std::string("draw_set_alpha(") + alpha + ")", "draw_set_colour(0)",
                                        "draw_rectangle(-1,-1,642,362,0)", "draw_set_colour(1.67772e+07)",
                                        "draw_set_alpha(1)"};
    };
    // 0.000005 draws nothing because GameMaker's comparisons take numbers that close as equal, and
    // 3 is drawn as 1.
    const Case cases[] = {
        {-0.5, {}}, {0, {}}, {0.000005, {}}, {0.25, fade("0.25")}, {0.5, fade("0.5")}, {1, fade("1")}, {3, fade("1")},
    };
    CInstance* s = Fallen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Set by hand, so the fade is checked without running the sequence to its end.
        Put(s, "demo_end_count", c.count);
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(TakeDraws({"draw_set_alpha", "draw_set_colour", "draw_rectangle"}), c.draws);
    }
}

} // namespace
