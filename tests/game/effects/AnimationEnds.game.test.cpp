// Animations the game waits for end on the generated data file: the title's
// sparkles (total_effect_ob) do not pile up over twenty seconds, and stage
// 1's villain, once told to leave, vanishes and is removed.
#include <algorithm>

#include "engine/Code/Code_Function.h"
#include "game/frontend/FrontEndFixture.h"
#include "game/system/object_index.h"

namespace {

using namespace fronttest;
using vsl::Real;

class AnimationEnds : public FrontEndTest {
protected:
    CInstance* Make(int32_t object, double x, double y, double depth) {
        CInstance* boot = One("title_c");
        ScriptValue args[4] = {Real(x), Real(y), Real(depth), Real(object)};
        ScriptValue* argv[4] = {&args[0], &args[1], &args[2], &args[3]};
        ScriptValue result;
        Builtin_CallByIndex(boot, boot, result, 4, Builtin_FindByName("instance_create_depth"), argv);
        return G().Find(static_cast<int32_t>(gametest::Real(result)));
    }
};

TEST_F(AnimationEnds, TheTitlesSparklesStayBoundedOverTwentySeconds) {
    Load();
    EnterRoom(kTitleRoom);
    size_t most = 0, atTen = 0;
    for (int32_t frame = 1; frame <= 1200; ++frame) {
        ASSERT_TRUE(G().Frame());
        const size_t now = G().InstancesOf("total_effect_ob").size();
        most = std::max(most, now);
        if (frame == 600) atTen = now;
    }
    const size_t atTwenty = G().InstancesOf("total_effect_ob").size();
    EXPECT_GT(most, 0u) << "the title makes sparkles";
    EXPECT_LE(most, 30u) << "each sparkle ends at its animation's end";
    EXPECT_LE(atTwenty, atTen + 5) << "no growth from the tenth second to the twentieth";
}

TEST_F(AnimationEnds, StageOnesVillainVanishesOnceToldToLeave) {
    Load();
    EnterRoom(kTitleRoom);
    CInstance* villain = Make(obj_ex_villain00, 200, 100, 110);
    ASSERT_NE(villain, nullptr);
    // What stage 1's story sets once "#s19" has closed.
    G().Set(villain, "sprite_index", Real(920));
    G().Set(villain, "image_index", Real(0));
    int32_t steps = 0;
    while (steps < 600 && !G().InstancesOf("ex_villain00").empty()) {
        ASSERT_TRUE(G().Frame());
        ++steps;
    }
    EXPECT_TRUE(G().InstancesOf("ex_villain00").empty()) << "still there after 600 steps";
    EXPECT_GE(steps, 10) << "it plays its vanishing first";
}

} // namespace
