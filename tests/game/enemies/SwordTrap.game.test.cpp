// The blade wheel (trap_rot_sword_ob with its NSenemy_a_004 blades) and
// the sword gate (NSenemy_a_005 with its gear), each on a crank held at an
// angle as the stage-3 controller hangs them, and the chain both draw to
// their crank, as a log of its draw calls.
#include <cmath>
#include <string>
#include <vector>

#include "../effects/EffectFixture.h"

namespace {

using vsl::Real;

constexpr double kLift = 0.133333333333333;

class SwordTrap : public EffectTest {
protected:
    void PrepareEnemies() override {
        // The crank stands at the angle the test gives it.
        for (const char* held : {"gimmick_shutter_rot_gia", "water_ob"})
            game.Inert(held);
        game.LogCalls({"draw_line_width", "draw_sprite_ext"});
    }
    CInstance* Crank(double x, double y, double angle) {
        CInstance* c = Spawn(obj_gimmick_shutter_rot_gia, x, y);
        Put(c, "rot_angle", angle);
        return c;
    }
    // The crank first, then the wheel with what the controller hands it.
    CInstance* Wheel(double x, double y, CInstance* crank, double startAngle, double dir) {
        CInstance* t = Spawn(obj_trap_rot_sword_ob, x, y);
        if (crank != nullptr) Put(t, "end_ob", crank->id);
        Put(t, "rot_dis", 360);
        Put(t, "start_angle", startAngle);
        Put(t, "rot_dir", dir);
        return t;
    }
    CInstance* Gate(double x, double y, CInstance* crank) {
        CInstance* g = Spawn(obj_NSenemy_a_005, x, y);
        game.Set(g, "rope_array", game::ArrayLiteral({Real(0), Real(-16)}));
        if (crank != nullptr) Put(g, "end_ob", crank->id);
        Put(g, "rot_dis", 112);
        return g;
    }
    std::vector<double> BladeAngles() {
        std::vector<double> out;
        for (CInstance* b : game.InstancesOf("NSenemy_a_004"))
            out.push_back(Of(b, "image_angle"));
        return out;
    }
    // The chain's lines of the next frame's drawing.
    std::vector<std::string> ChainOfNextFrame() {
        game.calls.clear();
        game.Frame();
        std::vector<std::string> out;
        for (const auto& call : game.calls)
            if (call.name == "draw_line_width") out.push_back(call.Text());
        return out;
    }
    void Clear() {
        for (int32_t object : {obj_trap_rot_sword_ob, obj_NSenemy_a_004, obj_NSenemy_a_005,
                               obj_sword_rot_gia_ob, obj_gimmick_shutter_rot_gia})
            B("instance_destroy", {Real(object)});
        game.Frame();
    }
};

// --- the wheel ------------------------------------------------------------------------------------

TEST_F(SwordTrap, WithoutACrankTheBladesStandAThirdOfATurnApart) {
    View(0, 0);
    CInstance* t = Wheel(320, 200, nullptr, 0, 1);
    EXPECT_TRUE(BladeAngles().empty()) << "made in its first step";
    game.Frame();
    const std::vector<CInstance*> blades = game.InstancesOf("NSenemy_a_004");
    ASSERT_EQ(blades.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const double k = static_cast<double>(i);
        EXPECT_EQ(Of(blades[i], "x"), 320);
        EXPECT_EQ(Of(blades[i], "y"), 200);
        EXPECT_EQ(Of(blades[i], "depth"), 50 + k);
        EXPECT_EQ(Of(blades[i], "image_index"), k);
        EXPECT_EQ(Of(blades[i], "serial_number"), k);
        EXPECT_EQ(Of(t, "children_ob", static_cast<int32_t>(i)), blades[i]->id);
        // Harmful to touch, out of her weapons' reach, no stun.
        EXPECT_EQ(Of(blades[i], "invincible"), 3);
        EXPECT_EQ(Of(blades[i], "enemy_atk"), 32);
        EXPECT_EQ(Of(blades[i], "stun_atk"), 0);
        EXPECT_EQ(Of(blades[i], "attri_number"), -1);
    }
    EXPECT_EQ(BladeAngles(), (std::vector<double>{0, 120, 240}));
    // The front blade caps the hub, over the whole wheel.
    const auto caps = DrawnSprite(868);
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0][2], 320);
    EXPECT_EQ(caps[0][3], 200);
    game.Frames(2);
    EXPECT_EQ(BladeAngles(), (std::vector<double>{0, 120, 240}));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Of(blades[i], "image_index"), static_cast<double>(i)) << "its frame held";
    EXPECT_EQ(Of(t, "rot"), 0);
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

TEST_F(SwordTrap, AMirroredWheelFollowsItsCrankOneStepLate) {
    CInstance* crank = Crank(320, 100, 0);
    CInstance* t = Wheel(320, 200, crank, 180, -1);
    game.Frame();
    EXPECT_EQ(BladeAngles(), (std::vector<double>{180, 300, 420})) << "the creation step leaves out rot_dir";
    EXPECT_EQ(Of(crank, "rot_end"), 2700);
    EXPECT_EQ(Of(crank, "depth"), 590);
    game.Frame();
    EXPECT_EQ(BladeAngles(), (std::vector<double>{-180, -300, -420}));
    for (double angle : {75.0, -75.0}) {
        SCOPED_TRACE(angle);
        Put(crank, "rot_angle", angle);
        game.Frame();
        EXPECT_NEAR(Of(t, "rot"), 10, 1e-12);
        EXPECT_NE(Of(t, "rot"), 10) << "75 x 0.133333333333333";
        game.Frame();
        const double r = 75 * kLift;
        const std::vector<double> angles = BladeAngles();
        ASSERT_EQ(angles.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(angles[i], -(180 + 120 * static_cast<double>(i) + r), 1e-4);
        Put(crank, "rot_angle", 0);
        game.Frame();
        EXPECT_NEAR(BladeAngles()[0], -(180 + r), 1e-4) << "one step late";
        game.Frame();
    }
}

TEST_F(SwordTrap, PausedStepsAreNotCountedAndTheBladesComeInTheFirstFreeOne) {
    Hold(n.input, 1, 1, 0);
    CInstance* t = Wheel(320, 200, nullptr, 0, 1);
    game.Frames(3);
    EXPECT_EQ(Of(t, "count"), 0);
    EXPECT_TRUE(BladeAngles().empty());
    Hold(n.input, 0, 0, 1);
    game.Frame();
    Hold(n.input, 0, 0, 0);
    EXPECT_EQ(Of(t, "count"), 1);
    EXPECT_EQ(BladeAngles().size(), 3u);
    // The time stop and a scripted scene leave the wheel following its crank.
    Hold(n.player, 1, 1, 0);
    Put(n.input, "ignore_A", 1);
    game.Frames(2);
    EXPECT_EQ(Of(t, "count"), 3);
}

// --- the gate ---------------------------------------------------------------------------------------

TEST_F(SwordTrap, TheGateSinksAsFarAsItsCrankIsWoundAndItsGearCountsDown) {
    View(0, 0);
    CInstance* crank = Crank(320, 124, 0);
    CInstance* g = Gate(320, 300, crank);
    const std::vector<CInstance*> gears = game.InstancesOf("sword_rot_gia_ob");
    ASSERT_EQ(gears.size(), 1u);
    EXPECT_EQ(Of(gears[0], "y"), 284);
    EXPECT_EQ(Of(gears[0], "depth"), 90);
    EXPECT_EQ(Of(g, "depth"), 600);
    game.Frame();
    EXPECT_EQ(Of(g, "y"), 300);
    EXPECT_EQ(Of(gears[0], "image_index"), 112);
    EXPECT_EQ(Of(crank, "rot_end"), 840);
    EXPECT_EQ(Of(crank, "depth"), 590);
    for (double angle : {840.0, -840.0}) {
        SCOPED_TRACE(angle);
        Put(crank, "rot_angle", angle);
        game.Frame();
        EXPECT_NEAR(Of(g, "y_pos"), 112, 1e-9);
        EXPECT_NEAR(Of(g, "y"), 412, 1e-4);
        EXPECT_EQ(std::floor(Of(gears[0], "image_index")), 0);
    }
    // Without its crank it stands at rest.
    B("instance_destroy", {Real(crank->id)});
    game.Frame();
    EXPECT_EQ(Of(g, "y"), 300);
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

TEST_F(SwordTrap, BelowItsTopTheGateHoldsHerOnHerSideAndHurts) {
    View(0, 0);
    CInstance* g = Gate(320, 300, nullptr);
    // Her x and y in turn, where she is kept, the gate's invincible after.
    struct Case {
        double x, y, keptAt, invincible;
    };
    const Case walk[] = {
        {300, 300, 300, 3}, // from the left, below the wall line
        {325, 300, 320, 3}, // pushed on: held at the gate
        {326, 172, 326, 2}, // on the wall line (128 above the gate): over it, harmless
        {327, 160, 327, 2}, // over it, within 8 px: the side is still the left
        {327, 200, 320, 3}, // so coming down there she is pulled back
        {340, 160, 340, 2}, // further over: the right side now
        {340, 300, 340, 3}, // below, on the right: not held
        {315, 300, 320, 3}, // within 8 px on the left: the right side holds
    };
    for (const Case& c : walk) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.y);
        PlayerAt(c.x, c.y);
        game.Frame();
        EXPECT_EQ(Of(n.player, "x"), c.keptAt);
        EXPECT_EQ(Of(g, "invincible"), c.invincible);
    }
    // Outside the band about the view (its y above the view's middle) it
    // holds no one and keeps its last invincible.
    View(0, 200);
    PlayerAt(300, 172);
    game.Frame();
    PlayerAt(330, 300);
    game.Frame();
    EXPECT_EQ(Of(n.player, "x"), 330);
    EXPECT_EQ(Of(g, "invincible"), 3);
}

TEST_F(SwordTrap, WithWaterOverItTheGateKeepsHerNoHigherThan96AboveItsRest) {
    View(0, 0);
    CInstance* crank = Crank(320, 124, 0);
    CInstance* g = Gate(320, 300, crank);
    CInstance* water = Spawn(obj_water_ob, 192, 156);
    Put(water, "image_xscale", 4);
    for (double y : {180.0, 204.0, 250.0}) {
        SCOPED_TRACE(y);
        PlayerAt(300, y);
        game.Frame();
        EXPECT_EQ(Of(n.player, "y"), std::max(y, 204.0));
    }
    // Out of the water she goes where she likes; the gear is not updated
    // outside the band either.
    B("instance_destroy", {Real(water->id)});
    PlayerAt(300, 180);
    game.Frame();
    EXPECT_EQ(Of(n.player, "y"), 180);
    View(0, 200);
    Put(crank, "rot_angle", 420);
    game.Frame();
    EXPECT_EQ(Of(game.InstancesOf("sword_rot_gia_ob")[0], "image_index"), 112);
    EXPECT_NEAR(Of(g, "y_pos"), 56, 1e-9) << "it sinks all the same";
}

// --- the chain --------------------------------------------------------------------------------------

TEST_F(SwordTrap, TheChainLinksEvery5PixelsAndCarriesTheFirstSegmentsRest) {
    CInstance* t = Wheel(321, 101, nullptr, 0, 1);
    game.Set(t, "rope_array", game::ArrayLiteral({Real(0), Real(23), Real(0), Real(40)}));
    game.Frame();
    const std::vector<std::string> lines = ChainOfNextFrame();
    ASSERT_EQ(lines.size(), 2u + 2 * (4 + 8));
    EXPECT_EQ(lines[0], "draw_line_width(320,100,320,123,2)");
    EXPECT_EQ(lines[9], "draw_line_width(320,123,320,163,2)");
    std::vector<std::string> links;
    for (size_t i = 1; i < lines.size(); ++i)
        if (i != 9 && lines[i].find(",4)") != std::string::npos) links.push_back(lines[i]);
    // The first segment's links 5, 10, 15, 20 pixels from its start; 3 left,
    // so the second's at 2, 7 ... 37.
    EXPECT_EQ(links, (std::vector<std::string>{
                         "draw_line_width(320,105,320,107,4)", "draw_line_width(320,110,320,112,4)",
                         "draw_line_width(320,115,320,117,4)", "draw_line_width(320,120,320,122,4)",
                         "draw_line_width(320,125,320,127,4)", "draw_line_width(320,130,320,132,4)",
                         "draw_line_width(320,135,320,137,4)", "draw_line_width(320,140,320,142,4)",
                         "draw_line_width(320,145,320,147,4)", "draw_line_width(320,150,320,152,4)",
                         "draw_line_width(320,155,320,157,4)", "draw_line_width(320,160,320,162,4)"}));
}

TEST_F(SwordTrap, TheChainWindsAQuarterTurnRoundTheCrankAtMost) {
    // No rope: the crank's segment starts at the chain's origin, its first
    // link right there.
    std::vector<std::string> at90;
    for (double angle : {90.0, 200.0}) {
        SCOPED_TRACE(angle);
        CInstance* crank = Crank(320, 0, angle);
        CInstance* t = Wheel(321, 101, crank, 0, 1);
        game.Set(t, "rope_array", game::ArrayLiteral({}));
        game.Frame();
        const std::vector<std::string> lines = ChainOfNextFrame();
        ASSERT_GE(lines.size(), 2u);
        if (angle == 90)
            at90 = lines;
        else
            EXPECT_EQ(lines, at90);
        // The rim 16 px from the crank's centre, turned a quarter from the
        // line to the chain's end, a pixel left and up: (335, -1).
        EXPECT_EQ(lines[0], "draw_line_width(320,100,335,-1,2)");
        EXPECT_EQ(lines[1].substr(0, lines[1].find(',', lines[1].find(',') + 1)), "draw_line_width(320,100");
        Clear();
    }
}

TEST_F(SwordTrap, TheFirstSegmentStartsAboveItsOriginByTheTurnModulo5) {
    // The wheel at rot 7.5: its default rope [0, 0] is a line of 2.5 px and
    // no link.
    CInstance* crank = Crank(320, -400, 7.5 / kLift);
    CInstance* t = Wheel(321, 101, crank, 0, 1);
    game.Frame();
    EXPECT_NEAR(Of(t, "rot"), 7.5, 1e-9);
    std::vector<std::string> lines = ChainOfNextFrame();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "draw_line_width(320,97.5,320,100,2)");
    Clear();
    // The gate fully sunk (y_pos 112): 2 px; its chain starts at its rest.
    View(0, 0);
    crank = Crank(320, -400, 840);
    CInstance* g = Gate(321, 300, crank);
    game.Frame();
    lines = ChainOfNextFrame();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "draw_line_width(320,298,320,284,2)");
    EXPECT_GT(Of(g, "y"), 411);
}

} // namespace
