// Layers of rooms: the family's built-ins in their order, the ROOM entry's
// layer list and the element order of a resource and of its running copy,
// placed instances on their layers (listed or bound at room start),
// instances on dynamic layers by depth and none under the older runtime,
// layer depth changes, layer ids across rooms, target-room edits and the
// layer built-ins' look-ups.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Runner/Frame.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/Variable/Variable_Table.h"
#include "base/ProcessExit.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/LayersTestSupport.h"

using builtintest::Call;
using builtintest::CallReal;
using builtintest::CallText;
using layerstest::LayerSpec;
using layerstest::LayersTest;
using valuetest::Real;
using valuetest::Str;

namespace {

std::vector<double> ArrayOf(const ScriptValue& value) {
    std::vector<double> out;
    if (value.Kind() != VALUE_ARRAY || value.arr == nullptr) return out;
    for (int32_t i = 0;; ++i) {
        ScriptValue* cell = ScriptArray_ElementForRead(const_cast<ScriptValue*>(&value), i);
        if (cell == nullptr) break;
        out.push_back(cell->real);
    }
    return out;
}

CRoomLayer* LayerNamed(CRoomData* room, const char* name) {
    return Layer_FindByName(room, name);
}

} // namespace

TEST_F(LayersTest, ResourceHoldsElementsReversedAndTheRunningRoomInEntryOrder) {
    const int32_t object = game->Object("oThing");
    roomstest::RoomSpec spec;
    spec.instances = {{.x = 1, .y = 2, .object = object, .id = 200001},
                      {.x = 3, .y = 4, .object = object, .id = 200002}};
    const int32_t r = LoadRoom(
        spec, {
                  {.name = "Assets",
                   .id = 7,
                   .type = 3,
                   .depth = 50,
                   .sprites = {{.name = "a"}, {.name = "b"}, {.name = "c"}}},
                  {.name = "Instances", .id = 3, .type = 2, .depth = 0, .instances = {200001, 200002}},
                  {.name = "Back", .id = 9, .type = 1, .depth = 100},
              });
    CRoomData* resource = game->RoomResource(r);
    // Sorted by depth whatever the entry order.
    ASSERT_EQ(resource->layers.count, 3);
    EXPECT_STREQ(resource->layers.first->name, "Instances");
    EXPECT_STREQ(resource->layers.last->name, "Back");
    EXPECT_EQ(ElementNames(LayerNamed(resource, "assets")), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(ElementNames(LayerNamed(resource, "instances")),
              (std::vector<std::string>{"i200002", "i200001"}));
    const CLayerElement* back = LayerNamed(resource, "Back")->elements.first;
    ASSERT_EQ(back->kind, LAYER_ELEMENT_BACKGROUND);
    const LayerBackground* b = static_cast<const CLayerBackgroundElement*>(back)->background;
    EXPECT_EQ(b->blend, 0xFFFFFF);
    EXPECT_FLOAT_EQ(b->alpha, 128.0f / 255.0f);

    game->Start();
    CRoomData* running = Run_Room();
    ASSERT_NE(running, resource);
    EXPECT_EQ(ElementNames(LayerNamed(running, "Assets")), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ElementNames(LayerNamed(running, "Instances")),
              (std::vector<std::string>{"i200001", "i200002"}));
    // Copies keep their ids; placed instances stand on the layer that lists them.
    EXPECT_EQ(LayerNamed(running, "Assets")->elements.first->id,
              LayerNamed(resource, "Assets")->elements.last->id);
    CInstance* first = game->Find(200001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->layerId, 3);
    EXPECT_NE(first->instanceFlags & INSTANCE_ON_LAYER, 0u);
    EXPECT_EQ(Layer_GetInstanceLayerId(running, 200002), 3);
    // The resource's elements stay unbound.
    EXPECT_EQ(
        static_cast<CLayerInstanceElement*>(LayerNamed(resource, "Instances")->elements.first)->instance,
        nullptr);
}

// The family's 156 built-ins take consecutive places of the built-in table
// in the family's order, each with its argument count; the background's
// sprite and change names share one routine.
TEST_F(LayersTest, TheFamilyRegistersItsBuiltinsInItsOrder) {
    const char* const kOrder =
        "layer_get_id 1, layer_get_id_at_depth 1, layer_get_depth 1, layer_create 2, layer_destroy 1, "
        "layer_destroy_instances 1, layer_add_instance 2, layer_has_instance 2, layer_set_visible 2, "
        "layer_get_visible 1, layer_exists 1, layer_x 2, layer_y 2, layer_get_x 1, layer_get_y 1, "
        "layer_hspeed 2, layer_vspeed 2, layer_get_hspeed 1, layer_get_vspeed 1, layer_script_begin 2, "
        "layer_script_end 2, layer_shader 2, layer_get_script_begin 1, layer_get_script_end 1, "
        "layer_get_shader 1, layer_set_target_room 1, layer_get_target_room 0, "
        "layer_reset_target_room 0, layer_get_all 0, layer_get_all_elements 1, layer_get_name 1, "
        "layer_depth 2, layer_get_element_layer 1, layer_get_element_type 1, layer_element_move 2, "
        "layer_force_draw_depth 2, layer_is_draw_depth_forced 0, layer_get_forced_depth 0, "
        "layer_background_get_id 1, layer_background_exists 2, layer_background_create 2, "
        "layer_background_destroy 1, layer_background_visible 2, layer_background_htiled 2, "
        "layer_background_vtiled 2, layer_background_xscale 2, layer_background_yscale 2, "
        "layer_background_stretch 2, layer_background_blend 2, layer_background_alpha 2, "
        "layer_background_index 2, layer_background_speed 2, layer_background_sprite 2, "
        "layer_background_change 2, layer_background_get_visible 1, layer_background_get_sprite 1, "
        "layer_background_get_htiled 1, layer_background_get_vtiled 1, layer_background_get_xscale 1, "
        "layer_background_get_yscale 1, layer_background_get_stretch 1, layer_background_get_blend 1, "
        "layer_background_get_alpha 1, layer_background_get_index 1, layer_background_get_speed 1, "
        "layer_sprite_get_id 2, layer_sprite_exists 2, layer_sprite_create 4, layer_sprite_destroy 1, "
        "layer_sprite_change 2, layer_sprite_index 2, layer_sprite_speed 2, layer_sprite_xscale 2, "
        "layer_sprite_yscale 2, layer_sprite_angle 2, layer_sprite_blend 2, layer_sprite_alpha 2, "
        "layer_sprite_x 2, layer_sprite_y 2, layer_sprite_get_sprite 1, layer_sprite_get_index 1, "
        "layer_sprite_get_speed 1, layer_sprite_get_xscale 1, layer_sprite_get_yscale 1, "
        "layer_sprite_get_angle 1, layer_sprite_get_blend 1, layer_sprite_get_alpha 1, "
        "layer_sprite_get_x 1, layer_sprite_get_y 1, instance_activate_layer 1, "
        "instance_deactivate_layer 1, layer_tilemap_get_id 1, layer_tilemap_exists 2, "
        "layer_tilemap_create 6, layer_tilemap_destroy 1, tilemap_tileset 2, tilemap_x 2, tilemap_y 2, "
        "tilemap_set 4, tilemap_set_at_pixel 4, tileset_get_texture 1, tileset_get_uvs 1, "
        "tileset_get_name 1, tilemap_get_tileset 1, tilemap_get_tile_width 1, "
        "tilemap_get_tile_height 1, tilemap_get_width 1, tilemap_get_height 1, tilemap_set_width 2, "
        "tilemap_set_height 2, tilemap_get_x 1, tilemap_get_y 1, tilemap_get 3, tilemap_get_at_pixel 3, "
        "tilemap_get_cell_x_at_pixel 3, tilemap_get_cell_y_at_pixel 3, tilemap_clear 2, draw_tilemap 3, "
        "draw_tile 5, tilemap_set_global_mask 1, tilemap_get_global_mask 0, tilemap_set_mask 2, "
        "tilemap_get_mask 1, tilemap_get_frame 1, tile_set_empty 1, tile_set_index 2, tile_set_flip 2, "
        "tile_set_mirror 2, tile_set_rotate 2, tile_get_empty 1, tile_get_index 1, tile_get_flip 1, "
        "tile_get_mirror 1, tile_get_rotate 1, layer_tile_exists 2, layer_tile_create 8, "
        "layer_tile_destroy 1, layer_tile_change 2, layer_tile_xscale 2, layer_tile_yscale 2, "
        "layer_tile_blend 2, layer_tile_alpha 2, layer_tile_x 2, layer_tile_y 2, layer_tile_region 5, "
        "layer_tile_visible 2, layer_tile_get_sprite 1, layer_tile_get_xscale 1, "
        "layer_tile_get_yscale 1, layer_tile_get_blend 1, layer_tile_get_alpha 1, layer_tile_get_x 1, "
        "layer_tile_get_y 1, layer_tile_get_region 1, layer_tile_get_visible 1, "
        "layer_instance_get_instance 1";
    std::istringstream in(kOrder);
    std::string name, count;
    int32_t first = -1, i = 0;
    while (in >> name >> count) {
        if (!count.empty() && count.back() == ',') count.pop_back();
        SCOPED_TRACE(name);
        const int32_t index = Builtin_FindByName(name.c_str());
        if (first < 0) first = index;
        EXPECT_EQ(index, first + i++);
        BuiltinFunction* entry = Builtin_Entry(index);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->argumentCount, std::stoi(count));
    }
    EXPECT_EQ(i, 156);
    EXPECT_EQ(Builtin_Entry(Builtin_FindByName("layer_background_sprite"))->callback,
              Builtin_Entry(Builtin_FindByName("layer_background_change"))->callback);
}

// A placed instance stands on the layer that lists it before it joins the
// room's instance list, so the list is sorted by the layer's depth: both
// instances are at depth 0 and keep their placement order.
TEST_F(LayersTest, PlacedInstancesAreSortedAtTheirLayersDepth) {
    const int32_t deep = game->Object("oDeep");
    const int32_t near = game->Object("oNear");
    Object_Find(deep)->depth = 10;
    Object_Find(near)->depth = -10;
    roomstest::RoomSpec spec;
    spec.instances = {{.x = 1, .y = 2, .object = deep, .id = 200001},
                      {.x = 3, .y = 4, .object = near, .id = 200002}};
    LoadRoom(spec, {{.name = "Instances", .id = 3, .type = 2, .depth = 0, .instances = {200001, 200002}}});
    game->Start();
    std::vector<int32_t> order;
    for (CInstance* in = Run_Room()->instances.first; in != nullptr; in = in->depthNext) {
        order.push_back(in->id);
        EXPECT_EQ(in->depth, 0.0f) << in->id;
        EXPECT_EQ(in->sortDepth, 0.0f) << in->id;
    }
    EXPECT_EQ(order, (std::vector<int32_t>{200001, 200002}));
}

// Placed instances that no layer lists stay off the layers while the room
// is copied; the room's start then puts every instance of the id table on
// a layer in the table's order, where 100352 (the first bucket) comes
// before 100351 (the last): its dynamic layer is made first.
TEST_F(LayersTest, UnlistedPlacedInstancesGetTheirLayersWhenTheRoomBindsThem) {
    const int32_t at30 = game->Object("oAt30");
    const int32_t at40 = game->Object("oAt40");
    Object_Find(at30)->depth = 30;
    Object_Find(at40)->depth = 40;
    roomstest::RoomSpec spec;
    spec.instances = {{.x = 1, .y = 2, .object = at30, .id = 100351},
                      {.x = 3, .y = 4, .object = at40, .id = 100352}};
    LoadRoom(spec, {{.name = "Back", .id = 9, .type = 0, .depth = 100}});
    game->Start();
    CRoomLayer* layer30 = Layer_FindAtDepth(Run_Room(), 30, true);
    CRoomLayer* layer40 = Layer_FindAtDepth(Run_Room(), 40, true);
    ASSERT_NE(layer30, nullptr);
    ASSERT_NE(layer40, nullptr);
    EXPECT_EQ(layer40->id, 10);
    EXPECT_EQ(layer30->id, 11);
    EXPECT_EQ(game->Find(100351)->layerId, 11);
}

// Instances stand on layers under the version-2 runtime only: in a game of
// the older runtime a persistent instance carried into the next room leaves
// it without layers, so the room draws and sends its draw events without.
TEST_F(LayersTest, OnTheOlderRuntimeACarriedInstanceStaysOffTheLayers) {
    struct Older {
        bool saved = g_GameData.version2Runtime;
        Older() { g_GameData.version2Runtime = false; }
        ~Older() { g_GameData.version2Runtime = saved; }
    } older;
    const int32_t hero = game->Object("oHero", -1, true);
    const int32_t r0 = game->Room("r0");
    const int32_t r1 = game->Room("r1");
    const int32_t id = game->Place(r0, hero, 0, 0);
    game->Start();
    g_PendingRoom = r1;
    ASSERT_TRUE(game->Frame());
    ASSERT_EQ(Room_Current(), r1);
    EXPECT_EQ(Run_Room()->layers.count, 0);
    ASSERT_NE(game->Find(id), nullptr);
    EXPECT_EQ(game->Find(id)->layerId, -1);
    EXPECT_EQ(game->Find(id)->instanceFlags & INSTANCE_ON_LAYER, 0u);
}

TEST_F(LayersTest, RefusesALayerListThatDoesNotFitTheImage) {
    roomstest::ImageWriter w;
    const uint32_t at = layerstest::WriteLayeredRoom(
        w, roomstest::RoomSpec{},
        {{.name = "T", .id = 1, .type = 4, .width = 100000, .height = 100000, .cells = {1, 2}}});
    CRoomData room;
    std::string error;
    EXPECT_FALSE(room.LoadFromData(at, w.Image(), 17, &error));
    EXPECT_NE(error.find("room tile layer"), std::string::npos) << error;
    EXPECT_EQ(room.layers.count, 0);
}

TEST_F(LayersTest, InstanceAtAFractionalDepthLandsOnTheDynamicLayerOfItsWholeDepth) {
    const int32_t object = game->Object("oThing");
    game->Room("r0");
    game->Start();
    CRoomData* room = Run_Room();
    CInstance* a = Instance_CreateDepth(object, 0, 0, 100.7f);
    ASSERT_NE(a, nullptr);
    CRoomLayer* layer = Layer_FindById(room, a->layerId);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->dynamic);
    EXPECT_EQ(layer->depth, 100);
    EXPECT_EQ(a->depth, 100.0f);
    // A second instance of that depth shares the layer; dynamic layers are not listed.
    CInstance* b = Instance_CreateDepth(object, 0, 0, 100.2f);
    EXPECT_EQ(b->layerId, a->layerId);
    EXPECT_EQ(layer->elements.count, 2);
    EXPECT_TRUE(ArrayOf(Call("layer_get_all", {})).empty());
    EXPECT_EQ(ArrayOf(Call("layer_get_id_at_depth", {Real(100)})), std::vector<double>{-1});
}

TEST_F(LayersTest, ASingleInstanceDynamicLayerMovesWithItsInstance) {
    const int32_t object = game->Object("oThing");
    game->Room("r0");
    game->Start();
    CRoomData* room = Run_Room();
    CInstance* a = Instance_CreateDepth(object, 0, 0, 100);
    const int32_t first = a->layerId;
    a->depth = 110;
    Layer_UpdateInstanceDepth(room, a);
    EXPECT_EQ(a->layerId, first); // the layer itself moved
    EXPECT_EQ(Layer_FindById(room, first)->depth, 110);
    a->depth = 130; // too far: the instance moves, the emptied layer goes
    Layer_UpdateInstanceDepth(room, a);
    EXPECT_NE(a->layerId, first);
    EXPECT_EQ(Layer_FindById(room, first), nullptr);
    EXPECT_EQ(Layer_FindById(room, a->layerId)->depth, 130);
    EXPECT_EQ(room->layers.count, 1);

    // With a second instance on it the layer stays and the instance leaves.
    CInstance* b = Instance_CreateDepth(object, 0, 0, 130);
    const int32_t shared = b->layerId;
    b->depth = 135;
    Layer_UpdateInstanceDepth(room, b);
    EXPECT_NE(b->layerId, shared);
    EXPECT_EQ(Layer_FindById(room, shared)->elements.count, 1);
}

TEST_F(LayersTest, AddingAnInstanceTwiceReportsAndChangesNothing) {
    const int32_t object = game->Object("oThing");
    game->Room("r0");
    game->Start();
    CRoomData* room = Run_Room();
    CInstance* a = Instance_CreateDepth(object, 0, 0, 5);
    CRoomLayer* layer = Layer_FindById(room, a->layerId);
    a->instanceFlags &= ~INSTANCE_ON_LAYER; // as if it had lost track of its layer
    Layer_AddInstanceToLayer(room, layer, a);
    EXPECT_NE(console.text.find("Attempting to add instance " + std::to_string(a->id) + " multiple times"),
              std::string::npos);
    EXPECT_EQ(layer->elements.count, 1);
    a->instanceFlags |= INSTANCE_ON_LAYER;
}

TEST_F(LayersTest, DestroyingALayerDestroysItsInstancesOnce) {
    const int32_t object = game->Object("oThing");
    int destroyed = 0;
    game->On(object, 1, 0, [&](CInstance*, CInstance*) { ++destroyed; });
    game->Room("r0");
    game->Start();
    const double id = CallReal("layer_create", {Real(10), Str("Walls")});
    ASSERT_NE(Instance_CreateLayer(object, 0, 0, static_cast<int32_t>(id)), nullptr);
    EXPECT_EQ(Layer_FindById(Run_Room(), static_cast<int32_t>(id))->elements.count, 1);
    Call("layer_destroy", {Str("walls")});
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(Layer_FindById(Run_Room(), static_cast<int32_t>(id)));
    Call("layer_destroy", {Real(id)});
    EXPECT_NE(console.text.find("layer_destroy() - layer not found in current room\n"), std::string::npos);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(LayersTest, LayerGetIdIgnoresCaseAndTakesNamesOnly) {
    const int32_t r =
        LoadRoom(roomstest::RoomSpec{}, {
                                            {.name = "Tiles_Main", .id = 12, .type = 0, .depth = 20},
                                            {.name = "TILES_MAIN", .id = 13, .type = 0, .depth = -5},
                                            {.name = "12", .id = 4, .type = 0, .depth = 30},
                                        });
    (void)r;
    game->Start();
    EXPECT_EQ(CallReal("layer_get_id", {Str("tiles_main")}), 13); // the lower depth comes first
    EXPECT_EQ(CallReal("layer_get_id", {Real(12)}), 4);           // a number is a name here
    EXPECT_EQ(CallReal("layer_get_id", {Str("nothing")}), -1);
    EXPECT_EQ(CallReal("layer_exists", {Real(12)}), 1); // ...and an id there
    EXPECT_EQ(CallText("layer_get_name", {Real(12)}), "Tiles_Main");
    EXPECT_EQ(CallReal("layer_get_depth", {Real(99)}), -1);
    EXPECT_NE(console.text.find("layer_get_depth() - layer not found in current room\n"), std::string::npos);
    EXPECT_EQ(CallReal("layer_get_x", {Real(99)}), 0);
    EXPECT_EQ(layerstest::CallShowing("layer_get_id", {}).text, "layer_get_id() - wrong number of arguments");
}

// A wrong argument count in the layer family shows the member's own text as
// it stands, not framed as a script error with its call stack, leaves the
// process exit code alone and answers the member's preset.
TEST_F(LayersTest, AWrongArgumentCountShowsTheMembersTextAndLeavesTheExitCode) {
    game->Room("r0");
    game->Start();
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        const char* text;
        double preset;
    };
    const Case cases[] = {
        {"layer_x", {Str("a")}, "layer_x() - wrong number of arguments", -1},
        {"layer_get_x", {}, "layer_get_x() - wrong number of arguments", 0},
        {"layer_create", {}, "layer_create() - must have at least 1 argument", -1},
        {"layer_background_change", {Real(0)}, "layer_background_sprite() - wrong number of arguments", -1},
        {"layer_sprite_create",
         {Str("a"), Real(0), Real(0)},
         "layer_sprite_create() - wrong number of arguments",
         -1},
        {"instance_activate_layer", {}, "instance_activate_layer() - wrong number of arguments", 0},
        {"layer_instance_get_instance", {}, "layer_instance_get_instance() - wrong number of arguments", -4},
        {"layer_destroy_instances", {}, "layer_destroy_instances() - takes one argument", -1},
        {"draw_tile", {Real(0)}, "draw_tile() - wrong number of arguments", -1},
        {"tilemap_get", {Real(0)}, "tilemap_get() - wrong number of arguments", -1},
        {"layer_tile_exists", {}, "layer_tile_exists() - takes one or two parameters", 0},
    };
    const int savedExitCode = Process_ExitCode();
    for (const Case& c : cases) {
        Process_SetExitCode(0);
        const layerstest::ShownError shown = layerstest::CallShowing(c.name, c.args);
        EXPECT_EQ(shown.text, c.text) << c.name;
        EXPECT_EQ(Process_ExitCode(), 0) << c.name;
        EXPECT_EQ(shown.result.Kind(), VALUE_REAL) << c.name;
        EXPECT_EQ(shown.result.real, c.preset) << c.name;
    }
    Process_SetExitCode(savedExitCode);
}

TEST_F(LayersTest, ATargetRoomEditChangesTheResourceNotTheRunningRoom) {
    const int32_t r0 = LoadRoom(roomstest::RoomSpec{}, {{.name = "Fg", .id = 1, .type = 0, .depth = 0}});
    game->Start();
    Call("layer_set_target_room", {Real(r0)});
    EXPECT_EQ(CallReal("layer_get_target_room", {}), r0);
    Call("layer_set_visible", {Str("fg"), Real(0)});
    Call("layer_x", {Str("fg"), Real(32)});
    EXPECT_FALSE(Layer_FindById(game->RoomResource(r0), 1)->visible);
    EXPECT_TRUE(Layer_FindById(Run_Room(), 1)->visible);
    EXPECT_EQ(Layer_FindById(Run_Room(), 1)->x, 0.0f);
    Call("layer_reset_target_room", {});
    EXPECT_EQ(CallReal("layer_get_target_room", {}), -1);
    EXPECT_EQ(CallReal("layer_get_visible", {Str("fg")}), 1);
    // An index with no room acts on the running room.
    Call("layer_set_target_room", {Real(42)});
    Call("layer_set_visible", {Str("fg"), Real(0)});
    EXPECT_FALSE(Layer_FindById(Run_Room(), 1)->visible);
    Call("layer_reset_target_room", {});
}

// An element of a target room's record names an instance by its id only:
// destroying the record's instances leaves the running room's instance of
// that id (deactivated, so not destroyed) on its own layer.
TEST_F(LayersTest, ATargetRoomsInstanceElementsLeaveTheRunningInstanceOnItsLayer) {
    const int32_t object = game->Object("oThing");
    const int32_t r0 = LoadRoom(roomstest::RoomSpec{}, {{.name = "Fg", .id = 1, .type = 0, .depth = 0}});
    game->Start();
    CInstance* a = Instance_CreateLayer(object, 0, 0, 1);
    ASSERT_NE(a, nullptr);
    const int32_t layer = a->layerId;
    Instance_SetDeactivated(a, true);
    Call("layer_set_target_room", {Real(r0)});
    Call("layer_add_instance", {Str("fg"), Real(a->id)});
    Call("layer_destroy_instances", {Str("fg")});
    Call("layer_reset_target_room", {});
    EXPECT_EQ(a->layerId, layer);
    EXPECT_NE(a->instanceFlags & INSTANCE_ON_LAYER, 0u);
    Instance_SetDeactivated(a, false);
    EXPECT_EQ(CallReal("layer_has_instance", {Str("fg"), Real(a->id)}), 1);
}

TEST_F(LayersTest, LayerIdsContinueAcrossRooms) {
    LoadRoom(roomstest::RoomSpec{}, {{.name = "A", .id = 50, .type = 0, .depth = 0}});
    LoadRoom(roomstest::RoomSpec{}, {{.name = "B", .id = 30, .type = 0, .depth = 0}});
    game->Start();
    EXPECT_EQ(CallReal("layer_create", {Real(100)}), 51);
    EXPECT_EQ(CallText("layer_get_name", {Real(51)}), "_layer_33");
    Room_End(false);
    Room_Start(1, false);
    EXPECT_EQ(CallReal("layer_create", {Real(100), Str("Named")}), 52);
    EXPECT_EQ(CallReal("layer_get_id", {Str("named")}), 52);
    // A layer of equal depth goes after those already there.
    CRoomData* room = Run_Room();
    EXPECT_STREQ(room->layers.first->name, "B");
    CallReal("layer_create", {Real(0), Str("Second")});
    EXPECT_STREQ(room->layers.first->next->name, "Second");
}

TEST_F(LayersTest, LayerDepthMovesTheLayerAndItsInstances) {
    const int32_t object = game->Object("oThing");
    game->Room("r0");
    game->Start();
    const double low = CallReal("layer_create", {Real(10), Str("Low")});
    CallReal("layer_create", {Real(20), Str("High")});
    CInstance* a = Instance_CreateLayer(object, 0, 0, static_cast<int32_t>(low));
    Call("layer_depth", {Str("low"), Real(30)});
    CRoomData* room = Run_Room();
    EXPECT_STREQ(room->layers.last->name, "Low");
    EXPECT_EQ(a->depth, 30.0f);
    EXPECT_EQ(a->layerId, static_cast<int32_t>(low));
    game->Frame(); // the deferred depth change keeps it on its layer
    EXPECT_EQ(a->layerId, static_cast<int32_t>(low));
    EXPECT_EQ(ArrayOf(Call("layer_get_all_elements", {Real(low)})).size(), 1u);
    EXPECT_EQ(
        CallReal("layer_get_element_type", {Real(ArrayOf(Call("layer_get_all_elements", {Real(low)}))[0])}),
        2);
}

TEST_F(LayersTest, ForcedDrawDepthIsClampedAndKeptWhenOff) {
    Call("layer_force_draw_depth", {Real(1), Real(20000)});
    EXPECT_EQ(CallReal("layer_get_forced_depth", {}), 16000);
    EXPECT_EQ(CallReal("layer_is_draw_depth_forced", {}), 1);
    Call("layer_force_draw_depth", {Real(0), Real(50)});
    EXPECT_EQ(CallReal("layer_is_draw_depth_forced", {}), 0);
    EXPECT_EQ(CallReal("layer_get_forced_depth", {}), 50);
    Layer_DepthForced() = false;
    Layer_ForcedDepth() = 0;
}

TEST_F(LayersTest, LayersScrollEachStep) {
    LoadRoom(roomstest::RoomSpec{}, {{.name = "Sky", .id = 1, .type = 0, .depth = 0}});
    game->Start();
    Call("layer_hspeed", {Str("sky"), Real(1.5)});
    Call("layer_vspeed", {Str("sky"), Real(-2)});
    game->Frames(2);
    EXPECT_EQ(CallReal("layer_get_x", {Str("sky")}), 3.0);
    EXPECT_EQ(CallReal("layer_get_y", {Str("sky")}), -4.0);
}

TEST_F(LayersTest, PersistentInstancesKeepTheirLayerNameAcrossRooms) {
    const int32_t object = game->Object("oHero", -1, true);
    game->Room("r0");
    LoadRoom(roomstest::RoomSpec{}, {{.name = "hud", .id = 40, .type = 0, .depth = -50}});
    game->Start();
    const double named = CallReal("layer_create", {Real(7), Str("HUD")});
    CInstance* onNamed = Instance_CreateLayer(object, 0, 0, static_cast<int32_t>(named));
    CInstance* onDynamic = Instance_CreateDepth(object, 0, 0, 33.5f);
    const int32_t a = onNamed->id, b = onDynamic->id;
    Room_End(false);
    Room_Start(1, false);
    CRoomData* room = Run_Room();
    // The next room's own "hud" layer takes the first; the second lands on
    // the dynamic layer of its depth.
    EXPECT_EQ(game->Find(a)->layerId, 40);
    EXPECT_EQ(game->Find(a)->depth, -50.0f);
    CRoomLayer* dynamic = Layer_FindById(room, game->Find(b)->layerId);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->dynamic);
    EXPECT_EQ(dynamic->depth, 33);
    // Carrying them in used no layer id on the way: the ids go on from
    // the first room's last (HUD 41, its dynamic layer 42).
    EXPECT_EQ(dynamic->id, 43);
    EXPECT_EQ(CallReal("layer_create", {Real(0)}), 44);
}

// The instance's built-in variable `layer` in the running room: its own
// layer's id, -1 on a layer the runner made for a depth; a write moves the
// instance to the named layer, or takes it off every layer when no layer
// has that id.
TEST_F(LayersTest, TheLayerVariableReadsAndMovesAnInstancesLayer) {
    const int32_t object = game->Object("oThing");
    roomstest::RoomSpec spec;
    spec.instances = {{.x = 1, .y = 2, .object = object, .id = 200001}};
    LoadRoom(spec, {{.name = "Front", .id = 3, .type = 2, .depth = 0, .instances = {200001}},
                    {.name = "Back", .id = 5, .type = 2, .depth = 10}});
    game->Start();
    CRoomData* room = Run_Room();
    CInstance* in = game->Find(200001);
    ASSERT_NE(in, nullptr);
    const int32_t layer = BuiltinVar_Find("layer");
    auto read = [&](CInstance* of) {
        ScriptValue out;
        Instance_GetVariable(of, layer, ARRAY_INDEX_NONE, &out);
        return out.real;
    };
    auto write = [&](double id) {
        const ScriptValue v = Real(id);
        Instance_SetVariable(in, layer, ARRAY_INDEX_NONE, &v);
    };
    EXPECT_EQ(read(in), 3.0);

    write(5.7);
    EXPECT_EQ(read(in), 5.0);
    EXPECT_EQ(Layer_GetInstanceLayerId(room, 200001), 5);
    EXPECT_EQ(in->depth, 10.0f) << "the instance takes its new layer's depth";
    EXPECT_TRUE(ElementNames(LayerNamed(room, "Front")).empty());

    write(99);
    EXPECT_EQ(read(in), -1.0);
    EXPECT_EQ(in->layerId, 99) << "the id is kept";
    EXPECT_EQ(in->instanceFlags & INSTANCE_ON_LAYER, 0u);
    EXPECT_TRUE(ElementNames(LayerNamed(room, "Back")).empty());

    CInstance* onDynamic = Instance_CreateDepth(object, 0, 0, 40);
    ASSERT_NE(Layer_FindById(room, onDynamic->layerId), nullptr);
    EXPECT_EQ(read(onDynamic), -1.0);
}
