// The hovering flier NSenemy_0_000 on the generated game: when its swoop
// starts, lunges and ends at two slow-motion factors, the cue sound that a
// factor stepping over 40 never plays, the trigger zone's edges, the
// after-image copies as the rings fill, and its death's order of extras.
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// Runs a flier step by step and notes when its state changes, by reading attack, attack_sin and
// attack_count after a frame. The swoop's timing follows the slow_speed factor, so the same
// thresholds fall on later steps when time is slowed. Flier puts it and the heroine on the same
// point, which leads to a swoop without further setup; the zone test then moves only the base
// point. Sounds and draws come from the call log, which is cleared before the steps under test.
class HoveringFlier : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.LogCalls({"draw_sprite_ext"});
        game.StandInAudio();
    }
    // A flier spawned level with the heroine, in the middle of the view:
    // its base point is in the trigger zone from the first step.
    CInstance* Flier() {
        PlayerAt(320, 200);
        return Spawn(obj_NSenemy_0_000, 320, 200);
    }
    // Lists the cue sounds since the call log was last cleared, so a caller finds the step of a
    // new one by comparing sizes before and after a frame.
    std::vector<std::string> CueSounds() {
        std::vector<std::string> out;
        for (const std::string& call : Calls("audio_play_sound"))
            if (call.rfind("audio_play_sound(105,", 0) == 0) out.push_back(call);
        return out;
    }
};

TEST_F(HoveringFlier, SwoopsInItsTenthStepInTheZoneLungesAtFortyAndEndsAtEighty) {
    struct Case {
        double slow;
        int32_t trigger, lunge, end;
    };
    // At 0.5 the trigger and the lunge double, 10 to 20 and 40 to 80, but the end comes at 161,
    // one step past twice 80; so the steps are listed, not computed from the factor.
    for (const Case& c : {Case{1, 10, 40, 80}, Case{0.5, 20, 80, 161}}) {
        SCOPED_TRACE(c.slow);
        game.SetGlobal("slow_speed", Real(c.slow));
        CInstance* f = Flier();
        game.calls.clear();
        int32_t trigger = 0, lunge = 0, end = 0, cue = 0;
        double x = 0, y = 0, endX = 0, endY = 0;
        for (int32_t step = 1; step <= c.trigger + c.end + 5 && end == 0; ++step) {
            const size_t sounds = CueSounds().size();
            // Taken before each frame, so when the swoop ends they still hold the place of the
            // step before.
            x = Of(f, "x");
            y = Of(f, "y");
            game.Frame();
            if (trigger == 0 && Of(f, "attack") == 1) trigger = step;
            if (trigger != 0 && lunge == 0 && Of(f, "attack_sin") > 0) lunge = step - trigger;
            // A later cue would overwrite this, so a repeated sound fails the check as well as a
            // late one.
            if (CueSounds().size() > sounds) cue = step - trigger;
            if (trigger != 0 && Of(f, "attack") == 0) {
                end = step - trigger;
                endX = Of(f, "x");
                endY = Of(f, "y");
            }
        }
        EXPECT_EQ(trigger, c.trigger);
        EXPECT_EQ(lunge, c.lunge);
        EXPECT_EQ(cue, c.lunge) << "the cue sounds with the first lunge step";
        EXPECT_EQ(end, c.end);
        EXPECT_DOUBLE_EQ(endX, x) << "the end keeps the position of the step before";
        EXPECT_DOUBLE_EQ(endY, y);
        EXPECT_EQ(Of(f, "knockback_dir"), 0);
        B("instance_destroy", {Real(f->id), Real(0)});
    }
}

TEST_F(HoveringFlier, AFactorThatStepsOverFortySwoopsInSilence) {
    // Multiples of 0.3 go from 39.9 at 133 steps to 40.2 at 134 and miss 40, the value the cue
    // needs.
    game.SetGlobal("slow_speed", Real(0.3));
    CInstance* f = Flier();
    game.calls.clear();
    bool swooped = false, ended = false;
    for (int32_t step = 1; step <= 400 && !ended; ++step) {
        game.Frame();
        // attack is also 0 before the trigger, so an end counts only once the lunge has been seen.
        swooped = swooped || Of(f, "attack_sin") > 0;
        ended = swooped && Of(f, "attack") == 0;
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(CueSounds().empty());
}

TEST_F(HoveringFlier, TheTriggerZoneHoldsFromFortyAboveTheHeroineToHerLevel) {
    struct Case {
        double dx, above;
        bool inside;
    };
    // The edges are inclusive: 40 above and 112 across still count, 41 and 113 do not, and one
    // pixel below her is already out.
    const Case cases[] = {{0, 40, true}, {0, 0, true}, {0, 41, false}, {0, -1, false},
                          {112, 20, true}, {-112, 20, true}, {113, 20, false}, {-113, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " across, " + std::to_string(c.above) + " above");
        CInstance* f = Flier();
        Put(f, "frame_on", 1);
        Put(f, "temp_x", 320 + c.dx);
        Put(f, "temp_y", 200 - c.above);
        game.Frame();
        EXPECT_EQ(Of(f, "attack_count"), c.inside ? 1 : 0);
        B("instance_destroy", {Real(f->id), Real(0)});
    }
}

TEST_F(HoveringFlier, TheCopiesAppearAfterFourEightAndTwelvePushesOldestFirst) {
    CInstance* f = Flier();
    struct Case {
        int32_t pushes;
        std::vector<double> alphas; // of the draws, in order; the body last
    };
    const Case cases[] = {{3, {1}}, {4, {0.75, 1}}, {7, {0.75, 1}}, {8, {0.5, 0.75, 1}},
                          {11, {0.5, 0.75, 1}}, {12, {0.25, 0.5, 0.75, 1}}, {20, {0.25, 0.5, 0.75, 1}}};
    int32_t pushes = 0;
    for (const Case& c : cases) {
        // Runs up to the step before the wanted one, then clears the log, so the draws of a single
        // frame are compared. From 4 to 7 pushes that is two frames and then one. The cases must
        // stay in rising order.
        game.Frames(c.pushes - pushes - 1);
        game.calls.clear();
        game.Frame();
        pushes = c.pushes;
        std::vector<double> alphas;
        for (const auto& call : game.calls)
            if (call.name == "draw_sprite_ext") alphas.push_back(Num(call.args[8]));
        EXPECT_EQ(alphas, c.alphas) << pushes << " pushes";
    }
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(f, "afterarray_x")})), 16) << "a ring keeps 16 entries";
    // Copy k stands where the flier stood k steps ago.
    const double x4 = Of(f, "afterarray_x", 4);
    game.Frames(4);
    EXPECT_EQ(Of(f, "afterarray_x", 8), x4);
}

TEST_F(HoveringFlier, ItsDeathMarksItsStatusBeforeTheOrbsAndDropsASword) {
    OwnSwords(1);
    CInstance* f = Flier();
    game.Frame();
    Put(f, "enemy_hp", 0);
    // Logging is set up after the first frame and the zeroed health, so the list holds what the
    // death step makes; it must match in full and in order.
    game.LogInstances({});
    game.Frame();
    std::vector<std::string> made;
    for (const auto& record : game.instanceLog)
        if (record.created) made.push_back(record.object);
    const std::vector<std::string> expected = {"bomb_maker", "mini_status",   "mp_get_ob",      "mp_get_ob",
                                               "mp_get_ob",  "mp_get_ob",     "sword_item_ob", "total_effect_ob"};
    EXPECT_EQ(made, expected);
    EXPECT_EQ(Num(game.GetGlobal("experience")), 1);
    const auto swords = game.InstancesOf("sword_item_ob");
    ASSERT_EQ(swords.size(), 1u);
    EXPECT_EQ(Of(swords[0], "item_number"), 7);
}

} // namespace
