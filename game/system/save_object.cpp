// The save point: touched by the heroine (or asked by another object) it
// saves into the slot in use, shows "save complete" (or, when the slot could
// not be written, the notice saying so), plays the save sounds and refills
// her hit and magic points; it re-arms once she has walked away.
#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::system::save_object {

using namespace game::scripts;

using namespace vsl;

constexpr double kNoone = -4;
constexpr int32_t kSpriteGlow = 242;
constexpr int32_t kShaderTimeStop = 1;
constexpr double kWhite = 16777215;

game::Var save_complete("save_complete"), leave("leave"), auto_save("auto_save"), auto_count("auto_count"),
    life_max("life_max"), player_poison("player_poison"), poison_count("poison_count"), mpmax("mpmax");

bool Exists(Ev& e, int32_t object) {
    return Truthy(e.call(fn_instance_exists, object));
}

// The heroine within the radius of the point 16 pixels above the save point.
bool PlayerWithin(Ev& e, double radius) {
    const ScriptValue found =
        e.call(fn_collision_circle, e[bv_x], e[bv_y].value() - 16, radius, obj_player, 1, 1);
    return Num(found) != kNoone;
}

// What the notice says when the slot could not be written: the line after
// "+save00" in the dialogue table of the chosen language, in the notice's
// own letters as "save complete" is.
ScriptValue SaveFailedText(Ev& e) {
    const double line = Num(e.script(vsl_Script_array_find, global[txt], Text("+save00")));
    if (line < 0) return Text("save failed");
    return global[txt][static_cast<int32_t>(line) + 1];
}

void SaveHere(Ev& e) {
    const bool saved = Num(e.script(vsl_Script_load_save_data, 1, global[savenumber], e[bv_x], e[bv_y], 0)) == 0;
    e[save_complete] = 1;
    e[leave] = 0;
    e[auto_save] = 0;
    e[auto_count] = 0;
    e[life_max] = 1;
    if (Exists(e, obj_player)) {
        e.of(obj_player)[player_poison] = 0;
        e.of(obj_player)[poison_count] = 0;
    }
    if (!Exists(e, obj_ui_sprite_font_ob2)) {
        const ScriptValue camera = global[bv_view_camera][0];
        const CValue x = e.callIfPresent(fn_camera_get_view_x, camera) + 320;
        const CValue y = e.callIfPresent(fn_camera_get_view_y, camera) + 180;
        const CValue popup = e.call(fn_instance_create_depth, x, y, -500, obj_ui_sprite_font_ob2);
        const int32_t id = static_cast<int32_t>(Num(popup));
        // A save that did not reach the disk is never called complete.
        e.of(id)[display_text] = saved ? Text("save complete") : SaveFailedText(e);
        e.of(id)[wake_count] = 15;
        e.of(id)[out_count] = 30;
    }
    e.callIfPresent(fn_audio_play_sound, 203, 10, 0);
    e.callIfPresent(fn_audio_play_sound, 204, 10, 0);
}

void Refill(Ev& e) {
    const double hpMax = 100 + 10 * double(global[hpup]);
    const double mpMax = 100 + 10 * double(global[mpup]);
    const bool noHealing = double(global[ex_mode]) == 2;
    for (int i = 0; i < 3; ++i) {
        if (!noHealing && double(global[hp]) < hpMax) global[hp] = global[hp].value() + 1;
        if (double(global[mp]) < mpMax) global[mp] = global[mp].value() + 1;
    }
    if (Exists(e, obj_player)) e.of(obj_player)[mpmax] = 1;
    const bool hpFull = double(global[hp]) >= hpMax;
    const bool mpFull = double(global[mp]) >= mpMax;
    if ((hpFull && mpFull) || (noHealing && mpFull)) e[life_max] = 0;
    if (Num(e.script(vsl_Script_string_to_round, global[save_temp][132])) > 0) global[save_temp][132] = "150";
}

// A save point starts armed but waits for the heroine to walk away first;
// it is drawn behind her.
extern "C" void vsl_Object_save_object_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    for (const game::Var* zero :
         {&count, &save_complete, &leave, &auto_save, &auto_count, &effect_count, &anim_count, &life_max})
        e[*zero] = 0;
    e.line(2);
    if (Exists(e, obj_player)) e[bv_depth] = e.of(obj_player)[bv_depth].value() + 50;
}

// Each step near the view and unpaused: sparkles, the save test, the re-arm
// test and the refill after a save.
extern "C" void vsl_Object_save_object_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_frameout, 320, 256))) return;
    e.line(2);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(3);
    e[count] = e[count].value() + 1;
    if (e[auto_save]) e[auto_count] = e[auto_count].value() + 1;
    e.line(4);
    e[effect_count] = e[effect_count].value() + 1;
    if (double(e[effect_count]) == 10) {
        e[effect_count] = -30;
        const ScriptValue y = e[bv_y].value() - e.call(fn_random_range, 10, 30);
        const ScriptValue particle =
            e.call(fn_instance_create_depth, e[bv_x], y, e[bv_depth].value() - 10, obj_save_particle);
        e.of(static_cast<int32_t>(Num(particle)))[bv_image_alpha] = 0;
    }
    e.line(5);
    if (double(e[count]) < 5) return;
    e.line(6);
    if (double(e[save_complete]) == 0) {
        const bool touching = PlayerWithin(e, 16);
        if ((touching && e[leave]) || double(e[auto_count]) >= 10) SaveHere(e);
    }
    e.line(7);
    if (!PlayerWithin(e, 64)) {
        e[leave] = 1;
        e[save_complete] = 0;
    }
    e.line(8);
    e[anim_count] = e[anim_count].value() + 1;
    e.line(9);
    if (e[life_max]) Refill(e);
}

// The save point itself (through the time-stop shader while the heroine
// stops time) and its additive glow.
extern "C" void vsl_Object_save_object_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_frameout, 128, 128))) return;
    e.line(2);
    const bool timeStop = Exists(e, obj_player) && e.of(obj_player)[pause_];
    if (timeStop) e.callIfPresent(fn_shader_set, kShaderTimeStop);
    e.callIfPresent(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y],
                    e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], kWhite, 1);
    if (timeStop) e.callIfPresent(fn_shader_reset);
    e.line(3);
    e.callIfPresent(fn_gpu_set_blendmode, 1);
    e.callIfPresent(fn_draw_sprite, kSpriteGlow, e[anim_count].value() * 0.5, e[bv_x], e[bv_y]);
    e.callIfPresent(fn_gpu_set_blendmode, 0);
}

// Nothing of the save point is drawn in this pass.
extern "C" void vsl_Object_save_object_Draw_73(CInstance*, CInstance*) {}

// The save point adds nothing to its parent's pre-creation.
KK_EVENT_OF(save_object, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::system::save_object
