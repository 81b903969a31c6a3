// The explosions: the sequence of blasts, sparks and sounds of an ordinary
// and a big explosion step by step, held by a pause; the white flash that
// opens, fades and shakes the screen; the boss defeat ring's course, its
// freeze and the surfaces it owns.
#include <map>

#include "EffectFixture.h"

namespace {

using vsl::Real;

// Fixture for the bomb maker, the flash and the ring. The maker is checked through Sequence, which
// runs it to its end and lets Note drain the logs into one line of text per step; the flash and
// the ring are checked through their fields and the drawing and surface calls logged in
// PrepareEnemies.
class Explosions : public EffectTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"draw_rectangle", "draw_set_alpha", "surface_create", "surface_free", "draw_surface",
                       "draw_circle"});
    }

    // One line per step of the maker: what it made ("bomb", "particle" ...,
    // in order), "sound" for a blast-sound request, the sounds it played,
    // "end" in the step it went. Steps are counted from 1; the Create's
    // line is step 0.
    std::map<int32_t, std::string> Sequence(bool big, int32_t pauseAt = 0, int32_t pauseFor = 0) {
        game.LogInstances({});
        game.instanceLog.clear();
        game.calls.clear();
        Put(n.audio, "loop_audio_16", 0);
        std::map<int32_t, std::string> lines;
        CInstance* maker = Make(obj_bomb_maker, 320, 180);
        const int32_t id = maker->id;
        if (big) Put(maker, "is_big", 1);
        Note(lines, 0);
        for (int32_t step = 1; step <= 40 && Alive(id); ++step) {
            if (step == pauseAt) {
                // Paused runs pauseFor + 1 frames before the first Note below, which drains the
                // log. Anything made while held would therefore show on the line of pauseAt, where
                // no expected sequence has one.
                Paused(pauseFor);
                for (int32_t skipped = 0; skipped <= pauseFor; ++skipped)
                    Note(lines, step + skipped);
                // With pauseAt 5 and pauseFor 6 the frames were steps 5 to 11; this sets step to
                // 11 and the loop goes on at 12.
                step += pauseFor;
                if (!Alive(id)) break;
            } else {
                game.Frame();
                Note(lines, step);
            }
            if (!Alive(id)) lines[step] += "end";
        }
        return lines;
    }
    // Turns what was logged since the last call into text and empties the logs, so it must run
    // once after every frame that is to have its own line. The order within a line is fixed
    // (instances, sound request, played sounds), whatever order the step did them in.
    void Note(std::map<int32_t, std::string>& lines, int32_t step) {
        std::string line;
        for (const auto& r : game.instanceLog)
            if (r.created && r.object != "bomb_maker") line += r.object + " ";
        game.instanceLog.clear();
        // The request is a flag on the audio manager that stays set until cleared, so it is put
        // back to 0 for the next step to show its own.
        if (Of(n.audio, "loop_audio_16") == 1) line += "sound ";
        Put(n.audio, "loop_audio_16", 0);
        for (const std::string& call : game.TakeCalls("audio_play_sound"))
            line += call + " ";
        game.calls.clear();
        // A quiet step gets no entry at all; the tests compare whole maps, and an empty entry
        // would make them unequal.
        if (!line.empty()) lines[step] += line;
    }
    // Each word ends in a space, as in the lines that Note builds.
    static std::string Repeat(const char* what, int32_t times) {
        std::string out;
        for (int32_t i = 0; i < times; ++i)
            out += std::string(what) + " ";
        return out;
    }
};

TEST_F(Explosions, AnOrdinaryExplosionMakesEightBlastsEverySecondStep) {
    const std::string sparks = Repeat("particle", 3);
    const std::map<int32_t, std::string> want = {
        {0, sparks},   {2, "bomb sound "}, {4, "bomb "},        {6, "bomb "},     {8, "bomb "},
        {10, "bomb "}, {12, "bomb "},      {14, "bomb sound "}, {16, "bomb end"},
    };
    // Eight blasts at steps 2, 4 ... 16, with the sound asked for at the first and the seventh;
    // the maker goes in the step of its last blast.
    EXPECT_EQ(Sequence(false), want);
}

TEST_F(Explosions, ABigExplosionMakesTwentyOneLargeBlastsTwoSoundsAndSixSparks) {
    const std::string blasts = Repeat("big_bomb", 3);
    const std::map<int32_t, std::string> want = {
        {0, Repeat("particle", 3)},
        {1, Repeat("particle", 6) + "audio_play_sound(139,10,0) audio_play_sound(19,10,0) "},
        {2, blasts + "sound "},
        {4, blasts},
        {6, blasts},
        {8, blasts},
        {10, blasts},
        {12, blasts},
        {14, blasts + "sound end"},
    };
    // Seven spawns of three, steps 2 to 14, give the 21 blasts.
    EXPECT_EQ(Sequence(true), want);
    EXPECT_EQ(game.InstancesOf("bomb").size(), 0u);
}

TEST_F(Explosions, BlastsLandWithinTheirAreas) {
    game.LogInstances({});
    const int32_t ordinary = Make(obj_bomb_maker, 320, 180)->id;
    // Both makers run at once; their blasts are told apart by object name, so each is held to its
    // own maker's centre.
    CInstance* big = Make(obj_bomb_maker, 1000, 180);
    const int32_t bigId = big->id;
    Put(big, "is_big", 1);
    // The ordinary maker's full life; the big one is gone after 14.
    game.Frames(16);
    for (const auto& r : game.instanceLog) {
        if (!r.created) continue;
        if (r.object == "bomb") {
            EXPECT_GE(r.x, 320 - 32);
            EXPECT_LT(r.x, 320 + 32);
            EXPECT_GE(r.y, 180 - 32);
            EXPECT_LT(r.y, 180 + 32);
            EXPECT_EQ(r.depth, -50);
        }
        if (r.object == "big_bomb") {
            EXPECT_LE(std::fabs(r.x - 1000), 128);
            EXPECT_LE(std::fabs(r.y - 180), 96);
            EXPECT_EQ(r.depth, -50);
        }
    }
    EXPECT_FALSE(Alive(ordinary));
    EXPECT_FALSE(Alive(bigId));
}

TEST_F(Explosions, APauseBetweenSpawnsDelaysTheRestByItsLength) {
    // Paused from step 5 for 6 steps: steps 5-10 stand, the resume step 11
    // counts as step 5 did.
    const std::map<int32_t, std::string> want = {
        {0, Repeat("particle", 3)},
        {2, "bomb sound "},
        {4, "bomb "},
        {12, "bomb "},
        {14, "bomb "},
        {16, "bomb "},
        {18, "bomb "},
        {20, "bomb sound "},
        {22, "bomb end"},
    };
    // Everything after the pause moves by its 6 steps: the blast of step 6 comes at 12 and the
    // last, of step 16, at 22.
    EXPECT_EQ(Sequence(false, 5, 6), want);
}

TEST_F(Explosions, NoSparksWhenEffectsAreTurnedDownOrSixteenAreAbout) {
    game.SetGlobal("graphic_level", Real(1));
    std::map<int32_t, std::string> lines = Sequence(true);
    // Indexing a step without an entry gives an empty string, so this means that nothing was
    // noted.
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "audio_play_sound(139,10,0) audio_play_sound(19,10,0) ");
    game.SetGlobal("graphic_level", Real(0));
    for (int32_t i = 0; i < 16; ++i)
        Make(obj_particle, 600, 300);
    lines = Sequence(true);
    EXPECT_EQ(lines[0], "") << "the Create's limit";
    EXPECT_EQ(lines[1], Repeat("particle", 6) + "audio_play_sound(139,10,0) audio_play_sound(19,10,0) ")
        << "the first step has none";
}

TEST_F(Explosions, IsBigSetLaterSwitchesTheRestAndItsFirstBigStepSounds) {
    game.LogInstances({});
    CInstance* maker = Make(obj_bomb_maker, 320, 180);
    game.Frames(3); // one `bomb` at step 2
    Put(maker, "is_big", 1);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(game.TakeCalls("audio_play_sound"),
              (std::vector<std::string>{"audio_play_sound(139,10,0)", "audio_play_sound(19,10,0)"}));
    // More than enough for the maker to end: the spawn count carries on from the one blast already
    // made, and a big maker stops at its seventh spawn, in step 14.
    game.Frames(20);
    EXPECT_EQ(Logged("bomb", true), 1);
    EXPECT_EQ(Logged("big_bomb", true), 18) << "spawns 2 to 7, three at a time";
}

TEST_F(Explosions, TheFlashOpensWidensFadesAndShakesTheScreenTenNineDownToNothing) {
    CInstance* flash = Make(obj_hyper_bomb, 320, 180, -500);
    const int32_t id = flash->id;
    std::vector<double> shakes;
    std::vector<std::string> alphas;
    int32_t drawn = 0, last = 0;
    for (int32_t step = 1; step <= 130 && Alive(id); ++step) {
        // Cleared before every frame, so a value found afterwards was asked for in that frame.
        Put(n.scroll, "vertical_shake", 0);
        game.calls.clear();
        game.Frame();
        if (const double shake = Of(n.scroll, "vertical_shake"); shake != 0) shakes.push_back(shake);
        if (!Calls("draw_rectangle").empty()) {
            ++drawn;
            last = step;
            // Overwritten in every drawn step, so after the loop it holds the calls of the last
            // one: the flash's own alpha, then the reset to 1.
            alphas = Calls("draw_set_alpha");
        }
        if (step == 9) {
            // It opens by 10 a step, 9 x 10 here.
            EXPECT_EQ(Of(flash, "yscale"), 90);
        }
        if (step == 25) {
            EXPECT_EQ(Of(flash, "xscale"), 90);
            // The rectangle reaches 322 either side of the flash's x 320 and 360 either side of
            // its y 180.
            EXPECT_EQ(Calls("draw_rectangle")[0], "draw_rectangle(-2,-180,642,540,0)") << "the whole view";
        }
    }
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(drawn, 125) << "drawn in every step but the one that ends it";
    EXPECT_EQ(last, 125);
    EXPECT_EQ(alphas, (std::vector<std::string>{"draw_set_alpha(0)", "draw_set_alpha(1)"}))
        << "last drawn at 0";
    EXPECT_EQ(shakes, (std::vector<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}))
        << "then shakes of 0 ask for none";
}

TEST_F(Explosions, TheFlashRunsThroughAPause) {
    Hold(n.input, 1, 1, 0);
    game.Frame();
    game.calls.clear();
    // Made after the pause has begun and with no release, so all three frames below are paused
    // ones.
    CInstance* flash = Make(obj_hyper_bomb, 320, 180, -500);
    game.Frames(3);
    EXPECT_EQ(Of(flash, "yscale"), 30) << "it opens while the game is paused";
    EXPECT_EQ(Calls("draw_rectangle").size(), 3u);
}

TEST_F(Explosions, TheRingLivesFortyAdvancingStepsAndStandsStillWhileHeld) {
    CInstance* ring = Make(obj_boss_destroy_ring, 320, 180, -100);
    const int32_t id = ring->id;
    game.Frames(19);
    Paused(3);      // three steps held, the fourth advances
    TimeStopped(2); // two held, the third advances
    // The ring grows by 0.5 in each advancing step: 19, then one for each of the two releases,
    // makes 21.
    EXPECT_EQ(Of(ring, "ring"), 0.5 * 21);
    game.Frames(40 - 21);
    ASSERT_TRUE(Alive(id));
    // After 40 advancing steps it is exactly 20, and only a value above that ends it; the next
    // step would give 20.5.
    EXPECT_EQ(Of(ring, "ring"), 20) << "not above 20: it lives on";
    game.calls.clear();
    game.Frame();
    EXPECT_FALSE(Alive(id)) << "its 41st advancing step";
    EXPECT_TRUE(Calls("draw_surface").empty()) << "not drawn again";
}

TEST_F(Explosions, TheRingPaintsItsDiscsIntoItsSurfaceAndAddsThemOntoTheScene) {
    CInstance* ring = Make(obj_boss_destroy_ring, 320, 180, -100);
    game.Frames(24); // ring 12
    game.calls.clear();
    game.Frame(); // ring 12.5
    // At ring 12.5 the radii are 11, 10 and 4 times its value, all about the surface's point (256,
    // 256).
    EXPECT_EQ(Calls("draw_circle"),
              (std::vector<std::string>{"draw_circle(256,256,137.5,0)", "draw_circle(256,256,137.5,1)",
                                        "draw_circle(256,256,125,0)", "draw_circle(256,256,50,0)"}));
    ASSERT_EQ(Calls("draw_surface").size(), 1u);
    // The surface is placed so that this point falls on the ring's position: 320 - 256 = 64 and
    // 180 - 256 = -76.
    EXPECT_EQ(Calls("draw_surface")[0],
              "draw_surface(" + std::to_string(static_cast<int>(Of(ring, "boss_ring"))) + ",64,-76)");
}

TEST_F(Explosions, TwoRingsOwnTwoSurfacesEachFreedOnceWhenItEnds) {
    // The log is not cleared again in this test, so the counts below cover both rings from
    // creation to end.
    game.calls.clear();
    CInstance* first = Make(obj_boss_destroy_ring, 200, 180, -100);
    game.Frames(10);
    CInstance* second = Make(obj_boss_destroy_ring, 400, 180, -100);
    // No frame runs between making the second ring and reading its surface, so the surface has to
    // exist as soon as the ring does.
    const double a = Of(first, "boss_ring"), b = Of(second, "boss_ring");
    EXPECT_NE(a, b);
    EXPECT_EQ(Calls("surface_create").size(), 2u);
    // Long enough for both: the first has 10 steps behind it and ends in the 31st of these frames,
    // the second in the 41st, which gives the order of the frees.
    game.Frames(60);
    EXPECT_TRUE(Calls("surface_create").size() == 2u) << "no surface lost, none made again";
    const std::string freeA = "surface_free(" + std::to_string(static_cast<int>(a)) + ")";
    const std::string freeB = "surface_free(" + std::to_string(static_cast<int>(b)) + ")";
    EXPECT_EQ(Calls("surface_free"), (std::vector<std::string>{freeA, freeB}));
    EXPECT_FALSE(vsl::Truthy(B("surface_exists", {Real(a)})));
    EXPECT_FALSE(vsl::Truthy(B("surface_exists", {Real(b)})));
}

} // namespace
