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

namespace game::enemies::NSenemy_0_035 {

constexpr int32_t kSegments = 6;
constexpr int32_t kPath = 70;
constexpr double kPiece = 590, kTail = 591;
constexpr double kWhite = 16777215;
// The screen area the creature is pulled back into, and its sound's reach.
constexpr double kAreaWidth = 640, kAreaHeight = 360;

game::Var homing_move("homing_move"), free_move_rot("free_move_rot"), free_move_rot2("free_move_rot2"),
    move_stop("move_stop"), move_stop_count("move_stop_count"), afterarray_ob("afterarray_ob"),
    foot_anim("foot_anim"), set_virtual_top("set_virtual_top"), set_virtual_bottom("set_virtual_bottom"),
    target_rot("target_rot"), volume_1514("volume_1514");

// Segment i, front to back.
int32_t Segment(Ev& e, int32_t i) {
    return IdOf(e[afterarray_ob][i]);
}

// The two timelines: halted 100-399 and 500-649 of every 650 movement
// steps; homing 300-449 and 650-949 of every 950.
void Timelines(Ev& e) {
    const double halt = e[move_stop_count] + 1;
    e[move_stop_count] = halt;
    if (Ge(halt, 100) && Lt(halt, 400)) e[move_stop] = 1;
    if (Ge(halt, 400) && Lt(halt, 500)) e[move_stop] = 0;
    if (Ge(halt, 500) && Lt(halt, 650)) e[move_stop] = 1;
    if (Ge(halt, 650)) {
        e[move_stop] = 0;
        e[move_stop_count] = 0;
    }
    const double homing = e[move_count] + 1;
    e[move_count] = homing;
    if (Lt(homing, 300)) e[homing_move] = 0;
    if (Ge(homing, 300) && Lt(homing, 450)) e[homing_move] = 1;
    if (Ge(homing, 450) && Lt(homing, 650)) e[homing_move] = 0;
    if (Ge(homing, 650) && Lt(homing, 950)) e[homing_move] = 1;
    if (Ge(homing, 950)) e[move_count] = 0;
}

// A heading is clear when its front probe (48 pixels ahead) and its two
// side probes (32 pixels out, 20 degrees to either side) are all free of
// terrain and inside the vertical band.
bool Clear(Ev& e, double heading) {
    const double x = e[bv_x], y = e[bv_y];
    const double top = e[set_virtual_top], bottom = e[set_virtual_bottom];
    for (const auto& [turn, reach] : {std::pair{0.0, 48.0}, std::pair{-20.0, 32.0}, std::pair{20.0, 32.0}}) {
        const double px = x + sin360(e, heading + turn) * reach;
        const double py = y + cos360(e, heading + turn) * reach;
        if (EnemySolid(e, px, py) || !(Le(top, py) && Le(py, bottom))) return false;
    }
    return true;
}

// Turning away from terrain by the smaller of the nearest clear turns to
// either side (89 when none is within reach), the higher side on a tie.
void AvoidTerrain(Ev& e) {
    const double dir = e[set_dir];
    if (Clear(e, dir)) return;
    const auto search = [&](double side) {
        for (int32_t k = 1; k <= 89; ++k)
            if (Clear(e, dir + side * k)) return k;
        return 89;
    };
    const int32_t left = search(-1), right = search(1);
    const bool lower = left < right;
    e[set_dir] = lower ? dir - left : dir + right;
    const std::string line =
        std::string(lower ? "left_turn" : "rignt_turn") + std::to_string(lower ? left : right);
    DebugLine(e, Text(line.c_str()));
}

// Homing on a point circling her at 64 pixels (at most 3 degrees a step),
// or meandering by a swing whose own period drifts.
void Steer(Ev& e) {
    if (e[homing_move]) {
        e[target_rot] += 5;
        const double rot = e[target_rot];
        const double tx = e.of(obj_player)[_x] + sin360(e, rot) * 64;
        const double ty = e.of(obj_player)[_y] + cos360(e, rot) * 64;
        const double to = Num(e.call(fn_point_direction, e[bv_x], e[bv_y], tx, ty));
        e[set_dir] = e.script(vsl_Script_homing360, e[set_dir], to + 90, 3);
        return;
    }
    e[free_move_rot2] += 1;
    e[free_move_rot] += 4 + sin360(e, e[free_move_rot2]) * 2;
    e[set_dir] += sin360(e, e[free_move_rot]) * 4;
}

// The path one place on, and the segments on it every ten places.
void Path(Ev& e) {
    for (const auto& [ring, value] : {std::pair{&afterarray_x, &bv_x}, std::pair{&afterarray_y, &bv_y},
                                      std::pair{&afterarray_angle, &bv_image_angle}}) {
        e[*ring] = e.script(vsl_Script_array_shift, e[*ring], 0, kPath);
        e[*ring][0] = e[*value];
    }
    for (int32_t i = 0; i < kSegments; ++i) {
        const int32_t segment = Segment(e, i);
        e.of(segment)[bv_x] = e[afterarray_x][10 * i + 10];
        e.of(segment)[bv_y] = e[afterarray_y][10 * i + 10];
    }
    e[foot_anim] += 1;
}

// The creature's hit points are the lowest of all its parts; a loss taken
// by a segment shows as a floating number near the head and drops orbs
// for half of it.
void ShareHitPoints(Ev& e) {
    double lowest = e[enemy_hp];
    for (int32_t i = 0; i < kSegments; ++i) {
        const double hp = e.of(Segment(e, i))[enemy_hp];
        if (Gt(lowest, hp)) lowest = hp;
    }
    for (int32_t i = 0; i < kSegments; ++i)
        e.of(Segment(e, i))[enemy_hp] = lowest;
    const double hp = e[enemy_hp];
    if (Gt(hp, lowest)) {
        const double nx = e[bv_x] + random_range(e, -16, 16);
        const double ny = e[bv_y] + random_range(e, -16, 16);
        const int32_t counter = e.create(nx, ny, 0, obj_counter_object);
        e.of(counter)[counter_val] = hp - lowest;
        e.of(counter)[counter_img] = 0;
        const double ox = e[bv_x] + random_range(e, -16, 16);
        const double oy = e[bv_y] + random_range(e, -16, 16);
        e.script(vsl_Script_cube_create, (hp - lowest) / 2, 0, ox, oy);
    }
    e[enemy_hp] = lowest;
}

// Is the head outside the screen area the status display publishes?
bool OutsideArea(Ev& e) {
    const double gx = e.of(obj_gauge)[xx], gy = e.of(obj_gauge)[yy];
    const double x = e[bv_x], y = e[bv_y];
    return Lt(x, gx) || Gt(x, gx + kAreaWidth) || Lt(y, gy) || Gt(y, gy + kAreaHeight);
}

// One movement: the timelines, homing while outside the area, the step
// along the heading unless halted, the turn away from terrain, the
// steering and the path, and the shared hit points.
void Movement(Ev& e) {
    Timelines(e);
    if (OutsideArea(e)) {
        e[homing_move] = 1;
        e[move_stop] = 0;
    }
    const bool moving = Eq(e[move_stop], 0);
    if (moving) {
        const double dir = e[set_dir], speed = e[set_speed];
        e[bv_x] += sin360(e, dir) * speed;
        e[bv_y] += cos360(e, dir) * speed;
    }
    e[bv_image_angle] = e[set_dir];
    AvoidTerrain(e);
    if (moving) {
        Steer(e);
        Path(e);
    }
    ShareHitPoints(e);
}

// The looping creature sound, louder the nearer the head is to the middle
// of the screen area; the loudest request of a step wins.
void Sound(Ev& e) {
    const double gx = e.of(obj_gauge)[xx], gy = e.of(obj_gauge)[yy];
    const double x = e[bv_x], y = e[bv_y];
    if (!(Lt(gx, x) && Lt(x, gx + kAreaWidth) && Lt(gy, y) && Lt(y, gy + kAreaHeight))) return;
    if (!Eq(e[move_stop], 0)) return;
    const double distance = Num(e.call(fn_point_distance, x, y, gx + kAreaWidth / 2, gy + kAreaHeight / 2));
    const double volume = (1000 - distance) * 0.1;
    if (Lt(e.of(obj_audio_task)[volume_1514], volume)) e.of(obj_audio_task)[volume_1514] = volume;
}

// The creature's own step: the latch; awake (on its first step 70
// movements, laying out its path), the movement and the sound; then depth
// 600 whatever it did.
void Behaviour(Ev& e) {
    EnemyActivation(e);
    if (!(Eq(e[frame_on], 0) && Eq(e[first_on], 0))) {
        const int32_t moves = Truthy(e[first_on]) ? kPath : 1;
        for (int32_t i = 0; i < moves; ++i)
            Movement(e);
        Sound(e);
    }
    e[first_on] = 0;
    e[bv_depth] = 600;
}

// The 22 body pieces from the tail to the front, every third place of the
// path, then the head; each piece's legs run two frames ahead of the one
// behind it.
void DrawBody(Ev& e, double dy, double colour) {
    const double shake = e[dmage_shockwave];
    for (int32_t i = 22; i >= 1; --i) {
        const int32_t j = 3 * i;
        const bool tail = i == 22;
        const ScriptValue frame =
            tail ? e[bv_image_index].value() : Real(std::trunc(e[foot_anim] * 0.5 + 2 * i));
        e.call(fn_draw_sprite_ext, tail ? kTail : kPiece, frame, e[afterarray_x][j] + shake,
               e[afterarray_y][j] + dy, 1, 1, e[afterarray_angle][j], colour, 1);
    }
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + shake, e[bv_y] + dy,
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], colour, 1);
}

// The body once more, white, for the flash pass.
void DrawFlashed(Ev& e) {
    DrawBody(e, 0, kWhite);
}

// The combat record (250 hit points shared by the whole body, a weak spot
// for the second attribute fixed by where it was placed), its movement
// state, the coiled path, and its six segments, claimed and numbered.
extern "C" void vsl_Object_NSenemy_0_035_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 250,
                    .kind = 2,
                    .atk = 28,
                    .experience = 4,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 3 + EnemySeeded(e, 2.9), 5, 5, 5, 5, 5}});
    e.line(1);
    e[not_damage_counter] = 1;
    e[frame_on] = 0;
    EnemyCollisionTiles(e);
    e[move_count] = 0;
    e[set_speed] = 3;
    e[set_dir] = 0;
    for (const VarCell* v : {&homing_move, &free_move_rot, &free_move_rot2, &move_stop, &move_stop_count})
        e[*v] = 0;
    e.line(2);
    for (const VarCell* ring : {&afterarray_x, &afterarray_y, &afterarray_angle})
        e[*ring] = game::ArrayLiteral({});
    for (int32_t i = 0; i < kPath; ++i) {
        for (const auto& [ring, value] : {std::pair{&afterarray_x, &bv_x}, std::pair{&afterarray_y, &bv_y},
                                          std::pair{&afterarray_angle, &bv_image_angle}})
            e[*ring][game::ArrayLength(e[*ring])] = e[*value];
    }
    e.line(3);
    e[afterarray_ob] = game::ArrayLiteral({});
    for (int32_t i = 0; i < kSegments; ++i) {
        const CValue segment = e.call(fn_instance_create_depth, e[bv_x], e[bv_y], 0, obj_NSenemy_0_035a);
        e[afterarray_ob][i] = segment;
        e.of(IdOf(segment))[master_ob] = e[bv_id];
        e.of(IdOf(segment))[serial_number] = i;
    }
    e.line(4);
    e[foot_anim] = 0;
    e[set_virtual_top] = 0;
    e[set_virtual_bottom] = 100000;
    e[first_on] = 1;
    e[target_rot] = 0;
}

// The common frame (depth 0 during the step; at death the orbs only; no
// hit stop), then the creature's own step, which ends at depth 600.
extern "C" void vsl_Object_NSenemy_0_035_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 35, .coins = 10},
                       .behaviour = Behaviour});
}

// The whole body three times: a black shadow 5 pixels lower, the body
// darkened, and while hit the white flash over it.
extern "C" void vsl_Object_NSenemy_0_035_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    e.call(fn_gpu_set_fog, 1, 0, 0, 1);
    DrawBody(e, 5, kWhite);
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    e.line(1);
    const double dark = Num(e.call(fn_make_colour_rgb, 128, 128, 128));
    DrawBody(e, 0, dark);
    e.line(2);
    EnemyFlashPass(e, DrawFlashed);
}

// Nothing: the head's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_035_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_035, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_035
