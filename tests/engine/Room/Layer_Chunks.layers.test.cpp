// Layers of rooms read through the data-file loader from files the fixture
// builder writes, every layer type in one room.
#include "engine/IO/DataFileTestSupport.h"

#include "engine/Code/Code_Call.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Chunks.h"
#include "engine/Room/Room_Class.h"

namespace {

// Describes a small game in memory, has it loaded through the data-file loader, and checks the
// layers that come out. Game() gives one room four layers whose type numbers run from 1 to 4, and
// the test looks each up by id and compares its elements with the values written. SetUp registers
// the chunk readers that Load needs, and TearDown removes them again after freeing the rooms,
// object lists and objects.
class LayerChunks : public DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        Layer_ResetProcessState();
        Layer_Install();
        RoomsObjects_RegisterChunkReaders();
    }
    void TearDown() override {
        Rooms_Free();
        ObjectLists_Free();
        Objects_Free();
        CodeTable_Clear();
        // Null readers replace the ones SetUp registered, so neither chunk name keeps a reader
        // once this fixture is done.
        GameData_SetChunkReader("OBJT", nullptr, nullptr);
        GameData_SetChunkReader("ROOM", nullptr, nullptr);
        Layer_Uninstall();
        Layer_ResetProcessState();
        DataFileTest::TearDown();
    }
    static kkfixture::Description Game() {
        kkfixture::Description d;
        d.header.roomOrder = {0};
        d.objects = {kkfixture::Object{.name = "thing"}};
        kkfixture::Room room{.name = "room_first"};
        room.instances = {{.x = 32, .y = 48, .object = 0, .id = 100001}};
        kkfixture::Layer back{.name = "Background",
                              .id = 1,
                              .type = 1,
                              .depth = 1000,
                              .sprite = 4,
                              .htiled = true,
                              .colour = 0x40102030,
                              .animationSpeed = 2.0f};
        // The layer names its instance by id, so 100001 has to match the id in room.instances
        // above.
        kkfixture::Layer instances{
            .name = "Instances", .id = 2, .type = 2, .depth = 0, .instances = {100001}};
        kkfixture::Layer assets{.name = "Assets", .id = 3, .type = 3, .depth = 100};
        assets.tiles = {{.x = 8, .y = 16, .background = 6, .left = 2, .top = 3, .width = 10, .height = 12}};
        assets.sprites = {{.name = "lamp", .sprite = 5, .x = 40, .y = 50, .rotation = 90.0f}};
        // A grid of 3 by 2 needs six cells. The last one also has a high bit set, so a loader that
        // kept just the low bits would be caught.
        kkfixture::Layer tiles{.name = "Tiles",
                               .id = 4,
                               .type = 4,
                               .depth = 200,
                               .tileset = 7,
                               .width = 3,
                               .height = 2,
                               .cells = {1, 2, 3, 4, 5, 0x10000006}};
        // The layers are listed out of depth order (1000, 0, 100, 200), so the loaded order of ids
        // should be 2, 3, 4, 1.
        room.layers = {back, instances, assets, tiles};
        d.rooms = {room};
        return d;
    }
};

TEST_F(LayerChunks, EveryLayerTypeLoadsThroughTheLoader) {
    ASSERT_TRUE(Load(Game())) << GameData_Error();
    CRoomData* room = Room_Resource(0);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->room_format, 2);
    ASSERT_EQ(room->layers.count, 4);
    EXPECT_EQ(room->layers.first->id, 2); // ascending depth
    EXPECT_EQ(room->layers.last->id, 1);

    auto* bg = static_cast<CLayerBackgroundElement*>(Layer_FindById(room, 1)->elements.first);
    // The cast above is unchecked, so the kind has to be asserted before any field of the derived
    // element is read. The other layers below follow the same pattern.
    ASSERT_EQ(bg->kind, LAYER_ELEMENT_BACKGROUND);
    EXPECT_STREQ(bg->name, "Background");
    EXPECT_EQ(bg->background->sprite_index, 4);
    EXPECT_TRUE(bg->background->htiled);
    // The colour 0x40102030 is split in two: the low 24 bits become the blend 0x102030, and the
    // top byte 0x40, which is 64, becomes the alpha 64/255.
    EXPECT_EQ(bg->background->blend, 0x102030);
    EXPECT_FLOAT_EQ(bg->background->alpha, 64.0f / 255.0f);
    EXPECT_EQ(bg->background->image_speed, 2.0f);

    auto* inst = static_cast<CLayerInstanceElement*>(Layer_FindById(room, 2)->elements.first);
    ASSERT_EQ(inst->kind, LAYER_ELEMENT_INSTANCE);
    EXPECT_EQ(inst->instance_id, 100001);

    CRoomLayer* assets = Layer_FindById(room, 3);
    ASSERT_EQ(assets->elements.count, 2);
    // The sprite was added after the tile, so it stands first.
    auto* sprite = static_cast<CLayerSpriteElement*>(assets->elements.first);
    ASSERT_EQ(sprite->kind, LAYER_ELEMENT_SPRITE);
    EXPECT_STREQ(sprite->name, "lamp");
    EXPECT_EQ(sprite->x, 40.0f);
    EXPECT_EQ(sprite->angle, 90.0f);
    auto* tile = static_cast<CLayerTileElement*>(assets->elements.last);
    ASSERT_EQ(tile->kind, LAYER_ELEMENT_TILE);
    // The 6 is what the description calls the tile's background; the loaded element holds it as
    // sprite_index.
    EXPECT_EQ(tile->sprite_index, 6);
    EXPECT_EQ(tile->left, 2);
    EXPECT_EQ(tile->height, 12);

    auto* map = static_cast<CLayerTilemapElement*>(Layer_FindById(room, 4)->elements.first);
    ASSERT_EQ(map->kind, LAYER_ELEMENT_TILEMAP);
    EXPECT_EQ(map->tileset, 7);
    EXPECT_EQ(map->width, 3);
    // Index 5 is the last of the six cells, and its high bit must come through unchanged.
    EXPECT_EQ(map->Cell(5), 0x10000006u);
    EXPECT_TRUE(map->tilesInImage);
}

} // namespace
