// stone_bullet, one of the stones of the stone skill: it rises beside the
// heroine through the pause of its cast (fading in, or opaque at once inside
// the ground, bursting where it crosses the ground's surface), is released
// once it has finished rising and the cast is over, then weaves along her
// recent path, dashes at an enemy that comes within 160 and shatters on its
// first hit.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"

using namespace vsl;

namespace game::skills::stone_bullet {

using namespace game::effects;

constexpr double kDebrisDepth = 110, kGlow = 430;
constexpr double kDegrees = 57.324840764;

bool Solid(Ev& e) {
    return Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y]));
}

// One piece of debris of kind `cate`; kinds 3 and 2 get their speeds here.
void Debris(Ev& e, double x, double y, double kind) {
    const int32_t piece = e.create(x, y, kDebrisDepth, obj_stone_effect_ob);
    e.of(piece)[cate] = kind;
    if (Eq(kind, 1)) return;
    e.of(piece)[gravity_C] = random_range(e, -1.5, -3);
    e.of(piece)[velocity_C] = random_range(e, -1.5, 1.5);
}

// The burst where the stone crosses the ground's surface.
void Burst(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    for (int32_t i = 0; i < 3; ++i)
        Debris(e, x + random_range(e, -8, 8), y, 3);
    const int32_t glow = e.create(x, y, kDebrisDepth, obj_total_effect_ob);
    e.of(glow)[bv_sprite_index] = kGlow;
    e.of(glow)[bv_image_angle] = Num(e.call(fn_round, random_range(e, 0, 4))) * 90;
    e.of(glow)[not_stop] = 1;
    e.of(glow)[feed_out_mode] = 1;
}

// The point of her path the stone follows: 4 x `after_count` steps back.
double Trail(Ev& e, const VarCell& history) {
    const int32_t index = static_cast<int32_t>(4 * e[after_count]);
    return e.of(obj_player)[history][index];
}

void Rise(Ev& e) {
    if (Gt(e[wake_speed], 0)) {
        e[wake_speed] -= 0.1;
        e[bv_y] -= e[wake_speed];
    }
    if (Lt(e[bv_image_alpha], 1)) e[bv_image_alpha] += 0.1;
    const bool inside = Eq(e[jimen_mode], 1);
    const bool solid = Solid(e);
    if (inside && !solid) {
        Burst(e);
        e[jimen_mode] = 0;
    } else if (Eq(e[jimen_mode], 0) && solid) {
        Burst(e);
        e[jimen_mode] = 1;
    }
    e[after_count] = double(e[serial_number]);
    e[start_x] = e[bv_x] - Trail(e, afterarray_x);
    e[start_y] = e[bv_y] - (Trail(e, afterarray_y) - 48);
}

void Dash(Ev& e) {
    if (Lt(e[attack_speed], 20)) e[attack_speed] += 1;
    const double dir = e[set_dir], speed = e[attack_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    if (FxFrameOut(e, 128, 128)) e.call(fn_instance_destroy);
}

// Weaves about its point of her path and looks for an enemy ahead of her.
void Hover(Ev& e) {
    if (Lt(e[huwahuwa_span], 1)) e[huwahuwa_span] += 0.01;
    const double span = e[huwahuwa_span];
    e[start_span] = 1 - span;
    e[huwahuwa_round] += 0.5;
    const double r = e[huwahuwa_round], s = e[serial_number];
    const double dx = 48 * sin360(e, 3 * r + 30 * s) * cos360(e, 1.2 * r + 45 * s);
    const double dy = 32 * cos360(e, r + 30 * s) * sin360(e, 2 * r + 45 * s);
    const double start = e[start_span];
    const double gx = Trail(e, afterarray_x) + e[start_x] * start + dx * span;
    const double gy = Trail(e, afterarray_y) - 48 + e[start_y] * start + dy * span;
    e[bv_x] += (gx - e[bv_x]) * 0.1;
    e[bv_y] += (gy - e[bv_y]) * 0.1;
    if (Gt(e[after_count], Num(e.call(fn_instance_number, obj_stone_bullet)))) e[after_count] -= 1;
    const double x = e[bv_x], y = e[bv_y];
    const int32_t target = game::spirit::ShotNearestEnemy(e, x + 48 * e.of(obj_player)[player_dir], y);
    if (target == kNoOne) return;
    const double tx = e.of(target)[bv_x], ty = e.of(target)[bv_y];
    e[set_dir] = Num(e.call(fn_arctan2, tx - x, ty - y)) * kDegrees;
    if (Lt(Num(e.call(fn_point_distance, x, y, tx, ty)), 160)) e[attack_on] = 1;
}

void Shatter(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    for (const double cate : {3.0, 3.0, 3.0, 1.0, 1.0, 1.0, 2.0}) {
        const double px = x + random_range(e, -8, 8);
        const double py = y + random_range(e, -8, 8);
        Debris(e, px, py, cate);
    }
    e.call(fn_instance_destroy);
}

KK_EVENT_OF(stone_bullet, PreCreate_0, e.call(fn_event_inherited))

// Unseen unless made inside the ground; resting, not yet released, at the
// place it was made, no target.
extern "C" void vsl_Object_stone_bullet_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{bv_image_alpha, 0}, {wake_out, 0}, {wake_speed, 0}, {attack, 0}, {des_anim, 0}});
    e[serial_number] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[jimen_mode] = 0;
    if (Solid(e)) {
        e[bv_image_alpha] = 1;
        e[jimen_mode] = 1;
    }
    SetVars(e, {{huwahuwa_span, 0}, {huwahuwa_round, 0}, {start_span, 1}});
    e[start_x] = double(e[bv_x]);
    e[start_y] = double(e[bv_y]);
    SetVars(e, {{attack_on, 0}, {set_dir, 0}, {attack_speed, 0}, {after_count, 0}});
}

// Rises, waits for its release, then hovers or dashes and strikes.
extern "C" void vsl_Object_stone_bullet_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (SkCastGate(e, skill02, false)) return;
    if (Eq(e[wake_out], 0)) Rise(e);
    e[bv_image_speed] = 0;
    if (Le(e[wake_speed], 0) && (Truthy(e[attack]) || !e.of(obj_player)[skill02])) e[wake_out] = 1;
    if (Eq(e[wake_out], 0)) return;
    if (Eq(e[attack_on], 1))
        Dash(e);
    else
        Hover(e);
    game::spirit::ShotHit(e, SkOrbRow(e, 1.3, 3));
    if (Eq(e[des_anim], 1)) Shatter(e);
}

} // namespace game::skills::stone_bullet
