// Motion, image, alarm and path state of an instance: the coupled polar and
// Cartesian motion in single precision, added motions, the image setters
// with the simple-draw flag, and following a path.
#include <gtest/gtest.h>

#include <cmath>

#include "support/InstanceTestSupport.h"

namespace {

using InstanceMotion = InstanceTest;

// Either pair of values can be set and the other follows. The y axis points down while angles run
// counter-clockwise, so a vertical speed of -4 is an upward motion and, with 3 to the right, gives
// about 53.13 degrees.
TEST_F(InstanceMotion, CartesianAndPolarStayInStep) {
    CInstance* in = Make();
    in->SetHSpeed(3.0f);
    in->SetVSpeed(-4.0f);
    EXPECT_NEAR(in->direction, 53.130f, 0.001f);
    EXPECT_EQ(in->speed, 5.0f) << "products and sum in single precision give exactly 5";

    struct Case {
        float h, v, direction, speed;
    };
    for (Case c : {Case{0.0f, 2.0f, 270.0f, 2.0f}, Case{0.0f, -2.0f, 90.0f, 2.0f},
                   Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{-1.0f, 0.0f, 180.0f, 1.0f}}) {
        // The fields are written past the setters, so nothing is converted until
        // UpdateDirectionSpeed derives direction and speed from them. Zero motion gives direction
        // 0, even though the instance had another direction before.
        in->hSpeed = c.h;
        in->vSpeed = c.v;
        in->UpdateDirectionSpeed();
        EXPECT_EQ(in->direction, c.direction) << c.h << "," << c.v;
        EXPECT_EQ(in->speed, c.speed) << c.h << "," << c.v;
    }

    in->SetDirection(90.0f);
    in->SetSpeed(2.0f);
    // The cosine of 90 degrees computed in floating point is not exactly 0; without the snap the
    // instance would creep sideways.
    EXPECT_EQ(in->hSpeed, 0.0f) << "a tiny cosine snaps to 0";
    EXPECT_EQ(in->vSpeed, -2.0f);
    // Directions are reduced by the remainder of 360, so 450 becomes 90. The result can be
    // negative, and code reading direction must not assume 0 to 360; the speeds still come out
    // right, with -90 pointing down.
    in->SetDirection(450.0f);
    EXPECT_EQ(in->direction, 90.0f);
    in->SetDirection(-90.0f);
    EXPECT_EQ(in->direction, -90.0f) << "the remainder keeps the sign";
    EXPECT_EQ(in->vSpeed, 2.0f);
}

TEST_F(InstanceMotion, UnchangedValuesQueueNothing) {
    CInstance* in = Make();
    in->SetSpeed(3.0f);
    in->SetImageXScale(2.0f);
    in->SetPosition(4.0f, 5.0f);
    // The first round of calls made real changes, so the count is taken after it. Each setter must
    // compare with the current value before it marks the instance.
    int marks = services.dirtyMarks;
    in->SetSpeed(3.0f);
    in->SetHSpeed(in->hSpeed);
    in->SetVSpeed(in->vSpeed);
    in->SetImageXScale(2.0f);
    in->SetPosition(4.0f, 5.0f);
    in->SetMaskIndex(in->maskIndex);
    EXPECT_EQ(services.dirtyMarks, marks);
    // One changed coordinate is enough: the instance is marked once and its box goes stale until
    // it is computed again.
    in->SetPosition(4.0f, 6.0f);
    EXPECT_EQ(services.dirtyMarks, marks + 1);
    EXPECT_NE(in->instanceFlags & INSTANCE_BBOX_STALE, 0u);
}

// Friction and gravity are tested through the game step (GameStep tests),
// where their order against the move matters.
TEST_F(InstanceMotion, AddedMotionsSumAsVectors) {
    // The motions are (2, 0) and (0, -2) in x and y; their sum (2, -2) points to 45 degrees with a
    // length of about 2.83, not 4.
    CInstance* pushed = Make();
    pushed->AddMotion(0.0f, 2.0f);
    pushed->AddMotion(90.0f, 2.0f);
    EXPECT_EQ(pushed->direction, 45.0f);
    EXPECT_FLOAT_EQ(pushed->speed, std::sqrt(8.0f));
}

TEST_F(InstanceMotion, AlarmsOutsideTwelveAreIgnored) {
    CInstance* in = Make();
    // Valid indices are 0 to 11. A write outside them is dropped and a read outside them gives -1,
    // the same value an alarm that was not set holds.
    in->SetAlarm(3, 9);
    in->SetAlarm(12, 5);
    in->SetAlarm(-1, 5);
    EXPECT_EQ(in->GetAlarm(3), 9);
    EXPECT_EQ(in->GetAlarm(12), -1);
    EXPECT_EQ(in->GetAlarm(-1), -1);
    // The first and last alarm are checked because an index of 12 or -1 that was wrapped or
    // clamped would land in one of them.
    EXPECT_EQ(in->alarms[0], -1);
    EXPECT_EQ(in->alarms[11], -1);
}

TEST_F(InstanceMotion, ImageSettersKeepTheSimpleDrawFlag) {
    CInstance* in = Make();
    // Sets the flag for a new instance, with no rotation and no scaling. After that the setters
    // keep it current themselves, in both directions: an angle of 10 clears it and going back to 0
    // sets it again.
    in->UpdateSimpleDraw();
    EXPECT_NE(in->instanceFlags & INSTANCE_SIMPLE_DRAW, 0u);
    in->SetImageAngle(10.0f);
    EXPECT_EQ(in->instanceFlags & INSTANCE_SIMPLE_DRAW, 0u);
    in->SetImageAngle(0.0f);
    EXPECT_NE(in->instanceFlags & INSTANCE_SIMPLE_DRAW, 0u);
    in->SetImageYScale(-1.0f);
    EXPECT_EQ(in->instanceFlags & INSTANCE_SIMPLE_DRAW, 0u);
}

TEST_F(InstanceMotion, SpriteChangeResetsAnImageIndexPastTheFrames) {
    services.sprites[1] = FakeSprite(16, 16, 4);
    services.sprites[2] = FakeSprite(16, 16, 10);
    CInstance* in = Make();
    // Written directly, as no sprite with enough frames is set yet. On the change to four frames,
    // 7 is past the end and falls back to 0, while 3.5 survives the later change to ten frames.
    in->imageIndex = 7.0f;
    in->SetSpriteIndex(1);
    EXPECT_EQ(in->imageIndex, 0.0f);
    EXPECT_EQ(in->lastFrameCount, -1.0f);
    in->imageIndex = 3.5f;
    in->SetSpriteIndex(2);
    EXPECT_EQ(in->imageIndex, 3.5f);
    in->SetSpriteIndex(99);
    EXPECT_EQ(in->imageIndex, 0.0f) << "a missing sprite has no frames";
    EXPECT_EQ(in->GetImageNumber(), 0.0);
    in->SetSpriteIndex(2);
    EXPECT_EQ(in->GetImageNumber(), 10.0);
    // An index past any integer the game could hold is past the frames too.
    in->imageIndex = 1e10f;
    in->SetSpriteIndex(1);
    EXPECT_EQ(in->imageIndex, 0.0f);
}

TEST_F(InstanceMotion, PathRecordIsMadeOnDemandWithItsDefaults) {
    CInstance* in = Make();
    // An instance carries no path record until a path value is first set, so code reading it must
    // check for null. Making the record fills the other fields, with -1 as the index for no path.
    EXPECT_EQ(in->pathTimeline, nullptr);
    in->SetPathPosition(1.5f);
    ASSERT_NE(in->pathTimeline, nullptr);
    // Positions are fractions of the path and are held to 0..1: 1.5 is stored as 1, and -2 below
    // as 0.
    EXPECT_EQ(in->pathTimeline->pathPosition, 1.0f);
    EXPECT_EQ(in->pathTimeline->pathIndex, -1);
    EXPECT_EQ(in->pathTimeline->timelineSpeed, 1.0f);
    in->SetPathPositionPrevious(-2.0f);
    EXPECT_EQ(in->pathTimeline->pathPositionPrevious, 0.0f);
}

TEST_F(InstanceMotion, AbsolutePathWithNegativeSpeedStartsAtTheLastPoint) {
    services.paths.emplace(0, FakePath(100.0f, 50.0f, 200.0f, 50.0f));
    CInstance* in = Make(5.0f, 5.0f);
    in->StartPath(0, -4.0f, 1.0f, 0.0f, false, 0);
    EXPECT_EQ(in->x, 200.0f);
    EXPECT_EQ(in->y, 50.0f);
    EXPECT_EQ(in->pathTimeline->pathPosition, 1.0f);
    // The instance stands at the far end, but the recorded start stays the path's own first point.
    EXPECT_EQ(in->pathTimeline->pathStartX, 100.0f);

    // The path is 100 pixels long, so a speed of -4 moves the position by -0.04, from 1 to 0.96
    // and x from 200 to 196. False means that no end was reached in this step.
    EXPECT_FALSE(in->AdvancePath());
    EXPECT_FLOAT_EQ(in->pathTimeline->pathPosition, 0.96f);
    EXPECT_FLOAT_EQ(in->x, 196.0f);
    EXPECT_EQ(in->speed, 0.0f) << "on a path the instance keeps direction with speed 0";
    EXPECT_EQ(in->hSpeed, 0.0f);
    EXPECT_EQ(in->direction, 180.0f);
}

TEST_F(InstanceMotion, PathEndActions) {
    services.paths.emplace(0, FakePath(0.0f, 0.0f, 10.0f, 0.0f));
    struct Case {
        int32_t action;
        float position;
        int32_t index;
        float speed;
        float x;
    };
    // From position 0.9 at speed 2 on a 10-pixel path: the step overshoots
    // to 1.1, which is clamped to 1 first. Above 3 ends the path; below 0
    // does nothing at the end, which still counts as reached.
    for (Case c :
         {Case{0, 1.0f, -1, 2.0f, 10.0f}, Case{1, 0.0f, 0, 2.0f, 0.0f}, Case{2, 0.0f, 0, 2.0f, 10.0f},
          Case{3, 1.0f, 0, -2.0f, 10.0f}, Case{7, 1.0f, -1, 2.0f, 10.0f}, Case{-1, 1.0f, 0, 2.0f, 10.0f}}) {
        CInstance* in = Make();
        in->StartPath(0, 2.0f, 1.0f, 0.0f, true, c.action);
        // Set by hand so that a single step of 2 / 10 = 0.2 passes the end.
        in->pathTimeline->pathPosition = 0.9f;
        EXPECT_TRUE(in->AdvancePath()) << c.action;
        EXPECT_FLOAT_EQ(in->pathTimeline->pathPosition, c.position) << c.action;
        EXPECT_EQ(in->pathTimeline->pathIndex, c.index) << c.action;
        EXPECT_EQ(in->pathTimeline->pathSpeed, c.speed) << c.action;
        EXPECT_FLOAT_EQ(in->x, c.x) << c.action;
    }
}

TEST_F(InstanceMotion, UnknownOrEmptyPathsEndThePath) {
    // Both ends are the same point. The step is the speed as a fraction of the length, which has
    // no meaning at length 0, so such a path is refused just like an unknown index.
    services.paths.emplace(3, FakePath(1.0f, 1.0f, 1.0f, 1.0f));
    CInstance* in = Make();
    in->StartPath(9, 1.0f, 1.0f, 0.0f, true, 0);
    EXPECT_EQ(in->pathTimeline->pathIndex, -1);
    in->StartPath(3, 1.0f, 1.0f, 0.0f, true, 0);
    EXPECT_EQ(in->pathTimeline->pathIndex, -1) << "length 0";
    EXPECT_FALSE(in->AdvancePath());
}

TEST_F(InstanceMotion, DeactivationMarksTheActiveListsOnlyOnChange) {
    CInstance* in = Make();
    in->SetDeactivated(true);
    in->SetDeactivated(true);
    // The second call finds the instance already deactivated and reports nothing, so the lists are
    // not rebuilt without need.
    EXPECT_EQ(services.listChanges, 1);
    services.treeOption = true;
    int marks = services.dirtyMarks;
    in->SetDeactivated(false);
    EXPECT_EQ(services.dirtyMarks, marks + 1) << "reactivation requeues for the collision tree";
    EXPECT_EQ(services.listChanges, 2);
}

} // namespace

namespace {

// Stands in for the animation state of one instance. The frame count is read through a pointer
// into the sprite, so a test can change the animation's length after the skeleton was made. The
// pointer is borrowed: the sprite must outlive the skeleton.
class FakeSkeleton : public ISkeletonInstance {
public:
    explicit FakeSkeleton(int32_t* frames) : frameCount(frames) {}
    void Free() override {}
    float AnimationTime() const override { return time; }
    void SetAnimationTime(float t) override { time = t; }
    float GetAnimationFrames(ISprite*) override { return static_cast<float>(*frameCount); }
    int32_t* frameCount;
    float time = 0.0f;
};

// The base is given a single frame while the skeleton reports ten, so an image number of 10 proves
// that the count comes from the skeleton.
class SkeletonSprite : public FakeSprite {
public:
    SkeletonSprite() : FakeSprite(16, 16, 1) { geometry.kind = SPRITE_KIND_SKELETON; }
    ISkeletonInstance* NewSkeletonInstance() override { return new FakeSkeleton(&frames); }
    int32_t frames = 10;
};

TEST_F(InstanceMotion, SkeletonFramesRescaleTheImageIndex) {
    SkeletonSprite* sprite = new SkeletonSprite();
    // Replaces the fixture's services for this test and answers only index 5. It borrows the
    // sprite and does not free it.
    struct OneSprite : FakeServices {
        ISprite* GetSprite(int32_t index) override { return index == 5 ? held : nullptr; }
        ISprite* held = nullptr;
    } skeletonServices;
    skeletonServices.held = sprite;
    Instance_SetServices(&skeletonServices);
    CInstance* in = Make();
    in->SetSpriteIndex(5);
    ASSERT_NE(in->skeleton, nullptr) << "a skeleton sprite gives the instance skeleton state";
    EXPECT_EQ(in->GetImageNumber(), 10.0);
    in->imageIndex = 4.0f;
    EXPECT_EQ(in->GetImageIndex(), 4.0) << "the first read notes the frame count";
    static_cast<FakeSkeleton*>(in->skeleton)->time = 9.0f;
    sprite->frames = 20;
    // The index keeps its relative place in the animation: 4 of 10 frames becomes 8 of 20. The
    // animation time is scaled by the same factor, from 9 to 18, and this happens inside the read,
    // so GetImageIndex also changes state.
    EXPECT_EQ(in->GetImageIndex(), 8.0) << "the animation got twice as long";
    EXPECT_EQ(static_cast<FakeSkeleton*>(in->skeleton)->time, 18.0f);
    // The order matters: the instance goes while its services are still in place, then the
    // fixture's services return before the local ones leave scope, and the sprite goes last
    // because the skeleton pointed into it.
    delete in;
    Instance_SetServices(&services);
    delete sprite;
}

} // namespace
