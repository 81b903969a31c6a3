// The dash flier NSenemy_0_041 on the generated game: its first dash after
// 100 to 200 active steps, the dodge from a knife in the band above or
// below it, the drift's top speed, and a dash's length at any slow-motion
// factor.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

class DashFlier : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("player_bullet");
    }
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
};

TEST_F(DashFlier, TheFirstDashComesAfter100To200ActiveSteps) {
    PlayerAt(320, 204); // the drift's aim 24 above her: level with it
    CInstance* e = Spawn(obj_NSenemy_0_041, 320, 180);
    const double charge = Of(e, "chage_count");
    EXPECT_GE(charge, -100);
    EXPECT_LE(charge, 0);
    int32_t steps = 0;
    while (Of(e, "quick_move") == 0 && steps < 300) {
        game.Frame();
        ++steps;
    }
    EXPECT_EQ(steps, static_cast<int32_t>(std::ceil(100 - charge - 1e-5)));
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 200);
}

TEST_F(DashFlier, AKnifeInItsBandMakesItDodge) {
    struct Case {
        std::vector<double> knivesDy; // a knife's origin from the flier's
        double dashes, dir;
    };
    // The knife's box reaches 8 pixels either side of its origin.
    const Case cases[] = {{{-20}, 1, 0}, {{20}, 1, 180}, {{-20, 20}, 1, 180}, {{-60}, 0, 0}, {{60}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knivesDy.front());
        PlayerAt(320, 204);
        CInstance* e = Spawn(obj_NSenemy_0_041, 320, 180);
        Put(e, "chage_count", -100);
        game.Frame();
        std::vector<CInstance*> knives;
        for (const double dy : c.knivesDy) {
            knives.push_back(Make(obj_player_bullet, 500, Of(e, "y") + dy));
            Put(knives.back(), "sprite_index", 1);
            Put(knives.back(), "image_yscale", 0.5);
        }
        game.Frame();
        EXPECT_EQ(Of(e, "quick_move"), c.dashes);
        if (c.dashes == 1) {
            EXPECT_EQ(Of(e, "quick_dir"), c.dir);
        }
        for (CInstance* k : knives)
            Remove(k);
        Remove(e);
    }
}

TEST_F(DashFlier, DriftsAtHalfTheSlowFactorAfterItsFirst20ActiveSteps) {
    for (const double slow : {1.0, 0.5}) {
        SCOPED_TRACE(slow);
        game.SetGlobal("slow_speed", Real(slow));
        game.Set(n.player, "slow", Real(slow < 1 ? 1 : 0));
        PlayerAt(320, 1e7); // far straight below
        CInstance* e = Spawn(obj_NSenemy_0_041, 320, 100);
        Put(e, "chage_count", -1000);
        game.Frames(19);
        EXPECT_LT(Of(e, "move_speed"), 0.5);
        game.Frame();
        EXPECT_NEAR(Of(e, "move_speed"), 0.5, 1e-9);
        const double y = Of(e, "y");
        game.Frame();
        EXPECT_NEAR(Of(e, "y") - y, 0.5 * slow, 1e-9);
        Remove(e);
    }
}

TEST_F(DashFlier, ADashCarriesIt82PixelsAtAnySlowFactor) {
    for (const double slow : {1.0, 0.5}) {
        SCOPED_TRACE(slow);
        game.SetGlobal("slow_speed", Real(slow));
        game.Set(n.player, "slow", Real(slow < 1 ? 1 : 0));
        PlayerAt(200, 1e7); // far below: the drift runs straight down
        CInstance* e = Spawn(obj_NSenemy_0_041, 200, 100);
        Put(e, "chage_count", -1000);
        Put(e, "quick_move", 1);
        Put(e, "quick_dir", 90);
        const double x = Of(e, "x");
        int32_t steps = 0;
        while (Of(e, "quick_move") == 1 && steps < 100) {
            game.Frame();
            ++steps;
        }
        EXPECT_EQ(steps, static_cast<int32_t>(std::lround(17 / slow)));
        EXPECT_NEAR(Of(e, "x") - x, 50 + 32, 1e-3) << "the lunge's 50 and the last jump's 32";
        Remove(e);
    }
}

} // namespace
