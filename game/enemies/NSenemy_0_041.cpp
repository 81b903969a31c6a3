// NSenemy_0_041, the dash flier of stage 1: it drifts slowly towards a
// point just above the heroine, through walls, and every 100 to 200 steps
// makes a short sharp dash in a mostly random direction; a knife of hers
// flying at its height makes it dash up or down out of the way at once.
// It leaves a trail of particles behind it.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_041 {

constexpr double kFly = 157, kDash = 158, kSpark = 159, kMote = 161;
// Radians to the flier's degrees, with pi taken as 3.14.
constexpr double kDegrees = 57.324840764;

game::Var chage_count("chage_count"), quick_move("quick_move"), quick_dir("quick_dir"),
    quick_count("quick_count");

// A move of `distance` along `dir` (0 down, 90 right).
void Move(Ev& e, double dir, double distance) {
    e[bv_x] += sin360(e, dir) * distance;
    e[bv_y] += cos360(e, dir) * distance;
}

// A dash at once towards `dir`, with a new charge.
void StartDash(Ev& e, double dir) {
    e[chage_count] = random_range(e, -100, 0);
    e[quick_move] = 1;
    e[quick_dir] = dir;
}

// A knife of hers within 256 pixels across, from `top` to `bottom` about
// its y?
bool KnifeIn(Ev& e, double top, double bottom) {
    const double x = e[bv_x], y = e[bv_y];
    return IdOf(e.call(fn_collision_rectangle, x - 256, y + top, x + 256, y + bottom, obj_player_bullet, 0,
                       0)) >= 0;
}

// The charge: a dash once it reaches 100, in a random direction away from
// straight at her (down when well above her, right when below her); a
// knife at its height makes it dash down (knife above) or up (below).
void Charge(Ev& e, double px, double py, double s) {
    e[chage_count] += s;
    if (Ge(e[chage_count], 100)) {
        e[chage_count] = random_range(e, -100, 0);
        e[quick_move] = 1;
        const double towards = Num(e.call(fn_point_direction, e[bv_x], e[bv_y], px, py - 32));
        const double spread = random_range(e, 0, 270);
        e[quick_dir] = e.script(vsl_Script_dir360, towards + 90 + 45 + spread);
        const double y = e[bv_y];
        if (Lt(y, py - 32 - 80)) e[quick_dir] = random_range(e, -25, 25);
        if (Gt(y, py - 32 + 80)) e[quick_dir] = random_range(e, 65, 115);
    }
    if (KnifeIn(e, -32, 0)) StartDash(e, 0);
    if (KnifeIn(e, 1, 32)) StartDash(e, 180);
}

// The dash: wind-up frames 1 to 5, the lunge of 10 pixels a step (50 in
// all at any slow-motion factor), a last jump of 32 pixels, recovery
// frames 6 down to 1, then flying again at 17.
void Dash(Ev& e, double s) {
    e[quick_count] += s;
    const double count = e[quick_count], dir = e[quick_dir];
    if (EnemySlowRound(e, count, 1)) {
        e[bv_image_angle] = dir + 180;
        e[bv_sprite_index] = kDash;
    }
    if (Ge(count, 1) && Lt(count, 6)) e[bv_image_index] = count;
    if (Ge(count, 6) && Lt(count, 11)) {
        e[bv_image_index] = 6;
        Move(e, dir, 10 * s);
    }
    if (EnemySlowRound(e, count, 11)) Move(e, dir, 32);
    if (Ge(count, 11) && Lt(count, 17)) {
        e[bv_image_index] = 6 - (count - 11);
        e[bv_image_angle] = dir;
    }
    if (Ge(count, 17)) {
        e[quick_count] = 0;
        e[bv_image_index] = 0;
        e[bv_image_angle] = 0;
        e[bv_sprite_index] = kFly;
        e[quick_move] = 0;
    }
}

// A particle every 5 steps within 16 pixels, behind it: two in three
// sparks, else a mote.
void Trail(Ev& e) {
    e[effect_count] += 1;
    if (!Ge(e[effect_count], 5)) return;
    e[effect_count] = 0;
    const double kind = std::floor(random_range(e, 0, 2.9));
    const double ex = e[bv_x] + random_range(e, -16, 16);
    const double ey = e[bv_y] + random_range(e, -16, 16);
    const int32_t particle = e.create(ex, ey, e[bv_depth] + 10, obj_total_effect_ob);
    e.of(particle)[bv_sprite_index] = Eq(kind, 2) ? kMote : kSpark;
}

// The flier's own step: awake, its speed growing to 0.5, the drift
// towards her, the facing, then the dash or the charge; the particle trail
// awake or not.
void Behaviour(Ev& e) {
    if (e[frame_on]) {
        const double s = global[slow_speed];
        const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
        if (Lt(e[move_speed], 0.5)) e[move_speed] += 0.025;
        const double aim = Num(e.call(fn_arctan2, px - e[bv_x], (py - 24) - e[bv_y])) * kDegrees;
        Move(e, aim, e[move_speed] * s);
        e[bv_image_xscale] = Lt(e[bv_x], px) ? 1 : -1;
        if (e[quick_move]) {
            Dash(e, s);
        } else {
            Charge(e, px, py, s);
        }
    }
    Trail(e);
}

// The combat record (27 hit points, the second attribute's entry fixed by
// where it was placed), then its drift, charge and dash state (the charge
// drawn at random).
extern "C" void vsl_Object_NSenemy_0_041_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 27,
                    .atk = 26,
                    .experience = 2.2,
                    .category = false,
                    .attri = {5, 3 + EnemySeeded(e, 2.9), 5, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    e[frame_on] = 0;
    e[move_speed] = 0;
    e[chage_count] = random_range(e, -100, 0);
    for (const VarCell* v : {&quick_move, &quick_dir, &quick_count, &effect_count})
        e[*v] = 0;
}

// The common frame (depth 0; at death the orbs only; no hit stop), then
// the flier's own step.
extern "C" void vsl_Object_NSenemy_0_041_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 20, .coins = 5},
                       .latch = true,
                       .behaviour = Behaviour});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_041, Draw_0, EnemyDraw(e))

// Nothing: the flier's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_041_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_041, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_041
