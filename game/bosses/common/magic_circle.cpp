// The twins' magic circles (see magic_circle.h).
#include "game/bosses/common/magic_circle.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::magic_circle {

// Moves a chain of pieces between two arrangements, a swaying column and offsets around the boss,
// and draws a circle and a ring at both ends of the chain. Each step, line_mode picks the
// direction and shifts the weights pos_span and line_span by 0.01; Place then blends the two
// positions into temp_x and temp_y, which the step copies to the instance. Draw only reads this
// state, using magic_span to slide the end circles between their pieces and the boss.
constexpr double kFormedSound = 25;
constexpr double kDissolvedSound = 69;
constexpr double kCircle = 566, kRing = 565;

// Into the column, once the boss's body has gone.
void ToColumn(Ev& e, const MagicCircleSet& set) {
    // The piece's own alpha gates this: until it reaches 1, every span keeps its value.
    if (!Ge(e[bv_image_alpha], 1)) return;
    // Zero at both ends of the move and 1 halfway (pos_span 0.5 gives sin 90), so the swirl
    // vanishes at rest.
    e[huwahuwa_span] = sin360(e, 180 * e[pos_span]);
    if (Gt(e[pos_span], 0)) e[pos_span] -= 0.01;
    if (!Lt(e[line_span], 1)) return;
    e[line_span] += 0.01;
    if (Gt(e[magic_span], 0)) e[magic_span] -= 0.02;
    // The return above stops later steps from getting here, so the sound plays once, from piece 0
    // alone.
    if (set.sounds && Eq(e[serial_number], 0) && Ge(e[line_span], 1)) PlaySound(e, kFormedSound);
}

// Onto the boss's figure; once there, the body shows.
void ToBody(Ev& e, const MagicCircleSet& set) {
    e[huwahuwa_span] = sin360(e, 180 * e[pos_span]);
    if (Lt(e[pos_span], 1)) e[pos_span] += 0.01;
    if (Le(e[line_span], 0)) {
        if (Exists(e.self, set.boss)) e.of(set.boss)[body_invisible] = 0;
        return;
    }
    e[line_span] -= 0.01;
    // The circles wait for the second half: about 50 steps at 0.02 bring magic_span from 0 to
    // about 1 as line_span runs out.
    if (Lt(e[line_span], 0.5) && Lt(e[magic_span], 1)) e[magic_span] += 0.02;
    if (set.sounds && Eq(e[serial_number], 0) && Le(e[line_span], 0)) PlaySound(e, kDissolvedSound);
}

// The piece's place: its column place and its figure place weighted by the
// spans, and the swirl between.
void Place(Ev& e, const MagicCircleSet& set, double swirlX, double swirlY) {
    auto boss = e.of(set.boss);
    const double k = e[serial_number], n = e[total_number];
    const double bx = boss[bv_x], by = boss[bv_y];
    // total_number must not be 1, or the divisor is zero. With 17 pieces, piece 4 gets sin 90 = 1,
    // the full sway, while pieces 0, 8 and 16 get none.
    e[line_huwahuwa_span] = sin360(e, k * 360 / (n - 1));
    const double wave = e[line_huwahuwa];
    // Measured from the boss, so at line_span 1 the boss's y cancels out and the column keeps its
    // height. With 17 pieces they stand 16 pixels apart, upwards from y_set_bottom.
    e[line_y] = (e[y_set_bottom] - by) - k * 256 / (n - 1) +
                16 * e[line_huwahuwa_span] * cos360(e, 2.5 * wave + 20 * k);
    e[line_x] = 16 * e[line_huwahuwa_span] * sin360(e, 2 * wave + 20 * k);
    e[line_huwahuwa] += 1;
    // pos_x is an offset from the boss, mirrored with its facing, not a room coordinate.
    e[temp_x] = bx + e[pos_x] * boss[bv_image_xscale] * e[pos_span] + swirlX + e[line_x] * e[line_span];
    e[temp_y] = by + e[pos_y] * e[pos_span] + swirlY + e[line_y] * e[line_span];
}

bool EndPiece(Ev& e) {
    return Eq(e[serial_number], 0) || Eq(e[serial_number], e[total_number] - 1);
}

} // namespace game::bosses::magic_circle

namespace game::bosses {

void MagicCircleCreate(Event& e) {
    e[serial_number] = 0;
    e[pos_x] = e[bv_x];
    e[pos_y] = e[bv_y];
    e[pos_span] = 0;
    e[line_x] = e[bv_x];
    e[line_y] = e[bv_y];
    SetVars(e, {{line_span, 1},
                {line_huwahuwa, 0},
                {line_huwahuwa_span, 0},
                {huwahuwa_span, 1},
                {huwahuwa_round, 0},
                {line_mode, 1},
                {y_set_bottom, 3552},
                {total_number, 0},
                {anim_count, 0},
                {magic_span, 0},
                {magic_alpha, 1}});
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
}

void MagicCircleStep(Event& e, const MagicCircleSet& set) {
    using namespace game::bosses::magic_circle;
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(1);
    e[bv_depth] = e.of(obj_player)[bv_depth] + 20;
    e[huwahuwa_round] += 1;
    const double r = e[huwahuwa_round], s = e[huwahuwa_span];
    // Uses the swirl strength left by the previous step, since the span is updated further down.
    const double swirlX = sin360(e, r) * 2 * cos360(e, 1.5 * r) * 32 * s;
    const double swirlY = cos360(e, 2 * r) * 2 * sin360(e, 1.25 * r) * 32 * s;
    e.line(2);
    if (Truthy(e[line_mode]))
        ToColumn(e, set);
    else
        ToBody(e, set);
    e.line(3);
    if (Exists(e.self, set.boss))
        Place(e, set, swirlX, swirlY);
    else
        e.call(fn_instance_destroy);
    e[anim_count] += 1;
    // A fully faded piece lets its circle fade over up to 100 steps more.
    if (Le(e[bv_image_alpha], 0)) {
        if (Gt(e[magic_alpha], 0)) e[magic_alpha] -= 0.01;
    } else if (Truthy(e[line_mode])) {
        e[magic_alpha] = e[bv_image_alpha];
    }
    e[bv_x] = e[temp_x];
    e[bv_y] = e[temp_y];
}

void MagicCircleDraw(Event& e, const MagicCircleSet& set) {
    using namespace game::bosses::magic_circle;
    const double colour = set.colour;
    const bool end = EndPiece(e);
    double dx = 0, dy = 0, scale = 0;
    if (end) {
        if (Exists(e.self, set.boss)) {
            auto boss = e.of(set.boss);
            // At magic_span 1 both end circles meet at one point by the boss, at full scale; at 0
            // each sits on its piece at half scale.
            dx = (boss[bv_x] - 6 * boss[bv_image_xscale] - e[bv_x]) * e[magic_span];
            dy = (boss[bv_y] - 16 - e[bv_y]) * e[magic_span];
        }
        scale = 0.5 + 0.5 * e[magic_span];
        e.call(fn_draw_sprite_ext, kCircle, 0, e[bv_x] + dx, e[bv_y] + dy, scale, scale, e[anim_count],
               colour, e[magic_alpha]);
    }
    e.line(1);
    e.call(fn_draw_self);
    if (!end) return;
    e.line(2);
    const double w = e[line_huwahuwa];
    const double rx = e[bv_x] + dx + 12 * cos360(e, w) * sin360(e, 1.5 * w);
    const double ry = e[bv_y] + dy + 12 * sin360(e, w) * cos360(e, 1.5 * w);
    e.call(fn_draw_sprite_ext, kRing, 0, rx, ry, 0.5, 0.5, e[anim_count], colour, e[magic_alpha]);
}

} // namespace game::bosses
