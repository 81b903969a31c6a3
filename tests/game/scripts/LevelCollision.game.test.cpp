// The level collision test: every tile shape at and just past its bounds,
// the 32 offset and the values that are never solid, points outside the
// layer, and the solid objects tested before the tiles; the list scripts
// return noone without leaving a list behind.
#include <set>

#include "ScriptsFixture.h"

namespace {

using vsl::Real;
using game::scripts::bv_sprite_index;
using game::scripts::IdOf;

constexpr int32_t kBoxSprite = 960;

// The layer of 8 x 6 cells covers 256 x 192 pixels. The asker stands at 600, 300, outside it and
// clear of the points tested, and carries the tilemap id in collision_Tiles, where the script
// looks for it.
class LevelCollisionTest : public ScriptsTest {
protected:
    void SetUp() override {
        ScriptsTest::SetUp();
        tiles = MakeTiles(8, 6);
        asker = Make(obj_collision_one_ob, 600, 300);
        game.Set(asker, "collision_Tiles", Real(tiles));
    }
    // The given instance serves as both self and other; without one the asker asks. Whoever asks
    // matters, because the script reads that instance's collision_Tiles and leaves it out as an
    // obstacle.
    double Test(double x, double y, CInstance* self = nullptr) {
        return Num(vsl::CallScript(vsl_Script_TestCollision, self ? self : asker, self ? self : asker, Real(x),
                                   Real(y)));
    }
    // An instance of a solid kind with a 32 x 32 box mask centred on it.
    CInstance* Solid(int32_t object, double x, double y) {
        // With the origin at 16, 16 the mask reaches 16 pixels to each side of x and y, so an
        // instance at 200 spans about 184 to 216.
        game.BoxSprite(kBoxSprite, 32, 32, 16, 16);
        CInstance* made = Make(object, x, y);
        vsl::Set(made, bv_sprite_index, Real(kBoxSprite));
        return made;
    }
    double tiles = -1;
    CInstance* asker = nullptr;
};

// Cell-local points in the cell (1, 1): each shape's bound is solid under
// the runtime's comparison, a point just past it is free.
TEST_F(LevelCollisionTest, EveryTileShapeIsSolidOnItsBoundAndFreeJustPastIt) {
    struct Case {
        double tile, dx, dy, expected;
    };
    // Most shapes come as a pair, one point on the bound and one just past it. Tile 2 at dx 10 is
    // solid from dy 5, half of dx, and free at 4.999. Tiles 21 and 22 are bands with two bounds:
    // 21 at dx 10 is solid from 10 up to, but not including, 26. Tile 16 at 15.999995 is solid
    // although its bound is 16, because the comparison has a small tolerance; 15.9 is beyond it.
    const Case cases[] = {
        {0, 10, 20, 0},      {1, 0, 0, 1},         {1, 31.9, 31.9, 1},   {2, 10, 5, 1},       {2, 10, 4.999, 0},
        {3, 10, 21, 1},      {3, 10, 20.9, 0},     {4, 10, 27, 1},       {4, 10, 26.9, 0},    {5, 10, 11, 1},
        {5, 10, 10.9, 0},    {6, 10, 10, 1},       {6, 10, 9.9, 0},      {7, 10, 22, 1},      {7, 10, 21.9, 0},
        {8, 8, 2, 1},        {8, 8, 1.9, 0},       {9, 8, 10, 1},        {9, 8, 9.9, 0},      {10, 8, 18, 1},
        {10, 8, 17.9, 0},    {11, 8, 26, 1},       {11, 8, 25.9, 0},     {12, 8, 30, 1},      {12, 8, 29.9, 0},
        {13, 8, 22, 1},      {13, 8, 21.9, 0},     {14, 8, 14, 1},       {14, 8, 13.9, 0},    {15, 8, 6, 1},
        {15, 8, 5.9, 0},     {16, 5, 16, 1},       {16, 5, 15.9, 0},     {16, 5, 15.999995, 1}, {17, 5, 8, 1},
        {17, 5, 7.9, 0},     {18, 5, 16, 1},       {18, 5, 16.1, 0},     {19, 10, 22, 1},     {19, 10, 22.1, 0},
        {20, 10, 10, 1},     {20, 10, 10.1, 0},    {21, 10, 10, 1},      {21, 10, 25.9, 1},   {21, 10, 26, 0},
        {21, 10, 9.9, 0},    {22, 20, 12, 1},      {22, 20, 27.9, 1},    {22, 20, 28, 0},     {22, 20, 11.9, 0},
        {23, 20, 4, 1},      {23, 20, 4.1, 0},     {24, 4, 12, 1},       {24, 4, 12.1, 0},    {25, 16, 0, 1},
        {25, 15.9, 0, 0},    {26, 16, 0, 1},       {26, 16.1, 0, 0},     {27, 20, 28, 1},     {27, 20, 27.9, 0},
        {28, 4, 20, 1},      {28, 4, 19.9, 0},     {29, 4, 12, 1},       {29, 4, 11.9, 0},    {30, 20, 4, 1},
        {30, 20, 3.9, 0},
        // 32 and more count as the value 32 below; 31, 63 and 64 are never solid.
        {33, 0, 0, 1},       {34, 10, 5, 1},       {34, 10, 4.999, 0},   {62, 20, 4, 1},      {62, 20, 3.9, 0},
        {32, 31, 31, 0},     {31, 16, 31, 0},      {63, 16, 31, 0},      {64, 16, 31, 0},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same cell, whose corner is at 32, 32, so nothing needs clearing
        // in between. Tile 2 with 10, 5 is asked at 42, 37.
        SetTile(tiles, 1, 1, c.tile);
        EXPECT_EQ(Test(32 + c.dx, 32 + c.dy), c.expected) << "tile " << c.tile << " at (" << c.dx << ", " << c.dy << ")";
    }
}

TEST_F(LevelCollisionTest, FlippedTilesPointsOutsideTheLayerAndAMissingTilemapAreFree) {
    // A full block in the corner cell makes the free answers just outside it meaningful: clamping
    // the point into the layer would find this block and answer 1.
    SetTile(tiles, 0, 0, 1);
    EXPECT_EQ(Test(0, 0), 1);
    EXPECT_EQ(Test(-1, 5), 0) << "left of the room";
    EXPECT_EQ(Test(5, -0.5), 0) << "above the room";
    // Eight columns of 32 end at 256, so 257 is the first whole pixel clearly past the layer.
    EXPECT_EQ(Test(8 * 32 + 1, 5), 0) << "right of the layer";
    // The added bit is the tile's mirror flag. The tile index is still 1, but with the flag set it
    // no longer counts as the full block.
    SetTile(tiles, 2, 0, 1 + 0x10000000);
    EXPECT_EQ(Test(64 + 5, 5), 0) << "a mirrored full block";
    game.Set(asker, "collision_Tiles", Real(987654));
    EXPECT_EQ(Test(0, 0), 0) << "no such tilemap";
}

TEST_F(LevelCollisionTest, SolidObjectsComeBeforeTheTilesAndTheCallerIsNeverItsOwnObstacle) {
    // 200, 100 lies in column 6 (200 / 32 = 6.25) and row 3 (100 / 32 = 3.125), the cell set
    // further down, so object and tile can be switched separately at one point.
    CInstance* platform = Solid(obj_rock_switch_ob, 200, 100);
    game.Set(platform, "bounding_arrow_on", Real(0)); // the plate's mark for arrows is tried below
    EXPECT_EQ(Test(200, 100), 1) << "a listed kind without collision_on blocks";
    game.Set(platform, "collision_on", Real(0));
    EXPECT_EQ(Test(200, 100), 0) << "switched off: the tile under it is free";
    SetTile(tiles, 6, 3, 1);
    EXPECT_EQ(Test(200, 100), 1) << "switched off: the tile under it still counts";
    game.Set(platform, "collision_on", Real(1));
    game.Set(platform, "bounding_arrow_on", Real(0));
    EXPECT_EQ(Test(200, 100), 1);
    game.Set(platform, "bounding_arrow_on", Real(1));
    // A solid answer is not just 1: with bounding_arrow_on set it is 2, so a caller that compares
    // with 1 misses this case.
    EXPECT_EQ(Test(200, 100), 2) << "arrows bounce off it";
    EXPECT_EQ(Test(200, 100, platform), 0) << "asked by itself without a tilemap of its own: nothing";
    game.Set(platform, "collision_Tiles", Real(tiles));
    // bounding_arrow_on is still 1, so counting itself would give 2. The answer 1 can only be the
    // tile's.
    EXPECT_EQ(Test(200, 100, platform), 1) << "asked by itself: only the tile answers";
    SetTile(tiles, 6, 3, 0);
    EXPECT_EQ(Test(200, 100, platform), 0);
    // It has the same mask as the platform and stands over an empty cell, so the 0 comes from its
    // kind not being among those the fixture puts in collision_array.
    CInstance* other = Solid(obj_collision_one_ob, 120, 100);
    EXPECT_EQ(Test(120, 100), 0) << "not a listed kind";
    (void)other;
}

TEST_F(LevelCollisionTest, ListScriptsGatherEveryInstanceOrAnswerNooneWithoutAList) {
    // The lists that exist before must be all that exist after.
    const double probe = Num(B("ds_list_create", {}));
    B("ds_list_destroy", {Real(probe)});
    // Collects the ids in use; 2 is the engine's type number for lists. The range runs 8 ids past
    // the probe so that lists made later, with higher ids, are seen as well.
    const auto lists = [&] {
        std::vector<double> ids;
        for (double id = 0; id <= probe + 8; ++id)
            if (vsl::Truthy(B("ds_exists", {Real(id), Real(2)}))) ids.push_back(id);
        return ids;
    };
    const std::vector<double> before = lists();
    const double none = Num(vsl::CallScript(vsl_Script_collision_p, asker, asker, Real(50), Real(50),
                                            Real(obj_rock_switch_ob), Real(1), Real(1)));
    // -4 is the engine's noone.
    EXPECT_EQ(none, -4);
    EXPECT_EQ(lists(), before) << "no list left behind";
    // Both take two corners, so one call shape serves them; the circle script below takes a centre
    // and a radius instead.
    for (auto script : {vsl_Script_collision_r, vsl_Script_collision_l}) {
        EXPECT_EQ(Num(vsl::CallScript(script, asker, asker, Real(40), Real(40), Real(60), Real(60),
                                      Real(obj_rock_switch_ob), Real(1), Real(1))),
                  -4);
    }
    EXPECT_EQ(Num(vsl::CallScript(vsl_Script_collision_c, asker, asker, Real(50), Real(50), Real(8),
                                  Real(obj_rock_switch_ob), Real(1), Real(1))),
              -4);
    EXPECT_EQ(lists(), before);

    // The point 205, 100 lies in both masks, about 184 to 216 and 194 to 226. The third instance,
    // at 400, is out of reach and must not be listed.
    CInstance* a = Solid(obj_rock_switch_ob, 200, 100);
    CInstance* b = Solid(obj_rock_switch_ob, 210, 100);
    Solid(obj_rock_switch_ob, 400, 100);
    const ScriptValue list = vsl::CallScript(vsl_Script_collision_p, asker, asker, Real(205), Real(100),
                                             Real(obj_rock_switch_ob), Real(1), Real(1));
    // An assert, since the list calls that follow need a real list id and not noone.
    ASSERT_NE(IdOf(list), -4);
    ASSERT_EQ(Num(B("ds_list_size", {list})), 2);
    // In the engine's order of the kind's instances.
    const std::set<int32_t> found = {IdOf(B("ds_list_find_value", {list, Real(0)})),
                                     IdOf(B("ds_list_find_value", {list, Real(1)}))};
    // Compared as a set, so the test does not depend on which of the two comes first.
    EXPECT_EQ(found, (std::set<int32_t>{a->id, b->id}));
    // A list that was returned belongs to the caller, who has to destroy it.
    B("ds_list_destroy", {list});
    // The same point asked by a: its own mask is still there, but only b is left in the list.
    const ScriptValue notMe = vsl::CallScript(vsl_Script_collision_p, a, a, Real(205), Real(100),
                                              Real(obj_rock_switch_ob), Real(1), Real(1));
    ASSERT_NE(IdOf(notMe), -4);
    EXPECT_EQ(Num(B("ds_list_size", {notMe})), 1) << "the caller left out";
    B("ds_list_destroy", {notMe});
}

} // namespace
