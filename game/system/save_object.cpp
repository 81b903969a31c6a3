// The save point: touched by the heroine (or asked by another object) it
// saves into the slot in use, shows "save complete", plays the save sounds
// and refills her hit and magic points; it re-arms once she has walked away.
#include "Files/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace kk_save_object {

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
    return Truthy(Call(self, other, f_instance_exists, Real(object)));
}

// The heroine within the radius of the point 16 pixels above the save point.
bool PlayerWithin(CInstance* self, CInstance* other, double radius) {
    const ScriptValue found = Call(self, other, f_collision_circle, Get(self, b_x), Get(self, b_y) - 16, Real(radius),
                                   Real(obj_player), Real(1), Real(1));
    return Number(found) != kNoone;
}

void SaveHere(CInstance* self, CInstance* other) {
    game::RunScript(vsl_Script_load_save_data, self, other, Real(1), GetGlobal(g_savenumber), Get(self, b_x),
                    Get(self, b_y), Real(0));
    Set(self, i_save_complete, Real(1));
    Set(self, i_leave, Real(0));
    Set(self, i_auto_save, Real(0));
    Set(self, i_auto_count, Real(0));
    Set(self, i_life_max, Real(1));
    if (Exists(self, other, obj_player)) {
        SetOf(obj_player, p_player_poison, Real(0));
        SetOf(obj_player, p_poison_count, Real(0));
    }
    if (!Exists(self, other, obj_ui_sprite_font_ob2)) {
        const ScriptValue camera = GetGlobal(b_view_camera, 0);
        const ScriptValue x = game::CallIfPresent(self, other, f_camera_get_view_x, camera) + 320;
        const ScriptValue y = game::CallIfPresent(self, other, f_camera_get_view_y, camera) + 180;
        const ScriptValue popup =
            Call(self, other, f_instance_create_depth, x, y, Real(-500), Real(obj_ui_sprite_font_ob2));
        const int32_t id = static_cast<int32_t>(Number(popup));
        SetOf(id, u_display_text, Text("save complete"));
        SetOf(id, u_wake_count, Real(15));
        SetOf(id, u_out_count, Real(30));
    }
    game::CallIfPresent(self, other, f_audio_play_sound, Real(203), Real(10), Real(0));
    game::CallIfPresent(self, other, f_audio_play_sound, Real(204), Real(10), Real(0));
}

void Refill(CInstance* self, CInstance* other) {
    const double hpMax = 100 + 10 * Number(GetGlobal(g_hpup));
    const double mpMax = 100 + 10 * Number(GetGlobal(g_mpup));
    const bool noHealing = Number(GetGlobal(g_ex_mode)) == 2;
    for (int i = 0; i < 3; ++i) {
        if (!noHealing && Number(GetGlobal(g_hp)) < hpMax) SetGlobal(g_hp, GetGlobal(g_hp) + 1);
        if (Number(GetGlobal(g_mp)) < mpMax) SetGlobal(g_mp, GetGlobal(g_mp) + 1);
    }
    if (Exists(self, other, obj_player)) SetOf(obj_player, p_mpmax, Real(1));
    const bool hpFull = Number(GetGlobal(g_hp)) >= hpMax;
    const bool mpFull = Number(GetGlobal(g_mp)) >= mpMax;
    if ((hpFull && mpFull) || (noHealing && mpFull)) Set(self, i_life_max, Real(0));
    if (Number(game::RunScript(vsl_Script_string_to_round, self, other, GetGlobal(g_save_temp, 132))) > 0)
        SetGlobal(g_save_temp, Text("150"), 132);
}

} // namespace kk_save_object

// A save point starts armed but waits for the heroine to walk away first;
// it is drawn behind her.
void vsl_Object_save_object_Create_0(CInstance* self, CInstance* other) {
    using namespace kk_save_object;
    CFrame frame("vsl_Object_save_object_Create_0");
    frame.Line(1);
    for (const game::Var* zero : {&i_count, &i_save_complete, &i_leave, &i_auto_save, &i_auto_count,
                                  &i_effect_count, &i_anim_count, &i_life_max})
        Set(self, *zero, Real(0));
    frame.Line(2);
    if (Exists(self, other, obj_player)) Set(self, b_depth, GetOf(self, obj_player, b_depth) + 50);
}

// Each step near the view and unpaused: sparkles, the save test, the re-arm
// test and the refill after a save.
void vsl_Object_save_object_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_save_object;
    CFrame frame("vsl_Object_save_object_Step_0");
    frame.Line(1);
    if (Truthy(game::RunScript(vsl_Script_frameout, self, other, Real(320), Real(256)))) return;
    frame.Line(2);
    if (Truthy(game::RunScript(vsl_Script_pause_code, self, other))) return;
    frame.Line(3);
    Set(self, i_count, Get(self, i_count) + 1);
    if (Truthy(Get(self, i_auto_save))) Set(self, i_auto_count, Get(self, i_auto_count) + 1);
    frame.Line(4);
    Set(self, i_effect_count, Get(self, i_effect_count) + 1);
    if (Number(Get(self, i_effect_count)) == 10) {
        Set(self, i_effect_count, Real(-30));
        const ScriptValue y = Get(self, b_y) - Call(self, other, f_random_range, Real(10), Real(30));
        const ScriptValue particle = Call(self, other, f_instance_create_depth, Get(self, b_x), y,
                                          Get(self, b_depth) - 10, Real(obj_save_particle));
        SetOf(static_cast<int32_t>(Number(particle)), b_image_alpha, Real(0));
    }
    frame.Line(5);
    if (Number(Get(self, i_count)) < 5) return;
    frame.Line(6);
    if (Number(Get(self, i_save_complete)) == 0) {
        const bool touching = PlayerWithin(self, other, 16);
        if ((touching && Truthy(Get(self, i_leave))) || Number(Get(self, i_auto_count)) >= 10) SaveHere(self, other);
    }
    frame.Line(7);
    if (!PlayerWithin(self, other, 64)) {
        Set(self, i_leave, Real(1));
        Set(self, i_save_complete, Real(0));
    }
    frame.Line(8);
    Set(self, i_anim_count, Get(self, i_anim_count) + 1);
    frame.Line(9);
    if (Truthy(Get(self, i_life_max))) Refill(self, other);
}

// The save point itself (through the time-stop shader while the heroine
// stops time) and its additive glow.
void vsl_Object_save_object_Draw_0(CInstance* self, CInstance* other) {
    using namespace kk_save_object;
    CFrame frame("vsl_Object_save_object_Draw_0");
    frame.Line(1);
    if (Truthy(game::RunScript(vsl_Script_frameout, self, other, Real(128), Real(128)))) return;
    frame.Line(2);
    const bool timeStop = Exists(self, other, obj_player) && Truthy(GetOf(self, obj_player, p_pause));
    if (timeStop) game::CallIfPresent(self, other, f_shader_set, Real(kShaderTimeStop));
    game::CallIfPresent(self, other, f_draw_sprite_ext, Get(self, b_sprite_index), Get(self, b_image_index),
                        Get(self, b_x), Get(self, b_y), Get(self, b_image_xscale), Get(self, b_image_yscale),
                        Get(self, b_image_angle), Real(kWhite), Real(1));
    if (timeStop) game::CallIfPresent(self, other, f_shader_reset);
    frame.Line(3);
    game::CallIfPresent(self, other, f_gpu_set_blendmode, Real(1));
    game::CallIfPresent(self, other, f_draw_sprite, Real(kSpriteGlow), Get(self, i_anim_count) * 0.5,
                        Get(self, b_x), Get(self, b_y));
    game::CallIfPresent(self, other, f_gpu_set_blendmode, Real(0));
}

// Nothing of the save point is drawn in this pass.
void vsl_Object_save_object_Draw_73(CInstance*, CInstance*) {}

// The save point adds nothing to its parent's pre-creation.
void vsl_Object_save_object_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace kk_save_object;
    CFrame frame("vsl_Object_save_object_PreCreate_0");
    Call(self, other, f_event_inherited);
}
