// The after-images of the heroine and of the enemies, the back-dash image,
// the level glow and the invisibility decoy with its marks: their colours,
// strengths and lives step by step, what a pause does to them, and the
// heroine's picture they copy or draw.
#include <algorithm>

#include "PictureFixture.h"

namespace {

using vsl::Real;

// Checks the pictures left by or drawn over the heroine and the enemies by stepping one effect
// object at a time and reading back its variables and the drawing calls the game recorded. A test
// makes the object, draws it at once or runs frames, then compares colours, positions and
// strengths with exact step counts. The calls pile up in game.calls, so a test clears them before
// the frame it wants to read alone. Pauses are made through the input object, and the heroine's
// own picture, shared by several effects, must outlive them.
class AfterImages : public PictureTest {};

TEST_F(AfterImages, ThePlayersAfterImageTakesHerElementsColour) {
    struct Case {
        double element;
        bool tinted;
        double colour;
    };
    // Elements 0 and 1 have a tint of their own; -1 and 2 stand for values on either side of them,
    // for which the image is drawn in its own colours.
    const Case cases[] = {
        {0, true, Rgb(169, 197, 255)}, {1, true, Rgb(255, 148, 53)}, {-1, false, 0}, {2, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        game.SetGlobal("attribute", Real(c.element));
        CInstance* image = Make(obj_after_effect_ob, 300, 168, 100);
        DrawNow(image, vsl_Object_after_effect_ob_Draw_0);
        const std::vector<std::vector<double>> fog = Args("gpu_set_fog");
        if (c.tinted) {
            // A tinted image switches the fog on with its colour and off again, two calls; an
            // untinted one makes just the closing call. The closing call is checked for both,
            // since fog left on would colour whatever is drawn next.
            ASSERT_EQ(fog.size(), 2u);
            EXPECT_EQ(fog[0], (std::vector<double>{1, c.colour, 0, 1}));
        } else {
            ASSERT_EQ(fog.size(), 1u) << "no tint, only the fog switched off";
        }
        EXPECT_EQ(fog.back(), (std::vector<double>{0, 16777215, 0, 0}));
        const double snapshot = Of(image, "af_sur2");
        // The order matters: the first call copies her picture into af_sur2, the second draws from
        // that copy, so the image keeps her pose of that moment while she moves on.
        ASSERT_EQ(Args("draw_surface").size(), 2u) << "her picture copied, then drawn through shader 1";
        EXPECT_EQ(Args("draw_surface")[0][0], picture);
        EXPECT_EQ(Args("draw_surface")[1][0], snapshot);
        EXPECT_EQ(Args("gpu_set_blendmode_ext")[0], (std::vector<double>{1, 3}));
        // The image is removed before the next case so that no two of them are alive together.
        B("instance_destroy", {Real(image->id)});
    }
}

// Alpha climbs 0.05 a step to 1 in step 20, stays there in step 21, which sets erase, then loses
// 0.02 a step. Fifty subtractions bring it to 0, and the image goes in the step after that.
TEST_F(AfterImages, ThePlayersAfterImageFadesInAndOutAndStandsStillThroughAPause) {
    CInstance* image = Make(obj_after_effect_ob, 300, 168, 100);
    const int32_t id = image->id;
    Put(image, "image_alpha", 0.5); // as the dash makes it
    DrawNow(image, vsl_Object_after_effect_ob_Draw_0);
    const double composed = Of(image, "af_sur");
    ASSERT_EQ(SurfaceDraws(composed).size(), 1u);
    // The picture is placed by its corner, 128 left of and above the object: 300 - 128 = 172 and
    // 168 - 128 = 40. The strength is image_alpha halved, 0.5 * 0.5 = 0.25.
    EXPECT_EQ(SurfaceDraws(composed)[0], (std::vector<double>{composed, 172, 40, 1, 1, 0, 16777215, 0.25}))
        << "the dash's after-image before its first step, added at half strength";
    for (int32_t step = 1; step <= 20; ++step) {
        game.calls.clear();
        game.Frame();
        EXPECT_NEAR(Of(image, "alpha"), 0.05 * step, 1e-9) << step;
        EXPECT_NEAR(Of(image, "image_alpha"), Of(image, "alpha"), 1e-6);
        ASSERT_EQ(SurfaceDraws(composed).size(), 1u);
        EXPECT_NEAR(SurfaceDraws(composed)[0][7], Of(image, "alpha") * 0.5, 1e-6) << "drawn at half strength";
    }
    // Full alpha alone does not start the fade: after step 20 alpha is 1 and erase still 0.
    EXPECT_EQ(Of(image, "erase"), 0);
    game.Frame();
    EXPECT_EQ(Of(image, "erase"), 1) << "the 21st step sets erase";
    Paused(30);
    EXPECT_NEAR(Of(image, "alpha"), 0.98, 1e-9) << "held through the pause, one step on in the frame it ends";
    // Counting starts at 2 because the frame that ended the pause already made the first
    // subtraction, 1 - 0.02 = 0.98.
    for (int32_t step = 2; step <= 50; ++step) {
        game.Frame();
        EXPECT_NEAR(Of(image, "alpha"), 1 - 0.02 * step, 1e-9) << step;
    }
    EXPECT_TRUE(Alive(id)) << "at 0 after the fiftieth subtraction";
    game.Frame();
    EXPECT_FALSE(Alive(id)) << "the next step ends it";
}

// The image is made while the game is paused, so nothing may be composed or shown until the first
// free step. Her element is set to 1, which would tint her own after-image, to show that the
// enemy's dark red does not depend on it.
TEST_F(AfterImages, AnEnemysAfterImageShowsDarkRedMirroredAndWholeFromItsFirstUnpausedStep) {
    game.SetGlobal("attribute", Real(1));
    Hold(n.input, 1, 1, 0);
    CInstance* image = Make(obj_after_effect_enemy, 320, 180, 520);
    Put(image, "sprite_index", 476);
    Put(image, "image_xscale", -1);
    Put(image, "image_speed", 0);
    const double composed = Of(image, "af_sur");
    for (int32_t frame = 0; frame < 5; ++frame) {
        game.calls.clear();
        game.Frame();
        // The second flag belongs to the first frame of the pause alone, so it is dropped once
        // that frame has run; the first flag keeps the pause going.
        Hold(n.input, 1, 0, 0);
        EXPECT_TRUE(SurfaceDraws(composed).empty()) << "nothing shown while paused";
    }
    EXPECT_EQ(Of(image, "alpha"), 0);
    Hold(n.input, 0, 0, 1);
    game.calls.clear();
    game.Frame();
    Hold(n.input, 0, 0, 0);
    EXPECT_EQ(Args("gpu_set_fog")[0], (std::vector<double>{1, Rgb(96, 16, 0), 0, 1}))
        << "whatever her element";
    const std::vector<std::vector<double>> frames = Args("draw_sprite_ext");
    ASSERT_EQ(frames.size(), 2u) << "the silhouette, then the picture through shader 1";
    // f[1], the animation frame, is compared with itself and so left open; the other arguments are
    // pinned, among them the -1 that mirrors the sprite.
    for (const std::vector<double>& f : frames)
        EXPECT_EQ(f, (std::vector<double>{476, f[1], 128, 128, -1, 1, 0, 16777215, 1}))
            << "mirrored about the centre";
    ASSERT_EQ(SurfaceDraws(composed).size(), 1u);
    std::vector<double> shown = SurfaceDraws(composed)[0];
    // One step gives alpha 0.05, and it is drawn unhalved, unlike the heroine's image. The
    // strength is checked with a tolerance and taken off the list, so that the remaining arguments
    // can be compared exactly.
    EXPECT_NEAR(shown.back(), 0.05, 1e-6) << "at the full image_alpha";
    shown.pop_back();
    EXPECT_EQ(shown, (std::vector<double>{composed, 192, 52, 1, 1, 0, 16777215}));
    game.calls.clear();
    game.Frame();
    EXPECT_TRUE(Args("draw_sprite_ext").empty()) << "composed once";
    EXPECT_EQ(SurfaceDraws(composed).size(), 1u);
}

// Thirty steps at 1, then 0.02 less in each step from the 31st: after step 80 alpha has had its
// fifty subtractions and the image still exists, and step 81 removes it. The second round runs
// wholly inside a pause and must give the same counts.
TEST_F(AfterImages, TheBackDashImageHoldsThirtyStepsFadesFiftyAndGoesInItsEightyFirstPausedOrNot) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        Hold(n.input, paused ? 1 : 0, 0, 0);
        CInstance* image = Make(obj_after_effect_ob2, 300, 200, 100);
        const int32_t id = image->id;
        DrawNow(image, vsl_Object_after_effect_ob2_Draw_0);
        const double snapshot = Of(image, "self_surf");
        EXPECT_EQ(SurfaceDraws(snapshot)[0], (std::vector<double>{snapshot, 172, 72, 1, 1, 0, 16777215, 1}));
        game.Frames(30);
        EXPECT_EQ(Of(image, "alpha"), 1);
        game.Frame();
        EXPECT_NEAR(Of(image, "alpha"), 0.98, 1e-9);
        game.Frames(49);
        EXPECT_TRUE(Alive(id));
        game.Frame();
        EXPECT_FALSE(Alive(id)) << "gone in its 81st step";
        Hold(n.input, 0, 0, 0);
    }
}

class LevelGlow : public PictureTest {
protected:
    // The first colour goes to the band that sweeps over her, the second to the fog of her
    // silhouette. Both are set after the object is made, so they must be in place before its first
    // drawing.
    CInstance* Glow(double first, double second) {
        CInstance* glow = Make(obj_after_effect_ob3, 172, 72, 50);
        Put(glow, "first_color", first);
        Put(glow, "second_color", second);
        return glow;
    }
    // The silhouette's alpha, and the band's draw_surface_part_ext arguments
    // (top [2], height [4], colour [9], alpha [10]), in the last Draw.
    double SilhouetteAlpha() { return SurfaceDraws(picture).at(0)[7]; }
    // Reads the first band recorded since the calls were last cleared, so clear them before the
    // frame in question. With no band recorded, at() throws and the test fails.
    std::vector<double> Band() { return Args("draw_surface_part_ext").at(0); }
};

TEST_F(LevelGlow, RisesFadesAndEndsInItsSeventySecondStepWithAMoteEveryThirdStep) {
    game.LogInstances();
    CInstance* glow = Glow(Rgb(0, 255, 255), Rgb(0, 0, 119));
    const int32_t id = glow->id;
    DrawNow(glow, vsl_Object_after_effect_ob3_Draw_0);
    EXPECT_EQ(SilhouetteAlpha(), 0) << "nothing at creation";
    EXPECT_EQ(Band()[4], 0) << "a band of height 0";
    std::vector<int32_t> motes;
    for (int32_t step = 1; step <= 72; ++step) {
        // Both logs are emptied in each step, so a mote or a drawing counts for the step that made
        // it.
        game.instanceLog.clear();
        game.calls.clear();
        game.Frame();
        if (Logged("dice_levelup_effect_ob", true) > 0) motes.push_back(step);
        if (step == 21) {
            EXPECT_NEAR(SilhouetteAlpha(), 1, 1e-6);
            EXPECT_NEAR(Band()[4], 128, 1e-6) << "the band from row 64 to row 191";
            EXPECT_NEAR(Band()[2], 64, 1e-6);
            EXPECT_EQ(Band()[9], Rgb(0, 255, 255));
        }
        if (step == 40) {
            EXPECT_NEAR(Band()[10], Of(glow, "shad_C"), 1e-9) << "the band's alpha is shad_C alone";
            EXPECT_NEAR(SilhouetteAlpha(), Of(glow, "shad_C"), 1e-9);
            EXPECT_EQ(Args("gpu_set_fog")[0], (std::vector<double>{1, Rgb(0, 0, 119), 0, 1}));
        }
        EXPECT_EQ(Alive(id), step < 72) << step;
    }
    ASSERT_FALSE(motes.empty());
    for (size_t i = 0; i < motes.size(); ++i)
        EXPECT_EQ(motes[i], 1 + 3 * static_cast<int32_t>(i));
    // With the spacing checked above, a last mote in step 58 = 1 + 3 * 19 means twenty motes; the
    // next would have been due in step 61.
    EXPECT_EQ(motes.back(), 58) << "until shad_C is 0.25 or below";
}

TEST_F(LevelGlow, FollowsHerThroughAPauseFrozenInItsFade) {
    CInstance* glow = Glow(Rgb(255, 219, 0), Rgb(95, 25, 0));
    game.Frames(5);
    const double grown = Of(glow, "shad_B");
    Hold(n.input, 1, 1, 0);
    for (int32_t f = 0; f < 10; ++f) {
        Put(n.vision, "x", 300 + f);
        game.Frame();
        Hold(n.input, 1, 0, 0);
    }
    // Her last place was 300 + 9 = 309, so position is followed in the paused frames too, while
    // shad_B, which drives the growth, stays as it was.
    EXPECT_EQ(Of(glow, "x"), 309 - 128);
    EXPECT_EQ(Of(glow, "y"), 200 - 128);
    EXPECT_EQ(Of(glow, "shad_B"), grown);
}

// Both glows draw straight from her picture, so neither may free it when it ends, and each must
// keep its own pair of colours.
TEST_F(LevelGlow, TwoGlowsKeepTheirColoursAndLeaveHerPictureAndOthersSnapshotsWhole) {
    CInstance* wind = Glow(Rgb(0, 255, 255), Rgb(0, 0, 119));
    CInstance* fire = Glow(Rgb(255, 219, 0), Rgb(95, 25, 0));
    game.calls.clear();
    game.Frame();
    std::vector<double> bands, shades;
    for (const auto& a : Args("draw_surface_part_ext"))
        bands.push_back(a[9]);
    for (const auto& a : Args("gpu_set_fog"))
        if (a[0] == 1) shades.push_back(a[1]);
    // Sorting makes the check independent of which glow draws first. The expected order follows
    // from red being the lowest byte of a colour: Rgb(255, 219, 0) is 56319, Rgb(0, 255, 255) is
    // 16776960.
    std::sort(bands.begin(), bands.end());
    std::sort(shades.begin(), shades.end());
    EXPECT_EQ(bands, (std::vector<double>{Rgb(255, 219, 0), Rgb(0, 255, 255)}));
    EXPECT_EQ(shades, (std::vector<double>{Rgb(95, 25, 0), Rgb(0, 0, 119)}));
    EXPECT_EQ(Of(wind, "self_surf"), picture);
    EXPECT_EQ(Of(fire, "self_surf"), picture);
    game.Frames(60);
    // The after-image is made after 61 steps of the glows, which end in their 72nd, so both end
    // while its snapshot exists. The 20 frames that follow carry them past that end.
    CInstance* image = Make(obj_after_effect_ob, 300, 168, 100);
    game.Frames(20);
    EXPECT_TRUE(game.InstancesOf("after_effect_ob3").empty());
    EXPECT_TRUE(SurfaceLive(picture)) << "player_vision keeps its picture";
    EXPECT_EQ(Of(n.vision, "player_surface"), picture);
    const double snapshot = Of(image, "af_sur2");
    EXPECT_TRUE(SurfaceLive(snapshot));
    game.calls.clear();
    game.Frame();
    // A first drawing makes two such calls, the copy and the picture; a single one here means the
    // snapshot survived and is reused.
    ASSERT_EQ(Args("draw_surface").size(), 1u) << "the snapshot is not taken again";
    EXPECT_EQ(Args("draw_surface")[0][0], snapshot);
}

TEST_F(LevelGlow, WhileSheHasNoPictureItUsesOneOfItsOwnAndFreesItWhenHersComesBack) {
    Put(n.vision, "player_surface", -1);
    CInstance* glow = Glow(Rgb(0, 255, 255), Rgb(0, 0, 119));
    game.Frame();
    const double own = Of(glow, "self_surf");
    EXPECT_TRUE(SurfaceLive(own));
    EXPECT_NE(own, picture);
    Put(n.vision, "player_surface", picture);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(glow, "self_surf"), picture);
    EXPECT_FALSE(SurfaceLive(own)) << "its own stand-in freed";
    std::map<double, int32_t> freed;
    std::set<double> made;
    Surfaces(made, freed);
    // The calls were cleared just before this frame, so the map holds what that frame alone freed:
    // the glow's own surface, once, and not her picture.
    EXPECT_EQ(freed, (std::map<double, int32_t>{{own, 1}}));
}

class Decoy : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        PlayerAt(330, 250);
    }
};

// The first step still takes its 0.05, from 0.5 to 0.45, and finding less than 1 left it sets
// return_mode in that same step. The drain stops from then on.
TEST_F(Decoy, MagicLeftBelowOneAfterTheCastCallsItBackAtItsFirstStep) {
    game.SetGlobal("mp", Real(10.5 - 10)); // the cast paid 10 of 10.5
    CInstance* decoy = Make(obj_after_effect_ob4, 297, 169, 91);
    DrawNow(decoy, vsl_Object_after_effect_ob4_Draw_0);
    EXPECT_EQ(Args("draw_surface_part_ext").size(), 256u) << "row by row, unmoved";
    EXPECT_EQ(Args("draw_surface_part_ext")[0][10], 0.75);
    game.Frame();
    EXPECT_NEAR(Num(game.GetGlobal("mp")), 0.45, 1e-9);
    EXPECT_EQ(Of(decoy, "return_mode"), 1);
    game.Frames(5);
    EXPECT_NEAR(Num(game.GetGlobal("mp")), 0.45, 1e-9) << "no drain while it returns";
}

TEST_F(Decoy, ReturnsToHerInTwentyStepsLeavingAMarkInEach) {
    game.LogInstances();
    CInstance* decoy = Make(obj_after_effect_ob4, 297, 169, 91);
    const int32_t id = decoy->id;
    game.Frames(3);
    EXPECT_NEAR(Num(game.GetGlobal("mp")), 50 - 0.15, 1e-9) << "0.05 a step while it stands";
    Put(decoy, "return_mode", 1);
    game.instanceLog.clear();
    // Throws away the calls made so far, so that the sound counted below can only come from the
    // return.
    game.TakeCalls();
    int32_t steps = 0;
    // The limit of 30 keeps a decoy that never arrives from hanging the test; the count of 20 then
    // fails instead.
    while (Alive(id) && steps < 30) {
        game.Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 20);
    EXPECT_NEAR(Num(game.GetGlobal("mp")), 50 - 0.15, 1e-9);
    EXPECT_EQ(Logged("invisivirity_effect", true), 20);
    EXPECT_EQ(game.TakeCalls("audio_play_sound"), (std::vector<std::string>{"audio_play_sound(84,10,0)"}));
    // The last mark: made in its last step, 48 pixels above her.
    const std::vector<CInstance*> marks = game.InstancesOf("invisivirity_effect");
    ASSERT_FALSE(marks.empty());
    EXPECT_NEAR(Of(marks.back(), "x"), 330, 1e-9);
    EXPECT_NEAR(Of(marks.back(), "y"), 202, 1e-9);
    // One more than the 91 the decoy was made with: GameMaker draws greater depths first, so the
    // mark lies behind something at 91.
    EXPECT_EQ(Of(marks.back(), "depth"), 92);
}

// The radius loses 1.6 a step from 16: 8 in step 5, 0 in step 10, which still makes its drawing
// call. Step 11 draws nothing, removes the mark and resets her outline.
TEST_F(Decoy, AMarkShrinksInTenStepsAndResetsHerOutlineTheStepAfter) {
    const int32_t mark = Make(obj_invisivirity_effect, 100, 100, 90)->id;
    // These three start away from the values the reset gives (1, 0 and 16777215), so that the
    // reset can be seen.
    Put(n.vision, "outline_true", 0);
    Put(n.vision, "outline", 0.7);
    Put(n.vision, "make_colors", 0);
    for (int32_t step = 1; step <= 10; ++step) {
        game.calls.clear();
        game.Frame();
        ASSERT_EQ(Args("draw_circle").size(), 1u);
        EXPECT_NEAR(Args("draw_circle")[0][2], 16 - 1.6 * step, 1e-6) << step;
        EXPECT_EQ(Of(n.vision, "outline_true"), 0) << "not before the step after its last drawing";
    }
    game.calls.clear();
    game.Frame();
    EXPECT_FALSE(Alive(mark));
    EXPECT_TRUE(Args("draw_circle").empty());
    EXPECT_EQ(Of(n.vision, "outline_true"), 1);
    EXPECT_EQ(Of(n.vision, "outline"), 0);
    EXPECT_EQ(Of(n.vision, "make_colors"), 16777215);
}

TEST_F(Decoy, AMarkTurnsGreyGreenAndStandsStillThroughAPause) {
    CInstance* mark = Make(obj_invisivirity_effect, 100, 100, 90);
    game.Frames(5);
    game.calls.clear();
    Paused(10);
    // Count grows 0.1 a step: five steps give 0.5, the pause adds nothing, and the frame that ends
    // it brings 0.6.
    EXPECT_NEAR(Of(mark, "count"), 0.6, 1e-9) << "held, then one step in the frame the pause ends";
    const std::vector<std::vector<double>> colours = Args("draw_set_colour");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours[0][0], Rgb(190, 205, 190));
    // The drawing colour is shared by later drawing, so the mark has to set it back to white after
    // its circle.
    EXPECT_EQ(colours.back()[0], 16777215) << "left white";
}

} // namespace
