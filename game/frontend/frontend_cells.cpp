// The front end's cells and helpers (see frontend_cells.h).
#include "game/frontend/frontend_cells.h"

#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::frontend {

using namespace vsl;

game::Var fg_steam_china("steam_china"), fg_sound("sound"), fg_music_play("music_play"),
    fg_notsave("notsave"), fg_notsave2("notsave2"), fg_config("config"), fg_font7("font7"),
    fg_font0x("font0x"), fg_exp_list("exp_list"), fg_ex_mode("ex_mode"), fg_savenumber("savenumber"),
    fg_save_temp("save_temp"), fg_mapchange_pos("mapchange_pos");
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

game::Var fi_button_up_count("button_up_count"), fi_button_down_count("button_down_count"),
    fi_button_left_count("button_left_count"), fi_button_right_count("button_right_count"),
    fi_button05("button05"), fi_button05_count("button05_count"),
    fi_systembutton05_count("systembutton05_count"), fi_configcount("configcount"), fi_xinput("xinput"),
    fi_key("key"), fi_keychar("keychar"), fi_button("button"), fi_pnx("pnx"), fi_extra_font("extra_font");
game::Var fa_not_loop("not_loop");
game::Var fo_destroy("destroy");

game::Builtin ff_event_inherited("event_inherited"), ff_room_goto("room_goto"),
    ff_room_goto_previous("room_goto_previous"), ff_game_end("game_end"),
    ff_audio_sound_gain("audio_sound_gain"), ff_audio_master_gain("audio_master_gain"),
    ff_draw_set_alpha("draw_set_alpha"), ff_draw_set_colour("draw_set_colour"),
    ff_draw_set_font("draw_set_font"), ff_draw_set_halign("draw_set_halign"),
    ff_draw_rectangle("draw_rectangle"), ff_draw_sprite_part("draw_sprite_part"), ff_draw_self("draw_self"),
    ff_draw_text("draw_text"), ff_draw_text_transformed("draw_text_transformed"),
    ff_string_width("string_width"), ff_file_exists("file_exists"), ff_file_delete("file_delete"),
    ff_file_text_open_read("file_text_open_read"), ff_file_text_eof("file_text_eof"),
    ff_file_text_read_string("file_text_read_string"), ff_file_text_readln("file_text_readln"),
    ff_file_text_close("file_text_close"), ff_ini_open("ini_open"),
    ff_ini_section_exists("ini_section_exists"), ff_ini_read_real("ini_read_real"), ff_ini_close("ini_close"),
    ff_layer_background_get_id("layer_background_get_id"),
    ff_layer_background_change("layer_background_change"), ff_layer_get_id("layer_get_id"),
    ff_layer_x("layer_x"), ff_layer_y("layer_y"), ff_layer_set_visible("layer_set_visible"),
    ff_tilemap_x("tilemap_x"), ff_camera_set_view_pos("camera_set_view_pos"), ff_room_exists("room_exists");

bool IsText(const ScriptValue& v, const char* text) {
    return v.Kind() == VALUE_STRING && Equal(v, Text(text));
}

void Inherited(Ev& e) {
    e.call(ff_event_inherited);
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
    SetGlobal(fg_mapchange_pos, Real(0));
    for (int32_t k = 0; k < kSaveEntries; ++k)
        SetGlobal(fg_save_temp, Real(0), k);
}

void TakeConfirmPress() {
    SetOf(obj_input_task, fi_button05_count, Real(2));
}

void SetColour(Ev& e, double colour) {
    e.call(ff_draw_set_colour, colour);
}

void SetAlpha(Ev& e, double alpha) {
    e.call(ff_draw_set_alpha, alpha);
}

void FillRect(Ev& e, double x1, double y1, double x2, double y2) {
    e.call(ff_draw_rectangle, x1, y1, x2, y2, 0);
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
