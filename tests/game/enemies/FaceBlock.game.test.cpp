// The breakable block (NSenemy_b_00) as the rooms place it: its breaking at
// 0 hit points, the large block's burst, the armour of look 5 with the
// knives it knocks down, and the face that hides while it is struck.
#include <cmath>
#include <string>
#include <vector>

#include "../effects/EffectFixture.h"

namespace {

using vsl::Real;

class FaceBlock : public EffectTest {
protected:
    void PrepareEnemies() override {
        for (const char* held : {"bomb_maker", "knife_stop_ob", "player_bullet", "knife_drop_ob"})
            game.Inert(held);
        game.LogCalls({"draw_sprite_ext"});
    }
    void SetUp() override {
        EffectTest::SetUp();
        if (HasFatalFailure()) return;
        game.SetGlobal("exaction", Real(0));
        View(0, 0);
    }
    // A block in view, with what a room's creation code gives it.
    CInstance* Block(double look = 0, double sprite = -1) {
        CInstance* b = Spawn(obj_NSenemy_b_00, 320, 200);
        if (sprite >= 0) Put(b, "sprite_index", sprite);
        Put(b, "image_index", look);
        return b;
    }
    bool Alive(int32_t id) { return game.Find(id) != nullptr; }
};

TEST_F(FaceBlock, AtZeroHitPointsItBreaksWithACrashAndAShake) {
    struct Case {
        double hp;
        bool breaks;
    };
    for (const Case& c : {Case{0, true}, Case{0.5, false}, Case{-3, true}}) {
        SCOPED_TRACE(c.hp);
        CInstance* b = Block();
        const int32_t id = b->id;
        EXPECT_EQ(Of(b, "collision_on"), 1) << "solid";
        EXPECT_EQ(Of(b, "invincible"), 1);
        Put(b, "enemy_hp", c.hp);
        Put(n.audio, "loop_audio_15", 0);
        Put(n.scroll, "vertical_shake", 0);
        game.Frame();
        EXPECT_EQ(Alive(id), !c.breaks);
        EXPECT_EQ(game.InstancesOf("bomb_maker").size(), c.breaks ? 1u : 0u);
        EXPECT_EQ(Of(n.audio, "loop_audio_15"), c.breaks ? 1 : 0);
        EXPECT_EQ(Of(n.scroll, "vertical_shake"), c.breaks ? 3 : 0);
        for (int32_t object : {obj_NSenemy_b_00, obj_bomb_maker})
            B("instance_destroy", {Real(object)});
        game.Frame();
    }
    // Far outside the view it does nothing at all.
    CInstance* far = Spawn(obj_NSenemy_b_00, 2000, 200);
    Put(far, "enemy_hp", 0);
    game.Frame();
    EXPECT_TRUE(Alive(far->id));
}

TEST_F(FaceBlock, TheLargeBlockBurstsAndLingersTwentyGatedStepsUnseenOpenAndHurting) {
    // Look 5 with the abilities gained: the armour rule puts its invincible
    // back to 1 in the very step of the burst.
    game.SetGlobal("exaction", Real(4));
    CInstance* b = Block(5, 492);
    const int32_t id = b->id;
    Put(b, "enemy_hp", 0);
    game.calls.clear();
    game.Frame();
    const std::vector<CInstance*> bombs = game.InstancesOf("bomb_maker");
    ASSERT_EQ(bombs.size(), 2u);
    for (CInstance* bomb : bombs) {
        EXPECT_EQ(Of(bomb, "x"), 320);
        EXPECT_EQ(Of(bomb, "y"), 200);
    }
    EXPECT_EQ(Of(bombs[1], "is_big"), 1);
    EXPECT_EQ(Of(b, "attack_mode"), 1);
    EXPECT_EQ(Of(b, "image_xscale"), 2);
    EXPECT_EQ(Of(b, "collision_on"), 0);
    EXPECT_EQ(Of(b, "invincible"), 1);
    EXPECT_TRUE(DrawnSprite(492).empty()) << "gone from view at once";
    // Paused steps are not counted.
    Hold(n.input, 1, 1, 0);
    game.Frames(5);
    EXPECT_EQ(Of(b, "attack_count"), 0);
    Hold(n.input, 0, 0, 1);
    game.Frame();
    Hold(n.input, 0, 0, 0);
    game.Frames(18);
    EXPECT_TRUE(Alive(id));
    EXPECT_EQ(Of(b, "attack_count"), 19);
    game.Frame();
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(game.InstancesOf("bomb_maker").size(), 2u) << "no second burst";

    // Without the abilities its burst hurts to the touch.
    game.SetGlobal("exaction", Real(0));
    CInstance* c = Block(0, 492);
    Put(c, "enemy_hp", 0);
    game.Frame();
    EXPECT_EQ(Of(c, "invincible"), 3);
}

TEST_F(FaceBlock, LookFiveIsArmouredUntilFourAbilitiesAndKnocksKnivesDown) {
    CInstance* b = Block(5);
    game.Frame();
    EXPECT_EQ(Of(b, "invincible"), 2);
    Hit(b, 30, 6);
    EXPECT_EQ(Of(b, "enemy_hp"), 30) << "her weapons skip it";
    // One stuck and one flying knife touching it: both fall where they are;
    // the flying one glances off with its two sounds and a small shake.
    const int32_t stuck = Spawn(obj_knife_stop_ob, 310, 190)->id;
    const int32_t flying = Spawn(obj_player_bullet, 330, 205)->id;
    Put(n.scroll, "vertical_shake", 0);
    game.Frame();
    EXPECT_FALSE(Alive(stuck));
    EXPECT_FALSE(Alive(flying));
    const std::vector<CInstance*> drops = game.InstancesOf("knife_drop_ob");
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(Of(drops[0], "x"), 310);
    EXPECT_EQ(Of(drops[0], "y"), 190);
    EXPECT_EQ(Of(drops[1], "x"), 330);
    EXPECT_EQ(Of(drops[1], "y"), 205);
    EXPECT_EQ(Of(n.audio, "loop_audio_66"), 1);
    EXPECT_EQ(Of(n.audio, "loop_audio_1006"), 1);
    EXPECT_EQ(Of(n.scroll, "vertical_shake"), 0.5);
    // A shake of 1 or more is left as it is; a knife away from it stays.
    Put(n.scroll, "vertical_shake", 2);
    Spawn(obj_player_bullet, 330, 205);
    const int32_t away = Spawn(obj_knife_stop_ob, 400, 200)->id;
    game.Frame();
    EXPECT_EQ(Of(n.scroll, "vertical_shake"), 2);
    EXPECT_TRUE(Alive(away));
    // The step after she reaches 4 abilities it is breakable.
    game.SetGlobal("exaction", Real(4));
    game.Frame();
    EXPECT_EQ(Of(b, "invincible"), 1);
}

TEST_F(FaceBlock, AStruckFaceHidesUntilTheShakeDiesDownAndFadesBackInTenSteps) {
    CInstance* b = Block();
    Put(b, "face_number", 2);
    Put(b, "face_dir", -1);
    game.Frame();
    EXPECT_EQ(Of(b, "depth"), 80);
    game.calls.clear();
    Hit(b, 5, 6);
    game.Frame();
    EXPECT_EQ(Of(b, "face_vis"), 1);
    EXPECT_EQ(Of(b, "face_alpha"), 0);
    EXPECT_TRUE(DrawnSprite(904).empty());
    game.Frame();
    EXPECT_EQ(Of(b, "depth"), Of(n.vision, "depth") - 10) << "in front of her from the step after the hit";
    int32_t steps = 2;
    while (Of(b, "face_vis") == 1 && steps < 200) {
        game.Frame();
        ++steps;
    }
    EXPECT_EQ(Of(b, "dmage_shockwave"), 0);
    EXPECT_GT(steps, 6) << "hidden beyond the flash, as long as the shake lasts";
    // The step the shake dies down begins the fade from 0.
    EXPECT_NEAR(Of(b, "face_alpha"), 0.1, 1e-9);
    game.Frames(8);
    EXPECT_NEAR(Of(b, "face_alpha"), 0.9, 1e-9);
    game.Frame();
    EXPECT_NEAR(Of(b, "face_alpha"), 1, 1e-5);
    const double full = Of(b, "face_alpha");
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(b, "face_alpha"), full) << "within the epsilon of 1 it rises no further";
    const auto faces = DrawnSprite(904);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0], (std::vector<double>{904, 1, 320, 200, -1, 1, 0, 16777215, full}));

    // No face number, no face.
    Put(b, "face_number", 0);
    game.calls.clear();
    game.Frame();
    EXPECT_TRUE(DrawnSprite(904).empty());
}

} // namespace
