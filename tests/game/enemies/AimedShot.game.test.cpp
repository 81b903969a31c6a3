// Enemy 093, the flier 092's shot: its flight and push by direction, its
// way out of the wall it was fired in and its burst in the next, and its
// trail of sparks (EnemyFixture.h).
#include <cmath>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// Fires single shots in a set direction and checks their flight, the walls they pass or burst on,
// and the sparks they leave. Directions count from straight down, with 90 to the right and 270 to
// the left, so a step of 7 is 7 x sin across and 7 x cos down. The effects are inert and stay
// where the shot made them, so their fields tell where and how each was made. Colours are packed
// as red + green x 256 + blue x 65536.
constexpr double kPink = 255 + 11 * 256 + 161 * 65536, kPurple = 121 + 56 * 256 + 203 * 65536;

class AimedShot : public EnemyTest {
protected:
    void PrepareEnemies() override { game.Inert("total_effect_ob"); }

public:
    CInstance* Shot(double x, double y, double dir) {
        CInstance* s = Spawn(obj_NSenemy_0_093, x, y);
        Put(s, "set_dir", dir);
        return s;
    }
    // Find may still return an instance that was destroyed but not yet removed, so the flag is
    // checked as well.
    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }
    std::vector<CInstance*> Effects() { return game.InstancesOf("total_effect_ob"); }
};

TEST_F(AimedShot, ItFliesItsDirectionAt7AndPushesTheWayItFlies) {
    // knockback_dir is -1 for a shot going right and 1 for one going left. At 184 degrees it flies
    // almost straight up, only 0.49 to the left a step, and pushes neither way, though its picture
    // still faces left.
    const struct {
        double dir, dx, dy, knockback, xscale;
    } kCases[] = {{90, 7, 0, -1, -1},
                  {270, -7, 0, 1, 1},
                  {30, 3.5, 7 * std::cos(M_PI / 6), -1, -1},
                  {330, -3.5, 7 * std::cos(M_PI / 6), 1, 1},
                  {184, -7 * std::sin(4 * M_PI / 180), -7 * std::cos(4 * M_PI / 180), 0, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dir);
        CInstance* s = Shot(320, 100, c.dir);
        game.Frame();
        EXPECT_NEAR(Of(s, "x"), 320 + c.dx, 1e-3);
        EXPECT_NEAR(Of(s, "y"), 100 + c.dy, 1e-3);
        EXPECT_EQ(Of(s, "knockback_dir"), c.knockback);
        EXPECT_EQ(Of(s, "image_xscale"), c.xscale);
        B("instance_destroy", {Real(s->id)});
    }
}

TEST_F(AimedShot, BornInAWallItFliesThroughAndBurstsInTheNextWall) {
    Floor(0, 0, 1); // the shot's terrain: walls of columns 2 and 5, rows 0 to 10
    // A map of its own replaces the floor's. Squares are 32 pixels wide, so column 2 starts at x
    // 64 and column 5 at 160.
    const double tiles = MakeTiles(10, 11);
    m_tiles = tiles;
    for (int32_t r = 0; r <= 10; ++r)
        for (int32_t c : {2, 5})
            SetTile(tiles, c, r, 1);
    CInstance* s = Shot(70, 100, 90); // inside column 2 (64 to 95)
    const int32_t id = s->id;
    int32_t steps = 0;
    // The bound of 40 ends the loop if the shot never bursts; the count is then wrong and the test
    // fails instead of hanging.
    for (; steps < 40 && Alive(id); ++steps)
        game.Frame();
    EXPECT_FALSE(Alive(id));
    // 70 + 7 x 12 = 154 is still short of the wall and 70 + 7 x 13 = 161 is in it. The shot left
    // its own wall in step 4, at 98.
    EXPECT_EQ(steps, 13) << "x 161 is its first place inside column 5 (160 to 191), past column 2";
    bool burst = false;
    for (CInstance* effect : Effects())
        burst = burst || (Of(effect, "sprite_index") == 455 && Of(effect, "image_blend") == kPink &&
                          Of(effect, "x") == 70 + 7 * steps);
    EXPECT_TRUE(burst);
}

TEST_F(AimedShot, ItShedsASparkEveryThirdStepEachTurned45AndTintedInTurn) {
    Shot(100, 100, 90);
    // Seven steps are just enough for the third spark. The checks below rely on the sparks coming
    // back in the order they were made.
    game.Frames(7);
    std::vector<CInstance*> sparks;
    for (CInstance* effect : Effects())
        if (Of(effect, "sprite_index") == 454) sparks.push_back(effect);
    ASSERT_EQ(sparks.size(), 3u) << "steps 1, 4 and 7";
    const double dirs[] = {15, 60, 105}, tints[] = {kPurple, kPink, kPurple};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Of(sparks[i], "set_dir"), dirs[i]);
        EXPECT_EQ(Of(sparks[i], "image_blend"), tints[i]);
        EXPECT_EQ(Of(sparks[i], "set_speed_down"), 0.1);
        EXPECT_EQ(std::fmod(Of(sparks[i], "image_angle"), 90), 0);
    }
    // The second spark was shed in step 4, at the place the shot had reached after moving in that
    // step: 128.
    EXPECT_EQ(Of(sparks[1], "x"), 100 + 7 * 4);
}

} // namespace
