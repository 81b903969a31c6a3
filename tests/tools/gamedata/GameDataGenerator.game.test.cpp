// The game data-file generator's description fields: an object's mask, a
// sprite's playback speed and its per-frame masks, placed ids and scales, and a room's further
// layers reach the file's description; ids given twice are refused; a stage
// room's terrain paints its level layers, and a rectangle outside the room
// or the tile set is refused; a sprite's collision box inside a larger
// picture is what collides, and a picture inside a larger box is all that
// is painted; a sprite drawn small is painted at the size it is seen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/system/code_table.h"
#include "tools/gamedata/ArtCanvas.h"
#include "tools/gamedata/ArtLooks.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

kkgame::GameAssets SmallGame() {
    kkgame::GameAssets a;
    a.objects.push_back({0, "on_game", -1, 3, 5, 0, false, {}});
    a.objects.push_back({1, "collision_load", -1, -1, -1, 0, false, {}});
    kkgame::SpriteAsset sprite;
    sprite.speed = 0.5;
    a.sprites.push_back(sprite);
    a.sprites.push_back(kkgame::SpriteAsset{1});
    kkgame::RoomAsset room;
    room.name = "room_boot";
    room.instances.push_back({"on_game", 10, 20, -1, 0, 1.0, 1.0});
    room.instances.push_back({"collision_load", 30, 40, -1, 100002, -1.0, 2.5});
    room.instances.push_back({"on_game", 50, 60, -1, 0, 1.0, 1.0});
    kkgame::LayerAsset layer;
    layer.name = "Backdrop", layer.kind = "background", layer.depth = 500;
    room.layers.push_back(layer);
    layer.name = "stage00_back2", layer.kind = "tiles", layer.depth = 400;
    room.layers.push_back(layer);
    a.rooms.push_back(room);
    return a;
}

TEST(GameDataGenerator, MasksSpeedsPlacedIdsScalesAndLayersReachTheDescription) {
    kkfixture::Description d;
    std::string error;
    ASSERT_TRUE(kkgame::DescribeGame(SmallGame(), game::ExportLinkTable(), d, error)) << error;
    EXPECT_EQ(d.objects[0].mask, 5);
    EXPECT_EQ(d.objects[1].mask, -1);
    EXPECT_EQ(d.sprites[0].speed, 0.5f);
    EXPECT_EQ(d.sprites[0].speedType, 1);
    EXPECT_EQ(d.sprites[1].speed, 1.0f);
    const kkfixture::Room& room = d.rooms.at(0);
    ASSERT_EQ(room.instances.size(), 3u);
    // The given id is kept; the others are numbered around it.
    EXPECT_EQ(room.instances[0].id, 100001);
    EXPECT_EQ(room.instances[1].id, 100002);
    EXPECT_EQ(room.instances[2].id, 100003);
    EXPECT_EQ(room.instances[1].xscale, -1.0f);
    EXPECT_EQ(room.instances[1].yscale, 2.5f);
    EXPECT_EQ(d.header.lastInstanceId, 100003);
    ASSERT_EQ(room.layers.size(), 3u);
    EXPECT_EQ(room.layers[1].name, "Backdrop");
    EXPECT_EQ(room.layers[1].type, 1);
    EXPECT_EQ(room.layers[1].depth, 500);
    EXPECT_EQ(room.layers[2].name, "stage00_back2");
    EXPECT_EQ(room.layers[2].type, 4);
    EXPECT_EQ(room.layers[2].width, 20);
    EXPECT_EQ(room.layers[2].height, 12);
}

// A background with its picture, tiles painted from their rectangles, and
// sprites placed on an assets layer, each a still frame of its own name.
TEST(GameDataGenerator, ALayersPictureTilesAndPlacedSpritesReachTheDescription) {
    kkgame::GameAssets a = SmallGame();
    std::vector<kkgame::LayerAsset>& layers = a.rooms[0].layers;
    layers[0].sprite = 1;
    layers[1].terrain = {{1, 2, 3, 2, 16}, {2, 2, 2, 3, 1}};
    kkgame::LayerAsset pictures;
    pictures.name = "pictures", pictures.kind = "assets", pictures.depth = 300;
    pictures.sprites = {{1, -64, 32, 0}, {0, 256, 40, 0}};
    layers.push_back(pictures);
    kkfixture::Description d;
    std::string error;
    ASSERT_TRUE(kkgame::DescribeGame(a, game::ExportLinkTable(), d, error)) << error;
    const kkfixture::Room& room = d.rooms.at(0);
    ASSERT_EQ(room.layers.size(), 4u);
    EXPECT_EQ(room.layers[1].sprite, 1);
    EXPECT_EQ(room.layers[1].colour, 0xFFFFFFFFu) << "the picture drawn as it is";
    const std::vector<uint32_t>& cells = room.layers[2].cells;
    ASSERT_EQ(cells.size(), 20u * 12u);
    const auto at = [&](int32_t c, int32_t r) { return cells[static_cast<size_t>(r) * 20 + static_cast<size_t>(c)]; };
    EXPECT_EQ(at(1, 2), 16u);
    EXPECT_EQ(at(2, 2), 1u) << "a later rectangle over an earlier one";
    EXPECT_EQ(at(2, 3), 1u);
    EXPECT_EQ(at(3, 2), 16u);
    EXPECT_EQ(at(0, 2), 0u);
    EXPECT_EQ(at(3, 3), 0u);
    const kkfixture::Layer& assets = room.layers[3];
    EXPECT_EQ(assets.type, 3);
    ASSERT_EQ(assets.sprites.size(), 2u);
    EXPECT_EQ(assets.sprites[0].sprite, 1);
    EXPECT_EQ(assets.sprites[0].x, -64);
    EXPECT_EQ(assets.sprites[0].y, 32);
    EXPECT_EQ(assets.sprites[0].imageSpeed, 0.0f) << "a still frame";
    EXPECT_NE(assets.sprites[0].name, assets.sprites[1].name);
}

TEST(GameDataGenerator, APlacedIdGivenTwiceIsRefused) {
    kkgame::GameAssets a = SmallGame();
    a.rooms[0].instances[2].id = 100002;
    kkfixture::Description d;
    std::string error;
    EXPECT_FALSE(kkgame::DescribeGame(a, game::ExportLinkTable(), d, error));
    EXPECT_NE(error.find("100002 is given twice"), std::string::npos) << error;
}

TEST(GameDataGenerator, AStageRoomsTerrainPaintsItsLevelAndTheVisibleTilesOverIt) {
    kkgame::GameAssets a = SmallGame();
    kkgame::RoomAsset& room = a.rooms[0];
    room.stage = true;
    room.width = 128;
    room.height = 96;
    room.terrain = {{0, 2, 3, 2, 1}, {1, 1, 2, 1, 7}, {2, 1, 2, 2, 33}};
    kkfixture::Description d;
    std::string error;
    ASSERT_TRUE(kkgame::DescribeGame(a, game::ExportLinkTable(), d, error)) << error;
    const kkfixture::Layer* collision = nullptr;
    const kkfixture::Layer* front = nullptr;
    for (const kkfixture::Layer& l : d.rooms[0].layers) {
        if (l.name == "collision_map") collision = &l;
        if (l.name == "tile_map1_front") front = &l;
    }
    ASSERT_TRUE(collision && front);
    // Later rectangles paint over earlier ones.
    const std::vector<uint32_t> cells = {0, 0, 0, 0, 0, 7, 33, 0, 1, 1, 33, 1};
    EXPECT_EQ(collision->cells, cells);
    EXPECT_EQ(front->cells, cells);
    EXPECT_EQ(collision->width, 4);
    EXPECT_EQ(collision->height, 3);
}

// A closed patch paints over the level while its code entry has no
// function and is left out once it has one; an entry the table lacks is
// refused by name.
TEST(GameDataGenerator, AClosedPatchShutsTheLevelUntilItsCodeEntryIsWritten) {
    kkgame::GameAssets a = SmallGame();
    kkgame::RoomAsset& room = a.rooms[0];
    room.stage = true;
    room.width = 128;
    room.height = 64;
    room.terrain = {{0, 1, 3, 1, 1}};
    room.closed = {{"vsl_Object_stage02_task_Create_0", {{1, 0, 2, 0, 1}}}};
    const auto collision = [](const kkfixture::Description& d) {
        for (const kkfixture::Layer& l : d.rooms[0].layers)
            if (l.name == "collision_map") return l.cells;
        return std::vector<uint32_t>{};
    };
    game::LinkTableExport link = game::ExportLinkTable();
    size_t entry = 0;
    while (entry < link.code.size() && link.code[entry] != "vsl_Object_stage02_task_Create_0")
        ++entry;
    ASSERT_LT(entry, link.code.size());
    kkfixture::Description d;
    std::string error;
    for (const bool written : {false, true}) {
        link.written[entry] = written;
        ASSERT_TRUE(kkgame::DescribeGame(a, link, d, error)) << error;
        const std::vector<uint32_t> shut = {0, 1, 1, 0, 1, 1, 1, 1};
        const std::vector<uint32_t> open = {0, 0, 0, 0, 1, 1, 1, 1};
        EXPECT_EQ(collision(d), written ? open : shut) << written;
    }
    room.closed[0].until = "vsl_Object_no_such_object_Create_0";
    EXPECT_FALSE(kkgame::DescribeGame(a, link, d, error));
    EXPECT_NE(error.find("vsl_Object_no_such_object_Create_0"), std::string::npos) << error;
}

// A stage room's view follows the heroine, keeping her box inside it;
// other rooms' views stand still.
TEST(GameDataGenerator, AStageRoomsViewStartsOnTheHeroineAndFollowsHer) {
    kkgame::GameAssets a = SmallGame();
    a.objects.push_back({2, "player", -1, -1, -1, 0, false, {}});
    kkgame::RoomAsset stage = a.rooms[0];
    stage.name = "stage00";
    stage.stage = true;
    stage.width = 2560;
    stage.height = 1080;
    stage.instances = {{"player", 160, 1040, -1, 0, 1.0, 1.0}};
    a.rooms.push_back(stage);
    kkfixture::Description d;
    std::string error;
    ASSERT_TRUE(kkgame::DescribeGame(a, game::ExportLinkTable(), d, error)) << error;
    EXPECT_EQ(d.rooms[0].viewObject, -1);
    EXPECT_EQ(d.rooms[0].viewX, 0);
    const kkfixture::Room& room = d.rooms[1];
    EXPECT_EQ(room.viewObject, 2);
    EXPECT_GE(room.viewHBorder, 8);
    EXPECT_GE(room.viewVBorder, 48);
}

TEST(GameDataGenerator, ATerrainRectangleOutsideTheRoomOrTheTileSetIsRefused) {
    const std::string folder = ::testing::TempDir() + "terrain_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    for (const char* name : {"objects.json", "scripts.json", "sprites.json", "sounds.json", "fonts.json"})
        std::filesystem::copy_file(std::string(kkgame::DefaultAssetFolder()) + "/" + name, folder + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    const char* bad[] = {"[0, 0, 4, 0, 1]", "[0, 0, 0, 3, 1]", "[2, 0, 1, 0, 1]", "[0, 0, 0, 0, 63]",
                         "[0, 0, 0, 0, -1]", "[0, 0, 0, 1]", "[0, 0, 0, 0, 1.5]"};
    for (const char* rect : bad) {
        std::ofstream(folder + "/rooms.json")
            << "{\"rooms\": [{\"index\": 0, \"name\": \"room_boot\", \"stage\": true, \"width\": 128, "
               "\"height\": 96, \"terrain\": ["
            << rect << "]}]}";
        kkgame::GameAssets a;
        std::string error;
        EXPECT_FALSE(kkgame::LoadGameAssets(folder, a, error)) << rect;
        EXPECT_NE(error.find("terrain"), std::string::npos) << rect << ": " << error;
    }
    std::filesystem::remove_all(folder);
}

TEST(GameDataGenerator, TheStageRoomsPlaceTheHeroineAndHerCompanionsAfterTheCamera) {
    kkgame::GameAssets a;
    std::string error;
    ASSERT_TRUE(kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), a, error)) << error;
    for (const kkgame::RoomAsset& r : a.rooms) {
        if (!r.stage) continue;
        std::vector<std::string> first;
        for (size_t i = 0; i < 8 && i < r.instances.size(); ++i)
            first.push_back(r.instances[i].object);
        ASSERT_GE(first.size(), 8u) << r.name;
        EXPECT_EQ(first[0], "stage_task") << r.name;
        EXPECT_EQ(first[2], "scroll") << r.name;
        EXPECT_EQ(std::vector<std::string>(first.begin() + 3, first.end()),
                  (std::vector<std::string>{"player", "player_vision", "gauge", "player_under", "capture_screen"}))
            << r.name;
    }
    EXPECT_TRUE(a.objects.at(2).persistent) << "the input manager lives from the boot on";
}

// A folder of the generated game's descriptions with no fonts (the game's
// sprite fonts name sprites a test's short sprite list lacks), for a test
// to write its own sprites.json into.
std::string SpriteListFolder(const char* tag) {
    const std::string folder = ::testing::TempDir() + tag + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    for (const char* name : {"objects.json", "scripts.json", "rooms.json", "sounds.json"})
        std::filesystem::copy_file(std::string(kkgame::DefaultAssetFolder()) + "/" + name, folder + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder + "/fonts.json") << "{\"fonts\": []}";
    return folder;
}

// Writes a sprite list of sprite 0 and a sprite 1 with `fields` into the
// folder and loads it into `a`: true when it loaded as it should. With a
// `refusal` the list must be refused with that text in the error, and the
// answer is false, as for a list that failed to load.
bool LoadSecondSprite(const std::string& folder, const std::string& fields, const char* refusal,
                      kkgame::GameAssets& a) {
    std::ofstream(folder + "/sprites.json")
        << "{\"sprites\": [{\"index\": 0}, {\"index\": 1, " << fields << "}]}";
    std::string error;
    const bool loaded = kkgame::LoadGameAssets(folder, a, error);
    if (refusal != nullptr) {
        EXPECT_FALSE(loaded) << fields;
        EXPECT_NE(error.find(refusal), std::string::npos) << fields << ": " << error;
        return false;
    }
    EXPECT_TRUE(loaded) << error;
    return loaded;
}

// A sprite may carry a name of its own (a pose's mantle companion); a bad
// name, or one another sprite already has, is refused.
TEST(GameDataGenerator, SpriteNamesAreKeptCheckedAndUnique) {
    const std::string folder = SpriteListFolder("sprite_names_");
    struct Case {
        const char* second;
        const char* refusal;
    } cases[] = {{"\"name\": \"spr_0_mantle\"", nullptr},
                 {"\"name\": \"spr_0\"", "name used twice"},
                 {"\"name\": \"9lives\"", "name"},
                 {"\"name\": \"a b\"", "name"},
                 {"\"name\": 7", "expected a text"}};
    for (const Case& c : cases) {
        kkgame::GameAssets a;
        if (!LoadSecondSprite(folder, c.second, c.refusal, a)) continue;
        EXPECT_EQ(a.sprites.at(1).name, "spr_0_mantle");
        EXPECT_EQ(a.sprites.at(0).name, "");
    }
    std::filesystem::remove_all(folder);
}

// A sprite with one rectangle per frame is precise, each frame colliding on
// its own rectangle only; a list that does not fit its frames is refused.
TEST(GameDataGenerator, PerFrameMasksArePreciseAndChecked) {
    const std::string folder = SpriteListFolder("sprite_masks_");
    struct Case {
        const char* masks;
        const char* refusal;
    } cases[] = {{"[[0, 0, 3, 1], [9, 2, 15, 7]]", nullptr},
                 {"[[0, 0, 3, 1]]", "one rectangle per frame"},
                 {"[[0, 0, 3, 1], [9, 2, 16, 7]]", "inside its frame"},
                 {"[[0, 0, 3, 1], [9, 8, 15, 7]]", "inside its frame"},
                 {"[[0, 0, 3, 1], [9, 2, 15]]", "integers"}};
    const std::string shape = "\"frames\": 2, \"width\": 16, \"height\": 8, \"masks\": ";
    for (const Case& c : cases) {
        kkgame::GameAssets a;
        if (!LoadSecondSprite(folder, shape + c.masks, c.refusal, a)) continue;
        std::string error;
        kkfixture::Description d;
        ASSERT_TRUE(kkgame::DescribeGame(a, game::ExportLinkTable(), d, error)) << error;
        EXPECT_EQ(d.sprites[0].collisionKind, 0);
        ASSERT_EQ(d.sprites[0].masks.size(), 1u);
        const kkfixture::Sprite& s = d.sprites[1];
        EXPECT_EQ(s.collisionKind, 1);
        ASSERT_EQ(s.masks.size(), 2u);
        // Two bytes a row of 16 pixels, bit 7 leftmost.
        const auto bit = [&](int frame, int x, int y) {
            return (s.masks[static_cast<size_t>(frame)][static_cast<size_t>(y * 2 + x / 8)] >> (7 - x % 8)) & 1;
        };
        EXPECT_EQ(bit(0, 0, 0), 1);
        EXPECT_EQ(bit(0, 3, 1), 1);
        EXPECT_EQ(bit(0, 4, 1), 0);
        EXPECT_EQ(bit(0, 0, 2), 0);
        EXPECT_EQ(bit(0, 9, 2), 0);
        EXPECT_EQ(bit(1, 9, 2), 1);
        EXPECT_EQ(bit(1, 15, 7), 1);
        EXPECT_EQ(bit(1, 8, 2), 0);
        EXPECT_EQ(bit(1, 0, 0), 0);
    }
    std::filesystem::remove_all(folder);
}

// A picture drawn larger than the box the game collides with keeps that
// box: the sprite's bounding box and its mask are the box alone. A box
// outside the frame, a box beside per-frame masks and a look the art does
// not know are refused.
TEST(GameDataGenerator, ACollisionBoxInsideALargerPictureIsWhatCollides) {
    const std::string folder = SpriteListFolder("sprite_box_");
    struct Case {
        const char* fields;
        const char* refusal;
    } cases[] = {{"\"box\": [4, 2, 11, 5], \"look\": \"heroine\"", nullptr},
                 {"\"box\": [4, 2, 16, 5]", "inside the frame"},
                 {"\"box\": [4, 6, 11, 5]", "inside the frame"},
                 {"\"box\": [4, 2, 11]", "integers"},
                 {"\"box\": [4, 2, 11, 5], \"masks\": [[0, 0, 1, 1]]", "no box"},
                 {"\"look\": \"sparkle pony\"", "look"}};
    const std::string shape = "\"width\": 16, \"height\": 8, ";
    for (const Case& c : cases) {
        kkgame::GameAssets a;
        if (!LoadSecondSprite(folder, shape + c.fields, c.refusal, a)) continue;
        std::string error;
        kkfixture::Description d;
        ASSERT_TRUE(kkgame::DescribeGame(a, game::ExportLinkTable(), d, error)) << error;
        const kkfixture::Sprite& s = d.sprites[1];
        EXPECT_EQ(s.collisionKind, 0);
        EXPECT_EQ(s.width, 16);
        EXPECT_EQ(s.height, 8);
        EXPECT_EQ(s.bboxLeft, 4);
        EXPECT_EQ(s.bboxTop, 2);
        EXPECT_EQ(s.bboxRight, 11);
        EXPECT_EQ(s.bboxBottom, 5);
        ASSERT_EQ(s.masks.size(), 1u);
        const auto bit = [&](int x, int y) {
            return (s.masks[0][static_cast<size_t>(y * 2 + x / 8)] >> (7 - x % 8)) & 1;
        };
        EXPECT_EQ(bit(4, 2), 1);
        EXPECT_EQ(bit(11, 5), 1);
        EXPECT_EQ(bit(3, 2), 0);
        EXPECT_EQ(bit(12, 5), 0);
        EXPECT_EQ(bit(4, 1), 0);
        EXPECT_EQ(bit(11, 6), 0);
    }
    std::filesystem::remove_all(folder);
}

// A picture that fills less than its frame is painted in its part alone,
// the rest of the frame left clear, and the whole frame still collides (a
// plate whose box reaches past the view's edge ends its picture at it). A
// picture outside the frame is refused.
TEST(GameDataGenerator, APictureInsideALargerBoxIsAllThatIsPainted) {
    const std::string folder = SpriteListFolder("sprite_picture_");
    struct Case {
        const char* picture;
        const char* refusal;
    } cases[] = {{"[0, 0, 12, 7]", nullptr},
                 {"[0, 0, 16, 7]", "inside the frame"},
                 {"[5, 0, 4, 7]", "inside the frame"},
                 {"[0, 0, 12]", "integers"}};
    const std::string shape = "\"width\": 16, \"height\": 8, \"look\": \"panel\", \"picture\": ";
    for (const Case& c : cases) {
        kkgame::GameAssets a;
        if (!LoadSecondSprite(folder, shape + c.picture, c.refusal, a)) continue;
        std::string error;
        kkfixture::Description d;
        ASSERT_TRUE(kkgame::DescribeGame(a, game::ExportLinkTable(), d, error)) << error;
        const kkfixture::Sprite& s = d.sprites[1];
        EXPECT_EQ(s.width, 16);
        EXPECT_EQ(s.bboxLeft, 0);
        EXPECT_EQ(s.bboxTop, 0);
        EXPECT_EQ(s.bboxRight, 15);
        EXPECT_EQ(s.bboxBottom, 7);
        ASSERT_EQ(s.masks.size(), 1u);
        EXPECT_EQ(s.masks[0], std::vector<uint8_t>(16, 0xFF)) << "the whole frame collides";
        std::vector<uint8_t> px(16 * 8 * 4, 0);
        kkgame::art::Canvas canvas(px.data(), 16 * 4, 16, 8);
        kkgame::art::PaintFrame(a.sprites.at(1), 0, canvas, kkgame::art::LetterCells{});
        const auto inked = [&](int32_t x) {
            bool any = false;
            for (int32_t y = 0; y < 8; ++y)
                any = any || px[static_cast<size_t>(y * 16 + x) * 4 + 3] != 0;
            return any;
        };
        EXPECT_TRUE(inked(0));
        EXPECT_TRUE(inked(12)) << "the picture's last column";
        for (int32_t x = 13; x < 16; ++x)
            EXPECT_FALSE(inked(x)) << "column " << x << " past the picture";
    }
    std::filesystem::remove_all(folder);
}

// A sprite the game draws small keeps its size, origin and whole-frame
// mask, and is painted at the size it is seen: its page entry holds that
// many pixels and stretches them to the sprite's size. A scale outside
// (0, 1] is refused.
TEST(GameDataGenerator, ASpriteDrawnSmallIsPaintedAtTheSizeItIsSeen) {
    const std::string folder = SpriteListFolder("sprite_drawn_");
    struct Case {
        const char* drawn;
        const char* refusal;
    } cases[] = {{"0.222222222222222", nullptr}, {"0", "above 0"}, {"1.5", "at most 1"}, {"\"small\"", "number"}};
    const std::string shape =
        "\"width\": 2016, \"height\": 612, \"origin\": [1008, 306], \"look\": \"help\", "
        "\"labels\": [\"stop\"], \"drawn\": ";
    for (const Case& c : cases) {
        kkgame::GameAssets a;
        if (!LoadSecondSprite(folder, shape + c.drawn, c.refusal, a)) continue;
        std::string error;
        kkfixture::Description d;
        ASSERT_TRUE(kkgame::DescribeGame(a, game::ExportLinkTable(), d, error)) << error;
        const kkfixture::Sprite& s = d.sprites[1];
        EXPECT_EQ(s.width, 2016);
        EXPECT_EQ(s.height, 612);
        EXPECT_EQ(s.xorigin, 1008);
        EXPECT_EQ(s.yorigin, 306);
        EXPECT_EQ(s.bboxRight, 2015);
        EXPECT_EQ(s.bboxBottom, 611);
        ASSERT_EQ(s.masks.size(), 1u);
        EXPECT_EQ(s.masks[0].size(), 252u * 612u) << "the whole frame collides";
        ASSERT_EQ(s.frames.size(), 1u);
        const kkfixture::TexturePageEntry& e = d.texturePageEntries.at(static_cast<size_t>(s.frames[0]));
        EXPECT_EQ(e.width, 448);
        EXPECT_EQ(e.height, 136);
        EXPECT_EQ(e.targetWidth, 2016);
        EXPECT_EQ(e.targetHeight, 612);
        EXPECT_EQ(e.untrimmedWidth, 2016);
        EXPECT_EQ(e.untrimmedHeight, 612);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
