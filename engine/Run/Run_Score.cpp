// The high-score table and its built-ins. The window that once showed the
// table is not offered here: its look settings are kept and nothing reads
// them.
#include "engine/Run/Run_Score.h"

#include <cstdio>
#include <cstring>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/IO/IO_Window.h"
#include "engine/Runner/Caption.h"
#include "engine/Support/LoadSave.h"
#include "engine/Variable/Variable_BuiltIn.h"

namespace highscore {

struct Entry {
    std::string name;
    bool hasName = false;
    int32_t score = 0;
};

Entry g_Table[kHighscorePlaces];
bool g_Changed = false;

HighscoreLook DefaultLook() {
    return HighscoreLook{"Top Ten Players", "<nobody>", "press <Escape> to close", -1, true, 0xF0FBFF, 255, 0,
                         "Times New Roman", 12};
}
HighscoreLook g_Look = DefaultLook();

const char kMagic[4] = {'H', 'I', 'S', 'C'};
const char* const kFileName = "hiscore.dat";

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A little-endian reader that never moves past its end.
class Reader {
public:
    Reader(const std::string& bytes, size_t end) : m_bytes(bytes), m_end(end) {}
    bool U32(uint32_t& v) {
        if (m_end - m_pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool Take(size_t n, std::string& out) {
        if (m_end - m_pos < n) return false;
        out.assign(m_bytes, m_pos, n);
        m_pos += n;
        return true;
    }
    bool Skip(size_t n) {
        if (m_end - m_pos < n) return false;
        m_pos += n;
        return true;
    }
    void Seek(size_t pos) { m_pos = pos; }

private:
    const std::string& m_bytes;
    size_t m_end;
    size_t m_pos = 0;
};

bool ValidPlace(int32_t place) {
    return place >= 1 && place <= kHighscorePlaces;
}

} // namespace highscore

void Highscore_Clear() {
    using namespace highscore;
    for (Entry& e : g_Table) {
        e.name = g_Look.nobody;
        e.hasName = true;
        e.score = 0;
    }
}

void Highscore_Add(const char* name, int32_t score) {
    using namespace highscore;
    int place = 0;
    while (place < kHighscorePlaces && g_Table[place].score >= score)
        ++place;
    if (place == kHighscorePlaces) return;
    for (int i = kHighscorePlaces - 1; i > place; --i)
        g_Table[i] = g_Table[i - 1];
    g_Table[place].name = name ? name : "";
    g_Table[place].hasName = name != nullptr;
    g_Table[place].score = score;
    g_Changed = true;
}

int32_t Highscore_Value(int32_t place) {
    using namespace highscore;
    return ValidPlace(place) ? g_Table[place - 1].score : 0;
}

std::string Highscore_Name(int32_t place) {
    using namespace highscore;
    return ValidPlace(place) ? g_Table[place - 1].name : std::string();
}

bool Highscore_Changed() {
    using namespace highscore;
    return g_Changed;
}

std::string Highscore_Serialise() {
    using namespace highscore;
    std::string out(kMagic, 4);
    PutU32(out, 0);
    // An entry without a name is a length of 0 and its own score: written
    // as 0, a nameless entry's score would be lost at the next save and
    // the table would fall out of order. The reader takes the score after
    // any length, so it survives a round trip.
    for (const Entry& e : g_Table) {
        PutU32(out, static_cast<uint32_t>(e.name.size()));
        out += e.name;
        while (out.size() % 4 != 0)
            out.push_back(static_cast<char>(0xF0));
        PutU32(out, static_cast<uint32_t>(e.score));
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<char>((total >> (8 * i)) & 0xFF);
    return out;
}

bool Highscore_Parse(const std::string& bytes) {
    using namespace highscore;
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
    Reader header(bytes, bytes.size());
    uint32_t total = 0;
    header.Skip(4);
    header.U32(total);
    if (total > bytes.size()) return false;
    // The records end where the stored length says (never past the bytes
    // read); a record that does not fit ends the reading, and it and the
    // places after it keep what they had.
    Reader in(bytes, total < 8 ? 8 : total);
    in.Seek(8);
    for (Entry& e : g_Table) {
        uint32_t length = 0;
        if (!in.U32(length) || length > kHighscoreMaxNameLength) break;
        Entry read;
        if (length > 0) {
            if (!in.Take(length, read.name) || !in.Skip((4 - length % 4) % 4)) break;
            read.hasName = true;
        }
        uint32_t score = 0;
        if (!in.U32(score)) break;
        read.score = static_cast<int32_t>(score);
        e = std::move(read);
    }
    return true;
}

void Highscore_ReadFile(const char* path) {
    using namespace highscore;
    std::string bytes;
    if (path != nullptr && LoadSave_ReadFileUTF8(path, bytes)) Highscore_Parse(bytes);
    g_Changed = false;
}

bool Highscore_WriteFile(const char* path) {
    using namespace highscore;
    if (path == nullptr || *path == '\0') return false;
    File_CreateDirectoryForPath(path);
    const std::string bytes = Highscore_Serialise();
    // A write that fails is told by the file layer, naming the file and
    // the reason; the table says nothing more.
    const bool written = LoadSave_WriteFileUTF8(path, bytes.data(), bytes.size());
    g_Changed = false;
    return written;
}

void Highscore_Load() {
    using namespace highscore;
    std::string path;
    LoadSave_SavePath(path, kFileName);
    if (!path.empty()) Highscore_ReadFile(path.c_str());
}

void Highscore_Save() {
    using namespace highscore;
    if (!g_Changed) return;
    std::string path;
    LoadSave_SavePath(path, kFileName);
    if (path.empty()) {
        g_Changed = false;
        return;
    }
    Highscore_WriteFile(path.c_str());
}

const HighscoreLook& Highscore_Look() {
    using namespace highscore;
    return g_Look;
}

void Highscore_Reset() {
    using namespace highscore;
    g_Look = DefaultLook();
    Highscore_Clear();
    g_Changed = false;
}

// The corners are used as the game gives them; only the step between the
// lines is whole, the height's integer division by the places, its corners
// held inside the range of pixels (a script may give any number, or NaN).
void Highscore_Draw(float x1, float y1, float x2, float y2) {
    using namespace highscore;
    const int64_t height = static_cast<int64_t>(Real_TruncToInt32Clamped(y2)) - Real_TruncToInt32Clamped(y1);
    const int32_t step = static_cast<int32_t>(height / kHighscorePlaces);
    float y = y1;
    char score[16];
    for (const Entry& e : g_Table) {
        Text_Draw(x1, y, e.name.c_str(), -1, -1);
        std::snprintf(score, sizeof score, "%d", e.score);
        Text_Draw(x2 - static_cast<float>(Text_Width(score, -1, -1)), y, score, -1, -1);
        y += static_cast<float>(step);
    }
}

namespace highscore {

void Real(ScriptValue& result, double v) {
    ScriptValue_SetReal(&result, v);
}

KK_BUILTIN(F_HighscoreAdd) {
    BuiltinArgs<2> a(argc, args);
    TextArg name(a, 0);
    Highscore_Add(name, Arg_GetInt32(a, 1));
}
KK_BUILTIN(F_HighscoreAddCurrent) {
    Highscore_Add("DEFAULT", g_GameState.score);
    IO_Clear();
}
KK_BUILTIN(F_HighscoreClear) {
    Highscore_Clear();
}
KK_BUILTIN(F_HighscoreValue) {
    BuiltinArgs<1> a(argc, args);
    Real(result, Highscore_Value(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_HighscoreName) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetString(&result, Highscore_Name(Arg_GetInt32(a, 0)).c_str());
}
KK_BUILTIN(F_DrawHighscore) {
    BuiltinArgs<4> a(argc, args);
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const float v0 = Arg_GetFloat(a, 0);
    const float v1 = Arg_GetFloat(a, 1);
    const float v2 = Arg_GetFloat(a, 2);
    const float v3 = Arg_GetFloat(a, 3);
    Highscore_Draw(v0, v1, v2, v3);
}
KK_BUILTIN(F_HighscoreShow) {
    IO_Clear();
}
KK_BUILTIN(F_HighscoreShowExt) {
    BuiltinArgs<7> a(argc, args);
    g_Look.background = Arg_GetInt32(a, 1);
    g_Look.border = Arg_GetBool(a, 2);
    g_Look.newColour = Arg_GetInt32(a, 3);
    g_Look.otherColour = Arg_GetInt32(a, 4);
    g_Look.fontName = TextArg(a, 5).c_str();
    g_Look.fontSize = Arg_GetInt32(a, 6);
    IO_Clear();
}
KK_BUILTIN(F_HighscoreSetBackground) {
    BuiltinArgs<1> a(argc, args);
    g_Look.background = Arg_GetInt32(a, 0);
}
KK_BUILTIN(F_HighscoreSetBorder) {
    BuiltinArgs<1> a(argc, args);
    g_Look.border = Arg_GetBool(a, 0);
}
KK_BUILTIN(F_HighscoreSetColors) {
    BuiltinArgs<3> a(argc, args);
    g_Look.backColour = Arg_GetInt32(a, 0);
    g_Look.newColour = Arg_GetInt32(a, 1);
    g_Look.otherColour = Arg_GetInt32(a, 2);
}
KK_BUILTIN(F_HighscoreSetFont) {
    BuiltinArgs<3> a(argc, args);
    if (a[0].Kind() != VALUE_STRING) return;
    g_Look.fontName = Arg_GetString(a, 0);
    g_Look.fontSize = Arg_GetInt32(a, 1);
}
KK_BUILTIN(F_HighscoreSetStrings) {
    BuiltinArgs<3> a(argc, args);
    g_Look.caption = TextArg(a, 0).c_str();
    g_Look.nobody = TextArg(a, 1).c_str();
    g_Look.escape = TextArg(a, 2).c_str();
}

struct BuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};

} // namespace highscore

void HighScore_RegisterBuiltins() {
    using namespace highscore;
    static const BuiltinEntry kEntries[] = {
        {"highscore_add", F_HighscoreAdd, 2},
        {"highscore_add_current", F_HighscoreAddCurrent, 0},
        {"highscore_clear", F_HighscoreClear, 0},
        {"highscore_value", F_HighscoreValue, 1},
        {"highscore_name", F_HighscoreName, 1},
        {"draw_highscore", F_DrawHighscore, 4},
        {"highscore_show", F_HighscoreShow, 1},
        {"highscore_show_ext", F_HighscoreShowExt, 7},
        {"highscore_set_background", F_HighscoreSetBackground, 1},
        {"highscore_set_border", F_HighscoreSetBorder, 1},
        {"highscore_set_colors", F_HighscoreSetColors, 3},
        {"highscore_set_font", F_HighscoreSetFont, 3},
        {"highscore_set_strings", F_HighscoreSetStrings, 3},
    };
    for (const BuiltinEntry& e : kEntries)
        Builtin_Register(e.name, e.callback, e.count);
}

void HighScoreFamily_Register() {
    using namespace highscore;
    HighScore_RegisterBuiltins();
    Highscore_Load();
}
