// The cells and helpers of the message and text objects (see text_cells.h),
// and the placeholder glyphs that the message window and the tutorial
// panel both draw.
#include "game/text/text_cells.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/input/glyphs.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::text {

using namespace vsl;
using game::scripts::Num;

game::Var txg_txt("txt"), txg_inst_b("inst_b"), txg_language("language"), txg_steam_china("steam_china"),
    txg_font0x("font0x"), txg_font5x("font5x"), txg_txtsystem("txtsystem");
game::Var txg_sound("sound"), txg_vsync("vsync"), txg_screen_num("screen_num"), txg_vibrate("vibrate"),
    txg_manual("manual"), txg_save_temp("save_temp"), txg_music_play("music_play"),
    txg_savenumber("savenumber");

game::Var txi_outpause("outpause"), txi_outpause_count("outpause_count"),
    txi_systembutton05_count("systembutton05_count"), txi_systembutton04("systembutton04"),
    txi_xinput("xinput"), txi_pnx("pnx"), txi_button("button"), txi_key("key"), txi_keychar("keychar"),
    txi_extra_font("extra_font"), txi_ignore_A("ignore_A"), txi_v_button_left("v_button_left"),
    txi_v_button_right("v_button_right");

game::Var tb_leftcolor("leftcolor"), tb_rightcolor("rightcolor"), tb_color_count("color_count"),
    tb_messagewindow_xscale("messagewindow_xscale"), tb_messagewindow_yscale("messagewindow_yscale"),
    tb_messagewindow_hpos("messagewindow_hpos"), tb_messagewindow_count("messagewindow_count"),
    tb_texton("texton"), tb_testclose("testclose"), tb_stringserial_H("stringserial_H"),
    tb_readnumber("readnumber"), tb_facenumber("facenumber"), tb_facename("facename"),
    tb_facedown("facedown"), tb_string_char_count("string_char_count"),
    tb_string_char_sound("string_char_sound"), tb_view_string("view_string"), tb_name_string("name_string"),
    tb_face_scale("face_scale"), tb_face_temp("face_temp"), tb_object_temp("object_temp"),
    tb_object_x("object_x"), tb_object_y("object_y"), tb_pos_mode("pos_mode"), tb_windowxsize("windowxsize"),
    tb_windowysize("windowysize"), tb_dxttemp("dxttemp"), tb_smoothxsize("smoothxsize"),
    tb_smoothysize("smoothysize"), tb_window_rot("window_rot"), tb_window_rotsize("window_rotsize"),
    tb_window_xshift("window_xshift"), tb_undershift("undershift"), tb_readtext("readtext"),
    tb_window_format("window_format"), tb_format_temp("format_temp"), tb_name_temp("name_temp"),
    tb_down_mode("down_mode"), tb_xpos("xpos"), tb_ypos("ypos"), tb_windowxsize_temp("windowxsize_temp"),
    tb_error_end("error_end"), tb_message_type("message_type"), tb_test_text("test_text"),
    tb_out_end("out_end"), tb_skip_on("skip_on"), tb_total_font_alpha("total_font_alpha"),
    tb_alpha_speed("alpha_speed"), tb_emoji_array("emoji_array"),
    tb_message_tutorial_color("message_tutorial_color");

game::Var txo_xx("xx"), txo_yy("yy"), txo_tap_count("tap_count"), txo_player_dir("player_dir"),
    txo_ivent_action("ivent_action");

game::Builtin tf_string_char_at("string_char_at"), tf_string_replace_all("string_replace_all"),
    tf_string_replace("string_replace"), tf_string_count("string_count"), tf_string_width("string_width"),
    tf_string_height("string_height"), tf_draw_set_font("draw_set_font"),
    tf_draw_set_halign("draw_set_halign"), tf_draw_set_colour("draw_set_colour"),
    tf_draw_set_alpha("draw_set_alpha"), tf_draw_text_transformed("draw_text_transformed"),
    tf_draw_text_ext_transformed("draw_text_ext_transformed"),
    tf_draw_rectangle_colour("draw_rectangle_colour"), tf_gpu_set_blendmode("gpu_set_blendmode"),
    tf_ini_open("ini_open"), tf_ini_close("ini_close"), tf_ini_write_real("ini_write_real"),
    tf_ini_write_string("ini_write_string"), tf_ini_read_real("ini_read_real"),
    tf_ini_read_string("ini_read_string"), tf_event_inherited("event_inherited"), tf_draw_self("draw_self");

const char* const kActionTokens[kActionTokenCount] = {"[Sword_attack]", "[Jump]",          "[Skill]",
                                                      "[Bow_attack]",   "[Pause]",         "[Confirm]",
                                                      "[Cancel]",       "[Dash_backward]", "[Change]"};
const char* const kIconTokens[kIconTokenCount] = {
    "[#question]", "[#exclamation]", "[#surprise]", "[#silence]", "[#angry]", "[#note]", "[#heart]"};
const char* const kPlaceholders = "①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ";

namespace {

constexpr int32_t kTextIconSprite = 470;

} // namespace

std::string TxtString(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

int32_t TxtLength(Ev& e, const ScriptValue& text) {
    return static_cast<int32_t>(Num(Call(e.self, e.self, game::scripts::fn_string_length, text)));
}

ScriptValue TxtCopy(Ev& e, const ScriptValue& text, int32_t from, int32_t count) {
    return Call(e.self, e.self, game::scripts::fn_string_copy, text, Real(from), Real(count));
}

ScriptValue TxtLeft(Ev& e, const ScriptValue& text, int32_t count) {
    if (count <= 0) return Text("");
    return TxtCopy(e, text, 1, count);
}

ScriptValue TxtTableLine(int32_t index) {
    if (index < 0 || index >= TxtTableLength()) return Text("");
    return GetGlobal(txg_txt, index);
}

int32_t TxtTableLength() {
    return game::ArrayLength(GetGlobal(txg_txt));
}

void TxtViewCorner(Ev& e, double& x, double& y) {
    x = y = 0;
    if (!game::scripts::Exists(e.self, obj_gauge)) return;
    x = e.of(obj_gauge)[txo_xx];
    y = e.of(obj_gauge)[txo_yy];
}

void TxtDrawKeyGlyph(Ev& e, const ScriptValue& code, const ScriptValue& character, double x, double y) {
    // The input manager's tables, drawn as the caller.
    CInstance* task = e.self;
    CInstance* caller = e.other;
    for (CWith with(task, caller, obj_input_task); with.Next();) {
        glyphs::DrawKeyGlyph(e.self, e.other, task, code, character, x, y);
        break;
    }
}

void TxtDrawPlaceholder(Ev& e, int32_t j, double x, double y) {
    if (j >= 20) {
        e.call(game::scripts::fn_draw_sprite, kTextIconSprite, j - 20, x, y);
        return;
    }
    if (double(e.of(obj_input_task)[txi_xinput]) < 0) {
        // The keyboard binds actions 0..8 only; further places show nothing.
        if (j >= kActionTokenCount) return;
        TxtDrawKeyGlyph(e, e.of(obj_input_task)[txi_key][j + 4], e.of(obj_input_task)[txi_keychar][j + 4], x,
                        y);
        return;
    }
    const ScriptValue sprite = e.of(obj_input_task)[txi_extra_font];
    if (game::scripts::Eq(Num(sprite), -1)) return;
    e.call(game::scripts::fn_draw_sprite, sprite, j, x, y);
}

} // namespace game::text
