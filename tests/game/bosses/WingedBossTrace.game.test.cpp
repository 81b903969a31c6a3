// Boss 100's fight end to end in the upper arena of the generated stage-2
// room, the stage controller running: the boss arrives as boss 110's chain
// leaves it (the boss bar up, her input given back), awakens, and blows at
// fixed frames (each landing only where the boss can be hit) take it
// through its attacks, with the blood wakes and the red runners they
// raise, to its death road. Its adds fly, aim and hover with their own
// code around the heroine, who is held where the test puts her. The
// creation and destruction of the fight's objects (the defeat sequence
// with its values) and a hash of the boss's hit points, attack and blood
// mark in every frame are compared with the baseline beside this file
// (winged_boss_fight.txt); a coarse golden frame of the assembled boss is
// another (winged_boss_assembled_frame.txt). KK_RECORD_BASELINE=1 writes
// them anew.
#include <algorithm>
#include <set>
#include <string>

#include "Stage2FightTrace.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;

std::string WingedBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/" + name;
}

class WingedBossTrace : public Stage2FightTrace {
public:
    static constexpr double kBossX = 3760, kFloor = 672, kHerX = 3960;
    WingedBossTrace() { m_upperArena = true; }

protected:
    void Prepare() override {
        // The heroine, her picture, the camera and the status display stand
        // where the test puts them; the returning caster is held as an
        // instance.
        HoldTheArena("NSenemy_0_110");
        game.StandInAudio();
        game.LogInstances({"image_xscale", "x_set_left", "x_set_right", "y_set_bottom"});
        PrepareFight();
    }
    virtual void PrepareFight() {}

    void SetUp() override {
        Stage2FightTrace::SetUp();
        if (HasFatalFailure()) return;
        // Her on the floor right of the boss.
        for (CInstance* who : {One("player"), One("player_vision")})
            game.Set(who, "x", Real(kHerX));
        game.Set(One("player"), "y", Real(kFloor));
        game.Set(One("player_vision"), "y", Real(kFloor - 32));
        game.Set(One("player"), "_x", Real(kHerX));
        game.Set(One("player"), "_y", Real(kFloor));
    }
    // Boss 100 as boss 110's chain leaves it: where boss 110 fell, 128 over
    // the floor, at its depth, the boss bar up and her input back.
    CInstance* Winged() {
        const ScriptValue id = B("instance_create_depth",
                                 {Real(kBossX), Real(kFloor - 128), Real(110), Real(obj_NSenemy_0_100)});
        CInstance* boss = game.Find(game::scripts::IdOf(id));
        EXPECT_NE(boss, nullptr);
        game.Set(One("input_task"), "ignore_A", Real(0));
        game.Set(One("gauge"), "boss_mode", Real(1));
        return boss;
    }
};

TEST_F(WingedBossTrace, AFightFromTheBossBarToTheDeathRoadKeepsItsBaseline) {
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Winged();
    ASSERT_NE(boss, nullptr);
    const int32_t bossId = boss->id;
    std::set<double> attacks;
    int32_t runners = 0;
    // Blows of 500 every 150 frames from frame 200, where it can be hit: the
    // last in its sixth attack, after the hovering add's volleys.
    const Fight run = RunFight(
        boss,
        {.first = 1,
         .last = 1500,
         .damage = 500,
         .blowAt = [](int32_t frame) { return frame >= 200 && (frame - 200) % 150 == 0; },
         .after =
             [&] {
                 attacks.insert(Of(boss, "attack_number"));
                 runners = std::max(runners, static_cast<int32_t>(game.InstancesOf("NSenemy_0_002").size()));
             }},
        {"enemy_hp", "attack_number", "blood_count"});
    EXPECT_FALSE(Alive(bossId)) << "the fight ends";
    EXPECT_EQ(run.blows, 9);
    EXPECT_EQ(attacks, (std::set<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GE(runners, 1) << "a wake raised its runner";
    EXPECT_EQ(Num(game.GetGlobal("experience")), 600);
    EXPECT_EQ(Of(One("gauge"), "boss_mode"), 0);
    EXPECT_EQ(game.InstancesOf("NSdestroy_0_100").size(), 1u);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_110").size(), 1u);
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_002").empty());
    EXPECT_TRUE(game.InstancesOf("majin_blood_wake_ob").empty());
    for (const char* add :
         {"NSenemy_0_101", "NSenemy_0_102", "NSenemy_0_103", "NSenemy_0_104", "NSenemy_0_105"})
        EXPECT_TRUE(game.InstancesOf(add).empty()) << add << " outlived the death road";
    EXPECT_TRUE(game.RuntimeErrors().empty());
    const std::set<std::string> fight = {"NSenemy_0_100",   "NSenemy_0_101",       "NSenemy_0_102",
                                         "NSenemy_0_103",   "NSenemy_0_104",       "NSenemy_0_105",
                                         "NSenemy_0_002",   "majin_blood_wake_ob", "NSenemy_0_110",
                                         "NSdestroy_0_100", "boss_destroy_ring",   "bomb_maker"};
    ExpectBaselineFile(WingedBaseline("winged_boss_fight.txt"),
                       FightTrace(t0, fight, run.hashes, {"NSdestroy_0_100"}),
                       "frame, created or destroyed, object, id, x, y (the defeat sequence with its values); "
                       "then hashes");
}

class WingedBossFrame : public WingedBossTrace {
protected:
    // The boss's own picture: the hovering add it calls in at 120 is held
    // as an instance, not grown in beside it.
    void PrepareFight() override {
        game.Inert("NSenemy_0_104");
        game.DrawPixels();
    }
};

TEST_F(WingedBossFrame, TheAssembledBoss) {
    CInstance* boss = Winged();
    ASSERT_NE(boss, nullptr);
    game.Set(boss, "attack_interval", Real(-1e6));
    game.Frames(130);
    ASSERT_EQ(Of(boss, "yoroi_wake_count"), 130);
    ASSERT_EQ(Of(boss, "sprite_index"), 658);
    ExpectBaselineFile(WingedBaseline("winged_boss_assembled_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels, each the letter of its centre pixel's colour");
}

} // namespace
