// The floating swimmer NSenemy_0_157 on the generated game: the head
// gliding out to its place after the starting turn (at once without one),
// the lunge's band round its creation height, a wall 64 pixels ahead
// turning it and ending a lunge into the cool-down, and the tail drawn tip
// first, thinnest, before the body and the head.
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

class FloatingSwimmer : public EnemyTest {
protected:
    void PrepareEnemies() override { game.LogCalls({"draw_sprite_ext"}); }
    // The draw_sprite_ext call's arguments.
    static std::vector<std::string> Args(const std::string& call) {
        std::vector<std::string> args;
        size_t from = call.find('(') + 1;
        for (size_t comma; (comma = call.find(',', from)) != std::string::npos; from = comma + 1)
            args.push_back(call.substr(from, comma - from));
        args.push_back(call.substr(from, call.size() - from - 1));
        return args;
    }
};

TEST_F(FloatingSwimmer, ItsHeadGlidesOutAfterTheStartingTurnAndIsOutAtOnceWithoutOne) {
    struct Case {
        double heroineDx;
        int32_t outAt; // the step its head is 28 out
        double side;
    };
    for (const Case& c : {Case{200, 9, 1}, Case{-200, 1, -1}}) {
        SCOPED_TRACE(c.heroineDx);
        PlayerAt(320 + c.heroineDx, 200);
        CInstance* e = Spawn(obj_NSenemy_0_157, 320, 200);
        for (int32_t step = 1; step <= c.outAt; ++step) {
            game.Frame();
            const double out = Of(e, "head_x") - Of(e, "x");
            if (step < c.outAt) {
                EXPECT_LT(out * c.side, 28) << step;
            } else {
                EXPECT_EQ(out, 28 * c.side);
            }
        }
        EXPECT_EQ(Of(e, "x"), 320) << "hanging still";
        B("instance_destroy", {Real(e->id), Real(0)});
    }
}

TEST_F(FloatingSwimmer, LungesOnlyWithHerBetween96BelowAnd32AboveItsCreationHeight) {
    struct Case {
        double heroineY;
        bool lunges;
    };
    for (const Case& c : {Case{296, true}, Case{296.5, false}, Case{168, true}, Case{167.5, false}}) {
        SCOPED_TRACE(c.heroineY);
        PlayerAt(220, c.heroineY); // 100 ahead of it on its left
        CInstance* e = Spawn(obj_NSenemy_0_157, 320, 200);
        game.Frame();
        EXPECT_EQ(Of(e, "attack_on"), c.lunges ? 1 : 0);
        EXPECT_EQ(Of(e, "x_speed"), c.lunges ? 5 : 0);
        B("instance_destroy", {Real(e->id), Real(0)});
    }
}

TEST_F(FloatingSwimmer, AWall64PixelsAheadTurnsItAndEndsALungeIntoTheCoolDown) {
    const double tiles = Floor(9, 10);
    for (int32_t row = 0; row <= 10; ++row)
        SetTile(tiles, 5, row, 1); // x 160 to 191
    PlayerAt(230, 200);
    CInstance* e = Spawn(obj_NSenemy_0_157, 320, 200);
    game.Frame();
    ASSERT_EQ(Of(e, "attack_on"), 1);
    int32_t steps = 0;
    while (Of(e, "image_xscale") == 1 && steps < 60) {
        game.Frame();
        ++steps;
    }
    ASSERT_LT(steps, 60);
    EXPECT_LT(Of(e, "x") - 64, 192) << "its probe 64 ahead in the wall";
    EXPECT_EQ(Of(e, "x_speed"), 0.5);
    EXPECT_EQ(Of(e, "attack_on"), 0) << "the lunge ended in the turn's step";
    EXPECT_EQ(Of(e, "attack_interval"), 2);
    game.Frames(178);
    EXPECT_EQ(Of(e, "attack_interval"), 0);
}

TEST_F(FloatingSwimmer, TheTailIsDrawnTipFirstAtOneSixthScaleThenTheBodyAndTheHead) {
    PlayerAt(-2000, 200);
    CInstance* e = Spawn(obj_NSenemy_0_157, 320, 200);
    game.Frames(3);
    game.calls.clear();
    game.Frame();
    const std::vector<std::string> calls = Calls("draw_sprite_ext");
    ASSERT_EQ(calls.size(), 8u);
    for (size_t i = 0; i < 6; ++i) {
        const std::vector<std::string> args = Args(calls[i]);
        EXPECT_EQ(args[0], "761") << i;
        EXPECT_NEAR(std::stod(args[5]), 1 - static_cast<double>(5 - i) / 6, 1e-5) << i;
    }
    EXPECT_EQ(Args(calls[6])[0], "752") << "the body";
    EXPECT_EQ(Args(calls[7])[0], "760") << "the head";
    EXPECT_EQ(Args(calls[7])[4], "1") << "mirrored by its side: the head left of the body";
    EXPECT_NEAR(Of(e, "tail_x") - Of(e, "x"), 34, 1e-4) << "the root on the far side, 34 out";
}

} // namespace
