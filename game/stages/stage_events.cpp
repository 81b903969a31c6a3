// The small vocabulary of the stage controllers' scripted events (see
// stage_events.h).
#include "game/stages/stage_events.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::NumGlobal;
using game::scripts::Num;
using game::scripts::NumOf;

namespace game::stages {

namespace {
game::Var se_save_temp("save_temp"), se_out_end("out_end"), se_map_string_temp("map_string_temp"), se_xx("xx"),
    se_yy("yy");
game::Var se_load_mode("load_mode"), se_load_anim("load_anim"), se_notsave2("notsave2"), se_ignore_A("ignore_A"),
    se_velocity_A("velocity_A"), se_ground_D("ground_D"), se_sprite_anim("sprite_anim"), se_super_down("super_down"),
    se_systembutton_left("systembutton_left"), se_systembutton_right("systembutton_right"),
    se_systembutton_down("systembutton_down"), se_blackfade("blackfade"), se_goto_room("goto_room"),
    se_music_play("music_play"), se_mapchange_pos("mapchange_pos"), se_blackcount("blackcount");
game::Builtin se_audio_play_sound("audio_play_sound"), se_draw_set_alpha("draw_set_alpha"),
    se_draw_set_colour("draw_set_colour"), se_draw_rectangle("draw_rectangle");

constexpr double kExitRadius = 32;
} // namespace

bool SlotSet(int32_t slot) {
    return Equal(GetGlobal(se_save_temp, slot), Text("1"));
}
void SetSlot(int32_t slot, const char* text) {
    SetGlobal(se_save_temp, Text(text), slot);
}
double SlotNumber(CInstance* self, CInstance* other, int32_t slot) {
    return Num(game::RunScript(vsl_Script_string_to_round, self, other, GetGlobal(se_save_temp, slot)));
}
void HelpPages(CInstance* self, CInstance* other, std::initializer_list<const char*> pages) {
    ScriptValue array = game::ArrayLiteral({});
    int32_t i = 0;
    for (const char* page : pages) {
        const ScriptValue item = Text(page);
        ScriptValue_SetIndexed(&array, &item, i++);
    }
    game::RunScript(vsl_Script_manual_kidoku, self, other, array);
}
void OpenMessage(CInstance* self, CInstance* other, const char* key) {
    game::RunScript(vsl_Script_message_create, self, other, Text(key));
}
bool MessageEnded(CInstance* self, CInstance* other, const char* key) {
    return Truthy(game::RunScript(vsl_Script_message_end, self, other, Text(key)));
}
void CloseBox(CInstance* self) {
    if (Exists(self, obj_textbox)) SetOf(obj_textbox, se_out_end, Real(1));
}
bool InCell(CInstance* self, const char* letter) {
    return Equal(Get(self, se_map_string_temp), Text(letter));
}
double SelfNum(CInstance* self, const VarCell& var) {
    return Num(Get(self, var));
}
void Add(CInstance* self, const VarCell& var, double by) {
    Set(self, var, Real(SelfNum(self, var) + by));
}
double PlayerX(CInstance* self) {
    return NumOf(self, obj_player, bv_x);
}
double PlayerY(CInstance* self) {
    return NumOf(self, obj_player, bv_y);
}
namespace {
bool DisplayHas(CInstance* self, const char* name) {
    const int32_t display = game::scripts::IdOf(
        Call(self, self, game::scripts::fn_instance_find, Real(obj_gauge), Real(0)));
    return display != game::scripts::kNoOne && game::scripts::HasVariable(self, display, name);
}
} // namespace

// The status display keeps the corner from its first Step on; in the
// room's first step, before that, the camera gives the same corner.
double ViewX(CInstance* self) {
    if (DisplayHas(self, "xx")) return NumOf(self, obj_gauge, se_xx);
    return Num(Call(self, self, game::scripts::fn_camera_get_view_x, Get(self, game::scripts::bv_view_camera, 0)));
}
double ViewY(CInstance* self) {
    if (DisplayHas(self, "yy")) return NumOf(self, obj_gauge, se_yy);
    return Num(Call(self, self, game::scripts::fn_camera_get_view_y, Get(self, game::scripts::bv_view_camera, 0)));
}
int32_t InView(CInstance* self, CInstance* other, int32_t object) {
    const double x = ViewX(self), y = ViewY(self);
    return game::scripts::IdOf(Call(self, other, game::scripts::fn_collision_rectangle, Real(x), Real(y),
                                    Real(x + 640), Real(y + 360), Real(object), Real(0), Real(0)));
}
int32_t Create(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object) {
    return game::scripts::IdOf(Call(self, other, game::scripts::fn_instance_create_depth, Real(x), Real(y),
                                    Real(depth), Real(object)));
}
int32_t NoiseBurst(CInstance* self, CInstance* other) {
    return Create(self, other, ViewX(self), ViewY(self), -500, obj_surface_noiz_effect);
}
void PlaySound(CInstance* self, CInstance* other, double sound) {
    game::CallIfPresent(self, other, se_audio_play_sound, Real(sound), Real(10), Real(0));
}


void LoadScene(CInstance* self, CInstance* other, int32_t seenSlot) {
    if (!Truthy(GetOf(self, obj_stage_task, se_load_mode))) return;
    const bool seen = SlotSet(seenSlot);
    if (!seen && !Eq(NumGlobal(se_notsave2), 1)) SetOf(obj_input_task, se_ignore_A, Real(1));
    if (Eq(NumGlobal(se_notsave2), 1)) SetSlot(seenSlot, "1");
    Add(self, se_load_anim);
    if (!Eq(NumOf(self, obj_player, se_velocity_A), 0) || !Eq(NumOf(self, obj_player, se_ground_D), 0))
        Set(self, se_load_anim, Real(240));
    const double anim = SelfNum(self, se_load_anim);
    if (Eq(anim, 1)) {
        SetOf(obj_player_vision, se_sprite_anim, Real(149));
        SetOf(obj_input_task, se_ignore_A, Real(1));
    }
    if (Eq(anim, 30)) SetOf(obj_player_vision, se_sprite_anim, Real(151));
    if (Eq(anim, 200)) SetOf(obj_player_vision, se_sprite_anim, Real(155));
    if (Eq(anim, 240)) {
        SetOf(obj_stage_task, se_load_mode, Real(0));
        SetOf(obj_input_task, se_ignore_A, Real(0));
        if (!SlotSet(seenSlot)) {
            SetSlot(seenSlot, "1");
            OpenMessage(self, other, "#s21");
            SetGlobal(se_notsave2, Real(1));
        }
    }
    if (Lt(SelfNum(self, se_load_anim), 200) && (SlotSet(seenSlot) || Eq(NumGlobal(se_notsave2), 1)) &&
        (Truthy(GetOf(self, obj_input_task, se_systembutton_left)) ||
         Truthy(GetOf(self, obj_input_task, se_systembutton_right)) ||
         Truthy(GetOf(self, obj_input_task, se_systembutton_down)))) {
        SetOf(obj_player, se_super_down, Real(1));
        SetOf(obj_player_vision, se_sprite_anim, Real(218));
        Set(self, se_load_anim, Real(239));
        SetOf(obj_input_task, se_ignore_A, Real(0));
    }
}

void SendThroughExit(CInstance* self, CInstance* other, const StageExit& e) {
    const ScriptValue hit = Call(self, other, game::scripts::fn_collision_circle, Real(e.x), Real(e.y),
                                 Real(kExitRadius), Real(obj_player), Real(0), Real(0));
    if (game::scripts::IdOf(hit) == game::scripts::kNoOne) return;
    SetOf(obj_stage_task, se_blackfade, Real(1));
    SetOf(obj_stage_task, se_goto_room, Real(e.room));
    SetGlobal(se_music_play, Text("3"));
    SetGlobal(se_mapchange_pos, Real(e.entry));
    SetOf(obj_input_task, se_ignore_A, Real(1));
}

void DrawBlackFade(CInstance* self, CInstance* other) {
    if (!Gt(SelfNum(self, se_blackcount), 0)) return;
    double a = SelfNum(self, se_blackcount) * 0.01;
    if (Ge(a, 1)) a = 1;
    if (Le(a, 0)) a = 0;
    if (!Gt(a, 0)) return;
    Call(self, other, se_draw_set_alpha, Real(a));
    Call(self, other, se_draw_set_colour, Real(0));
    Call(self, other, se_draw_rectangle, Real(-1), Real(-1), Real(642), Real(362), Real(0));
    Call(self, other, se_draw_set_colour, Real(16777215));
    Call(self, other, se_draw_set_alpha, Real(1));
}

} // namespace game::stages
