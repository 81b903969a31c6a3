// Boss 120's fight end to end in the lower arena of the generated stage-2
// room, the stage controller running: the boss arrives as boss 110's chain
// leaves it at the second meeting (notsave 6), and blows at fixed frames
// (each landing only where the boss can be hit), with one attack of hers
// from the front that it guards, take it through its dash, its strike and
// its grab and throw to its defeat. The creation and destruction of the
// fight's objects (the defeat sequence with its values) and a hash of the
// boss's hit points, attack, x and guard in every frame are compared with
// the baseline beside this file (melee_fighter_fight.txt); a coarse golden
// frame of the grab holding her is another (melee_fighter_grab_frame.txt).
// KK_RECORD_BASELINE=1 writes them anew.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "Stage2FightTrace.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;

std::string FighterBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/" + name;
}

class MeleeFighterTrace : public Stage2FightTrace {
public:
    static constexpr double kBossX = 1780, kBossY = 3168, kFloor = 3200, kHerX = 2100;

protected:
    void Prepare() override {
        // The heroine, her picture, the camera and the status display stand
        // where the test puts them; the leaping add is not this fight's.
        HoldTheArena("NSenemy_0_122");
        game.StandInAudio();
        game.LogInstances({"image_xscale", "x_set_left", "x_set_right", "y_set_bottom"});
        PrepareFight();
    }
    virtual void PrepareFight() {}

    void SetUp() override {
        Stage2FightTrace::SetUp();
        if (HasFatalFailure()) return;
        game.SetGlobal("hp", Real(200));
        // She stands on the arena's floor right of the middle, free to be
        // caught.
        HerAt(kHerX);
        for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible",
                                 "attack_count_E", "ground_D"})
            game.Set(One("player"), flag, Real(0));
    }
    // Her origin at her feet, her picture's 32 pixels above.
    void HerAt(double x) {
        for (CInstance* who : {One("player"), One("player_vision")})
            game.Set(who, "x", Real(x));
        game.Set(One("player"), "y", Real(kFloor));
        game.Set(One("player_vision"), "y", Real(kFloor - 32));
        game.Set(One("player"), "_x", Real(x));
        game.Set(One("player"), "_y", Real(kFloor));
    }
    // Boss 120 as boss 110's chain leaves it: where boss 110 fell, facing
    // her, her input blocked and the boss bar off.
    CInstance* Fighter() {
        const ScriptValue id =
            B("instance_create_depth", {Real(kBossX), Real(kBossY), Real(110), Real(obj_NSenemy_0_120)});
        CInstance* boss = game.Find(game::scripts::IdOf(id));
        EXPECT_NE(boss, nullptr);
        if (boss == nullptr) return nullptr;
        game.Set(boss, "image_xscale", Real(-1));
        game.Set(One("input_task"), "ignore_A", Real(1));
        game.Set(One("gauge"), "boss_mode", Real(0));
        return boss;
    }
};

TEST_F(MeleeFighterTrace, AFightThroughAGrabAndThrowToTheDefeatKeepsItsBaseline) {
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Fighter();
    ASSERT_NE(boss, nullptr);
    const int32_t bossId = boss->id;
    std::set<double> attacks;
    bool guarded = false, held = false;
    // Blows of 500 at fixed frames, the last once it has thrown her; her
    // attack in front of it early in the strike's back-step.
    static constexpr int32_t kBlows[] = {75, 150, 225, 300, 375, 450, 525, 675};
    const Fight run = RunFight(
        boss,
        {.first = 1,
         .last = 900,
         .damage = 500,
         .blowAt =
             [](int32_t frame) {
                 return std::find(std::begin(kBlows), std::end(kBlows), frame) != std::end(kBlows);
             },
         .before =
             [&](int32_t frame) { game.Set(One("player"), "attack_count_E", Real(frame == 295 ? 3 : 0)); },
         .after =
             [&] {
                 attacks.insert(Of(boss, "attack_number"));
                 guarded = guarded || Of(boss, "guard") > 0;
                 held = held || !game.InstancesOf("NSenemy_0_121").empty();
             }},
        {"enemy_hp", "attack_number", "x", "guard"});
    EXPECT_FALSE(Alive(bossId)) << "the fight ends";
    EXPECT_EQ(run.blows, 8);
    EXPECT_EQ(attacks, (std::set<double>{0, 1, 2, 3, 4})) << "beaten before it throws its add";
    EXPECT_TRUE(guarded);
    EXPECT_TRUE(held);
    EXPECT_EQ(Num(game.GetGlobal("hp")), 170) << "thrown once";
    EXPECT_EQ(Num(game.GetGlobal("experience")), 400);
    EXPECT_EQ(Of(One("gauge"), "boss_mode"), 0);
    EXPECT_EQ(game.InstancesOf("NSdestroy_0_120").size(), 1u);
    EXPECT_TRUE(game.RuntimeErrors().empty());
    const std::set<std::string> fight = {"NSenemy_0_120",     "NSenemy_0_121", "NSdestroy_0_120",
                                         "boss_destroy_ring", "bomb_maker",    "sunabokori_ob",
                                         "total_effect_ob",   "textbox"};
    ExpectBaselineFile(FighterBaseline("melee_fighter_fight.txt"),
                       FightTrace(t0, fight, run.hashes, {"NSdestroy_0_120"}),
                       "frame, created or destroyed, object, id, x, y (the defeat sequence with its values); "
                       "then hashes");
}

class MeleeFighterFrame : public MeleeFighterTrace {
protected:
    void PrepareFight() override { game.DrawPixels(); }
};

TEST_F(MeleeFighterFrame, TheGrabHoldingHer) {
    CInstance* boss = Fighter();
    ASSERT_NE(boss, nullptr);
    game.Frames(32);
    // Straight to the grab, a few steps' walk right of her, so that it
    // carries her left into the view's middle.
    HerAt(2000);
    game.Set(boss, "x", Real(2080));
    game.Set(boss, "attack_interval", Real(-1e6));
    game.Set(boss, "attack_number", Real(4));
    for (int32_t f = 0;
         f < 150 && !(game.InstancesOf("NSenemy_0_121").size() == 1 && Of(boss, "image_index") >= 5); ++f)
        game.Frame();
    ASSERT_EQ(game.InstancesOf("NSenemy_0_121").size(), 1u);
    ASSERT_EQ(Of(boss, "sprite_index"), 676);
    ASSERT_EQ(Of(boss, "image_index"), 5) << "carried 159 pixels before it";
    ExpectBaselineFile(FighterBaseline("melee_fighter_grab_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels, each the letter of its centre pixel's colour");
}

} // namespace
