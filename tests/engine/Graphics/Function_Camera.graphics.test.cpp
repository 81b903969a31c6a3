// The view_get_/view_set_ built-ins go through the room's view variables,
// with the variables' rule for an index outside 0-7.
#include <gtest/gtest.h>

#include "support/BuiltinVarTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"

namespace {

using valuetest::Real;

TEST(ViewBuiltins, ReadAndWriteTheViewVariables) {
    BuiltinVar_Clear();
    BuiltinVar_Init();
    FakeRooms rooms;
    BuiltinVar_SetRoomVariables(&rooms);
    rooms.views[0].camera = 7;
    EXPECT_EQ(graphicstest::CallReal("view_get_camera", {Real(9)}), 7); // 9 reads view 0
    graphicstest::Call("view_set_camera", {Real(3), Real(5)});
    EXPECT_EQ(rooms.views[3].camera, 5);
    graphicstest::Call("view_set_wport", {Real(2), Real(320.4)});
    EXPECT_EQ(graphicstest::CallReal("view_get_wport", {Real(2)}), 320);
    BuiltinVar_SetRoomVariables(nullptr);
}

} // namespace
