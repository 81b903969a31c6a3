// Boss 100's picture, read from its draw calls with the game paused (its
// Step then leaves the awakening's count where the test puts it): the body
// alone at count 0, pieces 0 and 1 behind the body and then in front of
// it, the attack pose without the armour, the lock-in flashes and sounds,
// the hit flash over the body only, and nothing far out of view.
#include <cmath>
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

class WingedBossDraw : public Stage2ArenaTest {
public:
    WingedBossDraw() { m_upperArena = true; }

protected:
    void PrepareArena() override {
        for (const char* held : {"NSenemy_0_101", "NSenemy_0_102", "NSenemy_0_103", "NSenemy_0_104",
                                 "NSenemy_0_105", "majin_thunder_par"})
            game.Inert(held);
        game.LogCalls({"draw_sprite_ext", "draw_sprite_part", "draw_sprite", "gpu_set_fog",
                       "audio_play_sound", "draw_set_colour"});
    }
    // The boss in view, paused, its Draw run once at `count`.
    CInstance* m_boss = nullptr;
    std::vector<GameHarness::BuiltinCall> DrawAt(double count, double sprite = 658, bool flash = false) {
        if (m_boss == nullptr) {
            m_boss = Winged(kUpperMiddle);
            Put(n.gauge, "boss_mode", 0);
            game.Frames(25);
            Hold(n.input, 1, 1, 0);
            game.Frame();
            Hold(n.input, 1, 0, 0);
        }
        Put(m_boss, "yoroi_wake_count", count);
        Put(m_boss, "sprite_index", sprite);
        Put(m_boss, "damage_flash", flash ? 1 : 0);
        game.calls.clear();
        game.Frame();
        std::vector<GameHarness::BuiltinCall> mine;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "gpu_set_fog" || c.name == "audio_play_sound" || c.name == "draw_set_colour" ||
                (c.name.rfind("draw_sprite", 0) == 0 && Num(c.args[0]) >= 658 && Num(c.args[0]) <= 686))
                mine.push_back(c);
        return mine;
    }
    // The calls as short words: "body", "659/0", "661", "fog1", "snd70", ...
    static std::vector<std::string> Words(const std::vector<GameHarness::BuiltinCall>& calls) {
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& c : calls) {
            if (c.name == "gpu_set_fog") {
                out.push_back(std::string("fog") + (vsl::Truthy(c.args[0]) ? "1" : "0"));
            } else if (c.name == "audio_play_sound") {
                out.push_back("snd" + std::to_string(static_cast<int>(Num(c.args[0]))));
            } else if (c.name == "draw_set_colour") {
                out.push_back("colour");
            } else {
                const int sprite = static_cast<int>(Num(c.args[0]));
                if (sprite == 658 || sprite == 686)
                    out.push_back("body");
                else if (sprite == 659)
                    out.push_back((c.name == "draw_sprite_part" ? "part659/" : "659/") +
                                  std::to_string(static_cast<int>(Num(c.args[1]))));
                else
                    out.push_back(std::to_string(sprite));
            }
        }
        return out;
    }
};

TEST_F(WingedBossDraw, AtCountZeroOnlyTheBodyAndAtCountTenThePiecesSwingBehindItThenInFront) {
    EXPECT_EQ(Words(DrawAt(0)), (std::vector<std::string>{"body", "colour", "fog1", "fog0"}));
    EXPECT_EQ(Words(DrawAt(0, 658, true)),
              (std::vector<std::string>{"body", "colour", "fog1", "body", "fog0", "fog1", "fog0"}))
        << "the flash whitens the body alone";

    const std::vector<GameHarness::BuiltinCall> ten = DrawAt(10);
    EXPECT_EQ(Words(ten), (std::vector<std::string>{"659/0", "659/1", "body", "colour", "fog1", "fog0"}));
    const double x = Of(m_boss, "x") + Of(m_boss, "dmage_shockwave"), y = Of(m_boss, "y");
    const double off = 10 * std::sin(M_PI / 4);
    EXPECT_NEAR(Num(ten[0].args[2]), x - off, 1e-3) << "piece 0 out to the left";
    EXPECT_NEAR(Num(ten[0].args[3]), y - off, 1e-3) << "and up";
    EXPECT_NEAR(Num(ten[1].args[2]), x + off, 1e-3) << "piece 1 out to the right";
    EXPECT_NEAR(Num(ten[1].args[3]), y - off, 1e-3);
    EXPECT_NEAR(Num(ten[0].args[8]), 0.5, 1e-9);

    EXPECT_EQ(Words(DrawAt(11)),
              (std::vector<std::string>{"body", "colour", "659/0", "659/1", "fog1", "fog0"}));
}

TEST_F(WingedBossDraw, TheAssembledPictureAndItsLockInFlashesAndSounds) {
    struct Case {
        double count;
        std::vector<std::string> words;
    };
    const std::vector<std::string> back = {"661", "662", "662", "663", "663", "body", "colour"};
    const std::vector<std::string> armour = {"part659/10", "660",   "659/9", "659/7", "659/8", "659/4",
                                             "659/5",      "659/6", "659/3", "659/2", "659/0", "659/1"};
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        // Assembled: the overlay, the fog switched on and off with nothing between.
        {130, join(join(back, armour), {"fog1", "fog0"})},
        // The outer wings lock in: drawn again white, no sound.
        {120, join(join(back, armour), {"fog1", "663", "663", "fog0"})},
        // The inner wings lock in; the outer ones have not begun.
        {110, join(join({"661", "662", "662", "body", "colour"}, armour),
                   {"fog1", "662", "662", "snd108", "fog0"})},
        // Piece 9 locks in with two sounds, 70 before 63.
        {70, join({"body", "colour", "659/9", "659/7", "659/8", "659/4", "659/5", "659/6", "659/3", "659/2",
                   "659/0", "659/1"},
                  {"fog1", "659/9", "snd70", "snd63", "fog0"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Words(DrawAt(c.count)), c.words);
    }
    // A count resting on a sound plays it again in every drawn frame.
    int played = 0;
    for (int k = 0; k < 3; ++k)
        for (const std::string& w : Words(DrawAt(100)))
            played += w == "snd74";
    EXPECT_EQ(played, 3);
}

TEST_F(WingedBossDraw, TheAttackPoseKeepsThePartAndWingsButNoOverlayFlashOrSound) {
    for (double count : {20.0, 70.0, 110.0, 130.0}) {
        SCOPED_TRACE(count);
        std::vector<std::string> words = Words(DrawAt(count, 686));
        std::vector<std::string> want;
        if (count >= 91) want.push_back("661");
        if (count >= 101) want.insert(want.end(), {"662", "662"});
        if (count >= 111) want.insert(want.end(), {"663", "663"});
        want.insert(want.end(), {"body", "colour"});
        EXPECT_EQ(words, want);
        std::vector<std::string> flashed = Words(DrawAt(count, 686, true));
        want.insert(want.end(), {"fog1", "body", "fog0"});
        EXPECT_EQ(flashed, want) << "the fog only for the hit flash";
    }
}

TEST_F(WingedBossDraw, TheWingsTrailAndTheShakeMovesTheBodyAndPiecesButNotTheCrestOrWings) {
    DrawAt(130);
    // Rings that show where it stood 14, 17 and 20 steps ago.
    for (int32_t k = 0; k <= 20; ++k) {
        game.Set(m_boss, "afterarray_x", Real(3000 + k), k);
        game.Set(m_boss, "afterarray_y", Real(500 + k), k);
    }
    Put(m_boss, "dmage_shockwave", 4);
    Put(m_boss, "wing_B_rot", 0);
    Put(m_boss, "wing_C_rot", 0);
    const std::vector<GameHarness::BuiltinCall> calls = DrawAt(130);
    const double x = Of(m_boss, "x"), y = Of(m_boss, "y");
    ASSERT_GE(calls.size(), 8u);
    EXPECT_EQ(Num(calls[0].args[2]), 3014);
    EXPECT_EQ(Num(calls[0].args[3]), 514 - 16);
    // The inner wings 46 to each side of their place, the left one mirrored.
    EXPECT_EQ(Num(calls[1].args[2]), 3017 + 46);
    EXPECT_EQ(Num(calls[2].args[2]), 3017 - 46);
    EXPECT_EQ(Num(calls[2].args[4]), -1);
    EXPECT_EQ(Num(calls[1].args[3]), Num(calls[2].args[3]));
    EXPECT_EQ(Num(calls[3].args[2]), 3020 + 54);
    EXPECT_EQ(Num(calls[4].args[2]), 3020 - 54);
    EXPECT_NEAR(Num(calls[5].args[2]), x + 4, 1e-3) << "the body shaken";
    EXPECT_NEAR(Num(calls[7].args[6]), x - 32, 1e-3) << "the crest's part is not";
    EXPECT_NEAR(Num(calls[7].args[7]), y - 48, 1e-3);
    EXPECT_NEAR(Num(calls[7].args[5]), 96, 1e-9) << "its top 96 rows";
    EXPECT_NEAR(Num(calls[8].args[2]), x, 1e-3);
    EXPECT_EQ(Num(calls[8].args[1]), 7);
    EXPECT_NEAR(Num(calls[9].args[2]), x + 4, 1e-3) << "piece 9 shaken";
}

TEST_F(WingedBossDraw, FarOutOfViewItDrawsNothingAndPlaysNothing) {
    DrawAt(130);
    for (double dx : {-(320 + 128 + 40.0), 320 + 128 + 40.0}) {
        SCOPED_TRACE(dx);
        Put(m_boss, "x", kUpperMiddle + dx);
        EXPECT_TRUE(DrawAt(70).empty());
    }
    Put(m_boss, "x", kUpperMiddle + 320 + 100);
    EXPECT_FALSE(DrawAt(70).empty()) << "within 128 of the view it draws";
}

} // namespace
