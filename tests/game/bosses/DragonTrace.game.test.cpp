// The dragon's fight end to end on the generated stage-1 room with its real
// controller: the heroine steps into cell "F" at x 1200 on a later visit
// (notsave 4: no villain scene, no dialogue), the controller's rumble
// brings the dragon up, and hits at fixed frames take it through a whole
// rotation of its patterns to its defeat, until its defeat sequence hands
// the stage back. The creation and destruction of the fight's objects are
// compared with the baseline beside this file (dragon_fight.txt); and a
// coarse golden frame of its head, neck and wings in pattern 2
// (dragon_pattern2_frame.txt). KK_RECORD_BASELINE=1 writes them anew.
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../enemies/EnemyPicture.h"
#include "../stages/StagesFixture.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

std::string DragonBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/" + name;
}

class DragonTrace : public StageTest {
protected:
    void Prepare() override {
        // The heroine, her picture, the status display and the camera stand
        // where the test puts them.
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge", "story_dice_ob",
                                 "enemy_status_ob", "mini_status"})
            game.Inert(held);
        for (const char* kind : kStage1Still)
            game.Inert(kind);
        game.LogInstances();
        if (m_pixels) {
            // The far scenery stays out of the picture.
            for (const char* scenery : {"stage01_frex_background", "stage01_maguma"})
                game.Inert(scenery);
            game.DrawPixels();
        }
    }
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage1Room, 222);
        game.SetGlobal("notsave", Real(4));
        CInstance* camera = One("scroll");
        game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
        for (const char* zero : {"vertical_shake", "wall_mode", "scroll_mode"})
            game.Set(camera, zero, Real(0));
        CInstance* heroine = Heroine();
        for (const char* zero : {"stop", "knock_back", "invincible", "destroy", "skill_invincible", "hit_stop_count"})
            game.Set(heroine, zero, Real(0));
        At(1200, 4608);
        game.Set(heroine, "_x", Real(1200));
        game.Set(heroine, "_y", Real(4608));
        View(960, 4320);
        Cell("F");
        game.instanceLog.clear();
        m_start = game.FrameCount();
    }
    void View(double x, double y) {
        game.Set(One("gauge"), "xx", Real(x));
        game.Set(One("gauge"), "yy", Real(y));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(x), Real(y)});
    }
    // A hit of the heroine's weapon, only while the dragon can be hit.
    void Hit(CInstance* boss, double damage) {
        if (!game::scripts::Le(Of(boss, "invincible"), 1)) return;
        game.Set(boss, "enemy_hp", Real(Of(boss, "enemy_hp") - damage));
        game.Set(boss, "damage_flash", Real(1));
        game.Set(boss, "dmage_shockwave", Real(4));
    }
    // Frames until the dragon is out (at most `most`).
    CInstance* Arrival(int32_t most) {
        for (int32_t f = 0; f < most; ++f) {
            game.Frame();
            const std::vector<CInstance*> dragons = game.InstancesOf("NSenemy_0_070");
            if (!dragons.empty()) return dragons[0];
        }
        return nullptr;
    }
    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }

    bool m_pixels = false;
    int32_t m_start = 0;
};

TEST_F(DragonTrace, AWholeFightFromTheRumbleToTheHandBackKeepsItsBaseline) {
    CInstance* boss = Arrival(200);
    ASSERT_NE(boss, nullptr);
    const int32_t bossId = boss->id;
    EXPECT_EQ(game.InstancesOf("boss_brock_ob").size(), 2u);
    std::vector<double> patterns;
    int32_t frame = 0, fightFrom = -1;
    for (; frame < 6000 && Alive(bossId); ++frame) {
        if (fightFrom < 0 && Of(One("gauge"), "boss_mode") == 1) fightFrom = frame;
        // Light blows through the first rotation, then heavy ones.
        if (fightFrom >= 0 && (frame - fightFrom) % 150 == 75)
            Hit(boss, frame - fightFrom < 3000 ? 150 : 1200);
        game.Frame();
        if (!Alive(bossId)) break;
        const double a = Of(boss, "attack_number");
        if (a >= 2 && (patterns.empty() || patterns.back() != a)) patterns.push_back(a);
        if (a == 1 && !patterns.empty() && patterns.back() != 1) patterns.push_back(1);
    }
    ASSERT_FALSE(Alive(bossId)) << "the fight ends";
    std::vector<double> chosen;
    for (double p : patterns)
        if (p != 1) chosen.push_back(p);
    ASSERT_GE(chosen.size(), 6u);
    EXPECT_EQ(std::vector<double>(chosen.begin(), chosen.begin() + 6), (std::vector<double>{2, 7, 3, 4, 5, 6}));
    // The sequence runs its chain and hands the stage back.
    int32_t handBack = 0;
    while (!game.InstancesOf("NSdestroy_0_070").empty() && handBack < 400) {
        game.Frame();
        ++handBack;
    }
    EXPECT_TRUE(game.InstancesOf("NSdestroy_0_070").empty());
    EXPECT_TRUE(game.InstancesOf("red_dragon_body_ob").empty());
    EXPECT_TRUE(Music("bgm01"));
    EXPECT_EQ(Of(One("scroll"), "wall_mode"), 0);
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
    EXPECT_TRUE(game.RuntimeErrors().empty());
    const std::set<std::string> fight = {"NSenemy_0_070", "NSenemy_0_071", "NSenemy_0_072", "NSenemy_0_073",
                                         "NSenemy_0_074", "NSenemy_0_075", "NSenemy_0_076", "red_dragon_body_ob",
                                         "red_dragon_shot_ob", "NSdestroy_0_070", "boss_brock_ob", "hyper_bomb"};
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (fight.count(r.object) == 0) continue;
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - m_start << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << ' '
              << std::lround(r.x) << ' ' << std::lround(r.y) << '\n';
    }
    ExpectBaselineFile(DragonBaseline("dragon_fight.txt"), trace.str(),
                       "frame from the cell's entry, created or destroyed, object, id, x, y (rounded)");
}

class DragonFrame : public DragonTrace {
public:
    DragonFrame() { m_pixels = true; }

protected:
    void SetUp() override {
        DragonTrace::SetUp();
        if (HasFatalFailure()) return;
        // Only the instances over the room's plain colour: the tiles hidden.
        B("layer_set_visible", {B("layer_get_id", {Text("tile_map1_front")}), Real(0)});
    }
};

TEST_F(DragonFrame, HeadNeckAndWingsInPattern2) {
    CInstance* boss = Arrival(200);
    ASSERT_NE(boss, nullptr);
    int32_t f = 0;
    while (!(Of(boss, "attack_number") == 2 && Of(boss, "attack_00a") == 199) && f < 1200) {
        game.Frame();
        ++f;
    }
    // The generic effects stand still here: the landing's dust out of the
    // way before the frame.
    for (const char* held : {"total_effect_ob", "stone_effect_ob"})
        for (CInstance* i : game.InstancesOf(held))
            B("instance_destroy", {Real(i->id), Real(0)});
    game.Frame();
    ASSERT_EQ(Of(boss, "attack_00a"), 200);
    // The head at full size, untinted, keeps the placeholder art's white
    // (a boss's eyes glint pure white); the greyed neck, wings and trunk
    // and the floor do not.
    const std::string picture =
        EnemyCellPicture(game.CaptureFrame(), [](const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }, '#');
    EXPECT_NE(picture.find('#'), std::string::npos) << "the head in sight";
    ExpectBaselineFile(DragonBaseline("dragon_pattern2_frame.txt"), picture,
                       "cells of 16 x 12 pixels: '+' drawn, '.' nothing, '#' pure white (the head's glints)");
}

} // namespace
