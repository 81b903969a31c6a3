// The archery booth's test room: the generated stage-2 room entered on a
// later visit with its controller running, the camera, the heroine, her
// picture, the status display, the audio manager and the message window
// standing still (inert) with what the booth reads of them set by name,
// and the heroine in the booth's cell "%" so that the stage controller
// makes the booth from its cell row. The view stands on the booth. A test
// that places arrows by hand makes them inert (PlacedArrows), so a tip
// stands exactly where the test puts it.
//
//   class MyBooth : public ArcheryTest {};
//   TEST_F(MyBooth, Opens) {
//       HeroineAt(1060);
//       game.Frame();
//       EXPECT_EQ(Of(Booth(), "ui_on"), 1);
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stages/StagesFixture.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace archerytest {

using namespace stagetest;

constexpr double kBoothX = 640, kBoothY = 3240;
constexpr int32_t kConfirm = 'Z';

class ArcheryTest : public StageTest {
protected:
    virtual bool PlacedArrows() const { return false; }
    // The heroine and her picture run their own events (her keys move her
    // and fire her bow) instead of standing still.
    virtual bool LiveHeroine() const { return false; }
    void Prepare() override {
        if (!LiveHeroine()) {
            game.Inert("player");
            game.Inert("player_vision");
        }
        for (const char* held :
             {"scroll", "gauge", "story_dice_ob", "surface_noiz_effect", "manual_ob",
              "enemy_status_ob", "stage02_frex_background", "stage02_wood_ob", "stage02_fifthkey_back",
              "stage02_fifthkey_move_platform", "boss_brock_ob", "ex_villain00", "ex_villain01", "ivent_item_00",
              "NSenemy_0_100", "NSenemy_0_110", "NSenemy_0_120", "purchase_staff", "NSenemy_b_00",
              "rock_door_ob", "rock_switch_ob", "NSitem_0_91", "NSitem_0_20", "NSitem_0_40", "NSitem_0_70",
              "NSenemy_a_001", "audio_task", "textbox", "bow_item_ob"})
            game.Inert(held);
        if (PlacedArrows()) game.Inert("bounding_arrow");
        game.StandInAudio();
        game.LogCalls({"audio_play_sound", "draw_sprite_ext", "draw_surface_ext", "surface_free"});
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        const std::vector<CInstance*> boot = game.InstancesOf("on_game");
        ASSERT_FALSE(boot.empty());
        game.SetGlobal("language", vsl::Real(1));
        vsl::CallScript(vsl_Script_load_text, boot[0], boot[0]);
        for (int32_t k = 0; k < 400; ++k)
            Slot(k, vsl::Text("#"));
        for (const char* zero : {"attribute", "skill_total", "exaction", "notsave", "notsave2", "mp"})
            game.SetGlobal(zero, vsl::Real(0));
        Enter(kStage2Room);
        for (const char* v : {"velocity_A", "ground_D", "player_dir", "pause", "pauseon", "resume", "ivent_action"})
            game.Set(Heroine(), v, vsl::Real(0));
        for (const char* v : {"xx", "yy", "item_get", "boss_mode", "gui_yspan"})
            game.Set(One("gauge"), v, vsl::Real(0));
        game.Set(One("scroll"), "vertical_shake", vsl::Real(0));
        // What a running heroine reads of the inert camera: no arena lock.
        if (LiveHeroine()) game.Set(One("scroll"), "wall_mode", vsl::Real(0));
        // The camera's list of solid kinds, which the terrain test reads.
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        game.Set(One("scroll"), "map_point_x", vsl::Real(0));
        game.Set(One("scroll"), "map_point_y", vsl::Real(0));
        Slot(231, vsl::Text("1"));
        Cell("#");
        game.Frame();
        // Into the booth's cell: the stage controller makes the booth.
        ShowView(kBoothX, kBoothY);
        HeroineAt(1100);
        Into("%");
        ASSERT_EQ(game.InstancesOf("arc_test_ob").size(), 1u);
        game.Frame();
        ASSERT_EQ(game.InstancesOf("arc_test_front_vision").size(), 1u);
        game.calls.clear();
        game.instanceLog.clear();
    }

    CInstance* Booth() { return One("arc_test_ob"); }
    CInstance* Front() { return One("arc_test_front_vision"); }
    void HeroineAt(double x) { At(x, 3560); }
    void SetOf(CInstance* who, const char* name, double v) { game.Set(who, name, vsl::Real(v)); }
    // The booth in play, its introduction over, at play step `step` (the
    // next frame is step + 1).
    void Playing(double step) {
        SetOf(Booth(), "game_start", 1);
        SetOf(Booth(), "game_start_count", 120);
        SetOf(Booth(), "test_count", step);
    }
    // An instance made as game code makes one.
    CInstance* Make(const char* object, double x, double y, double depth = 0) {
        return game.Find(game::scripts::IdOf(B(
            "instance_create_depth",
            {vsl::Real(x), vsl::Real(y), vsl::Real(depth), B("asset_get_index", {vsl::Text(object)})})));
    }
    // The sounds played since the last call, in order.
    std::vector<double> Sounds() { return game.TakeSounds(); }
    // The calls of one built-in since the last clear.
    std::vector<GameHarness::BuiltinCall> CallsOf(const char* name) {
        std::vector<GameHarness::BuiltinCall> out;
        for (const GameHarness::BuiltinCall& call : game.calls)
            if (call.name == name) out.push_back(call);
        return out;
    }
    std::string TextOf(CInstance* who, const char* name) { return gametest::TextOf(game.Get(who, name)); }
    // A text as the glyph pop-ups keep it once made: each character's place
    // in the glyph order, in digits.
    static std::string Glyphs(const std::string& text) {
        const std::string order = "0123456789abcdefghijklmnopqrstuvwxyz'-+ ";
        std::string out;
        for (char c : text)
            out += std::to_string(order.find(c));
        return out;
    }
    bool SurfaceLives(double id) { return vsl::Truthy(B("surface_exists", {vsl::Real(id)})); }
};

} // namespace archerytest
