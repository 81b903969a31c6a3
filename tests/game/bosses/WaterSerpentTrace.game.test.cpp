// The water serpent's whole fight end to end on the generated game: the
// entrance of a replay, one round of its attack cycle with hits on its
// parts at fixed frames (one during a leap), the blow that fells it, the
// bursts of its parts and the hand-back. The creation and destruction of
// the fight's own objects and a hash of the boss's hit points, attack and
// fall count in every frame are compared with the baseline beside this
// file (water_serpent_fight.txt); KK_RECORD_BASELINE=1 writes it anew. A
// coarse picture of the flashing serpent mid-fight is a golden frame.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using vsl::Real;

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/water_serpent_fight.txt";
}

class WaterSerpentTrace : public BossTest {
protected:
    // FNV-1a of the boss's hit points, attack and fall count, six decimals.
    uint32_t StateHash(CInstance* boss) {
        uint64_t h = 1469598103934665603ull;
        for (const char* name : {"enemy_hp", "attack_number", "boss_des_count"}) {
            char text[64];
            std::snprintf(text, sizeof text, "%s=%.6f;", name, Of(boss, name));
            for (const char* c = text; *c != '\0'; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(WaterSerpentTrace, TheWholeFightKeepsItsBaseline) {
    ArenaFloor();
    PlayerAt(5700, kFloor - 32);
    game.LogInstances({"enemy_hp"});
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Boss();
    const int32_t bossId = boss->id;
    struct Blow {
        int32_t frame, part;
        double damage, kick;
    };
    // Two during the laser, one during the fan, two on the first leap, one
    // on a part that no node holds in the barrage (its loss is undone), and
    // the felling blow in the second laser.
    const Blow blows[] = {{450, 11, 30, 6}, {520, 4, 12, 4},    {900, 8, 25, 8},  {1200, 3, 18, 4},
                          {1250, 5, 40, 6}, {1600, 10, 60, 10}, {1900, 6, 2000, 8}};
    std::ostringstream hashes;
    int32_t frame = 0;
    for (; frame < 2300 && Alive(bossId); ++frame) {
        for (const Blow& b : blows)
            if (b.frame == frame) Hit(Part(boss, b.part), b.damage, b.kick);
        game.Frame();
        if (!Alive(bossId)) break;
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", StateHash(boss), frame % 10 == 9 ? '\n' : ' ');
        hashes << text;
    }
    EXPECT_FALSE(Alive(bossId)) << "the fight ends";
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_012").empty());
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("bgm00")));
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 0);

    const std::set<std::string> fight = {"NSenemy_0_010", "NSenemy_0_011", "NSenemy_0_012", "NSenemy_0_013",
                                         "NSenemy_0_014", "NSenemy_0_015", "counter_object", "NSitem_0_89",
                                         "boss_destroy_ring", "hyper_bomb", "mark00"};
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (fight.count(r.object) == 0) continue;
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(BaselinePath(), trace.str(), "frame, created or destroyed, object, id; then hashes");
}

// The frame in cells of 32 x 24 pixels: '#' where pure white is, '+' for
// anything else drawn over the cleared frame, '.' for nothing.
std::string Cells(const GameHarness::Capture& c) {
    const uint8_t* clear = c.rgba.data();
    std::string out;
    for (int32_t cy = 0; cy + 24 <= c.height; cy += 24) {
        for (int32_t cx = 0; cx + 32 <= c.width; cx += 32) {
            char mark = '.';
            for (int32_t y = cy; y < cy + 24; ++y)
                for (int32_t x = cx; x < cx + 32; ++x) {
                    const uint8_t* p =
                        &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
                    if (p[0] == 255 && p[1] == 255 && p[2] == 255) mark = '#';
                    else if (mark == '.' && (p[0] != clear[0] || p[1] != clear[1] || p[2] != clear[2])) mark = '+';
                }
            out += mark;
        }
        out += '\n';
    }
    return out;
}

class WaterSerpentPicture : public WaterSerpentTrace {
protected:
    void PrepareBoss() override { game.DrawPixels(); }
};

TEST_F(WaterSerpentPicture, TheRisenSerpentFlashesWhiteWhenHit) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    Put(boss, "hed_wake", 1);
    View(5900, 3950);
    game.Frames(60);
    Hit(Part(boss, 9), 1, 0);
    game.Frame();
    ASSERT_EQ(Of(boss, "damage_flash"), 1);
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    const std::string picture = Cells(frame);
    const char* const expected =
        "....................\n"
        "....................\n"
        "....................\n"
        "....................\n"
        "....................\n"
        "........##..........\n"
        ".......#####........\n"
        ".......######.......\n"
        "........#####.......\n"
        ".........#####......\n"
        "..........####......\n"
        "..........####......\n"
        "..........####......\n"
        "..........####......\n"
        "..........####......\n";
    EXPECT_EQ(picture, expected);
}

} // namespace
