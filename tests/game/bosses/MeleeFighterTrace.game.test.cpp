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
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../stages/StagesFixture.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;

std::string FighterBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/" + name;
}

class MeleeFighterTrace : public StageTest {
public:
    static constexpr double kBossX = 1780, kBossY = 3168, kFloor = 3200, kHerX = 2100;

protected:
    void Prepare() override {
        // The heroine, her picture, the camera and the status display stand
        // where the test puts them; the leaping add is not this fight's.
        for (const char* held :
             {"scroll", "player", "player_vision", "player_under", "gauge", "story_dice_ob",
              "enemy_status_ob", "stage02_frex_background", "surface_vacuum_effect", "NSenemy_0_122"})
            game.Inert(held);
        game.StandInAudio();
        game.LogInstances({"image_xscale", "x_set_left", "x_set_right", "y_set_bottom"});
        PrepareFight();
    }
    virtual void PrepareFight() {}

    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage2Room, 231);
        // The lower arena's encounter is over; the story at its second visit.
        game.SetGlobal("save_temp", vsl::Text("1"), 233);
        game.SetGlobal("notsave", Real(6));
        game.SetGlobal("boss_hp1", Real(0));
        game.SetGlobal("experience", Real(0));
        game.SetGlobal("hp", Real(200));
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        for (const char* v : {"vertical_shake", "wall_mode", "scroll_mode", "v_scrollx"})
            game.Set(One("scroll"), v, Real(0));
        // She stands on the arena's floor right of the middle, free to be
        // caught, with the camera on the arena.
        HerAt(kHerX);
        for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible",
                                 "attack_count_E", "ground_D"})
            game.Set(One("player"), flag, Real(0));
        CInstance* camera = One("scroll");
        game.Set(camera, "map_string", vsl::Text("E"));
        game.Set(camera, "map_point_x", Real(5));
        game.Set(camera, "map_point_y", Real(21));
        game.Set(camera, "left_room_end", Real(1920));
        game.Set(camera, "right_room_end", Real(1920));
        game.Set(camera, "bottom_room_end", Real(3120));
        game.Set(One("gauge"), "xx", Real(1600));
        game.Set(One("gauge"), "yy", Real(2940));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(1600), Real(2940)});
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
    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }
    uint32_t FighterHash(CInstance* boss) {
        uint64_t h = 1469598103934665603ull;
        for (const char* name : {"enemy_hp", "attack_number", "x", "guard"}) {
            char text[64];
            std::snprintf(text, sizeof text, "%s=%.3f;", name, Of(boss, name));
            for (const char* c = text; *c != '\0'; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(MeleeFighterTrace, AFightThroughAGrabAndThrowToTheDefeatKeepsItsBaseline) {
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Fighter();
    ASSERT_NE(boss, nullptr);
    const int32_t bossId = boss->id;
    std::ostringstream hashes;
    std::set<double> attacks;
    static constexpr int32_t kBlows[] = {75, 150, 225, 300, 375, 450, 525, 675};
    int32_t blows = 0;
    bool guarded = false, held = false;
    for (int32_t frame = 1; frame <= 900 && Alive(bossId); ++frame) {
        // Blows of 500 at fixed frames, where the boss can be hit: the last
        // once it has thrown her.
        const bool blow = std::find(std::begin(kBlows), std::end(kBlows), frame) != std::end(kBlows);
        if (blow && game::scripts::Le(Of(boss, "invincible"), 1)) {
            game.Set(boss, "enemy_hp", Real(Of(boss, "enemy_hp") - 500));
            game.Set(boss, "damage_flash", Real(1));
            game.Set(boss, "dmage_shockwave", Real(4));
            ++blows;
        }
        // Her attack in front of it early in the strike's back-step.
        game.Set(One("player"), "attack_count_E", Real(frame == 295 ? 3 : 0));
        game.Frame();
        if (!Alive(bossId)) break;
        attacks.insert(Of(boss, "attack_number"));
        guarded = guarded || Of(boss, "guard") > 0;
        held = held || !game.InstancesOf("NSenemy_0_121").empty();
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", FighterHash(boss), frame % 10 == 0 ? '\n' : ' ');
        hashes << text;
    }
    EXPECT_FALSE(Alive(bossId)) << "the fight ends";
    EXPECT_EQ(blows, 8);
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
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (fight.count(r.object) == 0) continue;
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << ' '
              << r.x << ' ' << r.y;
        if (r.object == "NSdestroy_0_120")
            for (const std::string& v : r.values)
                trace << ' ' << v;
        trace << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(FighterBaseline("melee_fighter_fight.txt"), trace.str(),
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
