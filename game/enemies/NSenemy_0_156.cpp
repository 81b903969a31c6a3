// NSenemy_0_156, the seven-body flier of stage 3 ("nekomata"): a head
// whose six invisible segments (NSenemy_0_156a) follow it on its path and
// share one pool of hit points and one set of hit marks with it, so the
// creature is hurt as one wherever it is struck. It cruises and halts by
// one timeline, weaves or circles in on the heroine by another, steers
// away from terrain, and always homes while outside the screen area that
// the status display publishes. Twice in each halt cycle every segment
// releases a homing orb (NSenemy_0_156b) in ten volleys. The head draws
// the whole body with its shadow and keeps a creature sound looping while
// it moves on screen.
#include <cmath>
#include <string>
#include <utility>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_segments.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_156 {

constexpr double kPiece = 753, kTail = 754;
constexpr double kCry = 165, kRelease = 95;
constexpr double kWhite = 16777215;

game::Var attack_loop("attack_loop"), volume_1525("volume_1525");

// The halt timeline, with a burst called at 130 and 530.
void Halt(Ev& e) {
    const double c = EnemySegmentsHalt(e);
    if (Eq(c, 130) || Eq(c, 530)) e[attack_on] = 1;
}

// A volley: one orb from every segment, each aimed by the positions and
// the burst's step.
void Volley(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    for (int32_t i = 0; i < game::ArrayLength(e[afterarray_ob]); ++i) {
        const int32_t s = EnemySegment(e, i);
        const double sx = e.of(s)[bv_x], sy = e.of(s)[bv_y];
        const int32_t orb = e.create(sx, sy, 300, obj_NSenemy_0_156b);
        e.of(orb)[set_dir] =
            e.script(vsl_Script_pattern_random, ((x + y) * (sx * sy)) * (1452 * e[attack_count]), 360);
        DebugLine(e, Text("bullet_shot"));
    }
}

// The burst: the cry and the release sound at its first step, a volley
// every third step, over after 30.
void Burst(Ev& e) {
    if (!Eq(e[attack_on], 1)) {
        e[attack_count] = 0;
        return;
    }
    e[attack_count] += 1;
    if (Eq(e[attack_count], 1)) {
        PlaySound(e, kCry);
        PlaySound(e, kRelease);
    }
    e[attack_loop] += 1;
    if (Ge(e[attack_loop], 1)) {
        e[attack_loop] = -2;
        Volley(e);
    }
    if (Ge(e[attack_count], 30)) {
        e[attack_count] = 0;
        e[attack_loop] = 0;
        e[attack_on] = 0;
    }
}

// The hit marks of all seven bodies become the largest mark any of them
// holds, so an attack that struck one has struck them all.
void MergeHitMarks(Ev& e) {
    const int32_t head = IdOf(e[bv_id]);
    for (int32_t j = 0; j < 3; ++j) {
        const ScriptValue name = Text(("attack_hit0" + std::to_string(j)).c_str());
        double mark = -1;
        if (Truthy(e.call(fn_variable_instance_exists, head, name)))
            mark = Num(e.call(fn_variable_instance_get, head, name));
        for (int32_t k = 0; k < kEnemySegments; ++k) {
            const int32_t s = EnemySegment(e, k);
            if (!Truthy(e.call(fn_variable_instance_exists, s, name))) continue;
            const double value = Num(e.call(fn_variable_instance_get, s, name));
            if (Lt(mark, value)) mark = value;
        }
        for (int32_t k = 0; k < kEnemySegments; ++k) {
            if (k == 0) e.call(fn_variable_instance_set, head, name, mark);
            e.call(fn_variable_instance_set, EnemySegment(e, k), name, mark);
        }
    }
}

// One iteration: the halt timeline and the burst, the steering timeline,
// homing while outside the area, the step along the heading unless
// halted, the turn away from terrain, the steering and the path, then the
// shared hit marks and hit points.
void Iteration(Ev& e) {
    Halt(e);
    Burst(e);
    EnemySegmentsSteering(e);
    EnemySegmentsLeash(e);
    EnemySegmentsMove(e);
    EnemySegmentsAvoidTerrain(e);
    if (Eq(e[move_stop], 0)) {
        EnemySegmentsSteer(e);
        EnemySegmentsPath(e);
    }
    MergeHitMarks(e);
    EnemySegmentsShareHitPoints(e);
}

// The creature's own step: the latch; awake (on its first step 70
// iterations, laying out its path), the iteration and the sound; then
// depth 600 whatever it did.
void Behaviour(Ev& e) {
    EnemyActivation(e);
    if (!(Eq(e[frame_on], 0) && Eq(e[first_on], 0))) {
        const int32_t iterations = Truthy(e[first_on]) ? kEnemySegmentPath : 1;
        for (int32_t i = 0; i < iterations; ++i)
            Iteration(e);
        EnemySegmentsSound(e, volume_1525);
    }
    e[first_on] = 0;
    e[bv_depth] = 600;
}

// The 21 body pieces from the tail tip to the front, every third place of
// the path, then the head.
void DrawBody(Ev& e, double dy, double colour) {
    const double shake = e[dmage_shockwave];
    for (int32_t i = 22; i >= 2; --i) {
        const int32_t j = 3 * i;
        const bool tail = i == 22;
        const double frame = tail ? double(e[bv_image_index]) : i % 2;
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

// The combat record (700 hit points shared by the seven bodies, a weak
// spot for the first attribute fixed by where it was placed), its movement
// state, the coiled path, its six segments, claimed and numbered, and the
// burst at rest.
extern "C" void vsl_Object_NSenemy_0_156_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 700,
                    .kind = 2,
                    .atk = 34,
                    .experience = 6,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {6 + EnemySeeded(e, 4), 5, 5, 5, 5, 5, 5}});
    EnemySegmentsCreate(e, obj_NSenemy_0_156a);
    e.line(4);
    e[set_virtual_top] = 0;
    e[set_virtual_bottom] = 100000;
    e[first_on] = 1;
    e[target_rot] = 0;
    SetVars(e, {{attack_on, 0}, {attack_count, 0}, {attack_loop, 0}});
}

// The common frame (depth 0 during the step; at death the orbs only), then
// the creature's own step, which ends at depth 600.
extern "C" void vsl_Object_NSenemy_0_156_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 35, .coins = 17},
                       .behaviour = Behaviour});
}

// The whole body three times: a black shadow 5 pixels lower, the body
// darkened, and while hit the white flash over it.
extern "C" void vsl_Object_NSenemy_0_156_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemySegmentsDraw(e, DrawBody, DrawFlashed);
}

// Nothing: the head's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_156_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_156, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_156
