// The message markup: header lines ("$" + portrait + name, an optional "+"
// with the layout kind, then "#" and the speaker's object or "#pos," and a
// fixed room position), the speaker's name from the "&&namelist" list, and
// text lines whose action and icon tokens become single placeholder
// characters (each drawn as a 26-pixel glyph).
//
// Must stay true: a text line is measured as written, before its tokens
// are replaced, so its width does not depend on the input device.
#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;
using namespace game::text;
using game::scripts::Num;
using game::scripts::NumSelf;

namespace {

constexpr int32_t kMarkupMeasuredPieces = 10;
constexpr double kMarkupGlyphWidth = 26;

ScriptValue MarkupRound(CInstance* self, const ScriptValue& text) {
    return Call(self, self, game::scripts::fn_round, text);
}

ScriptValue MarkupRight(CInstance* self, const ScriptValue& text, int32_t count) {
    return game::RunScript(vsl_Script_string_right, self, self, text, Real(count));
}

double MarkupPos(CInstance* self, const char* what, const ScriptValue& text) {
    return Num(Call(self, self, game::scripts::fn_string_pos, Text(what), text));
}

// The placeholder character number i (0..29).
ScriptValue MarkupPlaceholder(CInstance* self, int32_t i) {
    return Call(self, self, tf_string_char_at, Text(kPlaceholders), Real(i + 1));
}

// The width of one display line as drawn at half size, tokens at 26 each.
double MarkupPieceWidth(CInstance* self, CInstance* other, ScriptValue piece) {
    double count = 0;
    const auto strip = [&](const ScriptValue& token) {
        count += Num(Call(self, other, tf_string_count, token, piece));
        piece = Call(self, other, tf_string_replace_all, piece, token, Text(""));
    };
    for (int32_t i = 0; i < kActionTokenCount; ++i)
        strip(GetGlobal(txg_inst_b, i));
    for (int32_t i = 0; i < kIconTokenCount; ++i)
        strip(Get(self, tb_emoji_array, i));
    return Num(Call(self, other, tf_string_width, piece)) / 2 + kMarkupGlyphWidth * count;
}

} // namespace

namespace game::text {

bool Textbox_ReadHeader(CInstance* self, CInstance* other, const ScriptValue& line) {
    const ScriptValue code = MarkupRight(self, game::RunScript(vsl_Script_string_left, self, other, line, Real(5)), 4);
    if (MarkupPos(self, "#pos,", line) != 0) {
        Set(self, tb_pos_mode, Real(1));
        const ScriptValue tail = MarkupRight(self, line, 11);
        double ox = 0, oy = 0;
        TxtViewCorner(self, ox, oy);
        Set(self, tb_object_x, Real(Num(MarkupRound(self, TxtLeft(self, tail, 5))) - ox));
        Set(self, tb_object_y, Real(Num(MarkupRound(self, MarkupRight(self, tail, 5))) - oy));
        const std::string note = "ob_x=" + TxtString(Call(self, other, game::scripts::fn_string, Get(self, tb_object_x))) +
                                 " ob_y=" + TxtString(Call(self, other, game::scripts::fn_string, Get(self, tb_object_y)));
        game::scripts::DebugLine(self, Text(note.c_str()));
    } else {
        Set(self, tb_pos_mode, Real(0));
        const int32_t p = static_cast<int32_t>(MarkupPos(self, "#", line));
        const ScriptValue name = MarkupRight(self, line, TxtLength(self, line) - p);
        Set(self, tb_object_temp, Call(self, other, game::scripts::fn_asset_get_index, name));
        // -1 (no such asset) stands for the window itself and passes.
        if (!Truthy(Call(self, other, game::scripts::fn_instance_exists, Get(self, tb_object_temp)))) {
            Set(self, tb_error_end, Real(1));
            return false;
        }
    }
    Set(self, tb_window_format, Real(0));
    if (Num(Call(self, other, tf_string_count, Text("+"), line)) > 0) {
        const double at = MarkupPos(self, "+", line);
        Set(self, tb_window_format, MarkupRound(self, Call(self, other, tf_string_char_at, line, Real(at + 1))));
    }
    Set(self, tb_skip_on, Real(1));
    Set(self, tb_facenumber, MarkupRound(self, TxtLeft(self, code, 2)));
    Set(self, tb_name_temp, MarkupRound(self, MarkupRight(self, code, 2)));
    Set(self, tb_readnumber, Real(NumSelf(self, tb_readnumber) + 1));
    return true;
}

void Textbox_PrepareTextLine(CInstance* self, CInstance* other, const ScriptValue& line) {
    Set(self, tb_dxttemp, line);
    // Measure the first ten display lines as written.
    Call(self, other, tf_draw_set_font, GetGlobal(txg_font5x));
    double widest = 0;
    ScriptValue rest = line;
    for (int32_t i = 0; i < kMarkupMeasuredPieces; ++i) {
        const double lf = MarkupPos(self, "\n", rest);
        if (lf == 0) {
            widest = std::max(widest, MarkupPieceWidth(self, other, rest));
            break;
        }
        widest = std::max(widest, MarkupPieceWidth(self, other, TxtLeft(self, rest, static_cast<int32_t>(lf))));
        rest = TxtCopy(self, rest, static_cast<int32_t>(lf) + 1, TxtLength(self, rest));
    }
    Set(self, tb_windowxsize_temp, Real(widest));

    ScriptValue text = line;
    const auto replace = [&](const ScriptValue& token, int32_t placeholder) {
        text = Call(self, other, tf_string_replace_all, text, token, MarkupPlaceholder(self, placeholder));
    };
    const auto present = [&](const ScriptValue& token) {
        return Num(Call(self, other, game::scripts::fn_string_pos, token, text)) > 0;
    };
    if (Num(GetOf(self, obj_input_task, txi_xinput)) < 0) {
        for (int32_t i = 0; i < kActionTokenCount; ++i)
            if (present(GetGlobal(txg_inst_b, i))) replace(GetGlobal(txg_inst_b, i), i);
    } else {
        const ScriptValue table = GetOf(self, obj_input_task, txi_pnx);
        for (int32_t k = 0; k < game::ArrayLength(table); ++k)
            for (int32_t i = 0; i < kActionTokenCount; ++i)
                if (present(GetGlobal(txg_inst_b, i)) &&
                    Equal(GetOf(self, obj_input_task, txi_button, i), GetOf(self, obj_input_task, txi_pnx, k)))
                    replace(GetGlobal(txg_inst_b, i), k);
    }
    for (int32_t i = 0; i < kIconTokenCount; ++i)
        if (present(Get(self, tb_emoji_array, i))) replace(Get(self, tb_emoji_array, i), 20 + i);
    Set(self, tb_dxttemp, text);
    const int32_t len = TxtLength(self, text);
    for (int32_t j = 0; j < len; ++j)
        Set(self, tb_test_text, Call(self, other, tf_string_char_at, text, Real(j + 1)), j);
}

void Textbox_FindSpeakerName(CInstance* self, CInstance* other) {
    const double list =
        Num(game::RunScript(vsl_Script_array_find, self, other, GetGlobal(txg_txt), Text("&&namelist")));
    const int32_t at = static_cast<int32_t>(std::trunc(list + 1 + NumSelf(self, tb_facename)));
    Set(self, tb_name_string, GetGlobal(txg_txt, at));
}

} // namespace game::text
