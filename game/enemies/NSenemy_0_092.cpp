// NSenemy_0_092, the aiming flier of stage 2 ("nekomata"): it keeps station
// 160 pixels beside the heroine and 80 above her, swaying about that point,
// and now and then stops, aims and fires one shot (NSenemy_0_093) down
// towards her on the side it faces, with a muzzle flash. Three tinted
// after-images trail it. Its behaviour runs only once it has been in view.
#include <cmath>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_092 {

game::Var huwahuwa_round2("huwahuwa_round2");

constexpr double kHover = 643, kFiring = 644, kFlash = 455;
constexpr double kShotSound = 3;

double Tint(Ev& e) {
    return Num(e.call(fn_make_colour_rgb, 255, 11, 161));
}

// Station beside her, facing her; ready after 150 counted steps while not
// racing across.
void Hover(Ev& e, double s) {
    e.script(vsl_Script_enemy_direction);
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const double side = Eq(e[bv_image_xscale], 1) ? 160 : -160;
    EnemyFlierSteer(e, px + side, py - 80, s, false);
    e[attack_count] += s;
    if (Lt(std::fabs(e[move_x]), 4) && Ge(e[attack_count], 150)) {
        e[attack_count] = 0;
        e[attack] = 1;
    }
    e[huwahuwa_round] += s;
    e[bv_sprite_index] = kHover;
}

// The shot towards a point 32 above her, held between level and 60 degrees
// below on the side it faces, and its flash.
void Fire(Ev& e) {
    PlaySound(e, kShotSound);
    const double f = e[bv_image_xscale];
    const double mx = e[bv_x] - 16 * f, my = e[bv_y] + 7;
    const int32_t shot = e.create(mx, my, e[bv_depth] + 5, obj_NSenemy_0_093);
    const CValue toward =
        e.call(fn_point_direction, e[bv_x], e[bv_y], e.of(obj_player)[_x], e.of(obj_player)[_y] - 32);
    double a = Num(e.script(vsl_Script_dir360, Num(toward) + 90));
    if (Eq(f, -1)) {
        if (Lt(a, 30)) a = 30;
        if (Gt(a, 90)) a = 90;
    } else {
        if (Lt(a, 270)) a = 270;
        if (Gt(a, 330)) a = 330;
    }
    e.of(shot)[set_dir] = a;
    const int32_t flash = e.create(mx, my, -10, obj_total_effect_ob);
    e.of(flash)[bv_sprite_index] = kFlash;
    e.of(flash)[bv_image_angle] = a;
    e.of(flash)[bv_image_xscale] = 0.75;
    e.of(flash)[bv_image_yscale] = 0.25;
    e.of(flash)[bv_image_blend] = Tint(e);
}

// Standing still with a fast jitter: the shot at the 40th step, the hover
// again after the 90th.
void Firing(Ev& e) {
    e[bv_sprite_index] = kFiring;
    e[move_x] = 0;
    e[move_y] = 0;
    e[attack_count] += 1;
    e[huwahuwa_round2] += 30;
    if (Lt(e[attack_count], 40)) {
        e[bv_image_index] = 0;
        return;
    }
    if (Eq(e[attack_count], 40)) Fire(e);
    if (Ge(e[attack_count], 90)) {
        e[attack_count] = random_range(e, -100, 0);
        e[attack] = 0;
    }
    e[bv_image_index] = 1;
}

// The phase, the sway's phase, the base position with its bob and jitter,
// and the trail's record.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    if (Truthy(e[attack]))
        Firing(e);
    else
        Hover(e, s);
    e[random_r_] += 2;
    e[temp_x] += e[move_x];
    e[temp_y] += e[move_y];
    const double h1 = e[huwahuwa_round], h2 = e[huwahuwa_round2];
    e[bv_x] = e[temp_x] + sin360(e, h1) * 5 + sin360(e, h2) * 2 * cos360(e, h2 * 1.5);
    e[bv_y] = e[temp_y] + cos360(e, h1 * 2) * 10 + cos360(e, h2 * 2) * 2 * sin360(e, h2 * 1.25);
    EnemyTrailPush(e, 20, EnemyTrailSixth::YScale);
}

// The flier's record (its second resistance seeded by where it is placed),
// asleep and hovering, its readiness and sway drawn, its trail.
extern "C" void vsl_Object_NSenemy_0_092_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double seeded = EnemySeeded(e, 3.9);
    EnemyRecord(e, {.hp = 120,
                    .kind = 2,
                    .atk = 25,
                    .experience = 4,
                    .name = "nekomata",
                    .mp = EnemyRange{5.7, 6.2},
                    .invincible = 0,
                    .attri = {5, 7 + seeded, 3, 5, 5, 5, 10},
                    .attribute = -1});
    e.line(1);
    SetVars(e, {{frame_on, 0}, {attack, 0}});
    e[attack_count] = random_range(e, -200, 100);
    e[random_r_] = random_range(e, 0, 360);
    SetVars(e, {{move_dis_x, 0}, {move_dis_y, 0}, {move_x, 0}, {move_y, 0}});
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    SetVars(e, {{huwahuwa_round, 0}, {huwahuwa_round2, 0}});
    EnemyFlierRings(e, EnemyTrailSixth::YScale);
}

// The enemy frame at depth 0 (its death leaves orbs worth 27 and 9 coins),
// asleep until it has been in view.
extern "C" void vsl_Object_NSenemy_0_092_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 27, .coins = 9},
                       .latch = true,
                       .sleeps = true,
                       .behaviour = Behaviour});
}

// Off view nothing; the three tinted after-images under the body and its flash.
extern "C" void vsl_Object_NSenemy_0_092_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyDraw(e, {.guard = &afterarray_index, .sixth = EnemyTrailSixth::YScale, .colour = Tint(e)});
}

// Nothing of its own when it goes.
KK_EVENT_OF(NSenemy_0_092, Destroy_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_092, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_092
