// The boomerang walker NSenemy_0_038 and its returning shot NSenemy_0_042 on
// the generated game: the distance it keeps, the height band of its throw,
// the shot's start, turn and catch, the hum's loudness, the shot taken
// along at its death, its seeded resistance and the sword on every 20th
// kill.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

// Puts the walker one step before a decision by writing its timers, runs that step and reads what
// it chose. Walker and shot are linked both ways: the shot holds its thrower in master_ob, and the
// walker holds the shot in bullet_ob until the catch sets it to -1 and clears attack_on. A dir of
// 1 means facing left and -1 facing right. Tests about things made at a death compare the instance
// log from a mark taken just before the hit.
constexpr double kRestY = 256; // the feet (y + 32) on the floor of rows 9 and 10

class BoomerangWalker : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    // The 0 skips the destroy event, so clearing up between cases does not set off what a death
    // would.
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
    // A walker on the floor, settled for one step.
    CInstance* Standing(double x) {
        CInstance* e = Spawn(obj_NSenemy_0_038, x, kRestY);
        game.Frame();
        return e;
    }
    // The cycle timer one step before `mark` + its random part.
    void BeforeMark(CInstance* e, double mark) { Put(e, "system_count", mark + Of(e, "system_random") - 1); }
    // A walker that throws in its next step.
    CInstance* Throwing(double x, double facing) {
        CInstance* e = Standing(x);
        Put(e, "attack_on", 1);
        // The throw comes at 50, which the next step reaches.
        Put(e, "attack_count", 49);
        Put(e, "dir", facing);
        Put(e, "image_xscale", facing);
        return e;
    }
    CInstance* Shot() {
        const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_042");
        return shots.empty() ? nullptr : shots.front();
    }
};

TEST_F(BoomerangWalker, KeepsItsDistanceOf192) {
    Floor(9, 10);
    struct Case {
        double away;
        double left, right;
    };
    // She stands to the left, so right_move backs away from her and left_move closes in. Only
    // exactly 192 leaves it standing; one pixel either way makes it move.
    for (const Case& c : {Case{192, 0, 0}, Case{191, 0, 1}, Case{193, 1, 0}}) {
        SCOPED_TRACE(c.away);
        CInstance* e = Standing(320);
        PlayerAt(320 - c.away, kRestY);
        BeforeMark(e, 30);
        game.Frame();
        EXPECT_EQ(Of(e, "left_move"), c.left);
        EXPECT_EQ(Of(e, "right_move"), c.right);
        EXPECT_EQ(Of(e, "dir"), 1) << "turned to her";
        Remove(e);
    }
}

TEST_F(BoomerangWalker, ThrowsOnlyWithHerMiddleWithin128OfItsHeight) {
    Floor(9, 10);
    struct Case {
        double middle; // her _y - 32 from the walker's y
        double attacks;
    };
    // Both limits are exclusive: 128 does not throw and 127.9 does, above as well as below.
    for (const Case& c : {Case{128, 0}, Case{127.9, 1}, Case{-128, 0}, Case{-127.9, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.middle);
        CInstance* e = Standing(320);
        // The + 32 cancels the height of her middle above her origin, so c.middle is the exact
        // difference being compared.
        PlayerAt(320 - 192, kRestY + c.middle + 32);
        BeforeMark(e, 150);
        game.Frame();
        EXPECT_EQ(Of(e, "attack_on"), c.attacks);
        EXPECT_EQ(Of(e, "system_count"), 0) << "a new cycle either way";
        Remove(e);
    }
}

TEST_F(BoomerangWalker, TheShotLeavesAheadTurnsTwoDegreesAStepAndIsCaughtAfter60) {
    Floor(9, 10);
    struct Case {
        double facing, setDir;
    };
    for (const Case& c : {Case{1, -90}, Case{-1, 90}}) {
        SCOPED_TRACE(c.facing);
        // She stands 150 pixels ahead of it, on the side it faces, so it has no reason to turn
        // round.
        PlayerAt(320 - 150 * c.facing, kRestY - 40);
        CInstance* e = Throwing(320, c.facing);
        game.Frame();
        CInstance* shot = Shot();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(Of(shot, "set_dir"), c.setDir);
        EXPECT_EQ(Of(shot, "x"), 320 - 20 * c.facing);
        EXPECT_EQ(Of(shot, "y"), kRestY + 7);
        EXPECT_EQ(Of(shot, "master_ob"), e->id);
        const int32_t shotId = shot->id;
        double before = Of(shot, "set_dir");
        game.Frame();
        // The raw difference may be near 360 when the heading wraps: from -90 to 268 it is 358,
        // and the shorter way round is 360 - 358 = 2.
        const double turn = std::fmod(std::fabs(Of(shot, "set_dir") - before), 360);
        EXPECT_NEAR(std::min(turn, 360 - turn), 2, 1e-9) << "the heading wraps into 0 to 360 as it turns";
        // Starts at 1 for the frame already run above. The limit of 300 ends the loop if the shot
        // is never caught.
        int32_t flown = 1;
        double lastCount = 0;
        while (game.Find(shotId) != nullptr && flown < 300) {
            // Read before each frame, so at the end it holds the shot's count going into the step
            // that caught it.
            lastCount = Of(game.Find(shotId), "move_count");
            game.Frame();
            ++flown;
        }
        EXPECT_EQ(Of(e, "attack_on"), 0) << "caught";
        EXPECT_EQ(Of(e, "bullet_ob"), -1);
        EXPECT_GE(lastCount, 60);
        Remove(e);
    }
}

TEST_F(BoomerangWalker, TheHumIsAtMost96AndSilentFrom600) {
    struct Case {
        double distance, volume;
    };
    // The volume falls in a straight line, 96 x (1 - distance / 600): 300 pixels give 48. Beyond
    // 600 it stays at 0 and does not go negative.
    for (const Case& c : {Case{0, 96}, Case{300, 48}, Case{600, 0}, Case{700, 0}}) {
        SCOPED_TRACE(c.distance);
        CInstance* shot = Spawn(obj_NSenemy_0_042, 320, 180);
        // Without speed the shot stays put, so the distance is exactly the one in the case.
        Put(shot, "set_speed", 0);
        PlayerAt(320 + c.distance, 180);
        // Cleared so that a value left by the case before cannot pass for this one.
        Put(n.audio, "volume_1515", 0);
        game.Frame();
        EXPECT_NEAR(Of(n.audio, "volume_1515"), c.volume, 1e-9);
        Remove(shot);
    }
}

TEST_F(BoomerangWalker, KilledWithItsShotOutItTakesTheShotAlong) {
    Floor(9, 10);
    PlayerAt(100, kRestY);
    CInstance* e = Throwing(320, 1);
    game.Frame();
    // Ten more steps keep the shot well short of the 60 it flies before a catch, so it is surely
    // out when the walker dies.
    for (int32_t step = 0; step < 10; ++step)
        game.Frame();
    CInstance* shot = Shot();
    ASSERT_NE(shot, nullptr);
    const int32_t shotId = shot->id;
    // Noted before the hit, as the shot is gone afterwards. The effect must appear at exactly this
    // place, one depth in front of it.
    const double sx = Of(shot, "x"), sy = Of(shot, "y"), depth = Of(shot, "depth");
    game.LogInstances({"sprite_index"});
    const size_t mark = game.instanceLog.size();
    Hit(e, 100, 0);
    game.Frame();
    EXPECT_EQ(game.Find(shotId), nullptr);
    int32_t effects = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(mark))
        if (r.created && r.object == "total_effect_ob" && r.x == sx && r.y == sy) {
            ++effects;
            EXPECT_EQ(r.depth, depth - 1);
            EXPECT_EQ(r.values[0], "sprite_index=421");
        }
    EXPECT_EQ(effects, 1);
}

TEST_F(BoomerangWalker, TheSixthResistanceFallsByBandsOfThePlace) {
    struct Case {
        double xy, entry;
    };
    // With y at 0 the place is x alone. The pairs 92 and 93, and 184 and 185, sit on either side
    // of a change, so a limit shifted by one shows.
    for (const Case& c : {Case{0, 10}, Case{92, 10}, Case{93, 9}, Case{184, 9}, Case{185, 8}, Case{277, 7},
                          Case{359, 7}}) {
        SCOPED_TRACE(c.xy);
        CInstance* e = Spawn(obj_NSenemy_0_038, c.xy, 0);
        EXPECT_EQ(Of(e, "attri_array", 5), c.entry);
        Remove(e);
    }
}

TEST_F(BoomerangWalker, DropsSwordNineteenOnEvery20thKill) {
    // The count is that of the kills before this one: 19 makes it the 20th and 39 the 40th, while
    // 18 and 40 make it the 19th and the 41st, which drop nothing.
    for (const double kills : {18.0, 19.0, 39.0, 40.0}) {
        SCOPED_TRACE(kills);
        Put(n.player, "enemy_des_count", kills);
        CInstance* e = Spawn(obj_NSenemy_0_038, 320, 150);
        game.LogInstances({"item_number"});
        const size_t mark = game.instanceLog.size();
        Hit(e, 100, 0);
        game.Frame();
        int32_t swords = 0, markers = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
            if (r.created && r.object == "sword_item_ob") {
                ++swords;
                EXPECT_EQ(r.values[0], "item_number=19");
            }
            markers += r.created && r.object == "mini_status";
        }
        EXPECT_EQ(swords, kills == 19 || kills == 39 ? 1 : 0);
        EXPECT_EQ(markers, 1);
        // Swords are taken away so that none is left lying about when the next case runs.
        for (CInstance* sword : game.InstancesOf("sword_item_ob"))
            Remove(sword);
    }
}

} // namespace
