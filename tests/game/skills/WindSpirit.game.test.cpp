// The wind spirit: one storm column from its even ages, mirrored facing
// left, held inside the view, the fade and its end; the column: one strike
// every 4 steps, the reduced share of the twin wind bosses' pair, its
// damage without the multiplier, and its life of at least 30 running steps.
#include <cmath>
#include <vector>

#include "SkillFixture.h"

namespace {

using vsl::Real;

// Steps the spirit and its column frame by frame and checks their positions, strike steps, damage
// and draw calls against worked numbers. Just the first test goes through a real cast, using
// CastUntilColumn; the others create the spirit or the column directly, with Storm giving a column
// on the view's bottom edge. WindDraw, further down, does the same with draw calls logged, and
// empties the log before the single frame it examines. Tests that loop over cases destroy what a
// case made and run another frame, because counts and searches cover the whole room.
class WindSpirit : public SkillTest {
protected:
    // The cast run until the column stands; answers the spirit and where
    // it stood when it made the column.
    CInstance* CastUntilColumn(double facing, double& x) {
        Put(n.player, "player_dir", facing);
        Cast(kWind);
        Frames(1);
        EXPECT_EQ(All("bullet_jin").size(), 1u);
        CInstance* jin = All("bullet_jin")[0];
        // x is read before the frame runs, so once a column exists x holds where the spirit stood
        // at the start of the step that made it. The limit of 200 frames ends the wait if no
        // column comes; the caller's check for exactly one column then reports it.
        for (int32_t i = 0; i < 200 && All("jin_bullet_ob").empty(); ++i) {
            x = Of(jin, "x");
            Frames(1);
        }
        return jin;
    }
    // A column as the spirit makes it, on the view's bottom edge.
    CInstance* Storm(double x, double dir = 1) {
        CInstance* c = Create(obj_jin_bullet_ob, x, Of(n.gauge, "yy") + 360, 0);
        if (c != nullptr) Put(c, "set_dir", dir);
        return c;
    }
};

TEST_F(WindSpirit, OneColumnFromTheEvenAgesMirroredFacingLeft128ToTheLeft) {
    game.LogInstances();
    for (const double facing : {1.0, -1.0}) {
        SCOPED_TRACE(facing);
        PlayerAt(320, 240);
        double x = 0;
        CInstance* jin = CastUntilColumn(facing, x);
        ASSERT_EQ(All("jin_bullet_ob").size(), 1u);
        CInstance* column = All("jin_bullet_ob")[0];
        EXPECT_EQ(Of(jin, "wake_count"), 140);
        EXPECT_EQ(Of(jin, "image_xscale"), facing);
        EXPECT_EQ(Of(jin, "depth"), 50);
        // With facing 1 the spirit floats near 320 - 64 = 256 and the column stands near 384; with
        // facing -1 the two swap sides, near 384 and 256.
        EXPECT_NEAR(Of(column, "x"), x + 128 * facing, 1e-3);
        EXPECT_NEAR(x, 320 - 64 * facing, 8) << "behind her, floating";
        EXPECT_EQ(Of(column, "y"), 360);
        EXPECT_EQ(Of(column, "set_dir"), facing);
        // The rest of the spirit's life makes no second column.
        while (!All("bullet_jin").empty()) Frames(1);
        // The instance log is started once, before the loop, so the count runs on over both casts:
        // 1 after the right-facing pass, 2 after the left-facing one.
        size_t made = 0;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == "jin_bullet_ob") ++made;
        EXPECT_EQ(made, facing > 0 ? 1u : 2u);
        // A column may outlast its spirit. Left standing, it would end the wait in the next
        // CastUntilColumn at once, before the new spirit had made its own.
        for (CInstance* c : All("jin_bullet_ob")) B("instance_destroy", {Real(c->id)});
        game.Frames(1);
    }
}

TEST_F(WindSpirit, HeldInside32FromTheViewsEdges) {
    struct Case {
        double x, held;
    };
    // The view is 640 wide, so the right limit is 640 - 32 = 608. start_x is checked along with x
    // because the base position has to be held too, not just the place reached this step.
    for (const Case c : {Case{5, 32}, {630, 608}}) {
        CInstance* jin = Create(obj_bullet_jin, c.x, 100, 0);
        Put(jin, "image_xscale", 1);
        Frames(1);
        EXPECT_EQ(Of(jin, "x"), c.held) << c.x;
        EXPECT_EQ(Of(jin, "start_x"), c.held) << c.x;
        B("instance_destroy", {Real(jin->id)});
    }
}

TEST_F(WindSpirit, FreezesInAnotherPauseAndIsGoneOnThe21stFadingStep20Higher) {
    CInstance* jin = Create(obj_bullet_jin, 320, 100, 0);
    Put(jin, "image_xscale", 1);
    Put(n.input, "outpause", 1);
    Frames(5);
    EXPECT_EQ(Of(jin, "wake_count"), 0) << "paused with no cast of hers running";
    Put(n.input, "outpause", 0);
    while (Of(jin, "wake_count") < 328) Frames(1);
    const double top = Of(jin, "start_y");
    // The id is kept because the pointer must not be read once the spirit has gone; Find answers
    // by id whether it still exists.
    const int32_t id = jin->id;
    int32_t fading = 0;
    while (game.Find(id) != nullptr && fading < 40) {
        // Read before the frame, since nothing can be read after the step that removes the spirit.
        // Twenty fading steps have then raised start_y by 20 in all, and the 21st is the one that
        // ends it.
        const double start = Of(jin, "start_y");
        Frames(1);
        ++fading;
        if (game.Find(id) == nullptr) {
            EXPECT_EQ(start, top - 20);
        }
    }
    EXPECT_EQ(fading, 21);
}

TEST_F(WindSpirit, TheColumnStrikesOnceEvery4StepsFor35WithoutTheMultiplier) {
    // A multiplier of 3 would turn 35 into 105, so a strike of exactly 35 shows that atk_plus
    // plays no part.
    Put(n.gauge, "atk_plus", 3);
    CInstance* e = Foe(320, 300);
    Storm(320);
    std::vector<int32_t> strikes;
    double hp = 100;
    for (int32_t step = 1; step <= 13; ++step) {
        Frames(1);
        if (Of(e, "enemy_hp") < hp) {
            EXPECT_DOUBLE_EQ(hp - Of(e, "enemy_hp"), 35) << "(4 x 5 + 1.5 x 10) x 1";
            strikes.push_back(step);
            hp = Of(e, "enemy_hp");
        }
    }
    EXPECT_EQ(strikes, (std::vector<int32_t>{1, 5, 9, 13}));
}

TEST_F(WindSpirit, TheTwinWindBossesPairTakesA033Share) {
    for (const int32_t object : {obj_NSenemy_0_130a, obj_NSenemy_0_130b}) {
        SCOPED_TRACE(object);
        CInstance* boss = Make(object, 320, 300);
        // Make is used here instead of Foe, so the test fills in the hit points, the invincible
        // flag, seven neutral entries of 5 and a mask for the column to meet.
        for (auto [name, value] : std::vector<std::pair<const char*, double>>{{"enemy_hp", 100}, {"invincible", 0}})
            Put(boss, name, value);
        game.Set(boss, "attri_array", B("array_create", {Real(7), Real(5)}));
        game.Set(boss, "mask_index", Real(kEnemySprite));
        CInstance* c = Storm(320);
        Frames(1);
        // 35 x 0.33 = 11.55, which leaves 88.45. The number shown over the boss must be the
        // reduced share as well, not the full 35.
        EXPECT_NEAR(Of(boss, "enemy_hp"), 100 - 35 * 0.33, 1e-9);
        ASSERT_EQ(Count("counter_object"), 1u);
        EXPECT_NEAR(Of(All("counter_object")[0], "counter_val"), 35 * 0.33, 1e-9);
        for (CInstance* i : {boss, c, All("counter_object")[0]}) B("instance_destroy", {Real(i->id)});
        game.Frames(1);
    }
}

TEST_F(WindSpirit, TheColumnLivesAtLeast30RunningStepsWhereverItStands) {
    // x 720 is beyond the right edge of the 640 wide view. The column must still be there after 29
    // steps and gone after the 30th.
    CInstance* c = Storm(720);
    const int32_t id = c->id;
    for (int32_t step = 1; step < 30; ++step) {
        Frames(1);
        ASSERT_NE(game.Find(id), nullptr) << step;
    }
    Frames(1);
    EXPECT_EQ(game.Find(id), nullptr);
}

} // namespace

namespace {

class WindDraw : public SkillTest {
protected:
    // The base preparation runs first and logging is added to it; without these names in the log,
    // Drawn would find no calls to return.
    void PrepareSpirit() override {
        SkillTest::PrepareSpirit();
        game.LogCalls({"draw_sprite", "draw_sprite_ext", "draw_sprite_part_ext"});
    }
    // Keeps the calls in drawing order and their arguments in the order of the built-in. For
    // draw_sprite_part_ext, index 3 is the top source row, 7 the y, 9 the vertical scale and 11
    // the alpha; for draw_sprite_ext, 3 is the y and 8 the alpha.
    std::vector<std::vector<double>> Drawn(const char* name) {
        std::vector<std::vector<double>> out;
        for (const auto& call : game.calls)
            if (call.name == name) {
                std::vector<double> args;
                for (const ScriptValue& a : call.args) args.push_back(Num(a));
                out.push_back(args);
            }
        return out;
    }
};

TEST_F(WindDraw, TakingShapeFacingLeftTheSpiritIsRevealedFromTheTopWithTenSmearedRowsUnderTheEdge) {
    CInstance* jin = Create(obj_bullet_jin, 320, 100, 0);
    Put(jin, "image_xscale", -1);
    Frames(24);
    game.calls.clear();
    Frames(1); // wake_count 50, anim 25
    const double x = Of(jin, "x"), y = Of(jin, "y");
    const auto parts = Drawn("draw_sprite_part_ext");
    // One call for the body and ten pairs, a row of the spirit followed by a row of the whirl: 1 +
    // 2 x 10 = 21. The indices 1 + 2i and 2 + 2i below rely on that alternation.
    ASSERT_EQ(parts.size(), 21u);
    // Sprite 573, frame 25 x 0.25, rows 0 to 39, mirrored about x.
    const std::vector<double> body{573, 6.25, 0, 0, 160, 40, x + 80, y, -1, 1, 16777215, 1};
    for (size_t k = 0; k < body.size(); ++k) EXPECT_NEAR(parts[0][k], body[k], 1e-3) << k;
    double d = 0;
    for (int32_t i = 0; i < 10; ++i) {
        // The stretch grows down the smear: 1 for row 0, about 1.11 for row 1 and about 8.6 for
        // row 9. d sums the stretches so far, so a row starts where the one above it ended:
        // offsets 0, 1, 2.11 and so on.
        const double s = 10 - 9 * std::cos(9 * i * 0.0174532925199433);
        const auto& row = parts[1 + 2 * i];
        const auto& whirl = parts[2 + 2 * i];
        EXPECT_EQ(row[0], 573);
        EXPECT_EQ(row[3], 40 + i);
        EXPECT_EQ(whirl[0], 576);
        EXPECT_EQ(whirl[3], 50 - 87 + i) << "above its frame: nothing of it shows yet";
        EXPECT_NEAR(row[7], y + 40 + d, 1e-3) << i;
        EXPECT_NEAR(row[9], s, 1e-6) << i;
        EXPECT_NEAR(row[11], 1 - 0.1 * i, 1e-9) << i;
        d += s;
    }
}

TEST_F(WindDraw, TheColumnDrawsItsBaseItsSegmentsAndTheNewestFadingIn) {
    CInstance* c = Create(obj_jin_bullet_ob, 320, 360, 0);
    Frames(12);
    game.calls.clear();
    Frames(1); // big_number 2, big_count 3
    const auto plain = Drawn("draw_sprite");
    const auto faded = Drawn("draw_sprite_ext");
    // The base and two finished segments are drawn plain; the third segment, still fading in, goes
    // through draw_sprite_ext for its alpha.
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(faded.size(), 1u);
    const double anim = Of(c, "anim");
    EXPECT_EQ(plain[0][0], 579);
    EXPECT_NEAR(plain[0][1], anim, 1e-9);
    EXPECT_EQ(plain[0][3], 360);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(plain[1 + i][0], 580);
        EXPECT_NEAR(plain[1 + i][1], anim + i, 1e-9);
    }
    EXPECT_NEAR(faded[0][1], anim + 2, 1e-9);
    EXPECT_NEAR(faded[0][8], 0.3, 1e-9);
    const double f = 2.0 / 6, rot = Of(c, "big_rot");
    // The fixed part is 360 - 114 + 10 - 3 = 253, and the sway adds at most 8 x 2 / 6, about 2.67
    // pixels, either way.
    EXPECT_NEAR(faded[0][3], 360 - 38 * 3 + 10 - 3 + 8 * f * std::cos((1.5 * rot + 90) * 0.0174532925199433), 1e-3);
}

} // namespace
