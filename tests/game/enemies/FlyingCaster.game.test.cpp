// The flying caster NSenemy_0_034 on the generated game: the stream of
// twenty drain orbs with its speeds and sweep, the aim's limits on either
// facing, the element alternating from cast to cast, and the after-images
// appearing as the ring grows.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

class FlyingCaster : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"draw_sprite_ext"});
    }
    // The second argument 0 skips the Destroy event, so a removal runs none of the code the caster
    // has there.
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
    // A caster in the middle of a cast's first step, facing `facing`.
    CInstance* Casting(double x, double y, double facing) {
        // The count starts at 0, so after n frames the cast stands at count n and the tests can
        // number their steps in cast counts.
        CInstance* c = Spawn(obj_NSenemy_0_034, x, y);
        Put(c, "frame_on", 1);
        Put(c, "attack", 1);
        Put(c, "attack_count", 0);
        Put(c, "free_move", 0);
        Put(c, "image_xscale", facing);
        return c;
    }
};

TEST_F(FlyingCaster, ACastFiresTwentyOrbsSlowingAndSweepingAboutTheAim) {
    PlayerAt(300, 300);
    CInstance* c = Casting(320, 150, 1);
    game.LogInstances({"set_dir", "set_speed", "attribute"});
    struct Orb {
        int32_t count;
        double dir, speed;
    };
    std::vector<Orb> orbs;
    for (int32_t count = 1; count <= 160; ++count) {
        const size_t mark = game.instanceLog.size();
        game.Frame();
        for (CInstance* orb : game.InstancesOf("NSenemy_0_014")) {
            bool fresh = false;
            // An orb can outlive its first step, so the ids logged as created in this frame pick
            // out the new ones; each is thus recorded once, with the count it left at.
            for (const GameHarness::InstanceRecord& r : LogSince(mark))
                fresh = fresh || (r.created && r.id == orb->id);
            if (fresh) orbs.push_back({count, Of(orb, "set_dir"), Of(orb, "set_speed")});
        }
    }
    // Read after the whole cast, so the checks below also need the aim to stand still from the
    // first orb on.
    const double dir = Of(c, "dir");
    ASSERT_EQ(orbs.size(), 20u);
    EXPECT_EQ(orbs.front().count, 70);
    EXPECT_EQ(orbs.back().count, 89);
    EXPECT_NEAR(orbs.front().speed, 7, 1e-9);
    // From 7 to 2.25 is a loss of 4.75 over the 19 gaps between twenty orbs, 0.25 an orb on
    // average.
    EXPECT_NEAR(orbs.back().speed, 2.25, 1e-9);
    EXPECT_NEAR(orbs.front().dir, dir, 1e-9);
    // Offsets of 0, +15 and -15 at orbs 0, 5 and 15 fit one sine wave over the twenty orbs, 18
    // degrees of phase apiece.
    EXPECT_NEAR(orbs[5].dir, dir + 15, 1e-9) << "count 75";
    EXPECT_NEAR(orbs[15].dir, dir - 15, 1e-9) << "count 85";
    EXPECT_EQ(Of(c, "attack"), 0) << "the cast ends at 160";
    EXPECT_EQ(Of(c, "sprite_index"), 618);
}

TEST_F(FlyingCaster, TheAimLeavesOnlyForwardsAndDownwards) {
    struct Case {
        double facing;
        double angle; // point_direction from the casting point to her middle
        // The angle plus 90, wrapped at 360 and then held within 30 to 90 facing right (-1) or 270
        // to 330 facing left (1). 300 + 90 = 390 wraps to 30 and 240 + 90 = 330: both lie on a
        // limit and pass unchanged.
        double dir;
    };
    // Straight below gives 360: level to the right facing right, 330 facing
    // left; a degree right of that wraps to 1: 30 and 270.
    const Case cases[] = {{-1, 270, 90}, {1, 270, 330}, {-1, 271, 30}, {1, 271, 270}, {-1, 300, 30}, {1, 240, 330}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.facing) + " " + std::to_string(k.angle));
        CInstance* c = Casting(320, 100, k.facing);
        // The casting point lies 14 pixels ahead, to the left at scale 1. The sine is subtracted
        // below because y grows downwards, and the 36 puts her middle, not her origin, on the ray.
        const double cx = 320 - 14 * k.facing, rad = k.angle * M_PI / 180;
        PlayerAt(cx + 1000 * std::cos(rad), 100 - 1000 * std::sin(rad) + 36);
        // Ten steps set the aim and end well before the first orb at count 70.
        game.Frames(10);
        EXPECT_NEAR(Of(c, "dir"), k.dir, 1e-4);
        Remove(c);
    }
}

TEST_F(FlyingCaster, CastsAlternateTheElement) {
    PlayerAt(320, 200);
    CInstance* c = Spawn(obj_NSenemy_0_034, 320, 150);
    std::vector<double> elements;
    for (int32_t cast = 0; cast < 3; ++cast) {
        Put(c, "attack", 0);
        Put(c, "free_move", 1);
        // From 149 a single step starts the next cast, which saves running the previous one to its
        // end. The caster stays the same, since the alternation shows only between casts of one
        // instance.
        Put(c, "attack_count", 149);
        game.Frame();
        EXPECT_EQ(Of(c, "attack"), 1);
        EXPECT_EQ(Of(c, "free_move"), 0);
        elements.push_back(Of(c, "attribute"));
    }
    EXPECT_EQ(elements, (std::vector<double>{1, 0, 1}));
}

TEST_F(FlyingCaster, AfterImagesAppearFromThe4th8thAnd12thActiveStep) {
    PlayerAt(320, 300);
    CInstance* c = Spawn(obj_NSenemy_0_034, 320, 100);
    // Thirteen steps only bring the count to -987, so no cast begins meanwhile.
    Put(c, "attack_count", -1000);
    std::vector<std::vector<double>> alphas;
    for (int32_t step = 1; step <= 13; ++step) {
        game.calls.clear();
        game.Frame();
        std::vector<double> seen;
        for (const std::string& call : Calls("draw_sprite_ext")) {
            // The alpha is the call's last argument; the number ends at the closing bracket. Full
            // alpha is left out, which leaves the after-images.
            const double alpha = std::stod(call.substr(call.rfind(',') + 1));
            if (alpha < 1) seen.push_back(alpha);
        }
        alphas.push_back(seen);
    }
    // Index i holds step i + 1, so these are steps 3, 4, 8 and 12. The faintest image is drawn
    // first.
    EXPECT_EQ(alphas[2], (std::vector<double>{}));
    EXPECT_EQ(alphas[3], (std::vector<double>{0.75}));
    EXPECT_EQ(alphas[7], (std::vector<double>{0.5, 0.75}));
    EXPECT_EQ(alphas[11], (std::vector<double>{0.25, 0.5, 0.75}));
}

} // namespace
