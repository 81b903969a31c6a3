// The short defeat sequences, which end one step after their final blast:
// the twins' (050 hands the stage back, 060 only goes), the dragon's (its
// head held still, the heroine's scripted inputs, the body removed) and
// stage 2's (100 and 120, held on one sub-image); and the rumble each asks
// for on the desktop and on the console build.
#include <string>
#include <utility>
#include <vector>

#include "DefeatFixture.h"

namespace {

class DefeatShort : public DefeatTest {};

TEST_F(DefeatShort, TwinsBeatenInOneStepBlastTogetherAndAreHandedBackOnce) {
    CInstance* wind = Sequence(obj_NSdestroy_0_050, 6000, 3400, kTwinArena);
    CInstance* fire = Sequence(obj_NSdestroy_0_060, 6600, 3400, kTwinArena, -1);
    // Kept because the instance may no longer be read through its pointer once it is gone.
    const int32_t fireId = fire->id;
    // The steps are counted on the wind twin, but whole frames are run, so the fire twin advances
    // beside it.
    const std::vector<DefeatStep> st = Steps(wind, 260);
    ASSERT_EQ(st.size(), 257u) << "gone on the step after the blast";
    EXPECT_FALSE(Alive(fireId));
    // 2 x 24 + 2: each final blast makes a bomb_maker too. It makes no smoke, which leaves 48
    // puffs below.
    EXPECT_EQ(Logged("bomb_maker", true), 50) << "24 small explosions each and two big ones";
    EXPECT_EQ(BigBlasts(), 2);
    EXPECT_EQ(Logged("smoke", true), 48);
    EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return s.made.count("hyper_bomb") > 0; }),
              std::vector<int32_t>{255});
    EXPECT_EQ(st[255].made.at("hyper_bomb"), 2);
    EXPECT_EQ(st[255].made.at("boss_destroy_ring"), 2);
    EXPECT_EQ(st[19].music, "");
    EXPECT_EQ(st[20].music, "0");
    EXPECT_EQ(st[14].ignoreA, 0);
    EXPECT_EQ(st[255].ignoreA, 1);
    // Block, music and both scroll modes change together at step 256, one step after the blast,
    // when the wind twin goes.
    EXPECT_EQ(st[256].ignoreA, 0);
    EXPECT_EQ(st[256].music, "bgm01");
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 0);
    EXPECT_EQ(Of(n.scroll, "scroll_mode"), 0);
}

TEST_F(DefeatShort, TheFireTwinAloneReleasesNothing) {
    // The same length as the pair's run, but without the wind twin: input stays blocked, the music
    // stays faded and both scroll modes stay at 1.
    CInstance* fire = Sequence(obj_NSdestroy_0_060, 6600, 3400, kTwinArena);
    const std::vector<DefeatStep> st = Steps(fire, 260);
    ASSERT_EQ(st.size(), 257u);
    EXPECT_EQ(st[256].ignoreA, 1);
    EXPECT_EQ(st[256].music, "0");
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 1);
    EXPECT_EQ(Of(n.scroll, "scroll_mode"), 1);
}

TEST_F(DefeatShort, WithBosslashModeTheMusicPlaysOnUntilTheHandBack) {
    CInstance* wind = Sequence(obj_NSdestroy_0_050, 6000, 3400, kTwinArena, 1, 1);
    const std::vector<DefeatStep> st = Steps(wind, 260);
    ASSERT_EQ(st.size(), 257u);
    // The mode leaves out the fade at step 20 but not the hand-back, which still sets the stage's
    // music.
    EXPECT_EQ(st[255].music, "");
    EXPECT_EQ(st[256].music, "bgm01");
}

TEST_F(DefeatShort, TheRumbleOfEachSequenceOnEachSystem) {
    struct Case {
        int32_t object;
        double os;
        const char* light;
        const char* heavy;
    };
    // The fire twin asks for no rumble on system 0 but does on system 6; the other sequences
    // listed here rumble on each system they are tried on.
    const Case cases[] = {
        {obj_NSdestroy_0_020, 0, "x0,0.2", "x30,1"},   {obj_NSdestroy_0_020, 6, "s40,1280", "s160,320"},
        {obj_NSdestroy_0_050, 0, "x0,0.2", "x30,1"},   {obj_NSdestroy_0_060, 0, "", ""},
        {obj_NSdestroy_0_060, 6, "s40,1280", "s160,320"}, {obj_NSdestroy_0_120, 6, "s40,1280", "s160,320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.object) + " on system " + std::to_string(static_cast<int>(c.os)));
        // Set before the sequence is made, so that its creation and its steps run under the same
        // system.
        game.SetGlobal("OS", vsl::Real(c.os));
        CInstance* s = Sequence(c.object, 6000, 3400, kTwinArena);
        const std::vector<DefeatStep> st = Steps(s, 255);
        // Steps 1 to 254 carry the light rumble and 255 the heavy one. Where both are empty, the
        // blast's step matches as well, which makes 255.
        EXPECT_EQ(StepsWhere(st, [&](const DefeatStep& s) { return s.rumble == c.light; }).size(),
                  *c.light ? 254u : 255u);
        EXPECT_EQ(st[255].rumble, c.heavy);
        // Removed right after the blast, before the step of the hand-back, so each case starts
        // without the last one's body.
        B("instance_destroy", {vsl::Real(s->id)});
        game.Frame();
    }
}

// The dragon's head: sub-image 10 on every step, the heroine walked and
// jumped away from the two points 256 pixels inside the walls, and
// "[Change]" held while fire is chosen above the floor line + 32.
class DefeatDragon : public DefeatShort {
public:
    static constexpr double kL = kDragonArena.left + 256, kR = kDragonArena.right - 256;
    // y grows downwards, so the floor line itself lies 32 above the limit for "[Change]" and
    // counts as high enough.
    static constexpr double kHigh = kDragonArena.floor;

    // The scripted buttons of the step: "left right up 01 08", those set.
    std::string Buttons() {
        // The order of this table is the order of the words in the result, which the tests compare
        // as one string.
        const std::pair<const char*, const char*> buttons[] = {{"v_button_left", "left"}, {"v_button_right", "right"},
                                                               {"v_button_up", "up"}, {"v_button01", "01"},
                                                               {"v_button08", "08"}};
        std::string out;
        for (const auto& [name, shown] : buttons)
            if (Of(n.input, name) == 1) out += std::string(out.empty() ? "" : " ") + shown;
        return out;
    }
    // Runs one step with the heroine at the given place and returns the buttons that step pressed.
    // All five are cleared first, so a press left from the step before cannot show. It reads `s`
    // after the step and so is meant for steps the sequence outlives.
    std::string StepAt(CInstance* s, double x, double y, double attribute) {
        for (const char* b : {"v_button_left", "v_button_right", "v_button_up", "v_button01", "v_button08"})
            Put(n.input, b, 0);
        PlayerAt(x, y);
        game.SetGlobal("attribute", vsl::Real(attribute));
        const DefeatStep st = Step(s);
        EXPECT_EQ(Of(s, "image_index"), 10);
        return st.alive ? Buttons() : "(gone)";
    }
};

TEST_F(DefeatDragon, FromStep15TheHeroineIsMovedAwayFromTheTwoPoints) {
    CInstance* s = Sequence(obj_NSdestroy_0_070, 1280, 4400, kDragonArena);
    // She stands where step 15 would press "right up 01 08", so the empty result comes from the
    // step number and not from her place.
    for (int32_t i = 1; i <= 14; ++i)
        ASSERT_EQ(StepAt(s, kL, kHigh, 1), "") << "nothing before step 15, step " << i;
    struct Case {
        double x, y, attribute;
        const char* buttons;
    };
    // Each point acts up to 143 pixels away and no longer at 144. Exactly on a point she is sent
    // towards the middle: right at kL, left at kR. "08" depends on attribute and height alone, so
    // it joins the movement in the last row.
    const Case cases[] = {
        {kL - 144, kHigh, 0, ""},
        {kL - 143, kHigh, 0, "left up 01"},
        {kL - 1, kHigh, 0, "left up 01"},
        {kL, kHigh, 0, "right up 01"},
        {kL + 143, kHigh, 0, "right up 01"},
        {kL + 144, kHigh, 0, ""},
        {kR - 144, kHigh, 0, ""},
        {kR - 143, kHigh, 0, "left up 01"},
        {kR, kHigh, 0, "left up 01"},
        {kR + 1, kHigh, 0, "right up 01"},
        {kR + 143, kHigh, 0, "right up 01"},
        {kR + 144, kHigh, 0, ""},
        {1280, kDragonArena.floor + 31, 1, "08"},
        {1280, kDragonArena.floor + 32, 1, ""},
        {1280, kHigh, 0, ""},
        {kL, kHigh, 1, "right up 01 08"},
    };
    // The 16 cases share one sequence and use its steps 15 to 30, long before the blast.
    for (const Case& c : cases)
        EXPECT_EQ(StepAt(s, c.x, c.y, c.attribute), c.buttons) << "at " << c.x << ", " << c.y;
}

TEST_F(DefeatDragon, TheHandBackRemovesTheBodyAndTheInputsRunToTheEnd) {
    CInstance* s = Sequence(obj_NSdestroy_0_070, 1280, 4400, kDragonArena);
    // Two bodies, so that the hand-back is seen to remove every one and not just the first it
    // finds.
    Make(obj_red_dragon_body_ob, 1200, 4400);
    Make(obj_red_dragon_body_ob, 1150, 4420);
    // Stops one step short of the blast, in the middle, where no button is pressed.
    for (int32_t i = 1; i <= 254; ++i)
        StepAt(s, 1280, kHigh, 0);
    EXPECT_EQ(StepAt(s, kL, kHigh, 0), "right up 01") << "the blast's step";
    EXPECT_EQ(Of(s, "interval"), 1);
    EXPECT_EQ(Buttons(), "right up 01");
    // The buttons of the blast's step are cleared, so those read afterwards must come from the
    // last step. StepAt is not used because the sequence goes in this step; the heroine still
    // stands at kL, where StepAt left her.
    const DefeatStep last = [&] {
        for (const char* b : {"v_button_left", "v_button_right", "v_button_up", "v_button01"})
            Put(n.input, b, 0);
        return Step(s);
    }();
    EXPECT_FALSE(last.alive);
    EXPECT_EQ(Buttons(), "right up 01") << "the hand-back's step plays them too";
    EXPECT_EQ(last.ignoreA, 0);
    EXPECT_EQ(last.music, "bgm01");
    EXPECT_TRUE(game.InstancesOf("red_dragon_body_ob").empty());
    // Counts the destructions in the log: both bodies were really destroyed.
    EXPECT_EQ(Logged("red_dragon_body_ob", false), 2);
}

TEST_F(DefeatShort, Stage2SequencesDifferOnlyInTheirSubImage) {
    struct Case {
        int32_t object;
        double subimage;
    };
    for (const Case& c : {Case{obj_NSdestroy_0_100, 1}, Case{obj_NSdestroy_0_120, 0}}) {
        SCOPED_TRACE(c.object);
        game.instanceLog.clear();
        watch = {"image_index", "image_speed"};
        CInstance* s = Sequence(c.object, 6000, 3400, kTwinArena);
        const std::vector<DefeatStep> st = Steps(s, 260);
        ASSERT_EQ(st.size(), 257u);
        // `alive` is asked first, which keeps the record of step 256, where the sequence is gone,
        // out of the reading. That leaves steps 1 to 255.
        EXPECT_EQ(StepsWhere(st, [&](const DefeatStep& s) {
                      return s.alive && s.v.at("image_index") == c.subimage && s.v.at("image_speed") == 0;
                  }).size(),
                  255u);
        EXPECT_EQ(StepsWhere(st, [](const DefeatStep& s) { return s.made.count("smoke") > 0; }), ExplosionSteps());
        EXPECT_EQ(st[255].made.at("hyper_bomb"), 1);
        EXPECT_EQ(st[256].ignoreA, 0);
        EXPECT_EQ(st[256].music, "bgm02");
        // Undoes what the hand-back left in the input object and the music key, so that the second
        // sequence does not start with the first one's "bgm02".
        Put(n.input, "ignore_A", 0);
        game.SetGlobal("music_play", vsl::Text(""));
    }
}

} // namespace
