// The sprite-font texts on the generated game: the glyph conversion (letters
// outside the set dropped and closed up, a text of none still running its
// phases to its end), the hold kept by `not_end`, the two ends of the row
// text, the banner's rule and gap, and the masked text's sound, surface and
// GPU states.
#include <algorithm>
#include <string>
#include <vector>

#include "PanelFixture.h"

namespace {

class SpriteFontText : public PanelTest {
protected:
    void Prepare() override {
        game.LogCalls({"draw_sprite_ext", "draw_line", "surface_create", "surface_set_target",
                       "draw_clear_alpha", "gpu_set_blendenable", "gpu_set_colorwriteenable",
                       "gpu_set_blendmode_ext", "gpu_set_alphatestenable", "gpu_set_blendmode", "gpu_set_fog",
                       "draw_surface_part"});
    }
    // A text as its creators make it: in the middle of the view.
    CInstance* Say(int32_t object, const char* text,
                   std::initializer_list<std::pair<const char*, ScriptValue>> more = {}) {
        CInstance* made = Panel(object, G("xx") + 320, G("yy") + 180, -500, more);
        game.Set(made, "display_text", T(text));
        return made;
    }
    // The base layers drawn since the last look: their frames.
    std::vector<double> BaseFrames(double sprite, double setSize) {
        std::vector<double> out;
        for (const std::vector<double>& a : Args("draw_sprite_ext", sprite))
            if (a[1] >= setSize) out.push_back(a[1]);
        return out;
    }
};

TEST_F(SpriteFontText, OnlyCharactersOfTheSetAreDrawnAndEveryTextRunsToItsEnd) {
    struct Case {
        int32_t object;
        const char* text;
        double sprite, setSize;
        std::vector<double> bases;
        int32_t frames;
    };
    const Case cases[] = {
        // i t e m g e t: the underscore is not in the set, its neighbours close up.
        {obj_ui_sprite_font_ob2, "item_get", 295, 40, {58, 69, 54, 62, 56, 54, 69}, 180},
        {obj_ui_sprite_font_ob2, "SAVE!", 295, 40, {}, 180},
        {obj_ui_sprite_font_ob3, "POISON.", 295, 40, {}, 200},
        // The first set has no plus sign; "1" is its code 0.
        {obj_ui_sprite_font_ob, "+12", 294, 37, {37, 38}, 180},
        {obj_ui_sprite_font_ob4, "LEVEL", 295, 40, {}, 221},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Say(c.object, c.text);
        game.Frame();
        EXPECT_EQ(BaseFrames(c.sprite, c.setSize), c.bases);
        EXPECT_EQ(1 + FramesUntilGone(game::ObjectNames()[c.object], 400), c.frames);
        game.calls.clear();
    }
}

TEST_F(SpriteFontText, NotEndHoldsTheTextAndItsReleaseGoesOnWithTheHoldCount) {
    CInstance* text = Say(obj_ui_sprite_font_ob2, "level up", {{"wake_count", N(0)}});
    game.Frames(31); // one step to arrive, thirty held
    EXPECT_EQ(V(text, "out_count"), 30);
    game.Set(text, "not_end", N(1));
    const double rot = V(text, "rot_count");
    game.Frames(50);
    EXPECT_EQ(V(text, "out_count"), 30);
    EXPECT_EQ(V(text, "rot_count"), rot - 300) << "the shimmer runs on";
    game.Set(text, "not_end", N(0));
    game.Frames(29);
    EXPECT_EQ(V(text, "out_count"), 1);
    game.Frame();
    EXPECT_EQ(V(text, "out_count"), 0);
    EXPECT_EQ(V(text, "des_count"), 50) << "the leave starts with the next step";
}

TEST_F(SpriteFontText, ARowTextOfTenLettersEndsInItsDrawAndOneOfElevenAtTheEndOfItsFade) {
    game.LogInstances({"alpha"});
    struct Case {
        const char* text;
        int32_t frames;
        std::string alpha;
    };
    for (const Case& c : {Case{"abcdefghij", 87, "alpha=-0.9"}, Case{"abcdefghijk", 89, "alpha=-1"}}) {
        SCOPED_TRACE(c.text);
        Say(obj_ui_sprite_font_ob3, c.text, {{"out_count", N(0)}});
        EXPECT_EQ(FramesUntilGone("ui_sprite_font_ob3", 200), c.frames);
        const GameHarness::InstanceRecord& end = game.instanceLog.back();
        EXPECT_FALSE(end.created);
        ASSERT_EQ(end.values.size(), 1u);
        EXPECT_EQ(end.values[0].substr(0, c.alpha.size()), c.alpha);
    }
}

TEST_F(SpriteFontText, SaveCompleteOpensItsRuleFrom109PixelsLeftTo109RightAndAnEmptyTextDrawsNoRule) {
    CInstance* empty = Say(obj_ui_sprite_font_ob2, "");
    game.Frames(12);
    EXPECT_TRUE(Calls("draw_line").empty());
    B("instance_destroy", {N(empty->id)});
    CInstance* text =
        Say(obj_ui_sprite_font_ob2, "save complete", {{"wake_count", N(15)}, {"out_count", N(30)}});
    game.Frames(11); // the rule grows from the centre through the eleventh step
    game.calls.clear();
    game.Frame();
    const double x = V(text, "x"), y = V(text, "y");
    EXPECT_EQ(x, kViewX + 320);
    EXPECT_EQ(y, kViewY + 180);
    std::vector<std::vector<double>> rule;
    for (const GameHarness::BuiltinCall& c : Calls("draw_line"))
        rule.push_back({Arg(c, 0) - x, Arg(c, 1) - y, Arg(c, 2) - x, Arg(c, 3) - y});
    EXPECT_EQ(rule, (std::vector<std::vector<double>>{{-320, -1, -109, -1}, {109, -1, 320, -1}}));
}

TEST_F(SpriteFontText, TheLevelTextSoundsAtItsFifteenthStepOnlyWhenItsSoundIsNotPlaying) {
    Say(obj_ui_sprite_font_ob4, "level3");
    game.Frames(14);
    EXPECT_TRUE(Sounds().empty());
    game.Frame();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(246,10,0)"}));
    Say(obj_ui_sprite_font_ob4, "level3"); // while the first one's sound still plays
    game.Frames(20);
    EXPECT_TRUE(Sounds().empty());
    B("audio_stop_sound", {N(246)});
    Say(obj_ui_sprite_font_ob4, "level3");
    game.Frames(15);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(246,10,0)"}));
}

TEST_F(SpriteFontText, ALostSurfaceIsMadeAgainAndRefilledInTheNextDrawAndTheGpuStatesComeBack) {
    CInstance* text = Say(obj_ui_sprite_font_ob4, "level3", {{"color", N(0xff9435)}});
    game.Frames(40);
    B("surface_free", {game.Get(text, "font_surf")});
    game.calls.clear();
    game.Frame();
    const std::vector<GameHarness::BuiltinCall> made = Calls("surface_create");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Num(game.Get(text, "font_surf")), Num(made[0].result));
    // Cleared and filled in the same Draw.
    std::vector<std::string> fill;
    bool into = false;
    for (const GameHarness::BuiltinCall& c : game.calls) {
        if (c.name == "surface_set_target") into = Arg(c, 0) == Num(made[0].result);
        if (into && (c.name == "surface_set_target" || c.name == "draw_clear_alpha"))
            fill.push_back(c.Text());
    }
    ASSERT_EQ(fill.size(), 2u);
    EXPECT_EQ(fill[1], "draw_clear_alpha(1.67772e+07,0)");
    EXPECT_EQ(BaseFrames(295, 40), (std::vector<double>{61, 54, 71, 54, 61, 43})); // l e v e l 3
    // The masked draw's states in their order, each given back at its end;
    // the fog is left alone.
    std::vector<std::string> states;
    for (const GameHarness::BuiltinCall& c : game.calls)
        if (c.name.rfind("gpu_", 0) == 0) states.push_back(c.Text());
    EXPECT_EQ(states, (std::vector<std::string>{"gpu_set_blendenable(0)", "gpu_set_colorwriteenable(0,0,0,1)",
                                                "gpu_set_blendenable(1)", "gpu_set_colorwriteenable(1,1,1,1)",
                                                "gpu_set_blendmode_ext(7,8)", "gpu_set_alphatestenable(1)",
                                                "gpu_set_alphatestenable(0)", "gpu_set_blendmode(0)"}));
    EXPECT_EQ(Num(B("gpu_get_blendenable", {})), 1);
    EXPECT_EQ(Num(B("gpu_get_alphatestenable", {})), 0);
    EXPECT_EQ(Num(B("gpu_get_blendmode", {})), 0);
}

} // namespace
