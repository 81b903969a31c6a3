// NSenemy_0_094, the striding walker of stage 2 ("baketanuki"): it hurts
// only by touch. It stands a while turning to the heroine, then strides
// the way it faces half a pixel a step for 100 to 160 steps, finishes its
// stride and stands again; it keeps off ledges, walls push it back, and it
// falls once it has been in view. A hard hit's shake freezes it.
#include <cmath>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_094 {

game::Var stop_count("stop_count"), dir_c_count("dir_c_count"), run_count("run_count");

constexpr double kStep = 0.5;
constexpr double kStride = 0.25;
constexpr double kWhite = 16777215;

// A timer fixed by where it stands: pattern_random(x * y * 1000, n).
double Seeded(Ev& e, double n) {
    return Num(e.script(vsl_Script_pattern_random, e[bv_x] * e[bv_y] * 1000, n));
}

// Running, or standing (after the stride has run out) and turning to her.
void Phases(Ev& e) {
    if (Truthy(e[run])) {
        e[anim] += kStride;
        if (Ge(e[anim], 12)) e[anim] -= 12;
        e[stop_count] = Seeded(e, 40);
        e[run_count] += 1;
        if (Ge(e[run_count], 280)) e[run] = 0;
        e[dir_c_count] = 0;
        return;
    }
    e[run_count] = 120 + Seeded(e, 60);
    if (Gt(e[anim], 0)) {
        if (Lt(e[anim], 12)) e[anim] += kStride;
        if (Ge(e[anim], 12)) e[anim] = 0;
    }
    if (Gt(e[anim], 0)) return;
    e[dir_c_count] += 1;
    if (!Ge(e[dir_c_count], 10)) return;
    e.script(vsl_Script_enemy_direction);
    e[stop_count] += 1;
    if (Ge(e[stop_count], 50)) e[run] = 1;
}

// Half a pixel the way it faces over ground ahead; each wall at its sides
// pushes it half a pixel back.
void Walk(Ev& e) {
    if (!Gt(e[anim], 0)) return;
    if (Eq(e[bv_image_xscale], -1) && EnemyWalkerGroundAhead(e, 1)) e[bv_x] += kStep;
    if (EnemyWalkerWallAt(e, 1, kStep)) e[bv_x] -= kStep;
    if (Eq(e[bv_image_xscale], 1) && EnemyWalkerGroundAhead(e, -1)) e[bv_x] -= kStep;
    if (EnemyWalkerWallAt(e, -1, kStep)) e[bv_x] += kStep;
}

// The fall once seen, the phases, the walk, the landing.
void Behaviour(Ev& e) {
    if (Truthy(e[frame_on]) && Lt(e[gravity_C], 8)) e[gravity_C] += 0.1;
    Phases(e);
    Walk(e);
    e[bv_y] += e[gravity_C];
    if (EnemyWalkerFootSolid(e)) EnemyWalkerLand(e, true);
}

// The walker's record (its fifth resistance seeded by where it stands) and
// its body of 16 by 64.
extern "C" void vsl_Object_NSenemy_0_094_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double seeded = EnemySeeded(e, 3.9);
    EnemyRecord(e, {.hp = 250,
                    .kind = 1,
                    .atk = 22,
                    .experience = 4,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .invincible = 0,
                    .attri = {5, 5, 5, 10, 5, 5 + seeded, 5},
                    .attribute = 2,
                    .terrain = true});
    e.line(1);
    SetVars(e, {{xsize, 16}, {ysize, 64}, {hotspot, 8}, {frame_on, 0}, {gravity_C, 0}, {anim, 0}});
    e[stop_count] = Seeded(e, 40);
    SetVars(e, {{dir_c_count, 0}, {run, 0}, {run_count, 0}});
}

// The enemy frame: its death leaves orbs worth 23 and 7 coins and a status
// marker; a hard shake freezes it; in view once, it strides and falls.
extern "C" void vsl_Object_NSenemy_0_094_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.death = {.orbs = 23, .coins = 7, .marker = EnemyMarker::AfterOrbs},
                       .hitStop = true,
                       .latch = true,
                       .behaviour = Behaviour});
}

// The stride's frame at the shaken place, and the white flash over it.
void Body(Ev& e) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], std::trunc(e[anim]), e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], kWhite, 1);
}

// Nothing off view; the body on its stride's frame with its flash.
extern "C" void vsl_Object_NSenemy_0_094_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    Body(e);
    EnemyFlashPass(e, Body);
}

// Nothing of its own when it goes. The entry holds its place in the code
// table all the same: the table's object events number 1,546, with the
// room codes from entry 1,602 on, and a data file's code entries are bound
// to the table by position, so without it every later entry would stand
// one place off its name and the load would refuse the file.
KK_EVENT_OF(NSenemy_0_094, Destroy_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_094, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_094
