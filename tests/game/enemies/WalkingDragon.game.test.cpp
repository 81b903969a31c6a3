// The walking dragon NSenemy_0_084 on the generated game, over a floor
// (rows 10-11): asleep until it has been in view, its walk decision at
// 128 pixels, the breaths' timing moving from attack to attack, the wing
// beats and the landing of a jump, the water going in and coming out (the
// body it left gone too), its surface freed with it; and its picture's
// pieces on its surface, facing either way, with the tail hanging, and
// nothing drawn far off screen.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

// On the floor: its feet 32 below its origin.
constexpr double kX = 400, kY = 288;

class WalkingDragon : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("water_ob");
        game.LogCalls({"audio_play_sound", "draw_sprite_ext", "draw_surface"});
        game.LogInstances();
    }
    void SetUp() override {
        EnemyTest::SetUp();
        Floor(10, 11);
        game.SetGlobal("hp", Real(100));
    }
    CInstance* Dragon(double x = kX, double y = kY) {
        CInstance* d = Spawn(obj_NSenemy_0_084, x, y);
        return d;
    }
    int32_t Made(const char* object, size_t from) {
        int32_t count = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            count += r.created && r.object == object;
        return count;
    }
    bool Played(double sound) {
        for (const GameHarness::BuiltinCall& call : game.calls)
            if (call.name == "audio_play_sound" && Num(call.args[0]) == sound) return true;
        return false;
    }
    // A water body whose box (320 x 64 from its origin) holds the dragon.
    CInstance* Water(double x, double y) {
        constexpr int32_t kWaterSprite = 963;
        game.BoxSprite(kWaterSprite, 320, 64, 0, 0);
        CInstance* water = game.Find(game::scripts::IdOf(
            B("instance_create_depth", {Real(x), Real(y), Real(110), Real(obj_water_ob)})));
        Put(water, "sprite_index", kWaterSprite);
        game.Set(water, "suimen_power", B("array_create", {Real(160), Real(0)}));
        return water;
    }
};

TEST_F(WalkingDragon, NeverInViewItNeverCountsWalksJumpsOrFalls) {
    PlayerAt(200, 320);
    View(2000, 0);
    CInstance* d = Dragon(kX, 150);
    game.Frames(240);
    EXPECT_EQ(Of(d, "frame_on"), 0);
    EXPECT_EQ(Of(d, "system_count"), 0);
    EXPECT_EQ(Of(d, "x"), kX);
    EXPECT_EQ(Of(d, "y"), 150) << "it keeps its height before its first jump";
    EXPECT_EQ(Of(d, "jump_on"), 0);
    EXPECT_EQ(Of(d, "attack_on"), 0);
}

TEST_F(WalkingDragon, ItWalksBackTo128PixelsFromHer) {
    struct Case {
        double gap; // she stands this far to its left
        double left, right;
    };
    // Farther: it closes in (left); nearer: it backs away (right); at
    // exactly 128 it stays.
    for (const Case& k : {Case{200, 1, 0}, Case{100, 0, 1}, Case{128, 0, 0}}) {
        SCOPED_TRACE(k.gap);
        CInstance* d = Dragon();
        game.Frame();
        PlayerAt(Of(d, "x") - k.gap, 320);
        Put(d, "system_count", 29 + Of(d, "system_random"));
        game.Frame();
        EXPECT_EQ(Of(d, "left_move"), k.left);
        EXPECT_EQ(Of(d, "right_move"), k.right);
        EXPECT_EQ(Of(d, "dir"), 1);
        B("instance_destroy", {Real(d->id), Real(0)});
        game.Frame();
    }
}

TEST_F(WalkingDragon, TheBreathsMoveByAStepFromAttackToAttack) {
    PlayerAt(100, 320);
    CInstance* d = Dragon();
    game.Frame();
    std::vector<std::vector<int32_t>> attacks;
    for (int32_t attack = 0; attack < 7; ++attack) {
        Put(d, "attack_on", 1);
        Put(d, "attack_count", 0);
        std::vector<int32_t> shots;
        for (int32_t step = 0; step < 200 && Of(d, "attack_on") == 1; ++step) {
            const size_t mark = game.instanceLog.size();
            game.Frame();
            if (Made("NSenemy_0_085", mark) > 0) {
                // The attack that ends in this step reads 0 again.
                const double count = Of(d, "attack_on") == 1 ? Of(d, "attack_count") : 180;
                shots.push_back(static_cast<int32_t>(count));
            }
        }
        EXPECT_EQ(Of(d, "drop"), 1);
        EXPECT_EQ(Of(d, "jump_count"), 300);
        attacks.push_back(shots);
    }
    const auto from = [](int32_t first, int32_t last) {
        std::vector<int32_t> out;
        for (int32_t c = first; c <= last; c += 6)
            out.push_back(c);
        return out;
    };
    EXPECT_EQ(attacks[0], from(26, 176));
    EXPECT_EQ(attacks[0].size(), 26u);
    EXPECT_EQ(attacks[4], from(30, 180));
    EXPECT_EQ(attacks[5], from(31, 175));
    EXPECT_EQ(attacks[5].size(), 25u);
    EXPECT_EQ(attacks[6], attacks[0]);
    const std::vector<CInstance*> puffs = game.InstancesOf("NSenemy_0_085");
    ASSERT_FALSE(puffs.empty());
    EXPECT_EQ(Of(puffs.back(), "set_dir"), -80) << "facing left";
}

TEST_F(WalkingDragon, AJumpBeatsItsWingsEveryTwentyStepsAndLandsOnlyAfterItsTakeOff) {
    PlayerAt(100, 320);
    CInstance* d = Dragon();
    game.Frame();
    Put(d, "jump_on", 1);
    Put(d, "jump_count", 0);
    std::vector<int32_t> beats;
    int32_t landedAt = -1;
    for (int32_t step = 1; step <= 500 && landedAt < 0; ++step) {
        game.calls.clear();
        game.Frame();
        if (Played(113)) beats.push_back(step);
        if (step <= 15) {
            EXPECT_EQ(Of(d, "jump_on"), 1) << "crouching on the ground at " << step;
        }
        if (Of(d, "jump_on") == 0) {
            landedAt = step;
            EXPECT_TRUE(Played(2)) << "the landing's sound";
            EXPECT_EQ(Of(n.audio, "loop_audio_15"), 1);
        }
    }
    ASSERT_GE(beats.size(), 3u);
    EXPECT_EQ(beats[0], 5);
    EXPECT_EQ(beats[1], 25);
    EXPECT_EQ(beats[2], 45);
    EXPECT_GT(landedAt, 300) << "it drops at 300";
    game.Frame();
    EXPECT_EQ(Of(d, "wing_anim"), 0) << "folded on the ground";
}

TEST_F(WalkingDragon, WaterGoingInAndComingOut) {
    PlayerAt(100, 320);
    CInstance* d = Dragon();
    game.Frame();
    CInstance* water = Water(kX - 150, kY - 40);
    const size_t mark = game.instanceLog.size();
    game.Frame();
    const int32_t column = static_cast<int32_t>(std::trunc((Of(d, "x") - (kX - 150)) / 2));
    EXPECT_EQ(Of(water, "suimen_power", column), 4);
    EXPECT_EQ(Made("mizusibuki_maker", mark), 1);
    EXPECT_EQ(Of(d, "watar_in"), 1);
    EXPECT_EQ(Of(d, "water_object"), obj_water_ob);
    EXPECT_EQ(Of(n.audio, "loop_audio_40"), 1);
    game.Frames(3);
    EXPECT_EQ(Made("mizusibuki_maker", mark), 1) << "staying in does nothing more";
    // Out of it: the water moves off, the same column pushed the other way.
    Put(water, "y", kY + 200);
    game.Frame();
    const int32_t left = static_cast<int32_t>(std::trunc((Of(d, "x") - (kX - 150)) / 2));
    EXPECT_EQ(Of(water, "suimen_power", left), -4);
    EXPECT_EQ(Of(d, "watar_in"), 0);
    EXPECT_EQ(Made("mizusibuki_maker", mark), 2);
    // In again, and out once the body is gone: no surface, no splash.
    Put(water, "y", kY - 40);
    game.Frame();
    EXPECT_EQ(Of(d, "watar_in"), 1);
    B("instance_destroy", {Real(water->id), Real(0)});
    Put(n.audio, "loop_audio_40", 0);
    const size_t out = game.instanceLog.size();
    game.Frame();
    EXPECT_EQ(Of(d, "watar_in"), 0);
    EXPECT_EQ(Made("mizusibuki_maker", out), 0);
    EXPECT_EQ(Of(n.audio, "loop_audio_40"), 1);
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

TEST_F(WalkingDragon, ItsSurfaceIsMadeAgainWhenLostAndGoesWithIt) {
    CInstance* d = Dragon();
    const double surface = Of(d, "dragon_surf");
    EXPECT_TRUE(vsl::Truthy(B("surface_exists", {Real(surface)})));
    EXPECT_EQ(Of(d, "image_xscale"), 5) << "its wide mask";
    // Lost, it is made again at its size before the next picture.
    B("surface_free", {Real(surface)});
    game.Frame();
    const double remade = Of(d, "dragon_surf");
    EXPECT_TRUE(vsl::Truthy(B("surface_exists", {Real(remade)})));
    EXPECT_EQ(Num(B("surface_get_width", {Real(remade)})), 320);
    EXPECT_EQ(Num(B("surface_get_height", {Real(remade)})), 256);
    B("instance_destroy", {Real(d->id), Real(1)});
    game.Frame();
    EXPECT_FALSE(vsl::Truthy(B("surface_exists", {Real(remade)})));
}

// The pieces drawn on the surface in the last frame: sprite, x, y, y scale.
struct Drawn {
    double sprite, x, y, yscale;
};

class WalkingDragonPicture : public WalkingDragon {
protected:
    // A standing dragon held by her time stop with the picture's values set.
    CInstance* Standing(double facing, double droop) {
        PlayerAt(100, 320);
        CInstance* d = Dragon();
        game.Frame();
        Put(n.player, "pause", 1);
        const double x = Of(d, "x"), y = Of(d, "y");
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, double>>{{"dir", facing},
                                                         {"huwahuwa_round", 0},
                                                         {"huwahuwa_span", 0},
                                                         {"head_shake_span", 0},
                                                         {"body_y", 1.5},
                                                         {"tail_xscale", facing},
                                                         {"tail_ydir", droop},
                                                         {"head_x", x - 75 * facing},
                                                         {"head_y", y},
                                                         {"jump_on", 0},
                                                         {"wing_anim", 0},
                                                         {"walk_anim", 0.5}})
            Put(d, name, value);
        return d;
    }
    std::vector<Drawn> Pieces() {
        std::vector<Drawn> out;
        for (const GameHarness::BuiltinCall& call : game.calls)
            if (call.name == "draw_sprite_ext")
                out.push_back({Num(call.args[0]), Num(call.args[2]), Num(call.args[3]), Num(call.args[5])});
        return out;
    }
};

TEST_F(WalkingDragonPicture, TheStandingDragonsPiecesFacingEitherWay) {
    for (const double facing : {1.0, -1.0}) {
        SCOPED_TRACE(facing);
        CInstance* d = Standing(facing, 0);
        game.calls.clear();
        game.Frame();
        const std::vector<Drawn> p = Pieces();
        ASSERT_EQ(p.size(), 23u);
        // Mirrored about the surface's x 160 when facing right.
        const auto at = [&](const Drawn& piece, double sprite, double x, double y) {
            EXPECT_EQ(piece.sprite, sprite);
            EXPECT_NEAR(piece.x, 160 + (x - 160) * facing, 1e-4) << sprite;
            EXPECT_NEAR(piece.y, y, 1e-4) << sprite;
        };
        at(p[0], 642, 128, 105.125);
        EXPECT_NEAR(p[1].x, 160 + (295 - 160) * facing, 1e-4);
        EXPECT_NEAR(p[1].y, 121.08, 0.01);
        EXPECT_NEAR(p[1].yscale, 0.08, 1e-9) << "the tip";
        at(p[15], 640, 183, 126.5);
        EXPECT_NEAR(p[15].yscale, 1.2, 1e-9) << "the root";
        at(p[16], 637, 160, 128);
        const double neck[] = {120, 112.75, 105.5, 98.25};
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_NEAR(p[17 + k].x, 160 + (neck[k] - 160) * facing, 1e-4) << "neck " << k;
        at(p[17], 640, 120, 121.5);
        at(p[21], 639, 85, 121);
        at(p[22], 641, 140, 105.125);
        ASSERT_FALSE(Calls("draw_surface").empty());
        EXPECT_EQ(Calls("draw_surface").back(),
                  "draw_surface(" + std::to_string(static_cast<int32_t>(Of(d, "dragon_surf"))) + "," +
                      std::to_string(static_cast<int32_t>(Of(d, "x") - 160)) + "," +
                      std::to_string(static_cast<int32_t>(Of(d, "y") - 128)) + ")");
        B("instance_destroy", {Real(d->id), Real(1)});
        Put(n.player, "pause", 0);
        game.Frame();
    }
}

TEST_F(WalkingDragonPicture, AHangingTailIsSixPixelsApartAndNothingIsDrawnFarOffScreen) {
    CInstance* d = Standing(1, 1);
    game.calls.clear();
    game.Frame();
    const std::vector<Drawn> p = Pieces();
    ASSERT_EQ(p.size(), 23u);
    // Root (k 0, p[15]) to k 1 (p[14]): 6 across and 5 lower, give or take
    // the tail's wave.
    EXPECT_NEAR(p[14].x - p[15].x, 6, 1e-4);
    EXPECT_NEAR(p[13].x - p[14].x, 6, 1e-4);
    // Wholly beyond the view widened by 128: no call at all.
    View(Of(d, "x") + 80 + 128 + 1 + 16, 0);
    game.calls.clear();
    game.Frame();
    EXPECT_TRUE(Pieces().empty());
    EXPECT_TRUE(Calls("draw_surface").empty());
}

} // namespace
