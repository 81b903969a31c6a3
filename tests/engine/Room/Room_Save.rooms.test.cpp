// Saved games: a round trip of the running rooms, the queue's refusal of a
// second load, the room fields a save writes as text or as null, the fatal
// error for a room with a physics world, the pending room, and damaged
// saves (a wrong marker, a changed global count, cut-off and altered bytes)
// that must leave the running game untouched; a changed global count also
// ends the game.
#include <gtest/gtest.h>

#include <sstream>

#include "base/ProcessExit.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Variable.h"
#include "engine/IO/IO_VirtualButtons.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/LayersTestSupport.h"

namespace {

using layerstest::CaptureConsole;

std::string ElementText(const CLayerElement* e) {
    std::ostringstream o;
    switch (e->kind) {
    case LAYER_ELEMENT_BACKGROUND: {
        const LayerBackground* g = static_cast<const CLayerBackgroundElement*>(e)->background;
        o << "bg " << g->sprite_index << ' ' << g->visible << ' ' << g->htiled << ' ' << g->xscale << ' '
          << g->blend << ' ' << g->alpha;
        break;
    }
    case LAYER_ELEMENT_TILEMAP: {
        const auto* t = static_cast<const CLayerTilemapElement*>(e);
        o << "tilemap " << t->tileset << ' ' << (t->name != nullptr ? t->name : "-") << ' ' << t->x << ' ' << t->y
          << ' ' << t->width << 'x' << t->height << " mask " << t->mask << " cells";
        for (int64_t i = 0; t->tiles != nullptr && i < int64_t{t->width} * t->height; ++i)
            o << ' ' << t->Cell(i);
        break;
    }
    case LAYER_ELEMENT_SPRITE: {
        const auto* s = static_cast<const CLayerSpriteElement*>(e);
        o << "sprite " << s->sprite_index << " frame " << s->image_index << ' ' << s->image_speed << ' '
          << s->xscale << ' ' << s->angle << ' ' << s->blend << ' ' << s->x << ',' << s->y;
        break;
    }
    case LAYER_ELEMENT_TILE: {
        const auto* t = static_cast<const CLayerTileElement*>(e);
        o << "tile " << t->sprite_index << ' ' << t->x << ',' << t->y << ' ' << t->width << 'x' << t->height
          << ' ' << t->left << ',' << t->top;
        break;
    }
    case LAYER_ELEMENT_INSTANCE:
        o << "instance " << static_cast<const CLayerInstanceElement*>(e)->instance_id;
        break;
    default:
        o << "kind " << e->kind;
    }
    return o.str();
}

std::string InstanceText(CInstance* in) {
    std::ostringstream o;
    o << in->id << " obj " << in->objectIndex << " at " << in->x << ',' << in->y << " depth " << in->depth
      << " speed " << in->hSpeed << ',' << in->vSpeed << " alarm0 " << in->alarms[0] << " layer " << in->layerId
      << " flags " << (in->instanceFlags & (INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT | INSTANCE_VISIBLE));
    for (int32_t i = 0; i < in->slotCount; ++i)
        if (in->GetSlot(i)->Kind() == VALUE_REAL) o << " v" << i << '=' << in->GetSlot(i)->real;
    return o.str();
}

std::string RoomText(CRoomData* room, bool bound) {
    std::ostringstream o;
    o << "size " << room->width << 'x' << room->height << " speed " << room->speed << " persistent "
      << room->persistent << " caption " << (room->has_caption ? room->caption : "-") << " views "
      << room->views_enabled << ' ' << room->views[1].x << ',' << room->views[1].port_width << '\n';
    for (const RoomTile& t : room->tiles)
        o << " legacy tile " << t.id << ' ' << t.x << ',' << t.y << ' ' << t.depth << '\n';
    for (const CRoomLayer* l = room->layers.first; l != nullptr; l = l->next) {
        o << " layer " << l->id << ' ' << (l->name != nullptr ? l->name : "-") << " depth " << l->depth
          << " dynamic " << l->dynamic << '\n';
        for (const CLayerElement* e = l->elements.first; e != nullptr; e = e->next)
            o << "  " << ElementText(e) << " ready " << (e->runtime_ready == bound) << '\n';
    }
    for (CInstance* in = room->instances.first; in != nullptr; in = in->depthNext)
        o << " active " << InstanceText(in) << '\n';
    for (CInstance* in = room->deactivated.first; in != nullptr; in = in->depthNext)
        o << " deactivated " << InstanceText(in) << '\n';
    return o.str();
}

// Everything a load replaces, as text.
std::string GameText() {
    std::ostringstream o;
    const RunnerGameState& game = g_GameState;
    o << "room " << Room_Current() << " score " << game.score << " lives " << game.lives << " health "
      << game.health << " caption " << game.captionScore << " ids " << Instance_LastId() << ' '
      << Tile_LastId() << " hashed " << Instance_IdTable().count << '\n';
    for (int32_t i = 0; i < VarName_GlobalCount(); ++i) {
        const ScriptValue* v = GC_GlobalObject()->GetSlot(i);
        if (v->Kind() == VALUE_REAL) o << " global " << i << '=' << v->real;
        if (v->Kind() == VALUE_STRING) o << " global " << i << "=\"" << v->str->text << '"';
    }
    o << '\n';
    for (int32_t i = 0; i < IO_VIRTUAL_BUTTON_COUNT; ++i) {
        const VirtualButton* b = IO_VirtualButtonRecord(i);
        if (b != nullptr && b->flags != 0) o << " key " << i << ' ' << b->x << ',' << b->y << ' ' << b->key << '\n';
    }
    for (int32_t i = 0; i < RunningRooms_Count(); ++i) {
        CRoomData* room = RunningRooms_Get(i);
        o << "slot " << i << ": ";
        if (room == nullptr) {
            o << "empty\n";
            continue;
        }
        o << RoomText(room, room == Run_Room());
    }
    return o.str();
}

// Element ids differ after a load; the rest of an element line does not.
std::vector<int32_t> ElementIds(CRoomData* room) {
    std::vector<int32_t> ids;
    for (const CRoomLayer* l = room->layers.first; l != nullptr; l = l->next)
        for (const CLayerElement* e = l->elements.first; e != nullptr; e = e->next)
            if (e->kind != LAYER_ELEMENT_INSTANCE) ids.push_back(e->id);
    return ids;
}

class SaveGameTest : public layerstest::LayersTest {
protected:
    void SetUp() override {
        LayersTest::SetUp();
        IO_CreateVirtualButtons();
        // Saved files go to a save folder of this game's name.
        g_Runner.projectName = "SaveGameTest";
        g_Runner.gameFilePath = ::testing::TempDir() + "savegametest/data.win";
        Runner_ResetSavePrePend();
        Runner_ClearGameFolderCache();
        savedRelease = g_ReleaseConsole;
        g_ReleaseConsole = &release;
    }
    void TearDown() override {
        g_ReleaseConsole = savedRelease;
        g_Runner.gameFilePath.clear();
        g_Runner.projectName.clear();
        Runner_ResetSavePrePend();
        Runner_ClearGameFolderCache();
        IO_FreeVirtualButtons();
        Buffer_FreeAll();
        LayersTest::TearDown();
    }

    // A stored persistent room with two instances, then the main room with
    // a background, a tile layer with its tilemap, sprites, tile elements,
    // legacy tiles, active and deactivated instances with variables, globals
    // and virtual keys.
    void BuildGame() {
        thing = game->Object("oThing");
        other = game->Object("oOther");
        const int32_t stored = game->Room("rStored", true);
        main = game->Room("rMain");
        game->Place(stored, thing, 5, 6);
        game->Place(stored, other, 7, 8);
        game->Start();
        for (int32_t i = 0; i < 3; ++i)
            VarName_Register(("g" + std::to_string(i)).c_str(), -5, i);
        ASSERT_EQ(VarName_GlobalCount(), 3);
        ASSERT_EQ(Room_Current(), stored);
        g_PendingRoom = main;
        ASSERT_TRUE(game->Frame());
        ASSERT_EQ(Room_Current(), main);
        CRoomData* room = Run_Room();
        room->has_caption = true;
        room->caption = "Main";
        room->views_enabled = true;
        room->views[1].x = 12.75f;
        room->views[1].port_width = 320;

        CRoomLayer* back = Layer_Create(room, 100, "Back");
        auto* bg = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
        bg->background = new LayerBackground();
        bg->background->sprite_index = 4;
        bg->background->visible = true;
        bg->background->xscale = 2.5f;
        Layer_AddElement(room, back, bg, true);

        CRoomLayer* tiles = Layer_Create(room, 50, "Tiles");
        // Elements are added at the front: the list reads tilemap, tile,
        // the order of kinds a save writes.
        auto* tile = static_cast<CLayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
        tile->sprite_index = 6;
        tile->x = 16;
        tile->width = 8;
        tile->height = 8;
        Layer_AddElement(room, tiles, tile, true);
        auto* map = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
        map->tileset = 2;
        map->name = tiles->name;
        Tilemap_Resize(map, 3, 2);
        for (int i = 0; i < 6; ++i)
            map->SetCell(i, static_cast<uint32_t>(10 + i));
        Layer_AddElement(room, tiles, map, true);

        CRoomLayer* assets = Layer_Create(room, 20, "Assets");
        for (int i = 0; i < 2; ++i) {
            auto* s = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
            s->sprite_index = 3 + i;
            s->image_index = 3.0f;
            s->image_speed = 0.5f;
            s->x = 40.0f + i;
            Layer_AddElement(room, assets, s, true);
        }
        RoomTile legacy;
        legacy.x = 4;
        legacy.depth = 1000;
        room->AddRuntimeTile(legacy);

        CInstance* a = Instance_CreateDepth(thing, 10, 20, 0);
        a->hSpeed = 1.5f;
        a->alarms[0] = 7;
        ScriptValue_SetReal(a->GetSlot(1), 3.25);
        CInstance* b = Instance_CreateDepth(other, 30, 40, -5);
        ScriptValue_SetReal(b->GetSlot(0), 8.0);
        CInstance* c = Instance_CreateDepth(thing, 50, 60, 0);
        Instance_SetDeactivated(c, true);
        room->SyncActivation();

        ScriptValue_SetReal(GC_GlobalObject()->GetSlot(2), 99.0);
        g_GameState.score = 1234;
        g_GameState.captionScore = "Points: ";
        g_GameState.captionLives = "";
        g_GameState.captionHealth = "";
        IO_AddVirtualKey(1, 2, 30, 40, 'Z');
    }

    // Saves into a new buffer; answers its index (position at 0).
    int32_t Save() {
        const int32_t buffer = Buffer_Create(64, 1, 1);
        EXPECT_TRUE(Game_SaveToBuffer(buffer));
        Buffer_Get(buffer)->Seek(0, 0);
        return buffer;
    }

    // Changes every part of the game a load replaces.
    void Disturb() {
        CRoomData* room = Run_Room();
        for (CInstance* in = room->instances.first; in != nullptr; in = in->depthNext)
            in->x += 100.0f;
        Instance_CreateDepth(other, 1, 1, 3);
        Layer_Create(room, 7, "Extra");
        ScriptValue_SetReal(GC_GlobalObject()->GetSlot(2), -1.0);
        g_GameState.score = 5;
        IO_AddVirtualKey(5, 5, 5, 5, 'Q');
    }

    int32_t thing = 0, other = 0, main = 0;
    CaptureConsole release;
    tagIConsole* savedRelease = nullptr;
};

TEST_F(SaveGameTest, RoundTripGivesTheSavedStateBack) {
    BuildGame();
    const std::string saved = GameText();
    const std::vector<int32_t> oldIds = ElementIds(Run_Room());
    const int32_t lastId = Instance_LastId();
    const int32_t buffer = Save();
    Disturb();
    ASSERT_NE(GameText(), saved);

    ASSERT_TRUE(Game_LoadFromBuffer(buffer));
    Game_ApplyQueuedLoad();

    // The sprite elements come back at frame 0 and the view rectangle in
    // whole pixels: those are the only changes.
    std::string expected = saved;
    for (size_t at = expected.find("frame 3"); at != std::string::npos; at = expected.find("frame 3"))
        expected.replace(at, 7, "frame 0");
    expected.replace(expected.find("12.75,320"), 9, "12,320");
    EXPECT_EQ(GameText(), expected);
    EXPECT_NE(expected, saved);
    EXPECT_NE(GameText().find("slot 0: size"), std::string::npos) << "the stored room comes back stored";
    EXPECT_NE(GameText().find("deactivated 100005"), std::string::npos);

    // New element ids, above every id given before.
    const int32_t highest = *std::max_element(oldIds.begin(), oldIds.end());
    for (int32_t id : ElementIds(Run_Room()))
        EXPECT_GT(id, highest);
    // Instance ids continue from the saved counter.
    CInstance* made = Instance_CreateDepth(thing, 0, 0, 0);
    EXPECT_EQ(made->id, lastId + 1);
    // The loaded room runs: its instances step and the stored room can be entered.
    g_PendingRoom = 0;
    ASSERT_TRUE(game->Frame());
    EXPECT_EQ(Room_Current(), 0);
    EXPECT_EQ(game->Instances().size(), 2u);
}

TEST_F(SaveGameTest, LoadThenLoadBufferInOneStepRefusesTheSecond) {
    BuildGame();
    const int32_t buffer = Save();
    ASSERT_TRUE(Game_Save("slot.sav"));
    EXPECT_TRUE(Game_Load("slot.sav"));
    EXPECT_FALSE(Game_LoadFromBuffer(buffer));
    EXPECT_NE(release.text.find("WARNING: Load game being ignored due to load game already queued\n"),
              std::string::npos)
        << release.text;
    const int32_t buffers = Buffer_Count();
    Game_ApplyQueuedLoad();
    // The load's own buffer goes once applied; the queue is free again.
    EXPECT_EQ(Buffer_Count(), buffers - 1);
    EXPECT_TRUE(Game_LoadFromBuffer(buffer));
    EXPECT_FALSE(Game_Load("missing.sav"));
    EXPECT_NE(release.text.find("missing.sav not found"), std::string::npos);
    EXPECT_FALSE(Game_LoadFromBuffer(777));
    EXPECT_NE(release.text.find("WARNING: No buffer available for 777\n"), std::string::npos);
}

// A room read from data has the empty text as its creation-code name and
// saves it as that text; a room made at run time has none and saves the
// buffer's stand-in for a null text. A load gives either back.
TEST_F(SaveGameTest, TheCreationCodeNameIsSavedAsTextOrAsNull) {
    BuildGame();
    roomstest::RoomSpec spec;
    spec.caption = "C";
    CRoomData* fromData = game->RoomResource(LoadRoom(spec, {}));
    CRoomData added;
    added.InitEmpty();
    added.has_caption = true;
    added.caption = "C";
    // The caption "C", width, height, speed, persistent, colour and
    // show-colour words, then the name.
    constexpr int32_t kNameAt = 2 + 6 * 4;
    for (CRoomData* room : {fromData, &added}) {
        const bool fromFile = room == fromData;
        SCOPED_TRACE(fromFile ? "read from data" : "made at run time");
        EXPECT_EQ(room->has_creation_code_name, fromFile);
        const int32_t index = Buffer_Create(64, 1, 1);
        Buffer_Standard* buffer = Buffer_Get(index);
        room->SaveState(buffer);
        const std::string name(reinterpret_cast<const char*>(buffer->Data()) + kNameAt);
        EXPECT_EQ(name, fromFile ? "" : "\x04");
        Buffer_Delete(index);
    }
    // The running room as a copy of a room read from data; the stored room
    // was made at run time.
    Run_Room()->has_creation_code_name = true;
    const int32_t buffer = Save();
    ASSERT_TRUE(Game_LoadFromBuffer(buffer));
    Game_ApplyQueuedLoad();
    EXPECT_TRUE(Run_Room()->has_creation_code_name);
    EXPECT_EQ(Run_Room()->creation_code_name, "");
    ASSERT_NE(RunningRooms_Get(0), nullptr);
    EXPECT_FALSE(RunningRooms_Get(0)->has_creation_code_name);
}

// A room whose physics world physics_world_create made has a world as much
// as one whose entry asks for it: saving it is the fatal error, and the
// save is still written whole.
TEST_F(SaveGameTest, SavingARoomWithAWorldMadeAtRunTimeIsTheFatalError) {
    BuildGame();
    const RoomHooks savedHooks = Room_Hooks();
    Room_Hooks().physicsHasWorld = Physics_HasWorld;
    const std::string text = "ERROR: game_save unavailable for rooms using physics";
    for (const bool world : {false, true}) {
        SCOPED_TRACE(world ? "with a world" : "without");
        Error_Reset();
        if (world) Physics_CreateWorld(Run_Room(), 0.1f, 60);
        const int32_t buffer = Save();
        EXPECT_EQ(Error_FatalShown(), world);
        EXPECT_EQ(std::string(Error_Last()), world ? text : "");
        EXPECT_TRUE(Game_CheckSave(Buffer_Get(buffer)));
        Buffer_Delete(buffer);
    }
    Physics_RoomGone(Run_Room());
    Room_Hooks() = savedHooks;
    Error_Reset();
    g_PendingRoom = ROOM_NONE;
}

// The pending room comes back with the save: a room of the game or one of
// the frame loop's codes, the load code included; a value the frame loop
// would take for a room the game does not have refuses the save.
TEST_F(SaveGameTest, ThePendingRoomLoadsWhenTheFrameLoopKnowsIt) {
    BuildGame();
    const struct {
        int32_t pending;
        bool loads;
    } cases[] = {{ROOM_LOAD_GAME, true}, {ROOM_RESTART_GAME, true}, {0, true}, {-5, false}, {99, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pending);
        g_PendingRoom = c.pending;
        g_GameState.score = 1234;
        const int32_t buffer = Save();
        g_PendingRoom = ROOM_NONE;
        g_GameState.score = 5;
        ASSERT_TRUE(Game_LoadFromBuffer(buffer));
        Game_ApplyQueuedLoad();
        EXPECT_EQ(g_PendingRoom, c.loads ? c.pending : ROOM_NONE);
        EXPECT_EQ(g_GameState.score, c.loads ? 1234 : 5);
        g_PendingRoom = ROOM_NONE;
        Buffer_Delete(buffer);
    }
}

// The save with one 4-byte word replaced.
std::vector<uint8_t> WithWord(const Buffer_Standard* b, int32_t at, int32_t word) {
    std::vector<uint8_t> bytes(b->Data(), b->Data() + b->UsedSize());
    std::memcpy(bytes.data() + at, &word, 4);
    return bytes;
}

// The runner state: 8 words, the score caption, 2 words, a caption, a
// double, a word, a caption and 3 words; then the global count.
constexpr int32_t kGlobalsAt = 8 * 4 + 9 + 2 * 4 + 1 + 8 + 4 + 1 + 3 * 4;

TEST_F(SaveGameTest, AWrongMarkerChangesNothing) {
    BuildGame();
    const Buffer_Standard* good = Buffer_Get(Save());
    Disturb();
    const std::string before = GameText();
    std::vector<uint8_t> bytes = WithWord(good, 0, 853);
    const int32_t bad = Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(Game_LoadFromBuffer(bad));
    Game_ApplyQueuedLoad();
    EXPECT_EQ(GameText(), before);
    EXPECT_EQ(Buffer_Get(bad)->Tell(), 0);
    EXPECT_NE(release.text.find("no marker 852"), std::string::npos) << release.text;
}

int g_gameEnds = 0;

// A save whose global count is not the game's is a runtime error: it ends
// the game (the process, or a chained game by its own end), and while
// errors are captured it only sets the flag. Either way nothing of the save
// is applied.
TEST_F(SaveGameTest, AChangedGlobalCountIsARuntimeErrorAndChangesNothing) {
    BuildGame();
    const Buffer_Standard* good = Buffer_Get(Save());
    Disturb();
    const std::string before = GameText();
    int32_t count = 0;
    std::memcpy(&count, good->Data() + kGlobalsAt, 4);
    ASSERT_EQ(count, VarName_GlobalCount());
    enum class End { Process, ChainedGame, Captured };
    Process_BeginCapture();
    Error_Hooks().gameEnd = [] { ++g_gameEnds; };
    for (const End end : {End::Process, End::ChainedGame, End::Captured}) {
        SCOPED_TRACE(static_cast<int>(end));
        Error_Reset();
        g_gameEnds = 0;
        Error_Switches().gameEndOnError = end == End::ChainedGame;
        Error_SetCaptureMode(end == End::Captured);
        std::vector<uint8_t> bytes = WithWord(good, kGlobalsAt, count + 1);
        const int32_t bad = Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        ASSERT_TRUE(Game_LoadFromBuffer(bad));
        int exitCode = -1;
        try {
            Game_ApplyQueuedLoad();
        } catch (const ProcessExitRequest& request) {
            exitCode = request.code;
        }
        Error_SetCaptureMode(false);
        EXPECT_EQ(exitCode, end == End::Process ? 1 : -1);
        EXPECT_EQ(g_gameEnds, end == End::ChainedGame ? 1 : 0);
        EXPECT_EQ(Error_FatalShown(), end != End::Captured);
        EXPECT_EQ(Error_Occurred(), end == End::Captured);
        const std::string last = Error_Last();
        if (end != End::Captured) {
            EXPECT_NE(last.find("FATAL ERROR in"), std::string::npos) << last;
            EXPECT_NE(last.find("Save game format has changed"), std::string::npos) << last;
        } else {
            EXPECT_EQ(last, "");
        }
        EXPECT_EQ(GameText(), before);
        EXPECT_EQ(Buffer_Get(bad)->Tell(), 0);
        Buffer_Delete(bad);
    }
    Error_Hooks().gameEnd = nullptr;
    Error_Switches().gameEndOnError = false;
    Error_Reset();
    Process_EndCapture();
}

TEST_F(SaveGameTest, CutOrAlteredSavesAreRefusedWholeOrLoadWhole) {
    BuildGame();
    const Buffer_Standard* good = Buffer_Get(Save());
    const std::vector<uint8_t> all(good->Data(), good->Data() + good->UsedSize());
    Disturb();
    const std::string before = GameText();
    // A byte that makes the save read as another game's globals raises the
    // runtime error that ends the game (above); captured, the load is
    // refused as every broken save is.
    Error_SetCaptureMode(true);
    for (size_t cut = 97; cut < all.size(); cut += 97) {
        const int32_t b = Buffer_CreateFromBytes(all.data(), static_cast<int32_t>(cut));
        ASSERT_TRUE(Game_LoadFromBuffer(b));
        Game_ApplyQueuedLoad();
        ASSERT_EQ(GameText(), before) << "cut at " << cut;
        Buffer_Delete(b);
    }
    // A changed byte either breaks the save, which is then refused whole,
    // or makes another valid save; never a partial load.
    int refused = 0;
    for (size_t at = 0; at < all.size(); at += 7) {
        std::vector<uint8_t> bytes = all;
        bytes[at] ^= 0xA5;
        const int32_t b = Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        if (Game_CheckSave(Buffer_Get(b))) {
            Buffer_Delete(b);
            continue;
        }
        ++refused;
        ASSERT_TRUE(Game_LoadFromBuffer(b));
        Game_ApplyQueuedLoad();
        ASSERT_EQ(GameText(), before) << "byte " << at;
        Buffer_Delete(b);
    }
    Error_SetCaptureMode(false);
    EXPECT_GT(refused, 10);
}

} // namespace
