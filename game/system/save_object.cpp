// The save point: touched by the heroine (or asked by another object) it
// saves into the slot in use, shows "save complete", plays the save sounds
// and refills her hit and magic points; it re-arms once she has walked away.
#include "Files/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::system::save_object {

using namespace vsl;

constexpr double kNoone = -4;
constexpr int32_t kSpriteGlow = 242;
constexpr int32_t kShaderTimeStop = 1;
constexpr double kWhite = 16777215;

game::Var i_count("count");
game::Var i_save_complete("save_complete");
game::Var i_leave("leave");
game::Var i_auto_save("auto_save");
game::Var i_auto_count("auto_count");
game::Var i_effect_count("effect_count");
game::Var i_anim_count("anim_count");
game::Var i_life_max("life_max");
game::Var g_savenumber("savenumber");
game::Var g_hp("hp");
game::Var g_mp("mp");
game::Var g_hpup("hpup");
game::Var g_mpup("mpup");
game::Var g_ex_mode("ex_mode");
game::Var g_save_temp("save_temp");
game::Var p_player_poison("player_poison");
game::Var p_poison_count("poison_count");
game::Var p_mpmax("mpmax");
game::Var p_pause("pause");
game::Var u_display_text("display_text");
game::Var u_wake_count("wake_count");
game::Var u_out_count("out_count");
game::BuiltinVar b_x("x");
game::BuiltinVar b_y("y");
game::BuiltinVar b_depth("depth");
game::BuiltinVar b_image_alpha("image_alpha");
game::BuiltinVar b_sprite_index("sprite_index");
game::BuiltinVar b_image_index("image_index");
game::BuiltinVar b_image_xscale("image_xscale");
game::BuiltinVar b_image_yscale("image_yscale");
game::BuiltinVar b_image_angle("image_angle");
game::BuiltinVar b_view_camera("view_camera");

game::Builtin f_instance_exists("instance_exists");
game::Builtin f_instance_create_depth("instance_create_depth");
game::Builtin f_random_range("random_range");
game::Builtin f_collision_circle("collision_circle");
game::Builtin f_camera_get_view_x("camera_get_view_x");
game::Builtin f_camera_get_view_y("camera_get_view_y");
game::Builtin f_audio_play_sound("audio_play_sound");
game::Builtin f_draw_sprite_ext("draw_sprite_ext");
game::Builtin f_draw_sprite("draw_sprite");
game::Builtin f_shader_set("shader_set");
game::Builtin f_shader_reset("shader_reset");
game::Builtin f_gpu_set_blendmode("gpu_set_blendmode");
game::Builtin f_event_inherited("event_inherited");

double Number(const ScriptValue& v) {
    return ScriptValue_ToReal(&v);
}

bool Exists(CInstance* self, CInstance* other, int32_t object) {
    Ev e(self, other);
    return Truthy(e.call(f_instance_exists, object));
}

// The heroine within the radius of the point 16 pixels above the save point.
bool PlayerWithin(Ev& e, double radius) {
    const ScriptValue found =
        e.call(f_collision_circle, e[b_x], e[b_y].value() - 16, radius, obj_player, 1, 1);
    return Number(found) != kNoone;
}

void SaveHere(Ev& e) {
    e.script(vsl_Script_load_save_data, 1, global[g_savenumber], e[b_x], e[b_y], 0);
    e[i_save_complete] = 1;
    e[i_leave] = 0;
    e[i_auto_save] = 0;
    e[i_auto_count] = 0;
    e[i_life_max] = 1;
    if (Exists(e.self, e.other, obj_player)) {
        e.of(obj_player)[p_player_poison] = 0;
        e.of(obj_player)[p_poison_count] = 0;
    }
    if (!Exists(e.self, e.other, obj_ui_sprite_font_ob2)) {
        const ScriptValue camera = global[b_view_camera][0];
        const ScriptValue x = e.callIfPresent(f_camera_get_view_x, camera) + 320;
        const ScriptValue y = e.callIfPresent(f_camera_get_view_y, camera) + 180;
        const ScriptValue popup = e.call(f_instance_create_depth, x, y, -500, obj_ui_sprite_font_ob2);
        const int32_t id = static_cast<int32_t>(Number(popup));
        e.of(id)[u_display_text] = "save complete";
        e.of(id)[u_wake_count] = 15;
        e.of(id)[u_out_count] = 30;
    }
    e.callIfPresent(f_audio_play_sound, 203, 10, 0);
    e.callIfPresent(f_audio_play_sound, 204, 10, 0);
}

void Refill(Ev& e) {
    const double hpMax = 100 + 10 * Number(global[g_hpup]);
    const double mpMax = 100 + 10 * Number(global[g_mpup]);
    const bool noHealing = Number(global[g_ex_mode]) == 2;
    for (int i = 0; i < 3; ++i) {
        if (!noHealing && Number(global[g_hp]) < hpMax) global[g_hp] = global[g_hp].value() + 1;
        if (Number(global[g_mp]) < mpMax) global[g_mp] = global[g_mp].value() + 1;
    }
    if (Exists(e.self, e.other, obj_player)) e.of(obj_player)[p_mpmax] = 1;
    const bool hpFull = Number(global[g_hp]) >= hpMax;
    const bool mpFull = Number(global[g_mp]) >= mpMax;
    if ((hpFull && mpFull) || (noHealing && mpFull)) e[i_life_max] = 0;
    if (Number(e.script(vsl_Script_string_to_round, global[g_save_temp][132])) > 0)
        global[g_save_temp][132] = "150";
}

} // namespace game::system::save_object

// A save point starts armed but waits for the heroine to walk away first;
// it is drawn behind her.
void vsl_Object_save_object_Create_0(CInstance* self, CInstance* other) {
    using namespace game::system::save_object;
    Ev e(self, other);
    using namespace game::system::save_object;
    CFrame frame(__func__);
    frame.Line(1);
    for (const game::Var* zero : {&i_count, &i_save_complete, &i_leave, &i_auto_save, &i_auto_count,
                                  &i_effect_count, &i_anim_count, &i_life_max})
        e[*zero] = 0;
    frame.Line(2);
    if (Exists(self, other, obj_player)) e[b_depth] = e.of(obj_player)[b_depth].value() + 50;
}

// Each step near the view and unpaused: sparkles, the save test, the re-arm
// test and the refill after a save.
void vsl_Object_save_object_Step_0(CInstance* self, CInstance* other) {
    using namespace game::system::save_object;
    Ev e(self, other);
    using namespace game::system::save_object;
    CFrame frame(__func__);
    frame.Line(1);
    if (Truthy(e.script(vsl_Script_frameout, 320, 256))) return;
    frame.Line(2);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    frame.Line(3);
    e[i_count] = e[i_count].value() + 1;
    if (e[i_auto_save]) e[i_auto_count] = e[i_auto_count].value() + 1;
    frame.Line(4);
    e[i_effect_count] = e[i_effect_count].value() + 1;
    if (Number(e[i_effect_count]) == 10) {
        e[i_effect_count] = -30;
        const ScriptValue y = e[b_y].value() - e.call(f_random_range, 10, 30);
        const ScriptValue particle =
            e.call(f_instance_create_depth, e[b_x], y, e[b_depth].value() - 10, obj_save_particle);
        e.of(static_cast<int32_t>(Number(particle)))[b_image_alpha] = 0;
    }
    frame.Line(5);
    if (Number(e[i_count]) < 5) return;
    frame.Line(6);
    if (Number(e[i_save_complete]) == 0) {
        const bool touching = PlayerWithin(e, 16);
        if ((touching && e[i_leave]) || Number(e[i_auto_count]) >= 10) SaveHere(e);
    }
    frame.Line(7);
    if (!PlayerWithin(e, 64)) {
        e[i_leave] = 1;
        e[i_save_complete] = 0;
    }
    frame.Line(8);
    e[i_anim_count] = e[i_anim_count].value() + 1;
    frame.Line(9);
    if (e[i_life_max]) Refill(e);
}

// The save point itself (through the time-stop shader while the heroine
// stops time) and its additive glow.
void vsl_Object_save_object_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::system::save_object;
    Ev e(self, other);
    using namespace game::system::save_object;
    CFrame frame(__func__);
    frame.Line(1);
    if (Truthy(e.script(vsl_Script_frameout, 128, 128))) return;
    frame.Line(2);
    const bool timeStop = Exists(self, other, obj_player) && e.of(obj_player)[p_pause];
    if (timeStop) e.callIfPresent(f_shader_set, kShaderTimeStop);
    e.callIfPresent(f_draw_sprite_ext, e[b_sprite_index], e[b_image_index], e[b_x], e[b_y], e[b_image_xscale],
                    e[b_image_yscale], e[b_image_angle], kWhite, 1);
    if (timeStop) e.callIfPresent(f_shader_reset);
    frame.Line(3);
    e.callIfPresent(f_gpu_set_blendmode, 1);
    e.callIfPresent(f_draw_sprite, kSpriteGlow, e[i_anim_count].value() * 0.5, e[b_x], e[b_y]);
    e.callIfPresent(f_gpu_set_blendmode, 0);
}

// Nothing of the save point is drawn in this pass.
void vsl_Object_save_object_Draw_73(CInstance*, CInstance*) {
    using namespace game::system::save_object;
}

// The save point adds nothing to its parent's pre-creation.
void vsl_Object_save_object_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::system::save_object;
    Ev e(self, other);
    using namespace game::system::save_object;
    CFrame frame(__func__);
    e.call(f_event_inherited);
}
