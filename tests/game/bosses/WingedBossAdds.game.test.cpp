// Boss 100's adds in its arena of stage 2 (3296 to 4384 over the floor
// 672), made as the boss makes them beside a boss instance without code
// whose position the adds read: the fan shot's wait and launch, the thunder
// pods' timeline and their way back, the returning shot's flight, guard and
// burst, the hovering add's grow-in, side, volleys and charge, the fan
// bullet off view, and who stands still in the pause and the time stop.
#include <cmath>
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

// Events called directly by the tests: a Draw alone, to read what one add draws without a frame
// passing, and a Step alone, to read a bullet after its end but before the frame that removes it.
extern "C" void vsl_Object_NSenemy_0_102_Draw_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_NSenemy_0_104_Draw_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_NSenemy_0_105_Step_0(CInstance* self, CInstance* other);

namespace {

using vsl::Real;

// Fixture for the adds on their own. They run their real code beside a boss that has none, and the
// helpers make them as the boss does, collect what they make and put the heroine in a state to be
// hurt.
class WingedBossAdds : public Stage2ArenaTest {
public:
    static constexpr double kBossX = kUpperMiddle, kBossY = kUpperFloor - 128;
    WingedBossAdds() { m_upperArena = true; }

protected:
    void PrepareArena() override {
        // Without its code the boss neither moves nor attacks, so where an add goes follows from
        // the add alone.
        game.Inert("NSenemy_0_100");
        // The effects stay where they were made and do not end by themselves, so a test can still
        // count them and read their settings later.
        game.Inert("total_effect_ob");
        game.LogCalls({"audio_play_sound", "draw_sprite", "draw_sprite_ext", "draw_sprite_pos"});
    }

public:
    // The boss without its code: only its position is read by the adds.
    CInstance* Boss(double x = kBossX, double y = kBossY) { return Make(obj_NSenemy_0_100, x, y, 110); }
    // An add made as the boss makes it, with its settings after the Create.
    CInstance* Add(int32_t object, double x, double y,
                   std::initializer_list<std::pair<const char*, double>> set = {}) {
        CInstance* add = Make(object, x, y, 0);
        // The tiles are given only to an object that has the variable already; writing it blindly
        // would add it to adds that do not use it.
        if (vsl::Truthy(B("variable_instance_exists", {Real(add->id), vsl::Text("collision_Tiles")})))
            Put(add, "collision_Tiles", m_tiles);
        for (const auto& [name, value] : set)
            Put(add, name, value);
        return add;
    }
    // The hovering add as the boss brings it in: 64 left of it and 16 up,
    // with no height.
    CInstance* Familiar(CInstance* boss) {
        return Add(obj_NSenemy_0_104, Of(boss, "x") - 64, Of(boss, "y") - 16, {{"image_yscale", 0}});
    }
    // The instances of an object made in the frames since `from`.
    std::vector<GameHarness::InstanceRecord> MadeSince(size_t from, const char* object) {
        std::vector<GameHarness::InstanceRecord> out;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.created && r.object == object) out.push_back(r);
        return out;
    }
    // The heroine open to contact damage, standing with a 16 x 48 body.
    void OpenToContact() {
        constexpr int32_t kHeroineMask = 961;
        // The origin (8, 48) is the middle of the bottom edge, so the body reaches 8 to each side
        // of her x and 48 up from her y.
        game.BoxSprite(kHeroineMask, 16, 48, 8, 48);
        Put(n.player, "sprite_index", kHeroineMask);
        Put(n.player, "player_dir", 1);
        // With no defence the loss is the attack's full value, as in the charge test, where 27
        // takes her from 100 to 73.
        Put(n.player, "def_power", 0);
        game.Set(n.player, "stone_ene", B("array_create", {Real(0)}));
        game.SetGlobal("OS", Real(0));
        game.SetGlobal("extra_round_D", Real(300));
        game.SetGlobal("extra_round_E", Real(300));
        // Counters and states left over from an earlier hit are set to rest, since they could keep
        // the next contact from counting.
        for (const char* name : {"knock_back_count", "invincible", "destroy", "skill_invincible", "guard_on",
                                 "crouchdown", "sliding", "stop", "stun", "poison_count",
                                 "recovery_effect_rot", "stun_damage", "knock_back", "hit_stop_count"})
            Put(n.player, name, 0);
    }
    // Runs her damage script directly, with no frame between placing her and judging the contact,
    // so neither she nor the add can move apart.
    void ContactDamage() { vsl::CallScript(vsl_Script_player_damage_script, n.player, n.player); }
};

TEST_F(WingedBossAdds, AFanShotHangsUntilLaunchedThenGainsAQuarterAStepToEight) {
    struct Case {
        double dir, side; // the knock-back side once it flies 0.5 a step sideways or more
    };
    // The first and last pairs of attack 2, a shot straight down, and one
    // whose sideways speed stays under 0.5 even at 8.
    for (const Case& c : {Case{-80, 1}, Case{80, -1}, Case{0, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.dir);
        CInstance* shot =
            Add(obj_NSenemy_0_101, kBossX - 96, kBossY, {{"set_dir", c.dir}, {"image_angle", c.dir}});
        EXPECT_EQ(Of(shot, "enemy_atk"), 28);
        EXPECT_EQ(Of(shot, "invincible"), 3);
        // 20 frames without the launch flag, to show that neither the speed nor the side starts by
        // itself.
        game.Frames(20);
        EXPECT_EQ(Of(shot, "x"), kBossX - 96) << "it waits where it was laid";
        EXPECT_EQ(Of(shot, "set_speed"), 0);
        EXPECT_EQ(Of(shot, "knockback_dir"), 0);
        // The flag is set from outside on all the shots laid so far; the shots have no timer of
        // their own for it.
        for (CInstance* each : game.InstancesOf("NSenemy_0_101"))
            Put(each, "move_on", 1);
        // The speed as it stood before the step. It starts at 0, so the launching step only gains
        // speed and the first movement comes in the second.
        double speed = 0;
        for (int32_t step = 1; step <= 40; ++step) {
            const double x = Of(shot, "x"), y = Of(shot, "y");
            game.Frame();
            // The move uses the speed of the step before.
            ASSERT_NEAR(Of(shot, "x") - x, std::sin(c.dir * M_PI / 180) * speed, 1e-3) << step;
            ASSERT_NEAR(Of(shot, "y") - y, std::cos(c.dir * M_PI / 180) * speed, 1e-3) << step;
            // Angle 0 points straight down, with the sine sideways and the cosine downwards. The
            // side also follows the speed before the gain: at 80 degrees a speed of 0.5 gives 0.49
            // and still no side, 0.75 gives 0.74 and sets it.
            const double sideways = std::fabs(std::sin(c.dir * M_PI / 180) * speed);
            ASSERT_EQ(Of(shot, "knockback_dir"), sideways < 0.5 - 1e-5 ? 0 : c.side) << step;
            ASSERT_EQ(Of(shot, "image_angle"), c.dir);
            // 0.25 a step reaches the limit of 8 in step 32; the 8 further steps show that it
            // holds.
            speed = std::min(speed + 0.25, 8.0);
            ASSERT_EQ(Of(shot, "set_speed"), speed) << step;
            if (step == 32) {
                EXPECT_EQ(speed, 8) << "its top speed after 32 steps";
            }
        }
        // Removed before the next case, or the launch above would reach this shot as well.
        B("instance_destroy", {Real(shot->id), Real(0)});
    }
}

TEST_F(WingedBossAdds, AFanBulletBornOutsideTheWideViewMovesOnceAndGoes) {
    // 330 pixels further left than 320 from the middle, which is half the width of the view.
    const double x = kUpperMiddle - 320 - 330, y = kUpperFloor - 200;
    CInstance* bullet = Add(obj_NSenemy_0_105, x, y, {{"image_angle", 0}, {"set_dir", 0}, {"set_speed", 4}});
    const int32_t id = bullet->id;
    EXPECT_EQ(Of(bullet, "enemy_atk"), 26);
    // The Step runs alone because a whole frame would also take the bullet out of the game, and
    // its last position could no longer be read.
    vsl_Object_NSenemy_0_105_Step_0(bullet, bullet);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Of(bullet, "x"), x);
    EXPECT_EQ(Of(bullet, "y"), y + 4) << "the step that ends it still moves it";
    EXPECT_EQ(Of(bullet, "knockback_dir"), 0) << "straight down: her own facing decides";
    game.Frame();
    // Destroyed and gone are two states: after its own step the bullet is dead but readable, and
    // only the frame removes it from the lookup.
    EXPECT_EQ(game.Find(id), nullptr);
}

TEST_F(WingedBossAdds, APodShowsItsChainFrom60StretchesItsBoxOnlyFrom70To179AndReturnsIntoTheBoss) {
    // Her far to the right and below: the chain turns towards her.
    PlayerAt(kBossX + 300, kUpperFloor - 32);
    // The two passes differ from step 150 on, when the boss is taken away while the pods are still
    // out; they must then end without it.
    for (bool bossStays : {true, false}) {
        SCOPED_TRACE(bossStays);
        CInstance* boss = Boss();
        // The boss's picture gives it the box the pods meet on their way back.
        Put(boss, "sprite_index", 658);
        // The serial number decides the pod's side and the sense of its first turn: 0 is on the
        // left and starts with 10, 1 on the right with -10.
        CInstance* left = Add(obj_NSenemy_0_102, kBossX - 29, kBossY - 37, {{"serial_number", 0}});
        CInstance* right = Add(obj_NSenemy_0_102, kBossX + 29, kBossY - 37, {{"serial_number", 1}});
        EXPECT_EQ(Of(left, "thunder_atk"), 1);
        EXPECT_EQ(Of(left, "stun_atk"), 100);
        EXPECT_EQ(Of(left, "hit_stop_atk"), 30);
        EXPECT_EQ(Of(left, "enemy_atk"), 31);
        const int32_t leftId = left->id, rightId = right->id;
        int32_t goneAt = -1;
        for (int32_t count = 1; count <= 260 && goneAt < 0; ++count) {
            if (!bossStays && count == 150) B("instance_destroy", {Real(boss->id), Real(0)});
            const double before = Of(left, "shot_angle");
            // Both are set to 0 before every frame, so a value found afterwards was written in
            // this very step and not left from an earlier one.
            Put(n.audio, "volume_508", 0);
            Put(n.audio, "loop_audio_18", 0);
            // The calls are counted before and after the frame. The log is cleared further down in
            // each round, so the count has to be taken anew here.
            const int32_t sounds = CallsStarting("audio_play_sound", "audio_play_sound(76,");
            game.Frame();
            // Checked before anything is read from the pod, and the step is kept for the
            // comparison after the loop.
            if (!Alive(leftId)) {
                goneAt = count;
                break;
            }
            ASSERT_EQ(Of(left, "count"), count);
            if (count == 1) {
                EXPECT_EQ(Of(left, "shot_angle"), 10);
                EXPECT_EQ(Of(right, "shot_angle"), -10);
            }
            // The box is stretched for 110 steps, 70 to 179, but the aiming goes on to 209, so for
            // the last 30 steps the pod still turns without its long reach.
            const bool stretched = count >= 70 && count < 180;
            ASSERT_EQ(Of(left, "image_yscale"), stretched ? 8 : 1) << count;
            const bool aiming = count >= 70 && count < 210;
            // The buzz kept up while it aims; the crackle once, at 70 (both pods).
            ASSERT_EQ(Of(n.audio, "volume_508"), aiming ? 100 : 0) << count;
            ASSERT_EQ(Of(n.audio, "loop_audio_18"), aiming ? 1 : 0) << count;
            ASSERT_EQ(CallsStarting("audio_play_sound", "audio_play_sound(76,") - sounds, count == 70 ? 2 : 0)
                << count;
            // The first step is left out because it sets the starting angle, a change that has
            // nothing to do with aiming.
            if (count > 1) {
                ASSERT_EQ(std::fabs(Of(left, "shot_angle") - before) > 1e-9, aiming) << count;
            }
            // A point 300 pixels down the chain is in its box only while it is stretched.
            const double a = Of(left, "image_angle");
            const bool hit =
                vsl::Truthy(B("collision_point", {Real(Of(left, "x") + 300 * std::sin(a * M_PI / 180)),
                                                  Real(Of(left, "y") + 300 * std::cos(a * M_PI / 180)),
                                                  Real(leftId), Real(0), Real(0)}));
            ASSERT_EQ(hit, stretched) << count;
            // The picture: the chain's six links under the charged pod from 60 to 179.
            game.calls.clear();
            // The log was just cleared and this one Draw is called alone, so the list holds the
            // sprites of the left pod only, in the order they are laid over each other.
            vsl_Object_NSenemy_0_102_Draw_0(left, left);
            std::vector<double> drawn;
            for (const GameHarness::BuiltinCall& call : game.calls)
                if (call.name == "draw_sprite" || call.name == "draw_sprite_ext")
                    drawn.push_back(Num(call.args[0]));
            // The chain is drawn ten steps before the box is stretched, at 60 against 70, but both
            // end together after 179.
            const bool chain = count >= 60 && count < 180;
            const std::vector<double> chainDrawn{690, 690, 690, 690, 690, 690, 689}, resting{692};
            ASSERT_EQ(drawn, chain ? chainDrawn : resting) << count;
            if (count == 200 && bossStays) {
                EXPECT_NEAR(Of(left, "x"), kBossX - 64, 1e-3) << "it follows the boss's side";
                EXPECT_NEAR(Of(left, "y"), kBossY - 48, 1e-3);
            }
            // The boss has been gone for 50 steps by now; the pod must hold the last place it took
            // from it and not run after something that no longer exists.
            if (count == 200 && !bossStays) {
                EXPECT_NEAR(Of(left, "x"), kBossX - 64, 1e-3) << "it keeps its last target";
            }
        }
        // Back into the boss in the first step its circle touches it; with
        // no boss at once at 210.
        if (bossStays) {
            // The way back starts at 210, so with a boss the pod needs at least one step more and
            // is home before 240.
            EXPECT_GT(goneAt, 210);
            EXPECT_LT(goneAt, 240);
        } else {
            EXPECT_EQ(goneAt, 210);
        }
        // The pods end in the same step; the loop stopped when the left one was gone.
        EXPECT_FALSE(Alive(rightId));
        EXPECT_GT(game.InstancesOf("majin_thunder_par").size(), 0u);
        if (bossStays) B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(WingedBossAdds, AReturningShotBrakesAndComesBackNeverFallingSlowerThanOneAndGoesOffViewOnlyAfter120) {
    struct Case {
        double xvelo, serial, yvelo, attribute;
        // The colour is red + green * 256 + blue * 65536, GameMaker's order; the first case is a
        // blue of 69, 124, 237 and the second an orange of 255, 120, 23.
        double firstTint; // the first spark's colour (the trail starts on its second tint)
    };
    const Case cases[] = {
        {6, 0, 2, 0, 69 + 124 * 256 + 237 * 65536},
        {-6, 1, 1.5, 1, 255 + 120 * 256 + 23 * 65536},
    };
    // The view far away: the shot is out of it from its first step.
    View(0, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xvelo);
        const size_t from = game.instanceLog.size();
        // 48 * x_velo / 6 is 48 or -48, so each shot starts on the side it flies to.
        CInstance* shot =
            Add(obj_NSenemy_0_103, kBossX + 48 * c.xvelo / 6, 200,
                {{"x_velo", c.xvelo}, {"serial_number", c.serial}, {"attri_number", c.attribute}});
        if (c.yvelo != 2) Put(shot, "y_velo", c.yvelo);
        const int32_t id = shot->id;
        bool turned = false;
        int32_t life = 0;
        // The limit of 200 ends the loop for a shot that never dies; the check of its life below
        // then fails instead of the test hanging.
        while (Alive(id) && life < 200) {
            const double yvelo = Of(shot, "y_velo");
            game.Frame();
            ++life;
            if (!Alive(id)) break;
            ASSERT_GE(Of(shot, "y_velo"), 1 - 1e-9) << life;
            ASSERT_LE(std::fabs(Of(shot, "x_velo")), 7 + 1e-9) << life;
            // The fall slows only while it moves back towards its steering side.
            if (Of(shot, "y_velo") < yvelo - 1e-9) {
                ASSERT_LT(Of(shot, "x_velo") * c.xvelo, 0) << life;
                turned = true;
            }
            ASSERT_EQ(Of(shot, "image_xscale"), Of(shot, "x_velo") < -1e-5 ? -1 : 1) << life;
        }
        EXPECT_TRUE(turned);
        // It is out of view from the start, so only the wait keeps it alive: 120 full steps, and
        // it goes in the next.
        EXPECT_EQ(life, 121) << "never off view before its 120th step";
        std::vector<GameHarness::InstanceRecord> sparks = MadeSince(from, "total_effect_ob");
        ASSERT_GE(sparks.size(), 2u);
        std::vector<CInstance*> effects = game.InstancesOf("total_effect_ob");
        ASSERT_GE(effects.size(), 2u);
        // The oldest effect comes first. The sparks are still here to compare because their object
        // is inert.
        EXPECT_EQ(Of(effects[0], "sprite_index"), 454);
        EXPECT_EQ(Of(effects[0], "image_blend"), c.firstTint);
        EXPECT_NE(Of(effects[1], "image_blend"), c.firstTint) << "the tints alternate";
        EXPECT_EQ(Of(effects[1], "set_dir") - Of(effects[0], "set_dir"), 45);
        // The sparks would stay for the next case, whose first effect has to be its own.
        for (CInstance* fx : effects)
            B("instance_destroy", {Real(fx->id), Real(0)});
    }
}

TEST_F(WingedBossAdds, AReturningShotBurstsOnTheFloorOnlyOnceOutOfWhatItStartedIn) {
    // In the open just above the floor: it bursts in the step it reaches it.
    CInstance* open = Add(obj_NSenemy_0_103, kBossX, kUpperFloor - 9, {{"x_velo", 6}});
    const int32_t openId = open->id;
    // It starts 9 above the floor and falls 2 a step: four steps make 8, the fifth makes 10 and
    // crosses it.
    EXPECT_EQ(LifeOf(openId, 20), 5);
    int32_t bursts = 0;
    for (CInstance* fx : game.InstancesOf("total_effect_ob"))
        bursts += Of(fx, "sprite_index") == 455 && Of(fx, "image_blend") == 255 + 11 * 256 + 161 * 65536 &&
                  Of(fx, "image_xscale") == 0.75;
    EXPECT_EQ(bursts, 1);
    // Born inside the floor it flies on through it.
    CInstance* inside = Add(obj_NSenemy_0_103, kBossX, kUpperFloor + 8, {{"x_velo", 6}});
    const int32_t insideId = inside->id;
    game.Frames(10);
    EXPECT_TRUE(Alive(insideId));
    B("instance_destroy", {Real(insideId), Real(0)});
}

TEST_F(WingedBossAdds, HerOwnElementGuardsAReturningShotForTwentyMagic) {
    struct Case {
        double attribute, hp, mp;
    };
    // Her element is 0. Only the equal shot is guarded: no loss and 20 + 20 = 40 magic. The others
    // cost 35 hit points and leave the magic alone, and so does -1, which equals no element of
    // hers.
    for (const Case c : {Case{0, 100, 40}, Case{1, 65, 20}, Case{-1, 65, 20}}) {
        SCOPED_TRACE(c.attribute);
        OpenToContact();
        // All three values are set again for each case, since the contact before changed her hit
        // points or her magic.
        game.SetGlobal("attribute", Real(0));
        game.SetGlobal("hp", Real(100));
        game.SetGlobal("mp", Real(20));
        PlayerAt(kBossX + 200, kUpperFloor - 32);
        CInstance* shot =
            Add(obj_NSenemy_0_103, kBossX + 200, kUpperFloor - 60, {{"attri_number", c.attribute}});
        ContactDamage();
        EXPECT_EQ(Num(game.GetGlobal("hp")), c.hp);
        EXPECT_EQ(Num(game.GetGlobal("mp")), c.mp);
        B("instance_destroy", {Real(shot->id), Real(0)});
    }
}

TEST_F(WingedBossAdds, TheFamiliarGrowsInOverTenStepsAndHoversOnHerSideOfTheBoss) {
    CInstance* boss = Boss();
    CInstance* add = Familiar(boss);
    EXPECT_EQ(Of(add, "invincible"), 2);
    EXPECT_EQ(Of(add, "enemy_atk"), 27);
    // The ribbon's last entry already holds the starting place, so its first drawing does not
    // stretch across the room.
    ASSERT_EQ(Of(add, "afterarray_x", 9), kBossX - 64);
    for (int32_t step = 1; step <= 10; ++step) {
        game.calls.clear();
        vsl_Object_NSenemy_0_104_Draw_0(add, add);
        const std::vector<std::vector<double>> body = DrawnSprite(996);
        ASSERT_EQ(body.size(), 2u) << "the silhouette and the body";
        // The picture is taken before the step, so it shows the height of the step before: 0 in
        // the first round, 0.9 in the tenth. Entry 5 of the call is the vertical scale.
        EXPECT_NEAR(body[0][5], 0.1 * (step - 1), 1e-9) << "their height grows with it";
        EXPECT_TRUE(Calls("draw_sprite_pos").empty()) << "no ribbon while it grows in";
        game.Frame();
        ASSERT_NEAR(Of(add, "yscale"), 0.1 * step, 1e-9);
        // The growing height is kept in a variable of its own. The built-in scale stays 0, so the
        // add has no body to touch while it is drawn at full size.
        ASSERT_EQ(Of(add, "image_yscale"), 0) << "its box keeps no height";
    }
    EXPECT_EQ(Of(add, "edge_on"), 1) << "the ring of its arrival";
    game.calls.clear();
    vsl_Object_NSenemy_0_104_Draw_0(add, add);
    EXPECT_EQ(Calls("draw_sprite_pos").size(), 10u) << "ten segments of the ribbon";
    // Her side: right while the boss is left of her, else left (level counts as not left).
    struct Case {
        double playerX, side;
    };
    // The first two cases lie one pixel apart around the boss's x, which pins down the side chosen
    // when she is level with it.
    for (const Case c : {Case{kBossX + 1, 1}, Case{kBossX, -1}, Case{kBossX - 200, -1}}) {
        Put(n.player, "x", c.playerX);
        game.Frame();
        const double count = Of(add, "count");
        // The distance from the boss swings between 112 - 48 = 64 and 112 + 48 = 160; at a count
        // of 45, for example, the sine of 90 degrees is 1 and it is 160.
        EXPECT_NEAR(Of(add, "move_x"), kBossX + c.side * (112 + std::sin((count * 2) * M_PI / 180) * 48),
                    1e-6)
            << c.playerX;
        EXPECT_EQ(Of(add, "move_y"), kBossY - 16) << "it keeps its height";
    }
}

TEST_F(WingedBossAdds, TheFamiliarFiresFiveBulletsAt60And90And120AndIsDoneAt140) {
    CInstance* boss = Boss();
    CInstance* add = Familiar(boss);
    // The bullets must keep the values they were made with, so they get no code of their own.
    game.Inert("NSenemy_0_105");
    // Ten steps for growing in and two more, so that the attack starts from the hover.
    game.Frames(12);
    Put(add, "attack00", 1);
    std::vector<int32_t> volleys;
    for (int32_t t = 1; t <= 140; ++t) {
        const size_t from = game.instanceLog.size();
        game.Frame();
        const std::vector<GameHarness::InstanceRecord> made = MadeSince(from, "NSenemy_0_105");
        // Only steps with new bullets are written down, so a volley at any other time would show
        // up in the list compared at the end.
        if (made.empty()) continue;
        volleys.push_back(t);
        ASSERT_EQ(made.size(), 5u);
        const double facing = Of(add, "image_angle");
        // The fan is centred on the add's facing: -30, -15, 0, 15 and 30 degrees from it, in the
        // order of making.
        for (int32_t i = 0; i < 5; ++i) {
            CInstance* b = game.Find(made[static_cast<size_t>(i)].id);
            ASSERT_NE(b, nullptr);
            // The add turned on after the volley, by 0.2 at the most.
            EXPECT_NEAR(Of(b, "set_dir"), facing - 30 + 15 * i, 0.2 + 1e-4);
            EXPECT_EQ(Of(b, "image_angle"), Of(b, "set_dir"));
            EXPECT_EQ(Of(b, "set_speed"), 4);
            EXPECT_EQ(Of(b, "depth"), -1);
        }
    }
    EXPECT_EQ(volleys, (std::vector<int32_t>{60, 90, 120}));
    EXPECT_EQ(Of(add, "attack00"), 0);
    EXPECT_EQ(Of(add, "attack_count"), 0);
    // One sound for a volley, not one for each of its 15 bullets.
    EXPECT_EQ(CallsStarting("audio_play_sound", "audio_play_sound(18,"), 3);
}

TEST_F(WingedBossAdds, TheFamiliarChargesFrom3Point5To15HarmfulOnlyThenAndGrowsInAgainOffView) {
    OpenToContact();
    CInstance* boss = Boss();
    CInstance* add = Familiar(boss);
    game.Frames(12);
    Put(add, "attack01", 1);
    double speed = 0;
    int32_t dash = 0;
    // The bound ends the loop if the add never leaves the view; the check on the dash below then
    // fails.
    while (dash < 100) {
        game.Frame();
        const double t = Of(add, "attack_count");
        // The end is looked for before the counter is used, because the step that ends the attack
        // also puts the add back into its hovering state.
        if (Of(add, "attack01") == 0) break;
        // The first part of the attack only prepares the charge: the add stays at the harmless 2,
        // and these steps do not count as dashing.
        if (t < 60) {
            ASSERT_EQ(Of(add, "invincible"), 2) << t;
            continue;
        }
        ++dash;
        // The floor of 3 counts only in the first step, which gives 3.5; from there 3 + 24 * 0.5 =
        // 15 is reached in step 24 and kept.
        speed = std::min(std::max(speed, 3.0) + 0.5, 15.0);
        ASSERT_EQ(Of(add, "attack_speed"), speed) << dash;
        ASSERT_EQ(Of(add, "invincible"), 3);
        ASSERT_EQ(Of(add, "sprite_index"), 697);
        if (dash == 1) {
            std::vector<CInstance*> bursts = game.InstancesOf("total_effect_ob");
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_EQ(Of(bursts[0], "sprite_index"), 698);
            // Her body on its line: its charge hurts, 27.
            PlayerAt(Of(add, "x"), Of(add, "y") + 24);
            game.SetGlobal("hp", Real(100));
            ContactDamage();
            EXPECT_EQ(Num(game.GetGlobal("hp")), 73);
            // She is moved away again so that the rest of the charge runs without her in its line.
            PlayerAt(kUpperMiddle + 100, kUpperFloor - 32);
        }
        if (dash == 24) {
            EXPECT_EQ(speed, 15);
        }
    }
    EXPECT_GT(dash, 1);
    EXPECT_LT(dash, 100) << "off view it is back";
    EXPECT_EQ(Of(add, "invincible"), 2);
    EXPECT_EQ(Of(add, "sprite_index"), 695);
    EXPECT_EQ(Of(add, "yscale"), 0) << "to grow in again";
    EXPECT_EQ(Of(add, "attack_speed"), 0);
    // Harmless again where it hovers.
    game.Frame();
    // She is put at the same offset from the add as during the charge, so only the add's state can
    // make the difference.
    PlayerAt(Of(add, "x"), Of(add, "y") + 24);
    game.SetGlobal("hp", Real(100));
    // The hit of the charge left her protected for a while. Without this reset her full hit points
    // below would prove nothing about the add.
    for (const char* name : {"knock_back_count", "invincible", "knock_back", "hit_stop_count"})
        Put(n.player, name, 0);
    ContactDamage();
    EXPECT_EQ(Num(game.GetGlobal("hp")), 100);
}

TEST_F(WingedBossAdds, PausedNoAddMovesAndInTheTimeStopOnlyTheReturningShotStands) {
    CInstance* boss = Boss();
    // The shot is launched from the start, since one still waiting would stand in every state and
    // tell nothing.
    CInstance* shot = Add(obj_NSenemy_0_101, kBossX - 96, kBossY, {{"set_dir", -60}, {"move_on", 1}});
    CInstance* pod = Add(obj_NSenemy_0_102, kBossX - 29, kBossY - 37);
    CInstance* thrown = Add(obj_NSenemy_0_103, kBossX + 48, kBossY - 16, {{"x_velo", 6}});
    CInstance* add = Familiar(boss);
    CInstance* bullet = Add(obj_NSenemy_0_105, kBossX, kBossY, {{"set_dir", 20}, {"set_speed", 4}});
    // Three steps get all five adds under way, and the two counters checked below stand at 3.
    game.Frames(3);
    const std::vector<CInstance*> all = {shot, pod, thrown, add, bullet};
    const auto where = [&] {
        std::vector<double> out;
        for (CInstance* a : all) {
            out.push_back(Of(a, "x"));
            out.push_back(Of(a, "y"));
        }
        return out;
    };
    // Taken before the button goes down, so the frame of the press already has to hold everything
    // still.
    std::vector<double> before = where();
    Hold(n.input, 1, 1, 0);
    game.Frame();
    Hold(n.input, 1, 0, 0);
    game.Frames(4);
    EXPECT_EQ(where(), before) << "paused";
    EXPECT_EQ(Of(pod, "count"), 3);
    EXPECT_EQ(Of(add, "count"), 3);
    // Letting go of the button gives one live frame, so the places are read again after it and not
    // before.
    Hold(n.input, 0, 0, 1);
    game.Frame();
    Hold(n.input, 0, 0, 0);
    Put(n.player, "pause", 1);
    before = where();
    game.Frames(5);
    const std::vector<double> after = where();
    // Each add has two entries in the lists, x at 2 * i and y at 2 * i + 1; a change in either
    // counts as movement.
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        const bool moved = after[2 * i] != before[2 * i] || after[2 * i + 1] != before[2 * i + 1];
        // The expectation goes both ways: the returning shot must stand, and the other four must
        // have moved.
        EXPECT_EQ(moved, all[i] != thrown);
    }
    Put(n.player, "pause", 0);
}

} // namespace
