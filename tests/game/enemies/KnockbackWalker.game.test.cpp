// The distance-keeping walker NSenemy_0_039 and its knock-back shot
// NSenemy_0_040 on the generated game: its walk away from a heroine at its
// own x, where the shot leaves it, the shot's knock-back side and picture
// angle, its terrain test 6 pixels ahead of each 10-pixel step, and the bow
// on every 25th kill.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

constexpr double kRestY = 256; // the feet (y + 32) on the floor of rows 9 and 10

class KnockbackWalker : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
    // A walker that has run one frame, so its random part is set and the tests can override its
    // counts afterwards.
    CInstance* Standing(double x) {
        CInstance* e = Spawn(obj_NSenemy_0_039, x, kRestY);
        game.Frame();
        return e;
    }
};

TEST_F(KnockbackWalker, AHeroineAtItsOwnXSendsItTowardsMinusX) {
    Floor(9, 10);
    PlayerAt(320, kRestY);
    CInstance* e = Standing(320);
    // One short of 30 plus its random part, so the next frame is the one that chooses the
    // direction.
    Put(e, "system_count", 30 + Of(e, "system_random") - 1);
    game.Frame();
    EXPECT_EQ(Of(e, "left_move"), 1);
    EXPECT_EQ(Of(e, "right_move"), 0);
    EXPECT_EQ(Of(e, "dir"), -1);
}

TEST_F(KnockbackWalker, TheShotLeaves38PixelsInFront8AboveOneDepthNearer) {
    Floor(9, 10);
    // A facing of 1 looks towards minus x, so she is put at x 20 for it and at 620 for -1.
    for (const double facing : {1.0, -1.0}) {
        SCOPED_TRACE(facing);
        PlayerAt(320 - 300 * facing, kRestY);
        CInstance* e = Standing(320);
        Put(e, "attack_on", 1);
        // The 40th step of the attack shoots, so the next frame has to be it.
        Put(e, "attack_count", 39);
        game.LogInstances();
        const size_t mark = game.instanceLog.size();
        // Cleared first, so the 1 found after the frame is the request made by this shot.
        Put(n.audio, "loop_audio_1501", 0);
        game.Frame();
        int32_t shots = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(mark))
            if (r.created && r.object == "NSenemy_0_040") {
                ++shots;
                // In front means against the sign of the facing: x 282 for 1 and 358 for -1.
                EXPECT_EQ(r.x, 320 - 38 * facing);
                EXPECT_EQ(r.y, kRestY - 8);
                EXPECT_EQ(r.depth, Of(e, "depth") - 1);
            }
        EXPECT_EQ(shots, 1);
        EXPECT_EQ(Of(n.audio, "loop_audio_1501"), 1);
        for (CInstance* shot : game.InstancesOf("NSenemy_0_040")) {
            EXPECT_EQ(Of(shot, "set_dir"), -90 * facing);
            Remove(shot);
        }
        Remove(e);
    }
}

TEST_F(KnockbackWalker, TheShotKnocksHerTheWayItFlies) {
    struct Case {
        double setDir, knockback, angle;
    };
    // A direction of -90 flies towards minus x and gives side 1, its opposite gives -1, and
    // straight down gives no side. The picture angle is the direction minus 90, with no wrapping:
    // -90 becomes -180.
    for (const Case& c : {Case{-90, 1, -180}, Case{90, -1, 0}, Case{0, 0, -90}}) {
        SCOPED_TRACE(c.setDir);
        CInstance* shot = Spawn(obj_NSenemy_0_040, 320, 150);
        Put(shot, "set_dir", c.setDir);
        game.Frame();
        EXPECT_EQ(Of(shot, "knockback_dir"), c.knockback);
        EXPECT_EQ(Of(shot, "image_angle"), c.angle);
        EXPECT_EQ(Of(shot, "super_knockback"), 1);
        Remove(shot);
    }
}

TEST_F(KnockbackWalker, TheShotMeetsTerrainSixPixelsAheadOfEachStep) {
    Floor(9, 10);
    SetTile(m_tiles, 8, 4, 1); // x 256 to 287
    // Held inert so that the break picture stays as it was created.
    game.Inert("zeva_knife_deseffect");
    CInstance* shot = Spawn(obj_NSenemy_0_040, 200, 150);
    Put(shot, "set_dir", 90);
    const int32_t id = shot->id;
    game.LogInstances({"sprite_index", "image_angle"});
    game.calls.clear();
    int32_t broke = 0;
    // From 200 the shot stands at 210, 220, 230, 240 and 250 after steps 1 to 5. The bound of 8
    // steps leaves broke at 0 if it flies through the wall.
    for (int32_t step = 1; step <= 8 && broke == 0; ++step) {
        game.Frame();
        if (game.Find(id) == nullptr) broke = step;
    }
    EXPECT_EQ(broke, 5) << "at 250 the point 256 is solid; at 240 the point 246 was not";
    int32_t images = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(0))
        if (r.created && r.object == "zeva_knife_deseffect") {
            ++images;
            EXPECT_EQ(r.x, 250);
            EXPECT_EQ(r.y, 150);
            // The values stand in the order of the names given to LogInstances: sprite_index
            // first, then image_angle.
            EXPECT_EQ(r.values[0], "sprite_index=129");
            EXPECT_EQ(r.values[1], "image_angle=0");
        }
    EXPECT_EQ(images, 1);
}

TEST_F(KnockbackWalker, DropsBowTwelveOnEvery25thKill) {
    // The kill itself raises the count before it is tested, so 24 becomes 25 and 49 becomes 50 and
    // both drop a bow. 23 and 50 become 24 and 51 and drop none, which checks the count on either
    // side.
    for (const double kills : {23.0, 24.0, 49.0, 50.0}) {
        SCOPED_TRACE(kills);
        Put(n.player, "enemy_des_count", kills);
        CInstance* e = Spawn(obj_NSenemy_0_039, 320, 150);
        game.LogInstances({"item_number"});
        const size_t mark = game.instanceLog.size();
        // Enough damage to kill it in one hit, so the drops appear in the next frame.
        Hit(e, 130, 0);
        game.Frame();
        int32_t bows = 0, orbs = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
            if (r.created && r.object == "bow_item_ob") {
                ++bows;
                EXPECT_EQ(r.values[0], "item_number=12");
            }
            // The condition counts as 1 or 0, so this adds up the orbs.
            orbs += r.created && r.object == "mp_get_ob";
        }
        EXPECT_EQ(bows, kills == 24 || kills == 49 ? 1 : 0);
        EXPECT_EQ(orbs, 5) << "floor(30 x 0.04) + 3 orbs and the coins' one";
        // The bows are taken away so that none is left standing for the next kill count.
        for (CInstance* bow : game.InstancesOf("bow_item_ob"))
            Remove(bow);
    }
}

} // namespace
