// Boss 020's fight end to end on the generated game, its shots live: from
// the boss bar on, hits at fixed frames take it through half of its hit
// points (the orbs wake) to the defeat. The creation and destruction of the
// fight's objects (the defeat sequence with the five values it is handed)
// and a hash of the boss's hit points, attack and position in every frame
// are compared with the baseline beside this file
// (leaping_fighter_fight.txt); KK_RECORD_BASELINE=1 writes it anew.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "FighterFixture.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

std::string FighterBaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/leaping_fighter_fight.txt";
}

class LeapingFighterTrace : public FighterTest {
public:
    LeapingFighterTrace() { m_shotsInert = false; }

protected:
    uint32_t FighterHash(CInstance* boss) {
        uint64_t h = 1469598103934665603ull;
        for (const char* name : {"enemy_hp", "attack_number", "x", "y", "obe_on"}) {
            char text[64];
            std::snprintf(text, sizeof text, "%s=%.3f;", name, Of(boss, name));
            for (const char* c = text; *c != '\0'; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(LeapingFighterTrace, TheWholeFightKeepsItsBaseline) {
    game.LogInstances({"image_xscale", "bosslash_mode", "x_set_left", "x_set_right", "y_set_bottom"});
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* boss = Fighter();
    const int32_t bossId = boss->id;
    Put(n.gauge, "boss_mode", 1);
    // Four blows to half (the orb attack comes next), then four more.
    const int32_t blows[] = {200, 400, 600, 800, 1300, 1500, 1700, 1900};
    std::ostringstream hashes;
    int32_t frame = 0;
    for (; frame < 2400 && Alive(bossId); ++frame) {
        for (int32_t b : blows)
            if (b == frame) Hit(boss, 150, 4);
        game.Frame();
        if (!Alive(bossId)) break;
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", FighterHash(boss), frame % 10 == 9 ? '\n' : ' ');
        hashes << text;
    }
    EXPECT_FALSE(Alive(bossId)) << "the fight ends";
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
    const std::set<std::string> fight = {"NSenemy_0_020", "NSenemy_0_021", "NSenemy_0_022", "NSenemy_0_023",
                                         "NSenemy_0_024", "NSenemy_0_025", "NSenemy_0_026", "NSenemy_0_027",
                                         "NSenemy_0_005", "zeva_chain_ob", "zeva_knife_deseffect",
                                         "NSdestroy_0_020", "bomb_maker", "boss_destroy_ring"};
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (fight.count(r.object) == 0) continue;
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id;
        if (r.object == "NSdestroy_0_020")
            for (const std::string& v : r.values)
                trace << ' ' << v;
        trace << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(FighterBaselinePath(), trace.str(),
                       "frame, created or destroyed, object, id (the defeat sequence with its values); then hashes");
}

} // namespace
