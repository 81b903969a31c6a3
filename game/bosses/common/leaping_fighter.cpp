// The leaping fighters' shared procedures (leaping_fighter.h).
#include "game/bosses/common/leaping_fighter.h"

#include <cmath>
#include <utility>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"

using namespace vsl;

namespace game::bosses {

game::Var attack_01h("attack_01h"), attack_01i("attack_01i"), attack_01j("attack_01j"),
    attack_03c("attack_03c"), attack_03d("attack_03d"), attack_03e("attack_03e"), attack_03f("attack_03f"),
    attack_07a("attack_07a"), attack_07b("attack_07b"), attack_07c("attack_07c"), attack_07d("attack_07d"),
    moonsault_anim("moonsault_anim");
game::Var obe_on("obe_on"), obe_wake("obe_wake"), obe_alpha("obe_alpha"), obe_color("obe_color"),
    obe_huwahuwa_round("obe_huwahuwa_round"), obe_anim("obe_anim"), obe_white("obe_white"),
    obe_rot("obe_rot"), obe_rot2("obe_rot2"), obe_effect_count("obe_effect_count"), obe_rotend("obe_rotend"),
    obe1_x("obe1_x"), obe1_y("obe1_y"), obe2_x("obe2_x"), obe2_y("obe2_y"), rot2_span("rot2_span"),
    obe_side_span("obe_side_span"), air_mode("air_mode");
game::Var knock_back("knock_back"), skill_invincible("skill_invincible");

// --- the step's values ---------------------------------------------------------------------

void FighterHover(Ev& e, FighterLocals& d) {
    const double r = e[huwahuwa_round], s = e[huwahuwa_span];
    const double q = e[obe_huwahuwa_round], w = e[obe_white];
    d.hx = sin360(e, r) * 2 * cos360(e, 2 * r) * s;
    d.hy = sin360(e, 1.5 * r) * 4 * cos360(e, 3 * r) * s;
    d.tx = sin360(e, q) * 2 * cos360(e, 1.5 * q) * 2 * w;
    d.ty = sin360(e, 1.5 * q) * 2 * cos360(e, 2.5 * q) * 2 * w * s;
}

FighterLocals FighterStepLocals(Ev& e) {
    FighterLocals d;
    if (game::ArrayLength(e[afterarray_x]) > 5) {
        d.dx = e[afterarray_x][5];
        d.dy = e[afterarray_y][5];
    }
    FighterHover(e, d);
    return d;
}

void FighterHistoryStart(Ev& e) {
    for (const VarCell* ring : {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y,
                                &afterarray_xscale, &afterarray_alpha})
        e[*ring] = game::ArrayLiteral({0});
}

void FighterAnimationStart(Ev& e) {
    e[sprite_anim] = 515;
    e[anim] = 515;
    e[temp_anim] = 515;
    for (const VarCell* zero : {&animbool, &anim_speed, &anim_point, &anim_count, &anim_frame_con})
        e[*zero] = 0;
    const int32_t row = ARRAY_INDEX_ROW_STRIDE;
    const double loop[3] = {536, 9, 12};
    for (int32_t c = 0; c < 3; ++c)
        e[animloop][c] = loop[c];
    const double chain[3][2] = {{519, 537}, {530, 515}, {537, 515}};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 2; ++c)
            e[animchan][r * row + c] = chain[r][c];
}

void FighterHistoryRelease(Ev& e) {
    for (const VarCell* ring :
         {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y, &afterarray_xscale})
        e[*ring] = 0;
}

void FighterChooseAttack(Ev& e, const FighterAttackOrder& order) {
    if (!Eq(e[attack_number], 1)) return;
    const double wait = e[attack_interval] + 1;
    e[attack_interval] = wait;
    if (!Gt(wait, 30)) return;
    const bool orbs = Truthy(e[obe_on]);
    const auto place = [&](double n) { return Eq(e[attack_number00], n); };
    for (int32_t p = 0; p < order.places; ++p) {
        if (!place(p)) continue;
        const bool orbPlace = p == order.orbPlaceA || p == order.orbPlaceB;
        if (orbPlace && !orbs)
            e[attack_number00] = p + 1;
        else
            e[attack_number] = order.attacks[static_cast<size_t>(p)];
    }
    e[attack_number00] += 1;
    if (Lt(e[enemy_hp_temp] / 2, e[enemy_hp])) {
        if (order.skipAbove >= 0 && place(order.skipAbove)) e[attack_number00] = order.skipAbove + 1;
        if (Ge(e[attack_number00], order.wrapAbove)) e[attack_number00] = 0;
    } else {
        if (Ge(e[attack_number00], order.wrapBelow)) e[attack_number00] = 0;
    }
    e[attack_interval] = 0;
}

void FighterFacePlayer(Ev& e) {
    e[bv_image_xscale] = Lt(e[bv_x], e.of(obj_player)[_x]) ? -1 : 1;
}

bool FighterWalk(Ev& e, const VarCell& target) {
    bool arrived = true;
    if (Lt(e[bv_x], e[target] - 4)) {
        arrived = false;
        e[bv_x] += 6;
        e[bv_image_xscale] = -1;
        e[sprite_anim] = 535;
    }
    if (Gt(e[bv_x], e[target] + 4)) {
        arrived = false;
        e[bv_x] += -6;
        e[bv_image_xscale] = 1;
        e[sprite_anim] = 535;
    }
    return arrived;
}

// --- the leap and the end of step ----------------------------------------------------------

void FighterLeap(Ev& e) {
    if (!e[jump_mode]) return;
    double g = e[gravity_C];
    if (e[air_mode]) {
        if (Lt(g, 0)) g += 0.2;
        e[huwahuwa_round] += 1;
    } else {
        g += 0.2;
    }
    e[gravity_C] = g;
    e[bv_y] += g;
    if (Ge(e[bv_y], e[y_set_bottom])) {
        e[gravity_C] = 0;
        e[bv_y] = e[y_set_bottom];
        e[jump_mode] = 0;
        e[sprite_anim] = 530;
        PlaySound(e, 2);
    }
}

void FighterOrbClock(Ev& e) {
    const double anim = e[obe_anim];
    if (Gt(anim, 0)) e[obe_anim] = Lt(anim, 7) ? anim + 0.5 : 0;
    e[obe_huwahuwa_round] += 1 + 16 * e[obe_white];
}

// The variable held 12 pixels inside the arena's walls.
void ClampInArena(Ev& e, const VarCell& var) {
    const double left = e[x_set_left] + 12, right = e[x_set_right] - 12;
    if (Le(e[var], left)) e[var] = left;
    if (Ge(e[var], right)) e[var] = right;
}

void FighterEndOfStep(Ev& e, const FighterLocals& d, double orbFactor) {
    e[anim_count] += 1;
    FighterOrbClock(e);
    if (Eq(e[sprite_anim], 531)) e[bv_image_index] = e[moonsault_anim];
    if (Ge(e[bv_image_alpha], 1)) e[bv_image_alpha] = 1;
    if (Le(e[bv_image_alpha], 0)) e[bv_image_alpha] = 0;
    ClampInArena(e, bv_x);
    ClampInArena(e, attack_01i);
    ClampInArena(e, attack_02b);
    ClampInArena(e, attack_07b);
    BossOrbDrop(e, orbFactor);
    const struct {
        const VarCell* ring;
        game::Value first;
    } rings[] = {
        {&afterarray_index, e[bv_sprite_index]},  {&afterarray_image, e[bv_image_index]},
        {&afterarray_x, e[bv_x] + d.hx},          {&afterarray_y, e[bv_y] + d.hy},
        {&afterarray_xscale, e[bv_image_xscale]}, {&afterarray_alpha, e[bv_image_alpha]},
    };
    for (const auto& r : rings) {
        e[*r.ring] = e.script(vsl_Script_array_shift, e[*r.ring], 0, 15);
        e[*r.ring][0] = r.first;
    }
    e.script(vsl_Script_cnc_animation, 0);
}

// --- attack number 2 -----------------------------------------------------------------------

namespace {

// The leap of phase 3 (side +1, to the right) or 4 (side -1).
void Somersault(Ev& e, double side, const FighterSomersaultVars& v, void (*airStep)(Ev& e, double step)) {
    e[v.count] += 1;
    const double b = e[v.count];
    if (Eq(b, 2)) e[sprite_anim] = 528;
    if (Eq(b, 10)) {
        e[sprite_anim] = 531;
        if (side > 0) PlaySound(e, 113);
        e[jump_mode] = 1;
        e[gravity_C] = -7;
    }
    if (!Ge(b, 10)) return;
    if (Lt(e[moonsault_anim], 21)) {
        e[moonsault_anim] += 0.6;
        e[bv_x] += side * (10 + e[gravity_C]);
        return;
    }
    if (Eq(e[v.turned], 0)) {
        e[bv_image_xscale] = -e[bv_image_xscale];
        e[sprite_anim] = 536;
        e[gravity_C] = -2;
        e[v.turned] = 1;
    } else {
        e[v.since] += 1;
        airStep(e, e[v.since]);
    }
    if (e[jump_mode]) {
        e[bv_x] += side * 2;
    } else {
        for (const VarCell* zero : {&v.phase, &v.count, &v.turned, &v.since})
            e[*zero] = 0;
        if (v.aim != nullptr) e[*v.aim] = 0;
        e[moonsault_anim] = 0;
        e[attack_number] = 1;
    }
}

} // namespace

void FighterSomersault(Ev& e, const FighterSomersaultVars& v, void (*airStep)(Ev& e, double step)) {
    const double px = e.of(obj_player)[_x];
    const auto phase = [&](double p) { return Eq(e[v.phase], p); };
    if (phase(0)) {
        const bool right = Lt(e[bv_x], px);
        e[v.phase] = right ? 1 : 2;
        e[bv_image_xscale] = right ? -1 : 1;
    }
    if (phase(1)) {
        if (Lt(e[bv_x], px - 96)) {
            e[bv_x] += 6;
            e[sprite_anim] = 535;
        } else {
            e[v.phase] = 3;
            e[sprite_anim] = 537;
        }
    }
    if (phase(2)) {
        if (Gt(e[bv_x], px + 96)) {
            e[bv_x] += -6;
            e[sprite_anim] = 535;
        } else {
            e[v.phase] = 4;
            e[sprite_anim] = 537;
        }
    }
    if (phase(3)) Somersault(e, 1, v, airStep);
    if (phase(4)) Somersault(e, -1, v, airStep);
}

// --- attack number 3 -----------------------------------------------------------------------

namespace {

// The rope line at its present length; a heroine on the ground and open
// to harm on it is caught.
void RopeCatch(Ev& e) {
    double lift = 0;
    if (e.of(obj_player)[crouchdown]) lift = 12;
    if (e.of(obj_player)[sliding]) lift = 20;
    const double f = e[bv_image_xscale], x = e[bv_x];
    const double ry = e[bv_y] - 16 - lift;
    const ScriptValue hit =
        e.call(fn_collision_line, x - 50 * f, ry, x - 20 * e[attack_01b] * f, ry, obj_player, 0, 0);
    if (IdOf(hit) == kNoOne || IdOf(hit) < 0) return;
    if (!Eq(e.of(obj_player)[ground_D], 0)) return;
    for (const VarCell* guard : {&stop, &knock_back, &invincible, &destroy, &skill_invincible})
        if (e.of(obj_player)[*guard]) return;
    if (!Gt(global[hp], 0)) return;
    if (Exists(e.self, obj_NSenemy_0_021)) return;
    e.create(e.of(obj_player)[bv_x], e.of(obj_player)[bv_y], e.of(obj_player_vision)[bv_depth] - 1,
             obj_NSenemy_0_021);
    e[attack_01e] = 1;
    e[attack_01b] = 16;
    PlaySound(e, 143);
    PlaySound(e, 43);
}

} // namespace

void FighterRope(Ev& e, const FighterRopeRules& rules) {
    const double px = e.of(obj_player)[_x];
    if (Eq(e[attack_01h], 0)) {
        const double x = e[bv_x];
        bool moved = false;
        const auto target = [&](double t) {
            e[attack_01i] = t;
            moved = true;
        };
        if (Lt(px, x)) {
            if (Lt(px, x - 320)) target(x - 256);
            if (Gt(px, x - 96)) target(x + 128);
        } else {
            if (Gt(px, x + 320)) target(x + 256);
            if (Lt(px, x + 96)) target(x - 128);
        }
        e[attack_01h] = moved ? 1 : 10;
    }
    if (Eq(e[attack_01h], 1) && FighterWalk(e, attack_01i)) {
        e[attack_01h] = 10;
        e[sprite_anim] = 537;
    }
    if (Eq(e[attack_01h], 10)) e[attack_01a] += 1;
    const double a = e[attack_01a];
    if (Eq(a, 1)) {
        FighterFacePlayer(e);
        e[sprite_anim] = 540;
    }
    if (Eq(a, 40)) {
        e[sprite_anim] = 539;
        PlaySound(e, 93);
    }
    if (!Ge(a, 40)) return;
    e[attack_01d] += 1;
    const bool out = Eq(e[attack_01c], 0), held = Eq(e[attack_01c], 1) && Eq(e[attack_01e], 1);
    const auto branch = [&](bool chosen, bool now) { return rules.oneBranchAStep ? chosen : now; };
    if (out) {
        if (Lt(e[attack_01b], 16)) e[attack_01b] += 2;
        if (Ge(e[attack_01b], 16)) e[attack_01c] = 1;
        RopeCatch(e);
    }
    if (branch(held, Eq(e[attack_01c], 1) && Eq(e[attack_01e], 1))) {
        e[attack_01f] += 1;
        if (Ge(e[attack_01f], 20)) {
            e[attack_01e] = 0;
            PlaySound(e, 106);
            const double x = e[bv_x], pxNow = e.of(obj_player)[_x];
            if (Lt(pxNow, x - 96)) e[attack_01g] = (x - 96) - pxNow;
            if (Gt(pxNow, x + 96)) e[attack_01g] = pxNow - (x + 96);
        }
        e[attack_interval] = 30;
    }
    if (branch(!out && !held, Eq(e[attack_01c], 1) && !Eq(e[attack_01e], 1))) {
        e[sprite_anim] = 538;
        if (Gt(e[attack_01b], 0)) {
            e[attack_01b] += -1;
            if (Exists(e.self, obj_NSenemy_0_021)) {
                const double x = e[bv_x], pull = e[attack_01g] / 16;
                const double herX = e.of(obj_player)[bv_x];
                if (Lt(herX, x - 96)) e.of(obj_player)[bv_x] = herX + pull;
                const double herX2 = e.of(obj_player)[bv_x];
                if (Gt(herX2, x + 96)) e.of(obj_player)[bv_x] = herX2 - pull;
            }
        } else {
            if (Exists(e.self, obj_NSenemy_0_021)) e.call(fn_instance_destroy, obj_NSenemy_0_021);
            e[attack_01j] += 1;
            if (Ge(e[attack_01j], rules.waitSteps)) {
                for (const VarCell* zero : {&attack_01a, &attack_01b, &attack_01c, &attack_01d, &attack_01e,
                                            &attack_01f, &attack_01h, &attack_01i, &attack_01j})
                    e[*zero] = 0;
                e[sprite_anim] = 515;
                e[attack_number] = 1;
            }
        }
    }
}

// --- attack number 4 -----------------------------------------------------------------------

void FighterLunge(Ev& e, const FighterLungeSteps& steps) {
    const double px = e.of(obj_player)[_x];
    if (Eq(e[attack_02a], 0)) {
        const double x = e[bv_x];
        bool moved = false;
        if (Gt(px, x + 96)) {
            e[attack_02b] = px - 96;
            moved = true;
        }
        if (Lt(px, x - 96)) {
            e[attack_02b] = px + 96;
            moved = true;
        }
        e[attack_02a] = moved ? 1 : 10;
    }
    if (Eq(e[attack_02a], 1) && FighterWalk(e, attack_02b)) {
        e[sprite_anim] = 520;
        e[attack_02a] = 10;
    }
    if (Eq(e[attack_02a], 10)) e[attack_02c] += 1;
    const double c = e[attack_02c];
    if (Eq(c, 1)) FighterFacePlayer(e);
    if (Eq(c, steps.windUp)) e[sprite_anim] = 520;
    if (Eq(c, steps.strike)) {
        e[sprite_anim] = 519;
        PlaySound(e, 105);
        PlaySound(e, 12);
        e.script(vsl_Script_window_shake, 2);
        const double f = e[bv_image_xscale];
        const int32_t dust = e.create(e[bv_x] + 8 * f, e[bv_y] + 32, 300, obj_sunabokori_ob);
        e.of(dust)[bv_image_xscale] = f;
    }
    if (Eq(e[sprite_anim], 519)) {
        const double glide = (10 - e[bv_image_index]) * 0.4;
        e[bv_x] += Eq(e[bv_image_xscale], 1) ? -glide : glide;
        e[attack_02d] += 1;
        if (Ge(e[attack_02d], 2)) {
            const int32_t s = e.create(e[bv_x], e[bv_y] + 32, 0, obj_smoke);
            e.of(s)[bv_image_xscale] = 0.5;
            e.of(s)[bv_image_yscale] = 0.5;
            e[attack_02d] = 0;
        }
    }
    if (Eq(c, steps.end)) {
        for (const VarCell* zero : {&attack_02a, &attack_02b, &attack_02c, &attack_02d})
            e[*zero] = 0;
        e[attack_number] = 1;
    }
}

// --- attack number 5 -----------------------------------------------------------------------

void FighterFireLeap(Ev& e, const FighterFireLeapShots& shots) {
    e[attack_03a] += 1;
    const double a = e[attack_03a];
    if (Eq(a, 1)) {
        e[sprite_anim] = 528;
        FighterFacePlayer(e);
    }
    if (Eq(a, 10)) {
        e[attack_03b] = (e.of(obj_player)[_x] - e[bv_x]) * 2;
        e[sprite_anim] = 531;
        PlaySound(e, 113);
        e[jump_mode] = 1;
        e[gravity_C] = -8;
    }
    if (!Ge(a, 10)) return;
    if (Lt(e[moonsault_anim], 21)) e[moonsault_anim] += 0.23863;
    if (e[jump_mode]) {
        if (shots.traceSteps) e.call(fn_show_debug_message, e[attack_03a]);
        e[bv_x] += e[attack_03b] / 88;
        e[attack_03d] += 1;
        e[attack_03e] += 1;
        e[attack_03f] += 1;
        if (Ge(e[attack_03e], 5)) {
            e[attack_03e] = 0;
            const double d = e[attack_03d];
            const int32_t fire = e.create(e[bv_x], e[bv_y], e[bv_depth] + 1, obj_NSenemy_0_024);
            e.of(fire)[velocity_X] = sin360(e, 3 * d) * 2;
            e.of(fire)[gravity_C] = -2 + cos360(e, 6 * d) * 2 - std::fabs(e[gravity_C]) / 3;
            if (shots.shotAtk >= 0) e.of(fire)[enemy_atk] = shots.shotAtk;
        }
        if (Ge(e[attack_03f], 2)) {
            PlaySound(e, 90);
            e[attack_03f] = -5;
        }
    } else {
        e[bv_image_xscale] = -e[bv_image_xscale];
        for (const VarCell* zero : {&attack_03a, &attack_03b, &attack_03d, &attack_03e})
            e[*zero] = 0;
        e[attack_number] = 1;
        e[attack_interval] = -40;
        e[moonsault_anim] = 0;
    }
}

// --- the picture -----------------------------------------------------------------------------

namespace {

constexpr double kFighterWhite = 16777215;
constexpr double kRope = 161 + 134 * 256 + 97 * 65536;
constexpr double kRopeMark = 73 + 49 * 256 + 29 * 65536;

void Sprite(Ev& e, double sprite, double frame, double x, double y, double xs, double ys, double angle,
            double alpha) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, ys, angle, kFighterWhite, alpha);
}
void Fog(Ev& e, bool on) {
    e.call(fn_gpu_set_fog, on ? 1 : 0, kFighterWhite, 0, on ? 1 : 0);
}
void Colour(Ev& e, double colour) {
    e.call(fn_draw_set_colour, colour);
}
void Line(Ev& e, double x1, double y1, double x2, double y2) {
    e.call(fn_draw_line_width, x1, y1, x2, y2, 2);
}

// The rope from the hand (hx, hy): to the caught heroine, or 20 links
// trailing in the wave of pose 538 (`lifted`) or 539.
void Rope(Ev& e, double hx, double hy, bool lifted) {
    if (Exists(e.self, obj_NSenemy_0_021)) {
        const double tx = e.of(obj_player)[bv_x], ty = e.of(obj_player)[bv_y] - 42;
        const double dist = Num(e.call(fn_point_distance, hx, hy, tx, ty));
        const double theta = Num(e.call(fn_point_direction, hx, hy, tx, ty)) + 90;
        const double ux = sin360(e, theta), uy = cos360(e, theta);
        Colour(e, kRope);
        Line(e, hx, hy, hx + dist * ux, hy + dist * uy);
        Colour(e, kRopeMark);
        const double marks = std::floor(dist / 5);
        for (double j = 0; j < marks; j += 1)
            Line(e, hx + (5 * j - 1) * ux, hy + (5 * j - 1) * uy, hx + 5 * j * ux, hy + 5 * j * uy);
        return;
    }
    const double f = e[bv_image_xscale], reach = e[attack_01b], phase = e[attack_01d];
    double px = hx, py = hy;
    for (int32_t j = 0; j < 20; ++j) {
        const double wave = sin360(e, phase + 30 * j);
        const double sag = lifted ? 3 * wave + 0.6 : 2 * wave;
        Colour(e, kRope);
        Line(e, px, py, px - reach * f, py + sag);
        Colour(e, kRopeMark);
        Line(e, px, py, px + f, py);
        px -= reach * f;
        py += 3 * wave;
    }
}

void Orb(Ev& e, double x, double y, double scale) {
    Sprite(e, 532, e[obe_anim], x, y, scale, scale, 0, e[obe_alpha]);
    Sprite(e, 533, e[obe_anim], x, y, scale, scale, 0, e[obe_color]);
}

// One anchor chain from S stretched by the distance P to Q, with its end
// piece (from P when `fromOrigin`, else from S).
void Chain(Ev& e, double sx, double sy, double px, double py, double qx, double qy, bool fromOrigin) {
    const double theta = Num(e.call(fn_point_direction, px, py, qx, qy)) + 90;
    const double dist = Num(e.call(fn_point_distance, px, py, qx, qy));
    const double ux = sin360(e, theta), uy = cos360(e, theta);
    const double frame = e[anim_count];
    Sprite(e, 434, frame, sx, sy, 1, dist / 53, theta, 1);
    const double ex = (fromOrigin ? px : sx) + dist * ux, ey = (fromOrigin ? py : sy) + dist * uy;
    e.call(fn_draw_sprite, 407, frame, ex, ey);
}

} // namespace

void FighterDraw(Event& e, const FighterPictureRules& rules) {
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    const int32_t rings = game::ArrayLength(e[afterarray_index]);
    for (const auto& [i, factor] : {std::pair<int32_t, double>{15, 0.25}, {10, 0.5}, {5, 0.75}}) {
        if (rings <= i) continue;
        Sprite(e, e[afterarray_index][i], e[afterarray_image][i], e[afterarray_x][i], e[afterarray_y][i],
               e[afterarray_xscale][i], 1, 0, e[afterarray_alpha][i] * factor);
    }
    e.line(2);
    const double x = e[bv_x], y = e[bv_y], f = e[bv_image_xscale];
    const double pose = e[sprite_anim];
    if (Eq(pose, 538) && Eq(e[attack_01j], 0)) Rope(e, x + 18 * f, y - 31, true);
    Colour(e, kFighterWhite);
    FighterLocals d;
    FighterHover(e, d);
    const double depth = sin360(e, e[obe_rot]) * 0.1 * e[obe_side_span];
    const double base = 0.5 + 0.5 * e[obe_alpha], white = e[obe_white];
    const double o1x = e[obe1_x] + d.tx, o1y = e[obe1_y] + d.ty;
    const double o2x = e[obe2_x] + d.tx, o2y = e[obe2_y] - d.ty;
    e.line(3);
    Orb(e, o2x, o2y, base - depth);
    if (Gt(white, 0)) {
        Fog(e, true);
        Sprite(e, 533, e[obe_anim], o2x, o2y, base - depth, base - depth, 0, white);
        Fog(e, false);
    }
    e.line(4);
    const auto body = [&] {
        Sprite(e, e[bv_sprite_index], e[bv_image_index], x + e[dmage_shockwave] + d.hx, y + d.hy, f,
               e[bv_image_yscale], e[bv_image_angle], e[bv_image_alpha]);
    };
    body();
    if (Gt(e[damage_flash], 0.5)) {
        Fog(e, true);
        body();
        Fog(e, false);
    }
    if (Eq(pose, 539)) Rope(e, x - 50 * f, y - 19, false);
    Colour(e, kFighterWhite);
    e.line(5);
    const double aim = e[attack_04c];
    if (Ge(aim, 45) && Lt(aim, 55)) {
        const double floor = e[y_set_bottom] + 32;
        Chain(e, e[obe1_x] + d.hx, e[obe1_y] + d.hy, o1x, o1y, x + 128, floor, false);
        if (rules.orb2ChainAtOrb)
            Chain(e, o2x, o2y, o2x, o2y, x - 128, floor, true);
        else
            Chain(e, e[obe2_x] + d.tx, e[obe2_y] + d.ty, o2x, o2y, x - 128, floor, true);
    }
    e.line(6);
    Orb(e, o1x, o1y, base + depth);
    const bool six = Eq(e[attack_number], 6);
    if (six) Orb(e, o2x, o2y, base);
    if (Gt(white, 0)) {
        Fog(e, true);
        Sprite(e, 533, e[obe_anim], o1x, o1y, base + depth, base + depth, 0, white);
        if (six) Sprite(e, 533, e[obe_anim], o2x, o2y, base, base, 0, white);
        Fog(e, false);
    }
}

} // namespace game::bosses
