// With-iteration: self, other, all instances, object indices with their
// order of visits, snapshots, and the instance counts of the direct entries.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Code/Code_Game.h"
#include "engine/Code/Code_With.h"
#include "engine/Code/VM_Support.h"
#include "support/CallsTestSupport.h"

namespace {

using namespace vsl;

class With : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        world.AddObject(0, "oEnemy");
        world.AddObject(1, "oBoss", 0);
        world.AddObject(2, "oWall");
    }

    // Runs a block over the target from self and records each visit's
    // (self, other).
    std::vector<std::pair<CInstance*, CInstance*>> Visits(CInstance* self, CInstance* other, int32_t target) {
        std::vector<std::pair<CInstance*, CInstance*>> visits;
        CInstance* const startSelf = self;
        CInstance* const startOther = other;
        for (CWith with(self, other, target); with.Next();)
            visits.emplace_back(self, other);
        EXPECT_EQ(self, startSelf);
        EXPECT_EQ(other, startOther);
        return visits;
    }
};

using Visit = std::pair<CInstance*, CInstance*>;

TEST_F(With, SelfAndOther) {
    CInstance* a = world.Spawn(0);
    CInstance* b = world.Spawn(2);
    EXPECT_EQ(Visits(a, b, kTargetSelf), (std::vector<Visit>{{a, a}}));
    EXPECT_EQ(Visits(a, b, kTargetOther), (std::vector<Visit>{{b, a}}));
    EXPECT_EQ(Visits(a, b, b->id), (std::vector<Visit>{{b, a}}));
    EXPECT_TRUE(Visits(a, b, kTargetNoOne).empty());
    EXPECT_TRUE(Visits(a, b, 999999).empty());
    EXPECT_TRUE(Visits(a, b, 77).empty());
}

TEST_F(With, ObjectBlocksVisitTheLastCollectedFirst) {
    CInstance* a = world.Spawn(0);
    CInstance* wall = world.Spawn(2);
    CInstance* b = world.Spawn(1);
    CInstance* c = world.Spawn(0);
    CInstance* queued = world.Queue(0, 0);
    CInstance* queuedChild = world.Queue(1, 1);
    // Queued instances match only by their own object, and come last in the
    // collection, so they are visited first.
    EXPECT_EQ(Visits(wall, nullptr, 0),
              (std::vector<Visit>{{queued, wall}, {c, wall}, {b, wall}, {a, wall}}));
    EXPECT_EQ(Visits(wall, nullptr, 1), (std::vector<Visit>{{queuedChild, wall}, {b, wall}}));
    // All instances: the room list backwards.
    EXPECT_EQ(Visits(a, nullptr, kTargetAll), (std::vector<Visit>{{c, a}, {b, a}, {wall, a}, {a, a}}));
    EXPECT_EQ(WithList_Get().sentinel.next, &WithList_Get().sentinel);
}

TEST_F(With, InstancesThatDoNotCountAreSkipped) {
    CInstance* only = world.Spawn(2);
    only->instanceFlags |= INSTANCE_DEACTIVATED;
    EXPECT_TRUE(Visits(nullptr, nullptr, 2).empty());
    EXPECT_TRUE(Visits(nullptr, nullptr, kTargetAll).empty());
    EXPECT_TRUE(Visits(nullptr, nullptr, only->id).empty());
}

TEST_F(With, TheBlockSeesASnapshot) {
    CInstance* a = world.Spawn(0);
    CInstance* b = world.Spawn(0);
    CInstance* self = a;
    CInstance* other = nullptr;
    std::vector<CInstance*> seen;
    for (CWith with(self, other, kTargetAll); with.Next();) {
        seen.push_back(self);
        // Destroyed during the block: still visited.
        if (self == b) a->instanceFlags |= INSTANCE_DESTROYED;
    }
    EXPECT_EQ(seen, (std::vector<CInstance*>{b, a}));

    a->instanceFlags = 0;
    seen.clear();
    for (CWith with(self, other, 0); with.Next();) {
        seen.push_back(self);
        // Created during the block: not visited.
        if (seen.size() == 1) world.Spawn(0);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(With, LeavingEarlyRestoresSelfAndOther) {
    CInstance* a = world.Spawn(0);
    world.Spawn(0);
    CInstance* self = a;
    CInstance* other = nullptr;
    [&] {
        for (CWith with(self, other, 0); with.Next();)
            return;
    }();
    EXPECT_EQ(self, a);
    EXPECT_EQ(other, nullptr);
}

TEST_F(With, InstanceNumberDirect) {
    CInstance* a = world.Spawn(0);
    world.Spawn(1);
    EXPECT_EQ(instance_number_direct(a, nullptr, kTargetSelf), 1);
    EXPECT_EQ(instance_number_direct(a, nullptr, 0), 2);
    EXPECT_EQ(instance_number_direct(a, nullptr, 1), 1);
    // Queued instances count for their own object, not for its parent.
    world.Queue(1, 0);
    world.Queue(1, 1);
    EXPECT_EQ(instance_number_direct(a, nullptr, 1), 3);
    EXPECT_EQ(instance_number_direct(a, nullptr, 0), 2);
    EXPECT_TRUE(instance_exists_direct(a, nullptr, a->id));
    a->instanceFlags |= INSTANCE_DESTROYED;
    EXPECT_EQ(instance_number_direct(a, nullptr, kTargetSelf), 0);
    EXPECT_EQ(instance_number_direct(a, nullptr, kTargetOther), 0);
    EXPECT_FALSE(instance_exists_direct(a, nullptr, a->id));
}

// Global code and struct methods run with a self that is no instance: it
// does not exist as one, and its record has no instance fields to read.
TEST_F(With, DirectCountsOfASelfOrOtherThatIsNoInstance) {
    CInstance* a = world.Spawn(0);
    auto* plain = reinterpret_cast<CInstance*>(KKObjectBase::Allocate(0, VALUE_UNDEFINED, false));
    EXPECT_EQ(instance_number_direct(plain, a, kTargetSelf), 0);
    EXPECT_EQ(instance_number_direct(a, plain, kTargetOther), 0);
    EXPECT_FALSE(instance_exists_direct(plain, a, kTargetSelf));
    EXPECT_FALSE(instance_exists_direct(a, plain, kTargetOther));
    EXPECT_EQ(instance_number_direct(plain, a, kTargetOther), 1);
}

} // namespace
