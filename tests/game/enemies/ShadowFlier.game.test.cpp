// Enemy 090, the shadow flier of stage 2, with its dark circle and the one
// darkness over the view: the pulls on its anchor, its weave, its circle's
// size by the heroine's light shots, and the darkness by the count of
// fliers and light shots in view (EnemyFixture.h; the light shots stand
// still where the test puts them).
#include <cmath>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

double Sin(double d) {
    return std::sin(d * M_PI / 180);
}
double Cos(double d) {
    return std::cos(d * M_PI / 180);
}

class ShadowFlier : public EnemyTest {
protected:
    // The wisp_bullet instances only have to exist and be counted here, so they run none of their
    // own events and keep the distance a test gives them.
    void PrepareEnemies() override { game.Inert("wisp_bullet"); }
    void SetUp() override {
        EnemyTest::SetUp();
        if (HasFatalFailure()) return;
        Put(n.player, "player_poison", 0);
        Put(n.vision, "player_surface", -1);
    }

public:
    // Returns the instance itself, looked up by the id the builtin gives back, so a test can
    // remove it by id later.
    CInstance* Light(double x, double y) {
        const ScriptValue id = B("instance_create_depth", {Real(x), Real(y), Real(0), Real(obj_wisp_bullet)});
        return game.Find(game::scripts::IdOf(id));
    }
    // Where the flier's weave puts it in its next awake step, its anchor
    // staying put.
    std::pair<double, double> NextPlace(CInstance* f) {
        // Must be read before the frame it predicts, since the step uses the angle as it stands
        // now. At h = 90 the offset is 32 * cos 135 = -22.6 across and 32 * sin 112.5 * cos 180 =
        // -29.6 down; neither axis ever passes 32.
        const double h = Of(f, "huwahuwa_round"), tx = Of(f, "temp_x"), ty = Of(f, "temp_y");
        return {tx + Sin(h) * 32 * Cos(1.5 * h), ty + 32 * Sin(1.25 * h) * Cos(2 * h)};
    }
    // Null both when there is no darkness and when there is more than one, so a test for non-null
    // also proves that it is single.
    CInstance* Darkness() {
        const std::vector<CInstance*> all = game.InstancesOf("shade_enemy_black_solid");
        return all.size() == 1 ? all[0] : nullptr;
    }
};

TEST_F(ShadowFlier, FarFromTheHeroineOnlyTheHomewardPullActsAtUpTo3PixelsAStep) {
    // The pull is a fiftieth of the distance from home, capped at 3: 100 pixels away gives 2,
    // while 150 and 400 both give 3.
    const struct { double away, pulled; } kCases[] = {{0, 0}, {50, 1}, {100, 2}, {150, 3}, {400, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.away);
        CInstance* f = Spawn(obj_NSenemy_0_090, 320, 180);
        const std::pair<double, double> first = NextPlace(f);
        game.Frame();
        EXPECT_NEAR(Of(f, "x"), first.first, 1e-3) << "the first awake step is on anchor plus weave";
        EXPECT_NEAR(Of(f, "y"), first.second, 1e-3);
        // Moves the anchor and not the flier, whose own x also holds the weave; the pull is then
        // read off temp_x alone.
        Put(f, "temp_x", 320 + c.away);
        game.Frame();
        EXPECT_NEAR(Of(f, "temp_x"), 320 + c.away - c.pulled, 1e-3);
        EXPECT_NEAR(Of(f, "temp_y"), 180, 1e-3);
        B("instance_destroy", {Real(f->id)});
    }
}

TEST_F(ShadowFlier, ItsCircleIsFullWithoutLightGoneWithin96AndHalfAt192) {
    const struct {
        // Between 96 and 288 the alpha is (distance - 96) / 192, so 192 gives 0.5. A distance of
        // -1 stands for no light shot at all.
        double distance, alpha;
    } kCases[] = {{-1, 1}, {50, 0}, {96, 0}, {192, 0.5}, {288, 1}, {500, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.distance);
        CInstance* f = Spawn(obj_NSenemy_0_090, 320, 180);
        game.Frame();
        CInstance* light = nullptr;
        if (c.distance >= 0) {
            // The shot is placed from where the flier will be after the coming step. Measured from
            // its present place, the weave's move would spoil the exact distances.
            const std::pair<double, double> next = NextPlace(f);
            light = Light(next.first + c.distance, next.second);
        }
        game.Frame();
        EXPECT_NEAR(Of(f, "shadow_alpha"), c.alpha, 1e-3);
        B("instance_destroy", {Real(f->id)});
        if (light != nullptr) B("instance_destroy", {Real(light->id)});
    }
}

TEST_F(ShadowFlier, SeveralFliersMakeOneDarknessAndACircleEach) {
    for (double x : {200.0, 320.0, 440.0})
        Spawn(obj_NSenemy_0_090, x, 180);
    game.Frame();
    EXPECT_EQ(game.InstancesOf("shade_enemy_black_circle").size(), 3u);
    EXPECT_EQ(game.InstancesOf("shade_enemy_black_solid").size(), 1u);
}

TEST_F(ShadowFlier, TheDarknessFollowsTheFliersInViewLessTheLightShots) {
    const struct {
        const char* name;
        int32_t fliers, lights;
        // Each flier adds 0.2 and each light shot takes 0.2 away: five fliers give 1, three with
        // one shot give (3 - 1) * 0.2 = 0.4.
        double level;
    } kCases[] = {{"one", 1, 0, 0.2}, {"five", 5, 0, 1}, {"three of two", 3, 1, 0.4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<CInstance*> made;
        for (int32_t i = 0; i < c.fliers; ++i)
            made.push_back(Spawn(obj_NSenemy_0_090, 120 + 80 * i, 180));
        for (int32_t i = 0; i < c.lights; ++i)
            made.push_back(Light(300, 40));
        game.Frame();
        for (int32_t step = 1; step <= 40; ++step) {
            game.Frame();
            ASSERT_NE(Darkness(), nullptr);
            // The alpha may stand one fade step of 0.01 off its level. It must be there from the
            // first check on, so a new darkness starts near its level and does not climb from 0.
            ASSERT_NEAR(Of(Darkness(), "black_alpha"), c.level, 0.01 + 1e-6) << step;
        }
        for (CInstance* i : made)
            B("instance_destroy", {Real(i->id)});
        // A darkness left over would carry its alpha into the next case and fade from there.
        B("instance_destroy", {Real(Darkness()->id)});
        game.Frame();
    }
}

TEST_F(ShadowFlier, TheCountedRegionIs630WideEdgesIncluded) {
    // These are x positions in the room, not offsets from the flier. At 630 the shot is counted
    // and cancels the one flier (0); at 631 it is not, and the level stays 20, which is 0.2 in
    // hundredths.
    for (const double dx : {630.0, 631.0}) {
        SCOPED_TRACE(dx);
        CInstance* f = Spawn(obj_NSenemy_0_090, 320, 180);
        CInstance* light = Light(dx, 360);
        game.Frames(2);
        EXPECT_EQ(Of(Darkness(), "set_black_level"), dx == 630 ? 0 : 20);
        B("instance_destroy", {Real(f->id)});
        B("instance_destroy", {Real(light->id)});
        B("instance_destroy", {Real(Darkness()->id)});
        game.Frame();
    }
}

TEST_F(ShadowFlier, WithEveryFlierGoneTheDarknessFadesAndEnds) {
    CInstance* f = Spawn(obj_NSenemy_0_090, 320, 180);
    game.Frames(3);
    CInstance* dark = Darkness();
    ASSERT_NE(dark, nullptr);
    // The id is kept because the pointer must not be read once the instance has gone.
    const int32_t id = dark->id;
    const double alpha = Of(dark, "black_alpha");
    B("instance_destroy", {Real(f->id)});
    int32_t steps = 0;
    for (; steps < 60 && game.Find(id) != nullptr && (game.Find(id)->instanceFlags & INSTANCE_DESTROYED) == 0;
         ++steps)
        game.Frame();
    // From an alpha of 0.2 this is 20 + 16 = 36, give or take 17, which leaves room for the wait
    // until the next count.
    EXPECT_NEAR(steps, alpha / 0.01 + 16, 17) << "faded by 0.01 a step once the count has seen none";
    EXPECT_LT(steps, 60);
}

TEST_F(ShadowFlier, ACircleNearALightShotShrinksToItsPulseWithinTenStepsAndGrowsBack) {
    CInstance* f = Spawn(obj_NSenemy_0_090, 320, 180);
    game.Frames(2);
    CInstance* circle = game.InstancesOf("shade_enemy_black_circle").at(0);
    EXPECT_NEAR(Of(circle, "scale"), 1, 0.011);
    CInstance* light = Light(Of(f, "x"), Of(f, "y"));
    // Ten steps of 0.1 and one to spare. Weaving at most 32 each way about a still anchor, the
    // flier gets no more than 91 pixels from the shot, inside the 96 that keep its circle gone.
    game.Frames(11);
    EXPECT_NEAR(Of(circle, "scale"), 0, 0.011);
    B("instance_destroy", {Real(light->id)});
    game.Frames(2);
    // Taken in mid-growth, well short of full size, so the next step shows the whole rate of 0.1.
    const double a = Of(circle, "scale");
    game.Frame();
    EXPECT_NEAR(Of(circle, "scale") - a, 0.1, 1e-6);
}

} // namespace
