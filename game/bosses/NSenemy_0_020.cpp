// NSenemy_0_020, the leaping fighter of stage 0 ("karuvetta"): it runs,
// somersaults over the heroine throwing knives, lashes a rope that pulls
// her in, lunges along the floor and rains fire from a leap; once it has
// lost half of its hit points it wakes two orbs that orbit it and fire on
// their own. Its defeat hands the fight to NSdestroy_0_020. This file holds
// its record, the order of its Step with the frame, the defeat, the attack
// schedule, the jump, the derived values and the tail.
#include "game/bosses/NSenemy_0_020.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses {

game::Var attack_01h("attack_01h"), attack_01i("attack_01i"), attack_01j("attack_01j"),
    attack_03b("attack_03b"), attack_03c("attack_03c"), attack_03d("attack_03d"), attack_03e("attack_03e"),
    attack_03f("attack_03f"), attack_07a("attack_07a"), attack_07b("attack_07b"), attack_07c("attack_07c"),
    attack_07d("attack_07d"), moonsault_anim("moonsault_anim");
game::Var obe_on("obe_on"), obe_wake("obe_wake"), obe_alpha("obe_alpha"), obe_color("obe_color"),
    obe_huwahuwa_round("obe_huwahuwa_round"), obe_anim("obe_anim"), obe_white("obe_white"),
    obe_rot("obe_rot"), obe_rot2("obe_rot2"), obe_effect_count("obe_effect_count"), obe_rotend("obe_rotend"),
    obe1_x("obe1_x"), obe1_y("obe1_y"), obe2_x("obe2_x"), obe2_y("obe2_y"), rot2_span("rot2_span"),
    obe_side_span("obe_side_span"), air_mode("air_mode"), afterarray_alpha("afterarray_alpha");
game::Var knock_back("knock_back"), skill_invincible("skill_invincible");

} // namespace game::bosses

namespace game::bosses::NSenemy_0_020 {

using NSenemy_0_020_attacks::Attacks2To5;
using NSenemy_0_020_orbs::Attack6;
using NSenemy_0_020_orbs::Attack9;
using NSenemy_0_020_orbs::Attacks7And8;
using NSenemy_0_020_orbs::OrbAnimation;
using NSenemy_0_020_orbs::OrbitPass;

constexpr double kHp = 1200;
constexpr double kOrbFactor = 1500;

void FacePlayer(Ev& e) {
    e[bv_image_xscale] = Lt(e[bv_x], e.of(obj_player)[_x]) ? -1 : 1;
}

void Offsets(Ev& e, Derived& d) {
    const double r = e[huwahuwa_round], s = e[huwahuwa_span];
    const double q = e[obe_huwahuwa_round], w = e[obe_white];
    d.hx = sin360(e, r) * 2 * cos360(e, 2 * r) * s;
    d.hy = sin360(e, 1.5 * r) * 4 * cos360(e, 3 * r) * s;
    d.tx = sin360(e, q) * 2 * cos360(e, 1.5 * q) * 2 * w;
    d.ty = sin360(e, 1.5 * q) * 2 * cos360(e, 2.5 * q) * 2 * w * s;
}

Derived Derive(Ev& e) {
    Derived d;
    if (game::ArrayLength(e[afterarray_x]) > 5) {
        d.dx = e[afterarray_x][5];
        d.dy = e[afterarray_y][5];
    }
    Offsets(e, d);
    return d;
}

// The consumables' stock loses what the fight has used: every even entry
// of global instant_item that holds 1 becomes 0.
void ClearConsumables(Ev& e) {
    const ScriptValue stock = global[instant_item];
    const double n = Num(e.call(fn_array_length_1d, stock));
    for (double i = 0; Lt(i, n / 2); i += 1) {
        const auto at = static_cast<int32_t>(i * 2);
        if (Eq(global[instant_item][at], 1)) global[instant_item][at] = 0;
    }
}

void Defeat(Ev& e) {
    ClearConsumables(e);
    BossHandOver(e, {.rumble = true, .defeatObject = obj_NSdestroy_0_020, .achievement = "korimo_16"});
}

// The choice between attacks: 30 steps standing, then the next slot of the
// eleven; slots 3 and 6 fall through to 4 and 7 while the orbs sleep, and
// the cycle wraps at 8 while more than half of the hit points are left.
void Schedule(Ev& e) {
    if (!Eq(e[attack_number], 1)) return;
    const double wait = e[attack_interval] + 1;
    e[attack_interval] = wait;
    if (!Gt(wait, 30)) return;
    const bool orbs = Truthy(e[obe_on]);
    const auto slot = [&](double n) { return Eq(e[attack_number00], n); };
    const auto attack = [&](double a) { e[attack_number] = a; };
    // An orbs' slot: their attack while they are awake, else the next slot.
    const auto orbSlot = [&](double n, double a) {
        if (!slot(n)) return;
        if (orbs)
            attack(a);
        else
            e[attack_number00] = n + 1;
    };
    if (slot(0)) attack(2);
    if (slot(1)) attack(3);
    if (slot(2)) attack(4);
    orbSlot(3, 8);
    if (slot(4)) attack(2);
    if (slot(5)) attack(5);
    orbSlot(6, 7);
    if (slot(7)) attack(4);
    if (slot(8)) attack(6);
    if (slot(9)) attack(9);
    if (slot(10)) attack(7);
    const double next = e[attack_number00] + 1;
    e[attack_number00] = next;
    const bool aboveHalf = Lt(e[enemy_hp_temp] / 2, e[enemy_hp]);
    if (Ge(next, aboveHalf ? 8 : 11)) e[attack_number00] = 0;
    e[attack_interval] = 0;
}

// The jump: gravity 0.2 a step (with air_mode only while still rising, the
// hover phase running), and the landing on the arena floor.
void Jump(Ev& e) {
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

// The variable held 12 pixels inside the arena's walls.
void Clamp(Ev& e, const VarCell& var) {
    const double left = e[x_set_left] + 12, right = e[x_set_right] - 12;
    if (Le(e[var], left)) e[var] = left;
    if (Ge(e[var], right)) e[var] = right;
}

// The end of every live step: the clocks, the orbs' animation, the
// somersault frame, the opacity and arena clamps, the orb drop, the
// after-image rings and the animation driver.
void Tail(Ev& e, const Derived& d) {
    e[anim_count] += 1;
    OrbAnimation(e);
    if (Eq(e[sprite_anim], 531)) e[bv_image_index] = e[moonsault_anim];
    if (Ge(e[bv_image_alpha], 1)) e[bv_image_alpha] = 1;
    if (Le(e[bv_image_alpha], 0)) e[bv_image_alpha] = 0;
    Clamp(e, bv_x);
    Clamp(e, attack_01i);
    Clamp(e, attack_02b);
    Clamp(e, attack_07b);
    BossOrbDrop(e, kOrbFactor);
    const struct {
        const VarCell* ring;
        ScriptValue value;
    } rings[] = {
        {&afterarray_index, e[bv_sprite_index]},  {&afterarray_image, e[bv_image_index]},
        {&afterarray_x, Real(e[bv_x] + d.hx)},    {&afterarray_y, Real(e[bv_y] + d.hy)},
        {&afterarray_xscale, e[bv_image_xscale]}, {&afterarray_alpha, e[bv_image_alpha]},
    };
    for (const auto& r : rings) {
        e[*r.ring] = e.script(vsl_Script_array_shift, e[*r.ring], 0, 15);
        e[*r.ring][0] = r.value;
    }
    e.script(vsl_Script_cnc_animation, 0);
}

// The fighter's record: 1200 hit points (1 with boss_hp1), the arena 10944
// to 12096 over the floor 2080, the orbs asleep, the rings of one entry and
// the animation tables of its lunge and landing.
extern "C" void vsl_Object_NSenemy_0_020_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = BossRecord(
        e, kHp,
        {.atk = 13, .experience = 300, .invincible = 0, .attri = {5, 5, 5, 5, 5, 10, 0}, .attribute = -1});
    e.line(1);
    e[cube_hp_temp] = hp;
    BossArena(e, 10944, 12096, 2080);
    for (const VarCell* zero :
         {&appearance, &appearance_count, &attack_interval, &attack_number, &attack_number00, &attack_00a,
          &attack_00b, &attack_00c,       &attack_00d,      &attack_01a,    &attack_01b,      &attack_01c,
          &attack_01d, &attack_01e,       &attack_01f,      &attack_01g,    &attack_01h,      &attack_01i,
          &attack_01j, &attack_02a,       &attack_02b,      &attack_02c,    &attack_02d,      &attack_03a,
          &attack_03b, &attack_03c,       &attack_03d,      &attack_03e,    &attack_03f,      &attack_04a,
          &attack_04b, &attack_04c,       &attack_04d,      &attack_05a,    &attack_07a,      &attack_07b,
          &attack_07c, &attack_07d,       &moonsault_anim})
        e[*zero] = 0;
    e.line(2);
    for (const VarCell* zero :
         {&obe_on,    &obe_wake,  &obe_alpha,     &obe_color,        &obe_huwahuwa_round, &obe_anim,
          &obe_white, &obe_rot,   &obe_rot2,      &obe_effect_count, &obe_rotend,         &obe1_x,
          &obe1_y,    &obe2_x,    &obe2_y,        &huwahuwa_round,   &huwahuwa_span,      &air_mode,
          &gravity_C, &jump_mode, &bosslash_mode, &speed_clear})
        e[*zero] = 0;
    e[rot2_span] = 1;
    e[obe_side_span] = 1;
    e[camera_vs] = 1;
    e.line(3);
    for (const VarCell* ring : {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y,
                                &afterarray_xscale, &afterarray_alpha})
        e[*ring] = game::ArrayLiteral({Real(0)});
    e.line(4);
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

// The frame (with the defeat going on into the flash, the shake and the
// time stop), the live counters, the start gate, the schedule, the jump,
// the attacks with the orbit pass, and the tail.
extern "C" void vsl_Object_NSenemy_0_020_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossFrameOpen(e)) return;
    e.line(1);
    if (BossFallen(e)) Defeat(e);
    BossHitReactions(e, BossHold::None);
    if (EnemyTimeGate(e)) return;
    if (BossFallen(e)) return;
    e.line(2);
    BossLiveCount(e);
    if (Lt(e[enemy_mp], 4)) e[enemy_mp] += 0.005;
    if (Eq(e[appearance], 0)) {
        e[appearance_count] += 1;
        e[bv_image_alpha] += 0.02;
    }
    if (e.of(obj_gauge)[boss_mode] && Eq(e[attack_number], 0)) e[attack_number] = 1;
    e.line(3);
    Schedule(e);
    Jump(e);
    Attacks2To5(e);
    const Derived d = Derive(e);
    e.line(4);
    Attack6(e, d);
    OrbitPass(e, d);
    Attacks7And8(e);
    Attack9(e);
    e.line(5);
    Tail(e, d);
}

// The after-image rings released.
extern "C" void vsl_Object_NSenemy_0_020_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* ring :
         {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y, &afterarray_xscale})
        e[*ring] = 0;
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_020, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_020
