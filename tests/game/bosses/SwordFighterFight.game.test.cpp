// Boss 140's fight end to end on the generated game, in stage 3's room and
// its arena in "H": the boss made, woken and given its boss bar as the
// stage makes it, its shots live (the knives held still), hits at fixed
// frames beat it within its first attacks. The creation and destruction of
// the fight's objects and a hash of the boss's position, hit points and
// attack in every frame are kept as a baseline (sword_fighter_fight.txt),
// and a coarse golden frame of its rope lash (sword_fighter_rope_frame.txt).
// At half its hit points it runs its cycle to the great sword, which
// bouncing arrows free from its gear (sword_fighter_sword*.txt).
// KK_RECORD_BASELINE=1 writes them anew.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../stages/StagesFixture.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;

std::string BossesBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/" + name;
}

class SwordFighterFight : public StageTest {
protected:
    static constexpr double kBossX = 12800, kFloor = 2784;

    void Prepare() override {
        // The heroine, her picture, the camera and the status display stand
        // where the test puts them; the knives are not the fight's to test.
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge",
                                 "story_dice_ob", "enemy_status_ob", "NSenemy_0_152"})
            game.Inert(held);
        if (m_swordInert)
            for (const char* held : {"NSenemy_0_141", "zeva_big_sword_gia"})
                game.Inert(held);
        game.StandInAudio();
        game.LogInstances({"image_xscale", "x_set_left", "x_set_right", "y_set_bottom"});
        PrepareFight();
    }
    virtual void PrepareFight() {}
    bool m_swordInert = true;

    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage3Room, 235);
        // The sword arena already begun: the stage leaves "H" to the test.
        Slot(237, vsl::Text("1"));
        for (const char* v :
             {"vertical_shake", "scroll_mode", "wall_mode", "v_scrollx", "map_on", "pause_shift"})
            game.Set(One("scroll"), v, Real(0));
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        ShowCell("H", 21, 11, 2, 4, 2);
        ShowView(kBossX - 320, kFloor - 264);
        HeroineAt(kBossX - 200);
        for (const char* flag : {"ground_D", "stop", "knock_back", "invincible", "destroy",
                                 "skill_invincible", "crouchdown", "sliding"})
            game.Set(Heroine(), flag, Real(0));
        game.SetGlobal("hp", Real(100));
        game.Frame();
    }
    void HeroineAt(double x) {
        At(x, kFloor);
        game.Set(Heroine(), "_x", Real(x));
        game.Set(Heroine(), "_y", Real(kFloor));
    }
    // The boss as the stage makes it and starts its fight: made, woken,
    // the arena closed, and the boss bar up once the entrance is over.
    CInstance* Fight() {
        const ScriptValue id =
            B("instance_create_depth", {Real(kBossX), Real(kFloor), Real(300), Real(obj_NSenemy_0_140)});
        CInstance* boss = game.Find(game::scripts::IdOf(id));
        EXPECT_NE(boss, nullptr);
        if (boss == nullptr) return nullptr;
        game.Set(boss, "appearance_wake", Real(1));
        for (double x : {12192.0, 13408.0})
            B("instance_create_depth", {Real(x), Real(2736), Real(0), Real(obj_boss_brock_ob)});
        for (int32_t f = 0; f < 120 && Of(boss, "appearance") != 1; ++f)
            game.Frame();
        EXPECT_EQ(Of(boss, "appearance"), 1);
        game.Set(One("gauge"), "boss_mode", Real(1));
        return boss;
    }
    bool Alive(int32_t id) { return game.Find(id) != nullptr; }
    static uint32_t Hash(const std::string& text) {
        uint64_t h = 1469598103934665603ull;
        for (char c : text)
            h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(SwordFighterFight, HitsAtFixedFramesBeatItWithinItsFirstAttacksAndKeepTheBaseline) {
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Fight();
    ASSERT_NE(boss, nullptr);
    const int32_t id = boss->id;
    const int32_t blows[] = {100, 250, 400, 550};
    std::ostringstream hashes;
    double highest = 0;
    for (int32_t frame = 0; frame < 900 && Alive(id); ++frame) {
        for (int32_t b : blows)
            if (b == frame) {
                game.Set(boss, "enemy_hp", Real(Of(boss, "enemy_hp") - 1625));
                game.Set(boss, "damage_flash", Real(1));
                game.Set(boss, "dmage_shockwave", Real(4));
            }
        game.Frame();
        if (!Alive(id)) break;
        highest = std::max(highest, Of(boss, "attack_number"));
        char text[96];
        std::snprintf(text, sizeof text, "x=%.3f;y=%.3f;hp=%.3f;attack=%.0f", X(boss), Y(boss),
                      Of(boss, "enemy_hp"), Of(boss, "attack_number"));
        char line[16];
        std::snprintf(line, sizeof line, "%08x%c", Hash(text), frame % 10 == 9 ? '\n' : ' ');
        hashes << line;
    }
    EXPECT_FALSE(Alive(id)) << "the fight ends";
    EXPECT_LT(highest, 6) << "beaten before the orbs' and the sword's attacks";
    EXPECT_EQ(Of(One("gauge"), "boss_mode"), 0);
    EXPECT_TRUE(game.RuntimeErrors().empty());
    const std::set<std::string> fight = {
        "NSenemy_0_140", "NSenemy_0_021",     "NSenemy_0_024", "NSenemy_0_152", "NSdestroy_0_140",
        "bomb_maker",    "boss_destroy_ring", "boss_brock_ob", "sunabokori_ob", "smoke"};
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (fight.count(r.object) == 0) continue;
        const int32_t n = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << n;
        if (r.object == "NSdestroy_0_140")
            for (const std::string& v : r.values)
                trace << ' ' << v;
        trace << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(
        BossesBaseline("sword_fighter_fight.txt"), trace.str(),
        "frame, created or destroyed, object, id (the defeat sequence with its values); then hashes");
}

// The second half of the cycle: the boss at half its hit points, its great
// sword live, and bouncing arrows shot level at the sword's gear from 120
// px to its left at fixed frames. The log of the fight's objects is kept
// as a baseline (sword_fighter_sword.txt) with a coarse golden frame of the
// sword hanging from its gear (sword_fighter_sword_frame.txt).
class SwordFighterSword : public SwordFighterFight {
public:
    SwordFighterSword() { m_swordInert = false; }

protected:
    // What the arrows read of the inert heroine and status display: her
    // bow, her list of stuck knives and the element dice.
    void Bow() {
        for (auto [name, value] : {std::pair<const char*, double>{"atk_power", 5}, {"bw_atk", 3},
                                   {"bw_extra_attri", -1}, {"bw_speed", 4}})
            game.Set(Heroine(), name, Real(value));
        game.Set(Heroine(), "knife_array", B("array_create", {Real(1), Real(30)}));
        for (auto [name, value] :
             {std::pair<const char*, double>{"atk_plus", 1}, {"dice_D", 0}, {"dice_E", 0}})
            game.Set(One("gauge"), name, Real(value));
    }
    // An arrow flying level at the gear from 120 px away, on the side away
    // from the boss.
    void ShootAt(CInstance* gear, CInstance* boss) {
        const double side = X(boss) < X(gear) ? 1 : -1;
        const ScriptValue id = B("instance_create_depth", {Real(X(gear) + 120 * side), Real(Y(gear)), Real(0),
                                                           Real(obj_bounding_arrow)});
        CInstance* arrow = game.Find(game::scripts::IdOf(id));
        ASSERT_NE(arrow, nullptr);
        game.Set(arrow, "set_dir", Real(side > 0 ? 270 : 90));
        game.Set(arrow, "image_angle", Real(side > 0 ? 180 : 0));
    }
};

TEST_F(SwordFighterSword, AtHalfItsHitPointsItThrowsTheSwordThatArrowsFree) {
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Fight();
    ASSERT_NE(boss, nullptr);
    const int32_t id = boss->id;
    game.Set(boss, "enemy_hp", Real(Of(boss, "enemy_hp_temp") / 2));
    Bow();
    std::vector<double> attacks;
    int32_t swordId = -1, gearId = -1, landed = -1, swung = -1, broke = -1, gone = -1;
    for (int32_t frame = 0; frame < 1800 && Alive(id) && gone < 0; ++frame) {
        // Shots while the gear holds the sword.
        for (int32_t shot : {1420, 1440, 1460})
            if (shot == frame && landed >= 0 && Alive(gearId) && swung < 0) ShootAt(game.Find(gearId), boss);
        game.Frame();
        if (attacks.empty() || attacks.back() != Of(boss, "attack_number"))
            attacks.push_back(Of(boss, "attack_number"));
        if (swordId < 0 && !game.InstancesOf("NSenemy_0_141").empty())
            swordId = game.InstancesOf("NSenemy_0_141")[0]->id;
        if (swordId < 0) continue;
        CInstance* sword = game.Find(swordId);
        if (sword == nullptr) {
            gone = frame;
            break;
        }
        if (landed < 0 && Of(sword, "landing") == 1) {
            landed = frame;
            gearId = static_cast<int32_t>(Of(sword, "end_ob"));
        }
        if (swung < 0 && Of(sword, "drop_mode") != 0) swung = frame;
        if (broke < 0 && Of(sword, "gia_drop") == 1) broke = frame;
    }
    std::string order;
    for (double a : attacks)
        if (a != 1) order += std::to_string(static_cast<int>(a)) + ' ';
    EXPECT_EQ(order.substr(0, 20), "2 3 4 2 5 4 6 9 10 7") << "the cycle at half its hit points";
    EXPECT_GE(landed, 0) << "stuck in the arena floor";
    EXPECT_GT(swung, landed) << "the arrow's turn frees it";
    EXPECT_GT(broke, swung) << "it breaks the gear off";
    EXPECT_GT(gone, broke) << "and falls away";
    EXPECT_FALSE(Alive(gearId));
    EXPECT_TRUE(Alive(id));
    EXPECT_TRUE(game.RuntimeErrors().empty());
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        const int32_t n = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << n << '\n';
    }
    ExpectBaselineFile(BossesBaseline("sword_fighter_sword.txt"), trace.str(),
                       "frame, created or destroyed, object, id");
}

class SwordFighterSwordFrame : public SwordFighterSword {
protected:
    void PrepareFight() override { game.DrawPixels(); }
};

// Drawn frames are dear: the cycle taken up at the sword's attack, the
// arrow shot 19 frames after the sword sticks, the frame 18 after it swung
// free.
TEST_F(SwordFighterSwordFrame, TheSwordHangingFromItsGear) {
    CInstance* boss = Fight();
    ASSERT_NE(boss, nullptr);
    game.Set(boss, "enemy_hp", Real(Of(boss, "enemy_hp_temp") / 2));
    game.Set(boss, "attack_number00", Real(10));
    Bow();
    CInstance* sword = nullptr;
    int32_t landed = -1, swung = -1;
    for (int32_t frame = 0; frame < 400 && (swung < 0 || frame < swung + 18); ++frame) {
        if (landed >= 0 && frame == landed + 19) ShootAt(game.Find(static_cast<int32_t>(Of(sword, "end_ob"))), boss);
        game.Frame();
        if (sword == nullptr && !game.InstancesOf("NSenemy_0_141").empty())
            sword = game.InstancesOf("NSenemy_0_141")[0];
        if (sword == nullptr) continue;
        if (landed < 0 && Of(sword, "landing") == 1) landed = frame;
        if (swung < 0 && Of(sword, "drop_mode") != 0) {
            swung = frame;
            // The inert camera brought over the gear.
            CInstance* gear = game.Find(static_cast<int32_t>(Of(sword, "end_ob")));
            ASSERT_NE(gear, nullptr);
            ShowView(X(gear) - 320, Y(gear) - 120);
        }
    }
    ASSERT_GE(swung, 0);
    ASSERT_EQ(Of(sword, "gia_drop"), 0) << "still hanging from its gear";
    ExpectBaselineFile(BossesBaseline("sword_fighter_sword_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels, each the letter of its centre pixel's colour");
}

class SwordFighterFrame : public SwordFighterFight {
protected:
    void PrepareFight() override { game.DrawPixels(); }
};

TEST_F(SwordFighterFrame, TheRopeLash) {
    HeroineAt(kBossX - 400);
    CInstance* boss = Fight();
    ASSERT_NE(boss, nullptr);
    game.Set(boss, "attack_number", Real(3));
    game.Set(boss, "attack_interval", Real(0));
    int32_t f = 0;
    for (; f < 120 && Of(boss, "attack_01b") < 10; ++f)
        game.Frame();
    ASSERT_EQ(Of(boss, "sprite_anim"), 539) << "cast";
    ExpectBaselineFile(BossesBaseline("sword_fighter_rope_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels, each the letter of its centre pixel's colour");
}

} // namespace
