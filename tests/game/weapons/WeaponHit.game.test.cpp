// The weapon hit resolution, driven through the sword swing: which enemies
// a swing hurts (invincibility, the repeat guard, the view), the damage by
// element and resistance, and the feedback (sounds, rumble, pop-ups, the
// status panel), with no list left behind.
#include "WeaponFixture.h"

namespace {

using vsl::Real;

// A swing made at (300, 200) facing right has, from its second step on,
// lanes at y 180, 200 and 220 from x 240 to 414; base damage (5 + 5) x 1.
constexpr double kSwingX = 300, kSwingY = 200;

// The tests follow one pattern: place an enemy and a swing, change what the hit reads, step two
// frames, then compare the hit points. An enemy starts at 100, so one plain hit leaves 90.
class WeaponHit : public WeaponTest {
protected:
    // One swing at an enemy at (x, y), run through its first hit test.
    CInstance* SwingAt(double x, double y = kSwingY) {
        // No frame is stepped here, so a caller can still change the enemy, its resistances or the
        // globals before the hit is worked out.
        CInstance* e = Enemy(x, y);
        Swing(kSwingX, kSwingY, 0);
        return e;
    }
    // The array made by Enemy has seven entries of 5, the neutral value, so entries not named here
    // keep a factor of 1. An index must stay within 0 to 6.
    void Resistances(CInstance* e, std::initializer_list<std::pair<int32_t, double>> entries) {
        for (auto [index, value] : entries)
            game.Set(e, "attri_array", Real(value), index);
    }
};

TEST_F(WeaponHit, InvincibilityUpToOneIsHit) {
    for (auto [invincible, hp] : {std::pair{0.0, 90.0}, {1.0, 90.0}, {2.0, 100.0}, {3.0, 100.0}}) {
        CInstance* e = SwingAt(350);
        // Set after SwingAt, because Enemy itself writes 0 to this variable.
        Put(e, "invincible", invincible);
        game.Frames(2);
        EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), hp) << "invincible " << invincible;
        // The enemy is removed and time passes before the next case: a swing still active would
        // hit the next enemy too and turn its 90 into 80.
        B("instance_destroy", {Real(e->id)});
        game.Frames(12);
    }
}

TEST_F(WeaponHit, ViewTestIsStrictOnTheWidenedEdge) {
    View(400, 0);
    // The boxes reach 16 either way: y 170 covers 154 to 186 and meets the lane at 180, y 230
    // covers 214 to 246 and meets the one at 220. Both are within reach, so x 390 against 391
    // alone decides.
    CInstance* outside = SwingAt(390, 170);
    CInstance* inside = Enemy(391, 230);
    game.Frames(2);
    EXPECT_DOUBLE_EQ(Of(outside, "enemy_hp"), 100);
    EXPECT_DOUBLE_EQ(Of(inside, "enemy_hp"), 90);
}

TEST_F(WeaponHit, TwoLanesAndLaterStepsHitOnce) {
    // At y 210 the box covers 194 to 226 and is crossed by the lanes at 200 and 220; a hit per
    // lane would leave 80.
    CInstance* e = SwingAt(350, 210);
    game.Frames(6);
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 90);
    // This 100 is the stage count that SetUp writes, stored as the mark of the swing, and not hit
    // points.
    EXPECT_DOUBLE_EQ(Of(e, "attack_hit00"), 100);
}

TEST_F(WeaponHit, OutOfViewIsMarkedAndSparedByThatSwing) {
    View(400, 0);
    CInstance* e = SwingAt(350);
    game.Frames(2);
    EXPECT_DOUBLE_EQ(Of(e, "attack_hit00"), 100);
    // The enemy is in view again while the swing goes on, but the mark already carries this
    // swing's count, so it is not tested anew.
    View(0, 0);
    game.Frames(4);
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100);
}

TEST_F(WeaponHit, NoElementUsesNoFactorAndTheFireGauge) {
    Put(n.gauge, "dice_D", 2);
    Put(n.gauge, "dice_E", 1);
    Put(n.gauge, "atk_plus", 1.5);
    CInstance* e = SwingAt(350);
    // A zero here would cancel the damage if the entry were read. Instead (5 + 5) x 1.5 = 15 is
    // taken from 100, and the sound follows dice_E at 1 rather than dice_D at 2.
    game.Set(e, "attri_array", Real(0), 1);
    game.Frames(2);
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 85);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_03m"), 1);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_03b"), 0);
}

TEST_F(WeaponHit, ResistanceScalesTheDamage) {
    struct Case {
        double element, extra;
        std::initializer_list<std::pair<int32_t, double>> entries;
        double hp;
    };
    // The factor is the entry divided by 5: 10 doubles the damage to 20, 7 gives 14, 0 gives none.
    // Element 0 reads index 2, element 1 reads index 1, and the extra element 3 reads index 3. The
    // last case shows that a high entry of another element is ignored.
    const Case cases[] = {{0, -1, {{2, 10}}, 80},          {1, -1, {{1, 7}}, 86},
                          {0, 3, {{2, 5}, {3, 10}}, 80},   {1, 3, {{1, 5}, {3, 0}}, 100},
                          {0, -1, {{1, 10}, {2, 5}}, 90}};
    for (const Case& c : cases) {
        game.SetGlobal("attribute", Real(c.element));
        Put(n.player, "sw_extra_attri", c.extra);
        CInstance* e = SwingAt(350);
        Resistances(e, c.entries);
        game.Frames(2);
        EXPECT_NEAR(Of(e, "enemy_hp"), c.hp, 1e-9) << "element " << c.element << " extra " << c.extra;
        B("instance_destroy", {Real(e->id)});
        game.Frames(12);
    }
}

TEST_F(WeaponHit, ImmuneHitMakesThePopUpButNoFeedback) {
    CInstance* panel = Make(obj_enemy_status_ob, 0, 0);
    game.SetGlobal("attribute", Real(0));
    CInstance* e = SwingAt(350);
    game.Set(e, "attri_array", Real(0), 2);
    // Logging starts once the panel, the enemy and the swing exist, so the list below holds what
    // the hit itself creates.
    game.LogInstances();
    game.Frames(2);
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_1006"), 1);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_03s"), 0);
    EXPECT_DOUBLE_EQ(Of(e, "damage_flash"), 1);
    EXPECT_DOUBLE_EQ(Of(e, "dmage_shockwave"), 6);
    EXPECT_DOUBLE_EQ(Of(e, "damage_type"), 1);
    EXPECT_EQ(game::scripts::IdOf(game.Get(panel, "enemy")), e->id);
    std::vector<std::string> made;
    for (const auto& r : game.instanceLog)
        if (r.created) made.push_back(r.object + "@" + std::to_string(static_cast<int32_t>(r.depth)));
    EXPECT_EQ(made, std::vector<std::string>{"mini_status_ob@-500"});
}

TEST_F(WeaponHit, HitLevelsChooseSoundAndRumble) {
    struct Case {
        double level;
        const char* sound;
        double count, strength;
    };
    // Up to level 2 the count is -7 + level and the strength 0.5 + 0.25 x level. Level 3 gives
    // neither sound nor rumble, yet the damage stays 10.
    const Case cases[] = {{0, "loop_audio_03s", -7, 0.5},
                          {1, "loop_audio_03m", -6, 0.75},
                          {2, "loop_audio_03b", -5, 1},
                          {3, nullptr, 0, 0}};
    for (const Case& c : cases) {
        // Sounds and rumble stay set from the case before, so they are cleared, or level 3 would
        // seem to give feedback.
        for (const char* sound : {"loop_audio_03s", "loop_audio_03m", "loop_audio_03b"})
            Put(n.audio, sound, 0);
        Put(n.input, "gpd_shake", 0);
        Put(n.input, "gpd_shake_count", 0);
        Put(n.input, "gpd_shake_l_size", 0);
        Put(n.gauge, "dice_E", c.level);
        CInstance* e = SwingAt(350);
        game.Frames(2);
        for (const char* sound : {"loop_audio_03s", "loop_audio_03m", "loop_audio_03b"})
            EXPECT_DOUBLE_EQ(Of(n.audio, sound), c.sound != nullptr && std::string(sound) == c.sound ? 1 : 0)
                << "level " << c.level << " " << sound;
        EXPECT_DOUBLE_EQ(Of(n.input, "gpd_shake"), c.sound != nullptr ? 1 : 0) << "level " << c.level;
        EXPECT_DOUBLE_EQ(Of(n.input, "gpd_shake_count"), c.count) << "level " << c.level;
        EXPECT_DOUBLE_EQ(Of(n.input, "gpd_shake_l_size"), c.strength) << "level " << c.level;
        EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 90) << "level " << c.level;
        B("instance_destroy", {Real(e->id)});
        game.Frames(12);
    }
}

TEST_F(WeaponHit, DamageNumberCarriesTheDamageUnlessHidden) {
    for (bool hidden : {false, true}) {
        CInstance* e = SwingAt(350);
        game.SetGlobal("attribute", Real(1));
        game.Set(e, "attri_array", Real(7), 1);
        if (hidden) Put(e, "not_damage_counter", 1);
        game.LogInstances();
        // The second round would otherwise still find the first round's creations in the log.
        game.instanceLog.clear();
        game.Frames(2);
        std::vector<std::string> made;
        for (const auto& r : game.instanceLog)
            if (r.created) made.push_back(r.object);
        if (hidden) {
            EXPECT_EQ(made, std::vector<std::string>{"impact_effect"});
        } else {
            ASSERT_EQ(made, (std::vector<std::string>{"counter_object", "impact_effect"}));
            ASSERT_EQ(Count("counter_object"), 1u);
            EXPECT_NEAR(Num(game.Get(game.InstancesOf("counter_object")[0], "counter_val")), 14, 1e-9);
        }
        EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_03s"), 1);
        B("instance_destroy", {Real(e->id)});
        game.Frames(12);
    }
}

TEST_F(WeaponHit, OnlyEnemiesAreTouchedAndNoListOutlivesTheStep) {
    // It stands in the lanes with the enemies' sprite and hit points, so its object is what tells
    // it from an enemy.
    CInstance* other = Make(obj_magnet_ob, 360, kSwingY);
    Put(other, "sprite_index", kEnemySprite);
    Put(other, "enemy_hp", 100);
    CInstance* a = SwingAt(330);
    CInstance* b = Enemy(380, 220);
    const int32_t before = LiveLists();
    // Proves that the count notices a new list; without this the equality after the swing could
    // hold for a counter that sees nothing.
    const ScriptValue probe = B("ds_list_create", {});
    EXPECT_EQ(LiveLists(), before + 1);
    B("ds_list_destroy", {probe});
    game.Frames(2);
    EXPECT_EQ(LiveLists(), before);
    EXPECT_DOUBLE_EQ(Of(a, "enemy_hp"), 90);
    EXPECT_DOUBLE_EQ(Of(b, "enemy_hp"), 90);
    EXPECT_DOUBLE_EQ(Of(other, "enemy_hp"), 100);
    EXPECT_FALSE(vsl::Truthy(B("variable_instance_exists", {Real(other->id), vsl::Text("attack_hit00")})));
}

} // namespace
