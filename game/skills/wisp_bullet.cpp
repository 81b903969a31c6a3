// wisp_bullet, one of the eight wisps of the wisp skill: it circles the
// heroine on a shrinking, quickening ring through the pause of its cast,
// leaves along its tangent after 60 steps, speeds up to 7, turns 5 degrees
// a step towards the enemy it last found (a search every sixth step), and
// ends in a small burst on its first hit, or silently 32 pixels out of view.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"

using namespace vsl;

namespace game::skills::wisp_bullet {

using namespace game::effects;

constexpr double kWispTrailA = 159, kWispTrailB = 161, kWispBurst = 162;
// The game's own degrees-per-radian factor.
constexpr double kWispDegrees = 57.324840764;

// The ring: fade in, place on the ring, shrink it, turn it, launch at 60.
void Circle(Ev& e) {
    e[wake_count] += 1;
    if (Lt(e[alpha], 1)) e[alpha] += 0.1;
    const double a = e[wake_rot_angle] + e[rot_count] * 3;
    const double span = e[wake_rot_span];
    e[temp_x] = e.of(obj_player)[bv_x] + sin360(e, a) * span;
    e[temp_y] = e.of(obj_player)[bv_y] - 37 + cos360(e, a) * span;
    const double count = e[wake_count];
    e[wake_rot_span] = 96 - sin360(e, count * 1.5) * 48;
    double r = count - 15;
    if (Lt(r, 0)) r = 0;
    e[rot_count] += 1 + sin360(e, r * 4) * 2;
    if (Ge(count, 60)) {
        e[wake_out] = 1;
        e[move_speed] = 4;
        e[move_dir] = a + 90;
        e[destination_dir] = a + 90;
    }
    const double d = Num(e.script(vsl_Script_dir360, a));
    e[image_dir] = Ge(d, 90) && Lt(d, 270) ? -1 : 1;
}

// The search from the point 160 ahead of where the wisp stood.
void Search(Ev& e) {
    const double dir = e[move_dir], x = e[bv_x], y = e[bv_y];
    const int32_t target =
        game::spirit::ShotNearestEnemy(e, x + sin360(e, dir) * 160, y + cos360(e, dir) * 160);
    if (target == kNoOne) return;
    const CValue at = e.call(fn_arctan2, e.of(target)[bv_x] - x, e.of(target)[bv_y] - y);
    e[destination_dir] = Num(at) * kWispDegrees;
}

void Fly(Ev& e) {
    e[homing_search] += 1;
    const double dir = e[move_dir];
    e[image_dir] = Lt(Num(e.script(vsl_Script_dir360, dir)), 180) ? 1 : -1;
    e[temp_x] += sin360(e, dir) * e[move_speed];
    e[temp_y] += cos360(e, dir) * e[move_speed];
    if (Ge(e[homing_search], 1)) {
        e[homing_search] = -5;
        Search(e);
    }
    e[move_dir] = Num(e.script(vsl_Script_homing_first360, e[move_dir], e[destination_dir], 5));
    if (FxFrameOut(e, 32, 32)) e.call(fn_instance_destroy);
    if (Lt(e[move_speed], 7)) e[move_speed] += 0.05;
}

void Trail(Ev& e) {
    e[effect_count] += 1;
    if (!Ge(e[effect_count], 5)) return;
    e[effect_count] = 0;
    const double k = std::floor(random_range(e, 0, 2.9));
    const double x = e[bv_x] + random_range(e, -16, 16);
    const double y = e[bv_y] + random_range(e, -16, 16);
    const int32_t trail = e.create(x, y, e[bv_depth] + 10, obj_total_effect_ob);
    e.of(trail)[bv_sprite_index] = Lt(k, 2) ? kWispTrailA : kWispTrailB;
    if (e.of(obj_player)[skill_stop]) e.of(trail)[not_stop] = 1;
}

KK_EVENT_OF(wisp_bullet, PreCreate_0, e.call(fn_event_inherited))

// Unseen and circling where it was made at 96 pixels, facing right, no
// target.
extern "C" void vsl_Object_wisp_bullet_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{alpha, 0}, {bv_image_alpha, 0}, {move_dir, 0}, {move_speed, 0}});
    SetVars(e, {{wake_out, 0}, {wake_count, 0}, {rot_count, 0}, {wake_rot_span, 96}, {wake_rot_angle, 0}});
    e[temp_x] = double(e[bv_x]);
    e[temp_y] = double(e[bv_y]);
    SetVars(e, {{image_dir, 1}, {destination_dir, 0}, {des_anim, 0}, {effect_count, 0}, {homing_search, 0}});
}

// Circles, then flies and strikes; moves through its own cast's pause only.
extern "C" void vsl_Object_wisp_bullet_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (SkCastGate(e, skill00, true)) return;
    if (Eq(e[wake_out], 0)) Circle(e);
    if (Eq(e[wake_out], 1)) Fly(e);
    e[bv_x] = double(e[temp_x]);
    e[bv_y] = double(e[temp_y]);
    e[bv_image_alpha] = double(e[alpha]);
    e[bv_image_xscale] = double(e[image_dir]);
    Trail(e);
    if (Eq(e[wake_out], 1)) game::spirit::ShotHit(e, SkOrbRow(e, 0.5, 5));
    if (Eq(e[des_anim], 1)) {
        const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_total_effect_ob);
        e.of(burst)[bv_sprite_index] = kWispBurst;
        e.call(fn_instance_destroy);
    }
}

} // namespace game::skills::wisp_bullet
