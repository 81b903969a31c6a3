// The archery front screen's scoring: the combo's steps, the rolling score,
// the multi-hit announcement, the accuracy, and the rank letter with the
// top rank's bow.
#include <string>
#include <vector>

#include "ArcheryFixture.h"

namespace {

using namespace archerytest;

class ArcheryScoring : public ArcheryTest {};

// Every step of a combo is worth 25, one a step; a combo broken after two
// steps keeps only those.
TEST_F(ArcheryScoring, AComboAdds25AStepUntilItIsBroken) {
    struct Case {
        int32_t breakAfter;
        double score;
    } cases[] = {{-1, 125}, {2, 50}};
    for (const Case& c : cases) {
        SetOf(Front(), "total_score", 0);
        SetOf(Front(), "combo", 1);
        SetOf(Front(), "combo_count", 5);
        SetOf(Front(), "combo_temp", 0);
        for (int32_t k = 1; k <= 8; ++k) {
            game.Frame();
            // Broken as an arrow that hit nothing breaks it.
            if (k == c.breakAfter) {
                SetOf(Front(), "combo", 0);
                SetOf(Front(), "combo_count", 0);
            }
        }
        EXPECT_EQ(Of(Front(), "total_score"), c.score);
        if (c.breakAfter > 0) {
            EXPECT_EQ(Of(Front(), "combo_temp"), 0);
        }
        EXPECT_EQ(Of(Front(), "max_combo"), 5);
        SetOf(Front(), "max_combo", 0);
    }
}

// The shown score moves a tenth of the way in the step of the rise and
// lands 9 steps later; a rise during a roll rolls again from the shown one.
TEST_F(ArcheryScoring, TheShownScoreRollsInTenSteps) {
    SetOf(Front(), "total_score", 100);
    std::vector<double> shown;
    for (int32_t k = 0; k < 10; ++k) {
        game.Frame();
        shown.push_back(Of(Front(), "score_temp2"));
    }
    EXPECT_EQ(shown, (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    SetOf(Front(), "total_score", 0);
    SetOf(Front(), "score_temp0", 0);
    SetOf(Front(), "score_temp2", 0);
    SetOf(Front(), "score_count", 0);
    SetOf(Front(), "total_score", 100);
    game.Frames(4);
    ASSERT_EQ(Of(Front(), "score_temp2"), 40);
    SetOf(Front(), "total_score", 200);
    shown.clear();
    for (int32_t k = 0; k < 4; ++k) {
        game.Frame();
        shown.push_back(Of(Front(), "score_temp2"));
    }
    EXPECT_EQ(shown, (std::vector<double>{56, 72, 88, 104}));
}

// 40 steps after an arrow's last hit, its multi-hit word with its sound;
// six or more targets announce nothing.
TEST_F(ArcheryScoring, TheMultiHitWordComes40StepsAfterTheLastHit) {
    struct Case {
        double before;
        const char* word;
        std::vector<double> sounds;
    } cases[] = {{2, "triple", {249}}, {1, "double", {248}}, {5, "", {}}};
    for (const Case& c : cases) {
        SetOf(Front(), "hit_count", c.before);
        SetOf(Front(), "sound_interval", 0);
        game.Frames(39);
        EXPECT_TRUE(game.InstancesOf("ui_sprite_font_ob3").empty());
        Sounds();
        game.Frame();
        EXPECT_EQ(Sounds(), c.sounds) << c.before;
        const std::vector<CInstance*> shown = game.InstancesOf("ui_sprite_font_ob3");
        EXPECT_EQ(shown.empty(), std::string(c.word).empty());
        if (!shown.empty()) {
            EXPECT_EQ(TextOf(shown[0], "display_text"), Glyphs(c.word));
        }
        EXPECT_EQ(Of(Front(), "hit_count"), 0);
        Destroy("ui_sprite_font_ob3");
    }
}

// Accuracy: 100 less 3.85 a pixel from the centre, averaged over the hits.
TEST_F(ArcheryScoring, TheAccuracyAveragesTheHitsCloseness) {
    game.Frame();
    EXPECT_EQ(Of(Front(), "bull_hit"), 0) << "no hit, no accuracy";
    std::vector<ScriptValue> hits;
    for (double offset : {0.0, 13.0})
        for (double v : {offset, 0.0, 0.0, 0.0, 0.0, 0.0, -50.0, 100.0})
            hits.push_back(vsl::Real(v));
    ScriptValue list = game::ArrayLiteral({});
    for (size_t i = 0; i < hits.size(); ++i)
        ScriptValue_SetIndexed(&list, &hits[i], static_cast<int32_t>(i));
    game.Set(Front(), "target_array", list);
    SetOf(Front(), "target_max", 2);
    game.Frame();
    EXPECT_EQ(Of(Front(), "bull_hit"), 75);
}

// The rank letter by the final score, bounds included; the top rank gives
// the bow once per front screen.
TEST_F(ArcheryScoring, TheRankLetterFollowsTheScoreAndTheTopRankGivesTheBowOnce) {
    struct Case {
        double score;
        double glyph;
        bool bow;
    } cases[] = {{6500, 28, true}, {6499, 10, false}, {4200, 16, false}, {4199, 17, false}, {6499.999999, 28, true}};
    Playing(2900);
    SetOf(Booth(), "game_over", 1);
    for (const Case& c : cases) {
        SetOf(Booth(), "game_over_count", 205);
        SetOf(Front(), "total_score", c.score);
        SetOf(Front(), "freebie_item", 0);
        game.calls.clear();
        game.instanceLog.clear();
        game.Frame();
        game.Frame();
        bool letter = false;
        for (const GameHarness::BuiltinCall& call : CallsOf("draw_sprite_ext"))
            letter = letter || (Num(call.args[0]) == 295 && Num(call.args[1]) == c.glyph);
        EXPECT_TRUE(letter) << c.score;
        int32_t bows = 0;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == "bow_item_ob") {
                ++bows;
                EXPECT_EQ(r.x, 1600);
                EXPECT_EQ(r.y, 3464);
            }
        EXPECT_EQ(bows, c.bow ? 1 : 0) << c.score;
        for (CInstance* b : game.InstancesOf("bow_item_ob"))
            EXPECT_EQ(Of(b, "item_number"), 19);
        Destroy("bow_item_ob");
    }
}

} // namespace
