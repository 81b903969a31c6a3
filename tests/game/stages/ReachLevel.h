// The running stage room as the reach walker (tools/gamedata/RoomReach.h)
// sees it: its collision tiles and the solid objects standing in it, and
// the heroine's motion and box as her Create gives them. Shared by the
// reach tests and the road's player, which finds its ways with it.
#pragma once

#include <string>

#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "StagesFixture.h"
#include "tools/gamedata/RoomReach.h"

namespace stagetest {

// The room's collision tiles as the running room holds them, and the solid
// objects of the level test's list as they stand (closed doors, hanging
// shutters, switches), but the platforms that move.
// With `gatesOpen` the gear gates are left out too: a way through one is
// walked once its gear is wound.
inline kkgame::LevelCells ReachLevel(GameHarness& game, bool gatesOpen = false) {
    const double id = Num(B("layer_tilemap_get_id", {vsl::Text("collision_map")}));
    const CLayerElement* e = Layer_FindElement(Run_Room(), static_cast<int32_t>(id), nullptr);
    kkgame::LevelCells level;
    if (e == nullptr || e->kind != LAYER_ELEMENT_TILEMAP) return level;
    const auto* t = static_cast<const CLayerTilemapElement*>(e);
    level.columns = t->width;
    level.rows = t->height;
    for (int64_t i = 0; i < int64_t{t->width} * t->height; ++i)
        level.cells.push_back(t->Cell(i) & t->mask);
    const int32_t kinds = static_cast<int32_t>(Num(B("array_length_1d", {game.GetGlobal("collision_array")})));
    for (int32_t k = 0; k < kinds; ++k) {
        const char* kind = Object_GetName(static_cast<int32_t>(Num(game.GetGlobal("collision_array", k))));
        if (kind == nullptr || std::string(kind).find("move_platform") != std::string::npos ||
            std::string(kind) == "gimmick_elevator" || (gatesOpen && std::string(kind) == "gimmick_shutter_gia_ob"))
            continue;
        for (CInstance* solid : game.InstancesOf(kind))
            level.AddBox({Num(vsl::Get(solid, game::scripts::bv_bbox_left)),
                          Num(vsl::Get(solid, game::scripts::bv_bbox_top)),
                          Num(vsl::Get(solid, game::scripts::bv_bbox_right)),
                          Num(vsl::Get(solid, game::scripts::bv_bbox_bottom))});
    }
    return level;
}

// Her walk, gravity, fall cap, take-off and box; the second jump comes with
// the third extra action.
inline kkgame::HerBody ReachBody(GameHarness& game, CInstance* her) {
    const auto of = [&](const char* name) { return Num(game.Get(her, name)); };
    kkgame::HerBody b;
    b.walk = of("velocity_B");
    b.gravity = of("gravity_P");
    b.fallCap = of("gravity_MAX");
    b.takeOff = of("jump_speed_");
    b.secondJump = Num(game.GetGlobal("exaction")) >= 3;
    const double x = Num(vsl::Get(her, game::scripts::bv_x)), y = Num(vsl::Get(her, game::scripts::bv_y));
    b.left = static_cast<int32_t>(x - Num(vsl::Get(her, game::scripts::bv_bbox_left)));
    b.right = static_cast<int32_t>(Num(vsl::Get(her, game::scripts::bv_bbox_right)) - x);
    b.height = static_cast<int32_t>(y - Num(vsl::Get(her, game::scripts::bv_bbox_top)));
    return b;
}

} // namespace stagetest
