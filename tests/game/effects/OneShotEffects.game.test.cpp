// The one-shot sprite effects: each member lives as long as its sprite's
// frame count and playback speed say for its end rule, and a pause holds
// exactly the members that honour it; the blast's random look; the hit
// spark's sparks and their limits; the ring drawn black in the time stop.
#include "EffectFixture.h"

namespace {

using vsl::Real;

class OneShotEffects : public EffectTest {
protected:
    // The ring test reads colour, scale and alpha out of the logged draw_sprite_ext calls. The
    // other tests here go by instance variables, lifetimes and the instance log.
    void PrepareEnemies() override { game.LogCalls({"draw_sprite_ext"}); }
};

struct Member {
    const char* name;
    int32_t object;
    bool pause; // held by a pause
    double end; // ends at image_number - end
};
// Two rows ignore a pause, item_particle_object and damage, and sunabokori_ob alone ends a whole
// frame before image_number. The blast, obj_bomb, has no row: its image_speed is random, so its
// life does not follow from the sprite alone.
const Member kMembers[] = {
    {"item_particle_object", obj_item_particle_object, false, 0.5},
    {"smoke", obj_smoke, true, 0.5},
    {"impact_effect", obj_impact_effect, true, 0.5},
    {"damage", obj_damage, false, 0.5},
    {"arrow_ring", obj_arrow_ring, true, 0.5},
    {"arrow_ring_big", obj_arrow_ring_big, true, 0.5},
    {"thunder_effect", obj_thunder_effect, true, 0.5},
    {"ring_effect", obj_ring_effect, true, 0.5},
    {"vertical_thunder", obj_vertical_thunder, true, 0.5},
    {"knife_stick_ob", obj_knife_stick_ob, true, 0.5},
    {"sunabokori_ob", obj_sunabokori_ob, true, 1},
    {"karuvetta_bullet_ring_ob", obj_karuvetta_bullet_ring_ob, true, 0.5},
    {"big_bomb", obj_big_bomb, true, 0.5},
};

TEST_F(OneShotEffects, EachLivesItsSpritesLengthAndAPauseHoldsThoseThatHonourIt) {
    game.SetGlobal("graphic_level", Real(1)); // no sparks in the way
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        for (const bool paused : {false, true}) {
            CInstance* e = Make(m.object, 320, 180);
            const double sprite = Of(e, "sprite_index");
            const int32_t life = ExpectedLife(SpriteFrames(sprite), SpriteSpeed(sprite), m.end);
            ASSERT_GT(life, 2);
            const int32_t id = e->id;
            if (!paused) {
                EXPECT_EQ(LifeOf(id, 200), life);
                continue;
            }
            // Held from its second step for five steps (the runner has
            // advanced it once more before the first of them).
            game.Frame();
            Paused(5);
            const int32_t rest = LifeOf(id, 200);
            // Seven frames have gone by before LifeOf starts to count: the free one, the five held
            // ones and the one that resumes. With a life of 10, a member that ignores the pause
            // has 3 left (3 + 7 = 10), and one that honours it has 8 left (8 + 7 = 10 + 5).
            EXPECT_EQ(rest + 7, m.pause ? life + 5 : life) << "paused";
        }
    }
}

TEST_F(OneShotEffects, ABlastPicksOneOfTwoPicturesAMirrorAndASpeed) {
    std::vector<int32_t> seen(4, 0);
    for (int32_t i = 0; i < 40; ++i) {
        CInstance* b = Make(obj_bomb, 100 + i, 100);
        const double sprite = Of(b, "sprite_index"), mirror = Of(b, "image_xscale"),
                     speed = Of(b, "image_speed");
        ASSERT_TRUE(sprite == 421 || sprite == 422) << sprite;
        ASSERT_TRUE(mirror == 1 || mirror == -1) << mirror;
        EXPECT_GE(speed, 0.8 - 1e-6);
        EXPECT_LT(speed, 1.2 + 1e-6);
        // Slots 0 and 1 count the pictures 421 and 422, slots 2 and 3 the facings 1 and -1. Both
        // pairs sum to 40, so more than 5 in each slot accepts splits from 6 and 34 to 34 and 6.
        ++seen[(sprite == 421 ? 0 : 1)];
        ++seen[(mirror == 1 ? 2 : 3)];
    }
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_GT(seen[k], 5) << "both pictures and both facings come up";
}

TEST_F(OneShotEffects, ABlastSinksOneDepthUnitAStepAndEndsOnItsLastFrame) {
    CInstance* b = Make(obj_bomb, 320, 180, -50);
    const int32_t id = b->id;
    // Replaces the random speed from the creation, so that the index advances by the 0.5 a frame
    // given to ExpectedLife and the end comes at a known step.
    Put(b, "image_speed", 1);
    const int32_t life = ExpectedLife(SpriteFrames(Of(b, "sprite_index")), 0.5, 1);
    game.Frames(life - 1);
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(Of(b, "depth"), -50 + life - 1);
    game.Frame();
    EXPECT_FALSE(Alive(id));
}

TEST_F(OneShotEffects, AHitSparkThrowsThreeSparksOnceWithinItsLimits) {
    struct Case {
        int32_t alive;
        double level;
        int32_t sparks;
    };
    game.LogInstances({});
    // The limit is tested before the throw: seven alive still allow three more, which makes ten,
    // while eight allow none. A graphic_level of 1 stops them even with no particle alive.
    for (const Case c : {Case{7, 0, 3}, Case{8, 0, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.alive << " alive, level " << c.level);
        game.SetGlobal("graphic_level", Real(c.level));
        for (CInstance* p : game.InstancesOf("particle"))
            B("instance_destroy", {Real(p->id), Real(0)});
        game.Frame();
        for (int32_t i = 0; i < c.alive; ++i)
            Make(obj_particle, 500, 300);
        CInstance* hit = Make(obj_impact_effect, 200, 150, 7);
        // The particles placed by Make would count as creations too; emptying the log here leaves
        // what the hit spark's own step makes.
        game.instanceLog.clear();
        game.Frame();
        EXPECT_EQ(Logged("particle", true), c.sparks);
        EXPECT_EQ(Of(hit, "first_on"), 1) << "it never tries again";
        for (const auto& r : game.instanceLog) {
            if (r.object != "particle" || !r.created) continue;
            EXPECT_EQ(r.depth, 7);
            EXPECT_GE(r.x, 200 - 32);
            EXPECT_LT(r.x, 200 + 32);
            EXPECT_GE(r.y, 150 - 32);
            EXPECT_LT(r.y, 150 + 32);
        }
        game.instanceLog.clear();
        game.Frame();
        EXPECT_EQ(Logged("particle", true), 0);
    }
}

TEST_F(OneShotEffects, AHitSparkMadeDuringAPauseThrowsItsSparksAfterIt) {
    game.LogInstances({});
    Hold(n.input, 1, 1, 0);
    game.Frame();
    // Made once the pause has begun, so its first steps fall inside it. The values given to Hold
    // run from the beginning (1, 1, 0) through the middle (1, 0, 0) to the end (0, 0, 1).
    Make(obj_impact_effect, 200, 150);
    Hold(n.input, 1, 0, 0);
    game.Frames(3);
    EXPECT_EQ(Logged("particle", true), 0);
    Hold(n.input, 0, 0, 1);
    game.Frame();
    EXPECT_EQ(Logged("particle", true), 3);
}

TEST_F(OneShotEffects, TheRingIsDrawnBlackInTheTimeStopAndWhiteOtherwiseWhateverItsBlend) {
    CInstance* ring = Make(obj_ring_effect, 300, 200);
    // Blend and width are set to values the draw has to ignore: the colour still comes out white
    // or black and the scale 1.
    Put(ring, "image_blend", 255);
    Put(ring, "image_xscale", 3);
    // The drawn colour, after checking the scale, angle and alpha.
    const auto colour = [&] {
        game.calls.clear();
        game.Frame();
        // No colour is -1, so a frame in which the ring is not drawn fails both comparisons.
        double drawn = -1;
        for (const auto& call : game.calls) {
            if (call.name != "draw_sprite_ext") continue;
            const std::vector<double> plain = {300, 200, 1, 1, 0};
            for (size_t i = 0; i < plain.size(); ++i)
                EXPECT_EQ(Num(call.args[i + 2]), plain[i]) << call.Text();
            EXPECT_EQ(Num(call.args[8]), 1);
            drawn = Num(call.args[7]);
        }
        return drawn;
    };
    EXPECT_EQ(colour(), 16777215);
    Put(n.player, "pause", 1);
    EXPECT_EQ(colour(), 0);
}

} // namespace
