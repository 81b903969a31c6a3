// The spent knives: the falling knife leaving below the view, the
// rebounding knife's floor rebound, the stuck knife's shake, and the
// heroine's list of stuck knives keeping the twenty newest.
#include "WeaponFixture.h"
#include "game/player/player_step.h"

namespace {

using vsl::Real;

class SpentKnives : public WeaponTest {};

TEST_F(SpentKnives, FallingKnifeBelowTheViewGoesOnItsFirstFreeStep) {
    struct Case {
        double pause, timeStop;
        bool gone;
    };
    // Either flag alone holds the knife: the input object's `pause` is the game pause, the
    // player's `pause` the time stop. Starting at y 361, one pixel below the 360-high view, the
    // knife is due to go as soon as it may step.
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        Put(n.input, "pause", c.pause);
        Put(n.player, "pause", c.timeStop);
        CInstance* k = Create(obj_knife_drop_ob, 300, 361, 0);
        const int32_t id = k->id;
        const double y = Of(k, "y");
        game.Frame();
        EXPECT_EQ(game.Find(id) == nullptr, c.gone) << "pause " << c.pause << " time stop " << c.timeStop;
        if (!c.gone) {
            EXPECT_DOUBLE_EQ(Of(k, "y"), y);
            EXPECT_DOUBLE_EQ(Of(k, "image_index"), 0);
        }
        Put(n.input, "pause", 0);
        Put(n.player, "pause", 0);
        // With both flags cleared a held knife goes as well, which shows that the pause merely
        // delayed its end.
        game.Frames(2);
        EXPECT_EQ(game.Find(id), nullptr);
    }
}

TEST_F(SpentKnives, FloorReboundKeepsHalfTheSpeedButAtLeastTwo) {
    Floor(10, 11, 20);
    // The speed gains 0.1 before the move: 2.5 lands at 2.6, 5.9 at 6.
    for (auto [falling, after] : {std::pair{2.5, -2.0}, {5.9, -3.0}}) {
        CInstance* k = Create(obj_knife_drop_bound_ob, 300, 313, 0);
        Put(k, "collision_Tiles", m_tiles);
        Put(k, "x_velo", 0);
        Put(k, "gravity_C", falling);
        game.Frame();
        // Half of 2.6 is 1.3, below the minimum, so the knife rises at 2. Half of 6 is 3, which is
        // kept. Negative values point upwards.
        EXPECT_NEAR(Of(k, "gravity_C"), after, 1e-9) << "falling at " << falling;
        EXPECT_LT(Of(k, "y"), 316);
        B("instance_destroy", {Real(k->id)});
    }
}

TEST_F(SpentKnives, NewStuckKnifeSetsAWeakShakeToHalf) {
    // The first three values are all set to 0.5, so a running 0.7 is lowered and not kept. The
    // value -0.8 is replaced as well, so its sign counts and not just its size. From 1.0 up the
    // cases keep their value.
    for (auto [running, after] : {std::pair{0.7, 0.5}, {0.0, 0.5}, {-0.8, 0.5}, {1.0, 1.0}, {1.6, 1.6}}) {
        Put(n.scroll, "vertical_shake", running);
        Create(obj_knife_stop_ob, 300, 200, 400);
        // Read with no frame in between, so the change has to come from the knife's creation and
        // not from a later step.
        EXPECT_DOUBLE_EQ(Of(n.scroll, "vertical_shake"), after) << "running " << running;
        EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_1006"), 1);
    }
}

TEST_F(SpentKnives, HerNextStepDestroysStuckKnivesFromIndexTwenty) {
    Tiles(20, 12);
    FrontTiles(20, 12);
    for (int32_t c = 0; c < 20; ++c) {
        SetTile(m_tiles, c, 10, 1);
        SetTile(m_front, c, 10, 1);
    }
    // One knife more than the twenty that may stay, 30 pixels apart from x 16 to x 616.
    for (int32_t i = 0; i < 21; ++i)
        Arrow(16 + 30 * i, 280, 0);
    game.Frames(6);
    ASSERT_EQ(Count("knife_stop_ob"), 21u);
    const ScriptValue list = game.Get(n.player, "knife_array");
    // Indices 0 to 20 hold the 21 knives with the oldest last, and index 21 holds a closing 30
    // that is not a knife's id.
    ASSERT_EQ(Num(B("array_length_1d", {list})), 22);
    const int32_t oldest = game::scripts::IdOf(game.Get(n.player, "knife_array", 20));
    EXPECT_NE(game.Find(oldest), nullptr);
    EXPECT_EQ(Num(game.Get(n.player, "knife_array", 21)), 30);

    vsl::CFrame frame("test");
    game::player::StepCall call{n.player, n.player};
    const game::player::StepRows rows = game::player::PlayerStepRows();
    bool ran = false;
    // Runs just the one row of her step that trims the list, found by name. `ran` makes a renamed
    // or removed row fail here with a clear cause, not as a wrong knife count below.
    for (int32_t i = 0; i < rows.count; ++i)
        if (std::string(rows.rows[i].name) == "stuck-knife cap") {
            rows.rows[i].run(call);
            ran = true;
        }
    ASSERT_TRUE(ran);
    game.Frame();
    // Indices 0 to 19 are kept, so of the 21 knives just the one at index 20 goes.
    EXPECT_EQ(Count("knife_stop_ob"), 20u);
    EXPECT_EQ(game.Find(oldest), nullptr);
}

} // namespace
