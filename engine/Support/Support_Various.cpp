// The CSV reader and the small support functions.
#include "engine/Support/Support_Various.h"

#include "engine/Base/Console.h"
#include "engine/Function/Function_UTF8.h"
#include "engine/Support/LoadSave.h"

#include <cstring>

namespace {

// Holds the installer's pointer, not a copy, so the table must stay alive while the reader is in
// use. Until it is set, loading answers -1 and cell writes do nothing.
const CsvGridOps* g_GridOps = nullptr;

// A quote closes a field only when this holds for the character after it. Looking one ahead is
// within the text because the quote itself is not the terminator.
bool EndsField(const char* p) {
    return *p == ',' || *p == '\0';
}

} // namespace

void CSV_SetGridOps(const CsvGridOps* ops) {
    g_GridOps = ops;
}

const CsvGridOps* CSV_GetGridOps() {
    return g_GridOps;
}

int32_t CSV_LoadGrid(const char* name) {
    std::string text;
    if (!LoadSave_ReadSaveFile(name, text) && !LoadSave_ReadBundleFile(name, text)) return -1;
    if (g_GridOps == nullptr) return -1;
    // The cutting works on a terminated copy; stray NULs end the text early.
    std::vector<char> block(text.begin(), text.end());
    block.push_back('\0');
    const int32_t count = CSV_CountLines(block.data());
    const std::vector<char*> starts = CSV_SplitLines(block.data(), count);
    if (starts.empty() || starts[0] == nullptr) return -1;
    // The first line alone sets the width; extra fields of longer lines are dropped by
    // CsvGrid_SetCell, and shorter lines leave their last cells as created.
    const int32_t columns = CSV_CountFields(starts[0]);
    if (columns <= 0) return -1;
    const int32_t grid = g_GridOps->create(columns, count);
    if (grid < 0) return -1;
    if (!CSV_FillGrid(starts, grid)) {
        g_GridOps->destroy(grid);
        return -1;
    }
    return grid;
}

// Must agree with CSV_SplitLines, which gets this count as its limit. "a\r\nb" counts 2; a final
// "\n" adds an empty line, so "a\n" counts 2, while "a\r\n" counts 1.
int32_t CSV_CountLines(const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    int32_t lines = 0;
    bool crRun = false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\r') {
            // A carriage return opens a run in which further returns and line feeds count nothing,
            // so "\r\n" is one break. Line feeds outside such a run count one each.
            if (!crRun) ++lines;
            crRun = true;
        } else if (*p == '\n') {
            if (!crRun) ++lines;
        } else {
            crRun = false;
        }
    }
    if (!crRun) ++lines;
    return lines;
}

std::vector<char*> CSV_SplitLines(char* text, int32_t count) {
    std::vector<char*> starts;
    if (text == nullptr || *text == '\0' || count <= 0) return starts;
    // Places for which no line start is found stay null, and CSV_FillGrid skips those rows.
    starts.assign(static_cast<size_t>(count), nullptr);
    int32_t index = 0;
    bool atLineStart = true;
    bool afterCR = false;
    char* p = text;
    for (; *p != '\0' && index < count; ++p) {
        // True only after an ordinary character. A break moves to the next place just then, so the
        // "\n" of "\r\n" does not advance again, and neither does a blank line.
        const bool inside = !atLineStart && !afterCR;
        if (*p == '\r') {
            *p = '\0';
            if (inside)
                ++index;
            else
                atLineStart = false;
            afterCR = true;
        } else if (*p == '\n') {
            *p = '\0';
            if (inside)
                ++index;
            else
                afterCR = false;
            atLineStart = true;
        } else {
            if (atLineStart || afterCR) starts[static_cast<size_t>(index)] = p;
            atLineStart = afterCR = false;
        }
    }
    // Text ending in a break has an empty last line, which starts at the terminator itself.
    if (*p == '\0' && (atLineStart || afterCR) && index < count) starts[static_cast<size_t>(index)] = p;
    return starts;
}

// The fields are the commas outside quotes plus one: a,"b,c",d has three. An empty line has one
// field.
int32_t CSV_CountFields(const char* line) {
    if (line == nullptr) return 0;
    int32_t fields = 1;
    bool inQuotes = false;
    bool fieldStart = true;
    for (const char* p = line; *p != '\0'; ++p) {
        if (*p == ',' && !inQuotes) {
            ++fields;
            fieldStart = true;
            continue;
        }
        if (*p == '"') {
            // A quote inside a quoted field that is not followed by a comma or the end belongs to
            // the text and leaves the quoting open.
            if (inQuotes && EndsField(p + 1))
                inQuotes = false;
            else if (!inQuotes && fieldStart)
                inQuotes = true;
        }
        fieldStart = false;
    }
    return fields;
}

// The quote rules match those of CSV_CountFields; changing one alone would shift cells against the
// counted width.
bool CSV_FillGrid(const std::vector<char*>& starts, int32_t grid) {
    if (g_GridOps == nullptr || !g_GridOps->exists(grid)) return false;
    for (size_t row = 0; row < starts.size(); ++row) {
        const char* line = starts[row];
        if (line == nullptr) continue;
        std::string field;
        field.reserve(std::strlen(line) + 1);
        // The quote state starts anew for each row, so a quoted field cannot go on over a line
        // break.
        bool inQuotes = false;
        bool fieldStart = true;
        bool pendingQuote = false;
        int32_t column = 0;
        for (const char* p = line; *p != '\0'; ++p) {
            if (*p == ',' && !inQuotes) {
                CsvGrid_SetCell(grid, column++, static_cast<int32_t>(row), field.c_str());
                field.clear();
                fieldStart = true;
                continue;
            }
            if (*p == '"') {
                if (inQuotes && EndsField(p + 1)) {
                    inQuotes = false;
                } else if (fieldStart && !inQuotes) {
                    inQuotes = true;
                } else if (!pendingQuote) {
                    // The first of two inner quotes is only remembered and the second writes one
                    // quote: "a""b" gives a"b.
                    pendingQuote = true;
                } else {
                    field += '"';
                    pendingQuote = false;
                }
            } else {
                field += *p;
            }
            fieldStart = false;
        }
        // The last field has no comma after it, so it is written once the line ends.
        CsvGrid_SetCell(grid, column, static_cast<int32_t>(row), field.c_str());
    }
    return true;
}

void CsvGrid_SetCell(int32_t grid, int32_t column, int32_t row, const char* text) {
    if (g_GridOps == nullptr || text == nullptr || column < 0 || row < 0 || !g_GridOps->exists(grid)) return;
    if (column >= g_GridOps->width(grid) || row >= g_GridOps->height(grid)) return;
    g_GridOps->setString(grid, column, row, text);
}

int32_t Support_HashToNewline(char* text) {
    if (text == nullptr) return 0;
    if (Console_Version2Runtime()) return UTF8_Length(text);
    // Each character is re-encoded no longer than it was read, so writing
    // never overtakes reading.
    const char* in = text;
    // Writing trails reading in the same buffer.
    char* out = text;
    int32_t count = 0;
    while (*in != '\0') {
        const char* start = in;
        const uint32_t c = UTF8_Decode(&in);
        if (c == '#' && out > text && out[-1] == '\\') {
            // The backslash is already written and counted, so it is overwritten and the count
            // left alone: a\#b becomes a#b and counts 3.
            out[-1] = '#';
            continue;
        }
        const int32_t used = static_cast<int32_t>(in - start);
        if (UTF8_EncodedSize(c) > used) {
            // A sequence cut short: its bytes stay as they were.
            std::memmove(out, start, static_cast<size_t>(used));
            out += used;
        } else {
            UTF8_Encode(&out, c == '#' ? '\n' : c);
        }
        ++count;
    }
    *out = '\0';
    return count;
}

// A power of two answers itself: 5 gives 8 and 8 gives 8. Zero, and values above 0x80000000, give
// 0.
uint32_t Support_NextPowerOfTwo(uint32_t n) {
    if (n == 0) return 0;
    uint32_t p = 1;
    // Stopping at the top bit keeps the shift from turning p into 0, which would loop for ever.
    while (p < n && p != 0x80000000u)
        p <<= 1;
    return p < n ? 0 : p;
}

bool Platform_IsBigEndian() {
    return false;
}

void FileFind_AddName(std::vector<std::string>& names, const char* name) {
    if (name == nullptr || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
    // The comparison is exact, letter case included, and names keep the order in which they were
    // added.
    for (const std::string& n : names)
        if (n == name) return;
    names.emplace_back(name);
}
