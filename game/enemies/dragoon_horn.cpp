// dragoon_horn, what the reviving walker (NSenemy_0_028) leaves at its
// death: thrown up and forward, it flies under its own gravity, spins,
// bounces off walls, floor and ceiling with a sound and drifts down slopes
// until it lands softly. Settled, it steps away from near walls, turns to
// the heroine and, if there is room, shows the walker rising out of the
// ground for 60 steps, then becomes a new walker. Only the pause stops it;
// it carries no combat record, so touching it does no harm.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::dragoon_horn {

constexpr double kRising = 549, kSpark = 430;
constexpr double kBounceSound = 123, kWakeSound = 63;

game::Var wakeup_mode("wakeup_mode"), wakeup_count("wakeup_count"), wakeup_vision("wakeup_vision"),
    wakeup_effect("wakeup_effect");

// Is the point (dx, dy) off the horn's origin solid?
bool Solid(Ev& e, double dx = 0, double dy = 0) {
    return EnemySolid(e, e[bv_x] + dx, e[bv_y] + dy);
}

// Out of a solid point a pixel at a time (`step`, 1 or -1), ten at most.
void BackOut(Ev& e, const VarCell& axis, double step) {
    for (int32_t i = 0; i < 10 && Solid(e); ++i)
        e[axis] += step;
}

// A floor or ceiling contact: out of it, the slope's drift, a landing
// (settling when soft), the bounce and its sound.
void Contact(Ev& e) {
    BackOut(e, bv_y, Le(e[gravity_C], 0) ? 1 : -1);
    double left = 0, right = 0;
    for (int32_t i = 0; i < 10; ++i) {
        if (!Solid(e, -5, -5 + i)) left = i;
        if (!Solid(e, 5, -5 + i)) right = i;
    }
    double velo = e[x_velo] + right - left;
    if (Gt(velo, 5)) velo = 5;
    if (Lt(velo, -5)) velo = -5;
    e[x_velo] = velo;
    double fall = e[gravity_C];
    if (Gt(fall, 0)) {
        if (Lt(fall, 2)) e[wakeup_mode] = 1;
        fall *= 0.5;
    }
    e[gravity_C] = -fall;
    e.call(fn_audio_play_sound, kBounceSound, 10, 0);
}

// The flight: gravity to 8, the drag, the move across with its bounce
// off walls, the fall with its floor or ceiling contact.
void Flight(Ev& e) {
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.1;
    e[x_velo] *= 0.99;
    e[bv_x] += double(e[x_velo]);
    if (Solid(e)) {
        BackOut(e, bv_x, Le(e[x_velo], 0) ? 1 : -1);
        e[x_velo] = -e[x_velo];
    }
    e[bv_y] += double(e[gravity_C]);
    if (Solid(e)) Contact(e);
}

// A spark of the rising, somewhere across the horn's width.
void Spark(Ev& e) {
    const double sx = e[bv_x] + random_range(e, -8, 8);
    const int32_t spark = e.create(sx, e[bv_y], e[bv_depth] - 10, obj_total_effect_ob);
    e.of(spark)[bv_sprite_index] = kSpark;
    e.of(spark)[feed_out_mode] = 1;
    e.of(spark)[bv_image_xscale] = 0.25;
    e.of(spark)[bv_image_yscale] = 0.25;
    const double quarter = std::floor(random_range(e, 0, 4));
    e.of(spark)[bv_image_angle] = quarter * 90;
}

// The waking: for 8 steps it edges away from near walls and turns to the
// heroine; at 9 the sound, and gone without room for the walker; the
// walker rises for 60 steps and then replaces it; a spark every fifth
// step.
void Wake(Ev& e) {
    const double count = e[wakeup_count] + 1;
    e[wakeup_count] = count;
    if (Le(count, 8)) {
        if (Solid(e, -count)) e[bv_x] += 1;
        if (Solid(e, count)) e[bv_x] += -1;
        // The heroine is in every stage room; her x is read as it is.
        e[bv_image_xscale] = Lt(e.of(obj_player)[bv_x], e[bv_x]) ? 1 : -1;
    }
    if (Eq(count, 9)) {
        e.call(fn_audio_play_sound, kWakeSound, 10, 0);
        if (Solid(e, -8) || Solid(e, 8) || Solid(e, -8, -48) || Solid(e, 8, -48)) e.call(fn_instance_destroy);
    }
    if (Lt(e[wakeup_vision], 60)) {
        e[wakeup_vision] += 1;
        e[anim] += 1;
    }
    if (Eq(e[wakeup_vision], 60)) {
        const int32_t walker = e.create(e[bv_x], e[bv_y] - 32, e[bv_depth], obj_NSenemy_0_028);
        e.of(walker)[bv_image_xscale] = e[bv_image_xscale];
        e.call(fn_instance_destroy);
    }
    e[wakeup_effect] += 1;
    if (Ge(e[wakeup_effect], 1)) {
        e[wakeup_effect] = -4;
        Spark(e);
    }
}

} // namespace game::enemies::dragoon_horn

namespace game::enemies::dragoon_horn {

// At rest and facing left; the walker that throws it sets its speeds.
extern "C" void vsl_Object_dragoon_horn_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyCollisionTiles(e);
    e[x_velo] = 0;
    e[gravity_C] = 0;
    e[wakeup_mode] = 0;
    e[wakeup_count] = 0;
    e[wakeup_vision] = 0;
    e[anim] = 0;
    e[wakeup_effect] = 0;
    e[bv_image_xscale] = 1;
}

// Flying until settled, then waking; it spins throughout, never slower
// than 3 degrees a step.
extern "C" void vsl_Object_dragoon_horn_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    if (Eq(e[wakeup_mode], 0)) Flight(e);
    e.line(2);
    if (Eq(e[wakeup_mode], 1)) Wake(e);
    e.line(3);
    double turn = e[x_velo] * 10;
    if (Ge(turn, 0) && Lt(turn, 3)) turn = 3;
    if (Gt(turn, -3) && Lt(turn, 0)) turn = -3;
    e[bv_image_angle] += turn;
}

// The horn itself, or the walker rising out of the ground: the top rows of
// its standing picture, centred on the horn, in brightening grey.
extern "C" void vsl_Object_dragoon_horn_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double vision = e[wakeup_vision];
    if (Eq(vision, 0)) {
        e.call(fn_draw_self);
        return;
    }
    const double grey = 75 + 3 * e[wakeup_count];
    const double facing = e[bv_image_xscale];
    const CValue colour = e.call(fn_make_colour_rgb, grey, grey, grey);
    e.call(fn_draw_sprite_part_ext, kRising, e[anim] * 0.1, 0, 0, 96, 4 + vision, e[bv_x] - 48 * facing,
           e[bv_y] - 3 - vision, facing, 1, colour, 1);
}

// Only the inherited event.
KK_EVENT_OF(dragoon_horn, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::dragoon_horn
