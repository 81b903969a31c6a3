// The rooted creature's picture (NSenemy_0_086's Draw): its seven arms,
// three grey back arms with hands, the neck with the head and three white
// front arms with hands, built segment by segment from its root on its own
// 256 x 256 surface (the root at the surface's (128, 240)), swaying and
// trembling, then the surface drawn shaken and flashed. The picture also
// moves the creature onto its head and keeps its front hands' tips for its
// attacks and hit boxes, and during its death the arms fall away from the
// tip, shedding debris.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_chain.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_086_draw {

constexpr double kWhite = 16777215, kGrey = 8421504;
constexpr double kSegment = 622, kHead = 651, kBase = 652, kSide = 653, kHand = 654, kCharge = 655;
constexpr double kDebrisA = 421, kDebrisB = 422;

game::Var anker_x("anker_x"), anker_y("anker_y"), arm_len("arm_len"), arm_x("arm_x"), arm_y("arm_y"),
    head_attack("head_attack"), head_anim("head_anim"), alien_attack("alien_attack"),
    attack_alien("attack_alien"), alien_anim("alien_anim"), alien_rot("alien_rot"),
    alien_bullet_dis("alien_bullet_dis"), shake_span("shake_span"), esna_surf("esna_surf");

// One arm's look: its colour, its base angle, its sway rate and its side.
struct ArmLook {
    double colour, angle, sway, mirror;
};
constexpr ArmLook kArms[7] = {{kGrey, 170, 2.0, -1},  {kGrey, 190, 1.5, 1},   {kGrey, 150, 1.5, 1},
                              {kWhite, 180, 1.0, -1}, {kWhite, 160, 2.2, 1},  {kWhite, 130, 2.4, -1},
                              {kWhite, 140, 2.0, -1}};

// A piece of debris falling from an arm's cut point.
void Debris(Ev& e, double px, double py) {
    const double r1 = std::floor(random_range(e, 0, 1.99));
    const double r2 = std::floor(random_range(e, 0, 1.99));
    const double dx = e[anker_x] + px - 128 + random_range(e, -6, 6);
    const double dy = e[anker_y] + py - 240 + random_range(e, -6, 6);
    const int32_t piece = e.create(dx, dy, 0, obj_total_effect_ob);
    e.of(piece)[bv_sprite_index] = Eq(r1, 0) ? kDebrisA : kDebrisB;
    e.of(piece)[bv_image_xscale] = Eq(r2, 0) ? 0.5 : -0.5;
    e.of(piece)[bv_image_yscale] = 0.5;
}

// Is arm k the limb that trembles: the neck in the head's attack, the
// attacking front arm in a hand's?
bool Trembles(Ev& e, int32_t k) {
    if (k == 3 && e[head_attack]) return true;
    return e[alien_attack] && Eq(k, e[attack_alien] + 4);
}

// The hand at the tip of arm k: the attacking one turned to its aim, its
// charge growing beneath it; the others at rest.
void Hand(Ev& e, int32_t k, double px, double py, double tx, double ty, double colour) {
    const double facing = e[bv_image_xscale];
    if (e[alien_attack] && Eq(k, e[attack_alien] + 4)) {
        const double rot = e[alien_rot], charge = e[alien_bullet_dis];
        if (Gt(charge, 0)) {
            const double d = 17 * charge;
            const double hx = 10 * sin360(e, rot + 180) + d * sin360(e, rot - 90 * facing);
            const double hy = 10 * cos360(e, rot + 180) + d * cos360(e, rot - 90 * facing);
            e.call(fn_draw_sprite_ext, kCharge, 0, px + hx, py + hy, facing * (0.5 + 0.5 * charge), 1,
                   rot + 19.4 * facing, kWhite, 1);
        }
        e.call(fn_draw_sprite_ext, kHand, std::trunc(e[alien_anim]), px + tx, py + ty, facing, 1, rot, colour, 1);
        return;
    }
    e.call(fn_draw_sprite_ext, kHand, 0, px + tx, py + ty, facing, 1, 0, colour, 1);
}

// Arm k from the root, segment by segment, swaying; its tip carries the
// head (arm 3) or a hand while the creature lives.
void Arm(Ev& e, int32_t k, EnemyChainCounters& c) {
    const ArmLook& look = kArms[k];
    const double m = look.mirror * e[bv_image_xscale];
    const double len = e[arm_len] * 1.2, dying = e[des_count];
    const double cut = Gt(dying, 30) ? len * 0.0333333333333333 * (dying - 30) : 0;
    const double anim_ = e[anim], round_ = e[huwahuwa_round], span = e[shake_span];
    const bool trembles = Trembles(e, k);
    double px = 128, py = 240, tx = 0, ty = 0;
    for (int32_t j = 0; Lt(j, len); ++j) {
        const double u = c.Variant();
        tx = 0;
        ty = 0;
        if (trembles) {
            const double phase = anim_ * 45 + j * 30, size = 2 * span * j / len;
            tx = sin360(e, phase) * size;
            ty = cos360(e, phase) * size;
        }
        const double w = 0.7 + 0.05 * sin360(e, anim_ * 6 + j * 60);
        const double step = 360 / len;
        const double ang = m * (look.angle + 30 * cos360(e, step + step * j) +
                                10 * sin360(e, step * j + round_ * look.sway) +
                                10 * sin360(e, (180 / len) * j + round_ * (look.sway + 0.2)));
        const double nx = px + 16 * sin360(e, ang), ny = py + 16 * cos360(e, ang);
        if (Ge(dying, 30) && Eq(j, std::floor(len - cut)) && !e.of(obj_input_task)[pause_] && Eq(e[des_loop], 1))
            Debris(e, px, py);
        if (Lt(j + cut, len)) {
            e.call(fn_draw_sprite_ext, kSegment, u, px + tx, py + ty, w, 1, ang, look.colour, 1);
            c.Advance();
            EnemyChainKnot(e, c.b, px + tx, py + ty, ang, look.colour);
        }
        px = nx;
        py = ny;
    }
    if (!Eq(dying, 0)) return;
    const double rx = e[anker_x] + px - 128, ry = e[anker_y] + py - 240;
    if (k == 3) {
        const double frame = e[head_attack] ? std::trunc(e[head_anim] * 0.1) : 0;
        e.call(fn_draw_sprite_ext, kHead, frame, px + tx, py + ty, e[bv_image_xscale], 1, 0, look.colour, 1);
        e.call(fn_draw_sprite_ext, kSide, 0, 140, 240, 1, 1, 5 * sin360(e, round_ * 2), kWhite, 1);
        e.call(fn_draw_sprite_ext, kSide, 0, 116, 240, -1, 1, 5 * sin360(e, round_ * 2.5), kWhite, 1);
        e[bv_x] = rx;
        e[bv_y] = ry;
        return;
    }
    Hand(e, k, px, py, tx, ty, look.colour);
    if (k >= 4) {
        e[arm_x][k - 4] = rx;
        e[arm_y][k - 4] = ry;
    }
}

// The surface at the root's place, shaken.
void DrawSurface(Ev& e) {
    e.call(fn_draw_surface, e[esna_surf], e[anker_x] - 128 + e[dmage_shockwave], e[anker_y] - 240);
}


// Nothing far off screen; else the seven arms and the base composed on the
// surface, then the surface with its flash.
extern "C" void vsl_Object_NSenemy_0_086_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 256, 128)) return;
    e.line(1);
    game::effects::FxSurfaceRemake(e, esna_surf);
    e.call(fn_surface_set_target, e[esna_surf]);
    e.call(fn_draw_clear_alpha, kWhite, 0);
    EnemyChainCounters c;
    for (int32_t k = 0; k < 7; ++k)
        Arm(e, k, c);
    e.call(fn_draw_sprite, kBase, 0, 128, 240);
    e.call(fn_surface_reset_target);
    e.line(2);
    DrawSurface(e);
    EnemyFlashPass(e, DrawSurface);
}

} // namespace game::enemies::NSenemy_0_086_draw
