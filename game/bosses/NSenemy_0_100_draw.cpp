// Boss 100's picture: its trailing part and two wing pairs at the places it
// stood 14, 17 and 20 steps ago, the body with its hit shake and flash, and
// over the idle body the armour that assembles piece by piece in the first
// steps of its awakening, each piece flashing white as it locks in, with
// the assembly's sounds. Everything follows from the awakening's count, so
// the picture keeps no state of its own.
#include <algorithm>
#include <cmath>

#include "game/bosses/NSenemy_0_100.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_100_draw {

constexpr double kWhite = 16777215;
constexpr double kIdle = 658, kArmour = 659, kCrest = 660, kTail = 661, kInnerWing = 662, kOuterWing = 663;

// What one Draw works out at its start.
struct Picture {
    double count;
    double sx; // x with the hit shake
    double x, y;
    double r00, r20, r30, r40, r50, r60, r70, r90, r100, r110;
    double x14, y14, x17, y17, x20, y20;
};

// 0 up to `start`, then `rate` a count more, held at 1.
double Ramp(double count, double start, double rate) {
    return std::min(std::max((count - start) * rate, 0.0), 1.0);
}

void Piece(Ev& e, double frame, double x, double y, double alpha) {
    e.call(fn_draw_sprite_ext, kArmour, frame, x, y, 1, 1, 0, kWhite, alpha);
}

// Pieces 0 and 1 swinging out up-left and up-right and back in.
void Shoulders(Ev& e, const Picture& p) {
    const double swing = 10 * sin360(e, p.r00 * 180);
    Piece(e, 0, p.sx + sin360(e, 225) * swing, p.y + cos360(e, 225) * swing, p.r00);
    Piece(e, 1, p.sx + sin360(e, 135) * swing, p.y + cos360(e, 135) * swing, p.r00);
}

// The part trailing 14 steps behind, growing in.
void Tail(Ev& e, const Picture& p) {
    e.call(fn_draw_sprite_ext, kTail, 0, p.x14, p.y14 - 16, p.r90, p.r90, 0, kWhite, 1);
}

// The inner wings, 17 steps behind, spreading by `spread` (the wings' x
// swing from wing_B_rot) and lifted by `lift`.
void InnerWings(Ev& e, const Picture& p, double spread, double lift) {
    const double wy = p.y17 - 16 - 4 - lift;
    e.call(fn_draw_sprite_ext, kInnerWing, 0, p.x17 + 46 - 24 + spread, wy, 1, 1, 0, kWhite, p.r100);
    e.call(fn_draw_sprite_ext, kInnerWing, 0, p.x17 - 46 + 24 - spread, wy, -1, 1, 0, kWhite, p.r100);
}

// The outer wings, 20 steps behind, with their flutter turn; their alpha
// follows the inner pair's ramp.
void OuterWings(Ev& e, const Picture& p, double spread, double lift, double turn) {
    const double wy = p.y20 - 16 - 15 - lift;
    e.call(fn_draw_sprite_ext, kOuterWing, 0, p.x20 + 54 - 24 + spread, wy, 1, 1, turn, kWhite, p.r100);
    e.call(fn_draw_sprite_ext, kOuterWing, 0, p.x20 - 54 + 24 - spread, wy, -1, 1, 0 - turn, kWhite, p.r100);
}

void Body(Ev& e, const Picture& p) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], p.sx, p.y, e[bv_image_xscale],
           e[bv_image_yscale], e[bv_image_angle], kWhite, e[bv_image_alpha]);
}

// The armour's pieces that rise, slide or come in from below-left and
// below-right into place, each fading in with its ramp.
void Piece9(Ev& e, const Picture& p) {
    Piece(e, 9, p.sx, p.y + 10 - 10 * p.r60, p.r60);
}
void Pieces7And8(Ev& e, const Picture& p) {
    Piece(e, 7, p.sx - 10 + 10 * p.r50, p.y, p.r50);
    Piece(e, 8, p.sx + 10 - 10 * p.r50, p.y, p.r50);
}
void Pieces4To6(Ev& e, const Picture& p) {
    const double up = p.y + 10 - 10 * p.r40;
    Piece(e, 4, p.sx - 10 + 10 * p.r40, up, p.r40);
    Piece(e, 5, p.sx + 10 - 10 * p.r40, up, p.r40);
    Piece(e, 6, p.sx, up, p.r40);
}
void Piece3(Ev& e, const Picture& p) {
    Piece(e, 3, p.sx, p.y + 10 - 10 * p.r30, p.r30);
}
void Piece2(Ev& e, const Picture& p) {
    Piece(e, 2, p.sx, p.y + 10 - 10 * p.r20, p.r20);
}

bool Within(double count, double from) {
    return Ge(count, from) && Le(count, from + 2);
}

// The white flash of each piece in the three counts after it locks in.
void LockIns(Ev& e, const Picture& p) {
    const double c = p.count;
    if (Within(c, 20)) Shoulders(e, p);
    if (Within(c, 30)) Piece2(e, p);
    if (Within(c, 40)) Piece3(e, p);
    if (Within(c, 50)) Pieces4To6(e, p);
    if (Within(c, 60)) Pieces7And8(e, p);
    if (Within(c, 70)) Piece9(e, p);
    if (Within(c, 100)) Tail(e, p);
    if (Within(c, 110)) InnerWings(e, p, 24 * p.r100, 0);
    if (Within(c, 120)) OuterWings(e, p, 24 * p.r110, 0, sin360(e, e[wing_rot] * 3) * 16);
}

// The assembly's sounds, each at the count its piece locks in.
void Sounds(Ev& e, double count) {
    struct Cue {
        double count, sound;
    };
    static constexpr Cue kCues[] = {{20, 68}, {30, 96}, {40, 96},  {50, 96},  {60, 96},
                                    {70, 70}, {70, 63}, {100, 74}, {110, 108}};
    for (const Cue& cue : kCues)
        if (Eq(count, cue.count)) PlaySound(e, cue.sound);
}

// Off the view by more than 128 pixels it draws nothing. Else, back to
// front: pieces 0 and 1 while they swing out behind the body, the trailing
// part, both wing pairs, the body and its white flash; over the idle body
// the armour (the crest revealed top down with its animated piece, pieces
// 9 to 2, then 0 and 1 in front), the lock-in flashes and the sounds.
extern "C" void vsl_Object_NSenemy_0_100_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_frameout, 128, 128))) return;
    e.line(1);
    Picture p{};
    p.count = e[yoroi_wake_count];
    p.x = e[bv_x];
    p.y = e[bv_y];
    p.sx = p.x + e[dmage_shockwave];
    const double c = p.count;
    p.r00 = Ramp(c, 0, 0.05);
    p.r20 = Ramp(c, 20, 0.1);
    p.r30 = Ramp(c, 30, 0.1);
    p.r40 = Ramp(c, 40, 0.1);
    p.r50 = Ramp(c, 50, 0.1);
    p.r60 = Ramp(c, 60, 0.1);
    p.r70 = Ramp(c, 70, 0.05);
    p.r90 = Ramp(c, 90, 0.1);
    p.r100 = Ramp(c, 100, 0.1);
    p.r110 = Ramp(c, 110, 0.1);
    p.x14 = e[afterarray_x][14];
    p.y14 = e[afterarray_y][14];
    p.x17 = e[afterarray_x][17];
    p.y17 = e[afterarray_y][17];
    p.x20 = e[afterarray_x][20];
    p.y20 = e[afterarray_y][20];
    e.line(2);
    if (Gt(p.r00, 0) && Le(p.r00, 0.5)) Shoulders(e, p);
    if (Gt(p.r90, 0)) Tail(e, p);
    if (Gt(p.r100, 0))
        InnerWings(e, p, cos360(e, e[wing_B_rot]) * 24 * p.r100, sin360(e, e[wing_C_rot]) * 24);
    if (Gt(p.r110, 0)) {
        const double flutter = sin360(e, e[wing_rot] * 3) * 16;
        OuterWings(e, p, cos360(e, e[wing_B_rot]) * 24 * p.r110, sin360(e, e[wing_C_rot]) * 24,
                   flutter + e[wing_C_rot]);
    }
    e.line(3);
    Body(e, p);
    e.call(fn_draw_set_colour, kWhite);
    if (Truthy(e[damage_flash])) {
        e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
        Body(e, p);
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    }
    if (!Eq(e[bv_sprite_index], kIdle)) return;
    e.line(4);
    if (Gt(p.r70, 0)) {
        e.call(fn_draw_sprite_part, kArmour, 10, 0, 0, 64, 48 + 48 * p.r70, p.x - 32, p.y - 48);
        e.call(fn_draw_sprite, kCrest, std::floor(p.r70 * 7), p.x, p.y - 35);
    }
    if (Gt(p.r60, 0)) Piece9(e, p);
    if (Gt(p.r50, 0)) Pieces7And8(e, p);
    if (Gt(p.r40, 0)) Pieces4To6(e, p);
    if (Gt(p.r30, 0)) Piece3(e, p);
    if (Gt(p.r20, 0)) Piece2(e, p);
    if (Gt(p.r00, 0.5)) Shoulders(e, p);
    e.line(5);
    e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
    LockIns(e, p);
    Sounds(e, c);
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
}

} // namespace game::bosses::NSenemy_0_100_draw
