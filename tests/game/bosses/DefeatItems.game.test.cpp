// NSdestroy_0_140, boss 140's defeat: the message and the chain, the two
// items it draws gliding, spinning, flaring and lining out, the arena
// backdrop's revival, the black fade and the room change it asks for.
#include <cmath>
#include <string>
#include <vector>

#include "DefeatFixture.h"

namespace {

// Adds the two neighbours this sequence talks to, the stage task and the arena backdrop. Both are
// held inert by DefeatTest, so what a test reads from them was put there by the test or written by
// the sequence.
class Defeat140 : public DefeatTest {
public:
    // The body starts 200 pixels left of the arena's middle: (12256 + 13344) / 2 = 12800.
    static constexpr double kX = 12600, kY = 2700, kMiddle = 12800;

protected:
    void SetUp() override {
        DefeatTest::SetUp();
        if (HasFatalFailure()) return;
        View(12480, 2424);
        PlayerAt(12500, k140Arena.floor);
        stage = Make(obj_stage_task, 0, 0);
        Put(stage, "blackfade", 0);
        Put(stage, "goto_room", 0);
        // -1 marks the volume as not written, which a 0 could not do, since 0 is also a result the
        // sequence can give.
        Put(n.audio, "volume_1038", -1);
        game.SetGlobal("mapchange_pos", vsl::Real(0));
        game.SetGlobal("music_volume", vsl::Real(0));
    }

public:
    CInstance* Fallen() { return Sequence(obj_NSdestroy_0_140, kX, kY, k140Arena); }
    CInstance* Backdrop() {
        CInstance* back = Make(obj_stage03_boss_back_ob, 12800, 2600, 670);
        Put(back, "hukkatsu_mode", 0);
        Put(back, "hukkatsu_count", 0);
        return back;
    }
    // A sequence put straight to the step after item B's line has run.
    CInstance* Waiting(double lineB = 30) {
        CInstance* s = Fallen();
        // These values stand for a finished chain, both items out, both flares at their end of 10
        // and A's line at its last count, 30. With lineB 29 one more drawn frame is needed before
        // B's line is through.
        for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
                 {"bomb_count2", 24}, {"interval", 1}, {"item_on", 1}, {"item_A_count", 10}, {"item_A_line", 30},
                 {"item_B_count", 10}, {"item_B_line", lineB}, {"count", 700}})
            Put(s, name, value);
        return s;
    }
    // The hand-over to the stage asked for in this step.
    bool RoomChangeAsked() {
        return Of(stage, "blackfade") == 1 && Of(stage, "goto_room") == 5 && Num(game.GetGlobal("mapchange_pos")) == 9 &&
               Of(n.input, "ignore_A") == 1 && Num(game.GetGlobal("music_volume")) == 100;
    }
    // Undoes all five values RoomChangeAsked reads, so that a later true can come only from a new
    // request.
    void ClearRoomChange() {
        Put(stage, "blackfade", 0);
        Put(stage, "goto_room", 0);
        game.SetGlobal("mapchange_pos", vsl::Real(0));
        Put(n.input, "ignore_A", 0);
        game.SetGlobal("music_volume", vsl::Real(0));
    }
    CInstance* stage = nullptr;
};

TEST_F(Defeat140, FromTheMessageToTheRoomChange) {
    // Replaces the fixture's OS 0, so the rumble is asked for through `swc_shake` and recorded in
    // the "s" form.
    game.SetGlobal("OS", vsl::Real(6));
    CInstance* back = Backdrop();
    CInstance* s = Fallen();
    // Has to be filled before the first step: Step copies only the names listed here, and `v.at`
    // throws on any other.
    watch = {"item_on", "item_A_x", "item_A_y", "item_B_x", "item_B_y", "item_A_a", "item_B_a", "item_A_line",
             "item_B_line", "camera_vs", "demo_end", "demo_end_count", "count"};
    std::vector<DefeatStep> st = Steps(s, 1);
    EXPECT_EQ(st[1].rumble, "s40,1280") << "the rumble comes before the message";
    EXPECT_EQ(st[1].ignoreA, 1);
    EXPECT_EQ(OpenMessage(), "#t46");
    // Entry 0 of each further run is its empty one and is skipped, so an index in `st` stays the
    // step number: 2 + 9 + 700 = 711 entries, the last being step 710.
    std::vector<DefeatStep> more = Steps(s, 9);
    st.insert(st.end(), more.begin() + 1, more.end());
    // The window stands open through step 10; step 11 is the first to run without it.
    CloseMessages();
    more = Steps(s, 700);
    st.insert(st.end(), more.begin() + 1, more.end());
    ASSERT_EQ(st.size(), 711u) << "it never removes itself";
    EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return s.rumble == "s40,1280"; }),
              [] {
                  std::vector<int32_t> v{1};
                  for (int32_t i = 11; i <= 254; ++i)
                      v.push_back(i);
                  return v;
              }())
        << "none while the message is open";
    EXPECT_EQ(st[255].rumble, "s160,320");
    EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return s.music == "0"; }).front(), 20);
    // The items appear at the body's place and glide 2% of the way a step.
    EXPECT_EQ(st[255].v.at("item_on"), 0);
    EXPECT_EQ(st[256].v.at("item_A_x"), st[255].x);
    EXPECT_EQ(st[256].v.at("item_B_y"), st[255].y);
    // The body has risen 51 pixels by now, from 2700 to about 2649, and the items start from
    // there, not from kY.
    EXPECT_NEAR(st[256].v.at("item_A_y"), kY - 51, 0.05);
    EXPECT_EQ(Of(n.player, "player_dir"), 1) << "she stands left of the middle";
    EXPECT_EQ(st[256].v.at("camera_vs"), 1);
    EXPECT_EQ(st[257].v.at("camera_vs"), 0);
    const double a0 = st[256].v.at("item_A_x"), b0 = st[256].v.at("item_B_y");
    // Step 256 still shows the starting place, so 44 glides lie between it and step 300. 0.98^44
    // is about 0.411: a start 136 pixels short of the target would have some 56 left.
    EXPECT_NEAR(st[300].v.at("item_A_x"), kMiddle - 64 + (a0 - (kMiddle - 64)) * std::pow(0.98, 44), 1e-6);
    EXPECT_NEAR(st[300].v.at("item_B_y"), k140Arena.floor - 80 + (b0 - (k140Arena.floor - 80)) * std::pow(0.98, 44), 1e-6);
    EXPECT_NEAR(st[300].x, (st[300].v.at("item_A_x") + st[300].v.at("item_B_x")) / 2, 0.002);
    // After 444 glides about 0.00013 of the way is left, some 0.03 pixels of 264, hence the
    // tolerance of 0.05.
    EXPECT_NEAR(st[700].v.at("item_A_x"), 12736, 0.05);
    EXPECT_NEAR(st[700].v.at("item_A_y"), 2672, 0.05);
    EXPECT_NEAR(st[700].v.at("item_B_x"), 12864, 0.05);
    EXPECT_NEAR(st[700].v.at("item_B_y"), 2704, 0.05);
    // Spins of 360 and 400 steps, each ending with sound 26; then flares
    // of 10 steps and lines of 29 drawn frames.
    EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return !s.sounds.empty(); }), (std::vector<int32_t>{616, 656}));
    EXPECT_EQ(st[616].sounds, std::vector<std::string>{"audio_play_sound(26,10,0)"});
    // The spin counts down from 360 at step 256, so step 615 is the last with any left; B's 400
    // likewise run out at 656.
    EXPECT_EQ(st[615].v.at("item_A_a"), 1);
    EXPECT_EQ(st[625].v.at("item_A_line"), 0);
    const std::vector<int32_t> lines = StepsWhere(st, [](const DefeatStep& s) { return s.draws.count("draw_line") > 0; });
    std::vector<int32_t> want;
    for (int32_t i = 626; i <= 654; ++i)
        want.push_back(i);
    for (int32_t i = 666; i <= 694; ++i)
        want.push_back(i);
    EXPECT_EQ(lines, want);
    EXPECT_EQ(st[694].v.at("item_B_line"), 30);
    EXPECT_EQ(Of(back, "hukkatsu_mode"), 1) << "the revival is asked for once B's line has run";
    // The inert backdrop's count is still 0, so the sequence goes on waiting until the test moves
    // it.
    EXPECT_EQ(st[710].v.at("demo_end"), 0);

    // The revival done: the fade over 200 steps, then the room change on
    // every step until the room changes.
    Put(back, "hukkatsu_count", 360);
    st = Steps(s, 1);
    EXPECT_EQ(Of(n.audio, "volume_1038"), 100);
    EXPECT_EQ(st[1].v.at("demo_end"), 1);
    const double count = st[1].v.at("count");
    st = Steps(s, 199);
    // At 1/200 a step the fade stands at 0.995 after 199 steps, just under the 0.996 tested here.
    EXPECT_LT(st[199].v.at("demo_end_count"), 1 - 0.004);
    EXPECT_EQ(st[199].v.at("count"), count) << "the counters stand during the fade";
    EXPECT_FALSE(RoomChangeAsked());
    st = Steps(s, 1);
    EXPECT_NEAR(st[1].v.at("demo_end_count"), 1, 1e-9);
    // The step that fills the fade does not ask yet; the one after it does.
    EXPECT_FALSE(RoomChangeAsked());
    Step(s);
    EXPECT_TRUE(RoomChangeAsked());
    ClearRoomChange();
    Step(s);
    EXPECT_TRUE(RoomChangeAsked()) << "asked again on every step";
}

TEST_F(Defeat140, TheLoopVolumeAtTheRevivalsEndFallsByItsOvershoot) {
    CInstance* back = Backdrop();
    struct Case {
        double count, volume, ends;
    };
    // From 360 on the volume is 100 - (count - 360), held at 0 from below: 400 gives 60, and 600
    // gives 0 instead of -140. At 359 the wait goes on and the volume stays unwritten.
    const Case cases[] = {{359, -1, 0}, {360, 100, 1}, {361, 99, 1}, {400, 60, 1}, {460, 0, 1}, {600, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CInstance* s = Waiting();
        Put(back, "hukkatsu_count", c.count);
        Put(n.audio, "volume_1038", -1);
        Step(s);
        EXPECT_EQ(Of(n.audio, "volume_1038"), c.volume);
        EXPECT_EQ(Of(s, "demo_end"), c.ends);
        EXPECT_EQ(Of(back, "hukkatsu_mode"), 1);
        // The old sequence has to go before the next case, or two of them would write the same
        // volume and backdrop.
        B("instance_destroy", {vsl::Real(s->id)});
        game.Frame();
    }
}

// Without the backdrop nothing would end the wait: the fade and the room
// change follow once item B's line has run.
TEST_F(Defeat140, WithoutTheBackdropTheSequenceStillEnds) {
    // The Step runs before the Draw in a frame: the first sees 29 and waits, the Draw then brings
    // the line to 30, and the second Step finds it done.
    CInstance* s = Waiting(29);
    Step(s);
    EXPECT_EQ(Of(s, "demo_end"), 0) << "the line still runs";
    EXPECT_EQ(Of(s, "item_B_line"), 30) << "its last frame drawn";
    Step(s);
    EXPECT_EQ(Of(s, "demo_end"), 1);
    // 200 steps fill the fade and one more makes the request.
    Steps(s, 201);
    EXPECT_TRUE(RoomChangeAsked());
    EXPECT_EQ(Of(n.audio, "volume_1038"), -1) << "no revival, no loop to set";
}

TEST_F(Defeat140, TheHeroineIsTurnedTowardsTheMiddleWhenTheItemsAppear) {
    // The middle itself counts as the right side: only an x below 12800 turns her to 1.
    for (const auto& [x, dir] : {std::pair{kMiddle - 1, 1.0}, std::pair{kMiddle, -1.0}, std::pair{kMiddle + 300, -1.0}}) {
        SCOPED_TRACE(x);
        CInstance* s = Waiting();
        // Takes the items back while the chain stays finished, so the next step is the one that
        // brings them out and sets their spins anew.
        Put(s, "item_on", 0);
        PlayerAt(x, k140Arena.floor);
        // 0 is neither direction, so the value read afterwards must have been written in this
        // step.
        Put(n.player, "player_dir", 0);
        Step(s);
        EXPECT_EQ(Of(n.player, "player_dir"), dir);
        EXPECT_EQ(Of(s, "item_A_a"), 360);
        EXPECT_EQ(Of(s, "item_B_a"), 400);
        B("instance_destroy", {vsl::Real(s->id)});
        game.Frame();
    }
}

// An item is widened and flattened by its flare under a white copy as
// opaque as the flare is far: none at 0, a full one at 10 over an item of
// no height. Paused, the Step stands but a line under way runs on.
TEST_F(Defeat140, TheFlareAndTheLineAreDrawnAndRunOnThroughAPause) {
    // Item A is put in mid-spin with no flare, item B at the full flare with its line at 5, so one
    // frame shows both ends of the flare.
    CInstance* s = Waiting();
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
             {"item_A_count", 0}, {"item_A_line", 0}, {"item_A_a", 5}, {"item_B_line", 5}, {"item_A_x", 12736},
             {"item_A_y", 2672}, {"item_B_x", 12864}, {"item_B_y", 2704}})
        Put(s, name, value);
    game.calls.clear();
    for (int32_t f = 0; f < 26; ++f) {
        Hold(n.input, 1, f == 0 ? 1 : 0, 0);
        game.Frame();
        // Taking the calls also empties the log, so each pass sees its own frame only. The calls
        // keep the order they were drawn in, whatever the order of the names here.
        const std::vector<std::string> draws = TakeDraws({"draw_sprite_ext", "gpu_set_fog", "draw_set_alpha", "draw_line"});
        if (f == 0) {
            EXPECT_EQ(draws, (std::vector<std::string>{
                                 "draw_sprite_ext(390,0,12736,2672,1,1,20,1.67772e+07,1)",
                                 "gpu_set_fog(1,1.67772e+07,0,1)",
                                 "gpu_set_fog(0,1.67772e+07,0,0)",
                                 "draw_sprite_ext(391,0,12864,2704,21,0,0,1.67772e+07,1)",
                                 "gpu_set_fog(1,1.67772e+07,0,1)",
                                 "draw_sprite_ext(391,0,12864,2704,21,0,0,1.67772e+07,1)",
                                 "gpu_set_fog(0,1.67772e+07,0,0)",
                                 "draw_set_alpha(1)",
                                 "draw_line(12536.2,2704,13191.8,2704)",
                                 "draw_set_alpha(1)",
                             }))
                << "line 6: 1 - cos(54) of the full width";
        }
        // Ten frames have been drawn by now: 5 + 10 = 15.
        if (f == 9) {
            EXPECT_EQ(Of(s, "item_B_line"), 15) << "the line runs on, one a drawn frame";
        }
        // The 25th frame brings the line from 5 to 30. The closing alpha of 1 undoes the line's 0,
        // which would otherwise stay in force for whatever is drawn next.
        if (f == 24) {
            EXPECT_EQ(std::vector<std::string>(draws.end() - 3, draws.end()),
                      (std::vector<std::string>{"draw_set_alpha(0)", "draw_line(12160,2704,13568,2704)",
                                                "draw_set_alpha(1)"}))
                << "line 30, the last: full width, faded out";
        }
        if (f == 25) {
            EXPECT_EQ(draws.back(), "gpu_set_fog(0,1.67772e+07,0,0)") << "no line after 30";
        }
    }
    // No frame runs after this release, so the checks below still read the values the pause left.
    Hold(n.input, 0, 0, 0);
    EXPECT_EQ(Of(s, "item_A_a"), 5) << "the spin stands";
    EXPECT_EQ(Of(s, "item_B_line"), 30);
}

} // namespace
