// The stone-gaze serpent NSenemy_0_083 and its gaze shot
// medusa_stone_bullet_ob on the generated game, over a floor (rows 10-11):
// the fans of ten shots on either facing, the volleys' timing moving from
// gaze to gaze, the spat shot's clamped aim, the hit stop of a hard shake,
// the short lean history, its picture surface remade when lost and freed at
// its death; and the gaze shot's petrifying rule, its one ice block at a
// time, its wall and view breaks that still petrify, its flight through the
// time stop. A coarse golden frame of a gazing serpent, its glow marked
// (serpent_gaze_frame.txt beside this file; KK_RECORD_BASELINE=1 writes it
// anew).
#include <algorithm>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "EnemyPicture.h"
#include "game/system/game_values.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using vsl::Real;

// On the floor: its feet 40 below its origin.
constexpr double kX = 400, kY = 280;

class StoneGazeSerpent : public EnemyTest {
protected:
    // The two calls logged here let the surface test count how often the picture is made and
    // drawn; the instance log is what the volley, spat shot and death checks read.
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"draw_surface", "surface_create"});
        game.LogInstances();
    }
    void SetUp() override {
        // The base set-up has to come first, because the lines after it already use the player,
        // the input and the game.
        EnemyTest::SetUp();
        for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible"})
            Put(n.player, flag, 0);
        // Facing away from the serpents' gaze, unless a test turns her.
        Put(n.player, "player_dir", -1);
        for (const char* name : {"systembutton_left_count", "systembutton_right_count"})
            Put(n.input, name, 0);
        // At 0 hit points the gaze shot does not petrify her, so she needs some left.
        game.SetGlobal("hp", Real(100));
        Floor(10, 11);
    }
    // A serpent past its first step, facing her.
    CInstance* Serpent() {
        // Place the player before calling this: the serpent turns to her side in the step run
        // here, and image_xscale 1 then means facing left.
        CInstance* s = Spawn(obj_NSenemy_0_083, kX, kY);
        game.Frame();
        return s;
    }
    // Starts the gaze at any count, so a test can jump to just before a volley: 58 makes the next
    // step count 59. attack_loop is left as it is, and the fan test sets it itself.
    void Gaze(CInstance* s, double count) {
        Put(s, "attack_on", 1);
        Put(s, "attack_number", 0);
        Put(s, "attack_count", count);
    }
    std::vector<CInstance*> Shots() { return game.InstancesOf("medusa_stone_bullet_ob"); }
    bool SurfaceExists(double surface) { return vsl::Truthy(B("surface_exists", {Real(surface)})); }
};

TEST_F(StoneGazeSerpent, AVolleyFansTenShotsAwayFromItsFace) {
    struct Case {
        double px;
        double facing;
    };
    for (const Case& k : {Case{100, 1}, Case{700, -1}}) {
        SCOPED_TRACE(k.facing);
        PlayerAt(k.px, 300);
        CInstance* s = Serpent();
        EXPECT_EQ(Of(s, "image_xscale"), k.facing);
        Gaze(s, 58);
        Put(s, "attack_loop", 9);
        // Set to the opposite value first, so the 1 expected below must have been written by this
        // step.
        Put(s, "attack_dir", -1);
        game.Frame();
        std::vector<double> dirs;
        for (CInstance* shot : Shots()) {
            dirs.push_back(Of(shot, "set_dir"));
            EXPECT_EQ(Of(shot, "image_xscale"), k.facing);
            EXPECT_EQ(Of(shot, "x"), kX - 24 * k.facing) << "from its eyes";
        }
        // Multiplying by the facing puts both fans in the same order, from 70 to 106 degrees in
        // size, whatever order the instances are listed in.
        std::sort(dirs.begin(), dirs.end(), [&](double a, double b) { return a * k.facing > b * k.facing; });
        std::vector<double> fan;
        for (int32_t i = 0; i < 10; ++i)
            fan.push_back(-(70 + 4 * i) * k.facing);
        EXPECT_EQ(dirs, fan);
        EXPECT_EQ(Of(s, "attack_dir"), 1) << "the first volley's glow";
        for (CInstance* shot : Shots())
            B("instance_destroy", {Real(shot->id), Real(0)});
        B("instance_destroy", {Real(s->id), Real(0)});
        game.Frame();
    }
}

TEST_F(StoneGazeSerpent, TheVolleysMoveByAStepFromGazeToGaze) {
    PlayerAt(100, 300);
    // One serpent lives through all eleven gazes, because the shift of the timing is carried from
    // one gaze to the next.
    CInstance* s = Serpent();
    std::vector<std::vector<int32_t>> gazes;
    for (int32_t gaze = 0; gaze < 11; ++gaze) {
        Gaze(s, 0);
        std::vector<int32_t> volleys;
        // The limit of 130 steps only keeps a gaze that never ends from hanging the test. She
        // faces away and is not held, so attack_on drops when the gaze is over.
        for (int32_t step = 0; step < 130 && Of(s, "attack_on") == 1; ++step) {
            // Shots of earlier volleys stay alive, so new ones are counted from the log of this
            // single step and not from the living instances.
            const size_t mark = game.instanceLog.size();
            game.Frame();
            int32_t made = 0;
            for (const GameHarness::InstanceRecord& r : LogSince(mark))
                made += r.created && r.object == "medusa_stone_bullet_ob";
            if (made > 0) {
                EXPECT_EQ(made, 10);
                volleys.push_back(static_cast<int32_t>(Of(s, "attack_count")));
            }
        }
        EXPECT_EQ(Of(s, "attack_number"), 1) << "the spat shot comes next";
        gazes.push_back(volleys);
    }
    const auto from = [](int32_t first, int32_t last) {
        std::vector<int32_t> out;
        for (int32_t c = first; c <= last; c += 10)
            out.push_back(c);
        return out;
    };
    // Gaze n starts its volleys at 59 - n, ten counts apart. Starting at 50 leaves room for an
    // eighth at 120, and after ten gazes the pattern begins again.
    EXPECT_EQ(gazes[0], from(59, 119));
    EXPECT_EQ(gazes[1], from(58, 118));
    EXPECT_EQ(gazes[9], from(50, 120)) << "eight volleys";
    EXPECT_EQ(gazes[10], gazes[0]);
}

TEST_F(StoneGazeSerpent, AGazeThatHeldHerHandsOverToTheSpatShot) {
    PlayerAt(100, 300);
    CInstance* s = Serpent();
    // The next step brings the count to 120, the end of the gaze, with her already held.
    Gaze(s, 119);
    Put(n.player, "stop", 1);
    game.Frame();
    EXPECT_EQ(Of(s, "attack_on"), 1);
    EXPECT_EQ(Of(s, "attack_number"), 1);
    EXPECT_EQ(Of(s, "attack_count"), -20);
    const size_t mark = game.instanceLog.size();
    int32_t firedAfter = 0;
    for (int32_t step = 1; step <= 70 && firedAfter == 0; ++step) {
        game.Frame();
        for (const GameHarness::InstanceRecord& r : LogSince(mark))
            if (r.created && r.object == "NSenemy_0_040") firedAfter = step;
    }
    // The count goes from -20 to 40 in 60 steps, and 40 is the count at which the spat shot
    // leaves, as the aim test also shows.
    EXPECT_EQ(firedAfter, 60) << "60 steps after the gaze";
}

TEST_F(StoneGazeSerpent, TheSpatShotsAimIsHeldWithin45DegreesOfAhead) {
    struct Case {
        // She first stands on this side only to make the serpent face that way; the aim is taken
        // after she has been moved above its mouth.
        double side; // where she stands: -1 left of it, 1 right
        double aim;
    };
    // Straight above its mouth: clamped to 225 (kept as -135) facing left,
    // to 135 facing right.
    for (const Case& k : {Case{-1, -135}, Case{1, 135}}) {
        SCOPED_TRACE(k.side);
        PlayerAt(kX + 23 * k.side, 300);
        CInstance* s = Serpent();
        const double mouthX = Of(s, "x") - 23 * Of(s, "image_xscale");
        PlayerAt(mouthX, Of(s, "y") - 200);
        Put(s, "attack_on", 1);
        Put(s, "attack_number", 1);
        Put(s, "attack_count", 0);
        game.Frame();
        EXPECT_EQ(Of(s, "attack_dir"), k.aim);
        // With the step above this makes 40, the count of the shot. Its direction must still be
        // the aim taken on the first step.
        game.Frames(39);
        const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_040");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(Of(shots[0], "set_dir"), k.aim);
        B("instance_destroy", {Real(shots[0]->id), Real(0)});
        B("instance_destroy", {Real(s->id), Real(0)});
        game.Frame();
    }
}

TEST_F(StoneGazeSerpent, AHardShakeFreezesItFor12Steps) {
    PlayerAt(100, 300);
    CInstance* s = Serpent();
    game.Frames(20);
    Gaze(s, 0);
    // Given a value other than 0, so that the animation speed coming back after the freeze can be
    // told from the freeze itself.
    Put(s, "image_speed", 1);
    game.Frame();
    Hit(s, 10, 8);
    std::vector<int32_t> frozen;
    for (int32_t step = 1; step <= 16; ++step) {
        const double before = Of(s, "attack_count");
        game.Frame();
        // A step is frozen when the attack count stands still. The four steps after the twelfth
        // are watched too, so a freeze that runs on would also fail.
        if (Of(s, "attack_count") == before) {
            frozen.push_back(step);
            EXPECT_EQ(Of(s, "image_speed"), 0);
        }
    }
    std::vector<int32_t> first12;
    for (int32_t step = 1; step <= 12; ++step)
        first12.push_back(step);
    EXPECT_EQ(frozen, first12);
    EXPECT_EQ(Of(s, "image_speed"), 1) << "its animation back";
    EXPECT_EQ(Of(s, "enemy_hp"), 490);
}

TEST_F(StoneGazeSerpent, ItsHistoriesAndItsSurface) {
    PlayerAt(100, 300);
    // Spawned directly and not through Serpent, because the lengths have to be read before the
    // first step adds to the short history.
    CInstance* s = Spawn(obj_NSenemy_0_083, kX, kY);
    EXPECT_EQ(game::ArrayLength(game.Get(s, "afterarray_x")), 501);
    EXPECT_EQ(game::ArrayLength(game.Get(s, "afterarray_mini_x")), 6);
    EXPECT_EQ(Of(s, "attack_continuous"), 0) << "set before any walk decision";
    game.Frame();
    EXPECT_EQ(game::ArrayLength(game.Get(s, "afterarray_mini_x")), 7);
    EXPECT_EQ(game::ArrayLength(game.Get(s, "afterarray_x")), 501);
    // A lost surface is made again and redrawn in the same Draw.
    const double lost = Of(s, "medusa_surf");
    B("surface_free", {Real(lost)});
    // Emptied after the surface is freed, so only the calls of the next frame are counted.
    game.calls.clear();
    game.Frame();
    const double remade = Of(s, "medusa_surf");
    EXPECT_TRUE(SurfaceExists(remade));
    EXPECT_EQ(Calls("surface_create").size(), 1u);
    ASSERT_EQ(Calls("draw_surface").size(), 1u);
    // The last logged call is the draw, since the surface is made before it is drawn; its first
    // argument must be the new surface and not the lost one.
    EXPECT_EQ(Num(game.calls.back().args[0]), remade);
    // Its death frees it.
    const int32_t id = s->id;
    const size_t mark = game.instanceLog.size();
    Put(s, "enemy_hp", 0);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_FALSE(SurfaceExists(remade));
    int32_t markers = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(mark))
        markers += r.created && r.object == "mini_status";
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(Num(game.GetGlobal("experience")), 4);
}

class StoneGazeFrame : public StoneGazeSerpent {
protected:
    void PrepareEnemies() override {
        StoneGazeSerpent::PrepareEnemies();
        game.DrawPixels();
    }
};

// The gaze's warm glow (255, 223, 135, at the volley's alpha).
bool Glow(const uint8_t* p) {
    // The full colour passes: 255 > 160, 223 > 130, 223 < 255 and 135 < 183. The looser limits
    // leave room for the glow being blended with what lies behind it.
    return p[0] > 160 && p[1] > 130 && p[1] < p[0] && p[2] < p[1] - 40;
}

TEST_F(StoneGazeFrame, AGazingSerpent) {
    PlayerAt(100, 300);
    CInstance* s = Serpent();
    Gaze(s, 0);
    game.Frames(75);
    // The count rises by one a step, so 75 confirms that nothing froze the serpent. It lies
    // between the volleys at 69 and 79, and the picture depends on that moment.
    ASSERT_EQ(Of(s, "attack_count"), 75);
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/serpent_gaze_frame.txt",
                       EnemyCellPicture(game.CaptureFrame(), Glow, 'o'),
                       "cells of 16 x 12 pixels: o the gaze's glow, + anything else drawn");
}

// The walking dragon and the rooted creature side by side, in their
// pictures' surfaces (dragon_creature_frame.txt).
TEST_F(StoneGazeFrame, TheWalkingDragonAndTheRootedCreature) {
    // She stands between the two, so that each has her on a different side.
    PlayerAt(320, 300);
    Spawn(obj_NSenemy_0_084, 180, 288);
    Spawn(obj_NSenemy_0_086, 480, 200);
    game.Frames(20);
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/dragon_creature_frame.txt",
                       EnemyCellPicture(game.CaptureFrame(), Glow, 'o'),
                       "cells of 16 x 12 pixels: o a warm glow, + anything else drawn");
}

// --- the gaze shot ---------------------------------------------------------------------------

class StoneGazeShot : public StoneGazeSerpent {
protected:
    // A shot 32 pixels left of her middle, flying right from a serpent on
    // her right (image_xscale 1).
    CInstance* Shot() {
        // One step of 32 pixels takes the shot to x 300, so the tests place her at 300, 250 for it
        // to reach her in a single frame.
        CInstance* shot = Spawn(obj_medusa_stone_bullet_ob, 300 - 32, 226);
        Put(shot, "set_dir", 90);
        Put(shot, "image_xscale", 1);
        return shot;
    }
    // Brings back the state in which a shot does petrify: she is free, has hit points and faces
    // the serpent. A case then changes one thing only. Tiles are not reset here.
    void Clear() {
        for (const char* object : {"NSenemy_0_009", "medusa_stone_bullet_ob"})
            for (CInstance* i : game.InstancesOf(object))
                B("instance_destroy", {Real(i->id), Real(0)});
        for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible", "pause"})
            Put(n.player, flag, 0);
        Put(n.player, "player_dir", 1);
        game.SetGlobal("hp", Real(100));
        View(0, 0);
        game.Frame();
    }
};

TEST_F(StoneGazeShot, ItPetrifiesHerOnlyWhileSheFacesItFreeAndUnprotected) {
    struct Case {
        const char* what;
        const char* flag; // set to `value` on her (or global hp)
        double value;
        bool petrifies;
    };
    const Case cases[] = {
        {"facing the serpent", "player_dir", 1, true},
        {"facing away", "player_dir", -1, false},
        {"knocked back", "knock_back", 1, false},
        {"invincible after a hit", "invincible", 1, false},
        {"shielded by a skill", "skill_invincible", 1, false},
        {"held already", "stop", 1, false},
        {"beaten", "destroy", 1, false},
        {"at 0 hit points", "hp", 0, false},
        {"in her time stop", "pause", 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Clear();
        PlayerAt(300, 250);
        // Hit points are a global and not a variable of the player, so this row needs its own way
        // of being set.
        if (std::string(k.flag) == "hp") {
            game.SetGlobal("hp", Real(k.value));
        } else {
            Put(n.player, k.flag, k.value);
        }
        CInstance* shot = Shot();
        game.Frame();
        // Checked in every row, the time stop included: the shot has to reach her for a missing
        // block to mean that the rule held.
        EXPECT_EQ(Of(shot, "x"), 300) << "32 pixels a step";
        const std::vector<CInstance*> ice = game.InstancesOf("NSenemy_0_009");
        ASSERT_EQ(ice.size(), k.petrifies ? 1u : 0u);
        if (k.petrifies) {
            EXPECT_EQ(Of(ice[0], "ice_count"), -120);
            EXPECT_EQ(Of(ice[0], "x"), 300);
            EXPECT_EQ(Of(ice[0], "depth"), 100) << "in front of her picture";
        }
    }
}

TEST_F(StoneGazeShot, OneBlockAtATimeAndABreakingShotStillPetrifies) {
    // A second shot while the first block holds her.
    Clear();
    PlayerAt(300, 250);
    Shot();
    game.Frame();
    ASSERT_EQ(game.InstancesOf("NSenemy_0_009").size(), 1u);
    Shot();
    game.Frame();
    EXPECT_EQ(game.InstancesOf("NSenemy_0_009").size(), 1u);
    struct Case {
        const char* what;
        bool wall;
        double viewX;
    };
    for (const Case& k : {Case{"into a wall", true, 0}, Case{"out of the view", false, 1000}}) {
        SCOPED_TRACE(k.what);
        Clear();
        // Column 9, row 7 covers x 288 to 320 and y 224 to 256, so the shot ends its step at 300,
        // 226 inside the wall.
        if (k.wall) SetTile(m_tiles, 9, 7, 1);
        // Has to follow Clear, which moves the view back to 0. At 1000 the shot is far off its
        // left side.
        View(k.viewX, 0);
        PlayerAt(300, 250);
        const int32_t id = Shot()->id;
        game.Frame();
        EXPECT_EQ(game.Find(id), nullptr);
        // The shot is gone after the same step, so it must have petrified her in the step in which
        // it broke.
        EXPECT_EQ(game.InstancesOf("NSenemy_0_009").size(), 1u);
        // Clear does not touch the tiles, so the wall is taken out here or it would still stand in
        // the next case.
        if (k.wall) SetTile(m_tiles, 9, 7, 0);
    }
}

} // namespace
