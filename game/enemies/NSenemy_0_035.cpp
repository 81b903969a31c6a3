// NSenemy_0_035, the head of the chain creature of stage 1 ("nekomata"): a
// long crawler whose six invisible segments (NSenemy_0_035a) follow it on
// its path. It meanders or circles in on the heroine by two fixed
// timelines, halts now and then, steers away from terrain and out of a
// vertical band, and always homes while outside the screen area that the
// status display publishes. Damage to any segment becomes damage of the
// whole creature; the head draws the whole body with its shadow and keeps
// a creature sound looping while it moves on screen.
#include <cmath>
#include <string>
#include <utility>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr int32_t k035Segments = 6;
constexpr int32_t k035Path = 70;
constexpr double k035Piece = 590, k035Tail = 591;
constexpr double k035White = 16777215;
// The screen area the creature is pulled back into, and its sound's reach.
constexpr double k035AreaWidth = 640, k035AreaHeight = 360;

game::Var e035_not_damage_counter("not_damage_counter"), e035_move_count("move_count"), e035_set_speed("set_speed"),
    e035_set_dir("set_dir"), e035_homing_move("homing_move"), e035_free_move_rot("free_move_rot"),
    e035_free_move_rot2("free_move_rot2"), e035_move_stop("move_stop"), e035_move_stop_count("move_stop_count"),
    e035_afterarray_ob("afterarray_ob"), e035_foot_anim("foot_anim"), e035_set_virtual_top("set_virtual_top"),
    e035_set_virtual_bottom("set_virtual_bottom"), e035_first_on("first_on"), e035_target_rot("target_rot"),
    e035_master_ob("master_ob"), e035_serial_number("serial_number"), e035_xx("xx"), e035_yy("yy"),
    e035_volume_1514("volume_1514"), e035_counter_val("counter_val"), e035_counter_img("counter_img");
game::Builtin e035_point_distance("point_distance");

double E035(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

void E035Add(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

double E035Random(CInstance* self, CInstance* other, double low, double high) {
    return Num(Call(self, other, fn_random_range, Real(low), Real(high)));
}

int32_t E035Segment(CInstance* self, int32_t i) {
    return IdOf(Get(self, e035_afterarray_ob, i));
}

// The two timelines: halted 100-399 and 500-649 of every 650 movement
// steps; homing 300-449 and 650-949 of every 950.
void E035Timelines(CInstance* self) {
    const double halt = E035(self, e035_move_stop_count) + 1;
    Set(self, e035_move_stop_count, Real(halt));
    if (Ge(halt, 100) && Lt(halt, 400)) Set(self, e035_move_stop, Real(1));
    if (Ge(halt, 400) && Lt(halt, 500)) Set(self, e035_move_stop, Real(0));
    if (Ge(halt, 500) && Lt(halt, 650)) Set(self, e035_move_stop, Real(1));
    if (Ge(halt, 650)) {
        Set(self, e035_move_stop, Real(0));
        Set(self, e035_move_stop_count, Real(0));
    }
    const double homing = E035(self, e035_move_count) + 1;
    Set(self, e035_move_count, Real(homing));
    if (Lt(homing, 300)) Set(self, e035_homing_move, Real(0));
    if (Ge(homing, 300) && Lt(homing, 450)) Set(self, e035_homing_move, Real(1));
    if (Ge(homing, 450) && Lt(homing, 650)) Set(self, e035_homing_move, Real(0));
    if (Ge(homing, 650) && Lt(homing, 950)) Set(self, e035_homing_move, Real(1));
    if (Ge(homing, 950)) Set(self, e035_move_count, Real(0));
}

// A heading is clear when its front probe (48 pixels ahead) and its two
// side probes (32 pixels out, 20 degrees to either side) are all free of
// terrain and inside the vertical band.
bool E035Clear(CInstance* self, CInstance* other, double heading) {
    const double x = E035(self, bv_x), y = E035(self, bv_y);
    const double top = E035(self, e035_set_virtual_top), bottom = E035(self, e035_set_virtual_bottom);
    for (const auto& [turn, reach] : {std::pair{0.0, 48.0}, std::pair{-20.0, 32.0}, std::pair{20.0, 32.0}}) {
        const double px = x + EnemySin360(self, other, heading + turn) * reach;
        const double py = y + EnemyCos360(self, other, heading + turn) * reach;
        if (EnemySolid(self, other, px, py) || !(Le(top, py) && Le(py, bottom))) return false;
    }
    return true;
}

// Turning away from terrain by the smaller of the nearest clear turns to
// either side (89 when none is within reach), the higher side on a tie.
void E035AvoidTerrain(CInstance* self, CInstance* other) {
    const double dir = E035(self, e035_set_dir);
    if (E035Clear(self, other, dir)) return;
    const auto search = [&](double side) {
        for (int32_t k = 1; k <= 89; ++k)
            if (E035Clear(self, other, dir + side * k)) return k;
        return 89;
    };
    const int32_t left = search(-1), right = search(1);
    const bool lower = left < right;
    Set(self, e035_set_dir, Real(lower ? dir - left : dir + right));
    const std::string line = std::string(lower ? "left_turn" : "rignt_turn") + std::to_string(lower ? left : right);
    DebugLine(self, Text(line.c_str()));
}

// Homing on a point circling her at 64 pixels (at most 3 degrees a step),
// or meandering by a swing whose own period drifts.
void E035Steer(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, e035_homing_move))) {
        E035Add(self, e035_target_rot, 5);
        const double rot = E035(self, e035_target_rot);
        const double tx = NumOf(self, obj_player, v__x) + EnemySin360(self, other, rot) * 64;
        const double ty = NumOf(self, obj_player, eo__y) + EnemyCos360(self, other, rot) * 64;
        const double to = Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y), Real(tx), Real(ty)));
        Set(self, e035_set_dir,
            game::RunScript(vsl_Script_homing360, self, other, Get(self, e035_set_dir), Real(to + 90), Real(3)));
        return;
    }
    E035Add(self, e035_free_move_rot2, 1);
    E035Add(self, e035_free_move_rot, 4 + EnemySin360(self, other, E035(self, e035_free_move_rot2)) * 2);
    E035Add(self, e035_set_dir, EnemySin360(self, other, E035(self, e035_free_move_rot)) * 4);
}

// The path one place on, and the segments on it every ten places.
void E035Path(CInstance* self, CInstance* other) {
    for (const auto& [ring, value] : {std::pair{&en_afterarray_x, &bv_x}, std::pair{&en_afterarray_y, &bv_y},
                                      std::pair{&en_afterarray_angle, &bv_image_angle}}) {
        Set(self, *ring,
            game::RunScript(vsl_Script_array_shift, self, other, Get(self, *ring), Real(0), Real(k035Path)));
        Set(self, *ring, Get(self, *value), 0);
    }
    for (int32_t i = 0; i < k035Segments; ++i) {
        const int32_t segment = E035Segment(self, i);
        SetOf(segment, bv_x, Get(self, en_afterarray_x, 10 * i + 10));
        SetOf(segment, bv_y, Get(self, en_afterarray_y, 10 * i + 10));
    }
    E035Add(self, e035_foot_anim, 1);
}

// The creature's hit points are the lowest of all its parts; a loss taken
// by a segment shows as a floating number near the head and drops orbs
// for half of it.
void E035ShareHitPoints(CInstance* self, CInstance* other) {
    double lowest = E035(self, en_enemy_hp);
    for (int32_t i = 0; i < k035Segments; ++i) {
        const double hp = Num(GetOf(self, E035Segment(self, i), en_enemy_hp));
        if (Gt(lowest, hp)) lowest = hp;
    }
    for (int32_t i = 0; i < k035Segments; ++i)
        SetOf(E035Segment(self, i), en_enemy_hp, Real(lowest));
    const double hp = E035(self, en_enemy_hp);
    if (Gt(hp, lowest)) {
        const double nx = E035(self, bv_x) + E035Random(self, other, -16, 16);
        const double ny = E035(self, bv_y) + E035Random(self, other, -16, 16);
        const int32_t counter =
            IdOf(Call(self, other, fn_instance_create_depth, Real(nx), Real(ny), Real(0), Real(obj_counter_object)));
        SetOf(counter, e035_counter_val, Real(hp - lowest));
        SetOf(counter, e035_counter_img, Real(0));
        const double ox = E035(self, bv_x) + E035Random(self, other, -16, 16);
        const double oy = E035(self, bv_y) + E035Random(self, other, -16, 16);
        game::RunScript(vsl_Script_cube_create, self, other, Real((hp - lowest) / 2), Real(0), Real(ox), Real(oy));
    }
    Set(self, en_enemy_hp, Real(lowest));
}

bool E035OutsideArea(CInstance* self) {
    const double gx = NumOf(self, obj_gauge, e035_xx), gy = NumOf(self, obj_gauge, e035_yy);
    const double x = E035(self, bv_x), y = E035(self, bv_y);
    return Lt(x, gx) || Gt(x, gx + k035AreaWidth) || Lt(y, gy) || Gt(y, gy + k035AreaHeight);
}

void E035Movement(CInstance* self, CInstance* other) {
    E035Timelines(self);
    if (E035OutsideArea(self)) {
        Set(self, e035_homing_move, Real(1));
        Set(self, e035_move_stop, Real(0));
    }
    const bool moving = Eq(E035(self, e035_move_stop), 0);
    if (moving) {
        const double dir = E035(self, e035_set_dir), speed = E035(self, e035_set_speed);
        E035Add(self, bv_x, EnemySin360(self, other, dir) * speed);
        E035Add(self, bv_y, EnemyCos360(self, other, dir) * speed);
    }
    Set(self, bv_image_angle, Get(self, e035_set_dir));
    E035AvoidTerrain(self, other);
    if (moving) {
        E035Steer(self, other);
        E035Path(self, other);
    }
    E035ShareHitPoints(self, other);
}

// The looping creature sound, louder the nearer the head is to the middle
// of the screen area; the loudest request of a step wins.
void E035Sound(CInstance* self, CInstance* other) {
    const double gx = NumOf(self, obj_gauge, e035_xx), gy = NumOf(self, obj_gauge, e035_yy);
    const double x = E035(self, bv_x), y = E035(self, bv_y);
    if (!(Lt(gx, x) && Lt(x, gx + k035AreaWidth) && Lt(gy, y) && Lt(y, gy + k035AreaHeight))) return;
    if (!Eq(E035(self, e035_move_stop), 0)) return;
    const double distance = Num(Call(self, other, e035_point_distance, Real(x), Real(y), Real(gx + k035AreaWidth / 2),
                                     Real(gy + k035AreaHeight / 2)));
    const double volume = (1000 - distance) * 0.1;
    if (Lt(NumOf(self, obj_audio_task, e035_volume_1514), volume)) SetOf(obj_audio_task, e035_volume_1514, Real(volume));
}

void E035Behaviour(CInstance* self, CInstance* other) {
    EnemyActivation(self, other);
    if (!(Eq(E035(self, en_frame_on), 0) && Eq(E035(self, e035_first_on), 0))) {
        const int32_t moves = Truthy(Get(self, e035_first_on)) ? k035Path : 1;
        for (int32_t i = 0; i < moves; ++i)
            E035Movement(self, other);
        E035Sound(self, other);
    }
    Set(self, e035_first_on, Real(0));
    Set(self, bv_depth, Real(600));
}

// The 22 body pieces from the tail to the front, every third place of the
// path, then the head; each piece's legs run two frames ahead of the one
// behind it.
void E035DrawBody(CInstance* self, CInstance* other, double dy, double colour) {
    const double shake = E035(self, en_dmage_shockwave);
    for (int32_t i = 22; i >= 1; --i) {
        const int32_t j = 3 * i;
        const bool tail = i == 22;
        const ScriptValue frame =
            tail ? Get(self, bv_image_index) : Real(std::trunc(E035(self, e035_foot_anim) * 0.5 + 2 * i));
        Call(self, other, fn_draw_sprite_ext, Real(tail ? k035Tail : k035Piece), frame,
             Real(Num(Get(self, en_afterarray_x, j)) + shake), Real(Num(Get(self, en_afterarray_y, j)) + dy), Real(1),
             Real(1), Get(self, en_afterarray_angle, j), Real(colour), Real(1));
    }
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index),
         Real(E035(self, bv_x) + shake), Real(E035(self, bv_y) + dy), Get(self, bv_image_xscale),
         Get(self, bv_image_yscale), Get(self, bv_image_angle), Real(colour), Real(1));
}

void E035DrawFlashed(CInstance* self, CInstance* other) {
    E035DrawBody(self, other, 0, k035White);
}

} // namespace

// The combat record (250 hit points shared by the whole body, a weak spot
// for the second attribute fixed by where it was placed), its movement
// state, the coiled path, and its six segments, claimed and numbered.
void vsl_Object_NSenemy_0_035_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035_Create_0");
    EnemyRecord(self, other,
                {.hp = 250, .kind = 2, .atk = 28, .experience = 4, .name = "nekomata", .mp = EnemyRange{10, 15},
                 .attri = {5, 3 + EnemySeeded(self, other, 2.9), 5, 5, 5, 5, 5}});
    frame.Line(1);
    Set(self, e035_not_damage_counter, Real(1));
    Set(self, en_frame_on, Real(0));
    EnemyCollisionTiles(self, other);
    Set(self, e035_move_count, Real(0));
    Set(self, e035_set_speed, Real(3));
    Set(self, e035_set_dir, Real(0));
    for (const VarCell* v : {&e035_homing_move, &e035_free_move_rot, &e035_free_move_rot2, &e035_move_stop,
                             &e035_move_stop_count})
        Set(self, *v, Real(0));
    frame.Line(2);
    for (const VarCell* ring : {&en_afterarray_x, &en_afterarray_y, &en_afterarray_angle})
        Set(self, *ring, game::ArrayLiteral({}));
    for (int32_t i = 0; i < k035Path; ++i) {
        for (const auto& [ring, value] : {std::pair{&en_afterarray_x, &bv_x}, std::pair{&en_afterarray_y, &bv_y},
                                          std::pair{&en_afterarray_angle, &bv_image_angle}})
            Set(self, *ring, Get(self, *value), game::ArrayLength(Get(self, *ring)));
    }
    frame.Line(3);
    Set(self, e035_afterarray_ob, game::ArrayLiteral({}));
    for (int32_t i = 0; i < k035Segments; ++i) {
        const ScriptValue segment = Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y), Real(0),
                                         Real(obj_NSenemy_0_035a));
        Set(self, e035_afterarray_ob, segment, i);
        SetOf(IdOf(segment), e035_master_ob, Get(self, bv_id));
        SetOf(IdOf(segment), e035_serial_number, Real(i));
    }
    frame.Line(4);
    Set(self, e035_foot_anim, Real(0));
    Set(self, e035_set_virtual_top, Real(0));
    Set(self, e035_set_virtual_bottom, Real(100000));
    Set(self, e035_first_on, Real(1));
    Set(self, e035_target_rot, Real(0));
}

// The common frame (depth 0 during the step; at death the orbs only; no
// hit stop), then the creature's own step, which ends at depth 600.
void vsl_Object_NSenemy_0_035_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) EnemyOrbs(self, other, 35, 10);
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    frame.Line(4);
    E035Behaviour(self, other);
}

// The whole body three times: a black shadow 5 pixels lower, the body
// darkened, and while hit the white flash over it.
void vsl_Object_NSenemy_0_035_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    Call(self, other, ef_gpu_set_fog, Real(1), Real(0), Real(0), Real(1));
    E035DrawBody(self, other, 5, k035White);
    Call(self, other, ef_gpu_set_fog, Real(0), Real(k035White), Real(0), Real(0));
    frame.Line(1);
    const double dark = Num(Call(self, other, fn_make_colour_rgb, Real(128), Real(128), Real(128)));
    E035DrawBody(self, other, 0, dark);
    frame.Line(2);
    EnemyFlashPass(self, other, E035DrawFlashed);
}

// Nothing: the head's Destroy is empty.
void vsl_Object_NSenemy_0_035_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035_Destroy_0");
}

// Only the inherited event.
void vsl_Object_NSenemy_0_035_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035_PreCreate_0");
    EnemyPreCreate(self, other);
}
