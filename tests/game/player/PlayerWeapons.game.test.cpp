// Her weapons: the sword's directions, combo timing, end poses and refusals;
// the hit object's placement, the fading down-swing bounce and the thrown
// blade; the bow's magic, volleys, aim limits and pauses; the swing poses
// and the landing cut; the fire-blade flashes.
#include <vector>

#include "PlayerFixture.h"

namespace {

using vsl::Real;

// These tests put her variables into a chosen state, run just the Step rows under test through
// Rows, and read the result. State lasts between calls within a test, so a loop over cases has to
// reset whatever the previous case changed.
class PlayerWeaponsTest : public PlayerTest {
protected:
    // The base set-up runs first, and its fatal failure only returns from that function, so it is
    // checked here before anything touches her. The fixed arc point gives arrows a known starting
    // place, and the closing Step lets her settle on the floor.
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        game.SetGlobal("mp", Real(50));
        game.SetGlobal("extra_equip_C", Real(0));
        game.Set(vision, "arc_point_x", Real(210));
        game.Set(vision, "arc_point_y", Real(280));
        Step();
    }
    // The sword row alone after her button copy.
    void Sword(std::initializer_list<int32_t> held = {}) { Rows({15, 36}, held); }
    // Clears the swing, its count and the remembered press, then runs the button copy with nothing
    // held, so that a kB00 given next arrives as a new press.
    void Idle() {
        Put("attack", 0);
        Put("attack_count_E", 0);
        Put("sword_rensya", 0);
        Rows({15});
    }
    // The hit object made on the active step (count 6) of a swing in this
    // direction; null when none.
    CInstance* Hit(double dir) {
        // The swing is written straight into her variables, so the hit row is tested without the
        // sword row having to start and count a real swing.
        Put("attack", 1);
        Put("attack_dir", dir);
        Put("attack_count_E", 6);
        // Earlier hit objects may still exist, so a new one is recognised by the growing count and
        // taken from the end of the list.
        const size_t before = game.InstancesOf("player_bullet").size();
        Rows({37});
        const std::vector<CInstance*> hits = game.InstancesOf("player_bullet");
        return hits.size() > before ? hits.back() : nullptr;
    }
    double V(CInstance* made, const char* name) { return Num(game.Get(made, name)); }
    // The bow row alone after her button copy.
    void Bow(std::initializer_list<int32_t> held = {}) { Rows({15, 39}, held); }
};

TEST_F(PlayerWeaponsTest, TheHeldDirectionsTurnTheFirstSwing) {
    struct Case {
        const char* what;
        double ground, swPose, crouch;
        std::initializer_list<int32_t> held;
        double dir, pose;
    };
    // The diagonals differ by side: down-left is 235 while down-right is 315, and both use pose
    // 49. The case with up and down held shows the order of the checks, as up overrides the 270
    // unless sw_pose is 2.
    const Case cases[] = {
        {"forward", 0, 0, 0, {}, 0, 25},
        {"down on the ground does nothing", 0, 0, 0, {kDown}, 0, 25},
        {"air down", 2, 0, 0, {kDown}, 270, 174},
        {"air down-left", 2, 0, 0, {kDown, kLeft}, 235, 49},
        {"air down-right", 2, 0, 0, {kDown, kRight}, 315, 49},
        {"up-left", 0, 0, 0, {kUp, kLeft}, 135, 73},
        {"air up and down: 270, then 90", 2, 0, 0, {kUp, kDown}, 90, 182},
        {"style 2 keeps 270", 2, 2, 0, {kUp, kDown}, 270, 174},
        {"style 2 swings forward on up", 0, 2, 0, {kUp}, 0, 25},
        {"crouching", 0, 0, 1, {}, 0, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A swing left over from the previous case would keep the new press from starting one.
        Idle();
        Put("player_dir", 1);
        Put("ground_D", c.ground);
        Put("sw_pose", c.swPose);
        Put("crouchdown", c.crouch);
        std::vector<int32_t> held(c.held);
        held.push_back(kB00);
        // Sword takes an initializer list, which cannot be built from a vector of run-time length,
        // so each length is written out. The longest case holds two directions plus the sword
        // button, hence three.
        switch (held.size()) {
        case 1:
            Sword({held[0]});
            break;
        case 2:
            Sword({held[0], held[1]});
            break;
        default:
            Sword({held[0], held[1], held[2]});
            break;
        }
        EXPECT_EQ(Of("attack"), 1);
        EXPECT_EQ(Of("attack_count_E"), 1) << "the start step is step 1";
        EXPECT_EQ(Of("attack_dir"), c.dir);
        EXPECT_EQ(Pose(), c.pose);
    }
}

// The first call is count 1 and each further call adds one. The press at 7 sets sword_rensya,
// which stays set through 13; the fourteenth step uses it up, clears it and moves throw_anim on to
// the next swing.
TEST_F(PlayerWeaponsTest, APressRememberedAtCount7StartsTheFollowUpAt14) {
    Sword({kB00});
    for (int32_t count = 2; count <= 13; ++count) {
        if (count == 7)
            Sword({kB00});
        else
            Sword();
        EXPECT_EQ(Of("attack_count_E"), count);
        EXPECT_EQ(Of("sword_rensya"), count >= 7 ? 1 : 0) << count;
    }
    Sword();
    EXPECT_EQ(Of("attack_count_E"), 0) << "the follow-up restarts the count";
    EXPECT_EQ(Of("throw_anim"), 1);
    EXPECT_EQ(Of("sword_rensya"), 0);

    // A press at 1 to 6 is lost: the swing runs to its end.
    Idle();
    Sword({kB00});
    Sword();
    // This press lands on count 3, too early to be remembered, so no follow-up starts and the
    // swing is over at count 30.
    Sword({kB00});
    for (int32_t count = 4; count <= 30; ++count)
        Sword();
    EXPECT_EQ(Of("attack"), 0);
}

TEST_F(PlayerWeaponsTest, ASwingEndsRisingInPose8FallingIn6AndOnTheGroundLeavesThePose) {
    for (const double ground : {1.0, 2.0, 0.0}) {
        SCOPED_TRACE(ground);
        Idle();
        Put("ground_D", ground);
        Sword({kB00});
        // Pose 99 is a marker: on the ground it must survive the end of the swing, while rising
        // and falling replace it.
        SetPose(99);
        // The next step brings the count to 30, the end of the swing, without running the steps
        // before it.
        Put("attack_count_E", 29);
        Sword();
        EXPECT_EQ(Of("attack"), 0);
        EXPECT_EQ(Pose(), ground == 1 ? 8 : ground == 2 ? 6 : 99);
    }
}

TEST_F(PlayerWeaponsTest, NoSwingWhileDrillSlidingKnockedBackDeadOrSliding) {
    for (const char* state : {"drill_sliding", "knock_back", "destroy", "sliding"}) {
        SCOPED_TRACE(state);
        Idle();
        Put(state, 1);
        Sword({kB00});
        EXPECT_EQ(Of("attack"), 0);
        // Each state is cleared again so that the next refusal comes from its own flag alone.
        Put(state, 0);
    }
    Put("sliding", 1);
    Put("sliding_mid", 1);
    Idle();
    Sword({kB00});
    EXPECT_EQ(Of("attack"), 1) << "a slide held under a low ceiling lets her swing";
}

// On the ground the hit object is 60 pixels ahead, in the air 45; crouching lowers it from 42 to
// 16 pixels above her position. Facing left negates the sideways offset, and the direction 180 is
// stored as -180.
TEST_F(PlayerWeaponsTest, TheSidewaysHitObjectSitsByHowSheStands) {
    struct Case {
        const char* what;
        double ground, crouch, dir;
        double dx, dy;
    };
    const Case cases[] = {
        {"standing", 0, 0, 1, 60, -42},
        {"crouching", 0, 1, 1, 60, -16},
        {"in the air", 2, 0, 1, 45, -42},
        {"in the air facing left", 2, 0, -1, -45, -42},
    };
    const double x = Of("x"), y = Of("y");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("ground_D", c.ground);
        Put("crouchdown", c.crouch);
        Put("player_dir", c.dir);
        CInstance* hit = Hit(c.dir > 0 ? 0 : 180);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(V(hit, "x"), x + c.dx);
        EXPECT_EQ(V(hit, "y"), y + c.dy);
        EXPECT_EQ(V(hit, "depth"), 101);
        EXPECT_EQ(V(hit, "dir"), c.dir > 0 ? 0 : -180);
        EXPECT_EQ(V(hit, "image_dir"), c.dir);
    }
    // The swing from the last case is still set, so the count of 5 is what keeps a hit object from
    // being made.
    Put("attack_count_E", 5);
    const size_t made = game.InstancesOf("player_bullet").size();
    Rows({37});
    EXPECT_EQ(game.InstancesOf("player_bullet").size(), made) << "only on the active step";
}

TEST_F(PlayerWeaponsTest, DownSwingsInTheAirBounceLessAndLess) {
    Put("ground_D", 2);
    std::vector<double> bounces;
    for (int32_t swing = 1; swing <= 18; ++swing) {
        // Reset before each swing, so the value read afterwards is that swing's own bounce and not
        // a sum.
        Put("gravity_C", 5);
        ASSERT_NE(Hit(270), nullptr);
        bounces.push_back(Of("gravity_C"));
    }
    // Swings 1 and 2 give -3, swings 3 to 11 give -2.2, 12 to 16 give -1.8, and 17 and 18 give
    // -1.2, which makes 18 in all.
    std::vector<double> expected = {-3, -3};
    expected.insert(expected.end(), 9, -2.2);
    expected.insert(expected.end(), 5, -1.8);
    expected.insert(expected.end(), 2, -1.2);
    EXPECT_EQ(bounces, expected);

    // Style 2 never bounces but counts; on the ground no lift.
    Put("sw_pose", 2);
    // Starting from 0, the counter must reach 1 although gravity_C keeps its 5, so counting and
    // bouncing are separate effects.
    Put("up_velo_limit", 0);
    Put("gravity_C", 5);
    Put("attack_count_E", 2);
    Put("attack", 1);
    Put("attack_dir", 315);
    Rows({37});
    EXPECT_EQ(Of("gravity_C"), 5);
    EXPECT_EQ(Of("up_velo_limit"), 1);
    Put("sw_pose", 0);
    Put("ground_D", 0);
    // The counter is cleared so that a faded bounce cannot explain the missing lift; on the ground
    // gravity_C goes to 0, not below.
    Put("up_velo_limit", 0);
    ASSERT_NE(Hit(235), nullptr);
    EXPECT_EQ(Of("gravity_C"), 0);
}

TEST_F(PlayerWeaponsTest, Style3ThrowsEveryBladeOnStep9WithTwiceTheSwordNumber) {
    Put("sw_pose", 3);
    Put("sw_num", 7);
    // Besides showing that step 6 makes nothing, this call leaves attack and its direction set, so
    // only the count has to change for step 9. The picture number is then 2 * 7 = 14.
    EXPECT_EQ(Hit(0), nullptr) << "not on step 6";
    Put("attack_count_E", 9);
    Rows({37});
    CInstance* hit = game.InstancesOf("player_bullet").back();
    EXPECT_EQ(V(hit, "throw_mode"), 1);
    EXPECT_EQ(V(hit, "throw_image"), 14);
}

TEST_F(PlayerWeaponsTest, TheBowNeeds3MagicAndATapShootsOnItsTenthStep) {
    game.SetGlobal("mp", Real(2));
    Bow({kB03});
    EXPECT_EQ(Of("arc_mode"), 0);
    // The button is let go for a step, so that the next kB03 is a new press and not the refused
    // one still held.
    Bow();
    // Exactly 3 is enough, and the arrow spends all of it, leaving 0. The press is step 1, the
    // loop runs steps 2 to 9, and the arrow appears on the step after.
    game.SetGlobal("mp", Real(3));
    Bow({kB03});
    EXPECT_EQ(Of("arc_mode"), 1);
    for (int32_t step = 2; step <= 9; ++step)
        Bow();
    EXPECT_TRUE(game.InstancesOf("bounding_arrow").empty());
    Bow();
    ASSERT_EQ(game.InstancesOf("bounding_arrow").size(), 1u);
    CInstance* arrow = game.InstancesOf("bounding_arrow")[0];
    EXPECT_EQ(V(arrow, "x"), 210);
    EXPECT_EQ(V(arrow, "y"), 280);
    EXPECT_EQ(V(arrow, "depth"), 110);
    EXPECT_EQ(V(arrow, "set_dir"), 90);
    EXPECT_EQ(Num(game.GetGlobal("mp")), 0);
}

// The count stops at 9 while the button is held, however long that lasts, and the first step
// without it looses the arrow.
TEST_F(PlayerWeaponsTest, HeldTheArrowStaysOnTheString) {
    for (int32_t step = 1; step <= 30; ++step)
        Bow({kB03});
    EXPECT_EQ(Of("arc_count"), 9);
    EXPECT_TRUE(game.InstancesOf("bounding_arrow").empty());
    Bow();
    EXPECT_EQ(game.InstancesOf("bounding_arrow").size(), 1u);
}

// Facing left with an aim of 10 the middle arrow flies at -90 - 10 = -100. Three arrows add 5
// degrees to either side, five add 6 and 3. The power 6 + 3 = 9 is split evenly, so they carry 9,
// 3 or 1.8 each.
TEST_F(PlayerWeaponsTest, ABowKindLoosesOneThreeOrFiveArrowsSharingItsPower) {
    struct Case {
        double bow;
        std::vector<double> dirs;
    };
    Put("atk_power", 6);
    Put("bw_atk", 3);
    Put("player_dir", -1);
    Put("arc_angle", 10);
    for (const Case& c :
         {Case{0, {-100}}, Case{6, {-100, -105, -95}}, Case{18, {-100, -106, -94, -103, -97}}}) {
        SCOPED_TRACE(c.bow);
        // Arrows of the last volley would otherwise be counted with this one.
        for (CInstance* old : game.InstancesOf("bounding_arrow"))
            B("instance_destroy", {Real(old->id)});
        Put("bw_num", c.bow);
        Put("arc_mode", 1);
        Put("arrow_shot", 0);
        // A full draw with the button not held makes the next bow row loose at once.
        Put("arc_count", 9);
        SetPose(124);
        Bow();
        const std::vector<CInstance*> arrows = game.InstancesOf("bounding_arrow");
        ASSERT_EQ(arrows.size(), c.dirs.size());
        for (size_t i = 0; i < arrows.size(); ++i) {
            EXPECT_EQ(V(arrows[i], "set_dir"), c.dirs[i]) << i;
            EXPECT_NEAR(V(arrows[i], "bow_atk"), 9.0 / static_cast<double>(arrows.size()), 1e-9);
        }
        // Every volley must start from the same aim, or the expected directions would shift.
        Put("arc_angle", 10);
    }
    // The flash uses the mirrored angle, 180 - 10 = 170.
    CInstance* flash = game.InstancesOf("total_effect_ob").back();
    EXPECT_EQ(V(flash, "image_angle"), 170) << "mirrored with her";
}

TEST_F(PlayerWeaponsTest, TheAimStaysWithin45Degrees) {
    for (const int32_t dir : {kUp, kDown}) {
        Put("arc_mode", 1);
        Put("arrow_shot", 1); // held after a shot, so no further arrow
        SetPose(124);
        // Forty steps are more than the aim needs: the second pass starts at 45, where the first
        // ended, and still travels the full 90 degrees to -45.
        for (int32_t step = 0; step < 40; ++step)
            Bow({dir, kB03});
        EXPECT_EQ(Of("arc_angle"), dir == kUp ? 45 : -45);
    }
    // Pose 125 is the bow still being raised; a held direction must not touch the aim speed there,
    // so the 3 written here has to remain.
    Put("arc_up_down", 3);
    SetPose(125);
    Bow({kUp, kB03});
    EXPECT_EQ(Of("arc_up_down"), 3) << "still raising: the aim keeps its speed";
}

TEST_F(PlayerWeaponsTest, Speed2RedrawsAfter10StepsAndLowersAfter20) {
    Put("bw_speed", 2);
    // Puts her at full draw, looses one arrow, and returns how many steps arrow_shot stayed set.
    // With rapid, the button is pressed again on the step after the shot, and that step is counted
    // too, hence the start at 2.
    auto shotThenWait = [&](bool rapid) {
        Put("arc_mode", 1);
        Put("arrow_shot", 0);
        Put("arrow_shot_interval", 0);
        Put("arrow_rensya", 0);
        Put("arc_count", 9);
        SetPose(124);
        Bow();
        if (rapid) Bow({kB03});
        int32_t steps = rapid ? 2 : 1; // the shot's step counts as the first
        // The limit of 40 ends the loop if the flag is not cleared; the count returned would then
        // fail the comparison.
        while (Of("arrow_shot") == 1 && steps < 40) {
            Bow();
            ++steps;
        }
        return steps;
    };
    EXPECT_EQ(shotThenWait(true), 10);
    // A press during the wait brings the bow back after 10 steps, already drawn to 5, with
    // arc_mode kept. Without one she waits 20 steps, leaves arc_mode and takes pose 51.
    EXPECT_EQ(Of("arc_count"), 5) << "the redraw";
    EXPECT_EQ(Of("arc_mode"), 1);
    EXPECT_EQ(shotThenWait(false), 20);
    EXPECT_EQ(Of("arc_mode"), 0);
    EXPECT_EQ(Pose(), 51);
}

TEST_F(PlayerWeaponsTest, ADownwardStrikeRunningAtTheLandingIsCutToPose51) {
    for (const double dir : {270.0, 0.0}) {
        SCOPED_TRACE(dir);
        Put("attack", 1);
        Put("attack_count_E", 10);
        Put("attack_dir", dir);
        Put("ground_D", 2);
        // The row has to see her in the air first, because it notes the swing in air_attack; the
        // second run, with ground_D at 0, uses that note to recognise the landing. Direction 0 is
        // the control: the note is cleared but the swing and its pose go on.
        Rows({38});
        EXPECT_EQ(Of("air_attack"), 1);
        Put("ground_D", 0);
        SetPose(174);
        Rows({38});
        EXPECT_EQ(Of("air_attack"), 0);
        EXPECT_EQ(Of("attack"), dir == 270 ? 0 : 1);
        EXPECT_EQ(Pose(), dir == 270 ? 51 : 174);
    }
}

// An even throw_anim gives pose 25 and an odd one 27, and moving adds 16 to either: 41 and 43. The
// value 2 shows that the pair repeats.
TEST_F(PlayerWeaponsTest, AGroundComboAlternatesItsPosesAndWalkingKeepsTheFrame) {
    Put("ground_D", 0);
    Put("attack", 1);
    Put("attack_dir", 0);
    struct Case {
        double throwAnim, velocity, pose;
    };
    for (const Case c : {Case{0, 0, 25}, Case{0, 2, 41}, Case{1, 0, 27}, Case{1, 2, 43}, Case{2, 0, 25}}) {
        SCOPED_TRACE(c.throwAnim * 10 + c.velocity);
        Put("throw_anim", c.throwAnim);
        Put("velocity_A", c.velocity);
        // Cleared before each case, so a 1 afterwards was set by this row's own pose change.
        game.Set(vision, "anim_frame_con", Real(0));
        Rows({42});
        EXPECT_EQ(Pose(), c.pose);
        EXPECT_EQ(Num(game.Get(vision, "anim_frame_con")), 1) << "the frame position is kept";
    }
    // A pose already showing is left alone.
    game.Set(vision, "anim_frame_con", Real(0));
    // The last case left pose 25 showing and its inputs are unchanged, so the row picks the same
    // pose and must not set the flag again.
    Rows({42});
    EXPECT_EQ(Num(game.Get(vision, "anim_frame_con")), 0);
}

// The flash needs both attribute 1 and a dice value of exactly 2; the last two cases try the
// neighbours 1 and 3.
TEST_F(PlayerWeaponsTest, FireBladeFlashesOnlyInFireWithDice2MirroredWithHer) {
    game.Set(vision, "x", Real(300));
    game.Set(vision, "y", Real(200));
    // A reach of 46 is 10 beyond 36, which lifts the flash from 200 - 64 = 136 to 126.
    Put("sw_reach_temp", 46);
    Put("attack_count_E", 6);
    struct Case {
        double attribute, dice, dir;
        bool flash;
    };
    for (const Case c : {Case{1, 2, 1, true}, Case{1, 2, -1, true}, Case{0, 2, 1, false},
                         Case{1, 1, 1, false}, Case{1, 3, 1, false}}) {
        SCOPED_TRACE(c.attribute * 100 + c.dice * 10 + c.dir);
        game.SetGlobal("attribute", Real(c.attribute));
        game.Set(display, "dice_E", Real(c.dice));
        Put("player_dir", c.dir);
        SetPose(182);
        const size_t before = game.InstancesOf("total_effect_ob").size();
        Rows({43});
        const std::vector<CInstance*> made = game.InstancesOf("total_effect_ob");
        ASSERT_EQ(made.size(), before + (c.flash ? 1 : 0));
        // Without a new flash the last effect in the list would be one from an earlier case, so
        // its values are not compared.
        if (!c.flash) continue;
        EXPECT_EQ(V(made.back(), "x"), 300 + 8 * c.dir);
        EXPECT_EQ(V(made.back(), "y"), 200 - 64 - 10) << "up the blade by the reach beyond 36";
        EXPECT_EQ(V(made.back(), "image_angle"), 90 * c.dir);
        EXPECT_EQ(V(made.back(), "image_xscale"), c.dir);
        EXPECT_EQ(V(made.back(), "sprite_index"), 142);
    }
    // Attribute and dice are set to the values that made a flash before, so the bow pose alone
    // must be what prevents it.
    SetPose(124);
    game.SetGlobal("attribute", Real(1));
    game.Set(display, "dice_E", Real(2));
    const size_t before = game.InstancesOf("total_effect_ob").size();
    Rows({43});
    EXPECT_EQ(game.InstancesOf("total_effect_ob").size(), before) << "a bow pose makes none";
}

} // namespace
