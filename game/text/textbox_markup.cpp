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

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::textbox_markup {
using namespace game::scripts;
using namespace game::text;

constexpr int32_t kMeasuredPieces = 10;
constexpr double kGlyphWidth = 26;

ScriptValue Round(Ev& e, const ScriptValue& text) {
    const Ev own(e.self, e.self); // these calls pass self as other
    return own.call(fn_round, text);
}

ScriptValue Right(Ev& e, const ScriptValue& text, int32_t count) {
    const Ev own(e.self, e.self);
    return own.script(vsl_Script_string_right, text, count);
}

double Pos(Ev& e, const char* what, const ScriptValue& text) {
    const Ev own(e.self, e.self);
    return Num(own.call(fn_string_pos, Text(what), text));
}

// The placeholder character number i (0..29).
ScriptValue Placeholder(Ev& e, int32_t i) {
    const Ev own(e.self, e.self);
    return own.call(fn_string_char_at, Text(kPlaceholders), i + 1);
}

// The width of one display line as drawn at half size, tokens at 26 each.
double PieceWidth(Ev& e, ScriptValue piece) {
    double count = 0;
    const auto strip = [&](const ScriptValue& token) {
        count += Num(e.call(fn_string_count, token, piece));
        piece = e.call(fn_string_replace_all, piece, token, "");
    };
    for (int32_t i = 0; i < kActionTokenCount; ++i)
        strip(global[inst_b][i]);
    for (int32_t i = 0; i < kIconTokenCount; ++i)
        strip(e[emoji_array][i]);
    return Num(e.call(fn_string_width, piece)) / 2 + kGlyphWidth * count;
}

} // namespace game::text::textbox_markup

namespace game::text {

bool Textbox_ReadHeader(Ev& e, const ScriptValue& line) {
    using namespace game::text::textbox_markup;
    const ScriptValue code = Right(e, e.script(vsl_Script_string_left, line, 5), 4);
    if (Pos(e, "#pos,", line) != 0) {
        e[pos_mode] = 1;
        const ScriptValue tail = Right(e, line, 11);
        double ox = 0, oy = 0;
        TxtViewCorner(e, ox, oy);
        e[object_x] = Num(Round(e, TxtLeft(e, tail, 5))) - ox;
        e[object_y] = Num(Round(e, Right(e, tail, 5))) - oy;
        const std::string note = "ob_x=" + TxtString(e.call(game::scripts::fn_string, e[object_x])) +
                                 " ob_y=" + TxtString(e.call(game::scripts::fn_string, e[object_y]));
        game::scripts::DebugLine(e, Text(note.c_str()));
    } else {
        e[pos_mode] = 0;
        const int32_t p = static_cast<int32_t>(Pos(e, "#", line));
        const ScriptValue name = Right(e, line, TxtLength(e, line) - p);
        e[object_temp] = e.call(game::scripts::fn_asset_get_index, name);
        // -1 (no such asset) stands for the window itself and passes.
        if (!e.call(game::scripts::fn_instance_exists, e[object_temp])) {
            e[error_end] = 1;
            return false;
        }
    }
    e[window_format] = 0;
    if (Num(e.call(fn_string_count, "+", line)) > 0) {
        const double at = Pos(e, "+", line);
        e[window_format] = Round(e, e.call(fn_string_char_at, line, at + 1));
    }
    e[skip_on] = 1;
    e[facenumber] = Round(e, TxtLeft(e, code, 2));
    e[name_temp] = Round(e, Right(e, code, 2));
    e[readnumber] += 1;
    return true;
}

void Textbox_PrepareTextLine(Ev& e, const ScriptValue& line) {
    using namespace game::text::textbox_markup;
    e[dxttemp] = line;
    // Measure the first ten display lines as written.
    e.call(fn_draw_set_font, global[font5x]);
    double widest = 0;
    ScriptValue rest = line;
    for (int32_t i = 0; i < kMeasuredPieces; ++i) {
        const double lf = Pos(e, "\n", rest);
        if (lf == 0) {
            widest = std::max(widest, PieceWidth(e, rest));
            break;
        }
        widest = std::max(widest, PieceWidth(e, TxtLeft(e, rest, static_cast<int32_t>(lf))));
        rest = TxtCopy(e, rest, static_cast<int32_t>(lf) + 1, TxtLength(e, rest));
    }
    e[windowxsize_temp] = widest;

    ScriptValue text = line;
    const auto replace = [&](const ScriptValue& token, int32_t placeholder) {
        text = e.call(fn_string_replace_all, text, token, Placeholder(e, placeholder));
    };
    const auto present = [&](const ScriptValue& token) {
        return Num(e.call(game::scripts::fn_string_pos, token, text)) > 0;
    };
    if (double(e.of(obj_input_task)[xinput]) < 0) {
        for (int32_t i = 0; i < kActionTokenCount; ++i)
            if (present(global[inst_b][i])) replace(global[inst_b][i], i);
    } else {
        const ScriptValue table = e.of(obj_input_task)[pnx];
        for (int32_t k = 0; k < game::ArrayLength(table); ++k)
            for (int32_t i = 0; i < kActionTokenCount; ++i)
                if (present(global[inst_b][i]) &&
                    Equal(e.of(obj_input_task)[button][i], e.of(obj_input_task)[pnx][k]))
                    replace(global[inst_b][i], k);
    }
    for (int32_t i = 0; i < kIconTokenCount; ++i)
        if (present(e[emoji_array][i])) replace(e[emoji_array][i], 20 + i);
    e[dxttemp] = text;
    const int32_t len = TxtLength(e, text);
    for (int32_t j = 0; j < len; ++j)
        e[test_text][j] = e.call(fn_string_char_at, text, j + 1);
}

void Textbox_FindSpeakerName(Ev& e) {
    using namespace game::text::textbox_markup;
    const double list = Num(e.script(vsl_Script_array_find, global[txt], "&&namelist"));
    const int32_t at = static_cast<int32_t>(std::trunc(list + 1 + e[facename]));
    e[name_string] = global[txt][at];
}

} // namespace game::text
