// The title logo (title_logo): the intro of 63 steps with its shrinking
// copy, the standing form from step 64, the start sound, and the sparkles
// scattered round the logo's place on the title whatever the instance's.
#include <set>

#include "FrontEndFixture.h"
#include "game/system/object_index.h"

namespace {

using namespace fronttest;
using vsl::Real;

class TitleLogo : public FrontEndTest {
protected:
    void Prepare() override { G().LogCalls({"audio_play_sound", "draw_sprite", "draw_sprite_ext"}); }
    // A logo of its own, away from the title's place, in the title room
    // with the title standing still.
    void Make() {
        Load();
        G().Inert("title_c");
        EnterRoom(kTitleRoom);
        B("instance_create_depth", {Real(100), Real(300), Real(150), Real(obj_title_logo)});
        logo = One("title_logo");
        G().TakeCalls();
    }
    int32_t Step() { return static_cast<int32_t>(Of(logo, "count")); }
    void RunTo(int32_t step) {
        while (Step() < step)
            G().Frame();
    }
    std::vector<std::string> Calls(const char* prefix) { return G().TakeCalls(prefix); }
    CInstance* logo = nullptr;
};

TEST_F(TitleLogo, TheIntroShrinksItsCopyOntoTheLogoThenTheStandingFormTakesOver) {
    Make();
    RunTo(9);
    EXPECT_TRUE(Calls("audio_play_sound(193").empty());
    RunTo(10);
    EXPECT_EQ(Calls("audio_play_sound(193"), (std::vector<std::string>{"audio_play_sound(193,10,0)"}));
    Calls("");
    G().Frame(); // step 11: the copy at 0.176, scale 2 - sin(15.84 degrees)
    const std::vector<std::string> intro = Calls("draw_sprite");
    ASSERT_EQ(intro.size(), 2u);
    EXPECT_EQ(intro[0], "draw_sprite_ext(784,5,100,300,1,1,0,1.67772e+07,1)");
    EXPECT_EQ(intro[1], "draw_sprite_ext(785,0,100,300,1.72705,1.72705,0,1.67772e+07,0.176)");
    RunTo(62);
    Calls("");
    RunTo(63);
    EXPECT_EQ(Calls("draw_sprite"), (std::vector<std::string>{"draw_sprite_ext(784,30,100,300,1,1,0,1.67772e+07,1)"}))
        << "frame 30 without the copy";
    RunTo(64);
    EXPECT_EQ(Calls("draw_sprite"),
              (std::vector<std::string>{"draw_sprite(774,0,0,0)", "draw_sprite(783,25,100,300)"}));
    // Frames 25 to 88 once, then 59 to 88 round and round.
    RunTo(64 + 128);
    EXPECT_EQ(Of(logo, "anim_count02"), 59);
}

TEST_F(TitleLogo, SparklesLandRoundTheTitlesLogoPlace) {
    Make();
    // Each sparkle as it is first seen (they end with their animation).
    std::set<int32_t> seen;
    int32_t first = 0, second = 0;
    while (Step() < 64 + 300) {
        G().Frame();
        for (CInstance* s : G().InstancesOf("total_effect_ob")) {
            if (!seen.insert(s->id).second) continue;
            EXPECT_GE(Of(s, "x"), 320 - 174);
            EXPECT_LE(Of(s, "x"), 320 + 174);
            EXPECT_GE(Of(s, "y"), 150 - 48);
            EXPECT_LE(Of(s, "y"), 150 + 48);
            EXPECT_EQ(Of(s, "depth"), 0);
            first += Of(s, "sprite_index") == 786;
            second += Of(s, "sprite_index") == 787;
        }
    }
    ASSERT_GE(seen.size(), 6u) << "each timer makes one every 10 to 90 steps";
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_EQ(first + second, static_cast<int32_t>(seen.size()));
    EXPECT_LT(Of(logo, "effect_count00"), 90);
    EXPECT_LT(Of(logo, "effect_count01"), 90);
}

} // namespace
