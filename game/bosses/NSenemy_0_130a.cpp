// NSenemy_0_130a, the four-legged beast of stage 3: it drops into its arena
// in cell "t", rears up with a roar and fights in a fixed cycle: streams of
// curving shots, a pounce, a leap raining blades, a beam from the mouth, a
// glide across the arena with the upper back part and, once it has lost
// 30 % of its hit points, a long hover while the great back part fights.
// Six invisible hit parts (NSenemy_0_130b) on its neck and head share its
// hit points; NSenemy_0_130 follows its head. Its defeat is its own. This
// file holds its record, the order of its Step, the entrance, the choice
// of the next attack and the sharing with its hit parts.
#include "game/bosses/NSenemy_0_130a.h"

#include <string>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses {

game::Var head_x("head_x"), head_dis_x("head_dis_x"), head_dis_y("head_dis_y"), head_temp_x("head_temp_x"),
    head_temp_y("head_temp_y"), front_hand_x("front_hand_x"), front_hand_y("front_hand_y"),
    front_hand_rot("front_hand_rot"), back_hand_x("back_hand_x"), back_hand_y("back_hand_y"), leg_x("leg_x"),
    leg_y("leg_y"), front_hand_gravity_C("front_hand_gravity_C"), back_hand_gravity_C("back_hand_gravity_C"),
    move_arm("move_arm"), walk("walk"), walk_dir("walk_dir"), walk_count("walk_count"),
    walk_interval("walk_interval"), body_x_span("body_x_span"), body_y_span("body_y_span"),
    head_x_span("head_x_span"), head_y_span("head_y_span"), head_anim3("head_anim3"), head_rot("head_rot"),
    back_leg_rot("back_leg_rot"), huwahuwa_span2("huwahuwa_span2"), shake_loop("shake_loop");
game::Var camera_x("camera_x"), free_camera("free_camera"), beam_span("beam_span"), beam_scale("beam_scale"),
    beam_effect("beam_effect"), beam_des_count("beam_des_count"), wing_sound("wing_sound"),
    superback_on("superback_on"), superback_interval("superback_interval"), afterarray_ob("afterarray_ob"),
    des_flash("des_flash"), des_interval("des_interval"), des_x_pos("des_x_pos"), des_x_shake("des_x_shake"),
    random640("random640");
game::Var loop_audio_529("loop_audio_529"), des_mode("des_mode"), shot_on("shot_on");

} // namespace game::bosses

namespace game::bosses::NSenemy_0_130a {

using NSenemy_0_130a_attacks::Attacks;
using NSenemy_0_130a_body::Body;
using NSenemy_0_130a_body::Trail;
using NSenemy_0_130a_defeat::Defeat;

constexpr double kHp = 20000;
constexpr double kOrbFactor = 3000;
constexpr int32_t kParts = 6;
// The story value of a fight whose entrance message has been read.
constexpr double kEntranceSeen = 9;

// The fixed x offsets of the blade rains, read in order.
constexpr double kRandom640[100] = {
    103, 422, 437, 78,  509, 376, 360, 418, 98,  252, 121, 486, 150, 33,  384, 504, 349, 272, 447, 268,
    389, 609, 246, 96,  204, 355, 633, 620, 177, 374, 163, 586, 335, 106, 172, 109, 136, 609, 79,  81,
    15,  579, 549, 136, 169, 294, 364, 139, 506, 93,  598, 38,  285, 560, 49,  638, 490, 570, 313, 434,
    235, 630, 331, 295, 525, 369, 185, 139, 47,  118, 68,  306, 554, 555, 600, 45,  43,  216, 126, 338,
    584, 53,  7,   515, 615, 325, 567, 139, 495, 526, 21,  307, 518, 337, 169, 310, 94,  474, 259, 536};

void EaseUp(Ev& e, const VarCell& v, double t) {
    if (Lt(e[v], t)) e[v] += 5;
}

void EaseDown(Ev& e, const VarCell& v, double t) {
    if (Gt(e[v], t)) e[v] -= 5;
}

int32_t PartOf(Ev& e, int32_t i) {
    return IdOf(e[afterarray_ob][i]);
}

// The entrance: once landed (and while no message is open) the count runs;
// at 60 the story message (once a save) and its music; the beast rears up,
// roars at 66 and trembles with the screen shaking every sixth step while
// the wind pushes the heroine; from 200 she moves again and it settles,
// the entrance over at 210.
void Entrance(Ev& e) {
    if (!Eq(e[appearance], 0)) return;
    if (Eq(e[jump_mode], 0) && !Exists(e.self, obj_textbox)) e[appearance_count] += 1;
    const double c = e[appearance_count];
    if (Eq(c, 60) && !Eq(global[notsave], kEntranceSeen)) {
        global[notsave] = kEntranceSeen;
        e.script(vsl_Script_message_create, "#s44");
        global[music_play] = "ivent02";
    }
    if (Lt(c, 200)) {
        if (Ge(c, 60)) {
            EaseUp(e, body_y_span, 30);
            EaseDown(e, body_x_span, -15);
            EaseDown(e, head_y_span, -30);
            EaseUp(e, head_x_span, 15);
        }
        if (Eq(c, 66)) {
            e[head_anim] = 1;
            PlaySound(e, 214);
        }
        if (Ge(c, 70)) {
            e[huwahuwa_round2] += 16;
            e[shake_loop] += 1;
            if (Ge(e[shake_loop], 1)) {
                e[shake_loop] = -5;
                e.script(vsl_Script_window_shake, 3);
            }
            e.of(obj_player)[wind_move] = 0.5;
        }
        return;
    }
    e.of(obj_input_task)[ignore_A] = 0;
    EaseDown(e, body_y_span, 0);
    EaseUp(e, body_x_span, 0);
    EaseUp(e, head_y_span, 0);
    EaseDown(e, head_x_span, 0);
    e[head_anim] = 0;
    if (Eq(c, 210)) e[appearance] = 1;
}

// The fight starts with the boss bar, to the boss music.
void FightStart(Ev& e) {
    if (!e.of(obj_gauge)[boss_mode] || !Eq(e[appearance], 1)) return;
    if (Eq(e[attack_number], 0)) e[attack_number] = 1;
    global[music_play] = "boss00";
}

// The next attack on the 31st step of the choice: 2, 3, 4, 5, 6 while more
// than 70 % of the hit points are left, 2, 7, 3, 4, 5, 6 after that.
void Choice(Ev& e) {
    if (!Eq(e[attack_number], 1)) return;
    e[attack_interval] += 1;
    if (!Gt(e[attack_interval], 30)) return;
    constexpr double kCycle[6] = {2, 7, 3, 4, 5, 6};
    for (int32_t slot = 0; slot < 6; ++slot)
        if (Eq(e[attack_number00], slot)) e[attack_number] = kCycle[slot];
    e[attack_number00] += 1;
    e[attack_interval] = 0;
    if (Gt(e[enemy_hp], e[enemy_hp_temp] * 0.7) && Eq(e[attack_number00], 1)) e[attack_number00] = 2;
    if (Ge(e[attack_number00], 6)) e[attack_number00] = 0;
}

// One swing hits the beast and its hit parts once: each of the three hit
// records takes the highest value found among the seven.
void ShareHitRecords(Ev& e) {
    const double self = e[bv_id];
    for (int32_t i = 0; i < 3; ++i) {
        const std::string text = "attack_hit0" + std::to_string(i);
        const ScriptValue name = Text(text.c_str());
        double best = -1;
        if (Truthy(e.call(fn_variable_instance_exists, self, name)))
            best = Num(e.call(fn_variable_instance_get, self, name));
        for (int32_t k = 0; k < kParts; ++k) {
            const int32_t part = PartOf(e, k);
            if (!Truthy(e.call(fn_variable_instance_exists, part, name))) continue;
            const double v = Num(e.call(fn_variable_instance_get, part, name));
            if (Gt(v, best)) best = v;
        }
        for (int32_t j = 0; j < kParts; ++j) {
            if (j == 0) e.call(fn_variable_instance_set, self, name, best);
            e.call(fn_variable_instance_set, PartOf(e, j), name, best);
        }
    }
}

// The shared hit points: the beast's own loss pays orbs at the body and
// reaches its parts; then all seven take the lowest, a part's loss showing
// its number and paying orbs at the head.
void ShareHitPoints(Ev& e) {
    if (Gt(e[cube_hp_temp], e[enemy_hp])) {
        BossOrbDrop(e, kOrbFactor);
        for (int32_t k = 0; k < kParts; ++k)
            e.of(PartOf(e, k))[enemy_hp] = e[enemy_hp];
    }
    double low = e[enemy_hp];
    for (int32_t k = 0; k < kParts; ++k)
        if (Gt(low, e.of(PartOf(e, k))[enemy_hp])) low = e.of(PartOf(e, k))[enemy_hp];
    for (int32_t k = 0; k < kParts; ++k)
        e.of(PartOf(e, k))[enemy_hp] = low;
    if (Gt(e[enemy_hp], low)) {
        const double nx = e[head_x] + random_range(e, -16, 16);
        const double ny = e[head_y] + random_range(e, -16, 16);
        const int32_t number = e.create(nx, ny, 0, obj_counter_object);
        e.of(number)[counter_val] = e[enemy_hp] - low;
        e.of(number)[counter_img] = 0;
        const double value = (e[enemy_hp] - low) / e[enemy_hp_temp] * kOrbFactor;
        const double ox = e[head_x] + random_range(e, -16, 16);
        const double oy = e[head_y] + random_range(e, -16, 16);
        e.script(vsl_Script_cube_create, value, 0, ox, oy);
    }
    e[enemy_hp] = low;
    e[cube_hp_temp] = e[enemy_hp];
}

// The beast's record: 20000 hit points (1 with boss_hp1), the arena 1376
// to 2464 over the floor 2080, high above it at the start, its body's
// points at rest, the front body, six hit parts on one shared pool and the
// head's follower.
extern "C" void vsl_Object_NSenemy_0_130a_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = Truthy(global[boss_hp1]) ? 1 : kHp;
    EnemyRecord(e, {.hp = hp,
                    .atk = 50,
                    .experience = 800,
                    .category = false,
                    .mp = EnemyRange{8, 10},
                    .invincible = 0,
                    .attri = {5, 5, 6, 5, 5, 10, 0},
                    .attribute = -1,
                    .terrain = true});
    e.line(1);
    const double x = e[bv_x], y = e[bv_y];
    BossArena(e, 1376, 2464, 2080);
    for (const VarCell* zero :
         {&appearance, &appearance_count, &attack_interval, &attack_number, &attack_number00, &attack_00a,
          &attack_00b, &attack_00c,       &attack_01a,      &attack_01b,    &attack_02a,      &attack_02b,
          &attack_02c, &attack_02d,       &attack_02e,      &attack_03a,    &attack_04a,      &attack_04b,
          &attack_04c, &attack_04d,       &attack_04e,      &attack_04f,    &attack_05a,      &attack_05b})
        e[*zero] = 0;
    e[cube_hp_temp] = e[enemy_hp];
    e.line(2);
    e[temp_x] = x;
    e[temp_y] = y;
    e[head_x] = x + 396;
    e[head_dis_x] = x + 396;
    e[head_dis_y] = y + 10;
    e[head_temp_x] = x + 396;
    e[head_temp_y] = y + 10;
    e[front_hand_x] = x + 187;
    e[front_hand_y] = y + 88;
    e[front_hand_rot] = 0;
    e[back_hand_x] = x + 295;
    e[back_hand_y] = y + 88;
    e[leg_x] = x - 195;
    e[leg_y] = y + 88;
    for (const VarCell* zero :
         {&front_hand_gravity_C, &back_hand_gravity_C, &move_arm, &walk, &walk_dir, &walk_count,
          &walk_interval, &body_x_span, &body_y_span, &head_x_span, &head_y_span})
        e[*zero] = 0;
    e[gravity_C] = 20;
    e[jump_mode] = 1;
    for (const VarCell* zero : {&head_anim, &head_anim2, &head_anim3, &head_rot, &back_leg_rot})
        e[*zero] = 0;
    e[body_rot] = 45;
    e[camera_vs] = 1;
    e[camera_x] = x;
    e[free_camera] = 0;
    e[huwahuwa_round] = 0;
    e[huwahuwa_round2] = 0;
    e[huwahuwa_span2] = 8;
    for (const VarCell* zero : {&shake_loop, &beam_span, &beam_scale, &beam_effect, &beam_des_count,
                                &wing_sound, &superback_on, &superback_interval})
        e[*zero] = 0;
    e.line(3);
    e[afterarray_x] = e.call(fn_array_create, 11, x);
    e[afterarray_y] = e.call(fn_array_create, 11, y);
    e[head_y] = 0;
    e[bv_image_speed] = 0;
    e[speed_clear] = 0;
    e.create(x, y, 50, obj_nasu_front_body_ob);
    PlaySound(e, 215);
    e[super_knockback] = 1;
    e[knockback_dir] = 0;
    e.line(4);
    e[afterarray_ob] = game::ArrayLiteral({});
    for (int32_t i = 0; i < kParts; ++i) {
        const int32_t part = e.create(x, y, 0, obj_NSenemy_0_130b);
        e[afterarray_ob][i] = part;
        e.of(part)[master_ob] = e[bv_id];
        e.of(part)[serial_number] = i;
        e.of(part)[enemy_hp_temp] = e[enemy_hp];
        e.of(part)[enemy_hp] = e[enemy_hp];
    }
    e.create(x, y, 0, obj_NSenemy_0_130);
    e.line(5);
    for (const VarCell* zero : {&des_count, &des_flash, &des_interval})
        e[*zero] = 0;
    e[des_x_pos] = x;
    for (const VarCell* zero : {&des_x_shake, &bomb_count, &bomb_count2})
        e[*zero] = 0;
    e[random640] = e.call(fn_array_create, 100, 0);
    for (int32_t i = 0; i < 100; ++i)
        e[random640][i] = kRandom640[i];
}

// The frame (the defeat in place of everything else once the shared hit
// points are gone), then the fight: the head's follower, the entrance, the
// fight's start, the choice and the attack of the step, the camera, the
// body and its trail, the knock-back towards the arena's middle, the
// tilt, and the sharing with the hit parts.
extern "C" void vsl_Object_NSenemy_0_130a_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossFrameOpen(e, {.depth = EnemyDepthRule::FixedWhilePlayer, .depthValue = 500})) return;
    e.line(1);
    if (BossFallen(e)) {
        Defeat(e);
        return;
    }
    e.line(2);
    BossHitReactions(e, BossHold::None);
    if (EnemyTimeGate(e)) return;
    BossLiveCount(e);
    if (Exists(e.self, obj_NSenemy_0_130)) {
        e.of(obj_NSenemy_0_130)[bv_x] = e[head_x];
        e.of(obj_NSenemy_0_130)[bv_y] = e[head_y];
    }
    e.line(3);
    Entrance(e);
    FightStart(e);
    Choice(e);
    e.line(4);
    Attacks(e);
    if (Eq(e[free_camera], 0)) e[camera_x] = e[bv_x];
    e.line(5);
    Body(e);
    Trail(e);
    e[knockback_dir] = Lt(e[bv_x], BossMiddle(e)) ? -1 : 1;
    e[bv_image_angle] = e[body_rot] * e[bv_image_xscale];
    e.line(6);
    ShareHitRecords(e);
    ShareHitPoints(e);
}

// The trails released.
extern "C" void vsl_Object_NSenemy_0_130a_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const VarCell* ring :
         {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y, &afterarray_xscale})
        e[*ring] = 0;
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_130a, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_130a
