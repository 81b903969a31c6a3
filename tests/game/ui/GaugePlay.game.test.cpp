// The status display's play values on the generated game: the skill
// selector's auto-repeat and wrap, the time-stop energy's refill, cost and
// capacity, and the dice gauges (the shown fill, a die gained and lost
// with their announcements, the attack multiplier, and no announcement
// without the heroine's picture).
#include "GaugeFixture.h"

namespace {

// Drives one live `gauge` frame by frame: a test sets globals and instance variables by name, runs
// frames, then reads the gauge's variables, the logged sounds and the pop-ups it made. The helpers
// bring the gauge to a known start, since the selector needs frames to open and dice are announced
// only by a gauge that has aged. The input manager is inert here, so buttons and counters keep the
// value a test gave them until the test or the gauge writes them. Sounds are taken out of the log
// when read, so each look covers only the frames since the last one.
class GaugePlay : public GaugeTest {
protected:
    void Skills(std::initializer_list<double> entries, double chosen) {
        // A fresh empty array comes first, so a shorter list keeps no entries from a longer one
        // set earlier in the same test.
        game.SetGlobal("skill", B("array_create", {N(0)}));
        int32_t i = 0;
        for (double e : entries)
            game.SetGlobal("skill", N(e), i++);
        SetGlobal("skill_total", static_cast<double>(entries.size()));
        SetGlobal("skilluse", chosen);
    }
    // Holds the skill button until the selector is fully open.
    void OpenSelector() {
        SetInput("systembutton02", 1);
        // The button stays down on return, which keeps the selector open for the caller. A failed
        // ASSERT here leaves only this helper, and the calling test goes on.
        game.Frames(24);
        ASSERT_EQ(G("skill_open"), 10);
        ASSERT_EQ(G("skill_change_mode"), 1);
    }
    std::vector<int32_t> SoundFrames(const char* sound, int32_t frames) {
        std::vector<int32_t> at;
        // Drops sounds from before the count. Frames are numbered from 0, so a sound in the very
        // first frame is reported as 0; sounds with other arguments are discarded.
        Sounds();
        for (int32_t f = 0; f < frames; ++f) {
            game.Frame();
            for (const std::string& s : Sounds())
                if (s == sound) at.push_back(f);
        }
        return at;
    }
    // The gauge older than 60 unpaused frames, with the points it stands at.
    void Aged(double points) {
        SetGlobal("extra_round_D", points);
        // With the shown fill already at the points there is no climb, so no die changes while the
        // gauge ages.
        SetG("D_gauge_temp", points);
        game.Frames(61);
        Sounds();
        game.calls.clear();
    }
};

TEST_F(GaugePlay, HoldingUpMovesOnThePressThenAfterTheDelayThenEveryScroll) {
    Skills({1, 2, 3, 4, 5}, 0);
    OpenSelector();
    EXPECT_EQ(Input("outpause"), 1);
    SetInput("systembutton_up", 1);
    // The first repeat waits 54 frames, later ones 11. A scroll moves the index in its tenth
    // frame, so those begun at 0, 54 and 65 are done by frame 74, while the one begun at 76 would
    // need frame 85. After 80 frames four sounds have played but the index is 3.
    EXPECT_EQ(SoundFrames("audio_play_sound(29,10,0)", 80), (std::vector<int32_t>{0, 54, 65, 76}));
    EXPECT_EQ(Global("skilluse"), 3);
}

TEST_F(GaugePlay, ScrollsWrapAroundTheSkills) {
    const struct {
        const char* button;
        double from, to;
    } cases[] = {{"systembutton_up", 2, 0}, {"systembutton_down", 0, 2}, {"systembutton_up", 0, 1}};
    for (const auto& c : cases) {
        Skills({1, 2, 3}, c.from);
        // Only the first case opens the selector; the held button keeps it open for the others,
        // which change just the list and the chosen index.
        if (G("skill_change_mode") == 0) OpenSelector();
        SetInput(c.button, 1);
        game.Frames(9);
        EXPECT_EQ(Global("skilluse"), c.from) << "a scroll takes 10 frames";
        game.Frame();
        EXPECT_EQ(Global("skilluse"), c.to) << c.button << " from " << c.from;
        SetInput(c.button, 0);
        // One frame with the button up lets the gauge see the release, so the next case starts
        // with a new press.
        game.Frame();
    }
    // Released, the list folds once the hold has taken effect, and closes
    // in the frame it is folded.
    SetInput("systembutton02", 0);
    SetInput("outpause_count", 2);
    EXPECT_EQ(SoundFrames("audio_play_sound(30,10,0)", 11), (std::vector<int32_t>{9}));
    EXPECT_EQ(Input("outpause"), 0);
    EXPECT_EQ(G("skill_press"), 0);
}

TEST_F(GaugePlay, TimeStopEnergyRefillsToItsCapacityOutsideMessages) {
    SetGlobal("juel02", 0);
    SetGlobal("exitem_B", 0);
    SetG("time_stop_count", 0);
    SetG("time_sound", 0);
    // The energy grows by 0.1 a frame, so 849 frames give about 84.9 and the 850th reaches the
    // capacity of 85.
    game.Frames(849);
    EXPECT_LT(G("time_stop_count"), 85);
    game.Frame();
    EXPECT_EQ(G("time_stop_count"), 85);
    EXPECT_TRUE(Sounds().empty()) << "a rising energy ticks nothing";
    SetG("time_stop_count", 10);
    CInstance* message = Make(obj_textbox);
    // The message's own events do not run, so the variables that make it count as showing are set
    // by hand. Three frames of refill would otherwise lift 10 to 10.3.
    game.Set(message, "format_temp", N(5));
    game.Set(message, "skip_on", N(0));
    game.Frames(3);
    EXPECT_EQ(G("time_stop_count"), 10) << "none while a message shows";
    B("instance_destroy", {N(message->id)});
    SetInput("ignore_A", 1);
    game.Frames(3);
    EXPECT_EQ(G("time_stop_count"), 10);
    SetInput("ignore_A", 0);
    SetGlobal("exitem_B", 1);
    // One `exitem_B` raises the capacity from 85 to 100. The new capacity and the cut from 200
    // both take effect within a single frame.
    SetG("time_stop_count", 200);
    game.Frame();
    EXPECT_EQ(G("maxstop"), 100);
    EXPECT_EQ(G("time_stop_count"), 100);
}

TEST_F(GaugePlay, ATimeStopSpendsWhatTheHeroineReportsAndTicksEachUnit) {
    game.Set(heroine, "time_decrease", N(5));
    SetG("time_stop_count", 50);
    game.Frame();
    EXPECT_EQ(Num(game.Get(heroine, "time_decrease")), 0) << "dropped outside a time stop";
    EXPECT_NEAR(G("time_stop_count"), 50.1, 1e-9);
    // The heroine's own `pause` marks the time stop. The input manager's flag must stay 0, because
    // it would end the Step at the pause gate, before the energy is handled.
    game.Set(heroine, "pause", N(1));
    SetG("time_stop_count", 20);
    SetG("time_sound", 20);
    // Asking for 30 out of 20 must stop at 0 instead of going negative. The request is cleared
    // once it is spent, so it is not charged again in the next frame.
    game.Set(heroine, "time_decrease", N(30));
    game.Frame();
    EXPECT_EQ(G("time_stop_count"), 0);
    EXPECT_EQ(Num(game.Get(heroine, "time_decrease")), 0);
    EXPECT_EQ(G("time_sound"), 19);
    game.Frames(4);
    EXPECT_EQ(G("time_sound"), 15) << "one unit a frame";
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(122,10,0)"}))
        << "not started again while it still sounds";
}

TEST_F(GaugePlay, TheShownFillClimbsAFifthOfTheGapAndCountsDice) {
    SetGlobal("attribute", -1);
    SetGlobal("extra_round_D", 250);
    std::vector<double> fill, dice;
    for (int32_t f = 0; f < 24; ++f) {
        game.Frame();
        fill.push_back(G("D_gauge_temp"));
        dice.push_back(G("dice_D"));
    }
    // The points are cut from 250 to 200 before the climb, so the first step is a fifth of 200,
    // which is 40, then 32 of the remaining 160, giving 72.
    EXPECT_EQ(Global("extra_round_D"), 200);
    EXPECT_NEAR(fill[0], 40, 1e-9);
    EXPECT_NEAR(fill[1], 72, 1e-9);
    EXPECT_NEAR(fill[2], 97.6, 1e-9);
    EXPECT_NEAR(fill[3], 118.08, 1e-9);
    EXPECT_EQ(dice[2], 0);
    EXPECT_EQ(dice[3], 1);
    // After 23 frames the gap is 200 * 0.8^23, about 1.18. The next frame lands on 200 exactly
    // instead of 199.06; without that the second die would not be reached, as dice count full
    // hundreds of the shown fill.
    EXPECT_NEAR(fill[22], 198.8194, 1e-4);
    EXPECT_EQ(dice[22], 1);
    EXPECT_EQ(fill[23], 200);
    EXPECT_EQ(dice[23], 2);
    EXPECT_TRUE(Sounds().empty()) << "a young gauge announces nothing";
    SetGlobal("extra_round_D", -5);
    game.Frame();
    EXPECT_EQ(Global("extra_round_D"), 0);
    EXPECT_EQ(G("D_gauge_temp"), 0) << "a drop is shown at once";
}

TEST_F(GaugePlay, AGainedAndALostDieAreAnnouncedBesideTheHeroine) {
    SetGlobal("attribute", -1);
    Aged(100);
    SetGlobal("extra_round_D", 200);
    // Dice follow the shown fill, not the points, so the second die comes only when the climb from
    // 100 arrives at 200.
    while (G("dice_D") < 2)
        game.Frame();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(197,10,0)", "audio_play_sound(198,10,0)"}));
    EXPECT_EQ(G("gauge_wind_anim"), 1);
    EXPECT_EQ(G("gauge_wind_life"), 5);
    ASSERT_EQ(Count("dice_status"), 1u);
    EXPECT_EQ(Num(game.Get(One("dice_status"), "set_index")), 2);
    ASSERT_EQ(Count("ui_sprite_font_ob4"), 1u);
    EXPECT_EQ(Str(game.Get(One("ui_sprite_font_ob4"), "display_text")), "level3");
    ASSERT_EQ(Count("after_effect_ob3"), 1u);
    // Colours keep red in the lowest byte, then green, then blue, so this is full green and blue
    // without red.
    EXPECT_EQ(Num(game.Get(One("after_effect_ob3"), "first_color")), 255 * 256 + 255 * 65536);
    // Removes the gain's pop-up, so the single one found below must come from the loss.
    B("instance_destroy", {N(One("dice_status")->id)});

    SetGlobal("extra_round_D", 150);
    game.Frame();
    EXPECT_EQ(G("D_gauge_temp"), 150);
    EXPECT_EQ(G("dice_D"), 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(196,10,0)"}));
    ASSERT_EQ(Count("dice_status"), 1u);
    EXPECT_EQ(Num(game.Get(One("dice_status"), "down_mode")), 1);
    // 80 pixels above the heroine, as y grows downwards.
    EXPECT_EQ(Num(game.Get(One("dice_status"), "y")), Num(game.Get(heroine, "y")) - 80);
    std::vector<double> markers;
    for (CInstance* m : game.InstancesOf("level_up_down_status_ob"))
        markers.push_back(Num(game.Get(m, "sprite_num")));
    EXPECT_EQ(markers, (std::vector<double>{0, 2}));
}

TEST_F(GaugePlay, TheAttackMultiplierFollowsTheDiceOfTheSpiritsElement) {
    const struct {
        double attribute, pointsD, pointsE, exitemA, exitemB, expected;
    } cases[] = {
        {0, 100, 0, 2, 0, 2.5}, {1, 0, 200, 0, 1, 2.5}, {0, 0, 200, 0, 3, 1}, {-1, 200, 200, 3, 3, 1},
    };
    // The cases fit 1 plus 0.5 for each die and each matching item: 1 die and 2 `exitem_A` give
    // 2.5, as do 2 dice and 1 `exitem_B`. Element 0 reads the D side and 1 the E side; the other
    // side's dice and items add nothing, and -1 gives 1.
    for (const auto& c : cases) {
        SetGlobal("attribute", c.attribute);
        SetGlobal("extra_round_D", c.pointsD);
        SetGlobal("extra_round_E", c.pointsE);
        // Shown fills equal to the points give the dice in the first frame, without waiting for a
        // climb.
        SetG("D_gauge_temp", c.pointsD);
        SetG("E_gauge_temp", c.pointsE);
        SetGlobal("exitem_A", c.exitemA);
        SetGlobal("exitem_B", c.exitemB);
        game.Frame();
        EXPECT_EQ(G("atk_plus"), c.expected) << "element " << c.attribute;
    }
}

TEST_F(GaugePlay, WithoutTheHeroinesPictureADieIsTakenOverSilently) {
    SetGlobal("attribute", -1);
    // Aging matters here: a young gauge is silent anyway, so without it the test would not show
    // that the missing picture is the cause.
    Aged(0);
    B("instance_destroy", {N(vision->id)});
    SetGlobal("extra_round_D", 100);
    SetG("D_gauge_temp", 100);
    game.Frames(2);
    EXPECT_EQ(G("dice_D"), 1);
    EXPECT_EQ(G("dice_D_sound"), 1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Count("dice_status"), 0u);
    EXPECT_EQ(Count("level_up_down_status_ob"), 0u);
}

} // namespace
