// The pause and time-stop tests across a hold and its end: the answer of
// each frame and the caller's animation speed put aside, held at 0 and
// given back; the half-step counter test with and without slow motion.
#include "ScriptsFixture.h"

namespace {

using vsl::Real;
using game::scripts::bv_image_speed;

class TimeHoldsTest : public ScriptsTest {
protected:
    void SetUp() override {
        ScriptsTest::SetUp();
        input = Make(obj_input_task, 0, 0);
        heroine = Make(obj_player, 0, 0);
        for (CInstance* owner : {input, heroine})
            Hold(owner, 0, 0, 0);
        game.Set(heroine, "slow", Real(0));
        mover = Make(obj_collision_one_ob, 10, 10);
        vsl::Set(mover, bv_image_speed, Real(0.75));
    }
    void Hold(CInstance* owner, double pause, double pauseon, double resume) {
        game.Set(owner, "pause", Real(pause));
        game.Set(owner, "pauseon", Real(pauseon));
        game.Set(owner, "resume", Real(resume));
    }
    double Ask(CompiledScriptFunction test, CInstance* who) { return Num(vsl::CallScript(test, who, who)); }
    double Speed(CInstance* who) { return Num(vsl::Get(who, bv_image_speed)); }

    CInstance* input = nullptr;
    CInstance* heroine = nullptr;
    CInstance* mover = nullptr;
};

struct HoldFrame {
    double pause, pauseon, resume;
    double answer, speed;
};
// Before, first frame, held, the frame after, and later.
const HoldFrame kHoldFrames[] = {
    {0, 0, 0, 0, 0.75}, {1, 1, 0, 1, 0}, {1, 2, 0, 1, 0}, {1, 3, 0, 1, 0}, {0, 0, 1, 0, 0.75}, {0, 0, 2, 0, 0.75},
};

TEST_F(TimeHoldsTest, PauseCodeHoldsTheAnimationAcrossAPauseAndGivesItBack) {
    int32_t frame = 0;
    for (const HoldFrame& f : kHoldFrames) {
        Hold(input, f.pause, f.pauseon, f.resume);
        EXPECT_EQ(Ask(vsl_Script_pause_code, mover), f.answer) << "frame " << frame;
        EXPECT_DOUBLE_EQ(Speed(mover), f.speed) << "frame " << frame;
        ++frame;
    }
}

TEST_F(TimeHoldsTest, TheWorldHoldsAcrossATimeStopAndAPauseInsideItLeavesItsSpeedAlone) {
    int32_t frame = 0;
    for (const HoldFrame& f : kHoldFrames) {
        Hold(heroine, f.pause, f.pauseon, f.resume);
        EXPECT_EQ(Ask(vsl_Script_theworld, mover), f.answer) << "frame " << frame;
        EXPECT_DOUBLE_EQ(Speed(mover), f.speed) << "frame " << frame;
        ++frame;
    }
    // A pause during a time stop: the pause is asked first and the time
    // stop's kept speed stays as it was.
    vsl::Set(mover, bv_image_speed, Real(0.5));
    Hold(heroine, 1, 1, 0);
    EXPECT_EQ(Ask(vsl_Script_theworld, mover), 1);
    Hold(input, 1, 1, 0);
    EXPECT_EQ(Ask(vsl_Script_pause_code, mover), 1);
    EXPECT_DOUBLE_EQ(Num(game.Get(mover, "imgsp2")), 0.5);
}

TEST_F(TimeHoldsTest, AnObjectMadeDuringAPauseResumesAtFullSpeed) {
    Hold(input, 1, 5, 0);
    CInstance* late = Make(obj_collision_one_ob, 20, 20);
    vsl::Set(late, bv_image_speed, Real(0.3));
    EXPECT_EQ(Ask(vsl_Script_pause_code, late), 1);
    Hold(input, 0, 0, 1);
    EXPECT_EQ(Ask(vsl_Script_pause_code, late), 0);
    EXPECT_DOUBLE_EQ(Speed(late), 1.0) << "it never saw the first frame";
}

TEST_F(TimeHoldsTest, SlowMotionAndTheHalfStepCounterTest) {
    vsl::SetGlobal(game::scripts::slow_speed, Real(0.5));
    vsl::CallScript(vsl_Script_slow_motion, mover, mover);
    EXPECT_DOUBLE_EQ(Speed(mover), 0.5);
    struct Round {
        double slow, count, n, out;
    };
    for (const Round& r : {Round{0, 5.5, 5, 1}, Round{1, 5.5, 5, 0}, Round{0, 5, 5, 1}, Round{1, 5, 5, 1},
                           Round{0, 6, 5, 0}, Round{0, 4.5, 5, 0}}) {
        game.Set(heroine, "slow", Real(r.slow));
        EXPECT_EQ(Num(vsl::CallScript(vsl_Script_slow_round, mover, mover, Real(r.count), Real(r.n))), r.out)
            << "slow " << r.slow << " count " << r.count;
    }
}

} // namespace
