// Boss 130's picture through the draw-call log: the joints of the figure for
// either facing, the beam and what it carries, the hit parts placed on the
// neck and the head, the attack overlay, the white layer of a hit and the
// dark frames of the death blink.
#include <cmath>
#include <string>
#include <vector>

#include "BeastFixture.h"

// The draw handler is declared here so that Draw() can call it directly, for one picture of a
// fixed pose without a game step moving the joints first.
extern "C" void vsl_Object_NSenemy_0_130a_Draw_0(CInstance* self, CInstance* other);

namespace {

using vsl::Real;

// The arguments of one draw_sprite_ext call in their own order, except the colour, argument 7,
// which is skipped; alpha is therefore argument 8.
struct Drawn {
    double sprite, frame, x, y, xscale, yscale, angle, alpha;
};

class BeastDraw : public BeastTest {
protected:
    // Just these three calls are logged, so an empty log means no sprite, no colour change and no
    // fog, not that nothing at all was called.
    void PrepareBeast() override { game.LogCalls({"draw_sprite_ext", "draw_set_colour", "gpu_set_fog"}); }

    static constexpr double kX = 2000, kY = 1900;

    // The beast standing still at (kX, kY) facing `s`, its joints at rest,
    // the head 396 pixels ahead, a beam half open.
    CInstance* Posed(double s) {
        CInstance* beast = Standing(false);
        // Horizontal offsets are multiplied by the facing while heights stay the same: the head
        // lies at x 2396 facing right and 1604 facing left, both at y 1900.
        const struct {
            const char* name;
            double value;
        } pose[] = {{"x", kX},
                    {"y", kY},
                    {"image_xscale", s},
                    {"image_angle", 0},
                    {"body_rot", 0},
                    {"head_rot", 0},
                    {"back_leg_rot", 0},
                    {"head_x", kX + 396 * s},
                    {"head_y", kY},
                    {"front_hand_x", kX + 187 * s},
                    {"back_hand_x", kX + 295 * s},
                    {"back_hand_y", kY + 88},
                    {"leg_x", kX - 195 * s},
                    {"leg_y", kY + 88},
                    {"dmage_shockwave", 0},
                    {"damage_flash", 0},
                    {"des_flash", 0},
                    {"beam_scale", 1},
                    {"beam_span", 0.5},
                    {"attack_00b", 0},
                    {"head_anim3", 0},
                    {"head_anim2", 0}};
        for (const auto& p : pose)
            Put(beast, p.name, p.value);
        return beast;
    }
    // The log is emptied before the draw and left filled after it, so a test can still look in
    // game.calls for calls other than sprites. The next Draw() wipes it.
    std::vector<Drawn> Draw(CInstance* beast) {
        game.calls.clear();
        vsl_Object_NSenemy_0_130a_Draw_0(beast, beast);
        std::vector<Drawn> out;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "draw_sprite_ext")
                out.push_back({Num(c.args[0]), Num(c.args[1]), Num(c.args[2]), Num(c.args[3]), Num(c.args[4]),
                               Num(c.args[5]), Num(c.args[6]), Num(c.args[8])});
        return out;
    }
    // Picks out one sprite's draws in the order they were made, so index 0 is the first drawn. Its
    // name would hide the fixture's Of for instance variables, which the using line below brings
    // back.
    static std::vector<Drawn> Of(const std::vector<Drawn>& drawn, double sprite) {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn)
            if (d.sprite == sprite) out.push_back(d);
        return out;
    }
    using BeastTest::Of;
};

TEST_F(BeastDraw, EitherFacingMirrorsTheJointsAndTheBeam) {
    for (double s : {1.0, -1.0}) {
        SCOPED_TRACE(s);
        CInstance* beast = Posed(s);
        // Both are made at 0, 0, away from the mouth, so the places checked further down must have
        // been written by the draw itself.
        CInstance* box = Make(obj_NSenemy_0_133, 0, 0, 0);
        CInstance* shot = Make(obj_nasu_beam_bullet_ob, 0, 0, 0);
        const std::vector<Drawn> drawn = Draw(beast);
        const std::vector<Drawn> arm = Of(drawn, 715), neck = Of(drawn, 714), beam = Of(drawn, 730);
        ASSERT_EQ(arm.size(), 1u);
        EXPECT_NEAR(arm[0].x, kX + 179 * s, 1e-3);
        EXPECT_NEAR(arm[0].y, kY - 72, 1e-3);
        EXPECT_NEAR(arm[0].angle, 0, 1e-9);
        ASSERT_EQ(neck.size(), 5u);
        EXPECT_NEAR(neck[0].x, kX + 211 * s, 1e-3);
        EXPECT_NEAR(neck[0].y, kY - 35, 1e-3);
        EXPECT_EQ(neck[0].xscale, s);
        ASSERT_EQ(beam.size(), 5u);
        // The beam starts 23 pixels ahead of the head: x is 2419 facing right and 1581 facing
        // left.
        EXPECT_NEAR(beam[0].x, kX + 396 * s + 23 * s, 1e-3);
        EXPECT_NEAR(beam[0].y, kY, 1e-3);
        EXPECT_EQ(beam[0].angle, 80 * s);
        EXPECT_EQ(beam[0].yscale, 0.5);
        // With beam_span 0.5 the pieces lie 256 x 0.5 = 128 pixels apart along the beam. At 80
        // degrees that is about 126.06 pixels across, and the sine changes sign with the facing.
        EXPECT_NEAR(beam[1].x - beam[0].x, std::sin(80 * s * M_PI / 180) * 128, 0.01) << "256 x beam_span on";
        const std::vector<Drawn> backArm = Of(drawn, 718);
        ASSERT_EQ(backArm.size(), 1u);
        EXPECT_EQ(backArm[0].xscale, s);
        // What the beam carries follows the mouth, and the parts the neck.
        EXPECT_NEAR(Of(box, "x"), beam[0].x, 1e-3);
        EXPECT_EQ(Of(box, "set_dir"), 80 * s);
        EXPECT_NEAR(Of(shot, "start_x"), beam[0].x, 1e-3);
        EXPECT_EQ(Of(shot, "set_dir"), 80 * s);
        EXPECT_NEAR(Of(Part(beast, 0), "x"), kX + 211 * s, 1e-3);
        EXPECT_NEAR(Of(Part(beast, 5), "x"), kX + 396 * s, 1e-3);
        // The body last among the pieces behind, at the head pose's frame.
        const std::vector<Drawn> body = Of(drawn, 978);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(body[0].xscale, s);
        // Everything made for this facing is removed, so the second pass does not share the room
        // with another beast, its parts or an old beam box.
        for (CInstance* gone : {box, shot})
            B("instance_destroy", {Real(gone->id), Real(0)});
        for (CInstance* b : game.InstancesOf("NSenemy_0_130a"))
            B("instance_destroy", {Real(b->id), Real(0)});
        for (CInstance* p : game.InstancesOf("NSenemy_0_130b"))
            B("instance_destroy", {Real(p->id), Real(0)});
    }
}

TEST_F(BeastDraw, TheNeckSegmentsOfTheLeftFacingTurnAHalfCircleFurther) {
    CInstance* right = Posed(1);
    const std::vector<Drawn> r = Of(Draw(right), 714);
    Put(right, "image_xscale", -1);
    Put(right, "head_x", kX - 396);
    // Reflects each remaining joint about kX: the front hand at 2187 goes to 1813. The same beast
    // is used for both pictures, so nothing but the mirroring differs.
    for (const char* v : {"front_hand_x", "back_hand_x", "leg_x"})
        Put(right, v, 2 * kX - Of(right, v));
    const std::vector<Drawn> l = Of(Draw(right), 714);
    ASSERT_EQ(r.size(), 5u);
    ASSERT_EQ(l.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Mirrored, the segment's own direction turns to 180 - a; the
        // facing adds 180 more.
        const double mirrored = std::fmod(180 - r[i].angle + 180 + 720, 360);
        // fmod keeps the sign of its first argument, so 720 is added to both sides to keep them
        // positive. A segment at 30 degrees gives 1050, which wraps to 330, and a drawn angle of
        // -30 gives 690, which wraps to 330 too.
        EXPECT_NEAR(std::fmod(l[i].angle + 720, 360), mirrored, 1e-3) << i;
    }
}

TEST_F(BeastDraw, TheOverlayFadesInOverTheAttackTimer) {
    CInstance* beast = Posed(1);
    struct Case {
        double timer, flicker;
        int32_t overlays;
        double alpha;
    };
    // The overlay is drawn with alpha 0 at timer 290, reaches 0.5 at 310 and is gone at 330. The
    // last case repeats 310 with head_anim2 at 2, which hides it.
    for (const Case c : {Case{290, 0, 1, 0}, Case{310, 0, 1, 0.5}, Case{330, 0, 0, 0}, Case{310, 2, 0, 0}}) {
        SCOPED_TRACE(c.timer);
        Put(beast, "attack_00b", c.timer);
        Put(beast, "head_anim2", c.flicker);
        Put(beast, "attack_00c", 1);
        int32_t overlays = 0;
        // Frame 4 of this sprite is the overlay, so other frames are passed over. In the cases
        // expecting none the alpha check does not run, and the count alone decides.
        for (const Drawn& d : Of(Draw(beast), 713))
            if (d.frame == 4) {
                ++overlays;
                EXPECT_NEAR(d.alpha, c.alpha, 1e-9);
            }
        EXPECT_EQ(overlays, c.overlays);
    }
}

TEST_F(BeastDraw, AHitCoversTheFigureInWhiteWhileHitPointsAreLeft) {
    CInstance* beast = Posed(1);
    // The count without a hit is the baseline, so the test checks how many pieces the hit adds and
    // does not fix the size of the whole picture.
    const size_t plain = Draw(beast).size();
    for (double hp : {100.0, 0.0}) {
        SCOPED_TRACE(hp);
        Put(beast, "enemy_hp", hp);
        Put(beast, "damage_flash", 1);
        const std::vector<Drawn> drawn = Draw(beast);
        int32_t fog = 0;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "gpu_set_fog") ++fog;
        // 3 + 1 + 1 + 1 + 5 + 1 = 12 extra pieces. At 0 hit points the flash is still set to 1,
        // yet neither pieces nor fog calls are added.
        EXPECT_EQ(drawn.size(), hp > 0 ? plain + 12 : plain)
            << "the back hand, arm and leg, body, front arm, "
               "upper leg, five segments and the head";
        EXPECT_EQ(fog, hp > 0 ? 2 : 0);
    }
}

TEST_F(BeastDraw, TheDarkFramesOfTheBlinkDrawAndPlaceNothing) {
    CInstance* beast = Posed(1);
    CInstance* box = Make(obj_NSenemy_0_133, 5, 5, 0);
    // 5 and 7 are marker values: a draw that placed the box or the part would overwrite them with
    // joint positions.
    Put(Part(beast, 0), "x", 7);
    // The second value is 0.000005 short of 1 and must count as 1 as well, so the handler's
    // comparison needs a tolerance; an exact one would draw the figure.
    for (double blink : {1.0, 0.999995}) {
        Put(beast, "des_flash", blink);
        EXPECT_TRUE(Draw(beast).empty());
        EXPECT_TRUE(game.calls.empty());
        EXPECT_EQ(Of(box, "x"), 5);
        EXPECT_EQ(Of(Part(beast, 0), "x"), 7);
    }
}

} // namespace
