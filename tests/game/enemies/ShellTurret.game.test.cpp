// The shell turret NSenemy_0_030 and its shot NSenemy_0_031 on the
// generated game: the distances that open it and make it blink, one open
// cycle's shots and sound, its hits while shut, and the shot's flight,
// speed floor, life and time stop.
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

class ShellTurret : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    // The second argument, 0, skips the Destroy event, so clearing up between cases sets off
    // nothing that event would do.
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
    void RemoveShots() {
        for (CInstance* shot : game.InstancesOf("NSenemy_0_031"))
            Remove(shot);
    }
};

TEST_F(ShellTurret, OpensOnlyWhenTheHeroineIsNearerThan96) {
    CInstance* t = Spawn(obj_NSenemy_0_030, 320, 200);
    // Exactly 96 must leave it shut, since the test is strictly nearer; 95.9 below opens it within
    // one step.
    PlayerAt(320 + 96, 200);
    game.Frames(3);
    EXPECT_EQ(Of(t, "attack"), 0);
    EXPECT_EQ(Of(t, "sprite_index"), 553);
    EXPECT_EQ(Of(t, "invincible"), 1);
    PlayerAt(320 + 95.9, 200);
    game.Frame();
    EXPECT_EQ(Of(t, "attack"), 1);
    EXPECT_EQ(Of(t, "attack_life"), 1);
    EXPECT_EQ(Of(t, "sprite_index"), 554);
    EXPECT_EQ(Of(t, "invincible"), 0);
}

TEST_F(ShellTurret, BlinksOnlyInsideTheRingBetween137And140) {
    struct Case {
        double distance;
        double wink;
    };
    // Both ends of the ring are left out: 137 and 140 give no blink. All four distances are beyond
    // 96, so the turret stays shut throughout.
    for (const Case& c : {Case{137, 0}, Case{138, 1}, Case{139.9, 1}, Case{140, 0}}) {
        SCOPED_TRACE(c.distance);
        CInstance* t = Spawn(obj_NSenemy_0_030, 320, 200);
        PlayerAt(320, 200 + c.distance);
        game.Frame();
        EXPECT_EQ(Of(t, "wink"), c.wink);
        // A blink moves the picture on by half a frame in the very step it starts.
        EXPECT_EQ(Of(t, "image_index"), c.wink * 0.5);
        Remove(t);
    }
}

TEST_F(ShellTurret, AnOpenCycleMakes179ShotsAndOneSound) {
    CInstance* t = Spawn(obj_NSenemy_0_030, 320, 200);
    PlayerAt(320 + 50, 200);
    game.LogInstances();
    game.calls.clear();
    game.Frame();
    const std::vector<CInstance*> first = game.InstancesOf("NSenemy_0_031");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(Of(first[0], "image_xscale"), 0.5);
    EXPECT_EQ(Of(first[0], "image_yscale"), 0.5);
    EXPECT_GE(Of(first[0], "set_dir"), 0);
    EXPECT_LT(Of(first[0], "set_dir"), 360);
    EXPECT_EQ(Of(first[0], "x"), 320);
    // The first step's sounds are counted here because the loop clears the calls before each later
    // frame.
    int32_t sounds = static_cast<int32_t>(Calls("audio_play_sound").size());
    PlayerAt(3000, 200); // the cycle runs to its end wherever she goes
    for (int32_t step = 2; step <= 360; ++step) {
        game.calls.clear();
        game.Frame();
        for (const std::string& call : Calls("audio_play_sound"))
            if (call == "audio_play_sound(215,10,0)") ++sounds;
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(Of(t, "attack"), 0) << "shut again after 360 steps";
    int32_t shots = 0;
    // Counted from the log of creations, as shots made early in the cycle have ended by now and
    // would be missing from the live instances.
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (r.created && r.object == "NSenemy_0_031") {
            ++shots;
            EXPECT_EQ(r.depth, 570);
        }
    // On average a shot every other step: 360 / 2 is 180, less one.
    EXPECT_EQ(shots, 179);
}

TEST_F(ShellTurret, TheEndOfAFlashWhileShutStartsABlink) {
    struct Case {
        double heroineDx;
        double wink; // after the flash's sixth step
    };
    // At 500 she is outside both the opening distance and the blink ring, so only the flash's end
    // can start the blink. At 50 the turret is already open when hit.
    for (const Case& c : {Case{500, 1}, Case{50, 0}}) {
        SCOPED_TRACE(c.heroineDx);
        CInstance* t = Spawn(obj_NSenemy_0_030, 320, 200);
        PlayerAt(320 + c.heroineDx, 200);
        game.Frame();
        Hit(t, 1, 0);
        // The flash still holds after five steps and ends on the sixth, which is when the blink
        // may start.
        game.Frames(5);
        EXPECT_EQ(Of(t, "damage_flash"), 1);
        EXPECT_EQ(Of(t, "wink"), 0);
        game.Frame();
        EXPECT_EQ(Of(t, "damage_flash"), 0);
        EXPECT_EQ(Of(t, "wink"), c.wink) << "shut: a blink; open: none";
        Remove(t);
        // The open turret has fired by now, and its shots would live on into the next case.
        RemoveShots();
    }
}

TEST_F(ShellTurret, ShutItCanStillBeKilled) {
    CInstance* t = Spawn(obj_NSenemy_0_030, 320, 200);
    game.Frame();
    ASSERT_EQ(Of(t, "invincible"), 1);
    const int32_t id = t->id;
    // An invincible of 1 does not stop the damage: 80 in one hit kills it while shut.
    Hit(t, 80, 0);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_EQ(game.InstancesOf("bomb_maker").size(), 1u);
}

TEST_F(ShellTurret, AShotFliesSlowsToHalfAPixelAndLives71StepsEvenInATimeStop) {
    CInstance* s = Spawn(obj_NSenemy_0_031, 320, 100);
    // Direction 0 is straight down: y grows by the first step's 7 pixels and x stays.
    Put(s, "set_dir", 0);
    const int32_t id = s->id;
    game.Frame();
    EXPECT_NEAR(Of(s, "y"), 107, 1e-9);
    EXPECT_NEAR(Of(s, "x"), 320, 1e-9);
    Put(n.player, "pause", 1); // her time stop
    game.Frames(19);
    EXPECT_EQ(Of(s, "set_speed"), 0.5);
    // Losing 0.5 a step from 7 down to 1 takes 13 steps and covers 52 pixels; the other 7 of the
    // 20 steps run at the floor of 0.5, so y is 155.5.
    EXPECT_NEAR(Of(s, "y"), 100 + 52 + 7 * 0.5, 1e-9) << "it flies on in the time stop";
    // The 1 + 19 frames already run. The bound of 100 only ends the loop if the shot never goes.
    int32_t lived = 20;
    while (game.Find(id) != nullptr && lived < 100) {
        game.Frame();
        ++lived;
    }
    EXPECT_EQ(lived, 71);
}

} // namespace
