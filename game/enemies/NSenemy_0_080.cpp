// NSenemy_0_080, the six-armed enemy of stage 2: a hovering body tied by
// six chains to the ceiling and the floor, with three jointed arms hanging
// from the ceiling and three rising from the floor about 112 pixels to the
// heroine's side. An arm bends towards her while she is within 256 pixels
// of its base and hangs straight otherwise, swaying all the time; each arm
// carries an invisible hit box (NSenemy_0_081) that a knife or an arrow
// knocks back. The body has 300 hit points and dies over 90 steps, the
// chains and then the arms fading out with sparks.
//
// A column whose probes find no ceiling or floor within 224 pixels gets no
// chain (an anchor) or no pair of arms (a base, with its partner): the
// column's `anker_on` or `arm_on` entries are 0, and nothing of it is
// updated, boxed or drawn. An arm never has more than the 20 joints its
// angle array holds.
#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_chain.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_080 {

constexpr double kWhite = 16777215;
constexpr double kSegment = 622, kHand = 623, kSparkA = 421, kSparkB = 422;
constexpr double kReach = 256, kJoint = 12;
constexpr int32_t kJoints = 20;

game::Var kiten_x("kiten_x"), anker_x("anker_x"), anker_y("anker_y"), arm_x("arm_x"), arm_y("arm_y"),
    arm_len("arm_len"), arm_dis("arm_dis"), arm_velo("arm_velo"), arm_hnd_x("arm_hnd_x"),
    arm_hnd_y("arm_hnd_y"), arm_ob("arm_ob"), draw("draw"), first_draw("first_draw"),
    effect_loop("effect_loop"), anker_on("anker_on"), arm_on("arm_on");
game::Var arm_dir00("arm_dir00"), arm_dir01("arm_dir01"), arm_dir02("arm_dir02"), arm_dir03("arm_dir03"),
    arm_dir04("arm_dir04"), arm_dir05("arm_dir05");
game::Builtin fn_max("max");

// The facing taken at the set-up: 1 with the heroine to the left.
double Facing(Ev& e) {
    return e[bv_image_xscale];
}

// The joints of arm n: its pair's length in 12-pixel joints, at most 20.
int32_t Joints(Ev& e, int32_t n) {
    const double len = e[arm_len][n < 3 ? n : n - 3];
    return static_cast<int32_t>(std::min<double>(std::floor(len / kJoint), kJoints));
}

// The name of arm n's angle array, "arm_dir0" and its number.
ScriptValue ArmName(Ev& e, int32_t n) {
    return Text("arm_dir0") + e.call(fn_string, n);
}

double At(const ScriptValue& array, int32_t i) {
    return Num(ElementOf(array, i));
}

void PutAt(ScriptValue& array, int32_t i, double value) {
    const game::Value v = value;
    ScriptValue_SetIndexed(&array, &v, i);
}

// One column's search from the body's y, up (-1) or down (1): the first of
// the eight probes 32 pixels apart that is solid, then the first free point
// back towards the body in 2-pixel steps. Writes the x entry first, the y
// entry only where a free point was found; answers whether it was.
bool Column(Ev& e, const VarCell& xs, const VarCell& ys, int32_t index, double cx, double side) {
    e[xs][index] = cx;
    const double y = e[bv_y];
    for (int32_t j = 0; j < 8; ++j) {
        const double probe = y + side * 32 * j;
        if (!EnemySolid(e, cx, probe)) continue;
        for (int32_t m = 0; m <= 16; ++m) {
            const double back = probe - side * 2 * m;
            if (!EnemySolid(e, cx, back)) {
                e[ys][index] = back;
                return true;
            }
        }
        return false;
    }
    return false;
}

// The jitter of a column: -10 to 10, fixed by the body's position.
double Jitter(Ev& e, double seed) {
    return Num(e.script(vsl_Script_pattern_random, seed, 20)) - 10;
}

// The set-up on the first active step: facing the heroine once, then for
// each of the three columns the ceiling and floor anchors around the body
// and the ceiling and floor bases of an arm pair 128 pixels to her side,
// each pair's length and its two straight arms pointing at each other.
void SetUp(Ev& e) {
    e[first_on] = 1;
    e[bv_image_xscale] = Lt(e.of(obj_player)[_x], e[bv_x]) ? 1 : -1;
    const double s = Facing(e);
    e[kiten_x] = e[bv_x] + 16 * s;
    e[start_x] = e[bv_x] + 16 * s;
    for (int32_t k = 0; k < 3; ++k) {
        const double x = e[bv_x], y = e[bv_y], kiten = e[kiten_x];
        const double anchor = kiten - 40 + 40 * k, base = kiten - 128 * s - 40 + 40 * k;
        e[anker_on][k] = Column(e, anker_x, anker_y, k, anchor + Jitter(e, x * y), -1) ? 1 : 0;
        e[anker_on][k + 3] = Column(e, anker_x, anker_y, k + 3, anchor + Jitter(e, x * y * 1.5), 1) ? 1 : 0;
        const bool ceiling = Column(e, arm_x, arm_y, k, base + Jitter(e, x * y * 2), -1);
        const bool floor = Column(e, arm_x, arm_y, k + 3, base + Jitter(e, x * y * 2.5), 1);
        if (!ceiling || !floor) {
            e[arm_len][k] = 0;
            e[arm_on][k] = 0;
            e[arm_on][k + 3] = 0;
            continue;
        }
        const double cx = e[arm_x][k], cy = e[arm_y][k], fx = e[arm_x][k + 3], fy = e[arm_y][k + 3];
        e[arm_len][k] = Num(e.call(fn_point_distance, cx, cy, fx, fy)) * 0.6;
        e[arm_dis][k] = 100;
        e[arm_dis][k + 3] = 100;
        e[arm_velo][k] = 0;
        e[arm_velo][k + 3] = 0;
        const double w = Num(e.call(fn_point_direction, cx, cy, fx, fy)) + 90;
        ScriptValue down = game::ArrayLiteral({}), up = game::ArrayLiteral({});
        for (int32_t j = 0; j < kJoints; ++j) {
            PutAt(down, j, w);
            PutAt(up, j, w + 180);
        }
        e.call(fn_variable_instance_set, e[bv_id], ArmName(e, k), down);
        e.call(fn_variable_instance_set, e[bv_id], ArmName(e, k + 3), up);
        // A pair too short for one joint has nothing to move or box.
        const bool live = Joints(e, k) >= 1;
        e[arm_on][k] = live ? 1 : 0;
        e[arm_on][k + 3] = live ? 1 : 0;
    }
}

// One arm's step: its joints turn towards the heroine while she is within
// reach of its base (mostly near the tip, the outer half further), else
// relax to hang straight; a sway runs along it; its hit box is stretched
// from the base to the hand; a knock-back pulls it in and it grows back.
void Arm(Ev& e, int32_t n) {
    const int32_t segs = Joints(e, n);
    const double rest = n < 3 ? 0 : 180;
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y] - 32;
    const double bx = e[arm_x][n], by = e[arm_y][n];
    const double dist = Num(e.call(fn_point_distance, bx, by, px, py));
    const double target = Num(e.call(fn_point_direction, e[arm_hnd_x][n], e[arm_hnd_y][n], px, py)) + 90;
    ScriptValue a = e.call(fn_variable_instance_get, e[bv_id], ArmName(e, n));
    const auto turn = [&](int32_t j, double towards, double rate) {
        PutAt(a, j, Num(e.script(vsl_Script_homing360, At(a, j), towards, rate)));
    };
    if (Le(dist, kReach)) {
        for (int32_t j = 0; j < segs; ++j)
            turn(j, target, 0.5 * cos360(e, 90.0 / segs * (j + 1) + 270));
        const int32_t half = segs / 2;
        for (int32_t j = half; j < segs; ++j)
            turn(j, target, double(j - (segs - half)) / (segs - half));
    } else {
        for (int32_t j = 0; j < segs; ++j)
            turn(j, rest, 0.5 * cos360(e, 90.0 / segs * (j + 1) + 270));
    }
    const double anim_ = e[anim];
    for (int32_t j = 0; j < segs; ++j)
        PutAt(a, j, At(a, j) + 0.75 * sin360(e, 2 * anim_ + 30 * j + 60 * n));
    e.call(fn_variable_instance_set, e[bv_id], ArmName(e, n), a);
    if (Eq(e[first_draw], 1)) {
        const double hx = e[arm_hnd_x][n], hy = e[arm_hnd_y][n];
        const double d = Num(e.call(fn_point_distance, bx, by, hx, hy));
        const double w = Num(e.call(fn_point_direction, bx, by, hx, hy)) + 90;
        const int32_t box = IdOf(e[arm_ob][n]);
        e.of(box)[bv_image_angle] = w + 180;
        e.of(box)[bv_image_yscale] = d / 32;
    }
    const double velo = e[arm_velo][n];
    if (Gt(velo, 0)) {
        e[arm_dis][n] = e[arm_dis][n] - velo;
        e[arm_velo][n] = velo - 0.1;
    }
    if (Le(e[arm_dis][n], 0)) e[arm_dis][n] = 0;
    const double dis = e[arm_dis][n];
    e[arm_dis][n] = Lt(dis, 100) ? dis + 0.5 : 100;
}

// The six hit boxes, one at each arm's base, facing the body's way; an arm
// left out has none (its entry holds no one).
void MakeBoxes(Ev& e) {
    e[first_draw] = 1;
    for (int32_t n = 0; n < 6; ++n) {
        if (!Eq(e[arm_on][n], 1)) {
            e[arm_ob][n] = kNoOne;
            continue;
        }
        const int32_t box = e.create(e[arm_x][n], e[arm_y][n], 0, obj_NSenemy_0_081);
        e.of(box)[serial_number] = n;
        e.of(box)[master_ob] = e[bv_id];
        e.of(box)[bv_image_xscale] = 0.5;
        e.of(box)[knockback_dir] = Facing(e);
        e[arm_ob][n] = box;
    }
}

// The death's first step, after the explosion, sound, shake and
// experience: the orbs and the coin, then the hit boxes that exist go.
void DeathFirstStep(Ev& e) {
    EnemyOrbs(e, 15, 12);
    const int32_t boxes = game::ArrayLength(e[arm_ob]);
    for (int32_t n = 0; n < boxes; ++n) {
        const ScriptValue box = e[arm_ob][n];
        if (Truthy(e.call(fn_instance_exists, box))) e.call(fn_instance_destroy, box);
    }
}

// The active step: the set-up once; the arms and, on their first update,
// the hit boxes once the Draw has found the hands; the hover about the
// spawn point while awake; the sway's clock and an after-image every 16
// steps.
void Behaviour(Ev& e) {
    if (Eq(e[first_on], 0)) SetUp(e);
    if (Eq(e[draw], 1)) {
        for (int32_t n = 0; n < 6; ++n)
            if (Eq(e[arm_on][n], 1)) Arm(e, n);
        if (Eq(e[first_draw], 0)) MakeBoxes(e);
    }
    e[kiten_x] = e[bv_x] + 16 * Facing(e);
    const double h = e[huwahuwa_round] + 0.5;
    e[huwahuwa_round] = h;
    if (Eq(e[frame_on], 1)) {
        e[bv_x] = e[temp_x] + 10 * sin360(e, h) * cos360(e, 1.5 * h);
        e[bv_y] = e[temp_y] + 16 * cos360(e, 2 * h) * sin360(e, 1.25 * h);
    }
    e[anim] += 1;
    const double loop = e[effect_loop] + 1;
    e[effect_loop] = loop;
    if (Eq(loop, 1)) {
        e[effect_loop] = -15;
        const int32_t image = e.create(e[bv_x], e[bv_y], e[bv_depth] + 20, obj_after_effect_enemy);
        e.of(image)[bv_sprite_index] = e[bv_sprite_index];
        e.of(image)[bv_image_index] = e[bv_image_index];
        e.of(image)[bv_image_xscale] = e[bv_image_xscale];
        e.of(image)[bv_image_yscale] = e[bv_image_yscale];
    }
}

// The combat record (300 hit points, wind fixed by where it was placed),
// the hover's centre, the empty arm and anchor tables, the chains' origin.
extern "C" void vsl_Object_NSenemy_0_080_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 300,
                    .atk = 24,
                    .experience = 5,
                    .category = false,
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 5 + EnemySeeded(e, 3.9), 5, 5, 5, 0, 10},
                    .terrain = true});
    e.line(1);
    SetVars(e, {{frame_on, 0}, {attack, 0}});
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    SetVars(e, {{huwahuwa_round, 0}, {anim, 0}, {first_on, 0}});
    for (const VarCell* table : {&anker_x, &anker_y, &arm_x, &arm_y, &arm_len, &arm_dir00, &arm_dir01,
                                 &arm_dir02, &arm_dir03, &arm_dir04, &arm_dir05, &arm_dis, &arm_velo,
                                 &arm_hnd_x, &arm_hnd_y, &arm_ob, &anker_on, &arm_on})
        e[*table] = game::ArrayLiteral({});
    e[kiten_x] = e[bv_x];
    SetVars(e, {{draw, 0}, {first_draw, 0}});
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    SetVars(e, {{des_count, 0}, {des_loop, 0}, {effect_loop, 0}});
}

// The frame (depth just in front of the heroine's picture, the 90-step
// death that takes the hit boxes with it, no off-screen gate), then the
// active step, awake or not.
extern "C" void vsl_Object_NSenemy_0_080_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e)) return;
    e.line(1);
    EnemyDepth(e, EnemyDepthRule::BelowVision);
    EnemyRedBar(e);
    e.line(2);
    if (EnemyLingeringDeath(e, DeathFirstStep)) return;
    e.line(3);
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (EnemyTimeGate(e)) return;
    EnemyActivation(e, {.heldBy = &attack});
    e.line(4);
    Behaviour(e);
}

// --- Draw ---------------------------------------------------------------------------------

// The fade's edge: segment j of n is gone while n - (1 - f) n is past it.
double FadeEdge(double n, double f) {
    return n - (1 - f) * n;
}

// A spark at the fade's moving edge on the death's spark steps, unless the
// game is paused.
void Spark(Ev& e, int32_t j, double edge, double px, double py) {
    if (!Eq(j, std::floor(edge)) || !Eq(e[des_loop], 1) || e.of(obj_input_task)[pause_]) return;
    const double c1 = std::floor(random_range(e, 0, 1.99));
    const double c2 = std::floor(random_range(e, 0, 1.99));
    const double sx = px + random_range(e, -6, 6);
    const double sy = py + random_range(e, -6, 6);
    const int32_t spark = e.create(sx, sy, 0, obj_total_effect_ob);
    e.of(spark)[bv_sprite_index] = Eq(c1, 0) ? kSparkA : kSparkB;
    e.of(spark)[bv_image_xscale] = Eq(c2, 0) ? 0.5 : -0.5;
    e.of(spark)[bv_image_yscale] = 0.5;
}

// One anchor chain from the body's origin to anchor i, fading from the
// origin outwards over death steps 30 to 60.
void Chain(Ev& e, int32_t i, EnemyChainCounters& c, double f) {
    const double ax = e[anker_x][i], ay = e[anker_y][i];
    const double d = Num(e.call(fn_point_distance, e[start_x], e[start_y], ax, ay)) + 12;
    const double ox = e[kiten_x], oy = e[bv_y];
    const double theta = Num(e.call(fn_point_direction, ox, oy, ax, ay)) + 90;
    const double n = d / 12, step = d / n;
    const int32_t segs = static_cast<int32_t>(std::ceil(n));
    const double edge = FadeEdge(segs, f), anim_ = e[anim];
    for (int32_t j = 0; j < segs; ++j) {
        const double w = 0.7 + sin360(e, 6 * anim_ + 30 * j + 60 * i) * 0.05;
        const double px = ox + sin360(e, theta) * step * j, py = oy + cos360(e, theta) * step * j;
        const double t = std::min(double(j) / segs, 1.0);
        if (Gt(edge, j)) {
            Spark(e, j, edge, px, py);
        } else {
            EnemyChainKnot(e, c.b, px, py, theta, kWhite);
            const double frame = c.Variant();
            e.call(fn_draw_sprite_ext, kSegment, frame, px, py, w, step / 16, theta, kWhite, 1);
            e.call(fn_draw_sprite_ext, kSegment, frame + 3, px, py, w, step / 16, theta, kWhite, 1 - t);
        }
        c.Advance();
    }
}

// Arm i from its base along its joints, laid out to `arm_dis` per cent of
// its length, the hand on the last joint; the hand's point is kept for the
// Step. It fades from the base outwards over death steps 60 to 90.
void DrawArm(Ev& e, int32_t i, EnemyChainCounters& c, double f) {
    double walked = 0, stepLen = kJoint;
    const ScriptValue r = e.call(fn_variable_instance_get, e[bv_id], ArmName(e, i));
    const int32_t segs = Joints(e, i);
    double px = e[arm_x][i], py = e[arm_y][i];
    const double reach = segs * kJoint * (e[arm_dis][i] * 0.01);
    const double edge = FadeEdge(segs, f), anim_ = e[anim];
    for (int32_t j = 0; j < segs; ++j) {
        const double w = 0.7 + sin360(e, (0 - anim_) * 6 + 30 * j + 60 * i) * 0.05;
        const double u = sin360(e, 1.5 * anim_ + 30 * j + 60 * i) * 0.3;
        const double t = std::min(double(j) / segs, 1.0);
        const double phi = At(r, j);
        if (Gt(edge, j)) {
            Spark(e, j, edge, px, py);
        } else {
            EnemyChainKnot(e, c.b, px, py, phi, kWhite);
            if (j == segs - 1) {
                e.call(fn_draw_sprite_ext, kHand, std::trunc(anim_ * 0.5), px, py, w, stepLen / 16 + u, phi,
                       kWhite, 1);
            } else {
                const double frame = c.Variant();
                e.call(fn_draw_sprite_ext, kSegment, frame, px, py, w, stepLen / 16 + u, phi, kWhite, 1);
                e.call(fn_draw_sprite_ext, kSegment, frame + 3, px, py, w, stepLen / 16 + u, phi, kWhite, 1 - t);
            }
        }
        if (Lt(walked, reach - stepLen)) {
            walked += stepLen;
        } else {
            stepLen = reach - walked;
            walked += stepLen;
        }
        px += stepLen * (1 + u) * sin360(e, phi);
        py += stepLen * (1 + u) * cos360(e, phi);
        if (j == segs - 1) {
            e[arm_hnd_x][i] = px;
            e[arm_hnd_y][i] = py;
            e[draw] = 1;
        }
        c.Advance();
    }
}

// The six anchor chains, the body with its flash while alive, the six arms;
// nothing before the set-up or far off screen.
extern "C" void vsl_Object_NSenemy_0_080_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 256, 128)) return;
    if (!e[first_on]) return;
    e.line(1);
    EnemyChainCounters c;
    const double dying = e[des_count];
    const double chains = Num(e.call(fn_min, e.call(fn_max, dying - 30, 0), 30)) / 30;
    for (int32_t i = 0; i < 6; ++i)
        if (Eq(e[anker_on][i], 1)) Chain(e, i, c, chains);
    e.line(2);
    if (Lt(dying, 1)) EnemyDrawBody(e);
    e.line(3);
    c = EnemyChainCounters{};
    const double arms = Num(e.call(fn_min, e.call(fn_max, dying - 60, 0), 30)) / 30;
    for (int32_t i = 0; i < 6; ++i)
        if (Eq(e[arm_on][i], 1)) DrawArm(e, i, c, arms);
}

// Nothing: the body's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_080_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_080, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_080
