// The warp's particles and the heroine's silhouettes at warps and in the
// lava, the rapid-fire overlay on her figure, and the surfaces that every
// kind of picture makes and frees over its life.
#include <cmath>
#include <functional>

#include "PictureFixture.h"

// Checks pictures that depend on something else: particles and silhouettes that hold a master's id
// in master_ob, and an overlay that copies the heroine's figure. The tests make the master first,
// hand its id over with Put after Make, then move it, switch it off or destroy it and watch what
// the dependent does. Pauses go through Hold on the input object. The last test reads the call log
// to settle who owns which surface, with the fixture's picture standing for the heroine's own.
extern "C" void vsl_Object_warp_solid_effect_Draw_0(CInstance*, CInstance*);
extern "C" void vsl_Object_maguma_solid_effect_Draw_0(CInstance*, CInstance*);

namespace {

using vsl::Real;

class WarpsAndSilhouettes : public PictureTest {
protected:
    // The base version has to be called, or the override would drop the picture fixture's own
    // preparation. The warp and the lava are made inert because the tests need them as a position
    // and a flag only.
    void PrepareEnemies() override {
        PictureTest::PrepareEnemies();
        game.Inert("warp");
        game.Inert("stage01_maguma");
    }
    CInstance* Warp(double x, double y) { return Make(obj_warp, x, y, 0); }
    // The fields are set after Make and before the first frame, so the particle's first step
    // already sees them. A master of -1 stands for no warp.
    CInstance* Particle(double x, double y, double master, double rot = 0) {
        CInstance* p = Make(obj_warp_effect, x, y, 102);
        Put(p, "sprite_index", 430);
        Put(p, "image_alpha", 0);
        Put(p, "master_ob", master);
        Put(p, "move_rot", rot);
        return p;
    }
};

TEST_F(WarpsAndSilhouettes, AParticleWithoutAWarpEndsOnItsFirstAdvancingStep) {
    CInstance* p = Particle(100, 100, -1);
    const int32_t id = p->id;
    // Three held frames are followed by the one that ends the pause, and that single advancing
    // step is enough to end the particle. The second half does the same by hand, to look at it
    // while still held.
    Paused(3);
    EXPECT_FALSE(Alive(id)) << "the step that ends the pause advances";
    const int32_t held = Particle(100, 100, -1)->id;
    Hold(n.input, 1, 1, 0);
    game.Frames(3);
    EXPECT_TRUE(Alive(held)) << "held while paused";
    Hold(n.input, 0, 0, 1);
    game.Frame();
    EXPECT_FALSE(Alive(held));
}

TEST_F(WarpsAndSilhouettes, AParticleReachesItsWarpAfterOneHundredAndEightySteps) {
    CInstance* warp = Warp(320, 180);
    CInstance* p = Particle(320, 40, warp->id);
    const int32_t id = p->id;
    // move_rot gains 0.5 a step, so 90 steps make 45 degrees. The way covered is the sine of that
    // angle: 140 x 0.7071 puts y at about 139, and at 90 degrees the full 140 gives 180.
    game.Frames(90);
    EXPECT_EQ(Of(p, "move_rot"), 45);
    EXPECT_NEAR(Of(p, "y"), 40 + 140 * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(Of(p, "image_alpha"), 1, 1e-6);
    // Stopping one step short lets the log be cleared, so the draw checked below is that of step
    // 180 alone.
    game.Frames(89);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(p, "move_rot"), 90);
    EXPECT_NEAR(Of(p, "y"), 180, 1e-6) << "at the warp's centre";
    // In the logged arguments, 1 is the image, 4 the horizontal scale and 7 the colour.
    ASSERT_EQ(Args("draw_sprite_ext").size(), 1u);
    EXPECT_NEAR(Args("draw_sprite_ext")[0][4], 1, 1e-6) << "shrunk to its own size";
    EXPECT_EQ(Args("draw_sprite_ext")[0][7], Rgb(255, 247, 227));
    EXPECT_EQ(Args("draw_sprite_ext")[0][1], 135) << "180 steps at 0.75 frames";
    EXPECT_EQ(LifeOf(id, 5), 1) << "the next step ends it";
}

TEST_F(WarpsAndSilhouettes, AParticleStopsWhereItIsWhenItsWarpGoes) {
    CInstance* warp = Warp(320, 180);
    CInstance* p = Particle(320, 40, warp->id);
    game.Frames(30);
    const double x = Of(p, "x"), y = Of(p, "y"), alpha = Of(p, "image_alpha");
    // The particle still holds the id of an instance that is now gone, and must cope with that in
    // every later step.
    B("instance_destroy", {Real(warp->id)});
    game.Frames(30);
    EXPECT_EQ(Of(p, "x"), x);
    EXPECT_EQ(Of(p, "y"), y);
    EXPECT_EQ(Of(p, "image_alpha"), alpha);
    EXPECT_EQ(Of(p, "anim_count"), 60) << "its frames go on";
    // 60 steps x 0.5 = 30, so the angle keeps running without the warp while place and alpha stand
    // still.
    EXPECT_EQ(Of(p, "move_rot"), 30);
}

TEST_F(WarpsAndSilhouettes, TheWarpSilhouetteFadesWithDistanceAndEndsWhenItsWarpGoes) {
    CInstance* warp = Warp(300, 200);
    CInstance* s = Make(obj_warp_solid_effect, 300, 200, 101);
    Put(s, "master_ob", warp->id);
    struct Case {
        double away, alpha;
    };
    // The alpha is 1 - distance / 100: 50 pixels away gives 0.5 and 150 gives -0.5. The picture is
    // still drawn once at zero and below, so the check there accepts any value that shows nothing.
    for (const Case& c : {Case{0, 1}, Case{50, 0.5}, Case{100, 0}, Case{150, -0.5}}) {
        SCOPED_TRACE(c.away);
        Put(n.vision, "x", 300 + c.away);
        game.calls.clear();
        game.Frame();
        ASSERT_EQ(SurfaceDraws(picture).size(), 1u);
        if (c.alpha > 0)
            EXPECT_NEAR(SurfaceDraws(picture)[0][7], c.alpha, 1e-6);
        else
            EXPECT_LE(SurfaceDraws(picture)[0][7], 1e-6) << "nothing shows";
        // Fog from 0 to 1 replaces the picture's own colours with the one given, which turns it
        // into a flat silhouette. Entry 0 is the first fog call of the frame.
        EXPECT_EQ(Args("gpu_set_fog")[0], (std::vector<double>{1, Rgb(200, 162, 81), 0, 1}));
    }
    B("instance_destroy", {Real(warp->id)});
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("warp_solid_effect").empty()) << "ended, without an error";
    EXPECT_TRUE(SurfaceLive(picture)) << "her picture is player_vision's";
}

TEST_F(WarpsAndSilhouettes, TheWarpSilhouetteEndsWhenItsWarpLeavesTheView) {
    // The warp stands exactly on the far corner of the 640 x 360 view. One pixel more to the right
    // ends the silhouette, although the silhouette itself is well inside.
    CInstance* warp = Warp(640, 360);
    CInstance* s = Make(obj_warp_solid_effect, 300, 200, 101);
    const int32_t id = s->id;
    Put(s, "master_ob", warp->id);
    game.Frame();
    EXPECT_TRUE(Alive(id)) << "the view's edges are in it";
    Put(warp, "x", 641);
    game.Frame();
    EXPECT_FALSE(Alive(id));
}

TEST_F(WarpsAndSilhouettes, TheLavaSilhouetteShowsBelowTheViewAndIsHeldTwentyPixelsBelowIt) {
    CInstance* lava = Make(obj_stage01_maguma, 0, 0, 100);
    // The flag must be on before the first frame, as a silhouette whose lava is off ends in its
    // next step.
    Put(lava, "maguma_on", 1);
    CInstance* s = Make(obj_maguma_solid_effect, 300, 200, 90);
    const int32_t id = s->id;
    Put(s, "master_ob", lava->id);
    struct Case {
        double y, alpha, held;
    };
    // The cases fit an alpha of (y - 360) / 10 kept within 0 to 1: 365 gives 0.5 and 372 is cut to
    // 1. The height is cut separately, at 360 + 20 = 380.
    for (const Case& c : {Case{350, 0, 350}, Case{365, 0.5, 365}, Case{372, 1, 372}, Case{400, 1, 380}}) {
        SCOPED_TRACE(c.y);
        Put(n.vision, "y", c.y);
        game.Frame();
        EXPECT_NEAR(Of(s, "image_alpha"), c.alpha, 1e-6);
        EXPECT_EQ(Of(s, "y"), c.held);
    }
    Hold(n.input, 1, 1, 0);
    // The silhouette still follows her while paused; only the limit of 380 is left out.
    Put(n.vision, "y", 420);
    game.Frame();
    EXPECT_EQ(Of(s, "y"), 420) << "not held while paused";
    Hold(n.input, 0, 0, 1);
    Put(lava, "maguma_on", 0);
    game.Frame();
    EXPECT_FALSE(Alive(id)) << "ends with the lava's flag";
}

TEST_F(WarpsAndSilhouettes, ASilhouetteWithoutAMasterEndsOnItsFirstStep) {
    for (int32_t object : {obj_warp_solid_effect, obj_maguma_solid_effect}) {
        // No master_ob is set here, so this tests the value an instance starts with. A limit of 3
        // leaves room to notice one that ends late.
        EXPECT_EQ(LifeOf(Make(object, 300, 200, 90)->id, 3), 1) << object;
    }
}

TEST_F(WarpsAndSilhouettes, TheOverlayMirrorsWithHerAndHoldsItsFrameWhileSheIsHeld) {
    Put(n.player, "stop", 0);
    Put(n.player, "pause_ivent_count", 0);
    Put(n.vision, "image_xscale", -1);
    // Made after her figure is mirrored, so the -1 can only come from the creation itself and not
    // from a later step.
    CInstance* overlay = Make(obj_knife_ransya_ob, 0, 0, 0);
    EXPECT_EQ(Of(overlay, "image_xscale"), -1);
    EXPECT_EQ(Of(overlay, "depth"), 91);
    struct Case {
        const char* what;
        double stop, timeStop, count, speed;
    };
    // Outside a time stop, stop decides whether the frames run. In a time stop the count decides:
    // they stand at 39 and run from 40, even with stop set.
    const Case cases[] = {
        {"free", 0, 0, 0, 1},
        {"held", 1, 0, 0, 0},
        {"time stop, count 39", 0, 1, 39, 0},
        {"time stop, count 40, held", 1, 1, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(n.player, "stop", c.stop);
        Put(n.player, "pause", c.timeStop);
        Put(n.player, "pause_ivent_count", c.count);
        Put(n.vision, "x", 310);
        Put(n.vision, "image_xscale", 1);
        game.Frame();
        EXPECT_EQ(Of(overlay, "image_speed"), c.speed);
        EXPECT_EQ(Of(overlay, "x"), 310);
        EXPECT_EQ(Of(overlay, "image_xscale"), 1);
    }
    // Both flags are cleared so that the pause alone can account for what follows. Being held
    // froze the frames but not the place; the pause freezes both.
    Put(n.player, "pause", 0);
    Put(n.player, "stop", 0);
    Hold(n.input, 1, 1, 0);
    Put(n.vision, "x", 360);
    game.Frame();
    EXPECT_EQ(Of(overlay, "x"), 310) << "the pause holds it in place";
    EXPECT_EQ(Of(overlay, "image_speed"), 0);
}

// Every kind of picture, three of each living out their lives (the first
// made while she has no picture, her picture lost and remade once while
// they live): every surface made is freed once and no more, and her
// picture never.
TEST_F(WarpsAndSilhouettes, EveryKindFreesEachSurfaceItMadeOnceAndNeverHerPicture) {
    CInstance* warp = Warp(300, 200);
    CInstance* lava = Make(obj_stage01_maguma, 0, 0, 100);
    Put(lava, "maguma_on", 1);
    struct Kind {
        int32_t object;
        // Frames to run before the end is forced, long enough for the fading kinds to finish by
        // themselves. The silhouettes need few, since their master ends them.
        int32_t frames;
        std::function<void(CInstance*)> set;
    };
    const Kind kinds[] = {
        {obj_after_effect_ob, 80, nullptr},
        {obj_after_effect_enemy, 80, [&](CInstance* i) { Put(i, "sprite_index", 476); }},
        {obj_after_effect_ob2, 90, nullptr},
        {obj_after_effect_ob3, 80, nullptr},
        {obj_after_effect_ob4, 25, [&](CInstance* i) { Put(i, "return_mode", 1); }},
        {obj_warp_solid_effect, 5, [&](CInstance* i) { Put(i, "master_ob", warp->id); }},
        {obj_maguma_solid_effect, 5, [&](CInstance* i) { Put(i, "master_ob", lava->id); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.object);
        game.calls.clear();
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < 3; ++k) {
            // The first one made while she has no picture.
            Put(n.vision, "player_surface", k == 0 ? -1 : picture);
            CInstance* i = Make(kind.object, 300, 200, 100);
            if (kind.set) kind.set(i);
            ids.push_back(i->id);
            game.Frames(2);
        }
        // Her picture lost and remade once in their lives (not by them: out
        // of the log).
        const size_t logged = game.calls.size();
        // The handle her picture had is dead from here on, so an instance that kept it would be
        // caught using or freeing a surface that isn't its own.
        B("surface_free", {Real(picture)});
        picture = Num(B("surface_create", {Real(256), Real(256)}));
        Put(n.vision, "player_surface", picture);
        // Cutting the log back to its earlier length keeps this free and create out of the count
        // below.
        game.calls.resize(logged);
        game.Frames(kind.frames);
        // These two kinds never end by time: the warp has to leave the view or the lava's flag go
        // off. The three frames after that let them end and free what they hold.
        if (kind.object == obj_warp_solid_effect) Put(warp, "x", 2000);
        if (kind.object == obj_maguma_solid_effect) Put(lava, "maguma_on", 0);
        game.Frames(3);
        for (int32_t id : ids)
            EXPECT_FALSE(Alive(id)) << id;
        std::set<double> made;
        std::map<double, int32_t> freed;
        Surfaces(made, freed);
        // With nothing made, the loops below would pass without checking anything.
        ASSERT_FALSE(made.empty());
        for (double surface : made) {
            // A surface never freed reads as 0 here, because the map adds a missing key with zero,
            // so a leak fails just as a double free does. The added keys are all in made, so the
            // next loop stays valid.
            EXPECT_EQ(freed[surface], 1) << surface;
            EXPECT_FALSE(SurfaceLive(surface));
        }
        for (const auto& [surface, times] : freed)
            EXPECT_EQ(made.count(surface), 1u) << "frees only its own: " << surface;
        EXPECT_TRUE(SurfaceLive(picture));
        // The warp goes back into view for the kinds that follow. The lava's flag stays off, which
        // is fine only while its silhouette is the last kind in the list.
        Put(warp, "x", 300);
    }
}

} // namespace
