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

game::Var txt("txt"), inst_b("inst_b"), language("language"), steam_china("steam_china"), font0x("font0x"),
    font5x("font5x"), txtsystem("txtsystem");
game::Var sound("sound"), vsync("vsync"), screen_num("screen_num"), vibrate("vibrate"), manual("manual"),
    save_temp("save_temp"), music_play("music_play"), savenumber("savenumber");

game::Var outpause("outpause"), outpause_count("outpause_count"),
    systembutton05_count("systembutton05_count"), systembutton04("systembutton04"), xinput("xinput"),
    pnx("pnx"), button("button"), key("key"), keychar("keychar"), extra_font("extra_font"),
    ignore_A("ignore_A"), v_button_left("v_button_left"), v_button_right("v_button_right");

game::Var leftcolor("leftcolor"), rightcolor("rightcolor"), color_count("color_count"),
    messagewindow_xscale("messagewindow_xscale"), messagewindow_yscale("messagewindow_yscale"),
    messagewindow_hpos("messagewindow_hpos"), messagewindow_count("messagewindow_count"), texton("texton"),
    testclose("testclose"), stringserial_H("stringserial_H"), readnumber("readnumber"),
    facenumber("facenumber"), facename("facename"), facedown("facedown"),
    string_char_count("string_char_count"), string_char_sound("string_char_sound"),
    view_string("view_string"), name_string("name_string"), face_scale("face_scale"), face_temp("face_temp"),
    object_temp("object_temp"), object_x("object_x"), object_y("object_y"), pos_mode("pos_mode"),
    windowxsize("windowxsize"), windowysize("windowysize"), dxttemp("dxttemp"), smoothxsize("smoothxsize"),
    smoothysize("smoothysize"), window_rot("window_rot"), window_rotsize("window_rotsize"),
    window_xshift("window_xshift"), undershift("undershift"), readtext("readtext"),
    window_format("window_format"), format_temp("format_temp"), name_temp("name_temp"),
    down_mode("down_mode"), xpos("xpos"), ypos("ypos"), windowxsize_temp("windowxsize_temp"),
    error_end("error_end"), message_type("message_type"), test_text("test_text"), out_end("out_end"),
    skip_on("skip_on"), total_font_alpha("total_font_alpha"), alpha_speed("alpha_speed"),
    emoji_array("emoji_array"), message_tutorial_color("message_tutorial_color");

game::Var xx("xx"), yy("yy"), tap_count("tap_count"), player_dir("player_dir"), ivent_action("ivent_action");

game::Builtin fn_string_char_at("string_char_at"), fn_string_replace_all("string_replace_all"),
    fn_string_replace("string_replace"), fn_string_count("string_count"), fn_string_width("string_width"),
    fn_string_height("string_height"), fn_draw_set_font("draw_set_font"),
    fn_draw_set_halign("draw_set_halign"), fn_draw_set_colour("draw_set_colour"),
    fn_draw_set_alpha("draw_set_alpha"), fn_draw_text_transformed("draw_text_transformed"),
    fn_draw_text_ext_transformed("draw_text_ext_transformed"),
    fn_draw_rectangle_colour("draw_rectangle_colour"), fn_gpu_set_blendmode("gpu_set_blendmode"),
    fn_ini_open("ini_open"), fn_ini_close("ini_close"), fn_ini_write_real("ini_write_real"),
    fn_ini_write_string("ini_write_string"), fn_ini_read_real("ini_read_real"),
    fn_ini_read_string("ini_read_string"), fn_event_inherited("event_inherited"), fn_draw_self("draw_self");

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
    return GetGlobal(txt, index);
}

int32_t TxtTableLength() {
    return game::ArrayLength(GetGlobal(txt));
}

void TxtViewCorner(Ev& e, double& x, double& y) {
    x = y = 0;
    if (!game::scripts::Exists(e.self, obj_gauge)) return;
    x = e.of(obj_gauge)[xx];
    y = e.of(obj_gauge)[yy];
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
    if (double(e.of(obj_input_task)[xinput]) < 0) {
        // The keyboard binds actions 0..8 only; further places show nothing.
        if (j >= kActionTokenCount) return;
        TxtDrawKeyGlyph(e, e.of(obj_input_task)[key][j + 4], e.of(obj_input_task)[keychar][j + 4], x, y);
        return;
    }
    const ScriptValue sprite = e.of(obj_input_task)[extra_font];
    if (game::scripts::Eq(Num(sprite), -1)) return;
    e.call(game::scripts::fn_draw_sprite, sprite, j, x, y);
}

} // namespace game::text
