// The layer element built-ins: background, sprite and tile elements through
// their built-ins (defaults, kinds, signed and unsigned blends, destruction
// of any kind by id) and the layer instance built-ins.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/LayersTestSupport.h"
#include "support/ResourceSweep.h"

using builtintest::Call;
using builtintest::CallReal;
using layerstest::CallShowing;
using layerstest::LayersTest;
using valuetest::Real;
using valuetest::Str;

namespace {

// Calls the layer element built-ins by their script names and checks the answers, the error texts
// and the state of the room's layers. The LayerElements tests build a game through the fixture,
// start it and then act on layers made by layer_create. The ElementInUse test at the end takes
// another path: a table of cases, each of which sets up a game and returns a check, goes to
// sweep::RunCases. Those cases destroy or move elements from within events, where the layer may be
// in the middle of being drawn.
class LayerElements : public LayersTest {
protected:
    // The room is added before Start so that layer_create has a running room to work on. Tests
    // that call this refer to the layer by the name "Assets".
    void StartEmpty() {
        game->Room("r0");
        game->Start();
        Call("layer_create", {Real(0), Str("Assets")});
    }
};

TEST_F(LayerElements, BackgroundElementsKeepTheirRecordAndAnswerDefaultsWhenMissing) {
    StartEmpty();
    const double bg = CallReal("layer_background_create", {Str("Assets"), Real(7)});
    ASSERT_GE(bg, 0);
    // Made by the built-in it has no name, so the layer's name never finds it.
    EXPECT_EQ(CallReal("layer_background_get_id", {Str("Assets")}), -1);
    EXPECT_EQ(CallReal("layer_background_exists", {Str("Assets"), Real(bg)}), 1);
    EXPECT_EQ(CallReal("layer_background_get_blend", {Real(bg)}), -1); // 0xFFFFFFFF read signed
    EXPECT_EQ(CallReal("layer_background_get_sprite", {Real(bg)}), 7);
    EXPECT_EQ(CallReal("layer_background_get_speed", {Real(bg)}), 1);
    Call("layer_background_change", {Real(bg), Real(9)});
    Call("layer_background_alpha", {Real(bg), Real(0.25)});
    Call("layer_background_htiled", {Real(bg), Real(1)});
    EXPECT_EQ(CallReal("layer_background_get_sprite", {Real(bg)}), 9);
    EXPECT_EQ(CallReal("layer_background_get_alpha", {Real(bg)}), 0.25);
    EXPECT_EQ(CallReal("layer_background_get_htiled", {Real(bg)}), 1);

    struct Missing {
        const char* name;
        double value;
    };
    // No element has the id 4242, so each getter must fall back on its own answer. That answer is
    // not always what a new element holds: layer_sprite_get_index gives -1 here but 0 for a newly
    // created sprite element.
    for (const Missing& m : {Missing{"layer_background_get_visible", 1}, Missing{"layer_background_get_alpha", 0},
                             Missing{"layer_background_get_index", -1}, Missing{"layer_background_get_xscale", 1},
                             Missing{"layer_sprite_get_xscale", 1}, Missing{"layer_sprite_get_index", -1}})
        EXPECT_EQ(CallReal(m.name, {Real(4242)}), m.value) << m.name;

    // A sprite element's id: the background setters leave it alone, the
    // background destroy removes it.
    const double sp = CallReal("layer_sprite_create", {Str("Assets"), Real(1), Real(2), Real(3)});
    Call("layer_background_alpha", {Real(sp), Real(0.5)});
    EXPECT_EQ(CallReal("layer_sprite_get_alpha", {Real(sp)}), 1);
    Call("layer_background_destroy", {Real(sp)});
    EXPECT_EQ(CallReal("layer_sprite_exists", {Str("Assets"), Real(sp)}), 0);

    EXPECT_EQ(CallShowing("layer_background_sprite", {Real(bg)}).text,
              "layer_background_sprite() - wrong number of arguments");
}

TEST_F(LayerElements, ASpriteElementStartsFromItsDefaultsEvenFromAUsedPoolRecord) {
    StartEmpty();
    const double first = CallReal("layer_sprite_create", {Str("Assets"), Real(1), Real(2), Real(3)});
    // For xscale, angle, alpha and speed, 0.5 differs from the starting values 1, 0, 1 and 1
    // checked below. If the next create takes over the destroyed element's record without
    // resetting it, the old 0.5 shows up.
    for (const char* setter : {"layer_sprite_xscale", "layer_sprite_angle", "layer_sprite_alpha", "layer_sprite_index",
                               "layer_sprite_speed"})
        Call(setter, {Real(first), Real(0.5)});
    Call("layer_sprite_destroy", {Real(first)});
    const double again = CallReal("layer_sprite_create", {Str("Assets"), Real(10), Real(20), Real(3)});
    EXPECT_EQ(CallReal("layer_sprite_get_xscale", {Real(again)}), 1);
    EXPECT_EQ(CallReal("layer_sprite_get_angle", {Real(again)}), 0);
    EXPECT_EQ(CallReal("layer_sprite_get_alpha", {Real(again)}), 1);
    EXPECT_EQ(CallReal("layer_sprite_get_index", {Real(again)}), 0);
    EXPECT_EQ(CallReal("layer_sprite_get_speed", {Real(again)}), 1);
    EXPECT_EQ(CallReal("layer_sprite_get_x", {Real(again)}), 10);
    // These are the same bits, 0xFFFFFFFF, that layer_background_get_blend answers as -1, so the
    // two getters cannot share one conversion.
    EXPECT_EQ(CallReal("layer_sprite_get_blend", {Real(again)}), 4294967295.0); // unsigned
    Call("layer_sprite_blend", {Real(again), Real(255)});
    EXPECT_EQ(CallReal("layer_sprite_get_blend", {Real(again)}), 255);

    const auto wrong = CallShowing("layer_sprite_create", {Str("Assets"), Real(1), Real(2)});
    EXPECT_EQ(wrong.text, "layer_sprite_create() - wrong number of arguments");
    // Besides showing the error, the call must return -1, which a script can tell apart from a
    // real element id.
    EXPECT_EQ(wrong.result.real, -1);
}

TEST_F(LayerElements, TileElementsByIdAndByLayer) {
    StartEmpty();
    const double tile = CallReal("layer_tile_create",
                                 {Str("Assets"), Real(4), Real(5), Real(2), Real(0), Real(0), Real(8), Real(8)});
    const double sp = CallReal("layer_sprite_create", {Str("Assets"), Real(1), Real(2), Real(3)});
    EXPECT_EQ(CallReal("layer_tile_exists", {Real(sp)}), 1);               // any kind by id alone
    EXPECT_EQ(CallReal("layer_tile_exists", {Str("Assets"), Real(sp)}), 0); // kind checked with a layer
    EXPECT_EQ(CallReal("layer_tile_exists", {Str("Assets"), Real(tile)}), 1);
    Call("layer_tile_visible", {Real(tile), Real(0)});
    EXPECT_EQ(CallReal("layer_tile_get_visible", {Real(tile)}), 0);
    // A fraction counts as visible: 0.3 must be neither cut down to 0 nor measured against one
    // half.
    Call("layer_tile_visible", {Real(tile), Real(0.3)});
    EXPECT_EQ(CallReal("layer_tile_get_visible", {Real(tile)}), 1);
    Call("layer_tile_blend", {Real(tile), Real(16777215)});
    EXPECT_EQ(CallReal("layer_tile_get_blend", {Real(tile)}), 16777215);
    // The id belongs to a sprite element, so the tile setter answers -1 and must not write 99. The
    // next line confirms that the sprite's x is still 1.
    EXPECT_EQ(CallReal("layer_tile_x", {Real(sp), Real(99)}), -1);
    EXPECT_EQ(CallReal("layer_sprite_get_x", {Real(sp)}), 1);
    Call("layer_tile_region", {Real(tile), Real(1), Real(2), Real(3), Real(4)});
    const ScriptValue region = Call("layer_tile_get_region", {Real(tile)});
    EXPECT_EQ(region.Kind(), VALUE_ARRAY);
    // The texts are compared whole. This built-in's message has quotation marks round its name,
    // while the layer_tile_exists message below has none.
    EXPECT_EQ(CallShowing("layer_tile_x", {Real(tile)}).text,
              "\"layer_tile_x\"() - wrong number of arguments");
    EXPECT_EQ(CallShowing("layer_tile_exists", {}).text, "layer_tile_exists() - takes one or two parameters");
}

TEST_F(LayerElements, LayerInstancesAreDeactivatedAskedForAndDestroyedTogether) {
    const int32_t parent = game->Object("oParent");
    const int32_t child = game->Object("oChild", parent);
    const int32_t other = game->Object("oOther");
    int destroyed = 0;
    // Only oChild gets this handler, so the counter covers instances a and b and would not notice
    // c being destroyed.
    game->On(child, 1, 0, [&](CInstance*, CInstance*) { ++destroyed; });
    const int32_t r = game->Room("r0");
    const int32_t a = game->Place(r, child, 0, 0);
    const int32_t b = game->Place(r, child, 0, 0);
    const int32_t c = game->Place(r, other, 0, 0);
    game->Start();
    Call("layer_create", {Real(50), Str("Group")});
    Call("layer_create", {Real(60), Str("Elsewhere")});
    Call("layer_add_instance", {Str("Group"), Real(a)});
    Call("layer_add_instance", {Str("Group"), Real(b)});
    Call("layer_add_instance", {Str("Elsewhere"), Real(c)});
    Call("layer_background_create", {Str("Group"), Real(-1)});

    // The number may be an object or an instance. The layer holds only oChild instances, so asking
    // for oParent succeeds because the check follows the object's ancestors.
    EXPECT_EQ(CallReal("layer_has_instance", {Str("Group"), Real(parent)}), 1); // through the parent
    EXPECT_EQ(CallReal("layer_has_instance", {Str("Group"), Real(other)}), -1);
    EXPECT_EQ(CallReal("layer_has_instance", {Str("Group"), Real(c)}), -1);
    // An id that matches nothing gives the same -1 as an instance on another layer; the console
    // line checked next is what tells the two apart.
    EXPECT_EQ(CallReal("layer_has_instance", {Str("Group"), Real(999999)}), -1);
    EXPECT_NE(console.text.find("layer_has_instance() - could not find specified instance\n"), std::string::npos);

    Call("instance_deactivate_layer", {Str("Group")});
    EXPECT_NE(game->Find(a)->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(game->Find(b)->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    // Instance c stands on "Elsewhere", so its flag must stay clear when "Group" is deactivated.
    EXPECT_EQ(game->Find(c)->instanceFlags & INSTANCE_DEACTIVATED, 0u);
    Call("instance_activate_layer", {Str("Group")});
    EXPECT_EQ(game->Find(a)->instanceFlags & INSTANCE_DEACTIVATED, 0u);

    Call("layer_destroy_instances", {Str("Group")});
    EXPECT_EQ(destroyed, 2);
    CRoomLayer* group = Layer_FindByName(Run_Room(), "Group");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->elements.count, 1); // the background stays
    EXPECT_EQ(group->elements.first->kind, static_cast<uint32_t>(LAYER_ELEMENT_BACKGROUND));
    // The remaining element is a background, so there is no instance to name and the answer is -4.
    EXPECT_EQ(CallReal("layer_instance_get_instance", {Real(group->elements.first->id)}), -4);
}

// layer_destroy_instances takes the element it goes on with once the
// removal's Destroy and Clean Up events have run: after the layer's first
// element, the layer's new first element; after an element behind the
// others, what now follows the last element it kept. The layer "Group"
// holds C, B, a background and A (A was deactivated and is active again in
// this phase, so its element still stands at the tail); one instance's
// Destroy event acts on the layer, and the log shows every Destroy event in
// the order the events ran.
TEST_F(LayerElements, DestroyingALayersInstancesGoesOnFromTheLayerAsTheDestroyEventsLeftIt) {
    // The four Place calls below hand out ids from 100001 upwards in order, giving A, B, C and D.
    // The next id, 100005, goes to the instance that the first row's event creates.
    constexpr int32_t kA = 100001, kB = 100002, kC = 100003, kD = 100004, kMade = 100005;
    // One scenario: the actor's Destroy event runs act once, and the remaining fields hold the
    // expected event log and the elements left on each layer.
    struct Row {
        const char* name;
        int32_t actor;                                // whose Destroy event acts
        std::function<void(int32_t object)> act;      // run once, in that event
        std::vector<std::string> destroyed;           // Destroy events in order
        std::vector<std::string> group, elsewhere;    // the layers afterwards
    };
    // These two helpers spell ids the way the log and ElementNames do, for example
    // "destroy:100003" and "i100003".
    auto id = [](int32_t n) { return "destroy:" + std::to_string(n); };
    auto element = [](int32_t n) { return "i" + std::to_string(n); };
    // The untouched order is C, B, background, A. When C's event moves B away, the walk goes on to
    // A, and B ends up ahead of D on "Elsewhere". When C's event destroys B itself, B must be
    // logged once, not again by the walk. When C's event destroys the whole layer, B and A still
    // get their events, and "(none)" stands for the missing layer.
    const Row rows[] = {
        {"an instance put on the layer is destroyed too", kC,
         [](int32_t object) {
             // The new instance goes to the head of the layer, so once C is gone it is the first
             // element. That is why it is destroyed before B.
             Instance_CreateLayer(object, 0, 0, Layer_FindByName(Run_Room(), "Group")->id);
         },
         {id(kC), id(kMade), id(kB), id(kA)},
         {"#bg"},
         {element(kD)}},
        {"the next instance moved to another layer stays there, with that layer's instances", kC,
         [](int32_t) { Call("layer_add_instance", {Str("Elsewhere"), Real(kB)}); },
         {id(kC), id(kA)},
         {"#bg"},
         {element(kB), element(kD)}},
        {"the next instance destroyed by the event gets its events once", kC,
         [](int32_t) { Instance_DestroyMatching(nullptr, nullptr, kB, true); },
         {id(kC), id(kB), id(kA)},
         {"#bg"},
         {element(kD)}},
        {"the element before the last instance removed by its event", kA,
         [](int32_t) {
             // By the time A's event runs, C and B are gone and the first element is the
             // background, the one the walk had kept just before A. Removing it takes away the
             // walk's point of return and leaves the layer empty.
             CRoomLayer* group = Layer_FindByName(Run_Room(), "Group");
             Call("layer_background_destroy", {Real(group->elements.first->id)});
         },
         {id(kC), id(kB), id(kA)},
         {},
         {element(kD)}},
        {"the layer destroyed by the event", kC,
         [](int32_t) { Call("layer_destroy", {Str("Group")}); },
         {id(kC), id(kB), id(kA)},
         {"(none)"},
         {element(kD)}},
    };
    bool first = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!first) {
            // Every row needs a fresh game, because the ids must start at 100001 again. The first
            // row uses the game that the test framework has already set up.
            TearDown();
            SetUp();
        }
        first = false;
        const int32_t o = game->Object("oMember");
        std::function<void(int32_t)> pending = row.act;
        game->On(o, 1, 0, [&, o](CInstance* self, CInstance*) {
            game->Log("destroy", self);
            if (self->id != row.actor || !pending) return;
            // The action is copied and pending is cleared before the call, so a repeated event
            // cannot run it twice. The copy also keeps the callable alive while it runs.
            const std::function<void(int32_t)> act = pending;
            pending = nullptr;
            act(o);
        });
        const int32_t r = game->Room("r0");
        for (int n = 0; n < 4; ++n)
            game->Place(r, o, 0, 0);
        game->Start();
        Call("layer_create", {Real(50), Str("Group")});
        Call("layer_create", {Real(60), Str("Elsewhere")});
        // Each addition goes ahead of the earlier ones, so adding A, B, C puts C first.
        for (int32_t member : {kA, kB, kC})
            Call("layer_add_instance", {Str("Group"), Real(member)});
        Call("layer_add_instance", {Str("Elsewhere"), Real(kD)});
        const double bg = CallReal("layer_background_create", {Str("Group"), Real(-1)});
        CInstance* a = game->Find(kA);
        // The deferred work has to run while A is deactivated, since that is what leaves A's
        // element at the tail. It is not run again after the reactivation until the row ends, so A
        // is active but its element has not moved back.
        Instance_SetDeactivated(a, true);
        Runner_ApplyDeferred();
        Instance_SetDeactivated(a, false);
        CRoomLayer* group = Layer_FindByName(Run_Room(), "Group");
        ASSERT_NE(group, nullptr);
        // The starting order is asserted first, because the expected results of every row depend
        // on it.
        ASSERT_EQ(ElementNames(group),
                  (std::vector<std::string>{element(kC), element(kB), "#" + std::to_string(static_cast<int>(bg)),
                                            element(kA)}));
        // Empties the log, so the comparison below sees only what layer_destroy_instances caused.
        game->TakeLog();

        Call("layer_destroy_instances", {Str("Group")});
        EXPECT_EQ(game->TakeLog(), row.destroyed);
        // The layer is looked up again because the event may have destroyed it, and the earlier
        // pointer would then be stale.
        group = Layer_FindByName(Run_Room(), "Group");
        std::vector<std::string> left = group != nullptr ? ElementNames(group) : std::vector<std::string>{"(none)"};
        // The background's id is known only at run time, so its entry is renamed to the fixed
        // "#bg" used in the table.
        for (std::string& e : left)
            if (e == "#" + std::to_string(static_cast<int>(bg))) e = "#bg";
        EXPECT_EQ(left, row.group);
        EXPECT_EQ(ElementNames(Layer_FindByName(Run_Room(), "Elsewhere")), row.elsewhere);
        Runner_ApplyDeferred();
    }
}

// The tile drawers read their arguments first to last, so of two that hold
// no number the error names the earlier one.
TEST_F(LayerElements, TheTileDrawersReadTheirArgumentsFirstToLast) {
    StartEmpty();
    // The tilemap created next refers to tileset 2, so that entry is filled in first.
    layerstest::Tilesets()[2] = TilesetInfo{8, 8, 4, 1, 0};
    const double map =
        CallReal("layer_tilemap_create", {Str("Assets"), Real(0), Real(0), Real(2), Real(2), Real(2)});
    const ScriptValue none; // undefined holds no number
    // Arguments 3, 4 and 5 are all undefined, and the message must name 3. Reading them from last
    // to first would name 5 instead.
    const std::string tile = CallShowing("draw_tile", {Real(2), Real(1), none, none, none}).text;
    EXPECT_NE(tile.find("draw_tile argument 3 "), std::string::npos) << tile;
    // Counting starts at 1 for the map, so the first undefined argument is number 2.
    const std::string tilemap = CallShowing("draw_tilemap", {Real(map), none, none}).text;
    EXPECT_NE(tilemap.find("draw_tilemap argument 2 "), std::string::npos) << tilemap;
}

// --- elements destroyed or moved while in use -------------------------------------------

constexpr int32_t kSweepCreate = 0, kSweepDestroy = 1, kSweepDraw = 8;
// These ids are written into the room's own layer data, which lets the cases address both layers
// by number without looking them up.
constexpr int32_t kAssetsLayer = 30, kOtherLayer = 31;

// A room with an assets layer holding the sprite elements "spA" and "spB"
// (of a sprite without a picture) and an empty one farther; the drawers
// placed in it stand on the assets layer, ahead of the sprites.
struct ElementRoom {
    int32_t room = 0;
    int32_t drawer = 0;
};
// The event handlers keep a reference to log, so it must outlive the game they are attached to.
// Callers add their own draw handler and place the drawer themselves.
ElementRoom BuildElementRoom(sweep::Game& g, sweep::Log& log) {
    sweep::BoxSprite(g);
    ElementRoom r;
    r.drawer = g.Object("oDrawer");
    // Placing an instance does not say which layer it belongs to, so each drawer puts itself on
    // the assets layer in its Create event.
    g.On(r.drawer, kSweepCreate, 0,
         [](CInstance* self) { sweep::Game::Call("layer_add_instance", {kAssetsLayer, self->id}, self); });
    g.On(r.drawer, kSweepDestroy, 0,
         [&log](CInstance* self) { log.Add("destroy", self); });
    r.room = g.Room("rElements");
    kkfixture::Layer assets;
    assets.name = "Assets";
    assets.id = kAssetsLayer;
    assets.type = 3;
    assets.sprites = {{"spA", 0, 10, 10}, {"spB", 0, 20, 10}};
    kkfixture::Layer other;
    other.name = "Other";
    other.id = kOtherLayer;
    other.type = 3;
    other.depth = 100;
    // The layers are attached to the room's entry in the game description, so they come from room
    // data and not from layer_create calls.
    g.RoomEntry(r.room).layers = {assets, other};
    return r;
}

// Searches the assets layer by name on every call. The result is -1 once the element has been
// destroyed or moved to another layer, and 0 or more while it is there.
double SpriteElement(const char* name) {
    return sweep::Game::Real("layer_sprite_get_id", {kAssetsLayer, name});
}

// Each entry pairs a title with a function that builds the game and returns a check. The check is
// called after several stages and receives the stage's name, so it can skip questions that make no
// sense there, such as lookups by name after a load.
const std::vector<sweep::Case> kElementCases = {
    {"layer_sprite_destroy of the element after the drawing instance, from its draw event",
     [](sweep::Game& g, sweep::Log& log) -> sweep::Game::Check {
         const ElementRoom r = BuildElementRoom(g, log);
         g.On(r.drawer, kSweepDraw, 0, [&g, &log](CInstance* self) {
             log.Add("draw", self);
             const double a = SpriteElement("spA");
             // Frames count from 0, so the first frame draws undisturbed and the second one
             // destroys "spA" while its layer is being drawn. The test on a skips the call if the
             // name is not found.
             if (g.harness.FrameCount() == 1 && a >= 0) sweep::Game::Call("layer_sprite_destroy", {a}, self);
         });
         g.Place(r.room, r.drawer, 40, 40);
         return [](const char* after) {
             // A saved game keeps no element names: found by name only
             // before it.
             if (std::string(after) != "step and draw") return;
             EXPECT_EQ(SpriteElement("spA"), -1.0);
             EXPECT_GE(SpriteElement("spB"), 0.0);
         };
     }},
    {"layer_element_move of the element after the drawing instance to a layer still to come",
     [](sweep::Game& g, sweep::Log& log) -> sweep::Game::Check {
         const ElementRoom r = BuildElementRoom(g, log);
         g.On(r.drawer, kSweepDraw, 0, [&g](CInstance* self) {
             const double a = SpriteElement("spA");
             // The element leaves the list being drawn and joins another, so a draw loop that had
             // already taken it as its next element would carry on in the wrong layer.
             if (g.harness.FrameCount() == 1 && a >= 0) sweep::Game::Call("layer_element_move", {a, kOtherLayer}, self);
         });
         g.Place(r.room, r.drawer, 40, 40);
         return [](const char* after) {
             if (std::string(after) != "step and draw") return;
             // A move must not lose or copy the element: the name is gone from the old layer and
             // found on the new one, and its neighbour "spB" stays put.
             EXPECT_EQ(SpriteElement("spA"), -1.0);
             EXPECT_GE(sweep::Game::Real("layer_sprite_get_id", {kOtherLayer, "spA"}), 0.0);
             EXPECT_GE(SpriteElement("spB"), 0.0);
         };
     }},
    {"layer_destroy_instances of the drawing instance's own layer, from its draw event",
     [](sweep::Game& g, sweep::Log& log) -> sweep::Game::Check {
         const ElementRoom r = BuildElementRoom(g, log);
         g.On(r.drawer, kSweepDraw, 0, [&g, &log](CInstance* self) {
             // Logged before the destroy call, so the drawer that destroys itself is still counted
             // for this frame.
             log.Add("draw", self);
             if (g.harness.FrameCount() == 1) sweep::Game::Call("layer_destroy_instances", {kAssetsLayer}, self);
         });
         const int32_t a = g.Place(r.room, r.drawer, 40, 40), b = g.Place(r.room, r.drawer, 50, 40);
         return [&log, a, b](const char* after) {
             // Checked at every stage, including after the room change, so a later second Destroy
             // event for either drawer would raise the count above 2.
             EXPECT_EQ(log.Count("destroy "), 2) << log.Text();
             if (std::string(after) == "room change") return;
             EXPECT_EQ(sweep::Game::Real("instance_exists", {a}), 0.0);
             EXPECT_EQ(sweep::Game::Real("instance_exists", {b}), 0.0);
             if (std::string(after) != "step and draw") return;
             // Only instances are to be removed, so the sprite element on the same layer must
             // survive.
             EXPECT_GE(SpriteElement("spA"), 0.0);
             // Frame 0 gives two entries and frame 1 gives one, three in all. A fourth would mean
             // the second drawer was still drawn after being destroyed.
             EXPECT_EQ(log.Count("draw "), 3) << log.Text(); // both in frame 0, the first in frame 1
         };
     }},
    {"a background, a sprite and a tile element destroyed by id, then saved and loaded",
     [](sweep::Game& g, sweep::Log& log) -> sweep::Game::Check {
         const ElementRoom r = BuildElementRoom(g, log);
         g.Place(r.room, r.drawer, 40, 40);
         g.Act([&log](CInstance* self) {
             // The ids are stored in the log because the check runs later, after this action has
             // returned, and needs them to ask about the same elements.
             double& bg = log.kept["background"];
             double& sp = log.kept["sprite"];
             double& tile = log.kept["tile"];
             bg = sweep::Game::Real("layer_background_create", {kOtherLayer, 0}, self);
             sp = sweep::Game::Real("layer_sprite_create", {kOtherLayer, 5, 5, 0}, self);
             tile = sweep::Game::Real("layer_tile_create", {kOtherLayer, 5, 5, 0, 0, 0, 4, 4}, self);
             // All three are destroyed in the action that made them, each by its own kind's
             // built-in, so a later save should hold none of them.
             sweep::Game::Call("layer_background_destroy", {bg}, self);
             sweep::Game::Call("layer_sprite_destroy", {sp}, self);
             sweep::Game::Call("layer_tile_destroy", {tile}, self);
         });
         return [&log](const char* after) {
             const double made[3] = {log.kept["background"], log.kept["sprite"], log.kept["tile"]};
             if (std::string(after) == "room change") return;
             // The exists built-ins take the layer and the id, not a name, so these questions can
             // also be asked after a load.
             EXPECT_EQ(sweep::Game::Real("layer_background_exists", {kOtherLayer, made[0]}), 0.0);
             EXPECT_EQ(sweep::Game::Real("layer_sprite_exists", {kOtherLayer, made[1]}), 0.0);
             EXPECT_EQ(sweep::Game::Real("layer_tile_exists", {kOtherLayer, made[2]}), 0.0);
             // A getter of a destroyed element answers its default.
             EXPECT_EQ(sweep::Game::Real("layer_sprite_get_xscale", {made[1]}), 1.0);
         };
     }},
};

TEST(ElementInUse, EachHolderOfADestroyedOrMovedElementStaysSound) {
    // A new scenario needs only another entry in the table; its title is what identifies it.
    sweep::RunCases(kElementCases);
}

} // namespace
