// The shop keeper in the gimmicks' test room (GimmickFixture.h), as in the
// second stage room (room 6, the second character of the visit text). The
// dialogue window and the shop screen stand still.
#include <map>
#include <string>
#include <vector>

#include "GimmickFixture.h"

namespace {

using vsl::Real;
using vsl::Text;

// These tests drive the keeper one step at a time and read the result from his fields, the input
// manager's fields, the globals and the sounds. Keeper() writes the visit text into slot 217 and
// sets up the meeting; game.Frame() then lets him act on it. The tests share the numbers 320 (his
// x), 250 (hers) and the music "bgm01", so a change to the set-up shifts what they expect.
class GimmickShop : public GimmickTest {
protected:
    void PrepareGimmicks() override {
        game.Inert("bounding_arrow");
        game.Inert("knife_drop_ob");
        game.LogCalls({"show_debug_message"});
    }
    void SetUp() override {
        GimmickTest::SetUp();
        // An ASSERT that fails in the base set-up leaves just that function, so without this check
        // the lines below would run on a game that did not start.
        if (HasFatalFailure()) return;
        RoomNumber(6);
        game.SetGlobal("music_play", Text("bgm01"));
    }
    // He stands at x 320 and she at 250, 70 to his left. A test that wants her elsewhere moves her
    // after this call.
    CInstance* Keeper(const char* visits) {
        Slot(217, Text(visits));
        CInstance* k = Spawn(obj_purchase_staff, 320, 200);
        Put(k, "image_xscale", -1);
        HeroineAt(250, 230);
        return k;
    }
    std::string Visits() { return gametest::TextOf(SlotValue(217)); }
    // An empty result means no window or more than one, so a case that expects "" does not tell
    // the two apart.
    std::string Greeting() {
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        return boxes.size() == 1 ? gametest::TextOf(game.Get(boxes[0], "stringserial_H")) : "";
    }
};

TEST_F(GimmickShop, TheFirstAndSecondShopsGreetTheLaterOnesDoNot) {
    struct Case {
        const char* before;
        const char* greeting;
        double wakesAtOnce;
    };
    // The texts hold no visit, one visit elsewhere, three elsewhere, and this room alone. Just the
    // last one has its second character set beforehand, and there he wakes in the very first step.
    for (const Case& c : {Case{"000000000", "#s03", 0}, Case{"100000000", "#s26", 0},
                          Case{"101100000", "", 0}, Case{"010000000", "", 1}}) {
        SCOPED_TRACE(c.before);
        CInstance* k = Keeper(c.before);
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(Greeting(), c.greeting);
        std::string marked = c.before;
        // The mark is added and the other characters stay: "101100000" becomes "111100000", while
        // "010000000" is unchanged.
        marked[1] = '1';
        EXPECT_EQ(Visits(), marked);
        EXPECT_DOUBLE_EQ(Of(k, "wakeup"), c.wakesAtOnce);
        EXPECT_DOUBLE_EQ(Heroine("player_dir"), -1);
        EXPECT_DOUBLE_EQ(Of(n.input, "ignore_A"), 1);
        EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), Text("ivent00")));
        std::vector<std::string> lines;
        for (const auto& call : game.calls)
            if (call.name == "show_debug_message") lines.push_back(call.Text());
        // Comparing the whole list also fails if the message comes twice in the step.
        EXPECT_EQ(lines, (std::vector<std::string>{"show_debug_message(\"purchase=" + marked + "\")"}));
        // He waits while the greeting shows and wakes once it is closed; a
        // window of layout 5 he closes himself.
        if (*c.greeting) {
            CInstance* box = game.InstancesOf("textbox").at(0);
            // With layout 0 the window stays open and he must go on waiting; with 5 the same step
            // has to set its out_end.
            Put(box, "format_temp", 0);
            game.Frame();
            EXPECT_DOUBLE_EQ(Of(k, "wakeup"), 0);
            Put(box, "format_temp", 5);
            game.Frame();
            EXPECT_DOUBLE_EQ(Of(box, "out_end"), 1);
            // The window is inert and does not act on out_end, so the test removes it to stand for
            // the closing.
            B("instance_destroy", {Real(box->id)});
        }
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(k, "wakeup"), 1);
        B("instance_destroy", {Real(k->id)});
        // The passes share one room. Left at 1 and "ivent00", these two values would satisfy the
        // next pass's checks without the keeper doing anything.
        Put(n.input, "ignore_A", 0);
        game.SetGlobal("music_play", Text("bgm01"));
    }
}

TEST_F(GimmickShop, WakingHeSoundsAtSteps20And70AndOpensTheShopAtStep111) {
    CInstance* k = Keeper("010000000");
    game.LogInstances();
    std::map<int32_t, std::vector<double>> heard;
    int32_t opened = 0;
    // The loop stops at the opening. One step beyond 111 is allowed, so a late shop is reported as
    // 112 and a missing one as 0.
    for (int32_t step = 1; step <= 112 && opened == 0; ++step) {
        game.Frame();
        const std::vector<double> s = Sounds();
        if (!s.empty()) heard[step] = s;
        if (!game.InstancesOf("purchase").empty()) opened = step;
    }
    // The map has an entry just for steps with a sound, so equality also shows that the other
    // steps were silent.
    EXPECT_EQ(heard, (std::map<int32_t, std::vector<double>>{{20, {211}}, {70, {209}}}));
    EXPECT_EQ(opened, 111);
    EXPECT_NEAR(Of(k, "wakeup_count"), 22, 1e-9);
    EXPECT_DOUBLE_EQ(Of(k, "sprite_index"), 906);
    CInstance* shop = game.InstancesOf("purchase").at(0);
    EXPECT_DOUBLE_EQ(Of(shop, "depth"), -790);
    game.Frames(3);
    EXPECT_EQ(game.InstancesOf("purchase").size(), 1u) << "never a second shop";
}

TEST_F(GimmickShop, TheFarewellWalksHerAwayAndGivesTheStagesMusicBack) {
    struct Case {
        const char* music;
        const char* after;
        double at;
        double left, right;
    };
    // She stands left of him, exactly at his x, and right of him. She is sent away from him, and
    // at 320 both buttons are set. Of the music names, "4" is not given back but replaced by
    // "bgm01".
    for (const Case& c : {Case{"4", "bgm01", 250, 1, 0}, Case{"bgm02", "bgm02", 320, 1, 1},
                          Case{"bgm01", "bgm01", 400, 0, 1}}) {
        SCOPED_TRACE(c.music);
        // Set before he is created, because he puts "ivent00" in its place when he takes over.
        game.SetGlobal("music_play", Text(c.music));
        CInstance* k = Keeper("010000000");
        game.Frames(3);
        HeroineAt(c.at, 230);
        Put(k, "purchase_exit", 1);
        for (int32_t step = 1; step <= 20; ++step) {
            // Cleared before each step, so that a 1 read afterwards was written in that step. The
            // buttons are still set in step 20, the one that releases ignore_A.
            Put(n.input, "v_button_left", 0);
            Put(n.input, "v_button_right", 0);
            game.Frame();
            EXPECT_DOUBLE_EQ(Of(n.input, "v_button_left"), c.left);
            EXPECT_DOUBLE_EQ(Of(n.input, "v_button_right"), c.right);
            EXPECT_DOUBLE_EQ(Of(n.input, "ignore_A"), step < 20 ? 1 : 0) << step;
        }
        EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), Text(c.after)));
        EXPECT_DOUBLE_EQ(Of(k, "purchase_exit"), 0);
        B("instance_destroy", {Real(k->id)});
    }
}

TEST_F(GimmickShop, FallingAsleepFrom22HeSoundsAt18And6AndSleepsAfter90Steps) {
    CInstance* k = Keeper("010000000");
    // Starts from the count that waking ends with, without playing the waking first.
    Put(k, "wakeup_count", 22);
    HeroineAt(1000, 230);
    std::map<int32_t, std::vector<double>> heard;
    int32_t asleep = 0;
    for (int32_t step = 1; step <= 100 && asleep == 0; ++step) {
        game.Frame();
        const std::vector<double> s = Sounds();
        if (!s.empty()) heard[step] = s;
        if (Of(k, "sprite_index") == 905) asleep = step;
    }
    // From 18 to 6 in 60 steps is 0.2 a step; the remaining 6 take 30 more, which gives step 91
    // below.
    EXPECT_EQ(heard, (std::map<int32_t, std::vector<double>>{{1, {209}}, {61, {210, 60}}}));
    EXPECT_EQ(asleep, 91);
}

TEST_F(GimmickShop, AnArrowAtHimIsCaughtAndHeGuards) {
    CInstance* k = Keeper("010000000");
    HeroineAt(1000, 230);
    game.Frame();
    Sounds();
    game.LogInstances();
    CInstance* arrow = Spawn(obj_bounding_arrow, 334, 200);
    // The id is copied first because the arrow is gone after the step and its pointer must not be
    // read then.
    const int32_t arrowId = arrow->id;
    game.Frame();
    EXPECT_EQ(game.Find(arrowId), nullptr);
    EXPECT_EQ(Sounds(), (std::vector<double>{205, 68}));
    EXPECT_DOUBLE_EQ(Of(k, "guard_on"), 1);
    EXPECT_DOUBLE_EQ(Of(k, "sprite_index"), 907);
    EXPECT_DOUBLE_EQ(Of(k, "image_index"), 0.5);
    EXPECT_EQ(game.InstancesOf("knife_drop_ob").size(), 1u);
    // 20 loops (84 steps), then 16 steps of recovery back to sleep.
    game.Frames(83 + 16);
    EXPECT_DOUBLE_EQ(Of(k, "guard_on"), 0);
    EXPECT_DOUBLE_EQ(Of(k, "sprite_index"), 905);
}

} // namespace
