// Object binding, object change, the depth-ordered list, copying one
// instance into another and building the physics body from the object's
// shape.
#include <gtest/gtest.h>

#include "base/List/PointerList.h"
#include "support/InstanceTestSupport.h"
#include "tests/engine/Code/ValueTestSupport.h"

namespace {

using InstanceState = InstanceTest;

// Follows only the forward links, so a wrong last, count or depthPrevious would not show in the
// result; the test below checks those fields separately.
std::vector<float> Order(const InstanceDepthList& list) {
    std::vector<float> depths;
    for (CInstance* i = list.first; i != nullptr; i = i->depthNext)
        depths.push_back(i->depth);
    return depths;
}

TEST_F(InstanceState, DepthListKeepsAscendingDepthAndInsertionOrder) {
    InstanceDepthList list;
    std::vector<CInstance*> made;
    // Depth is set before Insert because the list picks the place from it. The two 5s are the
    // point of the sequence: only equal depths can show whether a new entry goes before or after
    // the ones already there.
    for (float d : {5.0f, 3.0f, 4.0f, 5.0f}) {
        CInstance* in = Make();
        in->depth = d;
        list.Insert(in);
        made.push_back(in);
    }
    EXPECT_EQ(Order(list), (std::vector<float>{3.0f, 4.0f, 5.0f, 5.0f}));
    EXPECT_EQ(list.last, made[3]) << "a second depth 5 goes after the first";
    EXPECT_EQ(list.count, 4);
    list.Remove(made[1]);
    list.Remove(made[1]);
    EXPECT_EQ(list.count, 3) << "removing twice unlinks once";
    // made[3] is the tail, so last has to step back to made[0], the other depth 5, and the removed
    // instance must not keep its link into the list.
    list.Remove(made[3]);
    EXPECT_EQ(list.last, made[0]);
    EXPECT_EQ(made[3]->depthPrevious, nullptr);
}

TEST_F(InstanceState, BindingTakesTheDefinitionsDefaults) {
    world.objects[1].sprite = 4;
    world.objects[1].mask = 2;
    world.objects[1].depth = -10.0f;
    world.objects[1].flags = OBJECT_DEF_SOLID | OBJECT_DEF_PERSISTENT;
    world.objects[2].flags = OBJECT_DEF_VISIBLE;
    CInstance* in = Make(0.0f, 0.0f, 1);
    EXPECT_EQ(in->spriteIndex, 4);
    EXPECT_EQ(in->maskIndex, 2);
    EXPECT_EQ(in->depth, -10.0f);
    // The mask limits the comparison to bits that come from the definition, since binding may set
    // other flags as well. Visible is in the mask although object 1 lacks it, so the check also
    // proves that it stays off.
    EXPECT_EQ(in->instanceFlags & (INSTANCE_SOLID | INSTANCE_PERSISTENT | INSTANCE_VISIBLE),
              INSTANCE_SOLID | INSTANCE_PERSISTENT);
    EXPECT_EQ(world.objects[1].instances.size(), 1u);

    int removals = services.treeRemovals;
    // Unlike ChangeObject, this moves the instance between the two objects' lists at once. The
    // flags are replaced, not added to: solid goes because object 2 does not have it.
    in->SetObjectIndex(2, true);
    EXPECT_EQ(in->instanceFlags & (INSTANCE_SOLID | INSTANCE_VISIBLE), INSTANCE_VISIBLE);
    EXPECT_EQ(services.treeRemovals, removals + 1) << "not solid and not in collisions: out of the tree";
    EXPECT_TRUE(world.objects[1].instances.empty());
    EXPECT_EQ(world.objects[2].instances.size(), 1u);

    // The instance is still made when its object has no definition, so code that reads objectDef
    // has to expect null.
    CInstance* unknown = Make(0.0f, 0.0f, 77);
    EXPECT_EQ(unknown->objectDef, nullptr) << "an unknown object gives no defaults";
    EXPECT_EQ(unknown->spriteIndex, -1);
}

TEST_F(InstanceState, ChangeObjectDefersListsAndQueuesTheDepthItTakes) {
    world.objects[1].depth = 1.0f;
    world.objects[2].depth = 2.0f;
    CInstance* in = Make(0.0f, 0.0f, 1);
    // The new depth shows on the instance immediately, while its membership in the objects' lists
    // waits. Until UpdateObjectLists runs, a walk over object 1's instances still meets an
    // instance that has already become object 2.
    in->ChangeObject(2);
    EXPECT_EQ(in->depth, 2.0f);
    EXPECT_EQ(ObjectChangeList().count, 1);
    EXPECT_EQ(DepthChangeList().count, 1) << "the depth taken from the new object is re-sorted";
    // Emptied by hand so that the count of 0 checked after the second change can only come from
    // that change.
    DepthChangeList().Clear();
    EXPECT_EQ(world.objects[1].instances.size(), 1u) << "lists follow at the next update";
    in->UpdateObjectLists();
    EXPECT_TRUE(world.objects[1].instances.empty());
    EXPECT_EQ(world.objects[2].instances.size(), 1u);
    EXPECT_EQ(services.roomList.count, 1);

    services.version2 = true;
    // The instance has depth 2 and object 1 has depth 1, so a depth wrongly taken from the
    // definition would read 1 here.
    in->ChangeObject(1);
    EXPECT_EQ(in->depth, 2.0f) << "version 2 keeps the depth";
    EXPECT_EQ(DepthChangeList().count, 0) << "a depth kept needs no re-sort or layer move";
    services.roomList.Remove(in);
}

TEST_F(InstanceState, CopyTakesStateRecordAndVariables) {
    world.objects[1] = FakeDefinition();
    CInstance* source = Make(4.0f, 5.0f, 1);
    source->id = 100777;
    source->SetSpeed(3.0f);
    source->SetAlarm(2, 8);
    source->SetPathPosition(0.5f);
    source->layerId = 6;
    // Both calls with id 500 must give the same cell, since one writes the value and the other its
    // kind.
    source->GetOrCreateVariable(500)->real = 1.5;
    source->GetOrCreateVariable(500)->kind = VALUE_REAL;

    CInstance* target = Make();
    target->CopyFrom(source, true);
    // The copy takes even the id, so source and target now both answer to 100777. A caller that
    // needs two distinct instances has to see to the id itself.
    EXPECT_EQ(target->id, 100777);
    EXPECT_EQ(target->x, 4.0f);
    EXPECT_EQ(target->speed, 3.0f);
    EXPECT_EQ(target->GetAlarm(2), 8);
    ASSERT_NE(target->pathTimeline, nullptr);
    // The path state is a separate record behind a pointer. Sharing it would make a new path
    // position on one instance appear on the other as well.
    EXPECT_NE(target->pathTimeline, source->pathTimeline);
    EXPECT_EQ(target->pathTimeline->pathPosition, 0.5f);
    EXPECT_EQ(target->layerId, 6);
    EXPECT_EQ(target->instanceFlags, source->instanceFlags);
    ASSERT_NE(target->FindVariable(500), nullptr);
    EXPECT_EQ(target->FindVariable(500)->real, 1.5);
    // Copying also binds the target to the source's object: source and target make the 2.
    EXPECT_EQ(world.objects[1].instances.size(), 2u);
}

// Its only state is a time, which Copy hands to a new object. A test can thus tell a real copy
// from a shared pointer by the address, and tell whose state it holds by the time.
class CopiedSkeleton : public ISkeletonInstance {
public:
    explicit CopiedSkeleton(float t) : time(t) {}
    void Free() override {}
    float AnimationTime() const override { return time; }
    ISkeletonInstance* Copy() const override { return new CopiedSkeleton(time); }
    float time;
};

// Both copies go into the same target, the bare source first. The target's own state with time 3
// is therefore still there when the animated source arrives, and the final 7 proves that it was
// replaced.
TEST_F(InstanceState, CopyTakesTheSourcesSkeletonStateOnlyWhenItHasOne) {
    CInstance* target = Make();
    target->skeleton = new CopiedSkeleton(3.0f);
    ISkeletonInstance* own = target->skeleton;
    CInstance* bare = Make();
    target->CopyFrom(bare, false);
    EXPECT_EQ(target->skeleton, own) << "a source without skeleton state leaves the target's";

    CInstance* animated = Make();
    animated->skeleton = new CopiedSkeleton(7.0f);
    target->CopyFrom(animated, false);
    ASSERT_NE(target->skeleton, nullptr);
    EXPECT_NE(target->skeleton, animated->skeleton) << "the target gets a copy of its own";
    EXPECT_EQ(target->skeleton->AnimationTime(), 7.0f);
}

TEST_F(InstanceState, PhysicsFixtureFromTheObjectsShape) {
    services.hasPhysicsWorld = true;
    services.sprites[0] = FakeSprite(8, 8, 1);
    // Two x, y pairs: the centre (4, 6), then a point whose x of 10 is the radius in pixels.
    // pointCount counts pairs, not floats, hence 2.
    const float circle[] = {4.0f, 6.0f, 10.0f, 0.0f};
    FakeDefinition& def = world.objects[1];
    def.sprite = 0;
    def.name = "obj_ball";
    def.usesPhysics = true;
    def.physics.shape = PHYSICS_SHAPE_CIRCLE;
    def.physics.points = circle;
    def.physics.pointCount = 2;
    def.physics.density = 0.5f;
    CInstance* in = Make(0.0f, 0.0f, 1);
    in->xScale = 2.0f;
    in->yScale = 1.0f;
    // The uneven scale is reported but does not stop the work: a body is still made. Its radius is
    // 10 x 0.1 x 1 = 1.0, where the x scale of 2 would have given 2.0.
    std::string report = RaisedError([&] { in->CreatePhysicsFixture(); });
    EXPECT_NE(
        report.find(
            "Image scale for physics object using circle collision should not vary across axes: obj_ball"),
        std::string::npos);
    ASSERT_EQ(services.physicsWorld.created.size(), 1u);
    EXPECT_FLOAT_EQ(services.physicsWorld.created[0].radius, 1.0f) << "10 px x 0.1 m/px at scale 1";
    EXPECT_EQ(services.physicsWorld.created[0].density, 0.5f);
    EXPECT_EQ(services.physicsWorld.offsets[0], (std::pair<float, float>{-4.0f, -6.0f}));

    // A circle needs both of its pairs. With one, the error comes before anything is created,
    // unlike the scale error above.
    def.physics.pointCount = 1;
    EXPECT_NE(RaisedError([&] { in->CreatePhysicsFixture(); }).find("Corrupt shape data for obj_ball"),
              std::string::npos);
    EXPECT_EQ(services.physicsWorld.created.size(), 1u) << "no body from corrupt data";

    const float box[] = {0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 20.0f};
    def.physics.shape = PHYSICS_SHAPE_POLYGON;
    def.physics.points = box;
    def.physics.pointCount = 3;
    in->xScale = -1.0f;
    in->CreatePhysicsFixture();
    ASSERT_EQ(services.physicsWorld.created.size(), 2u);
    // At scale (-1, 1) and 0.1 m/px, (0, 0) stays at the origin, (10, 0) becomes (-1, 0) and (10,
    // 20) becomes (-1, 2). Mirroring one axis turns the winding round, and listing the points
    // backwards restores it. The -0.0f compares equal to 0.0f.
    EXPECT_EQ(services.physicsWorld.created[1].points,
              (std::vector<float>{-1.0f, 2.0f, -1.0f, 0.0f, -0.0f, 0.0f}))
        << "mirrored: scaled and in reverse order";
    EXPECT_TRUE(services.physicsWorld.created[1].polygon);
    EXPECT_FALSE(services.physicsWorld.created[1].circle);

    // A shape kind that is neither circle, box nor polygon gives a template
    // without shape (whose bind reports it).
    def.physics.shape = 3;
    in->CreatePhysicsFixture();
    ASSERT_EQ(services.physicsWorld.created.size(), 3u);
    EXPECT_FALSE(services.physicsWorld.created[2].circle);
    EXPECT_FALSE(services.physicsWorld.created[2].polygon);

    // The same call made a body just before, so only the missing world can account for the count
    // staying at 3.
    services.hasPhysicsWorld = false;
    in->CreatePhysicsFixture();
    EXPECT_EQ(services.physicsWorld.created.size(), 3u) << "no world, no body";
}

} // namespace
