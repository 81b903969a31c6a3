// The event characters on the generated game: the villain's walk-off and
// vanishing, its outline pulse, the mentor puppets' standing cycle, walk and
// fall, and the mentor's own one-time scene with its message.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Files/Code/Code_Conversions.h"
#include "Files/Code/Code_Function.h"
#include "game/GameTestValues.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"

void vsl_Object_ex_villain01_Draw_0(CInstance* self, CInstance* other);

namespace {

using namespace gametest;

class EventCharacters : public filestest::FilePlaces {
protected:
    std::optional<GameHarness> harness;
    CInstance* boot = nullptr;

    GameHarness& G() { return *harness; }
    void TearDown() override {
        harness.reset();
        filestest::FilePlaces::TearDown();
    }
    void Load() {
        harness.emplace();
        G().StandInAudio();
        ASSERT_TRUE(G().LoadGame(GameHarness::GameFile()));
        G().Frame();
        boot = G().InstancesOf("on_game")[0];
        G().Set(boot, "goto", Number(2));
        G().SetGlobal("language", Number(1));
        ScriptValue result;
        vsl_Script_load_text(boot, boot, result, 0, nullptr);
    }
    CInstance* Make(int32_t object, double x = 0, double y = 0, double depth = 0) {
        const int32_t index = Builtin_FindByName("instance_create_depth");
        ScriptValue args[4] = {Number(x), Number(y), Number(depth), Number(object)};
        ScriptValue* argv[4] = {&args[0], &args[1], &args[2], &args[3]};
        ScriptValue result;
        Builtin_CallByIndex(boot, boot, result, 4, index, argv);
        return G().Find(static_cast<int32_t>(Real(result)));
    }
    double Of(CInstance* i, const char* name) { return Real(G().Get(i, name)); }
    bool Alive(CInstance* i) {
        for (CInstance* each : G().Instances())
            if (each == i) return true;
        return false;
    }
};

TEST_F(EventCharacters, TheVillainWalksOffFasterEachStepAndIsRemovedPastTheView) {
    Load();
    CInstance* gauge = Make(obj_gauge);
    G().Set(gauge, "xx", Number(0));
    G().Set(gauge, "yy", Number(0));
    CInstance* villain = Make(obj_ex_villain01, 100, 100, 120);
    G().Set(villain, "ivent_mode", Number(2));
    G().Frames(3);
    EXPECT_EQ(Of(villain, "x"), 100) << "standing until told to leave";
    G().Set(villain, "ivent_cate", Number(1));
    std::vector<double> xs;
    for (int32_t step = 0; step < 7; ++step) {
        G().Frame();
        xs.push_back(Of(villain, "x"));
    }
    EXPECT_EQ(xs, (std::vector<double>{99, 97, 94, 90, 85, 79, 73})) << "1, 2, ... 6 pixels a step";
    EXPECT_EQ(Of(villain, "sprite_index"), 535);
    G().Frames(22);
    ASSERT_TRUE(Alive(villain));
    EXPECT_EQ(Of(villain, "x"), -59);
    G().Frame();
    EXPECT_FALSE(Alive(villain)) << "gone once more than 64 pixels past the left edge";

    // The appearance vanishes once its animation reaches the last frame.
    CInstance* shade = Make(obj_ex_villain00, 200, 100);
    G().Set(shade, "sprite_index", Number(920));
    G().Set(shade, "image_speed", Number(0));
    G().Set(shade, "image_index", Number(9));
    G().Frame();
    EXPECT_TRUE(Alive(shade));
    G().Set(shade, "image_index", Number(10.5));
    G().Frame();
    EXPECT_FALSE(Alive(shade));
}

TEST_F(EventCharacters, OneOutlinePulseRunsTwentyFiveDrawnFrames) {
    Load();
    CInstance* villain = Make(obj_ex_villain01, 100, 100, 120);
    G().Set(villain, "outline_true", Number(1));
    std::vector<double> seen;
    for (int32_t frame = 0; frame < 27; ++frame) {
        vsl_Object_ex_villain01_Draw_0(villain, villain);
        seen.push_back(Of(villain, "outline"));
        if (frame == 3) G().Set(villain, "outline_true", Number(1)); // again while it runs: no change
    }
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[24], 50);
    EXPECT_EQ(seen[25], 0);
    EXPECT_EQ(Of(villain, "outline_true"), 0);
    EXPECT_EQ(seen[26], 0);
}

TEST_F(EventCharacters, TheStandingMentorAlternatesItsPosesAndFallsOntoNothing) {
    Load();
    CInstance* mentor = Make(obj_ex_mentor00, 300, 100, 150);
    std::vector<std::string> poses;
    for (int32_t step = 1; step <= 450; ++step) {
        G().Frame();
        const std::string pose = std::to_string(static_cast<int>(Of(mentor, "sprite_anim")));
        if (poses.empty() || poses.back().substr(poses.back().find(':') + 1) != pose)
            poses.push_back(std::to_string(step) + ":" + pose);
    }
    EXPECT_EQ(poses, (std::vector<std::string>{"1:914", "150:915", "300:914", "450:915"}));
    EXPECT_EQ(Of(mentor, "y"), 100 + 2 * 450) << "no ground: 2 pixels a step";
    G().Set(mentor, "run_mode", Number(1));
    G().Set(mentor, "image_xscale", Number(-1));
    G().Frame();
    EXPECT_EQ(Of(mentor, "x"), 302);
    EXPECT_EQ(Of(mentor, "sprite_anim"), 916);
    G().Set(mentor, "image_xscale", Number(1));
    G().Frame();
    EXPECT_EQ(Of(mentor, "x"), 300);
}

} // namespace
