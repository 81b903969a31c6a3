// The stage-3 walkers end to end on the generated game's third stage room:
// a warping shooter, a tailed walker, a knife thrower and a volley walker
// on the room's own floor (the long corridor along its bottom) in view of
// an inert heroine, hit by her weapons at fixed frames, until each has
// attacked and the shooter has died. The creation and destruction log and
// a hash of every enemy's x, y and hit points on every frame are kept as a
// baseline beside this file (stage03_enemy_trace.txt), and a coarse golden
// frame of the volley walker's launcher firing (stage03_volley_frame.txt);
// KK_RECORD_BASELINE=1 writes them anew. The stage controller, the heroine,
// the camera and the status display are held, and the shots not written
// yet (the straight and the slow homing shot) are inert.
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../stages/StagesFixture.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;

// The corridor: open from x 3872 to 5119 above the floor at y 3904.
constexpr double kFloorTop = 3904;
constexpr double kViewX = 4160, kViewY = 3580;
constexpr double kHeroineX = 4480;

std::string Baseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/" + name;
}

// The room's placed gimmicks, enemies and pick-ups, which only have to be
// there, and the shots not written yet.
const char* const kHeld[] = {"scroll",
                             "player",
                             "player_vision",
                             "player_under",
                             "gauge",
                             "story_dice_ob",
                             "enemy_status_ob",
                             "stage03_task",
                             "stage03_frex_background",
                             "stage03_dolm_ivent",
                             "collision_viewout",
                             "water_ob",
                             "water_dummy",
                             "gimmick_shutter_rot_gia",
                             "trap_rot_sword_ob",
                             "NSenemy_a_005",
                             "NSenemy_a_001",
                             "NSenemy_a_003",
                             "NSenemy_a_004",
                             "NSenemy_0_141",
                             "zeva_big_sword_gia",
                             "stage03_boss_back_ob",
                             "sword_rot_gia_ob",
                             "NSenemy_b_00",
                             "rock_door_ob",
                             "rock_switch_ob",
                             "bow_item_ob",
                             "sword_item_ob",
                             "NSitem_0_20",
                             "NSitem_0_40",
                             "NSitem_0_60",
                             "NSenemy_0_093",
                             "NSenemy_0_114"};

struct Placed {
    int32_t object;
    double x, y;
};
const Placed kEnemies[] = {{obj_NSenemy_0_150, 4250, kFloorTop - 32},
                           {obj_NSenemy_0_153, 4350, kFloorTop - 16},
                           {obj_NSenemy_0_151, 4650, kFloorTop - 32},
                           {obj_NSenemy_0_154, 4720, kFloorTop - 32}};

class StageThreeEnemyTrace : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : kHeld)
            game.Inert(held);
        game.StandInAudio();
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage3Room, 235);
        CInstance* camera = One("scroll");
        for (const char* v :
             {"vertical_shake", "scroll_mode", "wall_mode", "v_scrollx", "map_on", "pause_shift"})
            game.Set(camera, v, Real(0));
        game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
        CInstance* heroine = Heroine();
        for (const char* v : {"_x", "x"})
            game.Set(heroine, v, Real(kHeroineX));
        for (const char* v : {"_y", "y"})
            game.Set(heroine, v, Real(kFloorTop));
        for (const char* v : {"pause", "pauseon", "resume", "slow"})
            game.Set(heroine, v, Real(0));
        game.Set(heroine, "depth", Real(100));
        game.Set(One("gauge"), "xx", Real(kViewX));
        game.Set(One("gauge"), "yy", Real(kViewY));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(kViewX), Real(kViewY)});
        game.Set(Input(), "ignore_A", Real(0));
        game.instanceLog.clear();
        m_start = game.FrameCount();
        for (const Placed& p : kEnemies) {
            const ScriptValue id =
                B("instance_create_depth", {Real(p.x), Real(p.y), Real(500), Real(p.object)});
            m_ids.push_back(game::scripts::IdOf(id));
        }
    }
    // A weapon's hit at a fixed frame: only while `invincible` is at most 1.
    void Hit(int32_t id, double damage, double kick) {
        CInstance* e = game.Find(id);
        if (e == nullptr || !game::scripts::Le(Of(e, "invincible"), 1)) return;
        game.Set(e, "enemy_hp", Real(Of(e, "enemy_hp") - damage));
        game.Set(e, "damage_flash", Real(1));
        game.Set(e, "dmage_shockwave", Real(kick));
    }
    // The frame's hits: the shooter every 40 frames from 380, the others
    // once each.
    void Hits(int32_t frame) {
        if (frame == 20) Hit(m_ids[0], 60, 6);
        if (frame >= 380 && frame % 40 == 0) Hit(m_ids[0], 90, 6);
        if (frame == 100) Hit(m_ids[1], 50, 4);
        if (frame == 120) Hit(m_ids[2], 50, 4);
        if (frame == 140) Hit(m_ids[3], 50, 4);
    }
    // One frame, its hits first; the hash of the enemies' x, y and hit
    // points after it.
    uint64_t Step(int32_t frame) {
        Hits(frame);
        game.Frame();
        uint64_t h = 1469598103934665603ull;
        for (int32_t id : m_ids) {
            CInstance* e = game.Find(id);
            if (e == nullptr) continue;
            for (double v : {Of(e, "x"), Of(e, "y"), Of(e, "enemy_hp")}) {
                uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        }
        return h;
    }

    int32_t m_start = 0;
    std::vector<int32_t> m_ids;
};

TEST_F(StageThreeEnemyTrace, FourWalkersAttackTheHeroineAndTheShooterDiesUnderHerHits) {
    std::ostringstream hashes;
    for (int32_t frame = 1; frame <= 620; ++frame)
        hashes << frame << ' ' << std::hex << Step(frame) << std::dec << '\n';
    EXPECT_TRUE(game.RuntimeErrors().empty());
    std::map<std::string, int32_t> made;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (r.created) ++made[r.object];
    EXPECT_GE(made["NSenemy_0_093"], 1) << "the shooter shot";
    EXPECT_EQ(made["NSenemy_0_152"] % 3, 0) << "the thrower's fans";
    EXPECT_GE(made["NSenemy_0_152"], 3);
    EXPECT_GE(made["NSenemy_0_114"], 1) << "the tailed walker shot";
    EXPECT_GE(made["NSenemy_0_154a"], 28) << "the volley walker's volley";
    EXPECT_EQ(game.Find(m_ids[0]), nullptr) << "the shooter died";
    for (size_t i = 1; i < m_ids.size(); ++i)
        EXPECT_NE(game.Find(m_ids[i]), nullptr);

    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - m_start << (r.created ? " create " : " destroy ") << r.object << ' ' << id << ' '
              << std::lround(r.x) << ' ' << std::lround(r.y) << '\n';
    }
    trace << "hashes of x, y and enemy_hp\n" << hashes.str();
    ExpectBaselineFile(Baseline("stage03_enemy_trace.txt"), trace.str(),
                       "frame, created or destroyed, object, id, x, y; then frame and hash");
}

class StageThreeEnemyPicture : public StageThreeEnemyTrace {
protected:
    void Prepare() override {
        StageThreeEnemyTrace::Prepare();
        game.DrawPixels();
    }
};

TEST_F(StageThreeEnemyPicture, TheVolleyWalkersLauncherFiring) {
    CInstance* volley = game.Find(m_ids[3]);
    ASSERT_NE(volley, nullptr);
    int32_t frame = 1;
    for (; frame <= 500; ++frame) {
        Step(frame);
        if (Of(volley, "attack_on") == 1 && Of(volley, "attack_number") == 1 &&
            Of(volley, "attack_count") == 150)
            break;
    }
    ASSERT_LE(frame, 500) << "the volley came";
    ExpectBaselineFile(Baseline("stage03_volley_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels, each the letter of its centre pixel's colour");
}

// Cell "h" of the stage with its seven-body fliers: the row the stage
// controller makes there (twelve body rings no head claims, the two heads,
// two tailed walkers and the helix flier) around an inert heroine, one
// head hit through its segments until it dies. The creation and
// destruction log (the unclaimed rings leaving, the volleys, the helix
// burst and the explosion chain) and a hash of the heads' x, y and hit
// points on every frame are kept as a baseline (stage03_cell_h_trace.txt),
// and a coarse golden frame of a head's body (stage03_cell_h_frame.txt).
constexpr double kCellViewX = 6880, kCellViewY = 3372;

class StageThreeCellH : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : kHeld)
            game.Inert(held);
        game.StandInAudio();
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage3Room, 235);
        CInstance* camera = One("scroll");
        for (const char* v :
             {"vertical_shake", "scroll_mode", "wall_mode", "v_scrollx", "map_on", "pause_shift"})
            game.Set(camera, v, Real(0));
        game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
        CInstance* heroine = Heroine();
        for (const char* v : {"_x", "x"})
            game.Set(heroine, v, Real(7200));
        for (const char* v : {"_y", "y"})
            game.Set(heroine, v, Real(3552));
        for (const char* v : {"pause", "pauseon", "resume", "slow"})
            game.Set(heroine, v, Real(0));
        game.Set(heroine, "depth", Real(100));
        game.Set(One("gauge"), "xx", Real(kCellViewX));
        game.Set(One("gauge"), "yy", Real(kCellViewY));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(kCellViewX), Real(kCellViewY)});
        game.Set(Input(), "ignore_A", Real(0));
        game.instanceLog.clear();
        m_start = game.FrameCount();
        const Placed row[] = {{obj_NSenemy_0_156, 7360, 3336},
                              {obj_NSenemy_0_156, 7360, 3584},
                              {obj_NSenemy_0_151, 7280, 3840},
                              {obj_NSenemy_0_151, 7432, 3200},
                              {obj_NSenemy_0_158, 7296, 3440}};
        for (const Placed& p : {Placed{0, 7360, 3336}, Placed{0, 7360, 3584}})
            for (int32_t i = 0; i < 6; ++i)
                B("instance_create_depth", {Real(p.x), Real(p.y), Real(500), Real(obj_NSenemy_0_156a)});
        for (const Placed& p : row) {
            const ScriptValue id = B("instance_create_depth", {Real(p.x), Real(p.y), Real(500), Real(p.object)});
            if (p.object == obj_NSenemy_0_156) m_heads.push_back(game::scripts::IdOf(id));
        }
    }
    // A weapon's hit on the first head's segment `k`, while it is there.
    void HitSegment(int32_t k, double damage) {
        CInstance* head = game.Find(m_heads[0]);
        if (head == nullptr) return;
        CInstance* s = game.Find(game::scripts::IdOf(game.Get(head, "afterarray_ob", k)));
        if (s == nullptr || !game::scripts::Le(Of(s, "invincible"), 1)) return;
        game.Set(s, "enemy_hp", Real(Of(s, "enemy_hp") - damage));
        game.Set(s, "damage_flash", Real(1));
        game.Set(s, "dmage_shockwave", Real(6));
    }
    // One frame: from frame 100 every 40 frames a hit of 100 on the next
    // segment of the first head; the hash of the heads' x, y and hit points.
    uint64_t Step(int32_t frame) {
        if (frame >= 100 && frame % 40 == 20) HitSegment((frame / 40) % 6, 100);
        game.Frame();
        uint64_t h = 1469598103934665603ull;
        for (int32_t id : m_heads) {
            CInstance* e = game.Find(id);
            if (e == nullptr) continue;
            for (double v : {Of(e, "x"), Of(e, "y"), Of(e, "enemy_hp")}) {
                uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        }
        return h;
    }

    int32_t m_start = 0;
    std::vector<int32_t> m_heads;
};

TEST_F(StageThreeCellH, TheRowsFliersFightAndOneHeadDiesUnderHerHits) {
    const ScriptValue tiles = B("layer_tilemap_get_id", {vsl::Text("collision_map")});
    for (const auto& [x, y] : {std::pair{7360.0, 3336.0}, std::pair{7360.0, 3584.0}, std::pair{7296.0, 3440.0}})
        EXPECT_EQ(Num(B("tilemap_get_at_pixel", {tiles, Real(x), Real(y)})), 0) << "nothing solid at the spawns";
    std::ostringstream hashes;
    for (int32_t frame = 1; frame <= 600; ++frame)
        hashes << frame << ' ' << std::hex << Step(frame) << std::dec << '\n';
    EXPECT_TRUE(game.RuntimeErrors().empty());
    std::map<std::string, int32_t> made, gone;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        ++(r.created ? made : gone)[r.object];
    EXPECT_EQ(made["NSenemy_0_156a"], 24) << "twelve of the row, six of each head";
    EXPECT_EQ(gone["NSenemy_0_156a"], 18) << "the unclaimed twelve and the dead head's six";
    EXPECT_GE(made["NSenemy_0_156b"], 60) << "a burst of orbs";
    EXPECT_EQ(game.Find(m_heads[0]), nullptr) << "the first head died";
    EXPECT_NE(game.Find(m_heads[1]), nullptr);

    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - m_start << (r.created ? " create " : " destroy ") << r.object << ' ' << id << ' '
              << std::lround(r.x) << ' ' << std::lround(r.y) << '\n';
    }
    trace << "hashes of the heads' x, y and enemy_hp\n" << hashes.str();
    ExpectBaselineFile(Baseline("stage03_cell_h_trace.txt"), trace.str(),
                       "frame, created or destroyed, object, id, x, y; then frame and hash");
}

class StageThreeCellHPicture : public StageThreeCellH {
protected:
    void Prepare() override {
        StageThreeCellH::Prepare();
        game.DrawPixels();
    }
};

TEST_F(StageThreeCellHPicture, TheSecondHeadsBodyStretchedOut) {
    for (int32_t frame = 1; frame <= 40; ++frame)
        Step(frame);
    ASSERT_NE(game.Find(m_heads[1]), nullptr);
    ExpectBaselineFile(Baseline("stage03_cell_h_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels, each the letter of its centre pixel's colour");
}

} // namespace
