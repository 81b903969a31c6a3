// What the straight shots of the enemies share (see enemy_shot.h).
#include "game/enemies/common/enemy_shot.h"

#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies {

// Gives straight shots their start, their wall test and the effects they leave behind.
// EnemyShotCreate sets heading and speed, and the wall test, called once a step, tells the caller
// when the shot has struck. Effects are separate instances, created first and then dressed by
// writing through their id. The homing turn changes only set_dir, and the hum only raises a volume
// held by the audio task.
game::Var first_count("first_count"), first_col("first_col");
game::Var effect_switch("effect_switch"), effect_rot("effect_rot");

} // namespace game::enemies

namespace game::enemies::enemy_shot {

using namespace game::scripts;

game::Var volume_1515("volume_1515");

} // namespace game::enemies::enemy_shot

namespace game::enemies {

void EnemyShotCreate(Event& e, const EnemyShotStart& start) {
    using namespace game::enemies::enemy_shot;
    EnemyRecordReduced(e, start.record);
    if (!start.lineAfterTiles) e.line(1);
    e[atk_on] = 0;
    if (start.tiles) EnemyCollisionTiles(e);
    if (start.lineAfterTiles) e.line(1);
    e[set_dir] = 0;
    e[set_speed] = start.speed;
}

bool EnemyShotHitsWall(Ev& e) {
    using namespace game::enemies::enemy_shot;
    const double lived = e[first_count] + 1;
    e[first_count] = lived;
    if (Eq(lived, 1)) e[first_col] = 1;
    const bool solid = EnemySolid(e, e[bv_x], e[bv_y]);
    // A shot that starts in a wall and comes clear in step 4 gets false up to and including step
    // 4, and can hit from step 5. One fired in the open can hit from step 2.
    if (Eq(e[first_col], 1)) {
        if (!solid) e[first_col] = 0;
        return false;
    }
    return solid;
}

int32_t EnemyShotEffect(Ev& e, double sprite) {
    using namespace game::enemies::enemy_shot;
    const double x = e[bv_x] + random_range(e, -24, 24);
    const double y = e[bv_y] + random_range(e, -24, 24);
    const int32_t effect = e.create(x, y, e[bv_depth] - 20, obj_total_effect_ob);
    e.of(effect)[bv_sprite_index] = sprite;
    return effect;
}

void EnemyShotSpark(Ev& e, double sprite) {
    using namespace game::enemies::enemy_shot;
    const int32_t effect = EnemyShotEffect(e, sprite);
    const double coin = Num(e.call(fn_round, random_range(e, 0, 1)));
    // The rounded draw is 0 or 1, so the scale is -1 or 1 and never 0, which would hide the spark.
    e.of(effect)[bv_image_xscale] = (coin - 0.5) * 2;
}

void EnemyShotKnockback(Ev& e, double h) {
    using namespace game::enemies::enemy_shot;
    double side = 0;
    // A step of exactly 0.5 already counts as moving right, and one of -0.5 as moving left.
    if (!(Lt(-0.5, h) && Lt(h, 0.5))) side = Gt(h, 0) ? -1 : 1;
    e[knockback_dir] = side;
}

void EnemyShotPinkBurst(Ev& e) {
    using namespace game::enemies::enemy_shot;
    const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth] - 20, obj_total_effect_ob);
    e.of(burst)[bv_sprite_index] = 455;
    e.of(burst)[bv_image_xscale] = 0.75;
    e.of(burst)[bv_image_yscale] = 0.75;
    e.of(burst)[bv_image_blend] = e.call(fn_make_colour_rgb, 255, 11, 161);
    e.call(fn_instance_destroy);
}

void EnemyShotSpinTrail(Ev& e, EnemyRgb atZero, EnemyRgb atOne) {
    using namespace game::enemies::enemy_shot;
    e[effect_count] += 1;
    e[effect_rot] += 15;
    if (!Ge(e[effect_count], 1)) return;
    // From -2 the count needs three calls to reach 1 again. effect_rot gains 45 in that time, so
    // eight sparks make a full circle.
    e[effect_count] = -2;
    e[effect_switch] += 1;
    if (Ge(e[effect_switch], 2)) e[effect_switch] = 0;
    const int32_t spark = e.create(e[bv_x], e[bv_y], e[bv_depth] + 1, obj_total_effect_ob);
    auto s = e.of(spark);
    s[bv_sprite_index] = 454;
    const EnemyRgb tint = Eq(e[effect_switch], 0) ? atZero : atOne;
    s[bv_image_blend] = e.call(fn_make_colour_rgb, tint.r, tint.g, tint.b);
    // The floor gives 0 to 3 quarter turns; a draw of exactly 4 would give 360, the same picture
    // as 0.
    s[bv_image_angle] = std::floor(random_range(e, 0, 4)) * 90;
    s[bv_image_xscale] = 0.75;
    s[bv_image_yscale] = 0.75;
    s[set_speed] = 2;
    s[set_dir] = e[effect_rot];
    s[set_speed_down] = 0.1;
    s[game::effects::depth_move] = 1;
}

void EnemyShotBurst(Ev& e, double sprite) {
    using namespace game::enemies::enemy_shot;
    const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth] - 20, obj_total_effect_ob);
    e.of(burst)[bv_sprite_index] = sprite;
    e.of(burst)[bv_image_xscale] = 0.5;
    e.of(burst)[bv_image_angle] = e[bv_image_angle];
    e.call(fn_instance_destroy);
}

void EnemyShotHomeIn(Ev& e, double dir, double rate) {
    using namespace game::enemies::enemy_shot;
    // The added 90 turns fn_point_direction's angle, where 0 is right, into a heading, where 0 is
    // down.
    const double aim =
        Num(e.call(fn_point_direction, e[bv_x], e[bv_y], e.of(obj_player)[_x], e.of(obj_player)[_y] - 32)) +
        90;
    e[set_dir] = e.script(vsl_Script_homing360, dir, aim, rate);
}

void EnemyShotHum(Ev& e, double px, double py) {
    using namespace game::enemies::enemy_shot;
    const double distance = Num(e.call(fn_point_distance, e[bv_x], e[bv_y], px, py));
    // The volume is 96 at distance 0, 48 at 300 and 0 from 600 on.
    double volume = (600 - distance) * 0.16;
    if (Ge(volume, 100)) volume = 100;
    if (Le(volume, 0)) volume = 0;
    // Requests are only raised here, so of several humming shots the nearest one sets the volume.
    if (Lt(e.of(obj_audio_task)[volume_1515], volume)) e.of(obj_audio_task)[volume_1515] = volume;
}

} // namespace game::enemies
