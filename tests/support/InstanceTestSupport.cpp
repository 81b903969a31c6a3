// Fakes and fixture for the instance tests (see InstanceTestSupport.h).
#include "support/InstanceTestSupport.h"

#include <algorithm>

void FakeDefinition::RemoveInstance(CInstance* instance) {
    instances.erase(std::remove(instances.begin(), instances.end(), instance), instances.end());
}

void InstanceTest::SetUp() {
    ObjectsTest_ResetRuntime();
    KKObject_SetVariableNames(&names);
    Instance_SetWorld(&world);
    Instance_SetServices(&services);
    GC_Load(false, 8, 4);
}

void InstanceTest::TearDown() {
    ObjectsTest_ResetRuntime();
    Instance_SetServices(nullptr);
}

CInstance* InstanceTest::Make(float x, float y, int32_t object) { return new CInstance(x, y, 100000, object, true); }
