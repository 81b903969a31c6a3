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

namespace fe_ending_roll {

using namespace game::scripts;
using namespace game::frontend;
using namespace game::frontend::ending;

constexpr double kHold = 300;
constexpr double kRevealSpeed = 0.2, kRevealSpeedChina = 0.09;
constexpr double kLineSpacing = 32;
// The music manager's request to fade the music out slowly and stop it.
constexpr const char* kMusicSlowFade = "0";

game::Var er_staff_txt("staff_txt"), er_read_line("read_line"), er_text_line("text_line"), er_str_count("str_count"),
    er_text_end("text_end"), er_end_interval("end_interval"), er_text_alpha("text_alpha"), er_x_span("x_span");

int32_t LineCount(CInstance* self) {
    return game::ArrayLength(Get(self, er_staff_txt));
}
ScriptValue Line(CInstance* self, int32_t i) {
    return Get(self, er_staff_txt, i);
}
ScriptValue Left(CInstance* self, CInstance* other, const ScriptValue& text, double count) {
    return game::RunScript(vsl_Script_string_left, self, other, text, Real(count));
}
double Length(CInstance* self, CInstance* other, const ScriptValue& text) {
    return Num(Call(self, other, fn_string_length, text));
}

// Reads the next block: its lines end before the "##" line (or the end of
// the file); past the last block the music fades and the roll rests.
void ReadBlock(CInstance* self, CInstance* other) {
    Put(self, er_text_line, 0);
    const int32_t count = LineCount(self);
    if (Lt(N(self, er_read_line), count)) {
        for (int32_t k = 0; k < count; ++k) {
            const int32_t at = static_cast<int32_t>(N(self, er_read_line));
            if (at >= count) break;
            if (Equal(Left(self, other, Line(self, at), 2), Text("##"))) break;
            Put(self, er_read_line, at + 1);
            Put(self, er_text_line, N(self, er_text_line) + 1);
        }
        // Nothing to reveal: the block stands as an empty pause.
        if (Eq(N(self, er_text_line), 0)) Put(self, er_text_end, 1);
    } else {
        SetGlobal(fg_music_play, Text(kMusicSlowFade));
    }
    Put(self, ed_read_on, 0);
}

// The revealed block holds, fades, and hands over to the next.
void HoldAndFade(CInstance* self) {
    if (Lt(N(self, er_end_interval), kHold)) {
        Put(self, er_end_interval, N(self, er_end_interval) + 1);
    } else if (Gt(N(self, er_text_alpha), 0)) {
        Put(self, er_text_alpha, N(self, er_text_alpha) - 0.01);
    } else {
        Put(self, er_text_end, 0);
        Put(self, er_str_count, 0);
        Put(self, ed_read_on, 1);
        Put(self, er_text_alpha, 1);
        Put(self, er_read_line, N(self, er_read_line) + 1);
        Put(self, er_end_interval, 0);
    }
}

} // namespace fe_ending_roll

namespace game::frontend::ending {

void LoadRoll(CInstance* self, CInstance* other) {
    using namespace fe_ending_roll;
    for (const game::Var* v : {&ed_read_on, &er_read_line, &er_text_line, &er_str_count, &er_text_end,
                               &er_end_interval})
        Put(self, *v, 0);
    Put(self, er_text_alpha, 1);
    Put(self, er_x_span, 128);
    Set(self, er_staff_txt, game::ArrayLiteral({}));
    const char* name = Truthy(GetGlobal(fg_steam_china)) ? "data/staff_c.txt" : "data/staff.txt";
    const ScriptValue file = Call(self, other, ff_file_text_open_read, Text(name));
    // A file that could not be opened leaves the roll empty.
    if (Lt(Num(file), 0)) return;
    while (!Truthy(Call(self, other, ff_file_text_eof, file))) {
        Set(self, er_staff_txt, Call(self, other, ff_file_text_read_string, file), LineCount(self));
        Call(self, other, ff_file_text_readln, file);
    }
    Call(self, other, ff_file_text_close, file);
}

void RollStep(CInstance* self, CInstance* other) {
    using namespace fe_ending_roll;
    if (Truthy(Get(self, ed_read_on))) ReadBlock(self, other);
    Put(self, er_str_count,
        N(self, er_str_count) + (Truthy(GetGlobal(fg_steam_china)) ? kRevealSpeedChina : kRevealSpeed));
    if (Truthy(Get(self, er_text_end))) HoldAndFade(self);
}

void DrawRoll(CInstance* self, CInstance* other) {
    using namespace fe_ending_roll;
    Call(self, other, ff_draw_set_font, GetGlobal(fg_font7));
    Call(self, other, ff_draw_set_halign, Real(0));
    SetAlpha(self, other, N(self, er_text_alpha));
    if (Eq(N(self, ed_ending_pattern), 0) && Truthy(Get(self, ed_text_on))) {
        const int32_t n = static_cast<int32_t>(N(self, er_text_line));
        const int32_t first = static_cast<int32_t>(N(self, er_read_line)) - n;
        const double x = N(self, bv_x), y = N(self, bv_y);
        double shown = 0;
        for (int32_t i = 0; i < n; ++i) {
            const ScriptValue s = Line(self, first + i);
            const double w = Num(Call(self, other, ff_string_width, s));
            const double count = N(self, er_str_count);
            Call(self, other, ff_draw_text, Real(x + N(self, er_x_span) - w / 2),
                 Real(y + 32 + 180 - (n * kLineSpacing) / 2 + kLineSpacing * i), Left(self, other, s, count - shown));
            shown += Length(self, other, s);
            if (i >= n - 1 && Ge(count - shown, Length(self, other, s))) Put(self, er_text_end, 1);
        }
    }
    SetAlpha(self, other, 1);
}

} // namespace game::frontend::ending
