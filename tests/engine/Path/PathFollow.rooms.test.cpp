// An instance following a path in the running game: the motion phase
// advances it each step and the end-of-path event fires at the end.
#include <gtest/gtest.h>

#include "engine/Path/Path_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/GameHarness.h"

namespace {

constexpr int32_t kCreate = 0, kOther = 7, kEndOfPath = 8;

TEST(PathFollow, TheStepWalksThePathAndReportsItsEnd) {
    GameHarness game;
    const int32_t path = Path_Add();
    CPathData* p = Path_Get(path);
    p->SetClosed(false);
    p->AddPoint(10, 10, 100);
    p->AddPoint(10, 110, 100);
    const int32_t object = game.Object("oWalker");
    game.On(object, kCreate, 0, [path](CInstance* self, CInstance*) {
        self->StartPath(path, 40, 1, 0, /*relative*/ true, /*end action: stop*/ 0);
    });
    game.On(object, kOther, kEndOfPath, [&game](CInstance* self, CInstance*) { game.Log("end", self); });
    const int32_t room = game.Room("rMain");
    game.Place(room, object, 200, 300, nullptr, nullptr, 100001);
    game.Start();
    CInstance* walker = game.Find(100001);
    ASSERT_NE(walker, nullptr);
    game.TakeLog();

    game.Frame();
    EXPECT_FLOAT_EQ(walker->x, 200.0f);
    EXPECT_FLOAT_EQ(walker->y, 340.0f); // relative: the path starts where it stood
    game.Frames(2);
    EXPECT_FLOAT_EQ(walker->y, 400.0f);
    EXPECT_EQ(game.TakeLog(), (std::vector<std::string>{"end:100001"}));
    EXPECT_EQ(walker->pathTimeline->pathIndex, -1);
    game.Frame();
    EXPECT_FLOAT_EQ(walker->y, 400.0f);
    Paths_Free();
}

} // namespace
