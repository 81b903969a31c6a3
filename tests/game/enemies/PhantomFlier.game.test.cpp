// The phantom flier NSenemy_0_082 on the generated game: faded and passed by
// her weapons while she looks at it, its 20-step fade-in and charge when she
// turns away, its side at exactly her x, its death threshold, the rings of
// its path and its eyes, its electric touch, and the drawing state it
// leaves behind.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

class PhantomFlier : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"draw_set_colour", "draw_set_alpha", "draw_sprite_ext"});
    }
    // She stands at (300, 250) facing `facing` (1 right, -1 left).
    void Her(double facing) {
        PlayerAt(300, 250);
        Put(n.player, "_xscale", facing);
    }
};

TEST_F(PhantomFlier, FadedWhileSheLooksAtItAndChargingWhenSheTurnsAway) {
    Her(1);
    // To her right, in view: she faces it.
    CInstance* p = Spawn(obj_NSenemy_0_082, 420, 200);
    game.Frames(30);
    EXPECT_EQ(Of(p, "image_xs"), 1);
    EXPECT_EQ(Of(p, "attack"), 0);
    EXPECT_EQ(Of(p, "attack_count"), 0);
    EXPECT_EQ(Of(p, "invincible"), 3) << "her weapons pass it by";
    EXPECT_EQ(Of(p, "alpha"), 0);
    EXPECT_EQ(Of(p, "image_xscale"), 3);
    EXPECT_EQ(Of(p, "image_yscale"), 1.5);
    // She turns her back: the charge starts, and fades in over 20 steps.
    Put(n.player, "_xscale", -1);
    game.Frame();
    EXPECT_EQ(Of(p, "attack"), 1);
    EXPECT_EQ(Of(p, "invincible"), 3) << "still passed by on the step it starts";
    std::vector<double> charge;
    for (int32_t step = 1; step <= 21; ++step) {
        game.Frame();
        charge.push_back(Of(p, "attack_count"));
        EXPECT_EQ(Of(p, "invincible"), 0);
    }
    EXPECT_LT(charge[18], 1);
    EXPECT_NEAR(charge[19], 1, 1e-9) << "fully shown after 20 steps";
    EXPECT_NEAR(charge[20], charge[19], 1e-12);
    EXPECT_NEAR(Of(p, "alpha"), 0.8, 1e-9);
    EXPECT_NEAR(Of(p, "image_xscale"), 1, 1e-9);
    EXPECT_NEAR(Of(p, "image_yscale"), 1, 1e-9);
    EXPECT_EQ(Of(p, "move_dis_y"), 250 - 48) << "drifting at a point above her";
    // She faces it again: back to hovering, fading, passed by under half.
    Put(n.player, "_xscale", 1);
    game.Frames(12);
    EXPECT_EQ(Of(p, "attack"), 0);
    EXPECT_LT(Of(p, "attack_count"), 0.5);
    EXPECT_EQ(Of(p, "invincible"), 3);
}

TEST_F(PhantomFlier, AtExactlyHerXItHoversToHerRight) {
    Her(1);
    CInstance* p = Spawn(obj_NSenemy_0_082, 300, 200);
    game.Frame();
    EXPECT_EQ(Of(p, "image_xs"), 1);
    EXPECT_GT(Of(p, "move_dis_x"), 300 + 128 - 16 - 96 - 1e-9);
    EXPECT_EQ(Of(p, "attack"), 0) << "she faces right, towards it";
    Put(n.player, "_xscale", -1);
    Put(p, "x", 300);
    game.Frame();
    EXPECT_EQ(Of(p, "attack"), 1);
}

TEST_F(PhantomFlier, ItDiesAtZeroHitPoints) {
    Her(1);
    struct Case {
        double hp;
        bool dies;
    };
    for (const Case& k : {Case{0.5, false}, Case{0, true}, Case{-3, true}}) {
        SCOPED_TRACE(k.hp);
        Put(n.audio, "loop_audio_15", 0);
        game.SetGlobal("experience", Real(0));
        CInstance* p = Spawn(obj_NSenemy_0_082, 420, 200);
        const int32_t id = p->id;
        game.Frame();
        Put(p, "enemy_hp", k.hp);
        game.Frame();
        EXPECT_EQ(game.Find(id) == nullptr, k.dies);
        EXPECT_EQ(Num(game.GetGlobal("experience")), k.dies ? 4 : 0);
        EXPECT_EQ(Of(n.audio, "loop_audio_15"), k.dies ? 1 : 0);
        if (!k.dies) B("instance_destroy", {Real(id), Real(0)});
        game.Frame();
    }
}

TEST_F(PhantomFlier, ItsRingsHold21And52EntriesFromItsFirstActiveStep) {
    Her(1);
    // Outside the view, it stays asleep and records nothing.
    View(2000, 0);
    CInstance* p = Spawn(obj_NSenemy_0_082, 420, 200);
    EXPECT_EQ(game::ArrayLength(game.Get(p, "afterarray_me_x")), 51);
    game.Frames(3);
    EXPECT_EQ(Of(p, "frame_on"), 0);
    EXPECT_EQ(game::ArrayLength(game.Get(p, "afterarray_me_x")), 51);
    EXPECT_EQ(Of(p, "x"), 420);
    View(0, 0);
    game.Frame();
    EXPECT_EQ(Of(p, "frame_on"), 1);
    for (const char* ring : {"afterarray_x", "afterarray_y"})
        EXPECT_EQ(game::ArrayLength(game.Get(p, ring)), 21) << ring;
    for (const char* ring : {"afterarray_me_x", "afterarray_me_y"})
        EXPECT_EQ(game::ArrayLength(game.Get(p, ring)), 52) << ring;
    EXPECT_EQ(Of(p, "afterarray_x", 0), Of(p, "x"));
    EXPECT_EQ(Of(p, "afterarray_me_y", 0), Of(p, "me_dis_y"));
    EXPECT_EQ(Of(p, "me_dis_y"), Of(p, "y") - 31) << "the still sprite's eyes";
    game.Frames(5);
    EXPECT_EQ(game::ArrayLength(game.Get(p, "afterarray_me_x")), 52) << "and stay so";
}

TEST_F(PhantomFlier, ItsTouchIsElectric) {
    Her(1);
    CInstance* p = Spawn(obj_NSenemy_0_082, 420, 200);
    EXPECT_EQ(Of(p, "hit_stop_atk"), 30);
    EXPECT_EQ(Of(p, "stun_atk"), 100);
    EXPECT_EQ(Of(p, "thunder_atk"), 1);
    EXPECT_EQ(Of(p, "enemy_atk"), 24);
}

TEST_F(PhantomFlier, ItsDrawLeavesWhiteAndOpaque) {
    Her(-1);
    CInstance* p = Spawn(obj_NSenemy_0_082, 420, 200);
    game.Frames(3);
    Hit(p, 1, 4);
    game.calls.clear();
    game.Frame();
    std::vector<std::string> colours = Calls("draw_set_colour"), alphas = Calls("draw_set_alpha");
    ASSERT_FALSE(colours.empty());
    ASSERT_FALSE(alphas.empty());
    EXPECT_EQ(colours.front(), "draw_set_colour(255)") << "the red trail";
    EXPECT_EQ(colours.back(), "draw_set_colour(1.67772e+07)");
    EXPECT_EQ(alphas.back(), "draw_set_alpha(1)");
    EXPECT_EQ(alphas.size(), 51u);
    // Six after-images, the body at its alpha, and the flash at alpha 1.
    int32_t shadows = 0, bodies = 0;
    for (const GameHarness::BuiltinCall& call : game.calls) {
        if (call.name != "draw_sprite_ext") continue;
        if (Num(call.args[0]) == 430) ++shadows;
        if (Num(call.args[0]) == Of(p, "sprite_index")) ++bodies;
    }
    EXPECT_EQ(shadows, 6);
    EXPECT_EQ(bodies, 2);
}

} // namespace
