// The twins' frame (see twin_frame.h).
#include "game/bosses/common/twin_frame.h"

#include <cmath>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::twin_frame {

constexpr double kHp = 3000;
constexpr double kWhite = 16777215;
constexpr double kLineSprite = 4;
// The orbs a full bar pays.
constexpr double kOrbFactor = 1000;
// The 26 places of the magic-circle pieces around the boss, (x, y) pairs.
constexpr double kPieces[52] = {-4,  -64, 5,   -55, -6,  -53, -16, -59, 2,   -42, -11, -42, -22,
                                -48, -5,  -31, 9,   -29, -18, -32, -31, -29, -27, -18, -12, -20,
                                3,   -17, 18,  -18, 17,  -8,  4,   -7,  -9,  -8,  -20, -8,  -12,
                                3,   2,   4,   17,  4,   10,  14,  -5,  14,  2,   24,  3,   37};

// The magic circle's pieces, each on its place, its frame and its phase.
void MakePieces(Ev& e, const TwinBoss& twin) {
    // The division by two is because the array holds x and y in turn: 52 values give 26 pieces,
    // and piece i reads entries 2i and 2i + 1.
    const int32_t total = static_cast<int32_t>(game::ArrayLength(e[par_array]) / 2);
    for (int32_t i = 0; i < total; ++i) {
        const double px = e[par_array][i * 2], py = e[par_array][i * 2 + 1];
        const int32_t piece = e.create(px, py, e[bv_depth] + 1, twin.pieces);
        e.of(piece)[pos_x] = px;
        e.of(piece)[pos_y] = py;
        e.of(piece)[huwahuwa_round] = 20 * i;
        e.of(piece)[serial_number] = i;
        // The floor is read from the boss here, so the arena must be set before the pieces are
        // made.
        e.of(piece)[y_set_bottom] = e[y_set_bottom];
        e.of(piece)[bv_image_index] = i;
        e.of(piece)[total_number] = total;
    }
}

// Downed: held at 0 while the partner fights on, the big explosion (and
// the rumble) once, invincible 3.
void Downed(Ev& e, const TwinBoss& twin, double partnerHp) {
    if (!Le(e[enemy_hp], 0)) return;
    e[enemy_hp] = 0;
    // With the partner at 0 as well there is nothing to hold out for, and Death takes over in the
    // same step.
    if (!Gt(partnerHp, 0)) return;
    // `temp_des` is the latch for the explosion: Create zeroes it and this branch sets it, while
    // the lines after the branch run on each downed step.
    if (Eq(e[temp_des], 0)) {
        const int32_t bomb = e.create(e[bv_x], e[bv_y], 0, obj_bomb_maker);
        e.of(bomb)[is_big] = 1;
        e[temp_des] = 1;
        if (twin.rumble) e.script(vsl_Script_xinput_pad_shake, 10, 1, 1);
    }
    e[invincible] = 3;
}

// Death: the hand-over, then the twin's parts removed.
void Death(Ev& e, const TwinBoss& twin, double partnerHp) {
    const bool both = Le(e[enemy_hp], 0) && Le(partnerHp, 0);
    // A partner that is gone reads as 1 hit point, so `both` cannot hold then; its defeat object
    // is what lets this twin die after it.
    if (!both && !Exists(e.self, twin.partnerDefeat)) return;
    BossHandOver(e, {.rumble = twin.rumble,
                     .experience = twin.paysExperience,
                     .defeatObject = twin.defeat,
                     .achievement = "korimo_16"});
    for (const int32_t part : twin.parts)
        BossDestroyAll(e, part);
}

// The steering speed: a fiftieth of the way left, reached by at most
// `accel` a step while it is still short of it.
void Steer(Ev& e, const VarCell& target, const VarCell& at, const VarCell& speed, double accel) {
    const double d = (e[target] - e[at]) * 0.02;
    // Only magnitudes are compared. With 100 pixels to go d is 2, and a speed of 0.5 grows by
    // `accel`; a speed of -3 is already larger in size, so it becomes 2 at once. On the target d
    // is 0 and the speed drops to 0.
    if (Lt(std::fabs(e[speed]), std::fabs(d))) {
        if (Lt(d, 0)) e[speed] -= accel;
        if (Gt(d, 0)) e[speed] += accel;
    } else {
        e[speed] = d;
    }
}

// The sway over the smoothed position.
void Sway(Ev& e, const TwinBoss& twin) {
    const double h1 = e[huwahuwa_round], h2 = e[huwahuwa_round2];
    // This size matters only once `huwahuwa_round2` has left 0: at phase 0 both second terms
    // contain sin(0) and vanish, whatever s is.
    double s = 2;
    if (!twin.fullSway) s = e[huwahuwa2_span];
    // The drawn position is rebuilt from `temp_x` and `temp_y` each time, so code that moves the
    // boss must change those; a change to `x` alone is lost at the next sway.
    e[bv_x] = e[temp_x] + 5 * sin360(e, h1) + s * sin360(e, h2) * cos360(e, 1.5 * h2);
    e[bv_y] = e[temp_y] + 10 * cos360(e, 2 * h1) + s * cos360(e, 2 * h2) * sin360(e, 1.25 * h2);
    e[huwahuwa_round] += 1;
}

// The body fading in or out, the circle showing while it is hidden.
void Fade(Ev& e, const TwinBoss& twin) {
    if (Truthy(e[body_invisible])) {
        if (Gt(e[body_alpha], 0)) e[body_alpha] -= 0.1;
    } else {
        if (Lt(e[body_alpha], 1)) e[body_alpha] += 0.1;
    }
    if (Exists(e.self, twin.pieces)) e.of(twin.pieces)[bv_image_alpha] = 1 - e[body_alpha];
    // `image_alpha` is overwritten here on every live step. To hide or show the boss, set
    // `body_invisible` and let `body_alpha` follow, about ten steps from end to end.
    e[bv_image_alpha] = e[body_alpha];
}

// The line form's sprite while the body is gone, the idle one back after.
void LineForm(Ev& e, const TwinBoss& twin) {
    // The sprite is swapped only at zero alpha, so the change is never seen. This relies on Fade
    // having just written `image_alpha`.
    if (!Le(e[bv_image_alpha], 0)) return;
    if (Truthy(e[line_mode])) {
        e[sprite_anim] = kLineSprite;
        e[bv_image_yscale] = 10;
    } else if (Eq(e[sprite_anim], kLineSprite)) {
        // Reached only from the line sprite, so a sprite that an attack has chosen is left alone.
        e[sprite_anim] = twin.idle;
        e[bv_image_yscale] = 1;
    }
}

// Hittable only once the circle has run down out of the line form.
void CircleGuard(Ev& e, const TwinBoss& twin) {
    if (!Exists(e.self, twin.pieces)) return;
    // `line_span` runs between 0 and 1. At 0.4, for example, the guard is 2 whichever way the
    // circle is going; only the two ends give 3 or 0.
    const double span = e.of(twin.pieces)[line_span];
    if (Truthy(e[line_mode]))
        e[invincible] = Ge(span, 1) ? 3 : 2;
    else
        e[invincible] = Le(span, 0) ? 0 : 2;
}

// The second sway: growing past 2 by 0.1 a step, its phase racing with it,
// then one step at 0.
void SecondSway(Ev& e) {
    if (!Truthy(e[huwahuwa2])) return;
    // The span takes about twenty steps to pass 2, while the phase gains 1.5 on the first of them
    // and over 11 on the last. After the step at 0 the cycle starts again for as long as
    // `huwahuwa2` stays set.
    if (Le(e[huwahuwa2_span], 2)) {
        e[huwahuwa2_span] += 0.1;
        e[huwahuwa_round2] += 1 + 5 * e[huwahuwa2_span];
    } else {
        e[huwahuwa2_span] = 0;
    }
}

// 32 pixels inside the arena and the view, while the fight runs.
void Bounds(Ev& e) {
    const double view = e.of(obj_gauge)[xx];
    const auto hold = [&](bool beyond, double at) {
        if (!beyond) return;
        e[bv_x] = at;
        // The smoothed position is pulled back too; otherwise the next Sway would put the boss
        // outside the limit again.
        e[temp_x] = e[bv_x];
    };
    hold(Le(e[bv_x], e[x_set_left] + 32), e[x_set_left] + 32);
    hold(Ge(e[bv_x], e[x_set_right] - 32), e[x_set_right] - 32);
    // The view is tested after the arena, so its limits win where the two disagree. With the
    // view's left edge at 6000 the boss is kept between 6032 and 6608.
    hold(Lt(e[bv_x], view + 32), view + 32);
    hold(Gt(e[bv_x], view + 640 - 32), view + 608);
}

// The wind sparks: a pair rising behind and before the boss.
void Sparks(Ev& e) {
    // All four values are drawn before the loop so that both sparks share them and look like one
    // effect, split only by depth and sprite.
    const double speed = random_range(e, 0.5, 1);
    const double width = random_range(e, 0.75, 1);
    const double frame = random_range(e, 0, 8);
    const double dy = random_range(e, -43, 8);
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t spark = e.create(e[bv_x], e[bv_y] + dy, e[bv_depth] + 10 - 20 * i, obj_total_effect_ob);
        auto s = e.of(spark);
        s[set_speed] = speed;
        s[set_dir] = 180;
        s[notdestroy] = 1;
        s[life] = 5;
        s[life_alpha] = 0.025;
        s[bv_image_xscale] = width;
        s[bv_image_yscale] = -0.5;
        s[bv_image_speed] = 0.5;
        s[bv_sprite_index] = i == 0 ? 424 : 425;
        s[bv_image_index] = frame;
    }
}

// The flame particles: a pair rising in front of the boss.
void Flames(Ev& e) {
    const double speed = random_range(e, 0.5, 1);
    for (int32_t i = 0; i < 2; ++i) {
        // The offsets go into locals because C++ does not fix the order in which call arguments
        // are evaluated; drawing them inside the call could swap x and y in the random sequence.
        const double rx = random_range(e, -48, 48);
        const double ry = random_range(e, -48, 16);
        const int32_t flame =
            e.create(e[bv_x] + rx, e[bv_y] + ry, e[bv_depth] - 10 - 20 * i, obj_total_effect_ob);
        e.of(flame)[set_speed] = speed;
        e.of(flame)[set_dir] = 180;
        e.of(flame)[bv_sprite_index] = i == 0 ? 433 : 416;
    }
}

// Counts up to 1 and then fires. While the boss is under half alpha the count keeps growing, so a
// burst comes on the first step it is visible enough.
void Particles(Ev& e, const TwinBoss& twin) {
    e[effect_count] += 1;
    if (!Ge(e[effect_count], 1) || !Ge(e[bv_image_alpha], 0.5)) return;
    // The wait used here was drawn at the previous burst. From the initial 25 the count goes to
    // -25 and reaches 1 again 26 steps later; the value drawn below serves the burst after this
    // one.
    e[effect_count] = -e[effect_random];
    if (twin.sparks)
        Sparks(e);
    else
        Flames(e);
    e[effect_random] = random_range(e, 10, 25);
}

void Body(Ev& e, double colour, double alpha) {
    // The hit shake shifts only this picture sideways; the boss's position is untouched.
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], colour, alpha);
}

} // namespace game::bosses::twin_frame

namespace game::bosses {

// Fills the whole state before the pieces are made, since MakePieces reads the depth, the floor
// and `par_array` from the boss.
void TwinCreate(Ev& e, const TwinBoss& twin) {
    using namespace game::bosses::twin_frame;
    const double hp = Truthy(global[boss_hp1]) ? 1 : kHp;
    EnemyRecord(e, {.hp = hp,
                    .atk = 13,
                    .experience = twin.experience,
                    .invincible = 0,
                    .attri = twin.resistances,
                    .attribute = twin.attribute});
    BossArena(e, 5824, 6976, 3552);
    for (const VarCell* zero : {&attack_number, &attack_number00, &attack_interval})
        e[*zero] = 0;
    for (const VarCell* zero : twin.timers)
        e[*zero] = 0;
    e[tandem_dir] = 1;
    // Target and smoothed position both start where the boss was placed, so the steering has no
    // distance to cover until an attack moves the target.
    e[move_dis_x] = e[bv_x];
    e[move_dis_y] = e[bv_y];
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    SetVars(e, {{move_x, 0},
                {move_y, 0},
                {huwahuwa_round, 0},
                {huwahuwa2, 0},
                {huwahuwa2_span, 0},
                {huwahuwa_round2, 0},
                {free_dir, 1},
                {body_invisible, 1},
                {body_alpha, 0},
                {line_mode, 1},
                {speed_clear, 0},
                {temp_des, 0}});
    e[cube_hp_temp] = hp;
    SetVars(e, {{bosslash_mode, 0}, {effect_count, 0}, {effect_random, 25}, {under_anim, 0}});
    e[sprite_anim] = twin.idle;
    e[anim] = twin.idle;
    e[temp_anim] = twin.idle;
    SetVars(e, {{animbool, 0}, {anim_speed, 0}, {anim_point, 0}, {anim_count, 0}, {anim_frame_con, 0}});
    const double loop[3] = {536, 9, 12};
    for (int32_t c = 0; c < 3; ++c)
        e[animloop][c] = loop[c];
    // The two-dimensional table is stored flat: row 2, column 1 lies at 2 * row + 1.
    const int32_t row = ARRAY_INDEX_ROW_STRIDE;
    const double chain[3][2] = {{519, 537}, {530, 515}, {537, 515}};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 2; ++c)
            e[animchan][r * row + c] = chain[r][c];
    e[par_array] = game::ArrayLiteral({});
    for (int32_t i = 0; i < 52; ++i)
        e[par_array][i] = kPieces[i];
    MakePieces(e, twin);
}

// Control may leave early at the pause gate or the time stop. Downed and Death stand between the
// two, so a time stop does not hold them back.
void TwinStep(Event& e, const TwinBoss& twin) {
    using namespace game::bosses::twin_frame;
    if (BossFrameOpen(e)) return;
    e.line(1);
    double partnerHp = 1;
    if (Exists(e.self, twin.partner)) partnerHp = e.of(twin.partner)[enemy_hp];
    Downed(e, twin, partnerHp);
    Death(e, twin, partnerHp);
    e.line(2);
    BossHitReactions(e, BossHold::None);
    if (EnemyTimeGate(e)) return;
    BossLiveCount(e);
    e.line(3);
    if (Truthy(e[free_dir])) e[bv_image_xscale] = Lt(e[bv_x], e.of(obj_player)[_x]) ? 1 : -1;
    const bool fight = Truthy(e.of(obj_gauge)[boss_mode]);
    if (fight && Eq(e[attack_number], 0)) e[attack_number] = 1;
    Steer(e, move_dis_x, temp_x, move_x, 0.1);
    Steer(e, move_dis_y, temp_y, move_y, 0.02);
    // Half the steering speed is applied: 200 pixels away the speed settles at 4 and the boss
    // moves 2 pixels a step at a `slow_speed` of 1.
    e[temp_x] += e[move_x] * 0.5 * global[slow_speed];
    e[temp_y] += e[move_y] * 0.5 * global[slow_speed];
    Sway(e, twin);
    e.line(4);
    Fade(e, twin);
    LineForm(e, twin);
    CircleGuard(e, twin);
    // CircleGuard has just overwritten the 3 that Downed set, so it is set again; without this a
    // downed twin would be hittable once the circle is in place.
    if (Le(e[enemy_hp], 0) && Gt(partnerHp, 0)) e[invincible] = 3;
    // `side` may be null, but `attacks` is called without a test, so each table must supply it.
    if (twin.side) twin.side(e);
    e.line(5);
    twin.attacks(e);
    e.line(6);
    SecondSway(e);
    // Bounds follows the attacks because they may move `temp_x` themselves, as TwinChase does.
    if (fight) Bounds(e);
    Particles(e, twin);
    // Each under-body frame lasts four steps, so a table value of 8 would loop in 32.
    e[under_anim] += 0.25;
    if (Ge(e[under_anim], twin.underFrames)) e[under_anim] = 0;
    e.script(vsl_Script_cnc_animation, 0);
    BossOrbDrop(e, kOrbFactor);
}

void TwinRing(Ev& e) {
    for (int32_t i = 0; i < 32; ++i) {
        const int32_t shot =
            e.create(e[bv_x] + 56 * e[bv_image_xscale], e[bv_y] - 16, e[bv_depth] - 10, obj_NSenemy_0_052);
        e.of(shot)[attribute] = e[attri_number];
        // 32 shots at 11.25 degrees close the full 360, the last standing at 348.75.
        e.of(shot)[set_dir] = 11.25 * i;
    }
    e.script(vsl_Script_window_shake, 2);
    PlaySound(e, 18);
}

// From rest the speed needs 150 steps to reach 3, and twice that to turn from 3 to -3, so the boss
// overshoots the heroine before coming back.
void TwinChase(Ev& e, bool lead) {
    if (Lt(e[bv_x], e.of(obj_player)[_x])) {
        if (Lt(e[attack_03b], 3)) e[attack_03b] += 0.02;
    } else {
        if (Gt(e[attack_03b], -3)) e[attack_03b] -= 0.02;
    }
    e[temp_x] += e[attack_03b];
    // Moving the target along keeps Steer from pulling the boss back to an old one. With `lead`
    // the gap is at most 3 pixels, which adds a steering speed of only 0.06.
    e[move_dis_x] = e[temp_x];
    if (lead) e[move_dis_x] += e[attack_03b];
}

void TwinDraw(Event& e, const TwinBoss& twin) {
    using namespace game::bosses::twin_frame;
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    double colour = kWhite, fade = 1;
    if (Le(e[enemy_hp], 0)) {
        colour = Num(e.call(fn_make_colour_rgb, 225, 225, 225));
        fade = 0.75;
    }
    // The unfaded alpha is kept apart because the white flash uses it at full strength even while
    // the twin is downed.
    const double alpha = e[bv_image_alpha];
    e.call(fn_draw_sprite_ext, twin.underBody, e[under_anim], e[bv_x], e[bv_y], 1, 1, 0, colour,
           alpha * fade);
    Body(e, colour, alpha * fade);
    e.call(fn_draw_set_colour, kWhite);
    if (Truthy(e[damage_flash])) {
        // Fog from 0 to 1 in white paints the sprite's shape solid white. It must be switched off
        // afterwards, or whatever is drawn next would turn white as well.
        e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
        Body(e, kWhite, alpha);
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    }
}

} // namespace game::bosses
