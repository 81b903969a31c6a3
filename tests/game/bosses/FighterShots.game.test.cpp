// Boss 020's shots and parts on their own: the knife's knock-back side and
// the stuck knife's life, the fireball's fall, the ground flame turning
// harmless, the homing shot's brake and turn, the chain's flight, hit line
// and pieces, and the chain's ice block under mashing.
#include <string>
#include <vector>

#include "BossFixture.h"

namespace {

using vsl::Real;

class FighterShots : public BossTest {
protected:
    void PrepareBoss() override {
        game.LogCalls({"audio_play_sound", "draw_sprite_ext", "collision_line"});
    }
    std::vector<std::string> Drawn(const char* prefix) {
        std::vector<std::string> out;
        for (const std::string& c : Calls("draw_sprite_ext"))
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(FighterShots, TheKnifeTakesItsKnockBackSideFromItsHorizontalSpeed) {
    struct Case {
        double dir, speed, side;
    };
    const Case cases[] = {{0, 7, 0}, {90, 0.4, 0}, {90, 0.5, -1}, {270, 0.5, 1}, {270, 0.4, 0}, {45, 7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dir) + " at " + std::to_string(c.speed));
        CInstance* k = Spawn(obj_NSenemy_0_023, kViewX + 320, kViewY + 100);
        Put(k, "set_dir", c.dir);
        Put(k, "set_speed", c.speed);
        game.Frame();
        EXPECT_EQ(Of(k, "knockback_dir"), c.side);
        EXPECT_EQ(Of(k, "image_angle"), c.dir + 90);
        B("instance_destroy", {Real(k->id), Real(0)});
    }
}

TEST_F(FighterShots, AKnifeSticksInAWallThatLastsItsFadeOut) {
    CInstance* stuck = Make(obj_zeva_knife_deseffect, kViewX + 100, kViewY + 100);
    game.Frames(240);
    EXPECT_EQ(Of(stuck, "image_alpha"), 1);
    game.Frame();
    EXPECT_NEAR(Of(stuck, "image_alpha"), 0.98, 1e-6) << "image_alpha is kept in single precision";
    EXPECT_EQ(LifeOf(stuck->id, 100), 49) << "gone at count 290";
}

TEST_F(FighterShots, TheFireballFallsNoFasterThanJustUnder8Point2) {
    CInstance* f = Spawn(obj_NSenemy_0_024, kViewX + 320, kViewY - 100);
    double last = Of(f, "gravity_C");
    for (int32_t i = 0; i < 60; ++i) {
        game.Frame();
        ASSERT_TRUE(Alive(f->id));
        last = Of(f, "gravity_C");
    }
    EXPECT_GT(last, 8);
    EXPECT_LT(last, 8.2);
}

TEST_F(FighterShots, AGroundFlameWithASpriteNumberOf4OrMoreTurnsHarmlessAfterItsFirstStep) {
    CInstance* flame = Make(obj_NSenemy_0_025, kViewX + 320, kViewY + 200);
    ASSERT_GE(Of(flame, "sprite_index"), 4);
    EXPECT_EQ(Of(flame, "invincible"), 3);
    game.Frame();
    EXPECT_EQ(Of(flame, "invincible"), 2);
    EXPECT_EQ(LifeOf(flame->id, 40), ExpectedLife(12, 0.5, 0.5) - 1) << "one pass of its animation";
}

TEST_F(FighterShots, TheHomingShotTurnsPlusROppositeItsAimAndBrakesPastZeroOnce) {
    const double x = kViewX + 320, y = kViewY + 250;
    PlayerAt(x, y - 100);  // straight above: the aim is 180, u = 180
    CInstance* s = Make(obj_NSenemy_0_027, x, y, 10);
    Put(s, "set_speed", 6.8);
    game.Frame();
    EXPECT_NEAR(Of(s, "set_speed"), 6.3, 1e-9);
    EXPECT_NEAR(Of(s, "set_dir"), 10 - 6.3, 1e-9) << "+r";
    std::vector<double> speeds;
    for (int32_t i = 0; i < 16; ++i) {
        game.Frame();
        speeds.push_back(Of(s, "set_speed"));
    }
    EXPECT_NEAR(speeds[12], -0.2, 1e-9) << "braked past 0";
    EXPECT_NEAR(speeds[13], -0.2, 1e-9) << "the step that switches";
    EXPECT_EQ(Of(s, "second_speed"), 1);
    EXPECT_NEAR(speeds[14], 0.05, 1e-9);
}

TEST_F(FighterShots, TheChainFliesAlongItsDirectionWithItsHitLineThroughItsCentre) {
    const double x = kViewX + 200, y = kViewY + 100;
    CInstance* chain = Make(obj_zeva_chain_ob, x, y, 10);
    Put(chain, "set_dir", 90);
    game.calls.clear();
    game.Frame();
    EXPECT_NEAR(Of(chain, "x"), x + 10, 1e-9);
    EXPECT_NEAR(Of(chain, "y"), y, 1e-9);
    const std::vector<std::string> lines = Calls("collision_line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(',', lines[0].find(',', lines[0].find(',') + 1) + 1)),
              "collision_line(" + std::to_string(static_cast<int>(x - 40)) + "," + std::to_string(static_cast<int>(y)) +
                  "," + std::to_string(static_cast<int>(x + 60)));
    EXPECT_EQ(Of(chain, "chain_rot"), 9);
}

TEST_F(FighterShots, TheChainsPiecesByItsSpin) {
    struct Case {
        double rot;
        const char* first;  // the first piece drawn: sprite, frame
        const char* middle;
        const char* last;
    };
    const Case cases[] = {{0, "526,0", "525,0", "526,5"}, {90, "526,2", "525,1", "526,8"},
                          {180, "526,11", "525,3", "526,5"}};
    Put(n.input, "pause", 1);  // the chain stands; it is still drawn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rot);
        CInstance* chain = Make(obj_zeva_chain_ob, kViewX + 200, kViewY + 100, 10);
        Put(chain, "chain_rot", c.rot);
        game.calls.clear();
        game.Frame();
        const std::vector<std::string> drawn = Drawn("draw_sprite_ext(52");
        ASSERT_EQ(drawn.size(), 14u);
        EXPECT_EQ(drawn.front().rfind(std::string("draw_sprite_ext(") + c.first + ",", 0), 0u) << drawn.front();
        EXPECT_EQ(drawn[5].rfind(std::string("draw_sprite_ext(") + c.middle + ",", 0), 0u) << drawn[5];
        EXPECT_EQ(drawn.back().rfind(std::string("draw_sprite_ext(") + c.last + ",", 0), 0u) << drawn.back();
        B("instance_destroy", {Real(chain->id), Real(0)});
    }
}

TEST_F(FighterShots, MashingBothWaysInOneStepAddsFourToTheChainsIceBlock) {
    PlayerAt(kViewX + 320, kViewY + 100);
    CInstance* ice = Make(obj_NSenemy_0_022, kViewX + 320, kViewY + 100, 10);
    game.calls.clear();
    Put(n.input, "systembutton_left_count", 1);
    Put(n.input, "systembutton_right_count", 1);
    game.Frame();
    EXPECT_EQ(Of(ice, "ice_count"), 5) << "one held step and two presses";
    EXPECT_EQ(Of(ice, "side_span"), 2);
    int32_t sounds = 0;
    for (const std::string& c : Calls("audio_play_sound"))
        sounds += c.rfind("audio_play_sound(35,", 0) == 0;
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(Of(n.player, "stop"), 1);
}

} // namespace
