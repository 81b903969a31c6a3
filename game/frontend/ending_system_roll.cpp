// The staff roll of the ending: the staff file ("data/staff.txt", or
// "data/staff_c.txt" in the Chinese edition) is read at the ending's start
// into a list of lines. From step 180 the roll shows it block by block (a
// block is a run of lines closed by a line that begins with "##"): the
// block is revealed letter by letter as one text, stands for 300 steps,
// fades out over 100, and the next block is read. When no line is left the
// music is asked to fade out slowly and the roll rests. It is drawn only in
// the full ending.
//
// Must stay true: the roll never reads past the end of its lines. A file
// that is missing or cannot be read gives an empty roll; a block without
// lines stands as an empty pause like any block; a last block without its
// "##" line ends at the end of the file.
#include "game/frontend/ending_system.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::ending_system_roll {

using namespace game::scripts;
using namespace game::frontend::ending;
using namespace game::frontend;

constexpr double kHold = 300;
constexpr double kRevealSpeed = 0.2, kRevealSpeedChina = 0.09;
constexpr double kLineSpacing = 32;
// The music manager's request to fade the music out slowly and stop it.
constexpr const char* kMusicSlowFade = "0";

game::Var staff_txt("staff_txt"), read_line("read_line"), text_line("text_line"), str_count("str_count"),
    text_end("text_end"), end_interval("end_interval"), text_alpha("text_alpha"), x_span("x_span");

int32_t LineCount(Ev& e) {
    return game::ArrayLength(e[staff_txt]);
}
ScriptValue Line(Ev& e, int32_t i) {
    return e[staff_txt][i];
}
ScriptValue Left(Ev& e, const ScriptValue& text, double count) {
    return e.script(vsl_Script_string_left, text, count);
}
double Length(Ev& e, const ScriptValue& text) {
    return Num(e.call(fn_string_length, text));
}

// Reads the next block: its lines end before the "##" line (or the end of
// the file); past the last block the music fades and the roll rests.
void ReadBlock(Ev& e) {
    e[text_line] = 0;
    const int32_t count = LineCount(e);
    if (Lt(e[read_line], count)) {
        for (int32_t k = 0; k < count; ++k) {
            const int32_t at = static_cast<int32_t>(e[read_line]);
            if (at >= count) break;
            if (Equal(Left(e, Line(e, at), 2), Text("##"))) break;
            e[read_line] = at + 1;
            e[text_line] += 1;
        }
        // Nothing to reveal: the block stands as an empty pause.
        if (Eq(e[text_line], 0)) e[text_end] = 1;
    } else {
        global[music_play] = Text(kMusicSlowFade);
    }
    e[read_on] = 0;
}

// The revealed block holds, fades, and hands over to the next.
void HoldAndFade(Ev& e) {
    if (Lt(e[end_interval], kHold)) {
        e[end_interval] += 1;
    } else if (Gt(e[text_alpha], 0)) {
        e[text_alpha] -= 0.01;
    } else {
        e[text_end] = 0;
        e[str_count] = 0;
        e[read_on] = 1;
        e[text_alpha] = 1;
        e[read_line] += 1;
        e[end_interval] = 0;
    }
}

} // namespace game::frontend::ending_system_roll

namespace game::frontend::ending {

void LoadRoll(Ev& e) {
    using namespace game::frontend::ending_system_roll;
    for (const game::Var* v : {&read_on, &read_line, &text_line, &str_count, &text_end, &end_interval})
        e[*v] = 0;
    e[text_alpha] = 1;
    e[x_span] = 128;
    e[staff_txt] = game::ArrayLiteral({});
    const char* name = Truthy(global[steam_china]) ? "data/staff_c.txt" : "data/staff.txt";
    const CValue file = e.call(fn_file_text_open_read, Text(name));
    // A file that could not be opened leaves the roll empty.
    if (Lt(Num(file), 0)) return;
    while (!e.call(fn_file_text_eof, file)) {
        e[staff_txt][LineCount(e)] = e.call(fn_file_text_read_string, file);
        e.call(fn_file_text_readln, file);
    }
    e.call(fn_file_text_close, file);
}

void RollStep(Ev& e) {
    using namespace game::frontend::ending_system_roll;
    if (e[read_on]) ReadBlock(e);
    e[str_count] += (Truthy(global[steam_china]) ? kRevealSpeedChina : kRevealSpeed);
    if (e[text_end]) HoldAndFade(e);
}

void DrawRoll(Ev& e) {
    using namespace game::frontend::ending_system_roll;
    e.call(fn_draw_set_font, global[font7]);
    e.call(fn_draw_set_halign, 0);
    SetAlpha(e, e[text_alpha]);
    if (Eq(e[ending_pattern], 0) && e[text_on]) {
        const int32_t n = static_cast<int32_t>(e[text_line]);
        const int32_t first = static_cast<int32_t>(e[read_line]) - n;
        const double x = e[bv_x], y = e[bv_y];
        double shown = 0;
        for (int32_t i = 0; i < n; ++i) {
            const ScriptValue s = Line(e, first + i);
            const double w = Num(e.call(fn_string_width, s));
            const double count = e[str_count];
            e.call(fn_draw_text, x + e[x_span] - w / 2,
                   y + 32 + 180 - (n * kLineSpacing) / 2 + kLineSpacing * i, Left(e, s, count - shown));
            shown += Length(e, s);
            if (i >= n - 1 && Ge(count - shown, Length(e, s))) e[text_end] = 1;
        }
    }
    SetAlpha(e, 1);
}

} // namespace game::frontend::ending
