// The opening (openig_anim_ob) and the "to be continued" screen
// (tobecontinued_ob) in their rooms: each scene's clock holds while a
// message window is open, the opening's fades and its way into the first
// stage room, and the "to be continued" screen's message, music, wave,
// cover and way back to the title, at its own pace and hurried.
#include <algorithm>

#include "FrontEndFixture.h"
#include "game/system/object_index.h"

namespace {

using namespace fronttest;
using vsl::Real;

class StoryScreens : public FrontEndTest {
protected:
    void Prepare() override { G().LogCalls({"room_goto", "draw_sprite_ext"}); }
    void Enter(int32_t room, const char* object) {
        Load();
        EnterRoom(room);
        scene = One(object);
        G().TakeCalls();
    }
    int32_t Count() { return static_cast<int32_t>(Of(scene, "count")); }
    // Steps until the scene's clock reads `count` (or `limit` steps).
    void RunTo(int32_t count, int32_t limit = 1000) {
        for (int32_t i = 0; i < limit && Count() < count && G().Frame(); ++i) {
        }
    }
    bool MessageOpen() { return !G().InstancesOf("textbox").empty(); }
    // The player closes the message (the window removes itself).
    void CloseMessage() { B("instance_destroy", {Real(obj_textbox)}); }
    CInstance* scene = nullptr;
};

TEST_F(StoryScreens, TheOpeningFadesInHoldsForItsMessageFadesOutAndEntersTheFirstStage) {
    Enter(kOpeningRoom, "openig_anim_ob");
    RunTo(100);
    EXPECT_NEAR(Of(scene, "green_alpha"), 1, 1e-9);
    RunTo(119);
    EXPECT_FALSE(MessageOpen());
    RunTo(120);
    ASSERT_TRUE(MessageOpen());
    EXPECT_EQ(gametest::TextOf(G().Get(One("textbox"), "stringserial_H")), "#s0a");
    // The clock stands while the window is open.
    for (int32_t i = 0; i < 30; ++i)
        G().Frame();
    EXPECT_EQ(Count(), 120);
    EXPECT_NEAR(Of(scene, "green_alpha"), 1, 1e-9);
    CloseMessage();
    RunTo(219);
    EXPECT_EQ(Room_Current(), kOpeningRoom);
    EXPECT_TRUE(G().TakeCalls("room_goto").empty());
    EXPECT_FALSE(G().TakeCalls("draw_sprite_ext(789").empty());
    G().Frame();
    EXPECT_EQ(G().TakeCalls("room_goto"), (std::vector<std::string>{"room_goto(5)"}));
    EXPECT_TRUE(G().TakeCalls("draw_sprite_ext(789").empty()) << "faded out: no longer drawn";
    EXPECT_EQ(Room_Current(), kFirstStageRoom);
}

TEST_F(StoryScreens, AnyMessageWindowHoldsTheOpeningsClock) {
    Enter(kOpeningRoom, "openig_anim_ob");
    RunTo(50);
    B("instance_create_depth", {Real(0), Real(0), Real(-900), Real(obj_textbox)});
    G().Set(One("textbox"), "stringserial_H", vsl::Text("#s04"));
    for (int32_t i = 0; i < 5; ++i)
        G().Frame();
    EXPECT_EQ(Count(), 50);
    CloseMessage();
    RunTo(120);
    ASSERT_TRUE(MessageOpen());
    EXPECT_EQ(gametest::TextOf(G().Get(One("textbox"), "stringserial_H")), "#s0a");
}

TEST_F(StoryScreens, ToBeContinuedShowsItsMessageThenTheMusicTheWaveAndThePicture) {
    Enter(kContinuedRoom, "tobecontinued_ob");
    RunTo(60);
    ASSERT_TRUE(MessageOpen());
    EXPECT_EQ(gametest::TextOf(G().Get(One("textbox"), "stringserial_H")), "#s0b");
    for (int32_t i = 0; i < 10; ++i)
        G().Frame();
    EXPECT_EQ(Count(), 60);
    CloseMessage();
    RunTo(70);
    EXPECT_EQ(GlobalText("music_play"), "gameover");
    EXPECT_EQ(Of(One("audio_task"), "not_loop"), 1);
    CInstance* wave = One("raster_effect");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(Of(wave, "x"), 80);
    EXPECT_EQ(Of(wave, "y"), 128);
    EXPECT_EQ(Of(wave, "depth"), Of(scene, "depth") - 100);
    EXPECT_EQ(Of(wave, "sprite_anim"), 315);
    EXPECT_EQ(Of(wave, "sprite_index"), 315);
    EXPECT_EQ(Of(scene, "green_alpha"), 0.01);
    RunTo(80);
    EXPECT_NEAR(Of(scene, "green_alpha"), 0.11, 1e-9);
}

TEST_F(StoryScreens, ToBeContinuedCoversTheScreenFromStep500AndReturnsToTheTitleAt700) {
    Enter(kContinuedRoom, "tobecontinued_ob");
    RunTo(60);
    CloseMessage();
    // Confirm before step 120 does nothing.
    RunTo(110);
    G().PressKey(kKeyConfirm);
    RunTo(112);
    EXPECT_EQ(Of(scene, "tobe_end"), 0);
    // On to the cover, at its own pace.
    SetOf(scene, "count", 495);
    RunTo(500);
    EXPECT_NEAR(Of(scene, "b_alpha"), 0.005, 1e-9);
    // Step 700 changes the room whether or not the cover is full.
    SetOf(scene, "count", 690);
    RunTo(699);
    EXPECT_EQ(Room_Current(), kContinuedRoom);
    EXPECT_LT(Of(scene, "b_alpha"), 1);
    G().Frame();
    EXPECT_EQ(GlobalText("music_play"), "4");
    EXPECT_EQ(Room_Current(), kTitleRoom);
}

TEST_F(StoryScreens, ConfirmHurriesTheCoverFourStepsAtATime) {
    const struct {
        int32_t press;
        int32_t stepsToTitle;
        double alphaAtPress;
    } cases[] = {{120, 51, 0.02}, {600, 26, 0.505 + 0.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        harness.emplace();
        Enter(kContinuedRoom, "tobecontinued_ob");
        RunTo(60);
        CloseMessage();
        RunTo(70);
        // The cover of an unhurried screen as it stands one step before.
        SetOf(scene, "count", c.press - 1);
        SetOf(scene, "b_alpha", c.press > 500 ? 0.505 : 0);
        G().PressKey(kKeyConfirm);
        G().Frame();
        EXPECT_EQ(Of(scene, "tobe_end"), 1);
        EXPECT_EQ(Count(), std::max(c.press, 500) + 3);
        EXPECT_NEAR(Of(scene, "b_alpha"), c.alphaAtPress, 1e-9);
        int32_t steps = 1;
        while (Room_Current() == kContinuedRoom && steps < 200) {
            G().Frame();
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsToTitle);
    }
}

} // namespace
