// Boss 130 end to end. In stage 3's room on a first visit, the heroine in
// cell "t" by the arena: the controller's countdown makes the beast, it
// falls in, speaks (the window closed at a fixed frame), runs its cycle of
// five attacks while hits at fixed frames wear it down, and falls to one
// last hit in the air during its glide; its fight's creations and
// destructions and a hash of its hit points, attack and defeat count in
// every frame are kept as a baseline (beast_fight.txt, KK_RECORD_BASELINE=1
// writes it anew); the same for its beam, glide and hover with the adds
// running (beast_adds.txt). And coarse golden frames of its first stream
// of shots and of the great back part over its standing columns in the
// bosses' test arena (beast_attack2_frame.txt, beast_columns_frame.txt).
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../enemies/EnemyPicture.h"
#include "../stages/StagesFixture.h"
#include "BeastFixture.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// The baselines lie beside the tests, reached by going two folders up from the asset folder.
std::string BeastBaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/" + name;
}

// This builds on the stage fixture and not on BeastTest, since the fight has to start from the
// real room and its controller. That is why it has its own m_addsInert, Alive, Put and Hit.
class BeastTrace : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge",
                                 "story_dice_ob", "enemy_status_ob"})
            game.Inert(held);
        if (m_addsInert)
            for (const char* held :
                 {"nasu_front_body_ob", "nasu_superback_ob", "nasu_bigback_ob", "nasu_beam_bullet_ob",
                  "NSenemy_0_131", "NSenemy_0_132", "NSenemy_0_133", "NSenemy_0_134", "NSenemy_0_135"})
                game.Inert(held);
        game.LogInstances();
    }
    // False (in a test class's constructor) lets the parts and adds run.
    bool m_addsInert = true;
    void SetUp() override {
        StageTest::SetUp();
        EnterStill(kStage3Room, 235);
        // The camera is held inert and doesn't work out its own state, so what the stage
        // controller and the beast may read from it is written by hand here and below.
        for (const char* v : {"vertical_shake", "scroll_mode", "wall_mode", "map_on", "pause_shift"})
            game.Set(One("scroll"), v, Real(0));
        game.Set(One("scroll"), "v_scrollx", Real(2400));
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        // Cell "t", the left one of its two; the view on the arena.
        CInstance* camera = One("scroll");
        game.Set(camera, "map_string", Text("t"));
        game.Set(camera, "map_point_x", Real(4));
        game.Set(camera, "map_point_y", Real(9));
        game.Set(camera, "left_room_end", Real(1920));
        game.Set(camera, "right_room_end", Real(1920));
        game.Set(camera, "bottom_room_end", Real(1980));
        // The gauge's corner and the view's position have to agree, 1600 and 1800 in both.
        game.Set(One("gauge"), "xx", Real(1600));
        game.Set(One("gauge"), "yy", Real(1800));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(1600), Real(1800)});
        // The heroine stands on the arena floor at 2080, between the walls at 1376 and 2464. Her
        // built-in x and y and her own _x and _y are set alike, since she is inert and nothing
        // would bring them together.
        for (CInstance* who : {One("player"), One("player_vision")}) {
            vsl::Set(who, game::scripts::bv_x, Real(2100));
            vsl::Set(who, game::scripts::bv_y, Real(2080));
        }
        game.Set(One("player"), "_x", Real(2100));
        game.Set(One("player"), "_y", Real(2080));
        game.SetGlobal("OS", Real(0));
    }
    // Hashes the text of three values, not their bits, so a difference that three decimals don't
    // show leaves the baseline alone. The upper half is folded into the lower to give the eight
    // hex digits of the trace.
    uint32_t BeastHash(CInstance* beast) {
        uint64_t h = 1469598103934665603ull;
        for (const char* name : {"enemy_hp", "attack_number", "des_count"}) {
            char text[64];
            std::snprintf(text, sizeof text, "%s=%.3f;", name, Of(beast, name));
            for (const char* c = text; *c != '\0'; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    // A destroyed instance may still be found by its id for a while, so the flag is checked as
    // well.
    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }
    void Put(CInstance* who, const char* name, double value) { game.Set(who, name, Real(value)); }
    // Writes what a hit leaves on its target: fewer hit points, the flash and a shake of 4. Used
    // on a part, it reaches the beast in the next frame.
    void Hit(CInstance* enemy, double damage) {
        game.Set(enemy, "enemy_hp", Real(Of(enemy, "enemy_hp") - damage));
        game.Set(enemy, "damage_flash", Real(1));
        game.Set(enemy, "dmage_shockwave", Real(4));
    }
};

// The fight runs with fixed inputs at fixed frames, so two runs give the same trace, and a change
// in the order or timing of the beast's actions shows up as a difference in the baseline.
TEST_F(BeastTrace, TheFightFromTheCountdownToTheDefeatKeepsItsBaseline) {
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* beast = nullptr;
    // The bound of 260 leaves room beyond the expected 201, so a late countdown is reported by its
    // number and a missing one by the null check.
    for (int32_t f = 0; f < 260 && beast == nullptr; ++f) {
        game.Frame();
        const std::vector<CInstance*> made = game.InstancesOf("NSenemy_0_130a");
        if (!made.empty()) beast = made[0];
    }
    ASSERT_NE(beast, nullptr) << "the countdown makes the beast";
    EXPECT_EQ(game.FrameCount() - t0, 201);
    // The id outlives the instance; the loop asks Alive(id) before it reads through the beast
    // pointer again.
    const int32_t id = beast->id;
    // Hits on the neck and the head through the cycle; the last one during
    // the glide of attack 6.
    struct Blow {
        int32_t frame, part;
        double damage;
    };
    // Four hits of 1000 leave 16000 of the 20000 hit points, so the last one of 16000 brings the
    // beast to exactly 0.
    const Blow blows[] = {
        {700, 2, 1000}, {1200, 5, 1000}, {1700, 0, 1000}, {2200, 5, 1000}, {2760, 5, 16000}};
    std::ostringstream hashes;
    std::vector<double> attacks;
    for (int32_t frame = 0; frame < 3400 && Alive(id); ++frame) {
        // On a first visit the beast's message waits for the player; closing it at a fixed frame
        // keeps all later frames in place.
        if (frame == 150) CloseBoxes();
        for (const Blow& b : blows)
            if (b.frame == frame) {
                // The limit of 2000 singles out the last blow. If the cycle's timing shifts, these
                // checks say that frame 2760 no longer falls in the glide, which a changed hash
                // alone would not.
                if (b.damage > 2000) {
                    EXPECT_EQ(Of(beast, "attack_number"), 6) << "the last blow in the glide";
                    EXPECT_EQ(Of(beast, "jump_mode"), 1);
                }
                // The blow lands before the frame runs, so its effect is already in that frame's
                // hash.
                Hit(game.Find(static_cast<int32_t>(Of(beast, "afterarray_ob", b.part))), b.damage);
            }
        game.Frame();
        // In the frame that removes the beast there is nothing left to read, so no hash is written
        // for it.
        if (!Alive(id)) break;
        const double a = Of(beast, "attack_number");
        // 1 means that the beast is choosing, so it is left out, and an attack is listed once
        // however many frames it lasts.
        if (a > 1 && (attacks.empty() || attacks.back() != a)) attacks.push_back(a);
        char text[16];
        // Ten hashes make a line, so a difference in the file points to the frame: line n, counted
        // from 0, starts at frame 10 x n.
        std::snprintf(text, sizeof text, "%08x%c", BeastHash(beast), frame % 10 == 9 ? '\n' : ' ');
        hashes << text;
    }
    EXPECT_FALSE(Alive(id)) << "the fight ends";
    EXPECT_EQ(attacks, (std::vector<double>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(game.RuntimeErrors().empty());
    EXPECT_TRUE(Music("bgm03"));
    const std::set<std::string> fight = {"NSenemy_0_130a",      "NSenemy_0_130b",    "NSenemy_0_130",
                                         "nasu_front_body_ob",  "nasu_superback_ob", "nasu_bigback_ob",
                                         "nasu_beam_bullet_ob", "NSenemy_0_131",     "NSenemy_0_132",
                                         "NSenemy_0_133",       "boss_brock_ob",     "textbox",
                                         "hyper_bomb",          "counter_object"};
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (fight.count(r.object) == 0) continue;
        // Instance ids are replaced by numbers in the order of first appearance. emplace leaves a
        // known id's entry as it is, so a creation and its destruction carry the same number, and
        // the raw ids don't affect the baseline.
        const int32_t n = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << n << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(
        BeastBaseline("beast_fight.txt"), trace.str(),
        "frame, created or destroyed, object, id; then hashes of hit points, attack, defeat count");
}

// The beast's adds running: attacks 5, 6 and 7 one after another from the
// end of the entrance, with hits at fixed frames; the adds' creations and
// destructions and a hash of every add's place and harm in every frame.
class BeastAddsTrace : public BeastTrace {
public:
    BeastAddsTrace() { m_addsInert = false; }

protected:
    // Place, to three decimals, and the invincible value of each add go into one hash, object by
    // object in the order listed. With no add present it is the fixed starting value folded, so
    // quiet frames repeat the same eight digits.
    uint32_t AddsHash() {
        uint64_t h = 1469598103934665603ull;
        for (const char* object :
             {"NSenemy_0_131", "NSenemy_0_132", "NSenemy_0_133", "NSenemy_0_134", "NSenemy_0_135"})
            for (CInstance* add : game.InstancesOf(object)) {
                char text[96];
                std::snprintf(text, sizeof text, "%s %.3f %.3f %.0f;", object, X(add), Y(add),
                              Of(add, "invincible"));
                for (const char* c = text; *c != '\0'; ++c)
                    h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
            }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(BeastAddsTrace, TheBeamTheGlideAndTheHoverKeepTheirBaseline) {
    // With 9 here the entrance has no message, so no box has to be closed and the beast is
    // choosing after 33 + 210 = 243 frames.
    game.SetGlobal("notsave", Real(9));
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    // The same 201 frames as the countdown in the fight above; the beast exists from the last of
    // them on.
    game.Frames(201);
    const std::vector<CInstance*> made = game.InstancesOf("NSenemy_0_130a");
    ASSERT_EQ(made.size(), 1u);
    CInstance* beast = made[0];
    const int32_t id = beast->id;
    game.Frames(243);
    ASSERT_EQ(Of(beast, "attack_number"), 1);
    const double attacks[] = {5, 6, 7};
    size_t next = 0;
    std::ostringstream hashes;
    for (int32_t frame = 0; frame < 2600 && Alive(id); ++frame) {
        // Each time the beast is back to choosing, the next attack is put in its place. The check
        // for 3 comes before the index, so the fourth return ends the loop and never reads past
        // the array.
        if (Of(beast, "attack_number") == 1) {
            if (next == 3) break;
            Put(beast, "attack_number", attacks[next++]);
        }
        // Hits fall at frames 150, 450, 750 and so on, nine at most before frame 2600. That is
        // 4500 of 20000 hit points, so they can't defeat the beast.
        if (frame % 300 == 150) Hit(game.Find(static_cast<int32_t>(Of(beast, "afterarray_ob", 5))), 500);
        game.Frame();
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", AddsHash(), frame % 10 == 9 ? '\n' : ' ');
        hashes << text;
    }
    EXPECT_EQ(next, 3u) << "all three attacks ran";
    // If the loop had run out of frames in the middle of the hover, next would already be 3; this
    // tells that apart from a finished attack.
    EXPECT_EQ(Of(beast, "attack_number"), 1) << "and ended";
    EXPECT_TRUE(game.RuntimeErrors().empty());
    EXPECT_TRUE(game.InstancesOf("nasu_bigback_ob").empty()) << "the hover's end removes it";
    const std::set<std::string> adds = {"NSenemy_0_131",   "NSenemy_0_132",       "NSenemy_0_133",
                                        "NSenemy_0_134",   "NSenemy_0_135",       "nasu_superback_ob",
                                        "nasu_bigback_ob", "nasu_beam_bullet_ob", "nasu_superback_bullet_ob"};
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (adds.count(r.object) == 0) continue;
        const int32_t n = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << n << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(BeastBaseline("beast_adds.txt"), trace.str(),
                       "frame, created or destroyed, object, id; then hashes of the adds' places and harm");
}

// Pixels are drawn for these tests alone, as they compare a picture; the adds stay inert unless a
// derived class lets them run.
class BeastPicture : public BeastTest {
protected:
    void PrepareBeast() override { game.DrawPixels(); }
};

TEST_F(BeastPicture, TheFirstStreamOfShotsRearsTheBeastUp) {
    CInstance* beast = Standing(false);
    View(1560, 1760);
    Attack(beast, 2);
    // The picture is taken at a set point of the attack's own counter, not after a number of
    // frames. The bound of 1000 ends the wait if the attack never gets there.
    for (int32_t f = 0; f < 1000 && Of(beast, "attack_00b") < 200; ++f)
        game.Frame();
    ASSERT_EQ(Of(beast, "attack_00b"), 200);
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    // The picture is reduced to cells, 640 / 16 = 40 in a row, which is why the width is checked
    // first. Pure white pixels are marked on their own, apart from whatever else is drawn.
    const std::string picture = EnemyCellPicture(
        frame, [](const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }, '#');
    ExpectBaselineFile(BeastBaseline("beast_attack2_frame.txt"), picture,
                       "cells of 16 x 12 pixels: '#' white, '+' drawn, '.' nothing");
}

class BeastColumnsPicture : public BeastPicture {
public:
    BeastColumnsPicture() { m_addsInert = false; }
};

// No beast is made here: the great back part is placed by hand and woken, and raises its columns
// by itself.
TEST_F(BeastColumnsPicture, TheGreatBackPartStandsBehindItsColumns) {
    // kMiddle - 320 = 1600 puts the arena's middle in the centre of the 640 wide view. The room
    // ends are then set to that middle, so they agree with the view.
    View(kMiddle - 320, 1760);
    Put(n.scroll, "left_room_end", kMiddle);
    Put(n.scroll, "right_room_end", kMiddle);
    Put(n.scroll, "bottom_room_end", 1760 + 180);
    // 1920 - 360 = 1560, so the part starts 40 to the left of the view's edge.
    CInstance* big = Make(obj_nasu_bigback_ob, kMiddle - 360, 1760, 999);
    Put(big, "wake_on", 1);
    for (int32_t f = 0; f < 600 && game.InstancesOf("NSenemy_0_134").size() < 7; ++f)
        game.Frame();
    ASSERT_EQ(game.InstancesOf("NSenemy_0_134").size(), 7u);
    // The seventh column has only just been made at this point. The 200 frames let it rise, and
    // the check below makes sure that all seven stand before the picture is taken.
    game.Frames(200);
    for (CInstance* fire : game.InstancesOf("NSenemy_0_134"))
        ASSERT_EQ(Of(fire, "spirit_mode"), 1) << "every column stands";
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    const std::string picture = EnemyCellPicture(
        frame, [](const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }, '#');
    ExpectBaselineFile(BeastBaseline("beast_columns_frame.txt"), picture,
                       "cells of 16 x 12 pixels: '#' white, '+' drawn, '.' nothing");
}

} // namespace
