// The homing orbs a defeated enemy leaves: made by cube_create, they burst
// out, chase the heroine and pay gold or dice-gauge energy into the globals
// the save slots keep.
#include <cmath>

#include "ItemFixture.h"

namespace {

class HomingOrbs : public ItemTest {
public:
    void Drop(double dice, double gold, double x, double y) {
        game::RunScript(vsl_Script_cube_create, nullptr, nullptr, vsl::Real(dice), vsl::Real(gold), vsl::Real(x),
                        vsl::Real(y));
    }
    std::vector<CInstance*> Orbs() { return game.InstancesOf("mp_get_ob"); }
    // The heroine where the orb is, so that it touches her at once.
    void HeroineOn(CInstance* orb) { PlayerAt(Of(orb, "x"), Of(orb, "y") + 16); }
};

TEST_F(HomingOrbs, CubeCreateSplitsTheDiceAndAddsOneCoinOrb) {
    struct Case {
        double dice, gold;
        size_t diceOrbs;
        bool coin;
    };
    for (const Case& c : {Case{20, 3, 3, true}, Case{100, 0, 7, false}}) {
        for (CInstance* orb : Orbs())
            B("instance_destroy", {vsl::Real(orb->id), vsl::Real(0)});
        game.Frame();
        Drop(c.dice, c.gold, 320, 180);
        size_t dice = 0, coins = 0;
        for (CInstance* orb : Orbs()) {
            EXPECT_EQ(Of(orb, "x"), 320);
            if (Of(orb, "is_coin") != 0) {
                ++coins;
                EXPECT_EQ(Of(orb, "is_coin"), c.gold);
            } else {
                ++dice;
                EXPECT_NEAR(Of(orb, "is_dice"), c.dice / static_cast<double>(c.diceOrbs), 1e-12);
            }
        }
        EXPECT_EQ(dice, c.diceOrbs) << c.dice;
        EXPECT_EQ(coins, c.coin ? 1u : 0u) << c.dice;
    }
}

// An orb that passes through her while it bursts out is not taken; it
// comes back and is taken in the chase.
TEST_F(HomingOrbs, NoCatchDuringTheBurst) {
    game.SetGlobal("gold", vsl::Real(10));
    Drop(0, 5, 320, 180);
    CInstance* orb = Orbs().at(0);
    const int32_t id = orb->id;
    int32_t steps = 0;
    while (Alive(id) && Of(orb, "second_speed") == 0 && steps < 60) {
        HeroineOn(orb);
        game.Frame();
        ++steps;
        if (steps < 27) {
            ASSERT_TRUE(Alive(id)) << steps;
        }
    }
    EXPECT_EQ(steps, 27) << "8 x 0.9^27 is at most 0.5";
    for (int32_t f = 0; f < 120 && Alive(id); ++f)
        game.Frame();
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Global("gold"), 15);
    EXPECT_EQ(Of(n.audio, "loop_audio_28"), 1);
}

// The dice gauge an orb fills is the element's at the drop; the element at
// the catch and the extra actions decide only whether it pays at all.
TEST_F(HomingOrbs, TheElementAtTheDropPicksTheGaugeAndNoExtraActionPaysNothing) {
    struct Case {
        double dropElement, catchElement, exaction;
        double d, e;
    };
    for (const Case& c : {Case{0, 1, 1, 0, 20}, Case{1, 0, 1, 20, 0}, Case{0, 0, 0, 0, 0}, Case{0, -1, 1, 0, 0}}) {
        game.SetGlobal("extra_round_D", vsl::Real(0));
        game.SetGlobal("extra_round_E", vsl::Real(0));
        game.SetGlobal("attribute", vsl::Real(c.dropElement));
        Drop(20, 0, 320, 180);
        game.SetGlobal("attribute", vsl::Real(c.catchElement));
        game.SetGlobal("exaction", vsl::Real(c.exaction));
        Put(n.audio, "loop_audio_28", 0);
        for (int32_t f = 0; f < 200 && !Orbs().empty(); ++f) {
            PlayerAt(320, 216);
            game.Frame();
        }
        EXPECT_TRUE(Orbs().empty());
        EXPECT_NEAR(Global("extra_round_D"), c.d, 1e-9) << c.dropElement << c.catchElement << c.exaction;
        EXPECT_NEAR(Global("extra_round_E"), c.e, 1e-9) << c.dropElement << c.catchElement << c.exaction;
        EXPECT_EQ(Of(n.audio, "loop_audio_28"), 1) << "the sound is asked for all the same";
    }
}

TEST_F(HomingOrbs, WithNoHeroineTheyStandStillButAnimate) {
    Drop(20, 0, 320, 180);
    CInstance* orb = Orbs().at(0);
    B("instance_destroy", {vsl::Real(n.player->id), vsl::Real(0)});
    game.Frames(5);
    EXPECT_EQ(Of(orb, "x"), 320);
    EXPECT_EQ(Of(orb, "y"), 180);
    EXPECT_EQ(game::ArrayLength(game.Get(orb, "x_array")), 1) << "no trail update";
    EXPECT_EQ(Of(orb, "count"), 5);
}

// A trail point at exactly 0 is not joined: the segment to it is skipped,
// the ones beyond it are drawn.
TEST_F(HomingOrbs, TheTrailSkipsAPointAtZero) {
    Drop(20, 0, 320, 180);
    CInstance* orb = Orbs().at(0);
    for (CInstance* another : Orbs())
        if (another != orb) B("instance_destroy", {vsl::Real(another->id), vsl::Real(0)});
    game.Set(orb, "x_array", game::ArrayLiteral({vsl::Real(30), vsl::Real(0), vsl::Real(50), vsl::Real(60)}));
    game.Set(orb, "y_array", game::ArrayLiteral({vsl::Real(10), vsl::Real(10), vsl::Real(10), vsl::Real(10)}));
    Hold(n.input, 1, 1, 0); // paused: the Step leaves the trail alone
    game.calls.clear();
    game.Frame();
    const std::vector<std::string> lines = game.TakeCalls("draw_line_width_color");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("draw_line_width_color(0,10,50,10,4,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("draw_line_width_color(50,10,60,10,4,", 0), 0u) << lines[1];
    const std::vector<std::string> orbDraw = game.TakeCalls("draw_sprite_ext");
    ASSERT_EQ(orbDraw.size(), 1u);
    EXPECT_EQ(orbDraw[0].rfind("draw_sprite_ext(300,", 0), 0u);
}

// The coin test comes first, in the look and in the pay.
TEST_F(HomingOrbs, ACoinThatIsAlsoColouredIsACoin) {
    Drop(0, 7, 320, 180);
    CInstance* orb = Orbs().at(0);
    Put(orb, "is_color", 1);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(game.TakeCalls("draw_sprite(301,").size(), 1u);
    EXPECT_TRUE(game.TakeCalls("draw_sprite_ext").empty());
}

} // namespace
