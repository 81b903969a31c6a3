// Fakes and fixture for the built-in variable tests (see
// BuiltinVarTestSupport.h).
#include "support/BuiltinVarTestSupport.h"

#include "engine/Code/Code_Access.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Runner/Caption.h"

FakeRooms::FakeRooms() {
    room.speed = 30;
    for (int i = 0; i < 8; ++i) {
        room.backgrounds[i] = &backgrounds[i];
        room.views[i] = &views[i];
    }
}

void BuiltinVarTest::SetUp() {
    InstanceTest::SetUp();
    // The header of no game: one a test before loaded (a game harness in
    // the same process) leaves its own, whose name and flags the game
    // variables read.
    g_GameHeader = GameHeader{};
    Caption_Init(); // the game state's start values
    Font_SetDynamicTextureSize(1024); // and the font code's page size
    BuiltinVar_Clear();
    BuiltinVar_Init();
    BuiltinVar_SetRoomVariables(&rooms);
    BuiltinVar_SetGameVariables(&game);
    Room_TransitionKind() = 0;
    self = Make(0.0f, 0.0f);
}

void BuiltinVarTest::TearDown() {
    if (self != nullptr && self->physics != nullptr) {
        delete self->physics;
        self->physics = nullptr;
    }
    BuiltinVar_SetRoomVariables(nullptr);
    BuiltinVar_SetGameVariables(nullptr);
    Script_ArgumentFrame() = ScriptArgumentFrame{};
    BuiltinVar_Clear();
    InstanceTest::TearDown();
}

ScriptValue BuiltinVarTest::Get(const char* name, int32_t index) {
    ScriptValue out;
    int32_t id = BuiltinVar_Find(name);
    EXPECT_GE(id, 0) << name;
    Instance_GetVariable(self, id, index, &out);
    return out;
}

bool BuiltinVarTest::Set(const char* name, const ScriptValue& value, int32_t index) {
    int32_t id = BuiltinVar_Find(name);
    EXPECT_GE(id, 0) << name;
    return Instance_SetVariable(self, id, index, &value);
}

bool BuiltinVarTest::Set(const char* name, double value, int32_t index) {
    ScriptValue v;
    ScriptValue_SetReal(&v, value);
    return Set(name, v, index);
}
