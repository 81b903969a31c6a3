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

namespace game::stages::stage_events {
using namespace game::scripts;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumGlobal;
using game::scripts::NumOf;
} // namespace game::stages::stage_events

namespace game::stages {

namespace {

game::Var load_mode("load_mode"), load_anim("load_anim"), super_down("super_down"), blackcount("blackcount");
game::Builtin fn_draw_set_alpha("draw_set_alpha"), fn_draw_set_colour("draw_set_colour"),
    fn_draw_rectangle("draw_rectangle");

constexpr double kExitRadius = 32;
} // namespace

bool SlotSet(int32_t slot) {
    using namespace game::stages::stage_events;
    return Equal(GetGlobal(save_temp, slot), Text("1"));
}
void SetSlot(int32_t slot, const char* text) {
    using namespace game::stages::stage_events;
    SetGlobal(save_temp, Text(text), slot);
}
double SlotNumber(Ev& e, int32_t slot) {
    using namespace game::stages::stage_events;
    return Num(e.script(vsl_Script_string_to_round, global[save_temp][slot]));
}
void HelpPages(Ev& e, std::initializer_list<const char*> pages) {
    using namespace game::stages::stage_events;
    ScriptValue array = game::ArrayLiteral({});
    int32_t i = 0;
    for (const char* page : pages) {
        const ScriptValue item = Text(page);
        ScriptValue_SetIndexed(&array, &item, i++);
    }
    e.script(vsl_Script_manual_kidoku, array);
}
void OpenMessage(Ev& e, const char* key) {
    using namespace game::stages::stage_events;
    e.script(vsl_Script_message_create, Text(key));
}
bool MessageEnded(Ev& e, const char* key) {
    using namespace game::stages::stage_events;
    return Truthy(e.script(vsl_Script_message_end, Text(key)));
}
void CloseBox(Ev& e) {
    using namespace game::stages::stage_events;
    if (Exists(e.self, obj_textbox)) e.of(obj_textbox)[out_end] = 1;
}
bool InCell(Ev& e, const char* letter) {
    using namespace game::stages::stage_events;
    return Equal(e[map_string_temp], Text(letter));
}
double SelfNum(CInstance* self, const VarCell& var) {
    using namespace game::stages::stage_events;
    return Num(Get(self, var));
}
void Add(CInstance* self, const VarCell& var, double by) {
    using namespace game::stages::stage_events;
    Ev e(self, nullptr);
    e[var] += by;
}
double PlayerX(Ev& e) {
    using namespace game::stages::stage_events;
    return e.of(obj_player)[bv_x];
}
double PlayerY(Ev& e) {
    using namespace game::stages::stage_events;
    return e.of(obj_player)[bv_y];
}
namespace {
bool DisplayHas(Ev& e, const char* name) {
    using namespace game::stages::stage_events;
    const int32_t display =
        game::scripts::IdOf(Call(e.self, e.self, game::scripts::fn_instance_find, Real(obj_gauge), Real(0)));
    return display != game::scripts::kNoOne && game::scripts::HasVariable(e.self, display, name);
}
} // namespace

// The status display keeps the corner from its first Step on; in the
// room's first step, before that, the camera gives the same corner.
double ViewX(CInstance* self) {
    using namespace game::stages::stage_events;
    Ev e(self, nullptr);
    if (DisplayHas(e, "xx")) return e.of(obj_gauge)[xx];
    return Num(
        Call(self, self, game::scripts::fn_camera_get_view_x, e[game::scripts::bv_view_camera][0].value()));
}
double ViewY(CInstance* self) {
    using namespace game::stages::stage_events;
    Ev e(self, nullptr);
    if (DisplayHas(e, "yy")) return e.of(obj_gauge)[yy];
    return Num(
        Call(self, self, game::scripts::fn_camera_get_view_y, e[game::scripts::bv_view_camera][0].value()));
}
int32_t InView(Ev& e, int32_t object) {
    using namespace game::stages::stage_events;
    const double x = ViewX(e.self), y = ViewY(e.self);
    return game::scripts::IdOf(
        e.call(game::scripts::fn_collision_rectangle, x, y, x + 640, y + 360, object, 0, 0));
}
int32_t Create(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object) {
    using namespace game::stages::stage_events;
    return game::scripts::IdOf(Call(self, other, game::scripts::fn_instance_create_depth, Real(x), Real(y),
                                    Real(depth), Real(object)));
}
int32_t NoiseBurst(Ev& e) {
    using namespace game::stages::stage_events;
    return e.create(ViewX(e.self), ViewY(e.self), -500, obj_surface_noiz_effect);
}
void PlaySound(CInstance* self, CInstance* other, double sound) {
    using namespace game::stages::stage_events;
    Ev e(self, other);
    e.callIfPresent(fn_audio_play_sound, sound, 10, 0);
}

void LoadScene(Ev& e, int32_t seenSlot) {
    using namespace game::stages::stage_events;
    if (!e.of(obj_stage_task)[load_mode]) return;
    const bool seen = SlotSet(seenSlot);
    if (!seen && !Eq(global[notsave2], 1)) e.of(obj_input_task)[ignore_A] = 1;
    if (Eq(global[notsave2], 1)) SetSlot(seenSlot, "1");
    Add(e.self, load_anim);
    if (!Eq(e.of(obj_player)[velocity_A], 0) || !Eq(e.of(obj_player)[ground_D], 0)) e[load_anim] = 240;
    const double anim = e[load_anim];
    if (Eq(anim, 1)) {
        e.of(obj_player_vision)[sprite_anim] = 149;
        e.of(obj_input_task)[ignore_A] = 1;
    }
    if (Eq(anim, 30)) e.of(obj_player_vision)[sprite_anim] = 151;
    if (Eq(anim, 200)) e.of(obj_player_vision)[sprite_anim] = 155;
    if (Eq(anim, 240)) {
        e.of(obj_stage_task)[load_mode] = 0;
        e.of(obj_input_task)[ignore_A] = 0;
        if (!SlotSet(seenSlot)) {
            SetSlot(seenSlot, "1");
            OpenMessage(e, "#s21");
            global[notsave2] = 1;
        }
    }
    if (Lt(e[load_anim], 200) && (SlotSet(seenSlot) || Eq(global[notsave2], 1)) &&
        (Truthy(e.of(obj_input_task)[systembutton_left]) || e.of(obj_input_task)[systembutton_right] ||
         e.of(obj_input_task)[systembutton_down])) {
        e.of(obj_player)[super_down] = 1;
        e.of(obj_player_vision)[sprite_anim] = 218;
        e[load_anim] = 239;
        e.of(obj_input_task)[ignore_A] = 0;
    }
}

void SendThroughExit(Ev& e, const StageExit& e_) {
    using namespace game::stages::stage_events;
    const ScriptValue hit =
        e.call(game::scripts::fn_collision_circle, e_.x, e_.y, kExitRadius, obj_player, 0, 0);
    if (game::scripts::IdOf(hit) == game::scripts::kNoOne) return;
    e.of(obj_stage_task)[blackfade] = 1;
    e.of(obj_stage_task)[goto_room] = e_.room;
    global[music_play] = "3";
    global[mapchange_pos] = e_.entry;
    e.of(obj_input_task)[ignore_A] = 1;
}

void DrawBlackFade(Ev& e) {
    using namespace game::stages::stage_events;
    if (!Gt(e[blackcount], 0)) return;
    double a = e[blackcount] * 0.01;
    if (Ge(a, 1)) a = 1;
    if (Le(a, 0)) a = 0;
    if (!Gt(a, 0)) return;
    e.call(fn_draw_set_alpha, a);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, -1, -1, 642, 362, 0);
    e.call(fn_draw_set_colour, 16777215);
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::stages
