// The front end's cells and helpers (see frontend_cells.h).
#include "game/frontend/frontend_cells.h"

#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::frontend {

using namespace vsl;

game::Var fg_skill_total("skill_total"), fg_skill("skill"), fg_skilluse("skilluse"), fg_isload("isload"),
    fg_hp("hp"), fg_mp("mp"), fg_attribute("attribute"), fg_gold("gold"), fg_hpup("hpup"), fg_mpup("mpup"),
    fg_experience("experience"), fg_exitem_A("exitem_A"), fg_exitem_B("exitem_B"), fg_exaction("exaction"),
    fg_instant_item("instant_item"),
    fg_manual("manual"), fg_juel[7] = {game::Var("juel00"), game::Var("juel01"), game::Var("juel02"),
                                       game::Var("juel03"), game::Var("juel04"), game::Var("juel05"),
                                       game::Var("juel06")},
                         fg_extra_array_A("extra_array_A"), fg_extra_array_B("extra_array_B"),
                         fg_extra_array_C("extra_array_C"), fg_extra_equip_B("extra_equip_B"),
                         fg_extra_equip_C("extra_equip_C"), fg_extra_round_D("extra_round_D"),
                         fg_extra_round_E("extra_round_E"), fg_sword_list_txt("sword_list_txt"),
                         fg_bow_list_txt("bow_list_txt");

game::Var button_left_count("button_left_count"), button_right_count("button_right_count"),
    button05("button05");

game::Builtin fn_room_goto_previous("room_goto_previous"), fn_game_end("game_end"),
    fn_audio_sound_gain("audio_sound_gain"), fn_file_exists("file_exists"), fn_file_delete("file_delete"),
    fn_file_text_open_read("file_text_open_read"), fn_file_text_eof("file_text_eof"),
    fn_file_text_read_string("file_text_read_string"), fn_file_text_readln("file_text_readln"),
    fn_file_text_close("file_text_close"), fn_ini_section_exists("ini_section_exists"),
    fn_layer_background_get_id("layer_background_get_id"),
    fn_layer_background_change("layer_background_change"), fn_tilemap_x("tilemap_x"),
    fn_room_exists("room_exists");

bool IsText(const ScriptValue& v, const char* text) {
    return v.Kind() == VALUE_STRING && Equal(v, Text(text));
}

void Inherited(Ev& e) {
    e.call(fn_event_inherited);
}

void PlaySound(CInstance* self, CInstance* other, double sound) {
    Ev e(self, other);
    e.call(game::scripts::fn_audio_play_sound, sound, 10, 0);
}

double Input(CInstance* self, const game::Var& counter) {
    Ev e(self, nullptr);
    return e.of(obj_input_task)[counter];
}

CInstance* InputTask(Ev& e) {
    CInstance* task = e.self;
    CInstance* caller = e.other;
    for (CWith with(task, caller, obj_input_task); with.Next();)
        return task;
    return nullptr;
}

void NewRunValues() {
    constexpr double kFullHealth = 300;
    constexpr int32_t kSaveEntries = 2000;
    SetGlobal(fg_hp, Real(kFullHealth));
    SetGlobal(fg_mp, Real(kFullHealth));
    SetGlobal(fg_gold, Real(0));
    SetGlobal(fg_skill_total, Real(0));
    SetGlobal(fg_skill, game::ArrayLiteral({}));
    SetGlobal(fg_skilluse, Real(0));
    SetGlobal(fg_hpup, Real(0));
    SetGlobal(fg_mpup, Real(0));
    SetGlobal(fg_experience, Real(0));
    SetGlobal(fg_exitem_A, Real(0));
    SetGlobal(fg_exitem_B, Real(0));
    SetGlobal(fg_exaction, Real(0));
    SetGlobal(fg_instant_item, game::ArrayLiteral({}));
    SetGlobal(fg_manual, game::ArrayLiteral({}));
    for (const game::Var& juel : fg_juel)
        SetGlobal(juel, Real(0));
    SetGlobal(fg_extra_array_A, game::ArrayLiteral({}));
    SetGlobal(fg_extra_array_B, game::ArrayLiteral({Text("=sword00")}));
    SetGlobal(fg_extra_array_C, game::ArrayLiteral({}));
    SetGlobal(fg_extra_equip_B, Real(0));
    SetGlobal(fg_extra_equip_C, Real(-1));
    SetGlobal(fg_extra_round_D, Real(0));
    SetGlobal(fg_extra_round_E, Real(0));
    SetGlobal(fg_sword_list_txt, Text(""));
    SetGlobal(fg_bow_list_txt, Text(""));
    SetGlobal(fg_attribute, Real(0));
    SetGlobal(mapchange_pos, Real(0));
    for (int32_t k = 0; k < kSaveEntries; ++k)
        SetGlobal(save_temp, Real(0), k);
}

void TakeConfirmPress() {
    SetOf(obj_input_task, button05_count, Real(2));
}

void SetColour(Ev& e, double colour) {
    e.call(fn_draw_set_colour, colour);
}

void SetAlpha(Ev& e, double alpha) {
    e.call(fn_draw_set_alpha, alpha);
}

void FillRect(Ev& e, double x1, double y1, double x2, double y2) {
    e.call(fn_draw_rectangle, x1, y1, x2, y2, 0);
}

void DrawCover(Ev& e, double strength) {
    const double a = strength < 0 ? 0 : strength > 1 ? 1 : strength;
    if (!game::scripts::Gt(a, 0)) return;
    SetAlpha(e, a);
    SetColour(e, kBlack);
    FillRect(e, -1, -1, 642, 362);
    SetColour(e, kWhite);
    SetAlpha(e, 1);
}

} // namespace game::frontend
