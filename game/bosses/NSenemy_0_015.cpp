// NSenemy_0_015, the trail the water serpent's column hurls: it flies out
// of the background toward where the heroine stood, swelling and spinning,
// split into a pair of orbiting sparks with after-images; it can hurt only
// around its arrival, flies on beyond it fading, and is gone after 90 steps.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_015 {

constexpr double kSpark = 502;
constexpr double kWhite = 16777215;

// The pair of sparks R apart on either side of (x, y), turning with the count.
void Pair(Ev& e, double x, double y, double count, double pos, double scale, double angle, double colour,
          double alpha) {
    double r = sin360(e, count * 2) * 64 * pos;
    if (Le(r, 0)) r = 0;
    const double phi = count * 6;
    const double ox = sin360(e, phi) * r, oy = cos360(e, phi) * r;
    for (double sign : {1.0, -1.0})
        e.call(fn_draw_sprite_ext, kSpark, 0, x + sign * ox, y + sign * oy, scale, scale, angle, colour,
               alpha);
}

// A harmless start just in front of the column, flying from where it was
// made; the serpent gives it the target.
extern "C" void vsl_Object_NSenemy_0_015_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossSerpentShotRecord(e, 17, 2);
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    for (const VarCell* zero : {&end_x, &end_y, &move_count, &move_pos})
        e[*zero] = 0;
    for (const VarCell* ring :
         {&afterarray_x, &afterarray_y, &afterarray_count, &afterarray_pos, &afterarray_angle})
        e[*ring] = game::ArrayLiteral({0});
}

// The eased flight to the target and beyond, the spin, the swelling, the
// fade, the depth coming forward, the window of danger and the after-images.
extern "C" void vsl_Object_NSenemy_0_015_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e, 640, 180)) return;
    e.line(1);
    e[bv_image_angle] += 22.5;
    const double count = e[move_count] + 2;
    e[move_count] = count;
    if (Lt(count, 90)) {
        e[move_pos] = 1 - cos360(e, count);
    } else {
        e[move_pos] = 1 + sin360(e, count - 90);
        e[bv_image_alpha] = 2 - e[move_pos];
    }
    if (Ge(count, 180)) e.call(fn_instance_destroy);
    e.line(2);
    const double pos = e[move_pos];
    e[bv_image_xscale] = 0.25 + pos * 0.75;
    e[bv_image_yscale] = 0.25 + pos * 0.75;
    e[invincible] = Le(80, count) && Le(count, 100) ? 3 : 2;
    const double sx = e[start_x], sy = e[start_y];
    e[bv_x] = sx + (e[end_x] - sx) * pos;
    e[bv_y] = sy + (e[end_y] - sy) * pos;
    e[bv_depth] = 670 - count * 0.24;
    if (Ge(count, 90)) e[bv_depth] = 100 - (count - 90);
    e.line(3);
    const struct {
        const VarCell* ring;
        const VarCell* value;
    } rings[] = {{&afterarray_x, &bv_x},
                 {&afterarray_y, &bv_y},
                 {&afterarray_count, &move_count},
                 {&afterarray_pos, &move_pos},
                 {&afterarray_angle, &bv_image_angle}};
    for (const auto& r : rings) {
        e[*r.ring] = e.script(vsl_Script_array_shift, e[*r.ring], 0, 16);
        e[*r.ring][0] = e[*r.value];
    }
}

// The after-images every fourth step back, oldest and greenest first, then
// the pair itself.
extern "C" void vsl_Object_NSenemy_0_015_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double alpha = e[bv_image_alpha];
    const double length = game::ArrayLength(e[afterarray_x]);
    for (double i = length / 4 - 1; Gt(i, 0); i -= 1) {
        const int32_t j = static_cast<int32_t>(4 * i);
        const double pos = e[afterarray_pos][j];
        const double colour = Num(e.call(fn_make_colour_rgb, 255 - 16 * i, 255, 255 - 16 * i));
        Pair(e, e[afterarray_x][j], e[afterarray_y][j], e[afterarray_count][j], pos, 0.25 + pos * 0.75,
             e[afterarray_angle][j], colour, alpha);
    }
    e.line(1);
    Pair(e, e[bv_x], e[bv_y], e[move_count], e[move_pos], e[bv_image_xscale], e[bv_image_angle], kWhite,
         alpha);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_015, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_015
