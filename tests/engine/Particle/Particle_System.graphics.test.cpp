// Particle systems without a room: the ten-update snapshot of a seeded
// system against its golden table, the life and spawning rules, the
// emitter shapes and distributions, colours given at creation, gravity,
// and the emitter and system tables.
#include <gtest/gtest.h>

#include "engine/IO/LoadGame.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Base/Common.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "support/ConversionTestSupport.h"
#include "support/LayersTestSupport.h"

namespace {

// Fixture that swaps process-wide state (the version flag, both console pointers, the particle
// tables, the random seed) for a known start and puts the flag and consoles back afterwards. A
// test that changes another global has to restore it here too, or it leaks into the tests that run
// later in the same process.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        // Systems without a room: no layer elements.
        savedVersion2 = g_GameData.version2Runtime;
        g_GameData.version2Runtime = false;
        // Emptying the tables makes indices start at 0 in each test, which the tests rely on when
        // they expect, say, the second system to be 1. The fixed seed makes the chance-based
        // counts the same on each run.
        Particles_Reset();
        Random_SetSeed(0);
        saved = g_DebugConsole;
        g_DebugConsole = &console;
        savedRunner = g_ReleaseConsole;
        g_ReleaseConsole = &runnerConsole;
    }
    void TearDown() override {
        // The capture consoles are members of the fixture and die with it, so the global pointers
        // must leave them before that.
        g_DebugConsole = saved;
        g_ReleaseConsole = savedRunner;
        // The reset comes before the version flag is restored, so the systems are taken down under
        // the same setting they were made under.
        Particles_Reset();
        g_GameData.version2Runtime = savedVersion2;
        Error_Reset();
    }
    // Neither the system nor the index is checked, so assert the particle count first where it is
    // in doubt. Take the reference afresh after each update, since an update may add or remove
    // particles.
    static const Particle& At(int32_t system, size_t i) { return ParticleSystem_Get(system)->particles[i]; }

    // The debug console and the runner console.
    layerstest::CaptureConsole console, runnerConsole;
    tagIConsole* saved = nullptr;
    tagIConsole* savedRunner = nullptr;
    bool savedVersion2 = false;
};

// One line per particle, in array order.
std::string Snapshot(int32_t system) {
    std::string out;
    char line[256];
    for (const Particle& p : ParticleSystem_Get(system)->particles) {
        // Three decimals keep the text steady against differences in the last bits of a float. The
        // order of the fields is that of the golden table's columns, so a field added here needs a
        // new table.
        std::snprintf(line, sizeof line, "%d %d %d %.3f %.3f %.3f %.3f %.3f %06x %.3f %.3f %d\n", p.type,
                      p.age, p.life, p.x, p.y, p.speed, p.direction, p.orientation,
                      static_cast<unsigned>(p.colour), p.alpha, p.size, p.seed);
        out += line;
    }
    return out;
}

// type age life x y speed direction orientation colour alpha size seed
const char* const kGoldenAfterTenUpdates =
    R"(0 10 11 8.129 46.553 2.776 278.988 94.483 c5003a 0.091 0.650 15687
0 9 11 189.010 97.719 1.246 325.907 86.949 7d0082 0.182 0.749 75385
0 8 9 153.795 87.978 1.445 15.741 88.477 4300bc 0.111 0.750 33844
0 8 9 137.193 113.795 1.801 181.496 22.718 eb0014 0.111 0.461 84936
0 7 9 159.219 113.275 2.849 298.301 99.358 0a00f5 0.222 0.890 79611
0 6 10 153.252 104.568 1.852 23.427 58.968 3700c8 0.400 0.672 66001
0 6 7 146.243 110.004 1.208 183.712 92.856 3f00c0 0.143 0.457 11993
0 6 11 174.807 98.970 3.049 275.895 60.368 970068 0.455 0.464 87798
0 5 6 134.072 107.104 2.562 173.694 65.239 5c00a3 0.167 0.738 33884
0 5 6 144.085 103.912 1.362 152.447 90.170 0100fe 0.167 0.542 89135
0 5 10 158.266 114.652 2.677 287.328 30.160 c2003d 0.500 0.911 33175
0 4 5 120.691 110.002 0.999 185.274 71.192 2200dd 0.200 0.948 51208
0 4 11 154.363 129.900 2.888 295.267 40.420 1c00e3 0.636 0.701 70617
0 4 5 155.308 129.676 3.074 297.107 13.597 a1005e 0.200 0.729 27892
0 3 8 152.484 132.300 1.739 252.846 82.669 2100de 0.625 0.811 84147
0 3 11 150.801 128.471 1.813 319.008 89.858 c90036 0.727 0.715 7906
0 3 8 173.023 106.762 2.489 266.047 14.634 2000df 0.625 0.745 41010
0 2 8 154.188 69.741 2.545 121.404 83.874 9f0060 0.750 0.742 7118
0 2 9 147.155 94.178 1.933 222.587 92.031 94006b 0.778 0.525 50213
0 2 10 152.971 79.492 1.692 295.053 79.452 2200dd 0.800 0.576 10987
1 2 3 25.337 46.694 2.000 95.223 0.000 00aaaa 0.333 1.000 24461
1 2 3 27.822 47.286 2.000 57.973 0.000 00aaaa 0.333 1.000 21497
1 2 3 5.972 37.878 2.000 109.539 0.000 00aaaa 0.333 1.000 25768
1 2 3 327.179 223.391 2.000 134.226 0.000 00aaaa 0.333 1.000 96011
1 2 3 306.611 223.393 2.000 119.472 0.000 00aaaa 0.333 1.000 8232
1 2 3 309.486 222.979 2.000 76.900 0.000 00aaaa 0.333 1.000 71901
1 2 3 184.335 92.877 2.000 116.365 0.000 00aaaa 0.333 1.000 15158
1 2 3 149.335 113.253 2.000 56.184 0.000 00aaaa 0.333 1.000 96424
1 2 3 155.500 106.025 2.000 118.268 0.000 00aaaa 0.333 1.000 71193
1 2 3 149.256 122.515 2.000 66.553 0.000 00aaaa 0.333 1.000 85238
1 2 3 174.460 98.623 2.000 69.319 0.000 00aaaa 0.333 1.000 2243
1 2 3 152.839 72.580 2.000 57.443 0.000 00aaaa 0.333 1.000 32113
0 1 5 133.068 96.810 1.928 9.536 77.057 fe0001 0.800 0.878 77117
0 1 8 139.506 80.892 2.074 106.218 28.272 f1000e 0.875 0.818 12173
0 1 8 132.961 108.383 1.452 137.218 30.763 0a00f5 0.875 0.988 21063
1 1 3 329.912 223.667 2.000 130.053 0.000 55ffff 0.667 1.000 77
1 1 3 329.871 223.702 2.000 131.587 0.000 55ffff 0.667 1.000 66149
1 1 3 147.485 114.290 2.000 107.736 0.000 55ffff 0.667 1.000 7543
1 1 3 147.849 114.210 2.000 97.056 0.000 55ffff 0.667 1.000 83605
1 1 3 158.775 108.956 2.000 50.956 0.000 55ffff 0.667 1.000 39986
1 1 3 149.922 104.135 2.000 129.083 0.000 55ffff 0.667 1.000 49810
1 1 3 145.951 108.259 2.000 126.514 0.000 55ffff 0.667 1.000 48260
1 1 3 175.598 94.318 2.000 72.723 0.000 55ffff 0.667 1.000 17496
1 1 3 158.774 110.291 2.000 59.909 0.000 55ffff 0.667 1.000 26854
1 1 3 153.990 125.370 2.000 57.617 0.000 55ffff 0.667 1.000 56326
1 1 3 150.076 125.504 2.000 63.150 0.000 55ffff 0.667 1.000 6860
1 1 3 149.681 91.069 2.000 57.680 0.000 55ffff 0.667 1.000 23865
0 0 7 145.439 77.369 2.011 331.947 57.034 ba0045 1.000 0.710 73880
0 0 6 168.639 96.506 1.957 345.833 10.390 fd0002 1.000 0.795 22745
0 0 6 161.265 76.576 2.968 334.192 45.427 3400cb 1.000 0.840 29557
)";

// A seeded system: two types (one spawning the other at every step by
// chance and at death), a gaussian ellipse stream, an inverse-gaussian
// diamond burst and particles given a colour; its snapshot after ten
// updates.
std::string TenUpdatesOfTheSeededSystem() {
    // Reset and seed are repeated here, although SetUp has done both, because one test calls this
    // function twice. Without them the second run would get other type indices and go on in the
    // random sequence.
    Particles_Reset();
    Random_SetSeed(0);
    // After the reset a is type 0 and b is type 1, the first column of the golden table.
    const int32_t a = ParticleType_Create(), b = ParticleType_Create();
    ParticleType_SetShape(a, 1);
    ParticleType_SetSize(a, 0.5f, 1.0f, -0.01f, 0.1f);
    ParticleType_SetSpeed(a, 1.0f, 3.0f, -0.02f, 0.5f);
    ParticleType_SetDirection(a, 0.0f, 360.0f, 1.0f, 10.0f);
    ParticleType_SetGravity(a, 0.1f, 270.0f);
    ParticleType_SetOrientation(a, 0.0f, 90.0f, 2.0f, 5.0f, false);
    // Each particle of a gets one blend of the two colours: the first golden row has c5003a, where
    // C5 + 3A = FF.
    ParticleType_SetColourMix(a, 0x0000FF, 0xFF0000);
    // From 1 through 0.5 to 0 is a straight line, so alpha is 1 - age / life: the first golden
    // row, age 10 of life 11, has 1/11 = 0.091.
    ParticleType_SetAlpha3(a, 1.0f, 0.5f, 0.0f);
    ParticleType_SetLife(a, 5, 12);
    ParticleType_SetDeath(a, 2, b);
    // A negative number is a chance: about one update in three makes one b. The positive 2 for
    // death above makes exactly two.
    ParticleType_SetStep(a, -3, b);
    ParticleType_SetLife(b, 3, 4);
    ParticleType_SetSpeed(b, 2.0f, 2.0f, 0.0f, 0.0f);
    ParticleType_SetDirection(b, 45.0f, 135.0f, 0.0f, 0.0f);
    // With life 3, age 1 is a third of the way through life and so two thirds of the way from the
    // first colour to the second: FFFFFF to 00FFFF gives 55ffff. Age 2 is a third of the way from
    // the second to the third: 00aaaa. Both stand in the golden rows of type 1.
    ParticleType_SetColour3(b, 0xFFFFFF, 0x00FFFF, 0x000000);
    ParticleType_SetAlpha2(b, 1.0f, 0.0f);

    const int32_t s = ParticleSystem_Create(-1, true);
    const int32_t stream = ParticleEmitter_Create(s), burst = ParticleEmitter_Create(s);
    // The region is given as xMin, xMax, yMin, yMax, here x 100..200 and y 50..150, not as two
    // corner points.
    ParticleEmitter_SetRegion(s, stream, 100, 200, 50, 150, PS_SHAPE_ELLIPSE, PS_DISTR_GAUSSIAN);
    // The stream adds its three after the update has aged the existing particles, so the table
    // ends with three rows of age 0.
    ParticleEmitter_SetStream(s, stream, a, 3);
    ParticleEmitter_SetRegion(s, burst, 0, 40, 0, 40, PS_SHAPE_DIAMOND, PS_DISTR_INVGAUSSIAN);
    // The burst acts at once, before the first update, so its particles can reach age 10. One is
    // left, in the first golden row; the stream's oldest has age 9.
    ParticleEmitter_Burst(s, burst, a, 5);
    // These four have died by the tenth update. The rows near (329, 223) are their children of
    // type b, which show b's own colours and not the given green.
    ParticleSystem_CreateParticlesColour(s, 320, 240, a, 0x00FF00, 4);
    for (int i = 0; i < 10; ++i)
        ParticleSystem_Update(s);
    return Snapshot(s);
}

} // namespace

TEST_F(Particles, TenUpdatesFromSeedZeroMatchTheGoldenTable) {
    const std::string first = TenUpdatesOfTheSeededSystem();
    // The comparison is of the whole text, so it also fixes the order of the particles and of the
    // random draws: one draw more or less shifts the values that follow it.
    EXPECT_EQ(first, kGoldenAfterTenUpdates);
    // The second run must not depend on what the first left in the tables or the random sequence.
    EXPECT_EQ(TenUpdatesOfTheSeededSystem(), first);
}

TEST_F(Particles, AParticleOfLifeHundredIsRemovedInTheUpdateItsAgeReachesHundred) {
    // No life is set, so this rests on a new type's default life of 100.
    const int32_t t = ParticleType_Create();
    const int32_t s = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(s, 0, 0, t, 1);
    for (int i = 0; i < 99; ++i)
        ParticleSystem_Update(s);
    ASSERT_EQ(ParticleSystem_CountParticles(s), 1);
    EXPECT_EQ(At(s, 0).age, 99);
    ParticleSystem_Update(s);
    EXPECT_EQ(ParticleSystem_CountParticles(s), 0);
}

TEST_F(Particles, DeathAndStepSpawningAndTheirRefusals) {
    const int32_t parent = ParticleType_Create(), child = ParticleType_Create();
    const int32_t s = ParticleSystem_Create(-1, true);
    // Equal bounds take chance out of the life: the parent dies in the third update.
    ParticleType_SetLife(parent, 3, 3);
    ParticleType_SetDeath(parent, 4, child);
    ParticleSystem_CreateParticles(s, 10, 20, parent, 1);
    for (int i = 0; i < 3; ++i)
        ParticleSystem_Update(s);
    // The dying particle's four children were born where it died and aged
    // in the same loop.
    ASSERT_EQ(ParticleSystem_CountParticles(s), 4);
    EXPECT_EQ(At(s, 0).type, child);
    EXPECT_EQ(At(s, 0).age, 1);
    EXPECT_EQ(At(s, 0).x, 10.0f);

    // Step number -4: one child in about a quarter of the steps.
    ParticleSystem_ClearParticles(s);
    // The parents must outlive the 40 updates, because the count below subtracts a fixed 100 for
    // them.
    ParticleType_SetLife(parent, 100000, 100000);
    ParticleType_SetDeath(parent, 0, child);
    ParticleType_SetStep(parent, -4, child);
    // With life 2 a child is counted once: it has age 1 after the update that made it and is gone
    // after the next. A longer life would count it twice.
    ParticleType_SetLife(child, 2, 2);
    ParticleSystem_CreateParticles(s, 0, 0, parent, 100);
    int32_t spawned = 0;
    for (int i = 0; i < 40; ++i) {
        ParticleSystem_Update(s);
        // Children are visited by the loop that made them (age 1) and die in
        // the next update: the count holds this update's children.
        spawned += ParticleSystem_CountParticles(s) - 100;
    }
    // 100 parents over 40 updates make 4000 chances, so about 1000 children are expected and 880
    // to 1120 pass.
    EXPECT_NEAR(spawned / 4000.0, 0.25, 0.03);

    // The same type as its own step type: nothing, and the error every step.
    ParticleSystem_ClearParticles(s);
    ParticleType_SetStep(parent, -4, parent);
    ParticleSystem_CreateParticles(s, 0, 0, parent, 1);
    int reports = 0;
    for (int i = 0; i < 5; ++i) {
        const std::string report = valuetest::ErrorReportOf([&] { ParticleSystem_Update(s); });
        if (report.find("Error: a particle cannot spawn another of the same type") != std::string::npos)
            ++reports;
    }
    EXPECT_EQ(reports, 5);
    EXPECT_EQ(ParticleSystem_CountParticles(s), 1);
    // The chance of a negative step number is drawn before the type is
    // refused, so the refusal takes one number from the sequence as any
    // other such step does.
    Random_SetSeed(7);
    (void)Random_Real(1.0);
    // This is the second number of the sequence from seed 7. The update below must leave the
    // sequence at the same place, which holds only if it draws exactly one number.
    const double afterOneDraw = Random_Real(1.0);
    Random_SetSeed(7);
    (void)valuetest::ErrorReportOf([&] { ParticleSystem_Update(s); });
    EXPECT_EQ(Random_Real(1.0), afterOneDraw);
}

TEST_F(Particles, TypesThatSpawnEachOtherForEverStopAtTheSpawnBudget) {
    const int32_t a = ParticleType_Create(), b = ParticleType_Create();
    ParticleType_SetLife(a, 1, 1);
    ParticleType_SetLife(b, 1, 1);
    // Each type dies at age 1 and leaves one of the other. Newborns are visited in the same loop,
    // so without a limit the first update would never end.
    ParticleType_SetDeath(a, 1, b);
    ParticleType_SetDeath(b, 1, a);
    const int32_t s = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(s, 0, 0, a, 1);
    ParticleSystem_Update(s);
    // Once spawning stops, the last particle dies without a successor and the loop runs out, so
    // none is left over.
    EXPECT_EQ(ParticleSystem_CountParticles(s), 0);
    EXPECT_NE(console.text.find("spawning stops"), std::string::npos);
}

TEST_F(Particles, EmitterShapesAndDistributions) {
    const int32_t t = ParticleType_Create();
    const int32_t s = ParticleSystem_Create(-1, true);
    const int32_t e = ParticleEmitter_Create(s);
    struct Case {
        int32_t shape, distribution;
    };
    for (const Case c :
         {Case{PS_SHAPE_ELLIPSE, PS_DISTR_LINEAR}, Case{PS_SHAPE_ELLIPSE, PS_DISTR_INVGAUSSIAN},
          Case{PS_SHAPE_DIAMOND, PS_DISTR_GAUSSIAN}, Case{PS_SHAPE_LINE, PS_DISTR_LINEAR}}) {
        ParticleSystem_ClearParticles(s);
        ParticleEmitter_SetRegion(s, e, 100, 300, 50, 100, c.shape, c.distribution);
        ParticleEmitter_Burst(s, e, t, 2000);
        ASSERT_EQ(ParticleSystem_CountParticles(s), 2000);
        for (const Particle& p : ParticleSystem_Get(s)->particles) {
            // Position is scaled to the unit square, so one check serves for a region of unequal
            // sides: (200, 75) becomes (0.5, 0.5). No update runs between burst and check, so
            // these are the places of birth.
            const float u = (p.x - 100) / 200, v = (p.y - 50) / 50;
            if (c.shape == PS_SHAPE_ELLIPSE) {
                // In the unit square the ellipse is a circle of radius 0.5, whose square is 0.25;
                // the rest allows for rounding.
                ASSERT_LE((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f), 0.25001f);
            } else if (c.shape == PS_SHAPE_DIAMOND) {
                ASSERT_LE(std::fabs(u - 0.5f) + std::fabs(v - 0.5f), 0.50001f);
            } else {
                // The line runs from (xMin, yMin) to (xMax, yMax), so both shares are equal: x =
                // 150 goes with y = 62.5, both 0.25.
                ASSERT_NEAR(u, v, 1e-4f);
            }
        }
    }
    // The inverse gaussian gathers particles near the edges: few lie in the
    // middle third of both axes, where a uniform rectangle puts a ninth.
    auto middleShare = [&](int32_t distribution) {
        ParticleSystem_ClearParticles(s);
        // Sides of 90 put the middle third at 30..60 on both axes, the bounds tested below.
        ParticleEmitter_SetRegion(s, e, 0, 90, 0, 90, PS_SHAPE_RECTANGLE, distribution);
        ParticleEmitter_Burst(s, e, t, 3000);
        int inMiddle = 0;
        for (const Particle& p : ParticleSystem_Get(s)->particles)
            if (p.x > 30 && p.x < 60 && p.y > 30 && p.y < 60) ++inMiddle;
        return inMiddle / 3000.0;
    };
    // A uniform spread puts about 333 of the 3000 in the middle. The inverse gaussian must stay
    // under 120 and the gaussian must pass 900.
    EXPECT_NEAR(middleShare(PS_DISTR_LINEAR), 1.0 / 9.0, 0.02);
    EXPECT_LT(middleShare(PS_DISTR_INVGAUSSIAN), 0.04);
    EXPECT_GT(middleShare(PS_DISTR_GAUSSIAN), 0.3);
}

TEST_F(Particles, AStreamOfMinusTenMakesOneParticleInAboutTenSteps) {
    const int32_t t = ParticleType_Create();
    // Nothing may die during the test, so that the count equals the number of particles made.
    ParticleType_SetLife(t, 100000, 100000);
    const int32_t s = ParticleSystem_Create(-1, true);
    const int32_t e = ParticleEmitter_Create(s);
    ParticleEmitter_SetStream(s, e, t, -10);
    for (int i = 0; i < 3000; ++i)
        ParticleSystem_Update(s);
    // About 300 particles are expected from 3000 updates; 240 to 360 pass.
    EXPECT_NEAR(ParticleSystem_CountParticles(s) / 3000.0, 0.1, 0.02);
    // A stream of a destroyed emitter stops.
    ParticleEmitter_Destroy(s, e);
    const int32_t before = ParticleSystem_CountParticles(s);
    // A stream still running would add about ten in 100 updates, and no particle is old enough to
    // die and hide it.
    for (int i = 0; i < 100; ++i)
        ParticleSystem_Update(s);
    EXPECT_EQ(ParticleSystem_CountParticles(s), before);
}

TEST_F(Particles, AGivenColourStaysForOneAndRandomColourTypesAndIsReplacedForTwoAndThree) {
    const int32_t s = ParticleSystem_Create(-1, true);
    struct Case {
        void (*set)(int32_t type);
        bool kept;
    };
    const Case cases[] = {
        {[](int32_t t) { ParticleType_SetColour1(t, 0x0000FF); }, true},
        {[](int32_t t) { ParticleType_SetColourRGB(t, 0, 255, 0, 255, 0, 255); }, true},
        {[](int32_t t) { ParticleType_SetColourHSV(t, 0, 255, 0, 255, 0, 255); }, true},
        {[](int32_t t) { ParticleType_SetColourMix(t, 0x0000FF, 0x00FF00); }, true},
        {[](int32_t t) { ParticleType_SetColour2(t, 0x0000FF, 0x00FF00); }, false},
        {[](int32_t t) { ParticleType_SetColour3(t, 0x0000FF, 0x00FF00, 0xFF0000); }, false},
    };
    // The tables start empty, so the type index in a failure message is also the index of the
    // case.
    for (const Case& c : cases) {
        const int32_t t = ParticleType_Create();
        c.set(t);
        ParticleSystem_ClearParticles(s);
        ParticleSystem_CreateParticlesColour(s, 0, 0, t, 0x123456, 1);
        // The given colour holds at creation in all the modes; only the first update separates
        // them, when two- and three-colour types work the colour out from age again.
        EXPECT_EQ(At(s, 0).colour, 0x123456);
        ParticleSystem_Update(s);
        EXPECT_EQ(At(s, 0).colour == 0x123456, c.kept) << "type " << t;
    }
}

TEST_F(Particles, GravityTurnsAStillParticleDownwardsEverFaster) {
    const int32_t t = ParticleType_Create();
    ParticleType_SetGravity(t, 0.5f, 270.0f);
    const int32_t s = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(s, 0, 0, t, 1);
    float lastY = 0.0f, lastStep = 0.0f;
    for (int i = 0; i < 5; ++i) {
        ParticleSystem_Update(s);
        const Particle& p = At(s, 0);
        EXPECT_NEAR(p.direction, 270.0f, 1e-3f);
        // Gravity adds 0.5 to the speed in each update while the direction stays the same: 0.5,
        // 1.0, up to 2.5 after the fifth.
        EXPECT_NEAR(p.speed, 0.5f * static_cast<float>(i + 1), 1e-4f);
        // y grows downwards and direction 270 points there. Starting from a last step of 0, the
        // first move must already be down and each later one longer.
        EXPECT_GT(p.y - lastY, lastStep);
        lastStep = p.y - lastY;
        lastY = p.y;
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    }
}

TEST_F(Particles, SlotsOfTablesAndEmittersAreReusedAndMissingIndicesIgnored) {
    const int32_t s0 = ParticleSystem_Create(-1, true), s1 = ParticleSystem_Create(-1, true);
    EXPECT_EQ(s1, 1);
    ParticleSystem_Destroy(s0);
    // The freed slot 0 is given out again before the table grows, so an index kept after its
    // system is destroyed may come to name another system.
    EXPECT_EQ(ParticleSystem_Create(-1, true), 0);
    EXPECT_EQ(ParticleSystem_Count(), 2);

    const int32_t e0 = ParticleEmitter_Create(s1), e1 = ParticleEmitter_Create(s1);
    EXPECT_EQ(e1, 1);
    ParticleEmitter_Destroy(s1, e0);
    EXPECT_FALSE(ParticleEmitter_Exists(s1, e0));
    EXPECT_EQ(ParticleEmitter_CountInUse(), 1);
    EXPECT_EQ(ParticleEmitter_Create(s1), e0);
    // There is no system 7, so no emitter is made and the answer is -1.
    EXPECT_EQ(ParticleEmitter_Create(7), -1);
    ParticleEmitter_DestroyAll(s1);
    EXPECT_EQ(ParticleEmitter_CountInUse(), 0);

    // The messages of creation and streams, on the runner console.
    ParticleSystem_CreateParticles(9, 0, 0, 0, 1);
    // The system is there and type 42 is not, so this reaches the second check; the call before it
    // stops at the first.
    ParticleSystem_CreateParticles(s1, 0, 0, 42, 1);
    ParticleSystem_CreateParticlesColour(9, 0, 0, 0, 0xFF, 1);
    ParticleSystem_CreateParticlesColour(s1, 0, 0, 42, 0xFF, 1);
    ParticleEmitter_SetStream(9, 0, 0, 1);
    ParticleEmitter_SetStream(s1, 3, 0, 1);
    // Comparing the whole text shows one message for each call, in call order. The colour variant
    // reports under the same name as the plain one.
    EXPECT_EQ(runnerConsole.text, "part_particles_create :: particle system does not exist!\n"
                                  "part_particles_create :: particle type does not exist!\n"
                                  "part_particles_create :: particle system does not exist!\n"
                                  "part_particles_create :: particle type does not exist!\n"
                                  "part_emitter_stream :: particle system does not exist!\n"
                                  "part_emitter_stream :: specified emitter does not exist\n");
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(ParticleSystem_CountParticles(9), 0);
}

TEST_F(Particles, TheFirstColourOfEachModeWithItsRangesClamped) {
    const int32_t s = ParticleSystem_Create(-1, true);
    struct Case {
        void (*set)(int32_t type);
        int32_t colour;
    };
    // Equal bounds make the random modes exact: 10, 20, 255 gives 0xFF140A, with red in the low
    // byte. In the HSV case saturation -9 becomes 0 and value 300 becomes 255, which is white
    // whatever the hue.
    const Case cases[] = {
        {[](int32_t t) { ParticleType_SetColour2(t, 0x0000FF, 0x00FF00); }, 0x0000FF},
        {[](int32_t t) { ParticleType_SetColour3(t, 0x00FF00, 0, 0); }, 0x00FF00},
        {[](int32_t t) { ParticleType_SetColourRGB(t, 10, 10, 20, 20, 255, 255); },
         10 + 20 * 256 + 255 * 65536},
        // Hue, saturation and value are clamped to 0..255 before conversion.
        {[](int32_t t) { ParticleType_SetColourHSV(t, -50, -50, -9, -9, 300, 300); }, 0xFFFFFF},
        {[](int32_t t) { ParticleType_SetColourMix(t, 0x0000FF, 0x0000FF); }, 0x0000FF},
    };
    for (const Case& c : cases) {
        const int32_t t = ParticleType_Create();
        c.set(t);
        ParticleSystem_ClearParticles(s);
        ParticleSystem_CreateParticles(s, 0, 0, t, 1);
        // The colour is read before any update, so it is the starting one, not yet blended by age.
        EXPECT_EQ(At(s, 0).colour, c.colour) << "type " << t;
    }
    // A region on an emitter not in use is ignored; a stream is stored.
    const int32_t e = ParticleEmitter_Create(s);
    ParticleEmitter_Destroy(s, e);
    ParticleEmitter_SetRegion(s, e, 1, 2, 3, 4, PS_SHAPE_LINE, PS_DISTR_GAUSSIAN);
    ParticleEmitter_SetStream(s, e, 0, 5);
    // Destroying the emitter leaves its slot in the array, so it can still be read here. Had the
    // region been stored, xMax would be 2.
    EXPECT_EQ(ParticleSystem_Get(s)->emitters[0].xMax, 0.0f);
    EXPECT_EQ(ParticleSystem_Get(s)->emitters[0].streamNumber, 5);
}
