// The swooping flier NSenemy_0_032 on the generated game: its seeded
// resistance, the dive's height and width trigger and sideways cap, the
// every-25th-kill bow drop and the red copies from the ring.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

class SwoopingFlier : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        // Logging starts before a test spawns its flier, so Calls("draw_sprite_ext") can later
        // count the copies drawn in a frame.
        game.LogCalls({"draw_sprite_ext"});
    }
    // The 0 is GameMaker's flag for running the Destroy event: the flier goes without it, so
    // clearing up between cases does not run its death code.
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
    // A flier that will be ready to dive in its next step.
    CInstance* Ready(double x, double y) {
        CInstance* f = Spawn(obj_NSenemy_0_032, x, y);
        Put(f, "attack_count", 149);
        return f;
    }
};

TEST_F(SwoopingFlier, TheFirstResistanceFollowsThePlace) {
    struct Case {
        double x, y;
        double entry;
    };
    for (const Case& c : {Case{0, 0, 5}, Case{60, 40, 6}, Case{200, 100, 8}, Case{10, -100, 7}}) {
        SCOPED_TRACE(c.x + c.y);
        CInstance* f = Spawn(obj_NSenemy_0_032, c.x, c.y);
        // Read with no frame run since the spawn, so the entry has to be set at creation.
        EXPECT_EQ(Of(f, "attri_array", 0), c.entry);
        EXPECT_EQ(Of(f, "attri_array", 1), 0);
        EXPECT_EQ(game::ArrayLength(game.Get(f, "afterarray_x")), 21);
        Remove(f);
    }
}

TEST_F(SwoopingFlier, DivesOnlyFromMoreThan64PixelsAboveAndWithin80Across) {
    struct Case {
        double dx, dy; // the flier from the heroine
        double dives;
    };
    // The height limit is exclusive and the width limit inclusive: with the heroine at y 250 a
    // flier at 186 stays up and one at 185.9 dives, while 80 across still dives and 80.1 does not.
    // The last case has the flier below her.
    const Case cases[] = {{0, -64, 0}, {0, -64.1, 1}, {80, -100, 1}, {-80, -100, 1}, {80.1, -100, 0}, {0, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        PlayerAt(320, 250);
        CInstance* f = Ready(320 + c.dx, 250 + c.dy);
        game.Frame();
        EXPECT_EQ(Of(f, "attack"), c.dives);
        Remove(f);
    }
}

TEST_F(SwoopingFlier, TheSwoopSlidesAtMostThreePixelsAStep) {
    struct Case {
        double heroineDx;
        double velo;
    };
    // The -60 case gives -2, a thirtieth of the distance; at that rate 300 would give 10, so those
    // two cases show the cap, on either side.
    for (const Case& c : {Case{300, 3}, Case{-300, -3}, Case{0, 0}, Case{-60, -2}}) {
        SCOPED_TRACE(c.heroineDx);
        CInstance* f = Spawn(obj_NSenemy_0_032, 320, 150);
        PlayerAt(320 + c.heroineDx, 300);
        // The swoop is set going by hand, as a heroine 300 pixels across lies outside the 80 that
        // trigger a dive.
        Put(f, "attack", 1);
        Put(f, "attack_count", 0);
        game.Frame();
        EXPECT_NEAR(Of(f, "x_velo"), c.velo, 1e-9);
        EXPECT_EQ(Of(f, "free_move"), 0);
        Remove(f);
    }
}

TEST_F(SwoopingFlier, DropsABowOnlyOnEvery25thKill) {
    for (const double kills : {23.0, 24.0, 49.0, 50.0}) {
        SCOPED_TRACE(kills);
        // The count holds the kills before this one, so 24 makes the coming kill the 25th and 49
        // the 50th; 23 and 50 are the neighbours that must drop nothing.
        Put(n.player, "enemy_des_count", kills);
        CInstance* f = Spawn(obj_NSenemy_0_032, 320, 150);
        game.LogInstances();
        // Emptied after the spawn, so that only what this kill creates is counted, not the records
        // of earlier rounds.
        game.instanceLog.clear();
        Hit(f, 140, 0);
        game.Frame();
        int32_t bows = 0, orbs = 0;
        for (const GameHarness::InstanceRecord& r : game.instanceLog) {
            bows += r.created && r.object == "bow_item_ob";
            orbs += r.created && r.object == "mp_get_ob";
        }
        const bool drop = kills == 24 || kills == 49;
        EXPECT_EQ(bows, drop ? 1 : 0);
        // 20 x 0.04 is 0.8, which floors to 0, so the sum is 0 + 3 + 1 = 4, with or without a bow.
        EXPECT_EQ(orbs, 4) << "floor(20 x 0.04) + 3 orbs and the coins' one";
        for (CInstance* bow : game.InstancesOf("bow_item_ob"))
            Remove(bow);
    }
}

TEST_F(SwoopingFlier, RedCopiesAppearAtRingEntries4_8And12) {
    PlayerAt(320, 300);
    Spawn(obj_NSenemy_0_032, 320, 100);
    std::vector<size_t> copies;
    for (int32_t update = 1; update <= 13; ++update) {
        // Cleared before each frame, so the count below is of one frame's drawing and not a
        // running total.
        game.calls.clear();
        game.Frame();
        size_t red = 0;
        for (const std::string& call : Calls("draw_sprite_ext"))
            red += call.find(",255,") != std::string::npos;
        copies.push_back(red);
    }
    // Index i holds update i + 1: the counts rise at indices 3, 7 and 11, which are updates 4, 8
    // and 12.
    EXPECT_EQ(copies, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
}

} // namespace
