// Test support for layers and tilemaps: a game harness with the layer area
// installed and its built-ins registered, a console that keeps what the
// layer code prints, a writer of ROOM entries with a layer list, and a
// tile-set look-up the tests fill.
//
// Must stay true: every test starts from the process-start layer state and
// leaves it so (pools, counters, target room, tile mask, hooks).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Room/Layer_Main.h"
#include "support/CaptureConsole.h"
#include "support/GameHarness.h"
#include "support/RoomsTestSupport.h"

namespace layerstest {

using kktest::CaptureConsole;

struct SpriteItem {
    std::string name;
    int32_t sprite = 0;
    int32_t x = 0, y = 0;
};
struct LayerSpec {
    std::string name;
    int32_t id = 0;
    int32_t type = 3; // 1 background, 2 instances, 3 assets, 4 tiles
    int32_t depth = 0;
    float x = 0, y = 0;
    std::vector<int32_t> instances = {};
    std::vector<SpriteItem> sprites = {};
    int32_t tileset = 0;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> cells = {};
};

// Writes the room entry (format 2) with its layer list; answers its offset.
uint32_t WriteLayeredRoom(roomstest::ImageWriter& w, const roomstest::RoomSpec& spec,
                          const std::vector<LayerSpec>& layers);

std::map<int32_t, TilesetInfo>& Tilesets();

// What a call of a layer-family built-in showed as an error, as it stands
// ("" when nothing), with its result.
struct ShownError {
    std::string text;
    ScriptValue result;
};
ShownError CallShowing(const char* name, std::vector<ScriptValue> args);

class LayersTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A room resource read from a written entry (kept by the harness).
    int32_t LoadRoom(const roomstest::RoomSpec& spec, const std::vector<LayerSpec>& layers);
    // Names or ids of a layer's elements in list order.
    static std::vector<std::string> ElementNames(const CRoomLayer* layer);

    std::unique_ptr<GameHarness> game;
    std::vector<std::unique_ptr<roomstest::ImageWriter>> images;
    CaptureConsole console;
    tagIConsole* savedConsole = nullptr;
};

} // namespace layerstest
