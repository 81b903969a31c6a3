// stage01_maguma: the lava at the bottom of the lava cells of stage 1. One
// placed instance follows the heroine along the bottom of the camera's
// area: solid while the camera is in a lava cell, it gives way under her
// (the surface sinks to 32 px, then her picture sinks on), keeps one hazard
// body at its surface, splashes when she lands, raises embers in the two
// lava rows of the map and paints a rippling surface over the view.
// maguma_nagare_ob is a lava-flow piece the controller places in some cells.
//
// Reads: the heroine and her picture, the camera's area bottom and limits
// and its map cell. Must stay true: maguma_on is decided at the end of the
// step and read at its start, so the floor is solid from the step after
// the camera enters a lava cell.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage01_props.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage01_maguma {
using namespace game::scripts;

using game::stage01::LavaDroplet;
using game::stage01::LavaPuff;

game::Var sizumikomi("sizumikomi"), player_on("player_on"), hinoko_count("hinoko_count"),
    player_air_on("player_air_on"), wave0("wave0"), wave1("wave1"), x4("x4"), x4span("x4span"),
    vision_yspan("vision_yspan"), bottom_room_end("bottom_room_end"), left_room_end("left_room_end"),
    right_room_end("right_room_end"), x_rot("x_rot"), y_rot("y_rot"), set_gravity("set_gravity"),
    set_gravity_max("set_gravity_max"), depth_move("depth_move");

constexpr double kDropletSprite = 447, kPuffSprite = 421, kSurfaceSprite = 855;
constexpr double kDeepest = 32;
constexpr double kEmberRowY = 3200;

// The map cells whose bottom is lava (world-map column and row).
bool LavaCell(double column, double row) {
    if (Eq(row, 20)) return !Eq(column, 27) && !Eq(column, 35);
    if (Eq(row, 19)) return Ge(column, 27) && Le(column, 29);
    if (Eq(row, 24)) return Ge(column, 23) && Le(column, 25);
    return false;
}

double ViewLeft(Ev& e) {
    return Num(e.call(fn_camera_get_view_x, e[bv_view_camera][0]));
}

// She stands in the lava: it sinks, splashes once per immersion and counts
// the steps of contact for the single splashes.
void Contact(Ev& e, double bottom) {
    if (Lt(e[sizumikomi], kDeepest)) {
        e[sizumikomi] += 0.5;
        e[y_move] = 1;
    } else {
        e.of(obj_player_vision)[vision_yspan] = e.of(obj_player_vision)[vision_yspan] + 0.5;
    }
    e[effect_count] += 1;
    if (!Eq(e[player_on], 0)) return;
    e[player_on] = 1;
    for (int i = 0; i < 5; ++i) {
        const double x = e.of(obj_player_vision)[bv_x] + random_range(e, -16, 16);
        const double y = bottom + 148 + random_range(e, -8, 8);
        LavaDroplet(e, x, y, e[bv_depth] + 20, true);
    }
}

void Embers(Ev& e, double viewLeft) {
    const double row = e.of(obj_scroll)[map_point_y];
    if (Eq(row, 19) || Eq(row, 20)) e[hinoko_count] += 1;
    if (!Ge(e[hinoko_count], 1)) return;
    e[hinoko_count] = -10;
    const double x = viewLeft + random_range(e, 0, 640);
    const double y = kEmberRowY + random_range(e, -8, 8);
    const int32_t ember = e.create(x, y, e[bv_depth] + 15, obj_hinoko_effect_ob);
    e.of(ember)[x_rot] = random_range(e, 0, 360);
    e.of(ember)[y_rot] = random_range(e, 0, 360);
}

// The lava adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage01_maguma, PreCreate_0, e.call(fn_event_inherited))

// Off, at rest, solid in principle, with the room's collision tiles.
extern "C" void vsl_Object_stage01_maguma_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* zero :
         {&maguma_on, &sizumikomi, &x_move, &y_move, &attack_on, &player_on, &effect_count, &hinoko_count,
          &player_air_on, &anim, &wave0, &wave1, &x4, &x4span})
        e[*zero] = 0;
    e[collision_on] = 1;
    e[platform_move] = 10;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
}

// The lava's step: follow her, give way under her, switch on and off with
// the camera's cell, splash, keep its hazard, raise embers and look for
// open air above.
extern "C" void vsl_Object_stage01_maguma_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    e[bv_depth] = 0;
    e[anim] += 1;
    e[wave0] += 1;
    e[wave1] -= 2;
    const double viewLeft = ViewLeft(e);
    const double bottom = e.of(obj_scroll)[bottom_room_end];
    e.line(3);
    e[bv_x] = e.of(obj_player)[bv_x] - 16;
    e[y_move] = 0;
    e.line(4);
    if (Eq(e[maguma_on], 1)) {
        if (Eq(e.of(obj_player)[ground_D], 0)) {
            const double px = e.of(obj_player)[bv_x];
            if (IdOf(e.call(fn_collision_point, px, e[bv_y] - 5, obj_player, 0, 0)) != kNoOne)
                Contact(e, bottom);
        } else {
            e.of(obj_player_vision)[vision_yspan] = 0;
        }
        const double py = e.of(obj_player)[bv_y];
        if (Lt(py, bottom + 116)) {
            e[sizumikomi] = 0;
            e[player_on] = 0;
        }
        if (Lt(py, e[bv_y] - 5) && Gt(e[sizumikomi], 0)) e[sizumikomi] -= 1;
        e[attack_on] = 1;
        e[collision_on] = 1;
    } else {
        e[attack_on] = 0;
        e[collision_on] = 0;
    }
    e.line(5);
    e[bv_y] = bottom + 164 + e[sizumikomi];
    e.line(6);
    if (!LavaCell(e.of(obj_scroll)[map_point_x], e.of(obj_scroll)[map_point_y])) {
        e[maguma_on] = 0;
    } else {
        e[maguma_on] = 1;
        if (!Exists(e.self, obj_maguma_solid_effect)) {
            const int32_t overlay =
                IdOf(e.call(fn_instance_create_depth, e.of(obj_player_vision)[bv_x],
                            e.of(obj_player_vision)[bv_y], e[bv_depth] - 10, obj_maguma_solid_effect));
            e.of(overlay)[master_ob] = e[bv_id];
        }
    }
    e.line(7);
    if (Gt(e[effect_count], 0)) {
        e[effect_count] = -6;
        const double x = e.of(obj_player_vision)[bv_x] + random_range(e, -16, 16);
        const double y = bottom + 148 + random_range(e, -8, 8);
        LavaPuff(e, x, y, e[bv_depth] + 15);
    }
    e.line(8);
    if (Eq(e[attack_on], 1) && !Exists(e.self, obj_NSenemy_a_002))
        e.call(fn_instance_create_depth, e[bv_x], e[bv_y] - 16, 0, obj_NSenemy_a_002);
    if (Eq(e[attack_on], 0) && Exists(e.self, obj_NSenemy_a_002))
        e.call(fn_instance_destroy, obj_NSenemy_a_002);
    e.line(9);
    Embers(e, viewLeft);
    e.line(10);
    e[player_air_on] = 1;
    for (int i = 0; i < 5; ++i) {
        const CValue hit = e.script(vsl_Script_TestCollision, e[bv_x] + 16, e[bv_y] - 16 - 32 * i);
        if (Eq(Num(hit), 1)) e[player_air_on] = 0;
    }
}

// The rippling surface: three tiles of 192 two-pixel columns, each lifted
// by two travelling waves, kept over the view.
extern "C" void vsl_Object_stage01_maguma_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Eq(e[maguma_on], 1)) return;
    e.line(1);
    const double viewLeft = ViewLeft(e);
    const double middle = (e.of(obj_scroll)[left_room_end] + e.of(obj_scroll)[right_room_end]) / 2;
    e[x4] = middle - 160;
    e.line(2);
    for (int pass = 0; pass < 10; ++pass) {
        if (Lt(e[x4] + e[x4span], viewLeft - 384)) e[x4span] += 384;
        if (Gt(e[x4] + e[x4span], viewLeft)) e[x4span] -= 384;
    }
    e.line(3);
    const double left = e[x4] + e[x4span];
    const double top = e.of(obj_scroll)[bottom_room_end] + 132;
    const double frameIndex = static_cast<double>(static_cast<int64_t>(0.3 * e[anim]));
    const double phase0 = e[wave0], phase1 = e[wave1];
    for (int i = 0; i < 192; ++i) {
        const double lift = 3 * Num(e.script(vsl_Script_sin360, 1.875 * i + phase0)) -
                            2 * Num(e.script(vsl_Script_cos360, 7.5 * i + phase1));
        for (int j = 0; j < 3; ++j)
            e.call(fn_draw_sprite_part, kSurfaceSprite, frameIndex, 2 * i, 0, 2, 96, left + 384 * j + 2 * i,
                   top + lift);
    }
}

// The lava-flow piece: still while the game is paused, behind the cell's
// other spawns from its first step on.
KK_EVENT_OF(maguma_nagare_ob, PreCreate_0, e.call(fn_event_inherited))

extern "C" void vsl_Object_maguma_nagare_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e[bv_depth] = 550;
}

} // namespace game::stages::stage01_maguma

namespace game::stage01 {

void LavaDroplet(Ev& e, double x, double y, double depth, bool drawnImageSpeed) {
    using namespace game::stages::stage01_maguma;
    const int32_t drop = e.create(x, y, depth, obj_total_effect_ob);
    e.of(drop)[bv_sprite_index] = kDropletSprite;
    e.of(drop)[set_speed] = 3.5 + random_range(e, 0, 1.5);
    e.of(drop)[set_dir] = random_range(e, 165, 195);
    e.of(drop)[set_gravity] = 0.125 + random_range(e, 0, 0.25);
    e.of(drop)[set_gravity_max] = 16;
    e.of(drop)[depth_move] = 1;
    if (drawnImageSpeed) e.of(drop)[bv_image_speed] = random_range(e, 0.5, 1);
}

void LavaPuff(Ev& e, double x, double y, double depth) {
    using namespace game::stages::stage01_maguma;
    const int32_t puff = e.create(x, y, depth, obj_total_effect_ob);
    e.of(puff)[bv_sprite_index] = kPuffSprite;
    e.of(puff)[depth_move] = 1;
}

} // namespace game::stage01
