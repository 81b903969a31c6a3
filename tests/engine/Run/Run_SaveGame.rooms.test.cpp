// A saved game end to end: an in-memory game whose instances move, fire
// alarms, spawn more instances and count in globals, over a room with a
// tile layer, saved with game_save, run 100 frames further and loaded with
// game_load through the step's queue. The 30 frames after the load must
// repeat the 30 frames after the save exactly (no handler draws a random
// number: a save does not hold the generator). The per-frame hashes are
// kept as a baseline (KK_RECORD_BASELINE=1 writes it anew).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Runner/RunnerProcess.h"
#include "support/BaselineFile.h"
#include "support/LayersTestSupport.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

// Four movers drive the game: their Step adds to instance slot 0 and global slot 0, and alarm 0
// makes a spark that later destroys itself through alarm 1. StateHash turns this state into text
// and a hash once a frame, first on the run after the save and then on the run after the load. The
// handlers and StateHash address slots by number, so both globals have to be registered before the
// first frame is run.
constexpr int32_t kCreate = 0, kAlarm = 2, kStep = 3;

class SaveGameRun : public layerstest::LayersTest {
protected:
    void SetUp() override {
        LayersTest::SetUp();
        g_Runner.projectName = "SaveGameRun";
        g_Runner.gameFilePath = ::testing::TempDir() + "savegamerun/data.win";
        // The project name and game path are set before these resets, so nothing kept from an
        // earlier test stands beside the new path.
        Runner_ResetSavePrePend();
        Runner_ClearGameFolderCache();
    }
    void TearDown() override {
        g_Runner.gameFilePath.clear();
        g_Runner.projectName.clear();
        Runner_ResetSavePrePend();
        Runner_ClearGameFolderCache();
        Buffer_FreeAll();
        LayersTest::TearDown();
    }
};

// A slot that holds no real reads as 0.0, so an unset variable and a stored 0 give the same text.
double Slot(CInstance* in, int32_t i) {
    const ScriptValue* v = in->GetSlot(i);
    return v->Kind() == VALUE_REAL ? v->real : 0.0;
}

// FNV-1a over every instance's variables in id order and the globals.
uint64_t StateHash(int32_t* count, std::string* text = nullptr) {
    std::vector<CInstance*> all;
    for (CInstance* in = Run_Room()->instances.first; in != nullptr; in = in->depthNext)
        all.push_back(in);
    // Sorting by id keeps the hash independent of the order of the room's list, which a load may
    // build differently.
    std::sort(all.begin(), all.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
    *count = static_cast<int32_t>(all.size());
    std::ostringstream o;
    for (CInstance* in : all) {
        // The stream's default precision prints six significant digits, so smaller differences do
        // not reach the hash.
        o << in->id << ' ' << in->objectIndex << ' ' << in->x << ' ' << in->y << ' ' << in->hSpeed << ' '
          << in->vSpeed << ' ' << in->direction << ' ' << in->speed;
        for (int32_t alarm : in->alarms)
            o << ' ' << alarm;
        for (int32_t i = 0; i < in->slotCount; ++i)
            o << ' ' << Slot(in, i);
        o << '\n';
    }
    KKObjectBase* global = GC_GlobalObject();
    // The bound matches the two globals the test registers; a third would need a higher bound to
    // be hashed.
    for (int32_t i = 0; i < 2; ++i) {
        const ScriptValue* v = global->GetSlot(i);
        o << ' ' << (v->Kind() == VALUE_REAL ? v->real : 0.0);
    }
    if (text != nullptr) *text = o.str();
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : o.str()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A slot that holds no real counts as 0, so the first Step leaves 1 in slot 0 without any set-up
// in Create.
void AddReal(ScriptValue* v, double by) {
    ScriptValue_SetReal(v, (v->Kind() == VALUE_REAL ? v->real : 0.0) + by);
}

TEST_F(SaveGameRun, ThirtyFramesAfterALoadRepeatTheThirtyAfterTheSave) {
    const int32_t mover = game->Object("oMover");
    const int32_t spark = game->Object("oSpark");
    game->On(mover, kCreate, 0, [](CInstance* self, CInstance*) {
        self->hSpeed = 1.0f + static_cast<float>(self->id % 3);
        self->vSpeed = 0.5f;
        // The remainder spreads the first alarms over 5 to 8 steps: an id with remainder 3 starts
        // at 8.
        self->alarms[0] = 5 + self->id % 4;
    });
    game->On(mover, kStep, 0, [](CInstance* self, CInstance*) {
        AddReal(self->GetSlot(0), 1.0);
        // The running sum carries a wrong position in one frame into the frames after it.
        AddReal(GC_GlobalObject()->GetSlot(0), self->x * 0.001);
    });
    game->On(mover, kAlarm, 0, [spark](CInstance* self, CInstance*) {
        self->vSpeed = -self->vSpeed;
        // Setting the alarm again keeps sparks coming. The first alarms go off before the save at
        // frame 20 and the next ones after it, so the compared frames include new sparks.
        self->alarms[0] = 17;
        AddReal(GC_GlobalObject()->GetSlot(1), 1.0);
        CInstance* made = Instance_CreateDepth(spark, self->x, self->y, 5);
        // Slot 1 ties the spark to its maker, so the hash also shows which mover made it.
        ScriptValue_SetReal(made->GetSlot(1), self->id);
    });
    // A spark from before the save has a half-run alarm in the file and reaches its end within the
    // 30 compared frames.
    game->On(spark, kCreate, 0, [](CInstance* self, CInstance*) { self->alarms[1] = 40; });
    game->On(spark, kStep, 0, [](CInstance* self, CInstance*) { self->y -= 1.0f; });
    game->On(spark, kAlarm, 1, [](CInstance* self, CInstance*) { Instance_DestroyWithEvents(self); });
    const int32_t room = game->Room("rRun");
    for (int i = 0; i < 4; ++i)
        game->Place(room, mover, 20 * i, 10 * i);
    game->Start();
    // Two globals: slots 0 and 1 of the global object.
    VarName_Register("distance", -5, 0);
    VarName_Register("sparks", -5, 1);
    ASSERT_EQ(VarName_GlobalCount(), 2);
    GameSave_RegisterBuiltins();
    CRoomData* running = Run_Room();
    // The tile layer is added to the running room, so the save has one to carry. StateHash does
    // not read it.
    CRoomLayer* tiles = Layer_Create(running, 50, "Tiles");
    auto* map = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    Tilemap_Resize(map, 4, 4);
    map->SetCell(5, 9);
    Layer_AddElement(running, tiles, map, true);

    game->Frames(20);
    ASSERT_TRUE(Game_Save("run.sav"));
    std::vector<std::pair<int32_t, uint64_t>> afterSave;
    std::string firstText;
    for (int32_t f = 0; f < 100; ++f) {
        game->Frame();
        int32_t count = 0;
        std::string text;
        const uint64_t h = StateHash(&count, &text);
        if (f == 0) firstText = text;
        // The other 70 frames only move the game away from the saved state, which the load then
        // has to undo.
        if (f < 30) afterSave.emplace_back(count, h);
    }
    // The load is carried out inside the next frame, yet that frame must end in the same state as
    // the first one after the save.
    ASSERT_TRUE(Game_Load("run.sav"));
    std::ostringstream trace;
    for (int32_t f = 0; f < 30; ++f) {
        game->Frame();
        int32_t count = 0;
        std::string text;
        const uint64_t h = StateHash(&count, &text);
        if (f == 0) {
            // Comparing the text of the first frame shows which value differs, where a hash could
            // only say that one does.
            EXPECT_EQ(text, firstText);
        }
        EXPECT_EQ(count, afterSave[static_cast<size_t>(f)].first) << "frame " << f << " after the load";
        EXPECT_EQ(h, afterSave[static_cast<size_t>(f)].second) << "frame " << f << " after the load";
        char line[64];
        std::snprintf(line, sizeof line, "%d %d %016llx\n", f, count, static_cast<unsigned long long>(h));
        trace << line;
    }
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/engine/Run/save_load_trace.txt",
                       trace.str(), "frame after the load, instances, state hash");
}

} // namespace
