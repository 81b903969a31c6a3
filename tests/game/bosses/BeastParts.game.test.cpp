// Boss 130's hit parts and defeat on the generated game: the hit points and
// hit records shared by the beast and its six parts, the flash, shake and
// delayed bar of a hit, the parts' touch and their bursts once left behind,
// and the beast's own defeat from its first explosion to the stage given
// back.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BeastFixture.h"

namespace {

using vsl::Real;

// m_addsInert keeps its default of true here, so the listed adds are held while these tests count
// numbers, orbs and bursts.
class BeastParts : public BeastTest {
protected:
    // The order is that of InstancesOf and not of afterarray_ob, so this suits a check that is the
    // same for each part; Part() picks one by its index.
    std::vector<CInstance*> Parts() { return game.InstancesOf("NSenemy_0_130b"); }
};

// The beast starts at 20000 hit points. A hit of 50 on one part must bring the beast, its
// cube_hp_temp and the parts to 19950 within a single frame, and a later hit on the beast itself
// must travel the other way.
TEST_F(BeastParts, APartsLossIsTheBeastsTheSameStepShownAtTheHead) {
    CInstance* beast = Standing(false);
    CInstance* part = Part(beast, 2);
    Hit(part, 50, 0);
    game.Frame();
    EXPECT_EQ(Of(beast, "enemy_hp"), 19950);
    EXPECT_EQ(Of(beast, "cube_hp_temp"), 19950);
    for (CInstance* p : Parts())
        EXPECT_EQ(Of(p, "enemy_hp"), 19950);
    const std::vector<CInstance*> numbers = game.InstancesOf("counter_object");
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(Of(numbers[0], "counter_val"), 50);
    EXPECT_EQ(Of(numbers[0], "counter_img"), 0);
    // 50 / 20000 x 3000 = 7.5: three orbs of 2.5, at the head.
    const std::vector<CInstance*> orbs = game.InstancesOf("mp_get_ob");
    ASSERT_EQ(orbs.size(), 3u);
    for (CInstance* orb : orbs) {
        EXPECT_EQ(Of(orb, "is_dice"), 2.5);
        // The distance is measured in x alone; the extra 1e-6 absorbs rounding at the edge of the
        // 16 pixels.
        EXPECT_LE(std::fabs(Of(orb, "x") - Of(beast, "head_x")), 16 + 1e-6);
    }
    // The beast's own loss pays at the body and reaches every part, with no
    // number of its own.
    Hit(beast, 100, 0);
    // 19950 - 100 = 19850. The counter_object total stays at 1 while the orbs go from 3 to 6, so
    // the second hit adds three orbs and no number.
    game.Frame();
    EXPECT_EQ(Of(beast, "enemy_hp"), 19850);
    for (CInstance* p : Parts())
        EXPECT_EQ(Of(p, "enemy_hp"), 19850);
    EXPECT_EQ(game.InstancesOf("counter_object").size(), 1u);
    EXPECT_EQ(game.InstancesOf("mp_get_ob").size(), 6u);
}

// Slot 00 starts with 3 on the beast and 7 and 9 on two parts, and all seven end with the 9. Slot
// 02 is set on one part alone and still reaches the rest; slot 01, set nowhere, reads -1.
TEST_F(BeastParts, OneSwingOverTheBeastAndSeveralPartsLeavesOneHitRecord) {
    CInstance* beast = Standing(false);
    Put(beast, "attack_hit00", 3);
    Put(Part(beast, 1), "attack_hit00", 7);
    Put(Part(beast, 4), "attack_hit00", 9);
    Put(Part(beast, 5), "attack_hit02", 2);
    game.Frame();
    EXPECT_EQ(Of(beast, "attack_hit00"), 9);
    EXPECT_EQ(Of(beast, "attack_hit01"), -1) << "made where missing";
    EXPECT_EQ(Of(beast, "attack_hit02"), 2);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Of(Part(beast, i), "attack_hit00"), 9);
        EXPECT_EQ(Of(Part(beast, i), "attack_hit01"), -1);
        EXPECT_EQ(Of(Part(beast, i), "attack_hit02"), 2);
    }
}

// Each change multiplies the shake by -0.8 and the result holds for two steps: 8 gives -6.4 twice,
// then 5.12 twice, then -4.096 twice.
TEST_F(BeastParts, AHitShakesTheBeastEverySecondStepAndTheRedBarWaitsForTheLastHit) {
    CInstance* beast = Standing(false);
    Put(beast, "dmage_shockwave", 8);
    Put(beast, "shockwave_count", 0);
    std::vector<double> shake;
    // The loop ends with the first 0. The bound of 60 stops a shake that never settles, which then
    // fails the check on the last value.
    for (int32_t f = 0; f < 60 && (shake.empty() || shake.back() != 0); ++f) {
        game.Frame();
        shake.push_back(Of(beast, "dmage_shockwave"));
    }
    const double expected[] = {-6.4, -6.4, 5.12, 5.12, -4.096, -4.096};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_NEAR(shake[static_cast<size_t>(i)], expected[i], 1e-9) << i;
    ASSERT_GE(shake.size(), 3u);
    EXPECT_EQ(shake.back(), 0);
    // 8 x 0.8^19 is about 0.115 and 8 x 0.8^20 about 0.092, so the shake is due to be cleared
    // after its twentieth change. The value two steps before the 0 must therefore still be 0.1 or
    // more.
    EXPECT_GE(std::fabs(shake[shake.size() - 3]), 0.1) << "cleared once below 0.1";
    // A part's shake reaches a still beast; a shaking beast keeps its own.
    Hit(Part(beast, 0), 0, 8);
    game.Frame();
    // This works because the first shake has just reached 0. The part's 8 is taken over and
    // advanced once in the same frame, which gives the first value of the series above.
    EXPECT_NEAR(Of(beast, "dmage_shockwave"), -6.4, 1e-9);
    EXPECT_EQ(Of(beast, "damage_flash"), 1);
    // The red bar: a second hit 30 steps after the first holds it 60 more.
    Hit(beast, 100, 0);
    // Counted from the first hit alone, the bar would start to move during the 60 frames that
    // follow the second one, so its still being at 20000 after them shows the restart.
    game.Frames(30);
    EXPECT_EQ(Of(beast, "enemy_hp_red"), 20000);
    Hit(beast, 100, 0);
    game.Frames(60);
    EXPECT_EQ(Of(beast, "enemy_hp_red"), 20000) << "restarted by the second hit";
    game.Frame();
    // Two hits of 100 leave 19800, a gap of 200 to the red bar, and its first step closes 20 of
    // that.
    EXPECT_NEAR(Of(beast, "enemy_hp_red"), 20000 - 20, 1e-6) << "a tenth of the gap";
}

// The damage script is called directly, with the heroine placed on the head part and def_power at
// 0, so the loss from 100 to 65 is the part's plain 35.
TEST_F(BeastParts, APartHurtsByThirtyFiveWithTheStrongKnockBack) {
    CInstance* beast = Standing(false);
    constexpr int32_t kHeroineMask = 961;
    game.BoxSprite(kHeroineMask, 16, 48, 8, 48);
    CInstance* head = Part(beast, 5);
    EXPECT_EQ(Of(head, "image_xscale"), 4);
    EXPECT_EQ(Of(head, "image_yscale"), 3);
    EXPECT_EQ(Of(Part(beast, 0), "image_xscale"), 2);
    EXPECT_EQ(Of(Part(beast, 0), "image_yscale"), 2);
    EXPECT_NEAR(Of(head, "x"), Of(beast, "head_x"), 1e-3) << "placed by the beast's picture";
    // The offset is taken from the part's place as it is after Standing(). No frame runs between
    // this line and the script call, so the beast's motion can't carry the part away from her.
    PlayerAt(Of(head, "x") + 40, Of(head, "y") + 30);
    Put(n.player, "sprite_index", kHeroineMask);
    Put(n.player, "def_power", 0);
    game.Set(n.player, "stone_ene", B("array_create", {Real(0)}));
    // Each of these states is cleared so that nothing left over from the frames before can change
    // what the damage script does.
    for (const char* name :
         {"knock_back_count", "invincible", "destroy", "skill_invincible", "guard_on", "crouchdown",
          "sliding", "stop", "stun", "stun_damage", "knock_back", "super_knockback"})
        Put(n.player, name, 0);
    game.SetGlobal("hp", Real(100));
    game.SetGlobal("attribute", Real(1));
    vsl::CallScript(vsl_Script_player_damage_script, n.player, n.player);
    EXPECT_EQ(Num(game.GetGlobal("hp")), 65);
    EXPECT_EQ(Of(n.player, "super_knockback"), 1);
    // The beast is still on the left of kMiddle, (1376 + 2464) / 2 = 1920. The heroine stands 40
    // to the right of the head and gets the same -1, so the direction follows the beast and not
    // her side of the part.
    EXPECT_EQ(Of(beast, "knockback_dir"), -1) << "left of the arena's middle";
    EXPECT_EQ(Of(n.player, "knockback_dir"), -1);
}

// Parts with no hit points go at steps of five in their order: part 0 in frame 5, part 4 in frame
// 25. Part 5 keeps its hit points at first, to show that losing the beast is not enough to end a
// part.
TEST_F(BeastParts, PartsLeftBehindAtNoHitPointsBurstInTurn) {
    game.LogInstances();
    CInstance* beast = Standing(false);
    std::vector<int32_t> ids;
    // The ids are read while the beast still exists, because Part() goes through the beast's
    // afterarray_ob.
    for (int32_t i = 0; i < 6; ++i)
        ids.push_back(Part(beast, i)->id);
    // The second argument 0 removes the beast without running its Destroy event, so the parts are
    // left behind with nothing of its own clean-up done.
    B("instance_destroy", {Real(beast->id), Real(0)});
    for (int32_t i = 0; i < 5; ++i)
        Put(game.Find(ids[static_cast<size_t>(i)]), "enemy_hp", 0);
    std::map<size_t, int32_t> gone;
    for (int32_t f = 1; f <= 40; ++f) {
        game.Frame();
        // The count keeps the first frame in which a part is missing; later frames would otherwise
        // overwrite it.
        for (size_t i = 0; i < ids.size(); ++i)
            if (!Alive(ids[i]) && gone.count(i) == 0) gone[i] = f;
    }
    // Reading a missing key of the map gives 0, so a part that never went fails here. Part 5 is
    // looked up with count() below, which adds no entry.
    EXPECT_EQ(gone[0], 5);
    EXPECT_EQ(gone[4], 25);
    EXPECT_EQ(gone.count(5), 0u) << "hit points left: it stays";
    int32_t bursts = 0;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (r.created && r.object == "total_effect_ob") ++bursts;
    EXPECT_EQ(bursts, 5);
    Put(game.Find(ids[5]), "enemy_hp", 0);
    // Part 5 is the sixth in turn, so it goes 6 x 5 = 30 frames after its hit points reach 0.
    EXPECT_EQ(LifeOf(ids[5], 40), 30);
}

// The timetable, in steps from the loss of the last hit point: smoke at 1, 12, 23 and so on to 1 +
// 11 x 23 = 254, the heroine locked at 15, the music silenced at 20, the great blast at 255 and
// the beast gone at 256.
TEST_F(BeastParts, TheDefeatBurstsTwentyFourTimesAndGivesTheStageBack) {
    game.LogInstances({"is_big"});
    CInstance* beast = Standing(false);
    const int32_t id = beast->id;
    // The fixture starts with ignore_A at 1. It has to be 0 here, or the lock that the defeat sets
    // could not be seen, and the two scroll locks are set to 1 so that their release shows.
    Put(n.input, "ignore_A", 0);
    for (const char* lock : {"wall_mode", "scroll_mode"})
        Put(n.scroll, lock, 1);
    game.SetGlobal("music_play", vsl::Text("boss00"));
    Put(beast, "enemy_hp", 0);
    const size_t from = game.instanceLog.size();
    const int32_t start = game.FrameCount();
    std::vector<int32_t> smokeFrames;
    int32_t lockedAt = 0, fadedAt = 0, goneAt = 0, blastAt = 0;
    // The loop stops in the step that removes the beast, so the checks on the stage's state see it
    // as that very step leaves it.
    for (int32_t step = 1; step <= 260 && goneAt == 0; ++step) {
        game.Frame();
        if (lockedAt == 0 && Of(n.input, "ignore_A") == 1) lockedAt = step;
        if (fadedAt == 0 && vsl::Equal(game.GetGlobal("music_play"), vsl::Text("0"))) fadedAt = step;
        if (!Alive(id)) goneAt = step;
    }
    int32_t bigs = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(from)) {
        // start is the frame count before the first step, and a record made in that step carries
        // the same count; adding 1 gives the numbering of the loop above.
        const int32_t step = r.frame - start + 1;
        // Several clouds made in one step count as one burst, which works because the log is in
        // frame order.
        if (r.created && r.object == "smoke" && (smokeFrames.empty() || smokeFrames.back() != step))
            smokeFrames.push_back(step);
        if (r.created && r.object == "hyper_bomb") blastAt = step;
        // is_big is the one value asked for in LogInstances, so it is the first in values; the
        // test for empty has to come before the index.
        if (r.created && r.object == "bomb_maker" && !r.values.empty() && r.values[0] == "is_big=1") ++bigs;
    }
    ASSERT_EQ(smokeFrames.size(), 24u);
    for (size_t i = 0; i < smokeFrames.size(); ++i)
        EXPECT_EQ(smokeFrames[i], 1 + 11 * static_cast<int32_t>(i));
    EXPECT_EQ(blastAt, 255);
    EXPECT_EQ(bigs, 2) << "at the body and at the head";
    EXPECT_EQ(goneAt, 256);
    EXPECT_EQ(lockedAt, 15);
    EXPECT_EQ(fadedAt, 20);
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("bgm03")));
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 0);
    EXPECT_EQ(Of(n.scroll, "scroll_mode"), 0);
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
    EXPECT_EQ(Num(game.GetGlobal("experience")) >= 800, true);
    EXPECT_TRUE(Parts().empty());
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_130").empty());
}

// Standing() runs 33 + 210 = 243 frames, and speed_clear matches them one for one. The step in
// which the defeat begins adds nothing, so a value put in just before it is the one judged.
TEST_F(BeastParts, TheSpeedAchievementNeedsAtMost600CountedSteps) {
    game.SetGlobal("steam_api", Real(1));
    CInstance* beast = Standing(false);
    EXPECT_EQ(Of(beast, "speed_clear"), 243) << "every live step, the fall and the entrance counted";
    Put(beast, "enemy_hp", 0);
    game.Frame();
    EXPECT_EQ(Of(beast, "speed_clear"), 243) << "the defeat not";
    // The defeat takes 256 steps, so after 300 the first beast is gone before the next is made.
    game.Frames(300);
    for (double steps : {600.0, 601.0}) {
        SCOPED_TRACE(steps);
        // The slot is emptied for each round; otherwise the entry sent at 600 would still be there
        // when 601 is checked.
        game.SetGlobal("steam_ach", B("array_create", {Real(1), vsl::Text("")}));
        CInstance* next = Beast();
        // The new beast lives through one frame first, and speed_clear is put in after it, so that
        // this frame's own count doesn't push 600 over the limit.
        game.Frame();
        Put(next, "speed_clear", steps);
        Put(next, "enemy_hp", 0);
        game.Frame();
        const ScriptValue first = game.GetGlobal("steam_ach", 0);
        // The kind is checked first because str may be read only when the value holds a string.
        const bool sent = first.kind == VALUE_STRING && std::string(first.str->text) == "korimo_16";
        EXPECT_EQ(sent, steps == 600);
        game.Frames(260);
    }
}

// Each add gets the opposite of the expected value beforehand, so a change after the defeat's
// first frame can be told from a starting value.
TEST_F(BeastParts, AFallInTheAirEndsTheColumnsAndSendsTheUpperBackPartAway) {
    CInstance* beast = Standing(false);
    std::vector<CInstance*> columns;
    for (int32_t i = 0; i < 3; ++i) {
        columns.push_back(Make(obj_NSenemy_0_134, 1700 + 100 * i, kGround, 0));
        Put(columns.back(), "des_mode", 0);
    }
    CInstance* back = Make(obj_nasu_superback_ob, kMiddle, 1500, 1050);
    Put(back, "shot_on", 1);
    Put(back, "exit_mode", 0);
    CInstance* big = Make(obj_nasu_bigback_ob, kMiddle, 1500, 999);
    // The id is kept because the defeat destroys this part, while the upper back part is merely
    // told to leave and can still be read.
    const int32_t bigId = big->id;
    // The ten frames after this put the beast in its jump, off the floor, before its hit points
    // are taken.
    Put(beast, "jump_mode", 1);
    Put(beast, "gravity_C", -20);
    game.Frames(10);
    Put(beast, "enemy_hp", 0);
    game.Frame();
    for (CInstance* c : columns)
        EXPECT_EQ(Of(c, "des_mode"), 1);
    EXPECT_EQ(Of(back, "shot_on"), 0);
    EXPECT_EQ(Of(back, "exit_mode"), 1);
    EXPECT_FALSE(Alive(bigId));
}

} // namespace
