// The two start-up logos (logo_system) in the boot room: the skip rules of
// the confirm button, the logos' sounds and fades on the skipped path into
// the title room, the master volume of every step, and the drawing order
// of a frame. The unskipped 837 steps are the road's (FrontRoad).
#include "FrontEndFixture.h"
#include "game/system/object_index.h"

namespace {

using namespace fronttest;
using vsl::Real;

class LogoSequence : public FrontEndTest {
protected:
    void Prepare() override {
        G().LogCalls({"audio_play_sound", "audio_sound_gain", "audio_master_gain", "draw_sprite", "draw_rectangle",
                      "draw_set_colour", "draw_set_alpha", "room_goto"});
    }
    // The logos as the boot screen starts them, after its first step; the
    // boot screen itself then stands still, so the frame is the logos'.
    void StartLogos() {
        Load();
        G().Frame();
        G().Inert("on_game");
        B("instance_create_depth", {Real(0), Real(0), Real(-100), Real(obj_logo_system)});
        logo = One("logo_system");
        G().TakeCalls();
    }
    // Runs the logo's steps up to `step`, pressing confirm in the listed
    // steps.
    void RunTo(int32_t step, std::initializer_list<int32_t> presses = {}) {
        for (int32_t s : presses)
            G().HoldKey(kKeyConfirm, G().FrameCount() + (s - Step()) - 1, G().FrameCount() + (s - Step()) - 1);
        while (Step() < step && Room_Current() == kBootRoom)
            G().Frame();
    }
    int32_t Step() { return static_cast<int32_t>(Of(logo, "count")); }
    // The calls made so far with the prefix, as text.
    std::vector<std::string> Calls(const char* prefix) { return G().TakeCalls(prefix); }
    CInstance* logo = nullptr;
};

TEST_F(LogoSequence, AConfirmPressSkipsOnlyWhileTheLogoIsMoreThanAFifthVisible) {
    const struct {
        int32_t press;
        double fade, alpha;
    } cases[] = {{39, 1, 20}, {40, 0, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        harness.emplace();
        StartLogos();
        RunTo(c.press, {c.press});
        EXPECT_EQ(Of(logo, "black_fade"), c.fade);
        EXPECT_EQ(Of(logo, "black_alpha"), c.alpha);
    }
}

TEST_F(LogoSequence, SkippingBothLogosReachesTheTitleWithTheSecondLogosSoundOnly) {
    StartLogos();
    // The first logo is cut before it is half visible: it never starts; the
    // second starts at 20 % (step 81) and is cut at step 130.
    RunTo(61, {40});
    EXPECT_EQ(Of(logo, "logo1"), 0);
    EXPECT_EQ(Of(logo, "loco_count"), 1);
    EXPECT_EQ(Of(logo, "black_fade"), 1);
    RunTo(120, {});
    EXPECT_EQ(Of(logo, "logo2"), 1);
    EXPECT_EQ(Of(logo, "logo2_count"), 40);
    EXPECT_EQ(Calls("audio_play_sound"), (std::vector<std::string>{"audio_play_sound(242,10,0)"}));
    RunTo(130, {130});
    EXPECT_EQ(Of(logo, "black_fade"), 0);
    EXPECT_EQ(Calls("audio_sound_gain"), (std::vector<std::string>{"audio_sound_gain(242,0,60)"}));
    // A press while it fades out changes nothing.
    RunTo(150, {140});
    EXPECT_EQ(Of(logo, "black_alpha"), 49);
    // Black again at step 199: the title room in the same step.
    RunTo(198);
    EXPECT_TRUE(Calls("room_goto").empty());
    G().Frame();
    EXPECT_EQ(Calls("room_goto"), (std::vector<std::string>{"room_goto(2)"}));
    EXPECT_EQ(Room_Current(), kTitleRoom);
    EXPECT_TRUE(Calls("audio_play_sound").empty()) << "the first logo's sound never played";
}

TEST_F(LogoSequence, TheFirstLogoStartsAtHalfVisibleWithItsSoundTwentyStepsLater) {
    StartLogos();
    RunTo(68);
    EXPECT_EQ(Of(logo, "logo1"), 0);
    RunTo(69);
    EXPECT_EQ(Of(logo, "logo1"), 1);
    EXPECT_EQ(Of(logo, "logo1_anim"), 0.5);
    RunTo(87);
    EXPECT_TRUE(Calls("audio_play_sound").empty());
    RunTo(88);
    EXPECT_EQ(Calls("audio_play_sound"), (std::vector<std::string>{"audio_play_sound(243,10,0)"}));
    RunTo(119);
    EXPECT_EQ(Of(logo, "black_alpha"), 100);
}

TEST_F(LogoSequence, TheMasterVolumeFollowsTheSoundSettingEveryStep) {
    StartLogos();
    G().SetGlobal("sound", Real(37));
    RunTo(3);
    G().SetGlobal("sound", Real(80));
    RunTo(4);
    EXPECT_EQ(Calls("audio_master_gain"), (std::vector<std::string>{"audio_master_gain(0.37)", "audio_master_gain(0.37)",
                                                                      "audio_master_gain(0.37)", "audio_master_gain(0.8)"}));
}

TEST_F(LogoSequence, AFrameIsWhiteThenTheLogoThenTheBlackOfTheFade) {
    StartLogos();
    RunTo(39);
    Calls("");
    RunTo(40);
    const std::vector<std::string> expected = {
        "draw_set_colour(1.67772e+07)", "draw_rectangle(-1,-1,642,362,0)", "draw_sprite(779,0,320,180)",
        "draw_set_alpha(0.79)",      "draw_set_colour(0)",              "draw_rectangle(-1,-1,642,362,0)",
        "draw_set_colour(1.67772e+07)", "draw_set_alpha(1)"};
    EXPECT_EQ(Calls("draw_"), expected);
}

} // namespace
