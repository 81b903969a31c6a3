// The heroine's picture, its Draw, from the draw-call log: where her body
// lands with the hit shake, the stop pose, the bow-aim anchors, the sword
// behind her by pose and frame, the mantle found by name, the arrow point,
// the status shader and tints, and the outline ring.
#include <cmath>

#include "VisionFixture.h"

namespace {

// Each test sets the state, runs VisionDraw and reads the logged calls back as plain argument
// lists, so index 0 is the sprite or surface and the rest follow the built-in's own argument
// order. The exact counts after repeated draws hold because the log read back covers the latest
// VisionDraw alone.
class PlayerVisionDraw : public VisionTest {
protected:
    // The draw_sprite_ext calls made before her body (sprite `pose`).
    std::vector<std::vector<double>> Behind(double pose) const {
        // The log keeps call order, and a later call paints over an earlier one, so whatever comes
        // before the body lies beneath it. If the pose was not drawn, the whole list comes back.
        std::vector<std::vector<double>> out;
        for (const std::vector<double>& a : Drawn("draw_sprite_ext")) {
            if (a[0] == pose) break;
            out.push_back(a);
        }
        return out;
    }
    // Counts sprite 387 up to the first body call; a sword drawn after the body, and so over it,
    // adds nothing here.
    size_t SwordsBehind(double pose) const {
        size_t n = 0;
        for (const std::vector<double>& a : Behind(pose))
            if (a[0] == 387) ++n;
        return n;
    }
};

// The Draw's stages in their order, each known by what it draws: the stun
// stars, her surface made the target, the bow pieces behind her, the sword
// behind her, the body, the bow arm, the copy and her on screen, the aim
// line, the outline ring.
TEST_F(PlayerVisionDraw, TheStagesDrawInTheirOrder) {
    // Turns the log into a list of stage names. The surface ids are read through V when the lambda
    // runs, so it must be called after VisionDraw, while they still match the logged calls.
    const auto stages = [&] {
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& call : game.calls) {
            // Calls without arguments, or whose first argument is not a number, get -1, which
            // matches none of the sprite numbers below.
            const double first = call.args.empty() || call.args[0].Kind() != VALUE_REAL ? -1 : call.args[0].real;
            std::string stage;
            if (call.name == "draw_sprite_ext" && first == 457) stage = "stars";
            if (call.name == "surface_set_target" && first == V("player_surface1")) stage = "surface";
            if (call.name == "draw_sprite_ext" && first == 113) stage = "anchors";
            if (call.name == "draw_sprite_ext" && first == 387) stage = "sword";
            // The body sprite may also be drawn near 64 for the outline, so x 128, the unshaken
            // body position, picks out the real body draw.
            if (call.name == "draw_sprite_ext" && (first == 124 || first == 27) && call.args[2].real == 128)
                stage = "body";
            if (call.name == "draw_sprite_ext" && first == 110) stage = "bow arm";
            if (call.name == "draw_surface_ext" && first == V("player_surface")) stage = "shown";
            if (call.name == "draw_line") stage = "aim line";
            if (call.name == "draw_surface_ext" && first == V("outline_surf")) stage = "outline";
            // A run of calls from one stage becomes one entry. A stage that came back after
            // another would be listed twice and fail the comparison, so interleaving is caught
            // too.
            if (!stage.empty() && (out.empty() || out.back() != stage)) out.push_back(stage);
        }
        return out;
    };
    // The stars and the ring are optional stages; both are switched on so that their places in the
    // order can be checked.
    Put("stun", 1);
    PutV("outline", 10);
    Show(124, 0);
    VisionDraw();
    EXPECT_EQ(stages(), (std::vector<std::string>{"stars", "surface", "anchors", "body", "bow arm", "shown",
                                                  "aim line", "outline"}));
    // A sword pose swaps the anchors for the sword and has neither bow arm nor aim line, while
    // stun and outline stay on from the first half.
    Show(27, 0);
    VisionDraw();
    EXPECT_EQ(stages(), (std::vector<std::string>{"stars", "surface", "sword", "body", "shown", "outline"}));
}

// The shockwave is added to x as it is: 128 + 3 = 131. The hit-stop count picks an offset instead:
// 1 gives +2, 2 gives 0, 3 gives -5 and 5 gives +5. The height stays at 128 throughout.
TEST_F(PlayerVisionDraw, HerBodyTakesTheShockwaveAndTheHitStopShake) {
    struct Case {
        double shockwave, hitStop, x;
    } cases[] = {{0, 0, 128}, {3, 0, 131}, {0, 1, 130}, {0, 2, 128}, {0, 3, 123}, {0, 5, 133}};
    Show(10, 0);
    // Both values are written on every pass, so no shake carries over from the case before.
    for (const Case& c : cases) {
        PutV("dmage_shockwave", c.shockwave);
        Put("hit_stop_count", c.hitStop);
        VisionDraw();
        ASSERT_FALSE(SpriteDraws(10).empty());
        EXPECT_NEAR(SpriteDraws(10)[0][2], c.x, 1e-4) << c.shockwave << " " << c.hitStop;
        EXPECT_EQ(SpriteDraws(10)[0][3], 128);
    }
}

// With stop set, the pose is replaced by 165 if one of three boss kinds exists. The first draw,
// without a boss, is the control: it keeps pose 124 and its bow pieces.
TEST_F(PlayerVisionDraw, TheStopPoseIsForcedOnlyBesideTheFreezingBosses) {
    Show(124, 0);
    PutV("stop", 1);
    VisionDraw();
    EXPECT_EQ(V("sprite_index"), 124) << "no boss: nothing changes";
    EXPECT_FALSE(SpriteDraws(113).empty());
    for (int32_t boss : {obj_NSenemy_0_021, obj_NSenemy_0_022, obj_NSenemy_0_121}) {
        // The draw writes sprite_index itself, so the bow pose has to be put back before the next
        // boss is tried.
        Show(124, 0);
        CInstance* made = Make(boss, 0, 0);
        VisionDraw();
        EXPECT_EQ(V("sprite_index"), 165) << boss;
        EXPECT_TRUE(SpriteDraws(113).empty()) << "no pieces behind her in the stop pose";
        EXPECT_EQ(SpriteDraws(165).size(), 1u) << "the body only";
        // The boss is removed so that the next pass depends on its own kind and not on one left
        // over.
        B("instance_destroy", {vsl::Real(made->id)});
    }
}

// The anchors mirror about x 128. The first is 17 behind her, 111 or 145; the second 20 ahead, 148
// or 108; the third 5 behind, 123 or 133. Heights do not change with facing.
TEST_F(PlayerVisionDraw, TheBowPiecesHangAtAnchorsThatMirrorWithHerFacing) {
    struct Case {
        double dir;
        double a1x, a2x, a3x;
    } cases[] = {{1, 111, 148, 123}, {-1, 145, 108, 133}};
    for (const Case& c : cases) {
        // Her facing is held in two variables, and both must agree for a consistent picture.
        Put("player_dir", c.dir);
        PutV("image_xscale", c.dir);
        Show(124, 0);
        VisionDraw();
        ASSERT_EQ(SpriteDraws(113).size(), 1u);
        EXPECT_NEAR(SpriteDraws(113)[0][2], c.a1x, 1e-4);
        EXPECT_NEAR(SpriteDraws(113)[0][3], 102, 1e-4);
        const std::vector<std::vector<double>> strips = Drawn("draw_sprite_pos");
        ASSERT_EQ(strips.size(), 2u) << "the strip and the wind overlay";
        // The four corners go round the strip from the first anchor's top, across to the second,
        // down 52 pixels and back. Facing left the first x is the larger one, which flips the
        // strip.
        const double corners[8] = {c.a1x, 102, c.a2x, 102, c.a2x, 154, c.a1x, 154};
        for (int32_t k = 0; k < 8; ++k)
            EXPECT_NEAR(strips[0][2 + k], corners[k], 1e-4) << k;
        EXPECT_EQ(strips[0][0], 117);
        EXPECT_EQ(strips[1][0], 118);
        EXPECT_TRUE(SpriteDraws(115).empty());
        // Pose 109 uses sprites 115 and 116 in place of the stretched strip, with 115 hung on the
        // third anchor.
        Show(109, 0);
        VisionDraw();
        ASSERT_EQ(SpriteDraws(115).size(), 1u);
        EXPECT_NEAR(SpriteDraws(115)[0][2], c.a3x, 1e-4);
        EXPECT_NEAR(SpriteDraws(115)[0][3], 108, 1e-4);
        EXPECT_EQ(SpriteDraws(116).size(), 1u);
        EXPECT_TRUE(Drawn("draw_sprite_pos").empty());
    }
}

TEST_F(PlayerVisionDraw, TheThrustsShowTheSwordBehindInFramesZeroAndThreeOnly) {
    for (double pose : {27.0, 43.0, 210.0, 47.0})
        for (double swPose : {0.0, 3.0})
            for (double frame : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 5.5}) {
                Put("sw_pose", swPose);
                Show(pose, frame);
                VisionDraw();
                // Frame 0 shows the sword for both values of sw_pose, frame 3 only when sw_pose is
                // not 3, and the other frames tried show none.
                const size_t expected = frame == 0 || (frame == 3 && swPose != 3) ? 1 : 0;
                EXPECT_EQ(SwordsBehind(pose), expected) << pose << " frame " << frame << " sw_pose " << swPose;
                size_t reach = 0;
                for (const std::vector<double>& a : Behind(pose))
                    if (a[0] == 147) {
                        ++reach;
                        EXPECT_EQ(a[1], frame < 5 ? 1 : 2);
                    }
                // The reach piece covers frames 4 to 5 with both ends included; 5.5 is tried to
                // show that the frame is compared unrounded, so it already falls outside.
                EXPECT_EQ(reach, frame >= 4 && frame <= 5 ? 1u : 0u) << pose << " frame " << frame;
            }
}

// A row marked as dropped loses its sword only while sw_pose is 3; the unmarked rows keep theirs
// under both values, so the expected count needs both conditions.
TEST_F(PlayerVisionDraw, SwordPoseThreeDropsTheRowsOfTheLowSwings) {
    struct Case {
        double pose, frame;
        bool dropped;
    } cases[] = {{49, 5, true},  {73, 4, true},  {182, 4, true}, {174, 3, true},
                 {132, 3, false}, {187, 0, false}, {193, 0, false}, {195, 0, false}};
    for (const Case& c : cases)
        for (double swPose : {0.0, 3.0}) {
            Put("sw_pose", swPose);
            Show(c.pose, c.frame);
            VisionDraw();
            EXPECT_EQ(SwordsBehind(c.pose), swPose == 3 && c.dropped ? 0u : 1u) << c.pose << " " << swPose;
        }
    // Facing left mirrors the offset and the angle.
    Put("sw_pose", 0);
    // Index 2 is x and index 6 the rotation, so the sword lies 33 pixels left of the centre, at
    // 95, turned by -45.
    PutV("image_xscale", -1);
    Show(49, 4);
    VisionDraw();
    ASSERT_EQ(SwordsBehind(49), 1u);
    EXPECT_EQ(Behind(49)[0][2], 128 - 33);
    EXPECT_EQ(Behind(49)[0][6], -45);
}

TEST_F(PlayerVisionDraw, APoseWithAMantleCompanionDrawsItInTheElementColour) {
    // The companion is found by building a name from the pose number, so this first makes sure
    // that pose 10 really has a mantle, sprite 11.
    EXPECT_EQ(Num(B("asset_get_index", {vsl::Text("spr_10_mantle")})), 11);
    // The gauge's value ends up as the mantle's alpha, index 8, while mantle_color becomes its
    // blend colour, index 7. The frame is the body's own.
    game.Set(gauge, "gauge_color_change", vsl::Real(0.75));
    PutV("mantle_color", Rgb(192, 192, 255));
    Show(10, 2);
    VisionDraw();
    ASSERT_EQ(SpriteDraws(11).size(), 1u);
    const std::vector<double> mantle = SpriteDraws(11)[0];
    EXPECT_EQ(mantle[1], 2);
    EXPECT_EQ(mantle[7], Rgb(192, 192, 255));
    EXPECT_EQ(mantle[8], 0.75);
    Show(12, 2);
    VisionDraw();
    EXPECT_EQ(Drawn("draw_sprite_ext").size(), 1u) << "a pose without a companion: the body alone";
}

// The point is 21 pixels ahead and 22 above her position: 300 + 21 = 321 and 200 - 22 = 178, or
// 300 - 21 = 279 when she faces left. Pose 10 has no bow and still updates it.
TEST_F(PlayerVisionDraw, TheArrowPointLiesAheadOfHerInEveryPose) {
    for (double pose : {10.0, 124.0}) {
        Show(pose, 0);
        PutV("x", 300);
        PutV("y", 200);
        VisionDraw();
        EXPECT_NEAR(V("arc_point_x"), 321.0, 1e-3) << pose;
        EXPECT_NEAR(V("arc_point_y"), 178.0, 1e-3) << pose;
    }
    EXPECT_EQ(Drawn("draw_line").size(), 1u) << "the aim line in a bow pose";
    Put("player_dir", -1);
    PutV("image_xscale", -1);
    VisionDraw();
    EXPECT_NEAR(V("arc_point_x"), 279.0, 1e-3);
}

// The surfaces are drawn in a fixed order, so they are checked by index: entry 1 is her picture,
// and the status layers follow it. Poison adds one layer and burning two.
TEST_F(PlayerVisionDraw, TheStatusShaderAndTintsFollowPoisonAndBurn) {
    struct Case {
        double poison, fire, fireCount;
        size_t shaders;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 3, 1}, {0, 1, 9, 1}};
    Show(10, 0);
    PutV("x", 300);
    PutV("y", 200);
    for (const Case& c : cases) {
        Put("player_poison", c.poison);
        Put("fire_damage", c.fire);
        Put("fire_damage_count", c.fireCount);
        VisionDraw();
        size_t shaders = 0;
        for (const std::vector<double>& a : Drawn("shader_set"))
            if (a[0] == 1) ++shaders;
        EXPECT_EQ(shaders, c.shaders);
        const std::vector<std::vector<double>> surfaces = Drawn("draw_surface_ext");
        ASSERT_GE(surfaces.size(), 2u);
        const std::vector<double>& shown = surfaces[1];
        EXPECT_EQ(shown[0], V("player_surface"));
        // The body sits at 128, 128 within the surface, so the surface's corner goes to 300 - 128
        // = 172 and 200 - 128 = 72 to put her at her own position.
        EXPECT_EQ(shown[1], 172);
        EXPECT_EQ(shown[2], 72);
        EXPECT_EQ(shown[6], c.poison ? Rgb(175, 52, 255) : Rgb(255, 255, 255));
        if (c.poison) {
            ASSERT_EQ(surfaces.size(), 3u);
            EXPECT_EQ(surfaces[2][0], V("player_surface1"));
            EXPECT_EQ(surfaces[2][7], 0.5);
        }
        if (c.fire) {
            ASSERT_EQ(surfaces.size(), 4u);
            EXPECT_EQ(surfaces[2][7], 1) << "the orange glow";
            // The last burn layer fades with the count: alpha 0.5 at 3 and nothing left at 9,
            // though it is still drawn.
            EXPECT_NEAR(surfaces[3][7], c.fireCount == 3 ? 0.5 : 0, 1e-6);
        }
    }
}

TEST_F(PlayerVisionDraw, AHeldOutlineDrawsItsRingEveryFrame) {
    Show(10, 0);
    PutV("x", 300);
    PutV("y", 200);
    PutV("outline", 10);
    PutV("outline_true", 0);
    // Two draws in a row show that the value 10 is not used up while outline_true is 0.
    for (int32_t frame = 0; frame < 2; ++frame) {
        VisionDraw();
        const std::vector<std::vector<double>> surfaces = Drawn("draw_surface_ext");
        ASSERT_FALSE(surfaces.empty());
        const std::vector<double>& ring = surfaces.back();
        EXPECT_EQ(ring[0], V("outline_surf"));
        // The ring's centre is 64 into its surface, so at scale 1.1 the corner moves back by 70.4
        // to keep the centre on her x.
        EXPECT_NEAR(ring[1], 300 - 1.1 * 64, 1e-9);
        EXPECT_NEAR(ring[3], 1.1, 1e-9);
        EXPECT_NEAR(ring[7], 0.8, 1e-9);
        EXPECT_EQ(V("outline"), 10);
    }
    // A started flash: the body drawn around the ring's centre, eight
    // neighbours in order, then the black centre.
    PutV("outline", 0);
    // Setting outline_true starts the flash. Its body copies lie within one pixel of 64, so x
    // below 100 separates them from the body at 128.
    PutV("outline_true", 1);
    VisionDraw();
    std::vector<std::pair<double, double>> around;
    for (const std::vector<double>& a : SpriteDraws(10))
        if (a[2] < 100) around.emplace_back(a[2], a[3]);
    const std::vector<std::pair<double, double>> expected = {{63, 63}, {64, 63}, {65, 63}, {65, 64}, {65, 65},
                                                             {64, 65}, {63, 65}, {63, 64}, {64, 64}};
    EXPECT_EQ(around, expected);
}

} // namespace
