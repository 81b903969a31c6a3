// The shot hit procedure, driven through the wind and fire shots (and one
// marker-form row run directly), and the shots' own flight: the first-step
// hit, the wall, the drawing angle and the trail sparks.
#include "SpiritFixture.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_cells.h"

namespace {

using vsl::Real;

// A wind shot made at (300, 200) flying right has its circle about
// (304, 200) in its first step; atk_power 5, player_level 3, atk_plus 1
// make a neutral hit of 4.
class ShotHit : public SpiritTest {
protected:
    // Direction 90 is rightward here and -90 leftward; Shot sets the drawing angle to the
    // direction less 90, so this one starts at angle 0.
    CInstance* ShotAt(double x = 300, double y = 200) { return Shot(x, y, 90); }
    std::vector<CInstance*> Numbers() { return game.InstancesOf("counter_object"); }
};

TEST_F(ShotHit, TwoEnemiesBothTakeFullDamageAndTheShotIsSpentOnce) {
    // The enemies stand 10 pixels above and 14 below the line of flight, both within reach of the
    // circle in the first step.
    CInstance* a = Foe(320, 190);
    CInstance* b = Foe(320, 214);
    CInstance* s = ShotAt();
    game.Frames(1);
    // The damage of 4 is neither shared nor used up by the first enemy: both go from 100 to 96,
    // with a number and an impact for each.
    EXPECT_DOUBLE_EQ(Of(a, "enemy_hp"), 96);
    EXPECT_DOUBLE_EQ(Of(b, "enemy_hp"), 96);
    const auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 2u);
    for (CInstance* c : numbers)
        EXPECT_DOUBLE_EQ(Of(c, "counter_val"), 4);
    EXPECT_EQ(Count("impact_effect"), 2u);
    EXPECT_FALSE(Alive(s));
    // total_effect_ob can carry other sprites, so the shot's end is counted by sprite 452. It must
    // appear once although two enemies were hit.
    size_t ends = 0;
    for (CInstance* e : game.InstancesOf("total_effect_ob"))
        if (Of(e, "sprite_index") == 452) ++ends;
    EXPECT_EQ(ends, 1u);
    EXPECT_DOUBLE_EQ(Of(a, "damage_type"), 8);
    EXPECT_DOUBLE_EQ(Of(a, "dmage_shockwave"), 6);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_03"), 1);
}

TEST_F(ShotHit, TheAttributeEntryScalesTheDamage) {
    struct Case {
        double entry, hp;
        bool fire;
    };
    // The neutral 4 is scaled by entry / 5: entry 3 takes 2.4 and leaves 97.6, entry 10 takes 8
    // and leaves 92, entry 0 takes nothing.
    for (const Case c :
         {Case{0, 100, false}, {10, 92, false}, {3, 97.6, false}, {5, 96, false}, {10, 92, true}}) {
        CInstance* e = Foe(320, 200);
        // Changes one entry of an otherwise neutral enemy: index 1 for the fire shot, 2 for the
        // wind shot. A shot reading the wrong index would find 5 there and take 4.
        game.Set(e, "attri_array", Real(c.entry), c.fire ? 1 : 2);
        // Cleared for each case, because the entry 0 case sets it to 1 and the later ones expect
        // 0.
        Put(n.audio, "loop_audio_1006", 0);
        CInstance* s = Shot(300, 200, 90, c.fire);
        game.Frames(1);
        EXPECT_NEAR(Of(e, "enemy_hp"), c.hp, 1e-9) << "entry " << c.entry;
        // The shot is spent even on an enemy that takes no damage; a status object then appears in
        // place of the number.
        EXPECT_FALSE(Alive(s)) << "entry " << c.entry;
        EXPECT_DOUBLE_EQ(Of(e, "damage_type"), 8);
        const bool none = c.entry == 0;
        EXPECT_EQ(Count("mini_status_ob"), none ? 1u : 0u) << "entry " << c.entry;
        EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_1006"), none ? 1 : 0);
        EXPECT_EQ(Numbers().size(), none ? 0u : 1u);
        for (const char* made : {"mini_status_ob", "counter_object", "impact_effect"})
            for (CInstance* i : game.InstancesOf(made))
                B("instance_destroy", {Real(i->id)});
        B("instance_destroy", {Real(e->id)});
        game.Frames(1);
    }
}

TEST_F(ShotHit, SevenAndAHalfIsNotRounded) {
    Put(n.player, "atk_power", 10);
    Put(n.gauge, "player_level", 5);
    CInstance* e = Foe(320, 200);
    ShotAt();
    game.Frames(1);
    // Half the sum of attack power and level fits both figures: (5 + 3) / 2 = 4 with the fixture's
    // values and (10 + 5) / 2 = 7.5 here. The half point must survive in the hit points and in the
    // number shown.
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 92.5);
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_DOUBLE_EQ(Of(Numbers()[0], "counter_val"), 7.5);
}

TEST_F(ShotHit, PassedOverEnemiesDoNotStopTheShot) {
    struct Case {
        const char* what;
        double invincible;
        bool swordOnly;
    };
    for (const Case c : {Case{"invincible 2", 2, false}, {"sword_only 0", 0, true}}) {
        CInstance* e = Foe(320, 200);
        Put(e, "invincible", c.invincible);
        // The value is 0, yet the enemy is passed over: having the field at all is what counts.
        if (c.swordOnly) Put(e, "sword_only", 0);
        CInstance* s = ShotAt();
        game.Frames(1);
        EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100) << c.what;
        EXPECT_TRUE(Alive(s)) << c.what;
        B("instance_destroy", {Real(s->id)});
        B("instance_destroy", {Real(e->id)});
        game.Frames(1);
    }
    CInstance* one = Foe(320, 200);
    // Value 1 does not protect against these shots; the case above needed 2.
    Put(one, "invincible", 1);
    ShotAt();
    game.Frames(1);
    EXPECT_DOUBLE_EQ(Of(one, "enemy_hp"), 96);
}

TEST_F(ShotHit, AnOriginOnTheViewsEdgeIsHitOneBeyondIsNot) {
    CInstance* edge = Foe(640, 100);
    // One pixel past the right edge at 640. The two pairs fly at heights 100 and 260, so neither
    // shot can reach the other's enemy, and both start 20 pixels short of their own.
    CInstance* beyond = Foe(641, 260);
    Shot(620, 100, 90);
    Shot(621, 260, 90);
    game.Frames(1);
    EXPECT_DOUBLE_EQ(Of(edge, "enemy_hp"), 96);
    EXPECT_DOUBLE_EQ(Of(beyond, "enemy_hp"), 100);
}

TEST_F(ShotHit, MarkerFormHitsOncePerSerialAndLeavesNoList) {
    CInstance* e = Foe(320, 200);
    CInstance* s = ShotAt();
    Put(s, "serial_number", 7);
    game::spirit::ShotHitRow row = game::spirit::SpiritShotRow(320, 200, 2);
    row.marker = &game::weapons::attack_hit00;
    row.markerName = "attack_hit00";
    // The procedure is called directly four times below, and the number of live lists must end
    // where it began, also for the calls that hit nothing.
    const int32_t lists = LiveLists();
    Ev ev(s, s);
    // The first call hits and writes serial 7 into the enemy's attack_hit00. The next two find
    // their own serial there and pass it over, until serial 8 makes a new hit possible.
    for (int i = 0; i < 3; ++i)
        game::spirit::ShotHit(ev, row);
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 96);
    EXPECT_DOUBLE_EQ(Of(e, "attack_hit00"), 7);
    Put(s, "serial_number", 8);
    game::spirit::ShotHit(ev, row);
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 92);
    EXPECT_EQ(LiveLists(), lists);
}

TEST_F(ShotHit, AShotFlyingLeftIsTurnedAndSparksInItsFirstStep) {
    CInstance* s = Shot(300, 200, -90);
    const size_t sparks = Count("player_bullet_effect2");
    game.Frames(1);
    EXPECT_NEAR(Of(s, "x"), 296, 1e-9);
    EXPECT_NEAR(Of(s, "y"), 200, 1e-9);
    // The angle is the direction less 90: -90 - 90 = -180. The shot has moved 4 pixels left in the
    // same step.
    EXPECT_DOUBLE_EQ(Of(s, "image_angle"), -180);
    EXPECT_EQ(Count("player_bullet_effect2"), sparks + 1);
}

TEST_F(ShotHit, AWallStopsTheShotOneStepLater) {
    // A wall from x 416: the shot's point at 300 + 4N turns solid in step 29.
    const double tiles = Tiles(20, 12);
    for (int32_t r = 0; r < 12; ++r)
        SetTile(tiles, 13, r, 1);
    // Made after the tiles, because Shot hands the tile map over only if m_tiles is already set.
    CInstance* s = ShotAt(300, 200);
    int gone = -1;
    for (int i = 1; i <= 40 && gone < 0; ++i) {
        game.Frames(1);
        if (!Alive(s)) gone = i;
    }
    // 300 + 4 x 29 = 416, the first x inside tile column 13 of 32 pixel tiles. The shot gets there
    // in step 29 and is removed in step 30.
    EXPECT_EQ(gone, 30);
}

} // namespace
