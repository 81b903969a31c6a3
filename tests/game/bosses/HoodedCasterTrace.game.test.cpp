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
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../stages/StagesFixture.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;

std::string CasterBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/" + name;
}

class HoodedCasterTrace : public StageTest {
public:
    static constexpr double kBossX = 1840, kBossY = 3168, kFloor = 3200;

protected:
    void Prepare() override {
        for (const char* held :
             {"scroll", "player", "player_vision", "player_under", "gauge", "story_dice_ob",
              "enemy_status_ob", "stage02_frex_background", "surface_vacuum_effect", "NSenemy_0_120"})
            game.Inert(held);
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        EnterStill(kStage2Room, 231);
        // The lower arena's encounter is over; the story at its second visit.
        game.SetGlobal("save_temp", vsl::Text("1"), 233);
        game.SetGlobal("notsave", Real(6));
        game.SetGlobal("boss_hp1", Real(0));
        game.SetGlobal("experience", Real(0));
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        for (const char* v : {"vertical_shake", "wall_mode", "scroll_mode", "v_scrollx"})
            game.Set(One("scroll"), v, Real(0));
        // She stands in the arena's middle with the camera on the arena.
        for (CInstance* who : {One("player"), One("player_vision")}) {
            game.Set(who, "x", Real(2100));
            game.Set(who, "y", Real(kFloor - 32));
        }
        game.Set(One("player"), "_x", Real(2100));
        game.Set(One("player"), "_y", Real(kFloor - 32));
        // The camera in the arena's map cell "E", holding it.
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
    // The boss as the stage controller makes it, its bar raised.
    CInstance* Hooded() {
        const ScriptValue id =
            B("instance_create_depth", {Real(kBossX), Real(kBossY), Real(110), Real(obj_NSenemy_0_110)});
        CInstance* boss = game.Find(game::scripts::IdOf(id));
        game.Set(boss, "image_xscale", Real(-1));
        game.Set(One("gauge"), "boss_mode", Real(1));
        return boss;
    }
    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }
    uint32_t CasterHash(CInstance* boss) {
        uint64_t h = 1469598103934665603ull;
        for (const char* name : {"enemy_hp", "attack_number", "warp_cate", "des_count"}) {
            char text[64];
            std::snprintf(text, sizeof text, "%s=%.3f;", name, Of(boss, name));
            for (const char* c = text; *c != '\0'; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(HoodedCasterTrace, TheFightToTheNextBossArrivingKeepsItsBaseline) {
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Hooded();
    const int32_t bossId = boss->id;
    std::ostringstream hashes;
    int32_t frame = 0, blows = 0;
    for (; frame < 4000 && Alive(bossId); ++frame) {
        // A blow of 400 every 100 frames, where the boss can be hit.
        if (frame % 100 == 50 && game::scripts::Le(Of(boss, "invincible"), 1)) {
            game.Set(boss, "enemy_hp", Real(Of(boss, "enemy_hp") - 400));
            game.Set(boss, "damage_flash", Real(1));
            game.Set(boss, "dmage_shockwave", Real(4));
            ++blows;
        }
        game.Frame();
        if (!Alive(bossId)) break;
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", CasterHash(boss), frame % 10 == 9 ? '\n' : ' ');
        hashes << text;
    }
    EXPECT_FALSE(Alive(bossId)) << "the fight ends";
    EXPECT_EQ(blows, 10);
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
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (fight.count(r.object) == 0) continue;
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << ' '
              << r.x << ' ' << r.y << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(CasterBaseline("hooded_caster_fight.txt"), trace.str(),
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
