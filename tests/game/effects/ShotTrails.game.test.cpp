// The trails that the bosses' shots leave, made by the shots themselves as
// their fights throw them, in a view that stands still as an arena's does:
// boss 100's returning shots (sparks of sprite 454 that drift, slow and
// sink a depth unit a step) and boss 140's homing shot (flames of sprite
// 523). Every piece of a trail (total_effect_ob) ends once its animation
// has played, however long its shot flies: none waits for the view to
// leave it.
#include "EffectFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

using vsl::Real;

class ShotTrails : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        game.LogInstances({"sprite_index"});
    }
    // The steps a piece of `sprite` may live: its animation played once at
    // the sprite's own speed (its maker leaves i_speed at 1), and the step
    // that finds it over.
    int32_t PlayedLife(double sprite) {
        return static_cast<int32_t>(std::ceil(SpriteFrames(sprite) / SpriteSpeed(sprite))) + 1;
    }
    // The pieces of `sprite` logged from entry `from` on: each ended within
    // its played life, and none still there is older; answers how many were
    // made.
    int32_t CheckTrail(size_t from, double sprite) {
        const int32_t life = PlayedLife(sprite);
        const std::string mark = "sprite_index=" + std::to_string(static_cast<int32_t>(sprite));
        std::map<int32_t, int32_t> made; // id -> frame
        int32_t count = 0;
        for (size_t i = from; i < game.instanceLog.size(); ++i) {
            const GameHarness::InstanceRecord& r = game.instanceLog[i];
            if (r.object != "total_effect_ob") continue;
            if (!r.created) {
                const auto at = made.find(r.id);
                if (at == made.end()) continue;
                EXPECT_LE(r.frame - at->second, life) << "the piece made at frame " << at->second;
                made.erase(at);
            } else if (std::find(r.values.begin(), r.values.end(), mark) != r.values.end()) {
                made[r.id] = r.frame;
                ++count;
            }
        }
        for (const auto& [id, frame] : made)
            EXPECT_GT(frame + life, game.FrameCount())
                << "the piece made at frame " << frame << " outlived its animation";
        return count;
    }
};

// Boss 100's attack 4 throws six, 48 pixels out to either side, 6 pixels a
// step, the later ones falling slower; each trails a spark every third
// step for as long as it flies.
TEST_F(ShotTrails, TheReturningShotsSparksEndOnceTheyHavePlayed) {
    const size_t from = game.instanceLog.size();
    struct Throw {
        double side, fall;
    };
    for (const Throw t :
         {Throw{1, 2}, Throw{-1, 2}, Throw{1, 1.75}, Throw{-1, 1.75}, Throw{1, 1.5}, Throw{-1, 1.5}}) {
        CInstance* shot = Make(obj_NSenemy_0_103, 320 + 48 * t.side, 60, 0);
        Put(shot, "x_velo", 6 * t.side);
        Put(shot, "serial_number", t.side < 0 ? 1 : 0);
        Put(shot, "y_velo", t.fall);
        Put(shot, "attri_number", t.side < 0 ? 1 : 0);
    }
    const int32_t life = PlayedLife(454);
    size_t most = 0;
    for (int32_t t = 0; t < 400; ++t) {
        game.Frame();
        most = std::max(most, game.InstancesOf("total_effect_ob").size());
    }
    EXPECT_GT(CheckTrail(from, 454), 100) << "the six shots trail sparks";
    // A spark every third step of each shot, none older than its life.
    EXPECT_LE(most, static_cast<size_t>(6 * (life / 3 + 2)));
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_103").empty()) << "the shots have gone";
    EXPECT_TRUE(game.InstancesOf("total_effect_ob").empty()) << "and so has their trail";
}

// Boss 140's homing shot brakes, turns to her and rushes on, a flame behind
// it every sixth step, until it leaves the view.
TEST_F(ShotTrails, TheHomingShotsFlamesEndOnceTheyHavePlayed) {
    const size_t from = game.instanceLog.size();
    const int32_t id = Make(obj_NSenemy_0_027, 500, 100, 10)->id;
    game.Frames(300);
    EXPECT_FALSE(Alive(id)) << "the shot has gone";
    EXPECT_GT(CheckTrail(from, 523), 5) << "the shot trails flames";
    EXPECT_TRUE(game.InstancesOf("total_effect_ob").empty()) << "no flame is left behind";
}

} // namespace
