// The pouncing walker NSenemy_0_029 on the generated game: its seeded
// resistance, the pounce that ends only on a landing after its leap, the
// after-image every 15 steps, and the splash of a water entry left of the
// body's origin.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

constexpr double kRestY = 256; // on the floor of rows 9 and 10

// Fixture for the walker alone; the water is inert, so its surface changes only through what the
// walker writes to it.
class PouncingWalker : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("water_ob");
    }
    // No frame runs after the destroy, which is enough for the one test that uses it, as that test
    // never steps the game.
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
};

TEST_F(PouncingWalker, TheFirstResistanceFollowsThePlace) {
    struct Case {
        double x, y;
        double entry;
    };
    // The four places give each entry from 7 to 10 once, read straight after the spawn.
    for (const Case& c : {Case{0, 0, 7}, Case{100, 0, 8}, Case{10000, 664, 9}, Case{300, 55, 10}}) {
        SCOPED_TRACE(c.x + c.y);
        CInstance* e = Spawn(obj_NSenemy_0_029, c.x, c.y);
        EXPECT_EQ(Of(e, "attri_array", 0), c.entry);
        EXPECT_EQ(Of(e, "attri_array", 2), 0);
        Remove(e);
    }
}

TEST_F(PouncingWalker, APounceEndsOnlyOnALandingAfterItsLeap) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_029, 320, kRestY);
    PlayerAt(200, kRestY);
    game.Frame();
    // Starts the pounce by hand with its count at 0, which puts the leap at step 15.
    Put(e, "attack_on", 1);
    Put(e, "attack_count", 0);
    int32_t landed = 0;
    bool sound = false;
    // The loop ends on the landing; if none comes within 120 steps, landed stays 0 and the check
    // after the loop fails.
    for (int32_t step = 1; step <= 120 && landed == 0; ++step) {
        game.calls.clear();
        game.Frame();
        // It touches the floor through all these steps, so floor contact alone must not count as a
        // landing.
        if (step < 15) {
            EXPECT_EQ(Of(e, "attack_on"), 1) << "standing on the floor before the leap, step " << step;
            EXPECT_EQ(Of(e, "image_index"), 0);
        }
        if (step == 15) {
            EXPECT_LT(Of(e, "y"), kRestY) << "the leap";
        }
        if (Of(e, "attack_on") == 0) {
            landed = step;
            // The calls were cleared before this frame, so the sound found here belongs to the
            // landing step: sound 2, priority 10, not looped.
            for (const std::string& call : Calls("audio_play_sound"))
                sound = sound || call == "audio_play_sound(2,10,0)";
        }
    }
    EXPECT_GT(landed, 15);
    EXPECT_TRUE(sound);
    EXPECT_EQ(Of(e, "sprite_index"), 556);
    EXPECT_EQ(Of(e, "left_dash"), 0);
    EXPECT_EQ(Of(e, "y"), kRestY);
}

TEST_F(PouncingWalker, LeavesAnAfterImageEvery15Steps) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_029, 320, kRestY);
    PlayerAt(320 - 16, kRestY); // no walk at exactly its distance
    game.LogInstances();
    std::vector<int32_t> made;
    // One step past the third image, so one made a step late, at 46, would show in the list.
    for (int32_t step = 1; step <= 46; ++step) {
        game.instanceLog.clear();
        game.Frame();
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == "after_effect_enemy") {
                made.push_back(step);
                // A greater depth is drawn earlier, so the image lies behind the walker.
                EXPECT_EQ(r.depth, Of(e, "depth") + 20);
            }
    }
    EXPECT_EQ(made, (std::vector<int32_t>{15, 30, 45}));
}

TEST_F(PouncingWalker, EnteringWaterLeftOfItsOriginWritesNothingButSplashes) {
    game.BoxSprite(2, 320, 64, 0, 0);
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_029, 320, kRestY);
    PlayerAt(320 - 16, kRestY);
    game.Frame();
    // By the surface formula the index is (320 - 322) / 2 = -1, before the first point, so all 40
    // points have to stay 0.
    CInstance* water = Make(obj_water_ob, 322, kRestY); // 2 pixels right of the walker
    Put(water, "sprite_index", 2);
    game.Set(water, "suimen_power", B("array_create", {Real(40)}));
    game.LogInstances();
    game.instanceLog.clear();
    Put(n.audio, "loop_audio_40", 0);
    game.Frame();
    EXPECT_EQ(Of(n.audio, "loop_audio_40"), 1);
    EXPECT_EQ(Of(e, "watar_in"), 1);
    // The walker keeps the object index here, not the id of this one instance.
    EXPECT_EQ(Of(e, "water_object"), obj_water_ob);
    int32_t splashes = 0;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (r.created && r.object == "mizusibuki_maker") ++splashes;
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(game::ArrayLength(game.Get(water, "suimen_power")), 40);
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(Num(game.Get(water, "suimen_power", i)), 0) << i;
    // Out again: the push the other way, one more splash and request.
    Put(water, "x", 3000);
    // The entry left the flag at 1, so it is cleared to let the exit's own request show.
    Put(n.audio, "loop_audio_40", 0);
    game.Frame();
    EXPECT_EQ(Of(e, "watar_in"), 0);
    EXPECT_EQ(Of(n.audio, "loop_audio_40"), 1);
}

} // namespace
