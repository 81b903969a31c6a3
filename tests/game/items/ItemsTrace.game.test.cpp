// A boss reward on the generated first stage: thrown up beside the
// heroine (who then steps back, so that she does not pick it up), it
// bounces onto the floor, hops onto its side and rests; it is collected
// (what the heroine's collector writes is set by name), and the
// reward sequence then runs to its end where it lay. Every frame's
// position, state and angle of the reward (and a hash of their exact
// values) and every instance created and destroyed are compared with the
// baseline beside this file (stage00_boss_reward.txt); KK_RECORD_BASELINE=1
// writes it anew instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "../effects/ExplosionStage.h"
#include "support/BaselineFile.h"

namespace {

using game::scripts::Num;
using vsl::Real;

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/items/stage00_boss_reward.txt";
}

// FNV-1a over the exact bits of the values.
uint64_t HashOf(std::initializer_list<double> values) {
    uint64_t h = 14695981039346656037ull;
    for (double v : values) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int32_t i = 0; i < 8; ++i) {
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    return h;
}

// What the heroine's collector does on touching the reward (its sound and
// the input manager's pause request aside).
void Collect(GameHarness& game, CInstance* reward) {
    game.SetGlobal("save_temp", vsl::Text("89"), 89);
    for (CInstance* camera : game.InstancesOf("scroll")) {
        game.Set(camera, "wall_mode", Real(0));
        game.Set(camera, "scroll_mode", Real(0));
    }
    // Its item-get banner is left out: the banner pauses the game until a
    // button is pressed, and the trace follows the reward, not the banner.
    for (CInstance* display : game.InstancesOf("gauge"))
        game.Set(display, "instant_item_get", Real(1));
    EnemyRoomCall("instance_destroy", {Real(reward->id), Real(0)});
}

TEST(ItemsTrace, ABossRewardRestsIsCollectedAndItsSequenceRunsOnTheFirstStage) {
    GameHarness game;
    ASSERT_TRUE(explosionstage::Enter(game)) << "the stage places her";
    playerstage::ClearEnemies(game);
    game.Frames(2);
    CInstance* heroine = game.InstancesOf("player").at(0);
    const double hx = Num(game.Get(heroine, "x")), hy = Num(game.Get(heroine, "y"));
    // She steps back out of the reward's way: it rolls past where she
    // stood, and her own pick-up would take it in flight.
    game.Set(heroine, "x", Real(hx - 120));
    game.LogInstances({});
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();

    // Thrown as the defeated boss throws it: up, drifting towards her.
    const int32_t rewardId =
        explosionstage::Create(hx + 160, hy - 96, 0, obj_NSitem_0_89);
    CInstance* reward = game.Find(rewardId);
    ASSERT_NE(reward, nullptr);
    game.Set(reward, "gravity_C", Real(-3));
    game.Set(reward, "x_velo", Real(-2));
    std::ostringstream trace;
    int32_t frames = 0;
    while (Num(game.Get(reward, "drop_end")) != 3 && frames < 600) {
        game.Frame();
        ++frames;
        const double x = Num(game.Get(reward, "x")), y = Num(game.Get(reward, "y"));
        const double state = Num(game.Get(reward, "drop_end")), angle = Num(game.Get(reward, "image_angle"));
        char line[160];
        std::snprintf(line, sizeof line, "%d reward %.3f %.3f %g %.3f %016llx\n", game.FrameCount() - t0,
                      x - hx, y - hy, state, angle,
                      static_cast<unsigned long long>(HashOf({x, y, state, angle})));
        trace << line;
    }
    ASSERT_EQ(Num(game.Get(reward, "drop_end")), 3) << "it comes to rest";
    EXPECT_LT(Num(game.Get(reward, "y")), hy + 1) << "on the floor she stands on";
    const double restX = Num(game.Get(reward, "x")), restY = Num(game.Get(reward, "y"));
    game.Frames(10);
    Collect(game, reward);
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("NSitem_0_89").empty());

    explosionstage::Create(restX, restY - 48, 0, obj_boss_item_create);
    int32_t sequence = 0;
    while (!game.InstancesOf("boss_item_create").empty() && sequence < 400) {
        game.Frame();
        ++sequence;
    }
    EXPECT_EQ(sequence, 246);
    EXPECT_TRUE(game.InstancesOf("item_obe_effect_par").empty());
    ASSERT_TRUE(game.RuntimeErrors().empty());

    // Ids numbered from the first one logged.
    std::map<int32_t, int32_t> number;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << '\n';
    }
    ExpectBaselineFile(BaselinePath(), trace.str(),
                       "frame, reward, x and y from her, drop_end, image_angle, hash; then frame, created or "
                       "destroyed, object, id");
}

} // namespace
