// The legacy tile built-ins on the running room's tile list: adding (ids,
// defaults, a missing background), the getters and setters, missing ids,
// the id lists, and the tile-layer operations (find by nearest centre,
// mirrored boxes, deletion in place, depth changes, shifting, hiding) and
// the order their arguments are converted in.
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Room/Room_Class.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using graphicstest::Call;
using graphicstest::CallCatching;
using graphicstest::CallReal;
using valuetest::Real;

// Each test gets its own CRoomData, because the room is a member of the fixture and gtest builds a
// new fixture per test. The backgrounds and the running room are global, so SetUp and TearDown
// both put them in order.
struct LegacyTiles : ::testing::Test {
    CRoomData room;

    void SetUp() override {
        graphicstest::EnsureRegistered();
        Background_FreeAll();
        // Two empty backgrounds are enough for the tests: they use indices 0 and 1 as existing
        // ones and 9 as a missing one.
        Background_AddEmpty();
        Background_AddEmpty();
        Run_SetRoom(&room);
    }
    void TearDown() override {
        // The running room points into this fixture, so it is cleared before the fixture is
        // destroyed; otherwise a later test could reach a dead room.
        Run_SetRoom(nullptr);
        Background_FreeAll();
    }

    // tile_add(background, left, top, width, height, x, y, depth).
    static double Add(double bg, double w, double h, double x, double y, double depth) {
        // Left and top are fixed at 0, which the tile_get_left row of the defaults table relies
        // on.
        return CallReal("tile_add", {Real(bg), Real(0), Real(0), Real(w), Real(h), Real(x), Real(y), Real(depth)});
    }

    // Copies the ids out as plain numbers so that the script array can be freed here. A result
    // that is no array gives an empty vector, so the unset result of an empty room has to be
    // checked through Kind() instead.
    static std::vector<double> Ids(const char* name, const std::vector<ScriptValue>& args) {
        ScriptValue v = Call(name, args);
        std::vector<double> out;
        if (v.Kind() == VALUE_ARRAY && v.arr != nullptr && v.arr->rowCount > 0)
            for (int i = 0; i < v.arr->rows[0].count; ++i)
                out.push_back(ScriptValue_ToReal(ScriptArray_ElementForRead(&v, i)));
        ScriptValue_Free(&v);
        return out;
    }
};

TEST_F(LegacyTiles, AddingGivesConsecutiveIdsAndDefaults) {
    const double first = Add(1, 16, 8, 10, 20, 100);
    const double second = Add(0, 4, 4, 0, 0, 100);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(CallReal("tile_get_count", {}), 2);
    // tile_get_id takes a place in the list, not an id: with two tiles, places 0 and 1 are valid,
    // and 2 and -1 give -1.
    EXPECT_EQ(CallReal("tile_get_id", {Real(1)}), second);
    EXPECT_EQ(CallReal("tile_get_id", {Real(2)}), -1); // the count itself lies outside
    EXPECT_EQ(CallReal("tile_get_id", {Real(-1)}), -1);

    struct Field {
        const char* getter;
        double value;
    };
    // The first six values come from the Add call for the first tile or from its arguments in
    // general; scale, blend, alpha and visibility are never passed, so those rows show what
    // tile_add fills in by itself.
    const Field defaults[] = {{"tile_get_x", 10},        {"tile_get_y", 20},         {"tile_get_width", 16},
                              {"tile_get_height", 8},    {"tile_get_depth", 100},    {"tile_get_xscale", 1},
                              {"tile_get_yscale", 1},    {"tile_get_blend", 0xFFFFFF}, {"tile_get_alpha", 1},
                              {"tile_get_background", 1}, {"tile_get_visible", 1},   {"tile_get_left", 0}};
    for (const Field& f : defaults)
        EXPECT_EQ(CallReal(f.getter, {Real(first)}), f.value) << f.getter;

    // Each new value differs from what the field held before, so a setter that did nothing would
    // show up in the second table.
    Call("tile_set_position", {Real(first), Real(3.5), Real(-2)});
    Call("tile_set_region", {Real(first), Real(1), Real(2), Real(3), Real(4)});
    Call("tile_set_scale", {Real(first), Real(-1), Real(2)});
    Call("tile_set_blend", {Real(first), Real(0xFF)});
    Call("tile_set_alpha", {Real(first), Real(1.5)}); // kept unclamped
    Call("tile_set_visible", {Real(first), Real(0)});
    Call("tile_set_background", {Real(first), Real(77)}); // not checked
    Call("tile_set_depth", {Real(first), Real(-5)});
    const Field changed[] = {{"tile_get_x", 3.5},   {"tile_get_y", -2},       {"tile_get_left", 1},
                             {"tile_get_top", 2},   {"tile_get_width", 3},    {"tile_get_height", 4},
                             {"tile_get_xscale", -1}, {"tile_get_yscale", 2}, {"tile_get_blend", 0xFF},
                             {"tile_get_alpha", 1.5}, {"tile_get_visible", 0}, {"tile_get_background", 77},
                             {"tile_get_depth", -5}};
    for (const Field& f : changed)
        EXPECT_EQ(CallReal(f.getter, {Real(first)}), f.value) << f.getter;
    // The depth changes, the tile's place does not.
    EXPECT_EQ(CallReal("tile_get_id", {Real(0)}), first);
}

TEST_F(LegacyTiles, MissingTilesAndBackgroundsAreReported) {
    graphicstest::Outcome o = CallCatching("tile_add", {Real(9), Real(0), Real(0), Real(1), Real(1), Real(0), Real(0),
                                                        Real(0)});
    // The error and the result are checked separately: the call reports the missing background and
    // still hands back -1, and the count shows that no half-made tile was left behind.
    EXPECT_EQ(o.error, "Background does not exist.");
    EXPECT_EQ(ScriptValue_ToReal(&o.result), -1);
    EXPECT_EQ(CallReal("tile_get_count", {}), 0);

    // This is the room's only tile, so id + 1 is sure to name none.
    const double id = Add(0, 4, 4, 0, 0, 0);
    for (const char* getter : {"tile_get_x", "tile_get_alpha", "tile_get_visible"}) {
        o = CallCatching(getter, {Real(id + 1)});
        EXPECT_EQ(o.error, "Tile does not exist.") << getter;
        // Getters answer 0 for a missing tile, unlike tile_add, whose failure value is -1.
        EXPECT_EQ(ScriptValue_ToReal(&o.result), 0) << getter;
    }
    o = CallCatching("tile_set_position", {Real(id + 1), Real(5), Real(5)});
    EXPECT_EQ(o.error, "Tile does not exist.");
    o = CallCatching("tile_delete", {Real(id + 1)});
    EXPECT_EQ(o.error, "Tile does not exist.");
    EXPECT_EQ(CallReal("tile_exists", {Real(id)}), 1);
    EXPECT_EQ(CallReal("tile_exists", {Real(id + 1)}), 0);
    Call("tile_delete", {Real(id)});
    EXPECT_EQ(CallReal("tile_exists", {Real(id)}), 0);
    // Capacity, not just size, must be zero: removing the last tile also gives back the list's
    // storage.
    EXPECT_EQ(room.tiles.capacity(), 0u);
}

TEST_F(LegacyTiles, IdListsInListOrder) {
    // No tiles: both lists leave the result unset.
    EXPECT_EQ(Call("tile_get_ids", {}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("tile_get_ids_at_depth", {Real(0)}).Kind(), VALUE_UNDEFINED);
    const double a = Add(0, 4, 4, 0, 0, 10);
    const double b = Add(0, 4, 4, 0, 0, 20);
    const double c = Add(0, 4, 4, 0, 0, 10);
    EXPECT_EQ(Ids("tile_get_ids", {}), (std::vector<double>{a, b, c}));
    // Tile b at depth 20 is skipped and the other two keep the order they were added in.
    EXPECT_EQ(Ids("tile_get_ids_at_depth", {Real(10)}), (std::vector<double>{a, c}));
    // A depth no tile has gives one element, 0.
    EXPECT_EQ(Ids("tile_get_ids_at_depth", {Real(30)}), (std::vector<double>{0}));
    graphicstest::Outcome o = CallCatching("tile_get_ids", {Real(1)});
    EXPECT_EQ(o.error, "Incorrect argument count");
}

TEST_F(LegacyTiles, LayersFindDeleteMoveAndHideByDepth) {
    const double wide = Add(0, 10, 10, 0, 0, 5);   // centre (5, 5)
    const double small = Add(0, 4, 4, 2, 2, 5);    // centre (4, 4)
    const double twin = Add(0, 4, 4, 2, 2, 5);     // same centre, later in the list
    const double other = Add(0, 10, 10, 0, 0, 6);  // another depth
    const double mirrored = Add(0, 4, 4, 20, 0, 5); // with x scale -1 it covers 16..20
    // The flip is about the tile's x, so the box runs left from 20 and its centre becomes (18, 2).
    Call("tile_set_scale", {Real(mirrored), Real(-1), Real(1)});

    // At (4, 4) the squared distance to the centre of wide is 1 + 1 = 2, and to those of small and
    // twin 0. The tie goes to small, which comes first in the list.
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(4), Real(4)}), small); // nearest centre, first of equals
    // Small and twin end at 6, so only wide contains (8, 8).
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(8), Real(8)}), wide);
    EXPECT_EQ(CallReal("tile_layer_find", {Real(6), Real(4), Real(4)}), other);
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(17), Real(1)}), mirrored);
    // x 21 would lie in the unmirrored box 20..24, so finding nothing shows that the scale's sign
    // is respected.
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(21), Real(1)}), -1);
    EXPECT_EQ(CallReal("tile_layer_find", {Real(5), Real(10), Real(5)}), -1); // right edges are outside

    // Moves all tiles of depth 5, the mirrored one included: small goes from 2 to 102, and
    // mirrored now covers 116..120.
    Call("tile_layer_shift", {Real(5), Real(100), Real(0)});
    EXPECT_EQ(CallReal("tile_get_x", {Real(small)}), 102);
    EXPECT_EQ(CallReal("tile_get_x", {Real(other)}), 0);
    Call("tile_layer_hide", {Real(5)});
    EXPECT_EQ(CallReal("tile_get_visible", {Real(wide)}), 0);
    EXPECT_EQ(CallReal("tile_get_visible", {Real(other)}), 1);
    Call("tile_layer_show", {Real(5)});
    EXPECT_EQ(CallReal("tile_get_visible", {Real(wide)}), 1);

    // Deleting at a point removes every tile of the depth there.
    Call("tile_layer_delete_at", {Real(5), Real(103), Real(3)});
    // After the shift wide covers 100..110 and small and twin 102..106, so (103, 3) hits all
    // three. Mirrored lies further right and other has depth 6, so these two stay, in their old
    // order.
    EXPECT_EQ(Ids("tile_get_ids", {}), (std::vector<double>{other, mirrored}));
    // Brings other from depth 6 to 5, beside mirrored, so that the delete below empties the room.
    Call("tile_layer_depth", {Real(6), Real(5)});
    EXPECT_EQ(CallReal("tile_get_depth", {Real(other)}), 5);
    Call("tile_layer_delete", {Real(5)});
    EXPECT_EQ(CallReal("tile_get_count", {}), 0);
    EXPECT_EQ(room.tiles.capacity(), 0u);
    (void)twin;
}

// The tile-layer built-ins convert their arguments first to last: of
// several that are not numbers, the first is the one reported.
TEST_F(LegacyTiles, TileLayerArgumentsAreConvertedFirstToLast) {
    Add(0, 4, 4, 0, 0, 5);
    using valuetest::Str;
    const char* const names[] = {"tile_layer_delete_at", "tile_layer_find", "tile_layer_shift", "tile_layer_depth"};
    for (const char* name : names) {
        // tile_layer_depth takes two arguments and the rest three; a wrong count could be reported
        // before any conversion is tried.
        const bool two = std::string(name) == "tile_layer_depth";
        std::vector<ScriptValue> args = {Str("depth"), Str("x")};
        if (!two) args.push_back(Str("y"));
        graphicstest::Outcome o = CallCatching(name, args);
        // All the arguments are strings, so the number in the message tells which was converted
        // first; starting from the last would name argument 2 or 3.
        EXPECT_EQ(o.error, std::string(name) + " argument 1 incorrect type (string) expecting a Number (KKGF)");
        // The strings belong to the test, which frees them along with the result once the call is
        // over.
        for (ScriptValue& v : args)
            ScriptValue_Free(&v);
        ScriptValue_Free(&o.result);
    }
}

} // namespace
