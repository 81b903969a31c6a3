// The twins' fight end to end on the generated game, in the first stage's
// room: the heroine at x 6300 in cell "I" on a later run (the fight's
// message seen before), the real stage controller closing the arena,
// releasing the twins at its 30th step and starting the fight at its
// 180th; blows at fixed frames take the wind twin down first, then the
// fire twin, and both fall, hand over to their defeat sequences and the
// stage is handed back. The creation and destruction of the fight's
// objects (the defeat sequences with the values they are handed) and a
// hash of both twins' hit points, attack and place every ten frames are
// compared with the baseline beside this file (twin_fight.txt);
// KK_RECORD_BASELINE=1 writes it anew. The heroine, her picture and the
// status display stand still (her published place renewed every frame, as
// her Step would), and the camera holds the view the controller asks for.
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
using vsl::Text;

// The room's other enemies, gimmicks and pick-ups: they only have to exist.
const char* const kRoomStill[] = {"NSenemy_0_014",
                                  "NSenemy_0_030",
                                  "NSenemy_0_031",
                                  "NSenemy_0_032",
                                  "NSenemy_0_033",
                                  "NSenemy_0_034",
                                  "NSenemy_0_035",
                                  "NSenemy_0_036",
                                  "NSenemy_0_035a",
                                  "NSenemy_0_037",
                                  "NSenemy_0_038",
                                  "NSenemy_0_039",
                                  "NSenemy_0_040",
                                  "NSenemy_0_041",
                                  "NSenemy_0_042",
                                  "NSenemy_0_070",
                                  "NSenemy_a_001",
                                  "NSenemy_a_00",
                                  "NSenemy_a_002",
                                  "NSenemy_a_003",
                                  "NSenemy_b_00",
                                  "collision_viewout",
                                  "maguma_nagare_ob",
                                  "break_bridge_ob",
                                  "magnet_ob",
                                  "gimmick_shutter_gia_ob",
                                  "gimmick_shutter_rot_gia",
                                  "move_platform",
                                  "rock_door_ob",
                                  "rock_switch_ob",
                                  "bow_item_ob",
                                  "sword_item_ob",
                                  "NSitem_0_05",
                                  "NSitem_0_20",
                                  "NSitem_0_40",
                                  "NSitem_0_60",
                                  "maguma_solid_effect",
                                  "ex_mentor01",
                                  "ex_villain00",
                                  "story_dice_ob",
                                  "enemy_status_ob",
                                  "manual_ob"};

class TwinFightTrace : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge"})
            game.Inert(held);
        for (const char* kind : kRoomStill)
            game.Inert(kind);
        game.LogInstances({"image_xscale", "bosslash_mode", "x_set_left", "x_set_right", "y_set_bottom"});
    }
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage1Room, 222);
        game.SetGlobal("notsave", Real(3));
        game.SetGlobal("boss_hp1", Real(0));
        Stand(6300, 3551);
        game.Set(Heroine(), "wind_move", Real(0));
        View(((6248.0 + 6552.0) / 2 + 6300) / 2 - 320, 3552 - 290);
        CInstance* camera = One("scroll");
        for (const char* v : {"vertical_shake", "wall_mode", "scroll_mode"})
            game.Set(camera, v, Real(0));
        game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
        game.Set(camera, "map_point_x", Real(32));
        game.Set(camera, "map_point_y", Real(21));
        Cell("#");
        game.Frame();
        game.instanceLog.clear();
    }
    void Stand(double x, double y) {
        At(x, y);
        game.Set(Heroine(), "_x", Real(x));
        game.Set(Heroine(), "_y", Real(y));
    }
    void View(double x, double y) {
        game.Set(One("gauge"), "xx", Real(x));
        game.Set(One("gauge"), "yy", Real(y));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(x), Real(y)});
    }
    // A weapon's blow: only while the twin can be hurt.
    void Hit(CInstance* boss, double damage) {
        if (!game::scripts::Le(Of(boss, "invincible"), 1)) return;
        game.Set(boss, "enemy_hp", Real(Of(boss, "enemy_hp") - damage));
        game.Set(boss, "damage_flash", Real(1));
        game.Set(boss, "dmage_shockwave", Real(4));
    }
    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }
    uint32_t Hash(CInstance* wind, CInstance* fire) {
        uint64_t h = 1469598103934665603ull;
        for (CInstance* boss : {wind, fire})
            for (const char* name : {"enemy_hp", "attack_number", "x", "y", "invincible"}) {
                char text[64];
                std::snprintf(text, sizeof text, "%s=%.2f;", name, Of(boss, name));
                for (const char* c = text; *c != '\0'; ++c)
                    h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
            }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(TwinFightTrace, TheWholeFightFromTheArenaToTheHandBackKeepsItsBaseline) {
    const int32_t t0 = game.FrameCount();
    Into("I");
    ASSERT_EQ(game.InstancesOf("NSenemy_0_050").size(), 1u);
    CInstance* wind = One("NSenemy_0_050");
    CInstance* fire = One("NSenemy_0_060");
    const int32_t windId = wind->id, fireId = fire->id;
    EXPECT_EQ(game.InstancesOf("boss_kaze_par_ob").size(), 26u);
    EXPECT_EQ(game.InstancesOf("boss_brock_ob").size(), 2u);
    std::ostringstream hashes;
    int32_t frame = 1;
    double fightFrame = -1;
    for (; frame < 4000 && (Alive(windId) || Alive(fireId)); ++frame) {
        // Six blows on the wind twin, then six on the fire twin.
        if (frame >= 400 && frame % 100 == 0)
            Hit(Alive(windId) && Of(wind, "enemy_hp") > 0 ? wind : fire, 500);
        Stand(6300, 3551);
        game.Frame();
        if (fightFrame < 0 && Of(One("gauge"), "boss_mode") == 1)
            fightFrame = Of(One("stage01_task"), "ivent_bool00b");
        if (!Alive(windId) || !Alive(fireId)) continue;
        if (frame % 10 == 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%08x%c", Hash(wind, fire), frame % 100 == 0 ? '\n' : ' ');
            hashes << text;
        }
    }
    EXPECT_EQ(fightFrame, 180) << "the fight starts in the controller's 180th step";
    EXPECT_FALSE(Alive(windId));
    EXPECT_FALSE(Alive(fireId));
    EXPECT_EQ(Of(One("gauge"), "boss_mode"), 0);
    // The defeat sequences play on and the wind twin's hands the stage back.
    for (int32_t f = 0; f < 800 && !game.InstancesOf("NSdestroy_0_050").empty(); ++f)
        game.Frame();
    EXPECT_TRUE(game.InstancesOf("NSdestroy_0_050").empty());
    EXPECT_TRUE(game.InstancesOf("NSdestroy_0_060").empty());
    EXPECT_TRUE(game.InstancesOf("boss_brock_ob").empty()) << "the walls opened";
    EXPECT_TRUE(Music("bgm01"));
    const std::set<std::string> fight = {"NSenemy_0_050", "NSenemy_0_060",    "NSenemy_0_051",
                                         "NSenemy_0_052", "NSenemy_0_053",    "NSenemy_0_061",
                                         "NSenemy_0_062", "NSdestroy_0_050",  "NSdestroy_0_060",
                                         "boss_brock_ob", "boss_destroy_ring"};
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (fight.count(r.object) == 0) continue;
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id;
        if (r.created && r.object.rfind("NSdestroy_", 0) == 0)
            for (const std::string& v : r.values)
                trace << ' ' << v;
        trace << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(
        std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/twin_fight.txt", trace.str(),
        "frame, created or destroyed, object, id (the defeat sequences with their values); then hashes");
}

} // namespace
