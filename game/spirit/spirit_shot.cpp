// The spirit's wind and fire shots, fairy_kaze_bullet and fairy_fire_bullet,
// which are twins: the same Create and Step, differing only in the form
// record (the enemy's attribute entry the damage reads, the end effect and
// the sparks). A shot flies straight at 4 pixels a step in its `set_dir`,
// hits through the shot hit procedure, and ends on a hit (end effect, same
// step), on a wall one step after its point turned solid (end effect), or
// 32 pixels beyond the view (no effect). Only the pause holds it.
//
// Must stay true: a destroyed shot still finishes its Step (the spark and
// the wall tests run on), as the object has no Destroy event.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/spirit/shot_hit.h"

using namespace vsl;

namespace game::spirit::spirit_shot {

using namespace game::effects;

struct ShotForm {
    int32_t attribute; // entry of the enemy's `attri_array`
    double endSprite;  // end effect
    bool fire;         // fire sparks: sprite 416, jittered, turned, half size
};

// The wind shot: the enemy's wind entry (2), the wind burst, wind sparks.
constexpr ShotForm kWind{2, 452, false};
// The fire shot: the enemy's fire entry (1), the fire burst, scattered embers.
constexpr ShotForm kFire{1, 453, true};

constexpr double kSpeed = 4, kWindSparkA = 34, kWindSparkB = 35, kFireSpark = 416;

// A spark left 32 pixels behind the shot, in its form's look.
void ShotSpark(Ev& e, const ShotForm& form, double heading, double angle) {
    double sx = e[bv_x] - 32 * sin360(e, heading);
    double sy = e[bv_y] - 32 * cos360(e, heading);
    const int32_t s = e.create(sx, sy, e[bv_depth] - 10, obj_player_bullet_effect2);
    e.of(s)[bv_image_index] = 0;
    e.of(s)[dir] = heading - 90;
    e.of(s)[move_speed] = 10;
    if (form.fire) {
        e.of(s)[attribute] = 1;
        e.of(s)[bv_sprite_index] = kFireSpark;
        sx += random_range(e, -5, 5);
        e.of(s)[bv_x] = sx;
        sy += random_range(e, -5, 5);
        e.of(s)[bv_y] = sy;
        e.of(s)[bv_image_angle] = angle + 90;
        e.of(s)[bv_image_xscale] = 0.5;
    } else {
        e.of(s)[attribute] = 0;
        const double frame = Num(e.call(fn_round, random_range(e, 0, 1)));
        e.of(s)[anim] = frame;
        e.of(s)[bv_sprite_index] = Eq(frame, 0) ? kWindSparkA : kWindSparkB;
        e.of(s)[bv_image_angle] = angle;
        e.of(s)[bv_image_xscale] = e[bv_image_xscale];
    }
}

// The shot's point lies in a solid tile.
bool ShotSolid(Ev& e) {
    return Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y]));
}

// The Create of both: flying down (its creator sets set_dir), no spark
// due, not yet known to start inside a wall.
void ShotStart(Ev& e) {
    e[des_anim] = 0;
    e[set_dir] = 0;
    e[drill_ring] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
    e[count] = 0;
    e[on_air] = 0;
}

// The Step of both (see above).
void ShotStep(Ev& e, const ShotForm& form) {
    if (FxPaused(e)) return;
    const double dir = e[set_dir];
    e[bv_image_angle] = dir - 90;
    e[bv_x] += kSpeed * sin360(e, dir);
    e[bv_y] += kSpeed * cos360(e, dir);
    ShotHit(e, SpiritShotRow(e[bv_x], e[bv_y], form.attribute));
    const double angle = e[bv_image_angle];
    if (e[des_anim]) {
        const int32_t end = e.create(e[bv_x] - 16 * sin360(e, dir), e[bv_y] - 16 * cos360(e, dir),
                                     e[bv_depth], obj_total_effect_ob);
        e.of(end)[bv_sprite_index] = form.endSprite;
        e.of(end)[bv_image_angle] = angle;
        e.of(end)[bv_image_xscale] = 0.5;
        e.of(end)[bv_image_yscale] = 0.5;
        e.call(fn_instance_destroy);
    }
    e[drill_ring] -= 1;
    if (Le(e[drill_ring], 0)) {
        ShotSpark(e, form, dir, angle);
        e[drill_ring] = random_range(e, 1, 8);
    }
    if (FxFrameOut(e, 32, 32)) e.call(fn_instance_destroy);
    e[count] += 1;
    const double steps = e[count];
    if (Eq(steps, 1)) {
        e[on_air] = ShotSolid(e) ? 1 : 2;
    } else if (Gt(steps, 1)) {
        if (Eq(e[on_air], 1) && !ShotSolid(e)) e[on_air] = 2;
        if (Eq(e[on_air], 2) && ShotSolid(e)) e[des_anim] = 1;
    }
}

KK_EVENT_OF(fairy_kaze_bullet, PreCreate_0, e.call(fn_event_inherited))

// The wind shot, ready to fly.
KK_EVENT_OF(fairy_kaze_bullet, Create_0, ShotStart(e))

// Flies and strikes by the enemy's wind entry; ends in the wind burst.
KK_EVENT_OF(fairy_kaze_bullet, Step_0, ShotStep(e, kWind))

KK_EVENT_OF(fairy_fire_bullet, PreCreate_0, e.call(fn_event_inherited))

// The fire shot, ready to fly.
KK_EVENT_OF(fairy_fire_bullet, Create_0, ShotStart(e))

// Flies and strikes by the enemy's fire entry; ends in the fire burst.
KK_EVENT_OF(fairy_fire_bullet, Step_0, ShotStep(e, kFire))

} // namespace game::spirit::spirit_shot
