// The rooted seven-armed creature NSenemy_0_086 and its arm hit boxes
// NSenemy_0_087 on the generated game, over a floor (rows 10-11): its
// facing taken at creation, its rooting and its hit boxes (of no length
// without ground), the front hands' aims and their limits, the attack
// cycle's timing and the order of the front arms, the 60-step death (in the
// time stop too) and its surface freed with it; and its picture: the arms'
// segments by their length, the arms falling away in its death with their
// debris, the mirror of its facing, the flash, and the head and hands it
// places for its own Step.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

constexpr double kX = 400, kY = 200;

class RootedCreature : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogInstances();
    }
    CInstance* Creature(double x = kX, double y = kY) { return Spawn(obj_NSenemy_0_086, x, y); }
    std::vector<CInstance*> Boxes() { return game.InstancesOf("NSenemy_0_087"); }
    void Remove(CInstance* c) {
        for (CInstance* box : Boxes())
            B("instance_destroy", {Real(box->id), Real(0)});
        B("instance_destroy", {Real(c->id), Real(0)});
        game.Frame();
    }
};

TEST_F(RootedCreature, ItFacesHerOnceAtItsCreation) {
    Floor(10, 11);
    struct Case {
        double px, facing;
    };
    // At exactly her x it faces left (1); with her to its right, right.
    for (const Case& k : {Case{kX, 1}, Case{kX + 1, -1}, Case{kX - 100, 1}}) {
        SCOPED_TRACE(k.px);
        PlayerAt(k.px, 300);
        CInstance* c = Creature();
        EXPECT_EQ(Of(c, "image_xscale"), k.facing);
        PlayerAt(kX - 100 * k.facing, 300);
        game.Frame();
        EXPECT_EQ(Of(c, "image_xscale"), k.facing) << "never turned afterwards";
        Remove(c);
    }
}

TEST_F(RootedCreature, ItRootsOnTheGroundBelowAndBoxesTwoFrontArms) {
    Floor(10, 11);
    struct Case {
        double y, anchor;
    };
    // The floor's top at 320: from 200 the root at the first free point
    // above it (318), 7.375 pieces of 16 below; from 60 no probe reaches
    // it (224 at most), the root stays and the arms have no length.
    for (const Case& k : {Case{200, 318}, Case{60, 60}}) {
        SCOPED_TRACE(k.y);
        CInstance* c = Creature(kX, k.y);
        game.Frame();
        EXPECT_EQ(Of(c, "first_on"), 1);
        EXPECT_EQ(Of(c, "anker_y"), k.anchor);
        EXPECT_NEAR(Of(c, "arm_len"), (k.anchor - k.y) / 16, 1e-9);
        ASSERT_EQ(Boxes().size(), 2u);
        for (int32_t i = 0; i < 2; ++i) {
            CInstance* box = game.Find(static_cast<int32_t>(Of(c, "arm_ob", i)));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(Of(box, "serial_number"), i);
            EXPECT_EQ(Of(box, "master_ob"), c->id);
            EXPECT_EQ(Of(box, "y"), k.anchor);
            EXPECT_EQ(Of(box, "invincible"), 3);
        }
        // Stretched from the root to the tips its picture placed: none
        // without arms.
        std::vector<double> reach;
        for (int32_t i = 0; i < 2; ++i)
            reach.push_back(std::hypot(Of(c, "arm_x", i) - kX, Of(c, "arm_y", i) - k.anchor) / 32);
        game.Frame();
        for (int32_t i = 0; i < 2; ++i) {
            CInstance* box = game.Find(static_cast<int32_t>(Of(c, "arm_ob", i)));
            EXPECT_NEAR(Of(box, "image_yscale"), reach[static_cast<size_t>(i)], 1e-4);
            if (k.anchor == k.y) {
                EXPECT_EQ(Of(box, "image_yscale"), 0);
            }
        }
        Remove(c);
    }
}

TEST_F(RootedCreature, AFrontHandsAimIsHeldWithin45DegreesOfLevel) {
    Floor(10, 11);
    struct Case {
        const char* what;
        double facing;   // 1 left, -1 right
        double dx, dy;   // her body (_y - 32) from the attacking tip
        double aim;      // alien_dir
    };
    const Case cases[] = {
        {"level, ahead on the left", 1, -200, 0, -90},
        {"level, behind it on the right", 1, 200, 0, -135},
        {"straight below, facing right", -1, 0, 100, 135},
        {"straight below, facing left", 1, 0, 100, -45},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PlayerAt(k.facing == 1 ? kX - 1 : kX + 1, 300);
        CInstance* c = Creature();
        game.Frame();
        // Front arm 1 attacks first; its tip stands where the test puts it.
        const double tx = 300, ty = 150;
        game.Set(c, "arm_x", Real(tx), 1);
        game.Set(c, "arm_y", Real(ty), 1);
        PlayerAt(tx + k.dx, ty + k.dy + 32);
        Put(c, "attack_count", 99);
        game.Frame();
        EXPECT_EQ(Of(c, "alien_attack"), 1);
        EXPECT_EQ(Of(c, "attack_alien"), 1);
        EXPECT_NEAR(Of(c, "alien_dir"), k.aim, 1e-4);
        game.Frames(89);
        const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_088");
        ASSERT_EQ(shots.size(), 1u) << "the shot at the attack's 90th step";
        EXPECT_NEAR(Of(shots[0], "set_dir"), k.aim, 1e-4) << "fully turned, the shot flies the aim";
        for (CInstance* shot : shots)
            B("instance_destroy", {Real(shot->id), Real(0)});
        Remove(c);
    }
}

TEST_F(RootedCreature, TheCycleShootsFromArmsOneTwoZeroAndSpitsTwoFans) {
    Floor(10, 11);
    PlayerAt(100, 300);
    CInstance* c = Creature();
    std::vector<int32_t> shots, fans;
    std::vector<double> arms;
    for (int32_t step = 1; step <= 1500; ++step) {
        const size_t mark = game.instanceLog.size();
        const double before = Of(c, "alien_attack");
        game.Frame();
        if (before == 0 && Of(c, "alien_attack") == 1) arms.push_back(Of(c, "attack_alien"));
        int32_t made88 = 0, made89 = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
            made88 += r.created && r.object == "NSenemy_0_088";
            made89 += r.created && r.object == "NSenemy_0_089";
        }
        if (made88 > 0) shots.push_back(step);
        if (made89 > 0) {
            EXPECT_EQ(made89, 6);
            fans.push_back(step);
        }
    }
    EXPECT_EQ(shots, (std::vector<int32_t>{189, 747, 1026}));
    EXPECT_EQ(fans, (std::vector<int32_t>{468, 508, 1305, 1345}));
    EXPECT_EQ(arms, (std::vector<double>{1, 2, 0, 1}));
}

TEST_F(RootedCreature, ItDiesOverSixtyStepsInTheTimeStopTooAndFreesItsSurface) {
    Floor(10, 11);
    CInstance* c = Creature();
    game.Frames(2);
    const double surface = Of(c, "esna_surf");
    const int32_t id = c->id;
    Put(n.player, "pause", 1);
    Put(c, "enemy_hp", 0);
    Put(c, "damage_flash", 1);
    std::vector<std::pair<double, double>> hands;
    for (int32_t i = 0; i < 3; ++i)
        hands.emplace_back(Of(c, "arm_x", i), Of(c, "arm_y", i));
    const size_t mark = game.instanceLog.size();
    int32_t steps = 0;
    while (game.Find(id) != nullptr && steps < 80) {
        game.Frame();
        ++steps;
        if (game.Find(id) == nullptr) break;
        EXPECT_EQ(Of(c, "invincible"), 2);
        EXPECT_EQ(Of(c, "damage_flash"), 0);
    }
    EXPECT_EQ(steps, 60);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Num(game.GetGlobal("experience")), 62);
    int32_t bursts = 0, orbs = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
        for (const auto& [hx, hy] : hands)
            bursts += r.created && r.object == "total_effect_ob" && std::fabs(r.x - hx) < 1e-3 &&
                      std::fabs(r.y - hy) < 1e-3;
        orbs += r.created && r.object == "mp_get_ob";
    }
    EXPECT_EQ(bursts, 3) << "one at each front hand";
    EXPECT_EQ(orbs, 4);
    EXPECT_FALSE(vsl::Truthy(B("surface_exists", {Real(surface)}))) << "its Destroy frees it";
}

class RootedCreaturePicture : public RootedCreature {
protected:
    void PrepareEnemies() override {
        RootedCreature::PrepareEnemies();
        game.LogCalls({"draw_sprite_ext", "draw_sprite", "draw_surface", "gpu_set_fog"});
    }
    // A rooted creature held by her time stop, its arms `len` segments long
    // (before the 1.2 stretch).
    CInstance* Held(double len, double facing = 1) {
        Floor(10, 11);
        PlayerAt(facing == 1 ? kX - 100 : kX + 100, 300);
        CInstance* c = Creature();
        game.Frame();
        Put(n.player, "pause", 1);
        Put(c, "arm_len", len);
        return c;
    }
    void Drawing() {
        game.calls.clear();
        game.Frame();
    }
};

TEST_F(RootedCreaturePicture, AnArmHasASegmentForEachWholeOrPartLengthOfSixteen) {
    struct Case {
        double len;
        size_t segments;
    };
    // 6 x 1.2 = 7.2 makes 8; 7 / 1.2 x 1.2 is 7 within the tolerance: 7.
    for (const Case& k : {Case{6, 8}, Case{7 / 1.2, 7}}) {
        SCOPED_TRACE(k.len);
        CInstance* c = Held(k.len);
        Drawing();
        EXPECT_EQ(DrawnSprite(622).size(), 7 * k.segments);
        EXPECT_EQ(DrawnSprite(651).size(), 1u) << "the head";
        EXPECT_EQ(DrawnSprite(654).size(), 6u) << "six hands";
        EXPECT_EQ(DrawnSprite(653).size(), 2u) << "the side pieces";
        // It stands on its head, and its front hands' tips are kept.
        const std::vector<double> head = DrawnSprite(651)[0];
        EXPECT_NEAR(Of(c, "x"), Of(c, "anker_x") + head[2] - 128, 1e-4);
        EXPECT_NEAR(Of(c, "y"), Of(c, "anker_y") + head[3] - 240, 1e-4);
        const std::vector<std::vector<double>> hands = DrawnSprite(654);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_NEAR(Of(c, "arm_x", i), Of(c, "anker_x") + hands[3 + static_cast<size_t>(i)][2] - 128, 1e-4);
        Put(n.player, "pause", 0);
        Remove(c);
    }
}

TEST_F(RootedCreaturePicture, InItsDeathTheArmsFallAwayFromTheTipWithDebris) {
    CInstance* c = Held(10 / 1.2);
    Drawing();
    const double x = Of(c, "x"), y = Of(c, "y");
    // Half way through the fall (L 10, cut 5): segments 0 to 4, and at
    // segment 5's joint of every arm a piece of debris on a debris step.
    Put(c, "des_count", 45);
    Put(c, "des_loop", 1);
    const size_t mark = game.instanceLog.size();
    Drawing();
    EXPECT_EQ(DrawnSprite(622).size(), 7u * 5u);
    EXPECT_TRUE(DrawnSprite(651).empty()) << "no head while dying";
    EXPECT_TRUE(DrawnSprite(654).empty());
    int32_t debris = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(mark))
        debris += r.created && r.object == "total_effect_ob";
    EXPECT_EQ(debris, 7);
    EXPECT_EQ(Of(c, "x"), x) << "it stays where its last living picture put it";
    EXPECT_EQ(Of(c, "y"), y);
    Put(c, "des_count", 0);
    Put(n.player, "pause", 0);
}

TEST_F(RootedCreaturePicture, FacingRightMirrorsArmsHeadAndHandsButNotItsBase) {
    std::vector<std::vector<std::vector<double>>> seen;
    for (const double facing : {1.0, -1.0}) {
        CInstance* c = Held(6, facing);
        EXPECT_EQ(Of(c, "image_xscale"), facing);
        Drawing();
        seen.push_back(DrawnSprite(622));
        const std::vector<double> head = DrawnSprite(651)[0];
        EXPECT_EQ(head[4], facing) << "the head's x scale";
        for (const std::vector<double>& hand : DrawnSprite(654))
            EXPECT_EQ(hand[4], facing);
        const std::vector<std::vector<double>> sides = DrawnSprite(653);
        ASSERT_EQ(sides.size(), 2u);
        EXPECT_EQ(sides[0][2], 140);
        EXPECT_EQ(sides[1][2], 116);
        EXPECT_EQ(sides[1][4], -1) << "the side pieces keep their own sides";
        Put(n.player, "pause", 0);
        Remove(c);
    }
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (size_t i = 0; i < seen[0].size(); ++i) {
        EXPECT_NEAR(seen[1][i][2] - 128, -(seen[0][i][2] - 128), 1e-6) << "segment " << i;
        EXPECT_NEAR(seen[1][i][3], seen[0][i][3], 1e-6);
        EXPECT_NEAR(seen[1][i][6], -seen[0][i][6], 1e-6);
    }
}

TEST_F(RootedCreaturePicture, UnderTheFlashTheCompositeIsDrawnTwiceAtTheShakenPlace) {
    CInstance* c = Held(6);
    Put(c, "damage_flash", 1);
    Put(c, "dmage_shockwave", 4);
    Drawing();
    const std::vector<std::string> surfaces = Calls("draw_surface");
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[0], surfaces[1]);
    // The shake has turned once (the Step's shake runs through the stop).
    char at[64];
    std::snprintf(at, sizeof at, ",%g,%g)", Of(c, "anker_x") - 128 + Of(c, "dmage_shockwave"),
                  Of(c, "anker_y") - 240);
    EXPECT_NE(Of(c, "dmage_shockwave"), 0);
    EXPECT_NE(surfaces[0].find(at), std::string::npos) << surfaces[0];
    EXPECT_EQ(Calls("gpu_set_fog").size(), 2u);
}

} // namespace
