// The world map and the mini-map on the generated game: the tile frames by
// shape and door code, what is counted and what drawn, icons, door marks
// and fast-travel points; the new game's empty map; when the map is drawn
// anew; the lost surface; the mini-map's window round the heroine and when
// it hides.
#include <map>

#include "ScrollDrawFixture.h"

namespace {

constexpr double kWhite = 16777215;

class ScrollMap : public ScrollDrawTest {
protected:
    // Character `column` of grid row `row` of `maps` or `map_door` becomes c.
    void Put(const char* grid, double column, double row, const char* c) {
        std::string line = Str(game.Get(cam, grid, static_cast<int32_t>(row)));
        line.replace(static_cast<size_t>(column), 1, c);
        game.Set(cam, grid, T(line.c_str()), static_cast<int32_t>(row));
    }
    // The tiles drawn into the map surface by the frame, as (x, y) -> frame.
    std::map<std::pair<double, double>, double> Tiles(const Calls& frame) {
        std::map<std::pair<double, double>, double> out;
        for (const Call& c : Of(Into(frame, Cam("map_surf")), "draw_sprite_ext", 249)) {
            const std::vector<double> a = Args(c);
            EXPECT_EQ(a[7], kWhite);
            EXPECT_EQ(a[8], 1);
            out[{a[2], a[3]}] = a[1];
        }
        return out;
    }
    static bool Has(const std::map<std::pair<double, double>, double>& tiles, double column, double row) {
        return tiles.count({CellX(column), CellY(row)}) > 0;
    }
};

TEST_F(ScrollMap, VisitedCellsGetTheirTileByShapeAndDoorAndTheOthersAreOnlyCounted) {
    AskRedraw();
    Drawn();
    const double cells = Cam("maxmap"), visited = Cam("truemap");
    EXPECT_EQ(cells, 530) << "the grid's cells";
    // Row 26 lies in the empty band: four lone cells with the four door
    // codes, a corridor of three, an icon cell, a "^" and an unvisited one.
    struct Cell {
        double column;
        const char* c;
        const char* door;
        bool visited;
        double frame; // -1: no tile
    };
    const Cell cases[] = {
        {2, "X", "#", true, 0},  {4, "X", "1", true, 3},   {6, "X", "2", true, 1},   {8, "X", "3", true, 2},
        {10, "Y", "2", true, 5}, {11, "Y", "1", true, 6},  {12, "Y", "3", true, 8},  {20, "$", "#", true, 0},
        {22, "^", "#", true, -1}, {24, "Z", "#", false, -1},
    };
    for (const Cell& c : cases) {
        Put("maps", c.column, 26, c.c);
        Put("map_door", c.column, 26, c.door);
        Visit(c.column, 26, c.visited);
    }
    AskRedraw();
    const Calls frame = Drawn();
    const auto tiles = Tiles(frame);
    for (const Cell& c : cases) {
        if (c.frame < 0) {
            EXPECT_FALSE(Has(tiles, c.column, 26)) << c.c << " at " << c.column;
            continue;
        }
        ASSERT_TRUE(Has(tiles, c.column, 26)) << c.c << " at " << c.column;
        EXPECT_EQ(tiles.at({CellX(c.column), CellY(26)}), c.frame) << c.c << " at " << c.column;
    }
    EXPECT_EQ(ArgsOf(Of(Into(frame, Cam("map_surf")), "draw_sprite", 250)),
              (std::vector<std::vector<double>>{{250, 0, CellX(20) + 1, CellY(26) + 1}}))
        << "the icon of \"$\", one pixel in";
    EXPECT_EQ(Cam("maxmap"), cells + 10);
    EXPECT_EQ(Cam("truemap"), visited + 9) << "\"^\" counts, the unvisited cell does not";
}

TEST_F(ScrollMap, ANewGameDrawsATransparentMapOfNoVisitedCells) {
    for (int32_t i = 301; i <= 1353; ++i)
        game.SetGlobal("save_temp", T("#"), i);
    AskRedraw();
    const Calls into = Into(Drawn(), Cam("map_surf"));
    ASSERT_FALSE(into.empty());
    EXPECT_EQ(into[0].name, "draw_clear_alpha");
    EXPECT_EQ(into.size(), 1u) << "nothing but the clearing";
    EXPECT_EQ(Cam("truemap"), 0);
    EXPECT_EQ(Cam("maxmap"), 530);
    EXPECT_EQ(Cam("surf_true"), 1);
}

TEST_F(ScrollMap, DoorMarksOfVisitedCellsTakeTheirRecordsColourAndPointsAreDiscovered) {
    Visit(14, 11);
    Visit(30, 20, false);
    game.Set(cam, "gim_shutter_array",
             ::game::ArrayLiteral({N(13), N(11), N(2), N(4), N(14), N(11), N(0), N(9), N(30), N(20), N(1), N(1)}));
    CInstance* warp = Make(obj_warp, 64, 64);
    game.Set(warp, "warp_list_array",
             ::game::ArrayLiteral({N(13), N(11), N(0), N(30), N(20), N(0), N(13), N(11), N(0)}));
    game.Set(warp, "warp_array", ::game::ArrayLiteral({N(0), N(0), N(0)}));
    AskRedraw();
    const Calls marks = Of(Into(Drawn(), Cam("map_surf")), "draw_sprite_ext", 348);
    const double violet = 155 + 85 * 256 + 251 * 65536;
    EXPECT_EQ(ArgsOf(marks), (std::vector<std::vector<double>>{
                                 {348, 2, CellX(13), CellY(11), 1, 1, 0, violet, 1},
                                 {348, 0, CellX(14), CellY(11), 1, 1, 0, 16711680, 1},
                             }))
        << "in record order; an unknown code is blue; an unvisited cell has none";
    for (int32_t j = 0; j < 3; ++j)
        EXPECT_EQ(Num(game.Get(warp, "warp_array", j)), j == 1 ? 0 : 1) << "point " << j;
}

TEST_F(ScrollMap, PlayDrawsOnlyTheMiniMapUntilAFrameAsksForARedraw) {
    const Calls play = Drawn();
    EXPECT_TRUE(Of(play, "surface_set_target").empty());
    EXPECT_EQ(Of(play, "draw_surface_part_ext").size(), 4u);
    EXPECT_EQ(Of(play, "draw_sprite").size(), 1u);
    EXPECT_EQ(play.size(), 5u) << "the mini-map alone";

    game.Set(input, "ignore_A", N(1));
    EXPECT_TRUE(Drawn().empty()) << "input locked: nothing at all";
    game.Set(input, "ignore_A", N(0));

    // Into the next cell to the right, not visited yet: the frame that
    // records it draws it.
    Visit(14, 11, false);
    FollowAt(1000 + 640, 180);
    bool redrawn = false;
    for (int32_t frame = 0; frame < 8 && !redrawn; ++frame) {
        const Calls calls = Drawn();
        if (Cam("writing_true") != 1) {
            EXPECT_TRUE(Of(calls, "surface_set_target").empty());
            continue;
        }
        redrawn = true;
        EXPECT_TRUE(Has(Tiles(calls), 14, 11)) << "the new cell is on the map in the frame it is entered";
    }
    EXPECT_TRUE(redrawn);
}

TEST_F(ScrollMap, ALostMapSurfaceIsMadeAgainAndDrawnWhenTheNextFrameGetsPastPlay) {
    const double lost = Cam("map_surf");
    B("surface_free", {N(lost)});
    const Calls play = Drawn();
    EXPECT_TRUE(Of(play, "draw_surface_part_ext").empty()) << "no mini-map";
    EXPECT_TRUE(Of(play, "surface_create").empty()) << "play alone does not make it";

    AskRedraw();
    const Calls frame = Drawn();
    const Calls made = Of(frame, "surface_create");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Text(), "surface_create(640,360)");
    EXPECT_EQ(Num(made[0].result), Cam("map_surf"));
    EXPECT_FALSE(Tiles(frame).empty()) << "drawn in the same frame";
    EXPECT_EQ(Of(Drawn(), "draw_surface_part_ext", Cam("map_surf")).size(), 4u) << "the mini-map is back";
}

TEST_F(ScrollMap, TheMiniMapIsAWindowRoundTheHeroineAndHidesInPauseLockOrWithTheDisplayOff) {
    FollowAt(1000, 180); // feet at y 212
    const double vx = ViewX(), vy = ViewY();
    // Her point on the map: the room's top-left cell (12, 11) plus her
    // place in the room, a map pixel for 64 room pixels across and 45 down
    // (measured from 48 below the room's top).
    const double px = CellX(12) + 1000 / 64.0, py = CellY(11) + (212 - 48) / 45.0;
    const Calls calls = Drawn();
    std::vector<std::vector<double>> expected;
    for (double i = 0; i < 4; ++i)
        expected.push_back({Cam("map_surf"), px - 32 + i, py - 16 + i, 64 - 2 * i, 32 - 2 * i, vx + 20 + i, vy + 310 + i,
                            1, 1, kWhite, 0.125});
    const std::vector<std::vector<double>> window = ArgsOf(Of(calls, "draw_surface_part_ext"));
    ASSERT_EQ(window.size(), expected.size());
    for (size_t k = 0; k < window.size(); ++k)
        for (size_t a = 0; a < expected[k].size(); ++a)
            EXPECT_NEAR(window[k][a], expected[k][a], 1e-9) << "layer " << k << " argument " << a;
    EXPECT_EQ(ArgsOf(Of(calls, "draw_sprite")), (std::vector<std::vector<double>>{{319, 0, vx + 52, vy + 326}}));

    const struct {
        const char* who;
        const char* name;
    } hiding[] = {{"scroll", "pause_count"}, {"input_task", "ignore_A"}, {"gauge", "gauge_off"}};
    for (const auto& h : hiding) {
        CInstance* owner = One(h.who);
        game.Set(owner, h.name, N(1));
        EXPECT_TRUE(Of(Drawn(), "draw_surface_part_ext").empty()) << h.name;
        game.Set(owner, h.name, N(0));
    }
}

} // namespace
