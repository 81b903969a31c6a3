// NSenemy_b_00, the breakable block that the stage rooms set in the
// terrain: solid like a wall tile, it takes 30 points of her weapons,
// shakes and flashes white when struck and bursts in an explosion at 0. It
// may wear a face that vanishes while it is struck and fades back in after
// the shake. The large block (sprite 492) bursts into a big explosion and
// lingers 20 steps at twice its size, invisible, open and hurting to the
// touch. Look 5 is armoured until she has 4 abilities: her weapons skip it
// and thrown knives that touch it fall to the ground. It shows no damage
// numbers and does not make her take her fighting pose.
#include <cmath>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/gimmicks/gimmick_common.h"
#include "game/stages/roomcc_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_b_00 {

using game::gimmicks::DropWeapon;
using game::roomcc::face_dir;
using game::roomcc::face_number;

game::Var face_vis("face_vis"), face_alpha("face_alpha"), attack_mode("attack_mode"),
    not_fighting("not_fighting"), loop_audio_66("loop_audio_66");

constexpr double kLarge = 492;
constexpr double kFaces = 904;
constexpr double kArmoured = 5;
constexpr double kWhite = 16777215;

// The record (30 hit points, struck by her weapons, harmless to touch),
// solid, its look held; no face until the room gives one.
extern "C" void vsl_Object_NSenemy_b_00_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[enemy_hp] = 30;
    e[enemy_id] = 3;
    e[enemy_atk] = 25;
    e[experience] = 0;
    e[damage_category][5] = 0;
    e[invincible] = 1;
    e[not_damage_counter] = 1;
    e[attri_array] = game::ArrayLiteral({5, 5, 5, 5, 5, 5, 5});
    e[attri_number] = 1;
    e[enemy_hp_temp] = e[enemy_hp];
    e.line(1);
    SetVars(e, {{damage_flash, 0}, {flash_count, 0}, {dmage_shockwave, 0}, {shockwave_count, 0}});
    e[bv_image_blend] = kWhite;
    e[collision_on] = 1;
    e[bv_image_speed] = 0;
    e[not_fighting] = 1;
    e.line(2);
    SetVars(e, {{face_number, 0},
                {face_dir, 1},
                {face_vis, 0},
                {face_alpha, 1},
                {attack_mode, 0},
                {attack_count, 0}});
}

// At 0 hit points: an explosion; the small block goes, the large one
// bursts (a big explosion, twice its size, hurting, open); a crash and a
// shake either way.
void Break(Ev& e) {
    e.create(e[bv_x], e[bv_y], 0, obj_bomb_maker);
    if (!Eq(e[bv_sprite_index], kLarge)) e.call(fn_instance_destroy);
    if (Eq(e[bv_sprite_index], kLarge)) {
        const int32_t big = e.create(e[bv_x], e[bv_y], 0, obj_bomb_maker);
        e.of(big)[is_big] = 1;
        e[attack_mode] = 1;
        e[bv_image_xscale] = 2;
        e[bv_image_yscale] = 2;
        e[invincible] = 3;
        e[collision_on] = 0;
    }
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.script(vsl_Script_window_shake, 3);
}

// The armour of look 5: gone once she has 4 abilities; until then her
// weapons skip it and it knocks down one stuck and one flying knife a step
// that touch it (a flying one glances off with a clink and a small shake).
void Armour(Ev& e) {
    if (Ge(global[exaction], 4)) {
        e[invincible] = 1;
        return;
    }
    e[invincible] = 2;
    const double left = e[bv_x] - e[bv_sprite_xoffset], top = e[bv_y] - e[bv_sprite_yoffset];
    const double right = left + e[bv_sprite_width], bottom = top + e[bv_sprite_height];
    const int32_t stuck =
        IdOf(e.call(fn_collision_rectangle, left, top, right, bottom, obj_knife_stop_ob, 0, 1));
    if (stuck != kNoOne) DropWeapon(e, stuck, 0);
    const int32_t flying =
        IdOf(e.call(fn_collision_rectangle, left, top, right, bottom, obj_player_bullet, 0, 1));
    if (flying != kNoOne) {
        DropWeapon(e, flying, 0);
        e.of(obj_audio_task)[loop_audio_66] = 1;
        e.of(obj_audio_task)[loop_audio_1006] = 1;
        if (Lt(std::fabs(e.of(obj_scroll)[vertical_shake]), 1)) e.of(obj_scroll)[vertical_shake] = 0.5;
    }
}

// Nothing far outside the view; held while paused or in a scripted scene.
// In front of her while struck; the burst's countdown, the breaking, the
// flash and the shake (the face hidden until it dies down) and the face's
// fade; then, outside the time stop, the armour.
extern "C" void vsl_Object_NSenemy_b_00_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e)) return;
    e[bv_image_speed] = 0;
    if (EnemyPauseGates(e)) return;
    e.line(1);
    if (Exists(e.self, obj_player)) e[bv_depth] = e[face_vis] ? e.of(obj_player_vision)[bv_depth] - 10 : 80;
    e.line(2);
    if (e[attack_mode]) {
        e[attack_count] += 1;
        if (Ge(e[attack_count], 20)) e.call(fn_instance_destroy);
    }
    e.line(3);
    if (Eq(e[attack_mode], 0) && Le(e[enemy_hp], 0)) Break(e);
    e.line(4);
    if (e[damage_flash]) {
        e[flash_count] += 1;
        e[face_vis] = 1;
    }
    if (Ge(e[flash_count], 6)) {
        e[flash_count] = 0;
        e[damage_flash] = 0;
    }
    // The shake as every enemy's; the face back once it has died down.
    EnemyHitShake(e);
    if (Eq(e[dmage_shockwave], 0)) e[face_vis] = 0;
    e.line(5);
    if (e[face_vis])
        e[face_alpha] = 0;
    else if (Lt(e[face_alpha], 1))
        e[face_alpha] += 0.1;
    if (Truthy(e.script(vsl_Script_theworld))) return;
    e.line(6);
    e[bv_image_speed] = 0;
    if (Eq(e[bv_image_index], kArmoured)) Armour(e);
}

// Nothing far outside the view or while it bursts; the block with its
// shake and flash, and its face (unshaken) while it is not struck.
extern "C" void vsl_Object_NSenemy_b_00_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    if (e[attack_mode]) return;
    e.line(1);
    EnemyDrawBody(e);
    e.line(2);
    if (Gt(e[face_number], 0) && Eq(e[face_vis], 0))
        e.call(fn_draw_sprite_ext, kFaces, e[face_number] - 1, e[bv_x], e[bv_y], e[face_dir], 1, 0, kWhite,
               e[face_alpha]);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_b_00, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_b_00
