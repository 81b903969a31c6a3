// The manual window and its topic list over the title room, with a still
// status display standing by: a one-page window, turning at the ends, the
// slide and the text cross-fade after a turn, the pause it asks for (and
// leaves alone when the pause screen holds the game), the freeze while the
// shop is open; the list's unlock rules, the pages it hands over and the
// steps in which it does not listen yet.
#include <cstdlib>
#include <functional>

#include "MenuFixture.h"

// Declared here so that a test can run the window's draw event by itself between two frames and
// read the alphas it sets.
extern "C" void vsl_Object_manual_ob_Draw_74(CInstance* self, CInstance* other);

namespace {

using namespace menutest;

class ManualWindow : public MenuTest {
protected:
    // The names in held become inert only after the room is entered, but before the test makes any
    // instance of them.
    void OpenRoom(std::initializer_list<const char*> held = {}) {
        Open(kTitleRoom, {"title_c", "gauge", "purchase"});
        for (const char* name : held)
            G().Inert(name);
        gauge = Make(obj_gauge);
        // An inert display never runs the events that would give it these variables, so they are
        // set by name before a window or list is made.
        for (const char* name : {"xx", "yy", "item_get_count", "item_close", "blacksolid_item"})
            SetOf(gauge, name, 0);
    }
    // The pages are written after the window's creation has run. Without any, the window keeps the
    // single page it starts with.
    CInstance* Window(std::initializer_list<const char*> pages = {}) {
        CInstance* w = Make(obj_manual_ob, 0, 0, -2500);
        int32_t k = 0;
        for (const char* page : pages)
            G().Set(w, "set_manual_num", vsl::Text(page), k++);
        return w;
    }
    double Input(const char* name) { return Of(One("input_task"), name); }
    // The numbers of the logged calls of a built-in.
    std::vector<double> Arguments(const char* name) {
        std::vector<double> out;
        for (const std::string& call : Calls(name))
            out.push_back(std::strtod(call.c_str() + call.find('(') + 1, nullptr));
        return out;
    }
    CInstance* gauge = nullptr;
};

TEST_F(ManualWindow, AOnePageWindowTurnsNoPageAndCancelClosesItAndItsPause) {
    OpenRoom();
    CInstance* w = Window();
    EXPECT_EQ(Of(w, "pause"), 1);
    EXPECT_EQ(Input("outpause"), 1);
    G().Frames(9);
    EXPECT_LT(Of(w, "window_alpha"), 1);
    G().Frame();
    // The window fades in by about 0.1 a step. Ten such additions do not sum to exactly 1 in
    // floating point, hence the tolerance.
    EXPECT_NEAR(Of(w, "window_alpha"), 1, 1e-5);
    ASSERT_EQ(G().InstancesOf("tutorial_text").size(), 1u);
    EXPECT_EQ(Text(One("tutorial_text"), "stringserial_H"), "#ra62");
    Calls("");
    Tap(kKeyRight);
    Tap(kKeyLeft);
    EXPECT_EQ(Of(w, "select_B"), 0);
    EXPECT_TRUE(Calls("audio_play_sound").empty());
    Tap(kKeyCancel);
    EXPECT_EQ(Of(w, "window_off"), 1);
    EXPECT_EQ(Calls("audio_play_sound"), (std::vector<std::string>{"audio_play_sound(102,10,0)"}));
    // The window outlives the cancel by ten full steps and is gone in the eleventh; the pause is
    // given back by then.
    G().Frames(10);
    ASSERT_EQ(G().InstancesOf("manual_ob").size(), 1u);
    G().Frame();
    EXPECT_TRUE(G().InstancesOf("manual_ob").empty());
    EXPECT_EQ(Input("outpause"), 0);
    EXPECT_EQ(Of(One("tutorial_text"), "window_off"), 1) << "the hint closes with it";
}

TEST_F(ManualWindow, PagesTurnOnlyBetweenTheEndsAndSlideWithTheTextCrossFading) {
    OpenRoom();
    CInstance* w = Window({"0000", "0001", "0002"});
    G().Frames(10);
    Calls("");
    Tap(kKeyLeft);
    EXPECT_TRUE(Calls("audio_play_sound").empty()) << "left on the first page";
    Tap(kKeyRight);
    EXPECT_EQ(Calls("audio_play_sound"), (std::vector<std::string>{"audio_play_sound(235,10,0)"}));
    std::vector<double> slides, previous, current, next;
    for (int32_t i = 0; i < 10; ++i) {
        // The distance the rule still has to go. On page 1 it heads for 1 * 20 + 10 = 30; the step
        // of the press has already moved it from 10 to 12, so the first value is 18, and it falls
        // by 2 a step.
        slides.push_back(Of(w, "select_B") * 20 + 10 - Of(w, "rule_x"));
        Calls("");
        // The log is emptied first, so it holds the alphas of exactly this one drawing. They come
        // in the order previous, current and next page, with a fourth call that is only counted.
        vsl_Object_manual_ob_Draw_74(w, w);
        const std::vector<double> alphas = Arguments("draw_set_alpha");
        ASSERT_EQ(alphas.size(), 4u);
        previous.push_back(alphas[0]);
        current.push_back(alphas[1]);
        next.push_back(alphas[2]);
        G().Frame();
    }
    EXPECT_EQ(slides, (std::vector<double>{18, 16, 14, 12, 10, 8, 6, 4, 2, 0}));
    // Each value is the slide divided by 10. At 18 the neighbours get 1.8 and the current page 1 -
    // 1.8 = -0.8, so the alphas leave the range 0 to 1 early in the slide and are compared
    // unclamped.
    const std::vector<double> fading = {1.8, 1.6, 1.4, 1.2, 1, 0.8, 0.6, 0.4, 0.2, 0};
    for (size_t i = 0; i < fading.size(); ++i) {
        EXPECT_NEAR(previous[i], fading[i], 1e-9) << i;
        EXPECT_NEAR(next[i], fading[i], 1e-9) << i;
        EXPECT_NEAR(current[i], 1 - fading[i], 1e-9) << i;
    }
    Tap(kKeyRight);
    // Drops the sound of the turn to the last page, so the check below hears only the press that
    // must do nothing.
    Calls("");
    G().Frames(12);
    Tap(kKeyRight);
    EXPECT_EQ(Of(w, "select_B"), 2);
    EXPECT_TRUE(Calls("audio_play_sound").empty()) << "right on the last page";
}

// A direction held from before the window opens (she walks into the first
// help pages) turns no page, however long it is held; only a press that
// starts once the window is open does.
TEST_F(ManualWindow, ADirectionHeldIntoTheWindowTurnsNoPage) {
    OpenRoom();
    // Held for 201 frames, both ends included: 30 before the window is made, 120 under the check,
    // and the rest within the 60 frames below, whose last 9 are free of the key.
    G().HoldKey(kKeyRight, G().FrameCount(), G().FrameCount() + 200);
    G().Frames(30);
    CInstance* w = Window({"0000", "0001", "0002"});
    Calls("");
    G().Frames(120);
    EXPECT_EQ(Of(w, "select_B"), 0) << "the first page turned under the held key";
    EXPECT_TRUE(Calls("audio_play_sound").empty());
    G().Frames(60); // released
    Tap(kKeyRight);
    EXPECT_EQ(Of(w, "select_B"), 1);
}

TEST_F(ManualWindow, OpenedOverThePauseScreenItLeavesTheGamePaused) {
    OpenRoom();
    G().Set(One("input_task"), "outpause", vsl::Real(1));
    G().Frames(3);
    ASSERT_EQ(Input("pause"), 1);
    CInstance* w = Window();
    // The game was already paused, so the window makes no claim of its own. That is why closing it
    // leaves outpause at 1, unlike a window that set the pause itself.
    EXPECT_EQ(Of(w, "pause"), 0);
    G().Frames(10);
    Tap(kKeyCancel);
    G().Frames(12);
    EXPECT_TRUE(G().InstancesOf("manual_ob").empty());
    EXPECT_EQ(Input("outpause"), 1);
    EXPECT_EQ(Input("pause"), 1);
}

TEST_F(ManualWindow, TheWindowStandsStillWhileTheShopIsOpen) {
    OpenRoom({"scroll"});
    CInstance* pause = Make(obj_scroll); // the shop is open only in play, where the pause screen is
    SetOf(pause, "pause_shift", 0);
    CInstance* shop = Make(obj_purchase);
    CInstance* w = Window();
    G().Frames(5);
    EXPECT_EQ(Of(w, "window_alpha"), 0);
    EXPECT_EQ(Of(w, "anim"), 0);
    EXPECT_EQ(Of(w, "count"), 0);
    // The pause screen runs no events, so this change from 0 was written to it from outside.
    EXPECT_EQ(Of(pause, "pause_shift"), 10);
    B("instance_destroy", {vsl::Real(Of(shop, "id"))});
    G().Frame();
    // The animation starts from its first step; the five frozen ones are not made up for.
    EXPECT_EQ(Of(w, "anim"), 1);
}

using TopicList = ManualWindow;

TEST_F(TopicList, TheUnlockRulesBringTheListUpToTheProgress) {
    struct Case {
        const char* name;
        std::function<void()> progress;
        std::vector<std::string> manual;
        double topics;
    };
    const std::vector<std::string> all = {"0000", "0001", "0002", "0003", "0004", "0100", "0101", "0102",
                                          "0200", "0201", "0202", "0203", "0204", "0300", "0301", "0302",
                                          "0400", "0401", "0402", "0403", "0500", "0501"};
    std::vector<std::string> allButOne = all;
    // Index 4 is "0004", the page that two extra actions do not bring.
    allButOne.erase(allButOne.begin() + 4);
    // The progress functions act on whichever game is running when they are called, so the table
    // can be built once, but each must be called after harness.emplace().
    const Case cases[] = {
        {"extra actions 3, nothing unlocked", [this] { SetGlobalNumber("exaction", 3); }, all, 6},
        {"extra actions 2, two pages unlocked",
         [this] {
             SetGlobalNumber("exaction", 2);
             SetGlobalText("manual", "0000", 0);
             // Pages already unlocked must not be entered a second time.
             SetGlobalText("manual", "0001", 1);
         },
         allButOne, 6},
        {"one skill", [this] { SetGlobalNumber("skill_total", 1); }, {"0500"}, 6},
        {"nothing", [] {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        harness.emplace();
        OpenRoom();
        G().SetGlobal("manual", game::ArrayLiteral({}));
        // Progress comes before the list is made, since the list applies the unlock rules while
        // being created: the checks below run no frame.
        c.progress();
        CInstance* list = Make(obj_manual_launcher, 0, 0, -2500);
        EXPECT_EQ(Texts(G().GetGlobal("manual")), c.manual);
        // The length follows the highest topic, not the number of pages: "0500" alone gives 5 + 1
        // = 6 rows, and an empty list still has 1.
        EXPECT_EQ(Of(list, "manual_len"), c.topics);
        // Whatever depth it is made with, the list ends up behind the window at -2500, as lower
        // depths are drawn in front.
        EXPECT_EQ(Of(list, "depth"), -2400);
    }
}

TEST_F(TopicList, AChosenTopicHandsOverItsUnlockedPagesInOrder) {
    OpenRoom();
    // Stored out of order on purpose; the window must receive them sorted. Topic 02 is row 2, and
    // the cursor passes rows 0 and 1 although they have no unlocked page.
    G().SetGlobal("manual", game::ArrayLiteral({vsl::Text("0204"), vsl::Text("0200"), vsl::Text("0202")}));
    CInstance* list = Make(obj_manual_launcher, 0, 0, -2500);
    EXPECT_EQ(Of(list, "manual_len"), 3);
    G().Frames(10);
    Tap(kKeyDown);
    Tap(kKeyDown);
    ASSERT_EQ(Of(list, "select_B"), 2);
    Tap(kKeyConfirm);
    EXPECT_EQ(Of(list, "ui_off"), 1);
    CInstance* w = One("manual_ob");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Texts(G().Get(w, "set_manual_num")), (std::vector<std::string>{"0200", "0202", "0204"}));
    EXPECT_EQ(Of(w, "depth"), -2500);
}

TEST_F(TopicList, ThePlayerIsHeardFromTheTenthStepOn) {
    for (int32_t step : {9, 10}) {
        SCOPED_TRACE(step);
        harness.reset();
        harness.emplace();
        OpenRoom();
        SetGlobalNumber("exaction", 3);
        CInstance* list = Make(obj_manual_launcher, 0, 0, -2500);
        // For 9, eight frames run first and the press falls in the ninth step, where it is
        // ignored.
        G().Frames(step - 1);
        Tap(kKeyDown);
        EXPECT_EQ(Of(list, "select_B"), step == 10 ? 1 : 0);
    }
}

} // namespace

namespace {

using namespace menutest;

TEST_F(TopicList, TheWindowHandsBackToTheListAndTheListToThePauseScreen) {
    OpenRoom({"scroll"});
    CInstance* pause = Make(obj_scroll);
    // Set as if the pause screen had stepped aside; being inert it cannot reset this itself, so
    // the 0 at the end comes from the list's closing.
    SetOf(pause, "ui_off", 1);
    SetGlobalNumber("exaction", 3);
    CInstance* list = Make(obj_manual_launcher, 0, 0, -2500);
    G().Frames(10);
    Tap(kKeyConfirm);
    ASSERT_EQ(G().InstancesOf("manual_ob").size(), 1u);
    G().Frames(10);
    EXPECT_NEAR(Of(list, "ui_alpha"), 0, 1e-5) << "the list fades out under the window";
    Tap(kKeyCancel);
    // Eleven steps after the cancel the window is gone, and the list takes its ui_off back to 0.
    G().Frames(11);
    ASSERT_TRUE(G().InstancesOf("manual_ob").empty());
    EXPECT_EQ(Of(list, "ui_off"), 0);
    ASSERT_EQ(G().InstancesOf("tutorial_text").size(), 1u);
    EXPECT_EQ(Text(One("tutorial_text"), "stringserial_H"), "#ra50") << "the list's hint is back";
    G().Frames(10);
    Tap(kKeyCancel);
    EXPECT_EQ(Of(list, "window_off"), 1);
    G().Frames(10);
    ASSERT_EQ(G().InstancesOf("manual_launcher").size(), 1u);
    G().Frame();
    EXPECT_TRUE(G().InstancesOf("manual_launcher").empty()) << "ended in the 11th step after the cancel";
    EXPECT_EQ(Of(pause, "ui_off"), 0);
    EXPECT_EQ(Of(pause, "pause_shift"), 10);
    EXPECT_EQ(Of(One("input_task"), "systembutton06_count"), 2);
}

TEST_F(ManualWindow, TheItemBannerHoldsTheWindowAndHandsItsBackdropOver) {
    OpenRoom();
    SetOf(gauge, "item_get_count", 5);
    SetOf(gauge, "blacksolid_item", 80);
    CInstance* w = Window();
    G().Frames(3);
    EXPECT_EQ(Of(w, "window_alpha"), 0);
    SetOf(gauge, "item_close", 1);
    G().Frame();
    // The display is inert, so its backdrop was cleared from outside, in the same step in which
    // the window's own stands at 0.75. The screen is thus not left without a backdrop in between.
    EXPECT_EQ(Of(gauge, "blacksolid_item"), 0);
    EXPECT_EQ(Of(w, "black_slid_alpha"), 0.75);
    SetOf(gauge, "item_get_count", 0);
    G().Frames(3);
    EXPECT_EQ(Of(w, "black_slid_alpha"), 0.75) << "held above 0.7";
    // Three steps of 0.1: the fade began only once item_get_count was 0, and the step with
    // item_close added nothing.
    EXPECT_NEAR(Of(w, "window_alpha"), 0.3, 1e-9);
}

} // namespace
