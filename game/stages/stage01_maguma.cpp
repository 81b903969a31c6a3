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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage01_props.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::bv_depth;
using game::scripts::bv_id;
using game::scripts::bv_sprite_index;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::IdOf;
using game::scripts::kNoOne;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;

using game::stage01::Put;
using game::stage01::Self;

namespace {

game::Var mg_maguma_on("maguma_on"), mg_sizumikomi("sizumikomi"), mg_attack_on("attack_on"),
    mg_player_on("player_on"), mg_effect_count("effect_count"), mg_hinoko_count("hinoko_count"),
    mg_player_air_on("player_air_on"), mg_anim("anim"), mg_wave0("wave0"), mg_wave1("wave1"), mg_x4("x4"),
    mg_x4span("x4span"), mg_ground_D("ground_D"), mg_vision_yspan("vision_yspan"),
    mg_bottom_room_end("bottom_room_end"), mg_left_room_end("left_room_end"), mg_right_room_end("right_room_end"),
    mg_map_point_x("map_point_x"), mg_map_point_y("map_point_y"), mg_master_ob("master_ob"), mg_x_rot("x_rot"),
    mg_y_rot("y_rot"), mg_set_speed("set_speed"), mg_set_dir("set_dir"), mg_set_gravity("set_gravity"),
    mg_set_gravity_max("set_gravity_max"), mg_depth_move("depth_move");
game::Builtin mg_event_inherited("event_inherited"), mg_draw_sprite_part("draw_sprite_part");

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

double ViewLeft(CInstance* self, CInstance* other) {
    return Num(Call(self, other, game::scripts::fn_camera_get_view_x, Get(self, game::scripts::bv_view_camera, 0)));
}

// She stands in the lava: it sinks, splashes once per immersion and counts
// the steps of contact for the single splashes.
void Contact(CInstance* self, CInstance* other, double bottom) {
    if (Lt(Self(self, mg_sizumikomi), kDeepest)) {
        Put(self, mg_sizumikomi, Self(self, mg_sizumikomi) + 0.5);
        Put(self, game::scripts::v_y_move, 1);
    } else {
        SetOf(obj_player_vision, mg_vision_yspan, Real(NumOf(self, obj_player_vision, mg_vision_yspan) + 0.5));
    }
    Put(self, mg_effect_count, Self(self, mg_effect_count) + 1);
    if (!Eq(Self(self, mg_player_on), 0)) return;
    Put(self, mg_player_on, 1);
    for (int i = 0; i < 5; ++i) {
        const double x = NumOf(self, obj_player_vision, bv_x) + game::stage01::Random(self, other, -16, 16);
        const double y = bottom + 148 + game::stage01::Random(self, other, -8, 8);
        game::stage01::LavaDroplet(self, other, x, y, Self(self, bv_depth) + 20, true);
    }
}

void Embers(CInstance* self, CInstance* other, double viewLeft) {
    const double row = NumOf(self, obj_scroll, mg_map_point_y);
    if (Eq(row, 19) || Eq(row, 20)) Put(self, mg_hinoko_count, Self(self, mg_hinoko_count) + 1);
    if (!Ge(Self(self, mg_hinoko_count), 1)) return;
    Put(self, mg_hinoko_count, -10);
    const double x = viewLeft + game::stage01::Random(self, other, 0, 640);
    const double y = kEmberRowY + game::stage01::Random(self, other, -8, 8);
    const int32_t ember = IdOf(Call(self, other, game::scripts::fn_instance_create_depth, Real(x), Real(y),
                                    Real(Self(self, bv_depth) + 15), Real(obj_hinoko_effect_ob)));
    SetOf(ember, mg_x_rot, Real(game::stage01::Random(self, other, 0, 360)));
    SetOf(ember, mg_y_rot, Real(game::stage01::Random(self, other, 0, 360)));
}

} // namespace

namespace game::stage01 {

double Self(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void Put(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
double Sin(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_sin360, self, other, Real(degrees)));
}
double Cos(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_cos360, self, other, Real(degrees)));
}

double Random(CInstance* self, CInstance* other, double low, double high) {
    return Num(Call(self, other, game::scripts::fn_random_range, Real(low), Real(high)));
}

void LavaDroplet(CInstance* self, CInstance* other, double x, double y, double depth, bool drawnImageSpeed) {
    const int32_t drop = IdOf(Call(self, other, game::scripts::fn_instance_create_depth, Real(x), Real(y),
                                   Real(depth), Real(obj_total_effect_ob)));
    SetOf(drop, bv_sprite_index, Real(kDropletSprite));
    SetOf(drop, mg_set_speed, Real(3.5 + Random(self, other, 0, 1.5)));
    SetOf(drop, mg_set_dir, Real(Random(self, other, 165, 195)));
    SetOf(drop, mg_set_gravity, Real(0.125 + Random(self, other, 0, 0.25)));
    SetOf(drop, mg_set_gravity_max, Real(16));
    SetOf(drop, mg_depth_move, Real(1));
    if (drawnImageSpeed) SetOf(drop, game::scripts::bv_image_speed, Real(Random(self, other, 0.5, 1)));
}

void LavaPuff(CInstance* self, CInstance* other, double x, double y, double depth) {
    const int32_t puff = IdOf(Call(self, other, game::scripts::fn_instance_create_depth, Real(x), Real(y),
                                   Real(depth), Real(obj_total_effect_ob)));
    SetOf(puff, bv_sprite_index, Real(kPuffSprite));
    SetOf(puff, mg_depth_move, Real(1));
}

} // namespace game::stage01

void vsl_Object_stage01_maguma_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage01_maguma_PreCreate_0");
    Call(self, other, mg_event_inherited);
}

// Off, at rest, solid in principle, with the room's collision tiles.
void vsl_Object_stage01_maguma_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage01_maguma_Create_0");
    for (const VarCell* zero : {&mg_maguma_on, &mg_sizumikomi, &game::scripts::v_x_move, &game::scripts::v_y_move,
                                &mg_attack_on, &mg_player_on, &mg_effect_count, &mg_hinoko_count, &mg_player_air_on,
                                &mg_anim, &mg_wave0, &mg_wave1, &mg_x4, &mg_x4span})
        Put(self, *zero, 0);
    Put(self, game::scripts::v_collision_on, 1);
    Put(self, game::scripts::v_platform_move, 10);
    Set(self, game::scripts::v_collision_Tiles, Call(self, other, game::scripts::fn_layer_tilemap_get_id, Text("collision_map")));
}

// The lava's step: follow her, give way under her, switch on and off with
// the camera's cell, splash, keep its hazard, raise embers and look for
// open air above.
void vsl_Object_stage01_maguma_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage01_maguma_Step_0");
    frame.Line(1);
    if (Eq(Num(game::RunScript(vsl_Script_pause_code, self, other)), 1)) return;
    frame.Line(2);
    Put(self, bv_depth, 0);
    Put(self, mg_anim, Self(self, mg_anim) + 1);
    Put(self, mg_wave0, Self(self, mg_wave0) + 1);
    Put(self, mg_wave1, Self(self, mg_wave1) - 2);
    const double viewLeft = ViewLeft(self, other);
    const double bottom = NumOf(self, obj_scroll, mg_bottom_room_end);
    frame.Line(3);
    Put(self, bv_x, NumOf(self, obj_player, bv_x) - 16);
    Put(self, game::scripts::v_y_move, 0);
    frame.Line(4);
    if (Eq(Self(self, mg_maguma_on), 1)) {
        if (Eq(NumOf(self, obj_player, mg_ground_D), 0)) {
            const double px = NumOf(self, obj_player, bv_x);
            if (IdOf(Call(self, other, game::scripts::fn_collision_point, Real(px), Real(Self(self, bv_y) - 5),
                          Real(obj_player), Real(0), Real(0))) != kNoOne)
                Contact(self, other, bottom);
        } else {
            SetOf(obj_player_vision, mg_vision_yspan, Real(0));
        }
        const double py = NumOf(self, obj_player, bv_y);
        if (Lt(py, bottom + 116)) {
            Put(self, mg_sizumikomi, 0);
            Put(self, mg_player_on, 0);
        }
        if (Lt(py, Self(self, bv_y) - 5) && Gt(Self(self, mg_sizumikomi), 0))
            Put(self, mg_sizumikomi, Self(self, mg_sizumikomi) - 1);
        Put(self, mg_attack_on, 1);
        Put(self, game::scripts::v_collision_on, 1);
    } else {
        Put(self, mg_attack_on, 0);
        Put(self, game::scripts::v_collision_on, 0);
    }
    frame.Line(5);
    Put(self, bv_y, bottom + 164 + Self(self, mg_sizumikomi));
    frame.Line(6);
    if (!LavaCell(NumOf(self, obj_scroll, mg_map_point_x), NumOf(self, obj_scroll, mg_map_point_y))) {
        Put(self, mg_maguma_on, 0);
    } else {
        Put(self, mg_maguma_on, 1);
        if (!Exists(self, obj_maguma_solid_effect)) {
            const int32_t overlay = IdOf(Call(self, other, game::scripts::fn_instance_create_depth,
                                              GetOf(self, obj_player_vision, bv_x), GetOf(self, obj_player_vision, bv_y),
                                              Real(Self(self, bv_depth) - 10), Real(obj_maguma_solid_effect)));
            SetOf(overlay, mg_master_ob, Get(self, bv_id));
        }
    }
    frame.Line(7);
    if (Gt(Self(self, mg_effect_count), 0)) {
        Put(self, mg_effect_count, -6);
        const double x = NumOf(self, obj_player_vision, bv_x) + game::stage01::Random(self, other, -16, 16);
        const double y = bottom + 148 + game::stage01::Random(self, other, -8, 8);
        game::stage01::LavaPuff(self, other, x, y, Self(self, bv_depth) + 15);
    }
    frame.Line(8);
    if (Eq(Self(self, mg_attack_on), 1) && !Exists(self, obj_NSenemy_a_002))
        Call(self, other, game::scripts::fn_instance_create_depth, Get(self, bv_x), Real(Self(self, bv_y) - 16),
             Real(0), Real(obj_NSenemy_a_002));
    if (Eq(Self(self, mg_attack_on), 0) && Exists(self, obj_NSenemy_a_002))
        Call(self, other, game::scripts::fn_instance_destroy, Real(obj_NSenemy_a_002));
    frame.Line(9);
    Embers(self, other, viewLeft);
    frame.Line(10);
    Put(self, mg_player_air_on, 1);
    for (int i = 0; i < 5; ++i) {
        const ScriptValue hit = game::RunScript(vsl_Script_TestCollision, self, other, Real(Self(self, bv_x) + 16),
                                                Real(Self(self, bv_y) - 16 - 32 * i));
        if (Eq(Num(hit), 1)) Put(self, mg_player_air_on, 0);
    }
}

// The rippling surface: three tiles of 192 two-pixel columns, each lifted
// by two travelling waves, kept over the view.
void vsl_Object_stage01_maguma_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage01_maguma_Draw_0");
    if (!Eq(Self(self, mg_maguma_on), 1)) return;
    frame.Line(1);
    const double viewLeft = ViewLeft(self, other);
    const double middle = (NumOf(self, obj_scroll, mg_left_room_end) + NumOf(self, obj_scroll, mg_right_room_end)) / 2;
    Put(self, mg_x4, middle - 160);
    frame.Line(2);
    for (int pass = 0; pass < 10; ++pass) {
        if (Lt(Self(self, mg_x4) + Self(self, mg_x4span), viewLeft - 384)) Put(self, mg_x4span, Self(self, mg_x4span) + 384);
        if (Gt(Self(self, mg_x4) + Self(self, mg_x4span), viewLeft)) Put(self, mg_x4span, Self(self, mg_x4span) - 384);
    }
    frame.Line(3);
    const double left = Self(self, mg_x4) + Self(self, mg_x4span);
    const double top = NumOf(self, obj_scroll, mg_bottom_room_end) + 132;
    const double frameIndex = static_cast<double>(static_cast<int64_t>(0.3 * Self(self, mg_anim)));
    const double wave0 = Self(self, mg_wave0), wave1 = Self(self, mg_wave1);
    for (int i = 0; i < 192; ++i) {
        const double lift = 3 * Num(game::RunScript(vsl_Script_sin360, self, other, Real(1.875 * i + wave0))) -
                            2 * Num(game::RunScript(vsl_Script_cos360, self, other, Real(7.5 * i + wave1)));
        for (int j = 0; j < 3; ++j)
            Call(self, other, mg_draw_sprite_part, Real(kSurfaceSprite), Real(frameIndex), Real(2 * i), Real(0),
                 Real(2), Real(96), Real(left + 384 * j + 2 * i), Real(top + lift));
    }
}

// The lava-flow piece: still while the game is paused, behind the cell's
// other spawns from its first step on.
void vsl_Object_maguma_nagare_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_maguma_nagare_ob_PreCreate_0");
    Call(self, other, mg_event_inherited);
}

void vsl_Object_maguma_nagare_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_maguma_nagare_ob_Step_0");
    if (Eq(Num(game::RunScript(vsl_Script_pause_code, self, other)), 1)) return;
    Put(self, bv_depth, 550);
}
