// libFuzzer target for saved games: any bytes queued with game_load_buffer
// and applied by the game step's queued load must either load whole or be
// refused; a refused buffer changes nothing (one whose global count is not
// the game's ends the game instead, and is only checked here). The running
// game is an in-memory one with a stored persistent room, a tile layer with a
// tilemap, sprite and background elements, instances with variables,
// globals and a virtual key; what it holds is compared as its own save
// before and after each refused load, and a loaded buffer is followed by
// loading the game's first save back.
//
// KK_SAVE_SEED=<file> writes that first save as a seed and the run goes on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Variable.h"
#include "engine/IO/IO_VirtualButtons.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/Runner/Frame.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/GameHarness.h"

namespace {

std::vector<uint8_t> SaveNow() {
    const int32_t index = Buffer_Create(1024, 1, 1);
    Game_SaveToBuffer(index);
    const Buffer_Standard* b = Buffer_Get(index);
    std::vector<uint8_t> bytes(b->Data(), b->Data() + b->UsedSize());
    Buffer_Delete(index);
    return bytes;
}

// Queues the bytes and runs the step's queued load; true when it loaded.
// A save whose global count is not the game's ends the game, as a runtime
// error does: it is refused here before it is queued.
bool Load(const std::vector<uint8_t>& bytes) {
    const int32_t index = Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::string why;
    const bool whole = Game_CheckSave(Buffer_Get(index), &why);
    if (why != "Save game format has changed" && Game_LoadFromBuffer(index)) Game_ApplyQueuedLoad();
    Buffer_Delete(index);
    return whole;
}

std::vector<uint8_t>& Original() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

void StartGame() {
    // Kept for the whole run: the runner's own tables go first at exit.
    static GameHarness* game = new GameHarness();
    Layer_Install();
    IO_CreateVirtualButtons();
    const int32_t thing = game->Object("oThing");
    const int32_t stored = game->Room("rStored", true);
    const int32_t main = game->Room("rMain");
    game->Place(stored, thing, 1, 2);
    game->Place(main, thing, 3, 4);
    game->Start();
    GameSave_RegisterBuiltins();
    for (int32_t i = 0; i < 2; ++i)
        VarName_Register(i == 0 ? "score_total" : "stage", -5, i);
    g_PendingRoom = main;
    game->Frame();
    CRoomData* room = Run_Room();
    CRoomLayer* layer = Layer_Create(room, 10, "Tiles");
    auto* map = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    Tilemap_Resize(map, 2, 2);
    map->SetCell(3, 7);
    Layer_AddElement(room, layer, map, true);
    Layer_AddElement(room, layer, Layer_NewElement(LAYER_ELEMENT_SPRITE), true);
    auto* back = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    back->background = new LayerBackground();
    Layer_AddElement(room, layer, back, true);
    CInstance* a = Instance_CreateDepth(thing, 5, 6, 0);
    ScriptValue_SetString(a->GetSlot(0), "name");
    Instance_CreateDepth(thing, 7, 8, 3);
    IO_AddVirtualKey(1, 1, 8, 8, 'Z');
    Original() = SaveNow();
    if (const char* seed = std::getenv("KK_SAVE_SEED")) {
        if (FILE* f = std::fopen(seed, "wb")) {
            std::fwrite(Original().data(), 1, Original().size(), f);
            std::fclose(f);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        StartGame();
        // The kept rooms go before the table that holds them at exit.
        std::atexit(RunningRooms_Clear);
        started = true;
    }
    const std::vector<uint8_t> before = SaveNow();
    if (!Load(std::vector<uint8_t>(data, data + size))) {
        if (SaveNow() != before) std::abort(); // a refused save changed the game
        return 0;
    }
    if (!Load(Original())) std::abort();
    return 0;
}
