// Boss 110's fight end to end in the lower arena of the generated stage-2
// room, its shots live and the stage controller running: from the boss bar
// on, blows at fixed frames (each landing only where the boss can be hit)
// take it to its defeat, and the chain, with the story at its second
// visit (notsave 6), brings in boss 120 silently. The creation and
// destruction of the fight's objects and a hash of the boss's hit points,
// attack, landing side and defeat count in every frame are compared with
// the baseline beside this file (hooded_caster_fight.txt); a coarse golden
// frame of the hand-over with the next boss taking shape is another
// (hooded_caster_handover_frame.txt). KK_RECORD_BASELINE=1 writes them anew.
#include <set>
#include <string>

#include "Stage2FightTrace.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;

std::string CasterBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/" + name;
}

class HoodedCasterTrace : public Stage2FightTrace {
public:
    static constexpr double kBossX = 1840, kBossY = 3168, kFloor = 3200;

protected:
    void Prepare() override {
        HoldTheArena("NSenemy_0_120");
        game.LogInstances();
    }
    void SetUp() override {
        Stage2FightTrace::SetUp();
        if (HasFatalFailure()) return;
        // She stands in the arena's middle.
        for (CInstance* who : {One("player"), One("player_vision")}) {
            game.Set(who, "x", Real(2100));
            game.Set(who, "y", Real(kFloor - 32));
        }
        game.Set(One("player"), "_x", Real(2100));
        game.Set(One("player"), "_y", Real(kFloor - 32));
    }
    // The boss as the stage controller makes it, its bar raised.
    CInstance* Hooded() {
        const ScriptValue id =
            B("instance_create_depth", {Real(kBossX), Real(kBossY), Real(110), Real(obj_NSenemy_0_110)});
        CInstance* boss = game.Find(game::scripts::IdOf(id));
        game.Set(boss, "image_xscale", Real(-1));
        game.Set(One("gauge"), "boss_mode", Real(1));
        return boss;
    }
};

TEST_F(HoodedCasterTrace, TheFightToTheNextBossArrivingKeepsItsBaseline) {
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Hooded();
    const int32_t bossId = boss->id;
    // A blow of 400 every 100 frames.
    const Fight run = RunFight(
        boss,
        {.first = 0, .last = 3999, .damage = 400, .blowAt = [](int32_t frame) { return frame % 100 == 50; }},
        {"enemy_hp", "attack_number", "warp_cate", "des_count"});
    EXPECT_FALSE(Alive(bossId)) << "the fight ends";
    EXPECT_EQ(run.blows, 10);
    ASSERT_EQ(game.InstancesOf("NSenemy_0_120").size(), 1u);
    CInstance* next = game.InstancesOf("NSenemy_0_120")[0];
    EXPECT_EQ(Of(next, "y"), kFloor - 32);
    EXPECT_EQ(Of(One("input_task"), "ignore_A"), 1) << "boss 120 gives it back";
    EXPECT_TRUE(game.RuntimeErrors().empty());
    const std::set<std::string> fight = {
        "NSenemy_0_110", "NSenemy_0_111",         "NSenemy_0_112", "NSenemy_0_113",
        "NSenemy_0_114", "NSenemy_0_115",         "NSenemy_0_116", "vesh_final_bullet",
        "NSenemy_0_120", "surface_vacuum_effect", "bomb_maker",    "boss_destroy_ring",
        "textbox"};
    ExpectBaselineFile(CasterBaseline("hooded_caster_fight.txt"), FightTrace(t0, fight, run.hashes),
                       "frame, created or destroyed, object, id, x, y; then hashes");
}

class HoodedCasterFrame : public HoodedCasterTrace {
protected:
    void Prepare() override {
        HoodedCasterTrace::Prepare();
        game.DrawPixels();
    }
};

TEST_F(HoodedCasterFrame, TheHandOverWithTheNextBossTakingShape) {
    CInstance* boss = Hooded();
    game.Frame();
    game.Set(boss, "enemy_hp", Real(0));
    // Hand-over step 230: the shaping image at frame 15 and the camera let go.
    game.Frames(279);
    EXPECT_EQ(Of(boss, "new_enemy_count"), 230);
    EXPECT_EQ(Of(boss, "camera_vs"), 0);
    ExpectBaselineFile(CasterBaseline("hooded_caster_handover_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels");
}

} // namespace
