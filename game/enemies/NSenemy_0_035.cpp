// NSenemy_0_035, the head of the chain creature of stage 1 ("nekomata"): a
// long crawler whose six invisible segments (NSenemy_0_035a) follow it on
// its path. It meanders or circles in on the heroine by two fixed
// timelines, halts now and then, steers away from terrain and out of a
// vertical band, and always homes while outside the screen area that the
// status display publishes. Damage to any segment becomes damage of the
// whole creature; the head draws the whole body with its shadow and keeps
// a creature sound looping while it moves on screen.
#include <cmath>
#include <utility>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_segments.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_035 {

constexpr int32_t kPath = kEnemySegmentPath;
constexpr double kPiece = 590, kTail = 591;
constexpr double kWhite = 16777215;

game::Var foot_anim("foot_anim"), volume_1514("volume_1514");

// One movement: the halt and steering timelines, homing while outside the
// area, the step along the heading unless halted, the turn away from
// terrain, the steering and the path with the legs, and the shared hit
// points.
void Movement(Ev& e) {
    EnemySegmentsHalt(e);
    EnemySegmentsSteering(e);
    EnemySegmentsLeash(e);
    const bool moving = Eq(e[move_stop], 0);
    EnemySegmentsMove(e);
    EnemySegmentsAvoidTerrain(e);
    if (moving) {
        EnemySegmentsSteer(e);
        EnemySegmentsPath(e);
        e[foot_anim] += 1;
    }
    EnemySegmentsShareHitPoints(e);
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
        EnemySegmentsSound(e, volume_1514);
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
        const double frame = tail ? double(e[bv_image_index]) : std::trunc(e[foot_anim] * 0.5 + 2 * i);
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
    EnemySegmentsCreate(e, obj_NSenemy_0_035a);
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
    EnemySegmentsDraw(e, DrawBody, DrawFlashed);
}

// Nothing: the head's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_035_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_035, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_035
