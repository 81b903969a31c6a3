// Fakes and fixture for the instance tests (see InstanceTestSupport.h).
#include "support/InstanceTestSupport.h"

#include <algorithm>

#include "base/List/PointerList.h"

// Drops every entry equal to the pointer; an instance that is not listed changes nothing.
void FakeDefinition::RemoveInstance(CInstance* instance) {
    instances.erase(std::remove(instances.begin(), instances.end(), instance), instances.end());
}

void FakeServices::LayerRemoveInstance(CInstance* i) {
    if (layers.count(i->layerId) == 0) {
        i->layerId = -1;
        i->instanceFlags &= ~INSTANCE_ON_LAYER;
    }
}

// Sets the id and the flag together, without asking whether the layer is in `layers`.
void FakeServices::LayerAddInstance(int32_t id, CInstance* i) {
    i->layerId = id;
    i->instanceFlags |= INSTANCE_ON_LAYER;
}

void InstanceTest::SetUp() {
    // These lists outlive a single test, so entries left by an earlier one are dropped first.
    DepthChangeList().Clear();
    ObjectChangeList().Clear();
    ObjectsTest_ResetRuntime();
    KKObject_SetVariableNames(&names);
    Instance_SetWorld(&world);
    Instance_SetServices(&services);
    GC_Load(false, 8, 4);
}

void InstanceTest::TearDown() {
    ObjectsTest_ResetRuntime();
    // The services are a member of the fixture, so the pointer must not outlast it.
    Instance_SetServices(nullptr);
}

CInstance* InstanceTest::Make(float x, float y, int32_t object) {
    return new CInstance(x, y, 100000, object, true);
}
