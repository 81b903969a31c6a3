// Time lines: moments run as the position passes them at any speed, loops,
// and the moment list operations.
#include <gtest/gtest.h>

#include "engine/Object/Object_Class.h"
#include "engine/Runner/Frame.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/GameHarness.h"

namespace {

using Log = std::vector<std::string>;

struct TimeLineRun {
    float start;
    float speed;
    bool loop;
    std::vector<int32_t> moments;
    int32_t frames;
    Log expected; // "f<frame>:m<step>"
};

// Puts a time line of one moment per step, each running its code, at index
// 0 and has the instance run it from start at speed.
void RunTimeLine(CInstance* in, const std::vector<int32_t>& steps, const std::vector<int32_t>& codes, float start,
                 float speed, uint32_t flags = INSTANCE_TIMELINE_RUNNING) {
    auto* line = new CTimeLine;
    for (size_t i = 0; i < steps.size(); ++i) {
        auto* handler = new CObjectEvent(-1);
        handler->Bind(codes[i]);
        line->AppendMoment(steps[i], handler);
    }
    TimeLine_SetRecord(0, line);
    PathTimelineRecord* rec = in->PathRecord();
    rec->timelineIndex = 0;
    rec->timelinePosition = start;
    rec->timelineWord = start;
    rec->timelineSpeed = speed;
    in->instanceFlags |= flags;
}

class TimeLineTest : public ::testing::TestWithParam<TimeLineRun> {};

TEST_P(TimeLineTest, MomentsRunAsThePositionPassesThem) {
    const TimeLineRun& run = GetParam();
    GameHarness game;
    const int32_t o = game.Object("oRunner");
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    std::vector<int32_t> codes;
    for (int32_t step : run.moments)
        codes.push_back(game.Code([&game, step](CInstance*, CInstance*) {
            game.Log("f" + std::to_string(game.FrameCount() + 1) + ":m" + std::to_string(step));
        }));
    game.Start();
    RunTimeLine(game.Find(id), run.moments, codes, run.start, run.speed,
                INSTANCE_TIMELINE_RUNNING | (run.loop ? INSTANCE_TIMELINE_LOOPS : 0u));
    game.Frames(run.frames);
    EXPECT_EQ(game.TakeLog(), run.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, TimeLineTest,
    ::testing::Values(
        // One moment per step from position 0.
        TimeLineRun{0.0f, 1.0f, false, {0, 1, 2}, 4, {"f1:m0", "f2:m1", "f3:m2"}},
        // Windows [0, 0.5), [0.5, 1), [1, 1.5), ...: a loop restarts at 0
        // without running moment 0 in the same step.
        TimeLineRun{0.0f, 0.5f, true, {0, 1, 2}, 6, {"f1:m0", "f3:m1", "f5:m2", "f6:m0"}},
        // Backwards from 3; below 0 a loop goes to the last moment.
        TimeLineRun{3.0f, -1.0f, true, {1, 2, 3}, 5, {"f1:m3", "f2:m2", "f3:m1", "f5:m3"}},
        // Speed 0 runs nothing by itself.
        TimeLineRun{1.0f, 0.0f, false, {0, 1, 2}, 3, {}},
        // Without the loop the time line just runs out.
        TimeLineRun{0.0f, 2.0f, false, {1, 2, 5}, 5, {"f1:m1", "f2:m2", "f3:m5"}}));

TEST(TimeLine, MomentSetByHandlerWinsOverTheAdvanceAndSpeedZeroCatchesUp) {
    GameHarness game;
    const int32_t o = game.Object("oRunner");
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    const int32_t jump = game.Code([&game](CInstance* self, CInstance*) {
        game.Log("m0");
        self->pathTimeline->timelinePosition = 3.0f;
        self->pathTimeline->timelineSpeed = 0.0f;
    });
    const int32_t m1 = game.Code([&game](CInstance*, CInstance*) { game.Log("m1"); });
    const int32_t m2 = game.Code([&game](CInstance*, CInstance*) { game.Log("m2"); });
    game.Start();
    auto* line = new CTimeLine;
    const int32_t codes[] = {jump, m1, m2};
    for (int32_t i = 0; i < 3; ++i) {
        auto* handler = new CObjectEvent(-1);
        handler->Bind(codes[i]);
        line->AppendMoment(i, handler);
    }
    TimeLine_SetRecord(0, line);
    CInstance* in = game.Find(id);
    in->PathRecord()->timelineIndex = 0;
    in->instanceFlags |= INSTANCE_TIMELINE_RUNNING;
    game.Frame();
    EXPECT_EQ(in->pathTimeline->timelinePosition, 3.0f);
    // At speed 0 the next pass runs the moments from the previous position
    // (where the jump was made, 0) up to the new one.
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"m0", "m0", "m1", "m2"}));
}

// A moment that adds or deletes moments at earlier steps moves the later
// moments' places in the list; the pass still runs every moment of its
// window once, in order.
TEST(TimeLine, MomentsThatEditEarlierStepsLeaveTheRestOfTheWindowIntact) {
    struct Edit {
        float start, speed;
        std::vector<int32_t> moments;
        int32_t editor;   // the step whose moment edits the list
        int32_t added;    // a step it adds (a script moment), or INT32_MIN
        int32_t deleted;  // a step it deletes, or INT32_MIN
        Log expected;
    };
    const Edit cases[] = {
        {0.0f, 10.0f, {0, 5}, 0, -1, INT32_MIN, {"m0", "m5"}},
        {0.0f, 10.0f, {0, 1, 5}, 1, INT32_MIN, 0, {"m0", "m1", "m5"}},
        {3.0f, -3.0f, {1, 2, 3}, 3, -5, INT32_MIN, {"m3", "m2", "m1"}},
    };
    for (const Edit& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.moments) + " editor " + std::to_string(c.editor));
        GameHarness game;
        const int32_t o = game.Object("oRunner");
        const int32_t r = game.Room("rMain");
        const int32_t id = game.Place(r, o, 0, 0);
        std::vector<int32_t> codes;
        for (int32_t step : c.moments)
            codes.push_back(game.Code([&game, &c, step](CInstance*, CInstance*) {
                game.Log("m" + std::to_string(step));
                if (step != c.editor) return;
                if (c.added != INT32_MIN) TimeLine_Record(0)->AddMoment(c.added, 0);
                if (c.deleted != INT32_MIN) TimeLine_Record(0)->DeleteMoment(c.deleted);
            }));
        game.Start();
        RunTimeLine(game.Find(id), c.moments, codes, c.start, c.speed);
        game.Frame();
        EXPECT_EQ(game.TakeLog(), c.expected);
    }
}

TEST(TimeLine, NoMomentRunsWhileARoomChangeIsPending) {
    GameHarness game;
    const int32_t o = game.Object("oRunner");
    const int32_t r = game.Room("rMain");
    const int32_t id = game.Place(r, o, 0, 0);
    const int32_t code = game.Code([&game](CInstance*, CInstance*) { game.Log("moment"); });
    game.Start();
    auto* line = new CTimeLine;
    auto* handler = new CObjectEvent(-1);
    handler->Bind(code);
    line->AppendMoment(0, handler);
    TimeLine_SetRecord(0, line);
    g_PendingRoom = r;
    TimeLine_RunMoment(game.Find(id), game.Find(id), 0, 0);
    g_PendingRoom = ROOM_NONE;
    TimeLine_RunMoment(game.Find(id), game.Find(id), 0, 0);
    EXPECT_EQ(game.TakeLog(), (Log{"moment"}));
}

TEST(TimeLine, MomentListOperations) {
    CTimeLine line;
    line.AddMoment(5, 1);
    line.AddMoment(2, 3);
    line.AddMoment(9, 4);
    line.AddMoment(5, 7); // a step already there: nothing
    ASSERT_EQ(line.GetCount(), 3);
    EXPECT_EQ(line.GetMomentTime(0), 2);
    EXPECT_EQ(line.GetMomentTime(1), 5);
    EXPECT_EQ(line.GetMomentTime(2), 9);
    EXPECT_EQ(line.GetEvent(1), 1u * 2 + 1);
    line.SetMomentScript(5, 8);
    EXPECT_EQ(line.GetEvent(1), 8u * 2 + 1);
    EXPECT_EQ(line.FirstAtOrAfter(2.5), 1);
    EXPECT_EQ(line.FirstAtOrAfter(10.0), 3);
    EXPECT_EQ(line.LastAtOrBefore(1.0), -1);
    EXPECT_EQ(line.LastAtOrBefore(9.0), 2);
    EXPECT_EQ(line.FindMoment(9), 2);
    line.DeleteMoment(5);
    EXPECT_EQ(line.GetCount(), 2);
    EXPECT_EQ(line.GetMomentTime(1), 9);
    EXPECT_EQ(line.GetEvent(7), 0u);
    EXPECT_EQ(line.GetMomentTime(-1), 0);
}

TEST(TimeLine, TmlnEntryIsReadAndBrokenOnesAreRefused) {
    // Entry at 0: name, count 2, (step 1, list at 24), (step 4, list at 32);
    // list 24: one action at 40; list 32: no actions; action 40: code field at +32.
    std::vector<uint32_t> words(19, 0);
    words[1] = 2;
    words[2] = 1, words[3] = 24;
    words[4] = 4, words[5] = 32;
    words[6] = 1, words[7] = 40;
    words[8] = 0;
    words[18] = 0xFFFFFFFF; // action 40 + 32 = byte 72: code index -1
    DataImage image{reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4};
    CTimeLine line;
    std::string error;
    ASSERT_TRUE(line.LoadFromData(0, image, &error)) << error;
    EXPECT_EQ(line.GetCount(), 2);
    EXPECT_EQ(line.GetMomentTime(1), 4);
    // Moments are taken in file order, as the file gives them.
    words[4] = 0;
    ASSERT_TRUE(line.LoadFromData(0, image, &error)) << error;
    EXPECT_EQ(line.GetCount(), 2);
    EXPECT_EQ(line.GetMomentTime(1), 0);
    words[4] = 4;

    words[1] = 1000; // more moments than the image holds
    EXPECT_FALSE(line.LoadFromData(0, image, &error));
    EXPECT_EQ(line.GetCount(), 0);
    words[1] = 2;
    words[5] = 4000; // an action list outside the image
    EXPECT_FALSE(line.LoadFromData(0, image, &error));
    EXPECT_NE(error.find("TMLN"), std::string::npos);
}

} // namespace
