// The segmented fliers' shared behaviour (see enemy_segments.h).
#include "game/enemies/common/enemy_segments.h"

#include <string>
#include <utility>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies {

// Runs a flying head and the six segments trailing it. EnemySegmentsCreate fills three path arrays
// with the head's place and claims the segments; after that the per-step routines pass their
// results on through the head's variables. The two cycles set move_stop and homing_move, the leash
// overrides both, steering and terrain avoidance turn set_dir, and the move follows it. The leash
// has to run after the cycles, or they could overwrite its choice in the same step. The head
// levels the hit points of the chain, while EnemySegmentStep hands hits on to the head and bursts
// the segment once the head is gone.
game::Var homing_move("homing_move"), free_move_rot("free_move_rot"), free_move_rot2("free_move_rot2"),
    move_stop("move_stop"), move_stop_count("move_stop_count"), afterarray_ob("afterarray_ob"),
    set_virtual_top("set_virtual_top"), set_virtual_bottom("set_virtual_bottom"), target_rot("target_rot");

namespace enemy_segments {

// The leash and the sound both measure against this box, placed at gauge's xx and yy, so a change
// here moves both.
constexpr double kAreaWidth = 640, kAreaHeight = 360;
constexpr double kBurst = 421;

// A heading is clear when its front probe (48 pixels ahead) and its two
// side probes (32 pixels out, 20 degrees to either side) are all free of
// terrain and inside the vertical band.
bool Clear(Ev& e, double heading) {
    const double x = e[bv_x], y = e[bv_y];
    const double top = e[set_virtual_top], bottom = e[set_virtual_bottom];
    for (const auto& [turn, reach] : {std::pair{0.0, 48.0}, std::pair{-20.0, 32.0}, std::pair{20.0, 32.0}}) {
        // Sine goes to x and cosine to y, so heading 0 points down the screen, 90 right and 180
        // up.
        const double px = x + sin360(e, heading + turn) * reach;
        const double py = y + cos360(e, heading + turn) * reach;
        if (EnemySolid(e, px, py) || !(Le(top, py) && Le(py, bottom))) return false;
    }
    return true;
}

// Is the head that claimed the segment still there?
bool HeadExists(Ev& e) {
    return Truthy(e.call(fn_instance_exists, e[master_ob]));
}

} // namespace enemy_segments

int32_t EnemySegment(Ev& e, int32_t i) {
    return IdOf(e[afterarray_ob][i]);
}

// Counts 1 to 99 leave move_stop as it was, which is 0 after Create or after the wrap. The last
// step of a cycle returns 650 although move_stop_count is already back at 0.
double EnemySegmentsHalt(Ev& e) {
    const double halt = e[move_stop_count] + 1;
    e[move_stop_count] = halt;
    if (Ge(halt, 100) && Lt(halt, 400)) e[move_stop] = 1;
    if (Ge(halt, 400) && Lt(halt, 500)) e[move_stop] = 0;
    if (Ge(halt, 500) && Lt(halt, 650)) e[move_stop] = 1;
    if (Ge(halt, 650)) {
        e[move_stop] = 0;
        e[move_stop_count] = 0;
    }
    return halt;
}

void EnemySegmentsSteering(Ev& e) {
    const double homing = e[move_count] + 1;
    e[move_count] = homing;
    if (Lt(homing, 300)) e[homing_move] = 0;
    if (Ge(homing, 300) && Lt(homing, 450)) e[homing_move] = 1;
    if (Ge(homing, 450) && Lt(homing, 650)) e[homing_move] = 0;
    if (Ge(homing, 650) && Lt(homing, 950)) e[homing_move] = 1;
    // Only the count is reset here: homing_move keeps its 1 for this step and drops to 0 when the
    // next call counts 1.
    if (Ge(homing, 950)) e[move_count] = 0;
}

void EnemySegmentsLeash(Ev& e) {
    using namespace game::enemies::enemy_segments;
    const double gx = e.of(obj_gauge)[xx], gy = e.of(obj_gauge)[yy];
    const double x = e[bv_x], y = e[bv_y];
    // A head exactly on the edge still counts as inside. The cycles' counters are left alone, so a
    // halt window that is still open takes hold again once the head is back.
    if (Lt(x, gx) || Gt(x, gx + kAreaWidth) || Lt(y, gy) || Gt(y, gy + kAreaHeight)) {
        e[homing_move] = 1;
        e[move_stop] = 0;
    }
}

void EnemySegmentsMove(Ev& e) {
    if (Eq(e[move_stop], 0)) {
        const double dir = e[set_dir], speed = e[set_speed];
        e[bv_x] += sin360(e, dir) * speed;
        e[bv_y] += cos360(e, dir) * speed;
    }
    // Turned even while halted, because set_dir can change without a move.
    e[bv_image_angle] = e[set_dir];
}

void EnemySegmentsAvoidTerrain(Ev& e) {
    using namespace game::enemies::enemy_segments;
    const double dir = e[set_dir];
    if (Clear(e, dir)) return;
    // Tries one degree at a time outward from the current heading. If the first clear heading is
    // 12 to the left and 7 to the right, the result is dir + 7. With nothing clear on either side
    // the turn is 89 to the right, and the next call searches from there.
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

void EnemySegmentsSteer(Ev& e) {
    if (e[homing_move]) {
        // The orbit point goes round once in 72 steps, and it stands still while the head weaves.
        e[target_rot] += 5;
        const double rot = e[target_rot];
        const double tx = e.of(obj_player)[_x] + sin360(e, rot) * 64;
        const double ty = e.of(obj_player)[_y] + cos360(e, rot) * 64;
        const double to = Num(e.call(fn_point_direction, e[bv_x], e[bv_y], tx, ty));
        // fn_point_direction gives 0 for right and 90 for up, where headings here use 90 and 180,
        // so 90 is added.
        e[set_dir] = e.script(vsl_Script_homing360, e[set_dir], to + 90, 3);
        return;
    }
    e[free_move_rot2] += 1;
    // The phase grows by 2 to 6 a step, and the heading then swings by at most 4 a step.
    e[free_move_rot] += 4 + sin360(e, e[free_move_rot2]) * 2;
    e[set_dir] += sin360(e, e[free_move_rot]) * 4;
}

void EnemySegmentsCreate(Event& e, double segment) {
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
    // Filling all the places now gives each segment a valid entry from the first step on; the
    // farthest one reads index 60.
    for (int32_t i = 0; i < kEnemySegmentPath; ++i) {
        for (const auto& [ring, value] : {std::pair{&afterarray_x, &bv_x}, std::pair{&afterarray_y, &bv_y},
                                          std::pair{&afterarray_angle, &bv_image_angle}})
            e[*ring][game::ArrayLength(e[*ring])] = e[*value];
    }
    e.line(3);
    e[afterarray_ob] = game::ArrayLiteral({});
    for (int32_t i = 0; i < kEnemySegments; ++i) {
        const CValue made = e.call(fn_instance_create_depth, e[bv_x], e[bv_y], 0, segment);
        e[afterarray_ob][i] = made;
        // Written after the creation call, so these values replace whatever the segment's own
        // Create event put there.
        e.of(IdOf(made))[master_ob] = e[bv_id];
        e.of(IdOf(made))[serial_number] = i;
    }
}

void EnemySegmentsPath(Ev& e) {
    for (const auto& [ring, value] : {std::pair{&afterarray_x, &bv_x}, std::pair{&afterarray_y, &bv_y},
                                      std::pair{&afterarray_angle, &bv_image_angle}}) {
        e[*ring] = e.script(vsl_Script_array_shift, e[*ring], 0, kEnemySegmentPath);
        e[*ring][0] = e[*value];
    }
    for (int32_t i = 0; i < kEnemySegments; ++i) {
        const int32_t segment = EnemySegment(e, i);
        // Segment 0 sits 10 places behind the head and segment 5 sits 60. Calls made while the
        // head is halted push the same place again, so the segments close up on it.
        e.of(segment)[bv_x] = e[afterarray_x][10 * i + 10];
        e.of(segment)[bv_y] = e[afterarray_y][10 * i + 10];
    }
}

// Losses are not added up: with the head at 80 and two segments at 74 and 70, all seven end at 70,
// the number shows 10 and the orbs get 5. When the head itself is lowest, the segments drop to it
// and no number appears.
void EnemySegmentsShareHitPoints(Ev& e) {
    double lowest = e[enemy_hp];
    for (int32_t i = 0; i < kEnemySegments; ++i) {
        const double hp = e.of(EnemySegment(e, i))[enemy_hp];
        if (Gt(lowest, hp)) lowest = hp;
    }
    for (int32_t i = 0; i < kEnemySegments; ++i)
        e.of(EnemySegment(e, i))[enemy_hp] = lowest;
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
    // Lowered last, because the head's old value is the measure of the loss above.
    e[enemy_hp] = lowest;
}

void EnemySegmentsSound(Ev& e, const VarCell& volume) {
    using namespace game::enemies::enemy_segments;
    const double gx = e.of(obj_gauge)[xx], gy = e.of(obj_gauge)[yy];
    const double x = e[bv_x], y = e[bv_y];
    if (!(Lt(gx, x) && Lt(x, gx + kAreaWidth) && Lt(gy, y) && Lt(y, gy + kAreaHeight))) return;
    if (!Eq(e[move_stop], 0)) return;
    const double distance = Num(e.call(fn_point_distance, x, y, gx + kAreaWidth / 2, gy + kAreaHeight / 2));
    // This gives 100 at the centre and about 63 in a corner, 367 pixels away.
    const double loud = (1000 - distance) * 0.1;
    if (Lt(e.of(obj_audio_task)[volume], loud)) e.of(obj_audio_task)[volume] = loud;
}

void EnemySegmentStep(Event& e) {
    using namespace game::enemies::enemy_segments;
    if (EnemyPauseGates(e)) return;
    e.line(1);
    EnemyDepth(e, EnemyDepthRule::Fixed, 0);
    // Stands before the time-stop and off-screen gates, so the burst countdown goes on when those
    // return early.
    if (Le(e[enemy_hp], 0) && !HeadExists(e)) {
        const double count = e[des_count] + 1;
        e[des_count] = count;
        if (Ge(count, 5 + 5 * e[serial_number])) {
            const int32_t effect = e.create(e[bv_x], e[bv_y], 0, obj_total_effect_ob);
            e.of(effect)[bv_sprite_index] = kBurst;
            e.script(vsl_Script_window_shake, 2);
            // In GameMaker destroying an instance does not end its event, so the rest of this step
            // still runs.
            e.call(fn_instance_destroy);
        }
    }
    e.line(2);
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (EnemyTimeGate(e)) return;
    if (EnemyOffScreen(e)) return;
    e.line(3);
    const int32_t head = IdOf(e[master_ob]);
    const double kick = e[dmage_shockwave];
    // The head is read only after HeadExists, and a kick already waiting on it is not replaced.
    if (!Eq(kick, 0) && HeadExists(e) && Eq(e.of(head)[dmage_shockwave], 0))
        e.of(head)[dmage_shockwave] = kick;
    if (e[damage_flash] && HeadExists(e) && !e.of(head)[damage_flash]) e.of(head)[damage_flash] = 1;
    if (Eq(e[master_ob], -1)) e.call(fn_instance_destroy);
}

void EnemySegmentsDraw(Event& e, void (*body)(Ev& e, double dy, double colour), void (*flashed)(Ev& e)) {
    constexpr double kWhite = 16777215;
    if (EnemyOffScreen(e, 128, 128)) return;
    // Fog in colour 0 from 0 to 1 paints the first pass black whatever colour body is given. Fog
    // is drawing state that outlasts the call, so it has to be off before the real body is drawn.
    e.call(fn_gpu_set_fog, 1, 0, 0, 1);
    body(e, 5, kWhite);
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    e.line(1);
    const double dark = Num(e.call(fn_make_colour_rgb, 128, 128, 128));
    body(e, 0, dark);
    e.line(2);
    EnemyFlashPass(e, flashed);
}

} // namespace game::enemies
