// Boss 130's thrown fire with its spirit column and its sweeping beam on
// the generated game: the flight and landing, the harmful burst and column
// between a harmless rest, the fade and the smoke's colours; the beam's
// warning, opening, sweep towards the heroine, sound and end.
#include <cmath>
#include <string>
#include <vector>

#include "BeastFixture.h"

namespace {

using vsl::Real;

class BeastColumns : public BeastTest {
public:
    BeastColumns() { m_addsInert = false; }

protected:
    void PrepareBeast() override { game.Inert("black_smoke_effect_ob"); }
    // Clears the shake, runs exactly one frame and returns what that frame left, so a shake from
    // an earlier step is not counted again. A call stands in for game.Frame(), and callers count
    // it as a step.
    double Shake() {
        Put(n.scroll, "vertical_shake", 0);
        game.Frame();
        return Of(n.scroll, "vertical_shake");
    }
    // Packs a colour with red in the lowest byte, then green, then blue: Rgb(223, 109, 255) is 223
    // + 27904 + 16711680 = 16739807.
    static double Rgb(double r, double g, double b) { return r + 256 * g + 65536 * b; }
};

TEST_F(BeastColumns, TheThrownFireRisesAndFallsBackLandsOnceAndBurstsThenRaisesItsColumn) {
    CInstance* fire = Spawn(obj_NSenemy_0_134, kMiddle, kGround);
    Put(fire, "attri_temp", 1);
    Put(n.audio, "loop_audio_15", 0);
    double top = kGround;
    std::vector<int32_t> landings;
    // The flight takes 45 steps. Shake() has to run first in the body, because it advances the
    // frame that the reads below it look at.
    for (int32_t f = 1; f <= 45; ++f) {
        if (Shake() == 4) landings.push_back(f);
        top = std::min(top, Of(fire, "y"));
        // The landing step is left out of this check: the sound flag must stay 0 through step 44,
        // so the 1 read after the loop can only come from step 45.
        if (f < 45) {
            ASSERT_EQ(Of(n.audio, "loop_audio_15"), 0) << f;
        }
        ASSERT_EQ(Of(fire, "invincible"), 2) << "harmless in flight";
    }
    // y grows downwards, so the smallest y is the highest point, here 32 pixels above the start.
    EXPECT_NEAR(kGround - top, 32, 0.1);
    EXPECT_EQ(Of(fire, "y"), kGround);
    EXPECT_EQ(Of(fire, "z_pos"), 90);
    EXPECT_EQ(Of(n.audio, "loop_audio_15"), 1);
    // The burst harmful from its 20th step to its end, the rest harmless,
    // then the column.
    std::string harm;
    // Counting restarts at the landing, but landings carries on as 45 + k, so a second shake
    // during the burst or the rest would show up in the same list.
    for (int32_t k = 1; k <= 60; ++k) {
        if (Shake() == 4) landings.push_back(45 + k);
        harm += Of(fire, "invincible") == 3 ? 'H' : '.';
    }
    EXPECT_EQ(landings, (std::vector<int32_t>{45})) << "one landing shake";
    // One character per step, 19 + 8 + 30 + 3 = 60: harmful at steps 20 to 27 after the landing,
    // harmless from 28 to 57, harmful again from 58 as the column comes.
    EXPECT_EQ(harm, std::string(19, '.') + std::string(8, 'H') + std::string(30, '.') + "HHH");
    EXPECT_EQ(Of(fire, "spirit_mode"), 1);
    game.Frames(80);
    EXPECT_EQ(Of(fire, "spirit_count"), 288);
    EXPECT_EQ(Of(fire, "image_yscale"), 9) << "its mask nine times as high";
    EXPECT_EQ(Of(fire, "invincible"), 3);
    EXPECT_EQ(Of(fire, "attri_number"), 1);
}

TEST_F(BeastColumns, ItsSmokeTurnsFromPurpleToItsElementsColour) {
    struct Case {
        double element;
        double r, g, b;
    };
    for (const Case c : {Case{1, 255, 209, 106}, Case{0, 169, 197, 255}}) {
        SCOPED_TRACE(c.element);
        CInstance* fire = Spawn(obj_NSenemy_0_134, kMiddle, kGround);
        Put(fire, "attri_temp", c.element);
        // Stops one step short of the landing at step 45, so the single frame run after the empty
        // check is the one that makes the first smoke.
        game.Frames(44);
        EXPECT_TRUE(game.InstancesOf("black_smoke_effect_ob").empty()) << "none in flight";
        game.Frame();
        std::vector<CInstance*> smoke = game.InstancesOf("black_smoke_effect_ob");
        ASSERT_EQ(smoke.size(), 1u) << "from the landing";
        EXPECT_EQ(Of(smoke[0], "image_blend"), Rgb(223, 109, 255));
        EXPECT_EQ(Of(smoke[0], "move_y"), -0.5);
        // Reaches the 57th step after the landing, the last of the harmless rest, where the smoke
        // already has the element's colour.
        game.Frames(57);
        smoke = game.InstancesOf("black_smoke_effect_ob");
        EXPECT_EQ(Of(smoke.back(), "image_blend"), Rgb(c.r, c.g, c.b));
        // Smoke and fire are both cleared, or the next case would find old smoke when it checks
        // that there is none in flight.
        for (CInstance* s : smoke)
            B("instance_destroy", {Real(s->id), Real(0)});
        B("instance_destroy", {Real(fire->id), Real(0)});
    }
}

TEST_F(BeastColumns, AFadeBegunInFlightEndsItSeventyOneStepsLaterHarmless) {
    CInstance* fire = Spawn(obj_NSenemy_0_134, kMiddle, kGround - 200);
    Put(fire, "end_x", kMiddle + 100);
    Put(fire, "end_y", kGround);
    game.Frames(10);
    Put(fire, "des_mode", 1);
    // The id is kept while the fire still exists, because the last check asks about it after the
    // instance has gone.
    const int32_t id = fire->id;
    for (int32_t f = 1; f <= 70; ++f) {
        game.Frame();
        ASSERT_EQ(Of(fire, "invincible"), 2) << f;
    }
    EXPECT_EQ(Of(fire, "x"), kMiddle + 100) << "it still landed";
    game.Frame();
    EXPECT_FALSE(Alive(id));
}

TEST_F(BeastColumns, TheBeamWarnsOpensSweepsTowardsHerAndCloses) {
    PlayerAt(kMiddle + 400, kGround);
    CInstance* beam = Spawn(obj_NSenemy_0_135, kMiddle, kViewTop);
    const int32_t id = beam->id;
    std::string harm, sound;
    double x59 = 0;
    for (int32_t c = 1; c <= 129; ++c) {
        // Cleared before each frame, so a 100 read afterwards was written by that very step and
        // the string shows when the sound is being asked for.
        Put(n.audio, "volume_508", 0);
        game.Frame();
        harm += Of(beam, "invincible") == 3 ? 'H' : '.';
        sound += Of(n.audio, "volume_508") == 100 ? 'S' : '.';
        if (c == 59) x59 = Of(beam, "x");
    }
    // Harmful at steps 40 to 119, while the sound in the next check starts ten steps sooner, at
    // 30, and stops at the same step.
    EXPECT_EQ(harm, std::string(39, '.') + std::string(80, 'H') + std::string(10, '.'));
    EXPECT_EQ(sound, std::string(29, '.') + std::string(90, 'S') + std::string(10, '.'));
    EXPECT_NEAR(Of(beam, "x") - x59, 163.5, 1e-6) << "towards her";
    EXPECT_EQ(Of(beam, "knockback_dir"), -1);
    game.Frame();
    EXPECT_FALSE(Alive(id)) << "gone at 130";
    // A beam right under her published place sweeps left.
    CInstance* under = Spawn(obj_NSenemy_0_135, kMiddle, kViewTop);
    // She stands at the beam's own x, which tests the tie: neither side is nearer, and the
    // direction must still come out as -1.
    PlayerAt(kMiddle, kGround);
    game.Frames(60);
    EXPECT_EQ(Of(under, "set_dir"), -1);
    EXPECT_EQ(Of(under, "knockback_dir"), -1) << "at her very x she is pushed right";
}

TEST_F(BeastColumns, WhilePausedTheFireTheBeamAndBothBackPartsStandStill) {
    View(kMiddle - 320, 1760);
    for (const char* name : {"left_room_end", "right_room_end"})
        Put(n.scroll, name, kMiddle);
    Put(n.scroll, "bottom_room_end", 1940);
    CInstance* fire = Spawn(obj_NSenemy_0_134, kMiddle, kGround - 100);
    CInstance* beam = Spawn(obj_NSenemy_0_135, kMiddle, 1760);
    CInstance* back = Make(obj_nasu_superback_ob, kMiddle, 1600, 1050);
    CInstance* big = Make(obj_nasu_bigback_ob, kMiddle, 1760, 999);
    Put(big, "wake_on", 1);
    game.Frames(3);
    struct Watch {
        CInstance* who;
        const char* counter;
    };
    // Each object is paired with a counter that runs while it is live, so standing still means
    // more than an unchanged place.
    const Watch watched[] = {{fire, "z_pos"}, {beam, "count"}, {back, "wing_rot"}, {big, "huwahuwa_round"}};
    std::vector<double> before;
    // Stores three values per object in a flat list, which the later loop must walk in the same
    // order: the beam's count, for example, is entry 5.
    for (const Watch& w : watched)
        for (const char* v : {"x", "y", w.counter})
            before.push_back(Of(w.who, v));
    Hold(n.input, 1, 1, 0);
    game.Frames(6);
    size_t i = 0;
    for (const Watch& w : watched)
        for (const char* v : {"x", "y", w.counter}) {
            EXPECT_EQ(Of(w.who, v), before[i]) << w.counter << " " << v;
            ++i;
        }
    Hold(n.input, 0, 0, 0);
    game.Frame();
    // Three live steps before the pause and one after it make 4. The fire's z_pos gains 2 a step,
    // hence 8 here and 90 at its landing on step 45. Had the six paused frames counted, these
    // would be 10 and 20.
    EXPECT_EQ(Of(beam, "count"), 4);
    EXPECT_EQ(Of(fire, "z_pos"), 8);
}

} // namespace
