// The big pouncing runner NSenemy_0_036 on the generated game: its seeded
// resistance, the pounce's crouch and hop with its dash, a dash into a wall
// that stays put, and its death with the big explosion and never a weapon.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

constexpr double kRestY = 240; // the feet (y + 48) on the floor of rows 9 and 10

class BigPouncer : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
    // A runner standing on the floor that starts a pounce in its next step.
    CInstance* Pouncing(double x) {
        CInstance* e = Spawn(obj_NSenemy_0_036, x, kRestY);
        game.Frame();
        Put(e, "attack_on", 1);
        Put(e, "attack_count", 0);
        return e;
    }
};

TEST_F(BigPouncer, TheSixthResistanceFollowsThePlace) {
    struct Case {
        double x, y;
        double entry;
    };
    for (const Case& c : {Case{100, 100, 7}, Case{300, 100, 5}, Case{0, 0, 5}, Case{50, 50, 6}}) {
        SCOPED_TRACE(c.x + c.y);
        CInstance* e = Spawn(obj_NSenemy_0_036, c.x, c.y);
        EXPECT_EQ(Of(e, "attri_array", 5), c.entry);
        EXPECT_EQ(Of(e, "temp_attri_array", 5), c.entry);
        Remove(e);
    }
}

TEST_F(BigPouncer, ThePounceCrouches34StepsAndHopsInThe35thAtFourTimesItsWalk) {
    Floor(9, 10);
    PlayerAt(200, kRestY);
    CInstance* e = Pouncing(320);
    Put(e, "dir", 1); // she is on its left
    game.LogInstances({"sprite_index"});
    const size_t mark = game.instanceLog.size();
    std::vector<double> xs = {Of(e, "x")};
    for (int32_t step = 1; step <= 36; ++step) {
        game.Frame();
        xs.push_back(Of(e, "x"));
        if (step <= 34) {
            ASSERT_EQ(Of(e, "image_index"), 0) << step;
            ASSERT_EQ(Of(e, "y"), kRestY) << step;
        }
    }
    EXPECT_EQ(Of(e, "image_index"), 1);
    EXPECT_EQ(xs[34], 320) << "no dash before the hop";
    EXPECT_EQ(xs[35], 320 - 8) << "the hop's step dashes 4 x 2 to the left";
    EXPECT_EQ(xs[36], 320 - 16);
    EXPECT_EQ(Of(e, "knockback_dir"), 1);
    EXPECT_LT(Of(e, "y"), kRestY);
    int32_t dust = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(mark))
        if (r.created && r.object == "total_effect_ob") {
            ++dust;
            EXPECT_EQ(r.x, 320 + 32);
            EXPECT_EQ(r.y, kRestY + 48);
        }
    EXPECT_EQ(dust, 1);
}

TEST_F(BigPouncer, ADashIntoAWallStaysPut) {
    Floor(9, 10);
    SetTile(m_tiles, 8, 6, 1); // a wall square at x 256-287, y 192-223
    SetTile(m_tiles, 8, 7, 1);
    SetTile(m_tiles, 8, 8, 1);
    PlayerAt(100, kRestY);
    CInstance* e = Spawn(obj_NSenemy_0_036, 296, kRestY); // its left side (x - 8) at the wall's face
    game.Frame();
    Put(e, "left_dash", 1);
    const double x = Of(e, "x");
    for (int32_t step = 0; step < 5; ++step) {
        game.Frame();
        EXPECT_EQ(Of(e, "x"), x) << step;
    }
}

TEST_F(BigPouncer, DiesWithTheBigExplosionTheMarkerAndOrbsButNoWeapon) {
    game.Inert("bomb_maker");
    for (const double kills : {14.0, 19.0, 24.0}) {
        SCOPED_TRACE(kills);
        Put(n.player, "enemy_des_count", kills);
        CInstance* e = Spawn(obj_NSenemy_0_036, 320, 150);
        game.LogInstances({"is_big", "is_coin"});
        const size_t mark = game.instanceLog.size();
        Hit(e, 1000, 0);
        game.Frame();
        int32_t bombs = 0, markers = 0, orbs = 0, coins = 0, weapons = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
            if (!r.created) continue;
            if (r.object == "bomb_maker") {
                ++bombs;
                EXPECT_EQ(r.values[0], "is_big=1");
            }
            markers += r.object == "mini_status" && r.depth == -500;
            orbs += r.object == "mp_get_ob";
            coins += r.object == "mp_get_ob" && r.values[1] == "is_coin=12";
            weapons += r.object == "sword_item_ob" || r.object == "bow_item_ob";
        }
        EXPECT_EQ(bombs, 1);
        EXPECT_EQ(markers, 1);
        EXPECT_EQ(orbs, 5) << "floor(37 x 0.04) + 3 orbs and the coins' one";
        EXPECT_EQ(coins, 1);
        EXPECT_EQ(weapons, 0);
        for (CInstance* b : game.InstancesOf("bomb_maker"))
            Remove(b);
    }
}

} // namespace
