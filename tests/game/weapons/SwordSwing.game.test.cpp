// The sword swing's three forms: the normal swing's single hitting step and
// its end, the big swing's arc, the thrown sword's flight, the downward
// thrust's bounce and the wind blades.
#include "WeaponFixture.h"

namespace {

using vsl::Real;

class SwordSwing : public WeaponTest {
protected:
    // The frames (counted from the swing's first step) in which an object
    // was created.
    std::vector<int32_t> CreatedAt(const char* object, int32_t first) {
        // Frame numbers are made relative to `first`, so a creation logged at `first` + 5 comes
        // out as 5. An object that was never created gives an empty list.
        std::vector<int32_t> out;
        for (const auto& r : game.instanceLog)
            if (r.created && r.object == object) out.push_back(r.frame - first);
        return out;
    }
};

TEST_F(SwordSwing, FirstTouchInTheThirdStepHitsAllThenNoneAndItEndsAtCountEleven) {
    CInstance* s = Swing(300, 200, 0);
    const int32_t id = s->id;
    // Two steps pass with nothing to touch, which puts the first touch in the third step, once the
    // enemies exist.
    game.Frames(2);
    CInstance* a = Enemy(350, 200);
    CInstance* b = Enemy(400, 180);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(a, "enemy_hp"), 90);
    EXPECT_DOUBLE_EQ(Of(b, "enemy_hp"), 90);
    EXPECT_DOUBLE_EQ(Of(s, "sprite_index"), 404);
    // Placed after the hitting step and close to where the first enemy was struck, so its full
    // health shows that the swing no longer hits, although it lives on for eight more steps.
    CInstance* late = Enemy(350, 220);
    game.Frames(8);
    EXPECT_DOUBLE_EQ(Of(late, "enemy_hp"), 100);
    ASSERT_NE(game.Find(id), nullptr);
    // 2 + 1 + 8 = 11 steps have run. The sword still exists at count 11, and the next frame
    // removes it.
    EXPECT_DOUBLE_EQ(Of(s, "count"), 11);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
}

TEST_F(SwordSwing, BigSwingSweepsItsArcAndHitsEachEnemyOnce) {
    for (double facing : {-1.0, 1.0}) {
        Put(n.vision, "image_xscale", facing);
        CInstance* e = Enemy(380, 198);
        CInstance* s = Swing(380, 198, 0, facing);
        // Set before the first frame, so that the swing's first step already runs in the big form.
        Put(s, "bigattack_mode", 1);
        for (int32_t k = 0; k <= 10; ++k) {
            game.Frame();
            // The arc covers 180 degrees in 11 steps of 18 degrees apart. Facing left it runs from
            // 30 to 210, facing right from 150 down to -30.
            EXPECT_NEAR(Of(s, "dir"), facing < 0 ? 30 + 18 * k : 150 - 18 * k, 1e-9) << "facing " << facing;
        }
        // The enemy stands at the swing's own position through the whole arc, yet loses 10 just
        // once.
        EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 90) << "facing " << facing;
        game.Frames(2);
        B("instance_destroy", {Real(e->id)});
    }
}

TEST_F(SwordSwing, ThrownSwordFliesOutPastHerHitsOnceAndComesBack) {
    PlayerAt(380, 198);
    CInstance* near = Enemy(440, 198);
    CInstance* far = Enemy(520, 198);
    CInstance* s = Swing(380, 198, 0);
    const int32_t id = s->id;
    Put(s, "throw_mode", 1);
    Put(s, "throw_image", 2);
    // Follows the way out until the speed turns negative, which is the way back. The limit of 24
    // steps keeps the loop from running forever, and the check inside stops the test before `s` is
    // read after its end.
    for (int32_t k = 0; k < 24 && Of(s, "throw_speed") >= 0; ++k) {
        game.Frame();
        ASSERT_NE(game.Find(id), nullptr) << "step " << k;
    }
    EXPECT_DOUBLE_EQ(Of(near, "enemy_hp"), 90);
    // At the turn the enemy 60 pixels out has taken one hit, and the one 140 pixels out none.
    EXPECT_DOUBLE_EQ(Of(far, "enemy_hp"), 100);
    EXPECT_DOUBLE_EQ(Of(s, "sprite_index"), 404);
    EXPECT_DOUBLE_EQ(Of(s, "des_anim"), 1);
    for (int32_t k = 0; k < 60 && game.Find(id) != nullptr; ++k)
        game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
}

TEST_F(SwordSwing, DownwardThrustInTheBigPoseBouncesHerInTheAir) {
    struct Case {
        double pose, ground, attack, gravity;
    };
    // The first three cases bounce her at different downward angles. The last three each break one
    // condition: the pose, the ground state, or the angle, where 235 still bounces and 225 does
    // not.
    const Case cases[] = {{2, 2, 270, -9}, {2, 2, 315, -9}, {2, 2, 235, -9},
                          {1, 2, 270, 0},  {2, 1, 270, 0},  {2, 2, 225, 0}};
    for (const Case& c : cases) {
        Put(n.player, "sw_pose", c.pose);
        Put(n.player, "ground_D", c.ground);
        Put(n.player, "attack_dir", c.attack);
        // Reset for each case, or the -9 of an earlier bounce would still be there when a case
        // expects 0.
        Put(n.player, "gravity_C", 0);
        CInstance* e = Enemy(300, 250);
        Swing(300, 200, -90);
        game.Frames(2);
        // The thrust has to hit in all the cases, so a missing bounce cannot come from a missed
        // enemy.
        EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 90);
        EXPECT_DOUBLE_EQ(Of(n.player, "gravity_C"), c.gravity)
            << "pose " << c.pose << " ground " << c.ground << " attack " << c.attack;
        B("instance_destroy", {Real(e->id)});
        // Together with the two frames above this makes 14, past the twelfth step in which a
        // normal swing ends, so that swings of two cases do not overlap.
        game.Frames(12);
    }
}

TEST_F(SwordSwing, WindBladesOnlyWithAFullWindGauge) {
    struct Case {
        double dice, element;
        std::vector<int32_t> at;
    };
    // Blades come at offsets 5 and 9 only with `dice_D` at 2 and `attribute` at 0. The other two
    // cases change one of these each and expect none.
    const Case cases[] = {{2, 0, {5, 9}}, {2, 1, {}}, {1, 0, {}}};
    for (const Case& c : cases) {
        Put(n.gauge, "dice_D", c.dice);
        game.SetGlobal("attribute", Real(c.element));
        game.LogInstances({"sprite_index"});
        // Entries left from the case before would otherwise be counted too, with negative offsets,
        // as their frames lie before `first`.
        game.instanceLog.clear();
        const int32_t first = game.FrameCount();
        Swing(300, 200, 0);
        game.Frames(12);
        EXPECT_EQ(CreatedAt("total_effect_ob", first), c.at) << "dice " << c.dice << " element " << c.element;
        for (const auto& r : game.instanceLog)
            if (r.created && r.object == "total_effect_ob") {
                EXPECT_EQ(r.depth, 96);
                EXPECT_EQ(r.values, std::vector<std::string>{"sprite_index=32"});
            }
    }
}

} // namespace

namespace {

// Has its own fixture so that `draw_sprite_ext` is logged just for the test that reads those
// calls.
class SwordSwingDrawn : public WeaponTest {
protected:
    void PrepareWeapons() override { game.LogCalls({"draw_sprite_ext"}); }
};

TEST_F(SwordSwingDrawn, PausedItNeitherMovesNorCountsButTheThrownSwordIsDrawn) {
    CInstance* s = Swing(380, 198, 0);
    Put(s, "throw_mode", 1);
    Put(s, "throw_image", 4);
    game.Frames(2);
    const double x = Of(s, "x"), count = Of(s, "count");
    Put(n.input, "pause", 1);
    // Drops the calls of the two running frames, so the three counted below are one for each
    // paused frame.
    game.calls.clear();
    game.Frames(3);
    EXPECT_DOUBLE_EQ(Of(s, "x"), x);
    EXPECT_DOUBLE_EQ(Of(s, "count"), count);
    ASSERT_EQ(Calls("draw_sprite_ext").size(), 3u);
    // `rfind` with position 0 can match only at the start of the text, so this tests a prefix and
    // leaves the later arguments open. The 4 is the `throw_image` set above.
    EXPECT_EQ(Calls("draw_sprite_ext")[0].rfind("draw_sprite_ext(387,4,", 0), 0u) << Calls("draw_sprite_ext")[0];
    Put(n.input, "pause", 0);
    game.Frame();
    // Once released it moves again, so it stood still because of the pause and not because its
    // flight was over.
    EXPECT_GT(Of(s, "x"), x);
}

TEST_F(SwordSwing, EnteringWaterNearItsSurfaceSplashesOnce) {
    // A water body whose surface lies at y 190, over the swing's path.
    CInstance* w = Make(obj_water_ob, 300, 190);
    Put(w, "sprite_index", kEnemySprite);
    Put(w, "image_xscale", 10);
    Put(w, "image_yscale", 4);
    Put(w, "wave_scale", 8);
    Put(w, "xscale", 2);
    // All 17 surface points start at 0, so a value of 2 at one of them can only come from the
    // splash.
    game.Set(w, "suimen_power", B("array_create", {Real(17), Real(0)}));
    game.LogInstances();
    CInstance* s = Swing(300, 200, 0);
    game.Frames(4);
    int32_t splashes = 0;
    for (const auto& r : game.instanceLog)
        splashes += r.created && r.object == "mizusibuki_maker";
    EXPECT_EQ(splashes, 1);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_40"), 1);
    EXPECT_DOUBLE_EQ(Of(s, "watar_in"), 1);
    // 74 / 8 is 9.25, which falls to index 9.
    EXPECT_DOUBLE_EQ(Of(w, "suimen_power", 9), 2) << "the point under the swing ((374 - 300) / 8) is pushed";
}

} // namespace
