// The cells and helpers of the message and text objects (see text_cells.h),
// and the placeholder glyphs that the message window and the tutorial
// panel both draw.
#include "game/text/text_cells.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/input/glyphs.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::text {

using namespace vsl;
using game::scripts::Num;

// The window's Create event copies this global into message_type, where 0 draws the band and 1 the
// balloon; the second character of the key can still override it in Step.
game::Var txtsystem("txtsystem");

game::Var systembutton04("systembutton04");

// The window keeps messagewindow_xscale and messagewindow_yscale within 0 to 100, color_count
// within 0 to 255 and face_scale within 0 to 10, with 10 as full size. string_char_count grows by
// fractions, so it is truncated before it counts characters.
game::Var leftcolor("leftcolor"), rightcolor("rightcolor"), color_count("color_count"),
    messagewindow_xscale("messagewindow_xscale"), messagewindow_yscale("messagewindow_yscale"),
    messagewindow_hpos("messagewindow_hpos"), messagewindow_count("messagewindow_count"),
    testclose("testclose"), readnumber("readnumber"), facenumber("facenumber"), facename("facename"),
    facedown("facedown"), string_char_count("string_char_count"), string_char_sound("string_char_sound"),
    view_string("view_string"), name_string("name_string"), face_scale("face_scale"), face_temp("face_temp"),
    object_temp("object_temp"), object_x("object_x"), object_y("object_y"), pos_mode("pos_mode"),
    windowxsize("windowxsize"), windowysize("windowysize"), dxttemp("dxttemp"), smoothxsize("smoothxsize"),
    smoothysize("smoothysize"), window_rot("window_rot"), window_rotsize("window_rotsize"),
    window_xshift("window_xshift"), undershift("undershift"), readtext("readtext"),
    window_format("window_format"), name_temp("name_temp"), windowxsize_temp("windowxsize_temp"),
    error_end("error_end"), message_type("message_type"), test_text("test_text"), alpha_speed("alpha_speed"),
    emoji_array("emoji_array"), message_tutorial_color("message_tutorial_color");

game::Builtin fn_string_replace_all("string_replace_all"), fn_draw_rectangle_colour("draw_rectangle_colour"),
    fn_ini_write_real("ini_write_real"), fn_ini_write_string("ini_write_string"),
    fn_ini_read_string("ini_read_string");

const char* const kActionTokens[kActionTokenCount] = {"[Sword_attack]", "[Jump]",          "[Skill]",
                                                      "[Bow_attack]",   "[Pause]",         "[Confirm]",
                                                      "[Cancel]",       "[Dash_backward]", "[Change]"};
const char* const kIconTokens[kIconTokenCount] = {
    "[#question]", "[#exclamation]", "[#surprise]", "[#silence]", "[#angry]", "[#note]", "[#heart]"};
// DrawText takes the string_pos of a character in this list, less 1, as its picture number, so the
// order matters: ③ is action place 2, and ⅰ, the 21st character, is icon 20.
const char* const kPlaceholders = "①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ";

// The message icons' sprite.
namespace text_cells {
constexpr int32_t kIconSprite = 470;
} // namespace text_cells

std::string TxtString(const ScriptValue& v) {
    // Building a std::string from a null pointer is undefined, so both pointers are tested before
    // the text is read.
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

int32_t TxtLength(Ev& e, const ScriptValue& text) {
    const Ev own(e.self, e.self); // these calls pass self as other
    return static_cast<int32_t>(Num(own.call(fn_string_length, text)));
}

ScriptValue TxtCopy(Ev& e, const ScriptValue& text, int32_t from, int32_t count) {
    const Ev own(e.self, e.self);
    return own.call(fn_string_copy, text, from, count);
}

ScriptValue TxtLeft(Ev& e, const ScriptValue& text, int32_t count) {
    // Reveal asks for 0 characters at the start of a line: at 0.2 a step the count truncates to 0
    // for the first four steps.
    if (count <= 0) return Text("");
    return TxtCopy(e, text, 1, count);
}

ScriptValue TxtTableLine(int32_t index) {
    // An empty result does not tell a missing line from an empty one, so callers that look for the
    // end compare with TxtTableLength themselves.
    if (index < 0 || index >= TxtTableLength()) return Text("");
    return global[txt][index];
}

int32_t TxtTableLength() {
    return game::ArrayLength(global[txt]);
}

void TxtViewCorner(Ev& e, double& x, double& y) {
    // Both outputs are set before the early return, so a caller can subtract them without a check
    // of its own.
    x = y = 0;
    if (!game::scripts::Exists(e.self, obj_gauge)) return;
    x = e.of(obj_gauge)[xx];
    y = e.of(obj_gauge)[yy];
}

void TxtDrawKeyGlyph(Ev& e, const ScriptValue& code, const ScriptValue& character, double x, double y) {
    // The input manager's tables, drawn as the caller.
    CInstance* task = e.self;
    CInstance* caller = e.other;
    // The loop only serves to reach the input manager's instance: the break stops after the first,
    // so the glyph is drawn once, and not at all when there is no manager.
    for (CWith with(task, caller, obj_input_task); with.Next();) {
        glyphs::DrawKeyGlyph(e.self, e.other, task, code, character, x, y);
        break;
    }
}

void TxtDrawPlaceholder(Ev& e, int32_t j, double x, double y) {
    // Icons do not depend on the input device, so they are settled first; j = 22 draws frame 2 of
    // the icon sprite.
    if (j >= 20) {
        e.call(game::scripts::fn_draw_sprite, text_cells::kIconSprite, j - 20, x, y);
        return;
    }
    if (double(e.of(obj_input_task)[xinput]) < 0) {
        // The keyboard binds actions 0..8 only; further places show nothing.
        if (j >= kActionTokenCount) return;
        // The actions start at entry 4 of both key tables, so action 0 reads entry 4 and action 8
        // reads entry 12.
        TxtDrawKeyGlyph(e, e.of(obj_input_task)[key][j + 4], e.of(obj_input_task)[keychar][j + 4], x, y);
        return;
    }
    // On a pad the sheet's frame number is j itself, without the offset of 4, and all 20 places
    // can be drawn. A value of -1 means there is no sheet to draw from.
    const ScriptValue sprite = e.of(obj_input_task)[extra_font];
    if (game::scripts::Eq(Num(sprite), -1)) return;
    e.call(game::scripts::fn_draw_sprite, sprite, j, x, y);
}

} // namespace game::text
