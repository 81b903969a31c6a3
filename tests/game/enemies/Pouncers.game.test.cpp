// The pouncing runner NSenemy_0_002 and the freezing pouncer NSenemy_0_003
// on the generated game, side by side where they behave alike: the
// distance they keep, the attack chance's reach, the fall, a pounce against
// a wall, the water entry and the after-images of the attack pose. Then
// what each has of its own: the runner's red mode, the pouncer's ice touch.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

// Tiles are 32 pixels, so row 9 begins at 9 * 32 = 288; an enemy at rest has its origin 32 above
// that.
constexpr double kFloorTop = 288, kRestY = kFloorTop - 32;

// One row per enemy, so that a shared test can loop over both. The last three fields are the
// sprite indexes of the poses, kept as doubles because they are compared with instance variables.
struct Pouncer {
    const char* name;
    int32_t object;
    double stand, run, attack;
};
const Pouncer kPouncers[] = {{"runner", obj_NSenemy_0_002, 480, 481, 482},
                             {"freezer", obj_NSenemy_0_003, 508, 509, 510}};

// Fixture for both enemies. Its tests run many cases in one game, so each case has to remove what
// it made and put back the heroine's flags it changed.
class Pouncers : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("water_ob");
        game.LogCalls({"draw_sprite_ext", "shader_set", "shader_reset"});
    }
    // The heroine as the freezer reads her: none of her flags set.
    void SetUp() override {
        EnemyTest::SetUp();
        // The flags are written to instances that the base SetUp provides, so they are left alone
        // if it failed.
        if (!HasFatalFailure()) HeroineFlags();
    }
    void Remove(CInstance* e) {
        // The second argument 0 skips the Destroy event, so a removal sets off no death effects.
        // The frame after it lets the instance go before the next case spawns its own.
        B("instance_destroy", {Real(e->id), Real(0)});
        game.Frame();
    }
    // The heroine's flags that the freezer reads.
    void HeroineFlags() {
        for (const char* flag : {"crouchdown", "sliding", "stop", "knock_back", "invincible", "destroy",
                                 "skill_invincible"})
            Put(n.player, flag, 0);
        // Any hp above zero would do here; at 0 the freezer makes no ice, as a later test shows.
        game.SetGlobal("hp", Real(100));
        Put(n.input, "systembutton_left_count", 0); // the ice block reads them
        Put(n.input, "systembutton_right_count", 0);
    }
};

TEST_F(Pouncers, KeepTheirDistanceWithShortWalksAlwaysFacingHer) {
    struct Case {
        double dx;
        double right, left, facing;
        int32_t walked; // pixels, signed
    };
    // 64.000005 is 64 within the runtime's epsilon: no walk, but a turn.
    const Case cases[] = {{64.000005, 0, 0, -1, 0}, {-100, 0, 1, 1, -122}, {-30, 1, 0, 1, 122}};
    for (const Pouncer& p : kPouncers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(c.dx));
            Floor(9, 10);
            CInstance* e = Spawn(p.object, 320, kRestY);
            PlayerAt(320 + c.dx, kRestY);
            game.Frame();
            Put(e, "dir", -c.facing); // the decision turns it back
            // The decision falls on a step shifted by the instance's own random value, read after
            // the first frame. With a value of 5, wait is 35: one frame has run, the loop runs
            // steps 2 to 34, and the frame after the check is step 35.
            const double wait = 30 + Of(e, "system_random");
            for (int32_t step = 2; step < wait; ++step)
                game.Frame();
            EXPECT_EQ(Of(e, "right_move") + Of(e, "left_move"), 0) << "nothing before the decision";
            game.Frame();
            EXPECT_EQ(Of(e, "right_move"), c.right);
            EXPECT_EQ(Of(e, "left_move"), c.left);
            EXPECT_EQ(Of(e, "image_xscale"), c.facing);
            if (c.walked != 0) {
                EXPECT_EQ(Of(e, "sprite_index"), p.run);
            }
            // The deciding frame has already moved it 2 pixels, so they are taken off again to get
            // the starting x. With steps also beginning at 1, a full walk is 61 steps of 2 pixels,
            // or 122.
            const double from = Of(e, "x") - (c.walked > 0 ? 2 : c.walked < 0 ? -2 : 0);
            int32_t steps = 1;
            // The limit of 100 ends the loop if the walk never stops; the step count below then
            // fails.
            while (Of(e, "right_move") + Of(e, "left_move") > 0 && steps < 100) {
                game.Frame();
                ++steps;
            }
            if (c.walked != 0) {
                EXPECT_EQ(steps, 61) << "until move_count passes 60";
                EXPECT_EQ(Of(e, "x") - from, c.walked) << "2 pixels a step";
                EXPECT_EQ(Of(e, "sprite_index"), p.stand);
            }
            Remove(e);
        }
}

TEST_F(Pouncers, AttackWithinReachOf191By63AndNot192Or64) {
    struct Case {
        double dx, dy;
        bool attacks;
    };
    // Both limits are exclusive and tested on their own: 192 fails at equal height, and 64 fails
    // with her at the same x.
    const Case cases[] = {{191, 63, true}, {-191, -63, true}, {192, 0, false}, {0, 64, false}, {-192, 0, false}};
    for (const Pouncer& p : kPouncers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
            Floor(9, 10);
            CInstance* e = Spawn(p.object, 320, kRestY);
            PlayerAt(320 + c.dx, kRestY + c.dy);
            game.Frame();
            // Sets the cycle one step short of its end, so the next frame makes the attack
            // decision without a wait of 100 steps or more.
            Put(e, "system_count", 100 + Of(e, "system_random") - 1);
            game.Frame();
            EXPECT_EQ(Of(e, "attack_on"), c.attacks ? 1 : 0);
            EXPECT_EQ(Of(e, "system_count"), 0) << "a new cycle either way";
            if (c.attacks) {
                EXPECT_EQ(Of(e, "attack_count"), 1);
                EXPECT_EQ(Of(e, "sprite_index"), p.attack);
                EXPECT_EQ(Of(e, "image_index"), 0) << "the wind-up pose";
                // Only the freezer changes this value during its wind-up; the runner keeps 0.
                EXPECT_EQ(Of(e, "invincible"), p.object == obj_NSenemy_0_003 ? 1 : 0);
            }
            Remove(e);
        }
}

TEST_F(Pouncers, FallFasterBy037AStepUpTo814AndStay) {
    for (const Pouncer& p : kPouncers) {
        SCOPED_TRACE(p.name);
        Floor(9, 10);
        CInstance* e = Spawn(p.object, 320, kRestY - 200);
        // She is 64 pixels to the side, where neither enemy walks, and at least 200 above, beyond
        // the attack's reach, so nothing but the fall moves it.
        PlayerAt(320 - 64, kRestY - 400);
        for (int32_t step = 1; step <= 24; ++step) {
            game.Frame();
            // The speed stops growing at step 22, as 22 * 0.37 = 8.14; steps 23 and 24 check that
            // it stays there. The speeds of all 24 steps add up to about 110 pixels, less than the
            // 200 of the drop, so the floor does not cut the loop short.
            EXPECT_NEAR(Of(e, "gravity_C"), 0.37 * std::min(step, 22), 1e-9) << "step " << step;
        }
        // A gravity_C of 0 marks the landing, and the step limit keeps a fall without end from
        // hanging the test.
        for (int32_t step = 0; step < 100 && Of(e, "gravity_C") != 0; ++step)
            game.Frame();
        EXPECT_EQ(Of(e, "y"), kRestY) << "at rest on the floor";
        Remove(e);
    }
}

TEST_F(Pouncers, APounceIntoAWallDoesNotPassIt) {
    for (const Pouncer& p : kPouncers) {
        SCOPED_TRACE(p.name);
        // The wall is column 5 from the top row down to the floor, so a leap cannot go over it.
        const double tiles = Floor(9, 10);
        for (int32_t r = 0; r <= 8; ++r)
            SetTile(tiles, 5, r, 1); // x 160 to 191
        CInstance* e = Spawn(p.object, 260, kRestY);
        // She stands at x 110, behind the wall but within the reach of 191, so the pounce is aimed
        // straight through it.
        PlayerAt(260 - 150, kRestY);
        game.Frame();
        Put(e, "system_count", 100 + Of(e, "system_random") - 1);
        bool dashed = false;
        for (int32_t step = 0; step < 120; ++step) {
            game.Frame();
            // Without this the limit on x could hold simply because no pounce took place.
            dashed = dashed || Of(e, "left_dash") == 1;
            EXPECT_GE(Of(e, "x"), 200) << "its side's wall point stays clear, step " << step;
        }
        EXPECT_TRUE(dashed);
        Remove(e);
    }
}

TEST_F(Pouncers, EnterWaterWithOneSplashAndOneSoundRequest) {
    game.BoxSprite(2, 320, 64, 0, 0);
    struct Case {
        double waterX; // the body's origin; the surface index is (x - waterX) / 2
        int32_t points;
        int32_t pushed; // -1: none
    };
    // The enemy stands at x 320, so a body at 300 gives index 10 and one at 260 gives 30. At 323
    // the index is negative and at 100 it is 110, past the 40 points; the splash and sound must
    // still come in both cases.
    const Case cases[] = {{300, 40, 10}, {323, 40, -1}, {100, 40, -1}, {260, 40, 30}};
    for (const Pouncer& p : kPouncers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(c.waterX));
            Floor(9, 10);
            CInstance* e = Spawn(p.object, 320, kRestY);
            PlayerAt(320 - 64, kRestY);
            game.Frame();
            // The water is made only after a dry frame, so that step 1 is a real entry and not a
            // spawn inside the water.
            CInstance* water = Make(obj_water_ob, c.waterX, kRestY);
            Put(water, "sprite_index", 2);
            game.Set(water, "suimen_power", B("array_create", {Real(c.points)}));
            game.LogInstances();
            game.instanceLog.clear();
            std::vector<int32_t> sounds;
            for (int32_t step = 1; step <= 5; ++step) {
                // The flag is cleared before each frame, so a 1 afterwards is a request made in
                // that very step.
                Put(n.audio, "loop_audio_40", 0);
                game.Frame();
                if (Of(n.audio, "loop_audio_40") == 1) sounds.push_back(step);
                // Moved after step 3, the water is missed in step 4 and met again in step 5, so
                // the entries are steps 1 and 5.
                if (step == 3) Put(water, "x", 3000); // out ...
                if (step == 4) Put(water, "x", c.waterX); // ... and in again
            }
            EXPECT_EQ(sounds, (std::vector<int32_t>{1, 5})) << "one request per entry";
            int32_t splashes = 0;
            for (const GameHarness::InstanceRecord& r : game.instanceLog)
                if (r.created && r.object == "mizusibuki_maker") ++splashes;
            EXPECT_EQ(splashes, 2);
            const ScriptValue after = game.Get(water, "suimen_power");
            EXPECT_EQ(game::ArrayLength(after), c.points) << "nothing written past the surface";
            // Two entries with an exit between them leave 2 at the pushed point, not 4, and every
            // other point at 0.
            for (int32_t i = 0; i < c.points; ++i)
                EXPECT_EQ(Num(game.Get(water, "suimen_power", i)), i == c.pushed ? 2 : 0) << i;
            B("instance_destroy", {Real(water->id), Real(0)});
            for (CInstance* splash : game.InstancesOf("mizusibuki_maker"))
                B("instance_destroy", {Real(splash->id), Real(0)});
            Remove(e);
        }
}

TEST_F(Pouncers, TrailCopiesShowOnlyTheAttackPose) {
    for (const Pouncer& p : kPouncers) {
        SCOPED_TRACE(p.name);
        Floor(9, 10);
        CInstance* e = Spawn(p.object, 320, kRestY);
        PlayerAt(320 - 100, kRestY);
        // Twenty frames are more than the 15 steps the oldest copy looks back, so the ring holds
        // nothing but poses from before the attack.
        game.Frames(20);
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(Calls("draw_sprite_ext").size(), 1u) << "only the body while no attack pose is recorded";
        Put(e, "system_count", 100 + Of(e, "system_random") - 1);
        std::vector<size_t> drawn;
        // The pose starts in step 1, so the copy 5 steps old first shows it in step 6, the next in
        // step 11 and the last in step 16, where the loop ends.
        for (int32_t step = 1; step <= 16; ++step) {
            game.calls.clear();
            game.Frame();
            drawn.push_back(Calls("draw_sprite_ext").size());
        }
        // Copies 5, 10 and 15 steps old join one by one as the attack pose
        // fills the ring.
        const std::vector<size_t> expected = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4};
        EXPECT_EQ(drawn, expected);
        const std::vector<std::string> calls = Calls("draw_sprite_ext");
        ASSERT_EQ(calls.size(), 4u);
        // The first three calls are the copies and the fourth is the body, drawn over them. A
        // match at position 0 makes this a test of how the call begins, and alpha is its last
        // argument.
        for (int32_t k = 0; k < 3; ++k) {
            const std::string sprite = std::to_string(static_cast<int32_t>(p.attack));
            EXPECT_EQ(calls[k].rfind("draw_sprite_ext(" + sprite + ",", 0), 0u) << calls[k];
        }
        EXPECT_NE(calls[0].find(",0.25)"), std::string::npos) << calls[0];
        EXPECT_NE(calls[1].find(",0.5)"), std::string::npos) << calls[1];
        EXPECT_NE(calls[2].find(",0.75)"), std::string::npos) << calls[2];
        Remove(e);
    }
}

TEST_F(Pouncers, ARedRunnerStaysAwakeFarAwayYetStopsAtTheOffScreenGate) {
    Floor(9, 10);
    PlayerAt(100, kRestY);
    CInstance* red = Spawn(obj_NSenemy_0_002, 900, kRestY); // outside the view, inside its wide margin
    Put(red, "red_mode", 1);
    // It shares the red one's x, so the difference in frame_on comes from red_mode and not from
    // the distance.
    CInstance* plain = Spawn(obj_NSenemy_0_002, 900, kRestY - 100);
    game.Frame();
    EXPECT_EQ(Of(red, "frame_on"), 1);
    EXPECT_EQ(Of(plain, "frame_on"), 0);
    EXPECT_EQ(Of(red, "system_count"), 1) << "its cycle runs";
    Put(red, "x", 1400); // beyond frameout(320, 180)
    // Taken before the three frames, so an unchanged value shows that they ran no behaviour
    // although frame_on stays 1.
    const double count = Of(red, "count");
    game.calls.clear();
    game.Frames(3);
    EXPECT_EQ(Of(red, "frame_on"), 1);
    EXPECT_EQ(Of(red, "count"), count) << "no behaviour";
    EXPECT_TRUE(Calls("shader_set").empty()) << "not drawn beyond frameout(128, 128)";
    Put(red, "x", 320);
    game.calls.clear();
    game.Frame();
    std::vector<std::string> order;
    for (const auto& call : game.calls)
        order.push_back(call.name);
    // The red runner through shader 2; the plain one, off screen, not at all.
    EXPECT_EQ(order, (std::vector<std::string>{"shader_set", "draw_sprite_ext", "shader_reset"}));
    EXPECT_EQ(Calls("shader_set"), (std::vector<std::string>{"shader_set(2)"}));
}

TEST_F(Pouncers, TheFreezersTouchCircleRisesForACrouchingOrSlidingHeroine) {
    struct Case {
        double heroineY; // her feet; her box is 48 high above them
        double crouch, slide;
        bool frozen;
    };
    // The circle of radius 23 at (x, y - f): f 0, 12 crouching, 20 sliding.
    const Case cases[] = {{223, 0, 0, false}, {223, 1, 0, true},  {215, 1, 0, false}, {215, 0, 1, true},
                          {215, 1, 1, true},  {326, 0, 0, true}, {326, 1, 0, false}};
    HeroineFlags();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heroineY) + " crouch " + std::to_string(c.crouch) + " slide " +
                     std::to_string(c.slide));
        Floor(9, 10);
        CInstance* e = Spawn(obj_NSenemy_0_003, 320, kRestY);
        PlayerAt(320, c.heroineY);
        Put(n.player, "crouchdown", c.crouch);
        Put(n.player, "sliding", c.slide);
        // Starts the attack directly, so the touch is tested in the first frame, before the enemy
        // has moved far from its place.
        Put(e, "attack_on", 1);
        game.Frame();
        const std::vector<CInstance*> ice = game.InstancesOf("NSenemy_0_009");
        ASSERT_EQ(ice.size(), c.frozen ? 1u : 0u);
        if (c.frozen) {
            EXPECT_EQ(Of(ice[0], "x"), 320);
            EXPECT_EQ(Of(ice[0], "y"), c.heroineY);
            // A lower depth is drawn later, so the block appears in front of the vision instance.
            EXPECT_EQ(Of(ice[0], "depth"), Of(n.vision, "depth") - 1);
            EXPECT_EQ(Of(ice[0], "ice_count"), -120);
            // Living blocks are what each case counts, so one left over would spoil the next
            // count.
            B("instance_destroy", {Real(ice[0]->id), Real(0)});
        }
        Remove(e);
    }
}

TEST_F(Pouncers, NoIceOnAHeldInvincibleOrBeatenHeroineAndOneBlockPerTouchingStep) {
    HeroineFlags();
    // The null entry stands for the case of hp 0. Its cast is needed because all the elements of a
    // braced list must have one type for the loop to deduce it.
    for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible", (const char*)nullptr}) {
        SCOPED_TRACE(flag == nullptr ? "hp 0" : flag);
        Floor(9, 10);
        CInstance* e = Spawn(obj_NSenemy_0_003, 320, kRestY);
        PlayerAt(320, kRestY);
        if (flag != nullptr) Put(n.player, flag, 1);
        else game.SetGlobal("hp", Real(0));
        Put(e, "attack_on", 1);
        game.Frames(2);
        EXPECT_TRUE(game.InstancesOf("NSenemy_0_009").empty());
        // Clears the flag or the hp of this case, so that each reason is tested alone.
        HeroineFlags();
        Remove(e);
    }
    // The same placement with no flag set does make ice, which shows that the empty results above
    // come from the flags and not from a missed touch.
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_003, 320, kRestY);
    PlayerAt(320, kRestY);
    Put(e, "attack_on", 1);
    game.Frame();
    EXPECT_EQ(game.InstancesOf("NSenemy_0_009").size(), 1u);
    game.Frame();
    EXPECT_EQ(game.InstancesOf("NSenemy_0_009").size(), 2u) << "the first block holds her only from its own step";
    game.Frame();
    EXPECT_EQ(game.InstancesOf("NSenemy_0_009").size(), 2u) << "held now";
}

} // namespace
