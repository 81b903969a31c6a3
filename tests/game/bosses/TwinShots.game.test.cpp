// What the twins' attacks make (the tornado, the orbiting shot, the wind
// wake, the ground flame, the fire shot) and their magic circles, each made
// on its own as its twin makes it, on the twins' arena (TwinFixture.h).
#include <cmath>
#include <string>
#include <vector>

#include "../enemies/EnemyPicture.h"
#include "TwinFixture.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using vsl::Real;

constexpr double kStand = TwinTest::kGround - 1; // standing on the floor
// Colours are packed as red + green * 256 + blue * 65536, the order in which image_blend holds
// them, so the pale blue is red 169, green 197, blue 255.
constexpr double kPaleBlue = 169 + 197 * 256 + 255 * 65536, kOrange = 255 + 148 * 256 + 53 * 65536;

class TwinShots : public TwinTest {
public:
    // This has to be false before PrepareBoss runs, since that is where the five shot objects are
    // held inert while the flag is true. Held inert, they would not move or burst and the tests
    // below would have nothing to measure.
    TwinShots() { m_shotsInert = false; }

    // The effects made since the log's entry `from`, by sprite.
    std::vector<CInstance*> EffectsSince(size_t from) {
        // Effects come back in the order they were made, which the tests comparing lists of
        // sprites rely on. One made and already gone again is left out, so the pointers are good
        // only until the next frame or destruction.
        std::vector<CInstance*> out;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.created && r.object == "total_effect_ob" && Alive(r.id)) out.push_back(game.Find(r.id));
        return out;
    }
    // The whole logged call is compared, priority and loop flag included: sound 33 counts only as
    // "audio_play_sound(33,10,0)".
    int32_t Count(const std::vector<std::string>& sounds, double sound) {
        int32_t n = 0;
        for (const std::string& s : sounds)
            n += s == Sound(sound) ? 1 : 0;
        return n;
    }
};

TEST_F(TwinShots, ARunningTornadoRisesHarmlessFor26StepsThenGoesWhenItFirstPassesTheBand) {
    // The band is the view's left edge - 320 to its right edge + 320 (6080 - 320, 6720 + 320).
    for (const double velo : {4.0, -4.0}) {
        SCOPED_TRACE(velo);
        // Both starts lie 140 pixels inside their edge, a multiple of the 4 pixel stride. The 35th
        // running step therefore lands exactly on 7040 (or 5760), which does not yet count as
        // past, and the 36th reaches 7044 (or 5756).
        const double x0 = velo > 0 ? 6900 : 5900;
        CInstance* t = Spawn(obj_NSenemy_0_051, x0, kStand);
        Put(t, "x_velo", velo);
        // The id is kept because the tornado is gone by the end, when its pointer could no longer
        // be read.
        const int32_t id = t->id;
        for (int32_t step = 1; step <= 25; ++step) {
            game.Frame();
            ASSERT_EQ(Of(t, "invincible"), 2) << step;
        }
        game.Frame();
        EXPECT_EQ(Of(t, "invincible"), 3) << "harmful from the 26th step";
        // This frame has already used up the first running step, so the life counted from here is
        // 36 - 1 = 35.
        EXPECT_EQ(Of(t, "x"), x0 + velo) << "it runs in the step it stops rising";
        // Past 7040 (or below 5760) first at x0 +- 144, the 36th running step.
        EXPECT_EQ(LifeOf(id, 100), 35);
    }
}

TEST_F(TwinShots, ATornadoFalls6PixelsAStepAndClimbsOutOfTheFloorBy5) {
    // The last entries show that neither movement overshoots. From 12 deep the climb gives 7, then
    // 2, then 0 rather than -3; from 3 deep the first step already stops at 0. The repeated 0
    // shows it then rests on the line.
    const struct {
        double depth; // below the standing line (negative: in the air)
        std::vector<double> ys;
    } kCases[] = {
        {-30, {-24, -18, -12, -6, 0, 0}},
        {3, {0, 0}},
        {12, {7, 2, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.depth);
        CInstance* t = Spawn(obj_NSenemy_0_051, 6400, kStand + c.depth);
        for (const double y : c.ys) {
            game.Frame();
            EXPECT_EQ(Of(t, "y"), kStand + y);
        }
        B("instance_destroy", {Real(t->id)});
    }
}

TEST_F(TwinShots, ABigTornadoCreepsAfterTheHeroineAndGoes60StepsAfterItsEnd) {
    PlayerAt(6300, kGround);
    CInstance* t = Spawn(obj_NSenemy_0_051, 6400, kStand);
    Put(t, "big_mode", 1);
    game.Frame();
    // The tornado moves before it pulls: it creeps from 6400 to 6399, so the heroine at 6300 is 99
    // away, not 100, and is drawn 99 * 0.015 = 1.485 pixels.
    EXPECT_EQ(Of(t, "x"), 6399);
    EXPECT_NEAR(Of(n.player, "_x"), 6300 + 99 * 0.015, 1e-9) << "its published place pulled";
    game.Frames(60);
    EXPECT_EQ(Of(t, "image_yscale"), 2 + 3);
    Put(t, "big_end", 1);
    EXPECT_EQ(LifeOf(t->id, 100), 60);
}

TEST_F(TwinShots, ARingOf32StaysEvenlySpacedAndTurnsFor40StepsOnly) {
    const double cx = 6400, cy = 3300;
    std::vector<CInstance*> ring;
    for (int32_t i = 0; i < 32; ++i) {
        CInstance* s = Spawn(obj_NSenemy_0_052, cx, cy);
        Put(s, "attribute", 0);
        // 32 shots at 11.25 degrees close the full circle of 360.
        Put(s, "set_dir", 11.25 * i);
        ring.push_back(s);
    }
    double turnedAt41 = 0;
    for (int32_t step = 1; step <= 60; ++step) {
        game.Frame();
        const double pos = Of(ring[0], "pos");
        for (int32_t i = 1; i < 32; ++i) {
            ASSERT_EQ(Of(ring[i], "pos"), pos) << step;
            // The plain difference is compared, without folding angles into 0 to 360. Wrapping
            // set_dir in the shot would break this as soon as one shot of the ring crossed the
            // limit before the others.
            ASSERT_NEAR(Of(ring[i], "set_dir") - Of(ring[0], "set_dir"), 11.25 * i, 1e-9) << step;
        }
        if (step == 41) turnedAt41 = Of(ring[0], "set_dir");
    }
    // Starting from 1, the speed must stand at 5 after 60 steps; one increase too many would give
    // 5.1.
    EXPECT_NEAR(Of(ring[0], "set_speed"), 1 + 40 * 0.1, 1e-9) << "40 increases, no 41st";
    EXPECT_NEAR(Of(ring[0], "set_dir"), turnedAt41, 1e-9) << "the line of flight fixed from the 41st step";
    EXPECT_EQ(Of(ring[5], "sprite_index"), 494);
}

TEST_F(TwinShots, AShotSolidAtItsFirstPositionBurstsAtOnceInItsElementsColour) {
    // Attributes 1 and 2 share sprite and colour, so only attri_number, checked below, tells them
    // apart.
    const struct {
        double attribute, sprite, blend;
    } kCases[] = {{0, 494, kPaleBlue}, {1, 493, kOrange}, {2, 493, kOrange}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.attribute);
        CInstance* flying = Spawn(obj_NSenemy_0_052, 6400, 3300);
        // Half a pixel above the floor, the shot meets solid ground in its first step, while its
        // partner at 3300 stays in the air to show the sprite in flight.
        CInstance* low = Spawn(obj_NSenemy_0_052, 6300, kGround - 0.5);
        for (CInstance* s : {flying, low}) {
            Put(s, "attribute", c.attribute);
            Put(s, "set_dir", 0); // straight down
        }
        const int32_t lowId = low->id;
        const size_t log = game.instanceLog.size();
        game.Frame();
        EXPECT_EQ(Of(flying, "sprite_index"), c.sprite);
        EXPECT_EQ(Of(flying, "attri_number"), c.attribute);
        EXPECT_FALSE(Alive(lowId));
        const std::vector<CInstance*> bursts = EffectsSince(log);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(Of(bursts[0], "sprite_index"), 423);
        EXPECT_EQ(Of(bursts[0], "image_blend"), c.blend);
        EXPECT_NEAR(Of(bursts[0], "y"), kGround - 0.5 + 0.99, 0.01) << "where it stands, 0.99 out";
        B("instance_destroy", {Real(flying->id)});
        B("instance_destroy", {Real(bursts[0]->id)});
    }
}

TEST_F(TwinShots, TheWakesFirstStepHasSparklesGustsShakeAndHowlAndItsPullIsCapped) {
    // The odd distances become round once the wake has crept 1 pixel nearer: 101 turns into 100
    // and pulls 2, that is 0.02 a pixel. At 301 the same rate would give 300 * 0.02 = 6, and at
    // -401 it would give -8, so both are cut to 4 pixels. The sign follows the side she stands on.
    const struct { double away, pulled; } kCases[] = {{301, 4}, {101, 2}, {-101, -2}, {-401, -4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.away);
        PlayerAt(6400 - c.away, kGround);
        // Cleared for each case, so that the 5 read below comes from this wake and not from the
        // one before.
        Put(n.scroll, "vertical_shake", 0);
        const size_t log = game.instanceLog.size(), calls = game.calls.size();
        CInstance* w = Spawn(obj_NSenemy_0_053, 6400, kGround);
        game.Frame();
        EXPECT_EQ(Of(w, "x"), 6400 - (c.away > 0 ? 1 : -1)) << "it creeps after her";
        EXPECT_EQ(Of(n.player, "_x"), 6400 - c.away + c.pulled);
        std::vector<double> sprites;
        for (CInstance* effect : EffectsSince(log))
            sprites.push_back(Of(effect, "sprite_index"));
        EXPECT_EQ(sprites, (std::vector<double>{433, 416, 411, 411}));
        EXPECT_EQ(Of(n.scroll, "vertical_shake"), 5);
        // The full list is compared, so an extra sound or a changed order fails too.
        EXPECT_EQ(SoundsSince(calls), (std::vector<std::string>{Sound(18), Sound(113)}));
        B("instance_destroy", {Real(w->id)});
    }
}

TEST_F(TwinShots, AWakeEnds90StepsAfterItsEndHarmlessMeanwhile) {
    CInstance* w = Spawn(obj_NSenemy_0_053, 6400, kGround);
    game.Frames(30);
    EXPECT_EQ(Of(w, "image_yscale"), 3);
    EXPECT_EQ(Of(w, "invincible"), 3);
    Put(w, "end_mode", 1);
    // This frame is the first of the 90, which leaves 89 to count below.
    game.Frame();
    EXPECT_EQ(Of(w, "invincible"), 2);
    EXPECT_EQ(LifeOf(w->id, 120), 89);
}

TEST_F(TwinShots, AGroundFlameWarnsFor50StepsThenBurnsFor58EachEruptionWithItsSounds) {
    std::vector<CInstance*> row;
    for (int32_t i = 0; i < 3; ++i)
        row.push_back(Spawn(obj_NSenemy_0_061, 6200 + 64 * i, kGround));
    EXPECT_EQ(Of(row[0], "enemy_atk"), 22);
    EXPECT_EQ(Of(row[0], "fire_atk"), 1);
    for (int32_t step = 1; step <= 50; ++step) {
        game.Frame();
        ASSERT_EQ(Of(row[1], "invincible"), 2) << step;
    }
    // Cleared after the warning, so the 1 read below must have been set in the 51st step, the
    // eruption itself.
    Put(n.audio, "loop_audio_15", 0);
    const size_t calls = game.calls.size();
    game.Frame();
    EXPECT_EQ(Of(row[1], "invincible"), 3);
    EXPECT_EQ(Count(SoundsSince(calls), 33), 3) << "one a flame";
    EXPECT_EQ(Of(n.audio, "loop_audio_15"), 1);
    EXPECT_EQ(Of(row[1], "image_yscale"), 8);
    // 51 steps have passed here, and 51 + 57 = 108, the 50 of warning plus the 58 of burning.
    EXPECT_EQ(LifeOf(row[1]->id, 100), 57) << "gone at the end of step 108";
}

TEST_F(TwinShots, AGroundFlameBeyondTheWidenedViewDiesInItsFirstStepUnheard) {
    // The widened view runs from 5760 to 7040; these two places, 5720 and 7080, lie 40 pixels
    // outside it.
    for (const double x : {kViewLeft - 320 - 40, kViewLeft + 640 + 320 + 40}) {
        SCOPED_TRACE(x);
        CInstance* f = Spawn(obj_NSenemy_0_061, x, kGround);
        EXPECT_EQ(LifeOf(f->id, 5), 1);
    }
    CInstance* kept = Spawn(obj_NSenemy_0_061, kViewLeft - 320 + 10, kGround);
    // LifeOf gives -1 when the instance outlives the frames allowed.
    EXPECT_EQ(LifeOf(kept->id, 5), -1) << "inside the widened view";
}

TEST_F(TwinShots, AFireShotFlies8PixelsAStepWithItsFlashAndBurstsWhereItsPlaceIsSolid) {
    const size_t log = game.instanceLog.size();
    CInstance* slant = Spawn(obj_NSenemy_0_062, 6300, 3300);
    // Angles are measured from straight down, so -60 moves the shot 8 * sin 60 to the left and 8 *
    // cos 60 = 4 down. The picture is turned a further -90, hence the -150 below.
    Put(slant, "set_dir", -60);
    // From 3540 the shot reaches 3548, still free, and then 3556, which is solid: the burst
    // belongs at kGround + 4, not at the floor's surface.
    const int32_t down = Spawn(obj_NSenemy_0_062, 6500, kGround - 12)->id;
    game.Frame();
    // Positions are kept in single precision.
    EXPECT_NEAR(Of(slant, "x"), 6300 - 8 * std::sin(60 * M_PI / 180), 1e-3);
    EXPECT_NEAR(Of(slant, "y"), 3300 + 4, 1e-3);
    EXPECT_EQ(Of(slant, "image_angle"), -150);
    EXPECT_TRUE(Alive(down)) << "4 pixels above the floor";
    game.Frame();
    EXPECT_FALSE(Alive(down));
    std::vector<double> sprites;
    for (CInstance* effect : EffectsSince(log))
        sprites.push_back(Of(effect, "sprite_index"));
    // One flash for each shot comes first and the burst last, which is why index 2 below is the
    // burst.
    EXPECT_EQ(sprites, (std::vector<double>{417, 417, 584}));
    const std::vector<CInstance*> effects = EffectsSince(log);
    EXPECT_EQ(Of(effects[0], "image_xscale"), 0.5);
    EXPECT_EQ(Of(effects[2], "y"), kGround + 4) << "the first solid place";
}

// --- the magic circles -----------------------------------------------------------------

TEST_F(TwinShots, ThePiecesShowAsTheBodyHidesAndSwirlOnlyInTheirFirstStep) {
    const Twins t = Make2();
    CInstance* first = game.InstancesOf("boss_kaze_par_ob")[0];
    EXPECT_EQ(Of(first, "huwahuwa_span"), 1);
    game.Frame();
    EXPECT_EQ(Of(first, "huwahuwa_span"), 0);
    // Piece 0's first swirl, of phase 1 and span 1.
    const double swirl = std::sin(M_PI / 180) * 2 * std::cos(1.5 * M_PI / 180) * 32;
    EXPECT_NEAR(Of(first, "x") - Of(t.wind, "x"), swirl, 1e-3);
    game.Frame();
    EXPECT_NEAR(Of(first, "x"), Of(t.wind, "x"), 1e-3) << "then calm at the column's foot";
    EXPECT_NEAR(Of(first, "y"), kGround, 1e-3);
    Put(t.wind, "body_invisible", 0);
    // The pieces fade as the body appears. The expected 0.6 is the complement of 0.4, not of the
    // 0.3 put here, since the body's rise of 0.1 in the coming step counts as well.
    Put(t.wind, "body_alpha", 0.3);
    game.Frame();
    for (CInstance* piece : game.InstancesOf("boss_kaze_par_ob"))
        ASSERT_NEAR(Of(piece, "image_alpha"), 1 - 0.4, 1e-6);
}

TEST_F(TwinShots, FromLineSpan03TheCirclesStopShortAt06) {
    const Twins t = Make2();
    // Only the pieces are released, not the boss, so the body shown at the end is their doing.
    for (CInstance* piece : game.InstancesOf("boss_fire_par_ob")) {
        Put(piece, "line_mode", 0);
        Put(piece, "line_span", 0.3);
    }
    game.Frames(40);
    // Index 25 is the last of the set's 26 pieces.
    CInstance* end = game.InstancesOf("boss_fire_par_ob")[25];
    EXPECT_NEAR(Of(end, "magic_span"), 0.6, 1e-9);
    EXPECT_LE(Of(end, "line_span"), 0);
    EXPECT_EQ(Of(t.fire, "body_invisible"), 0);
}

TEST_F(TwinShots, OnlyTheWindSetSoundsAndOnlyPiece0AsTheColumnDissolvesAndForms) {
    const Twins t = Make2();
    const size_t calls = game.calls.size();
    Release(t);
    game.Frames(112);
    EXPECT_EQ(Count(SoundsSince(calls), 69), 1);
    const size_t back = game.calls.size();
    // The reverse of Release: bosses and pieces go back to line form together, with the bodies
    // hidden as well.
    for (CInstance* boss : {t.wind, t.fire}) {
        Put(boss, "line_mode", 1);
        Put(boss, "body_invisible", 1);
    }
    for (const char* set : {"boss_kaze_par_ob", "boss_fire_par_ob"})
        for (CInstance* piece : game.InstancesOf(set))
            Put(piece, "line_mode", 1);
    game.Frames(112);
    EXPECT_EQ(Count(SoundsSince(back), 25), 1);
    // Counted from before the release, so this covers both halves: forming the column must not
    // repeat the sound of dissolving it.
    EXPECT_EQ(Count(SoundsSince(calls), 69), 1);
    EXPECT_EQ(Of(t.fire, "invincible"), 3) << "hidden again with the column formed";
}

TEST_F(TwinShots, APieceWithoutItsBossEndsItself) {
    const Twins t = Make2();
    game.Frame();
    B("instance_destroy", {Real(t.fire->id)});
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("boss_fire_par_ob").empty());
    // The wind pieces have to stay, as each set depends on its own boss alone.
    EXPECT_EQ(game.InstancesOf("boss_kaze_par_ob").size(), 26u);
}

// A ring drawn through the software device.
class TwinRingPicture : public TwinShots {
protected:
    void PrepareBoss() override {
        TwinShots::PrepareBoss();
        // The shots still run here, because the constructor of TwinShots has already cleared the
        // flag that PrepareBoss reads.
        game.DrawPixels();
    }
};

TEST_F(TwinRingPicture, ARingMidBloomKeepsItsCoarseFrame) {
    for (int32_t i = 0; i < 32; ++i) {
        CInstance* s = Spawn(obj_NSenemy_0_052, kViewLeft + 320, kViewTop + 180);
        // The two elements alternate around the ring, 16 shots of each.
        Put(s, "attribute", i % 2);
        Put(s, "set_dir", 11.25 * i);
    }
    // At 30 steps the ring is still inside its 40 steps of turning and gaining speed, so the
    // picture depends on both.
    game.Frames(30);
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    // The test given for '#' accepts no pixel, so the picture holds only '+' and '.'. At 16 pixels
    // a cell, the 640 wide frame makes 40 cells a row.
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/twin_ring_frame.txt",
                       EnemyCellPicture(frame, [](const uint8_t*) { return false; }, '#'),
                       "the frame in cells of 16 x 12: '+' drawn, '.' clear");
}

} // namespace
