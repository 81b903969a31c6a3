// Checked reads over the data image and the load's error record. The
// arithmetic is done in 64 bits so that no offset + length can wrap round
// and pass a check.
#include "engine/IO/GameData_Image.h"

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Runner/RunnerProcess.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string g_Error;

std::string ImageFormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    return std::string(text.data(), static_cast<size_t>(n));
}

void Keep(const std::string& text) {
    if (g_Error.empty()) g_Error = text;
    // With the other load errors, on standard error, naming the file as the
    // box does.
    std::fprintf(stderr, "Broken game data file: %s\n", GameData_RefusalLine(text).c_str());
    std::fflush(stderr);
}

} // namespace

// No length word, or a wrong one: the NUL is searched for.
bool CDataImage::TextSearched(uint32_t offset, const char*& out) const {
    out = nullptr;
    if (offset == 0) return true;
    if (offset >= size) return false;
    const void* end = std::memchr(data + offset, 0, size - offset);
    if (end == nullptr) return false;
    out = reinterpret_cast<const char*>(data + offset);
    return true;
}

bool CChunk::ListCount(uint32_t& count) const {
    if (!U32(0, count)) return false;
    return Has(4, static_cast<uint64_t>(count) * 4);
}

std::string ChunkTag_Text(uint32_t tag) {
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((tag >> (8 * i)) & 0xFF);
        if (c >= 0x20 && c < 0x7F) text[static_cast<size_t>(i)] = c;
    }
    return text;
}

bool GameData_Fail(const CChunk& chunk, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string detail = ImageFormatV(format, args);
    va_end(args);
    char where[64];
    std::snprintf(where, sizeof where, "chunk %s at offset %u: ", ChunkTag_Text(chunk.tag).c_str(),
                  chunk.payload >= 8 ? chunk.payload - 8 : 0u);
    Keep(where + detail);
    return false;
}

bool GameData_FailFile(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string detail = ImageFormatV(format, args);
    va_end(args);
    Keep(detail);
    return false;
}

std::string GameData_ErrorLine(const std::string& text) {
    // "Error on load" says only what the line's heading says already: the
    // fault it stands above is what the line begins with.
    static const char kHeading[] = "Error on load\n";
    std::string_view rest(text);
    if (rest.substr(0, sizeof kHeading - 1) == kHeading) rest.remove_prefix(sizeof kHeading - 1);
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r'))
        rest.remove_suffix(1);
    std::string line = ShownText(rest);
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

std::string GameData_RefusalLine(const std::string& text) {
    std::string line = GameData_ErrorLine(text);
    const std::string& path = g_Runner.gameFilePath;
    if (path.empty()) return line;
    // The file's quoted name that a container's error begins with is said
    // once, unquoted.
    const std::string shownPath = ShownText(path);
    const std::string quoted = "\"" + shownPath + "\"";
    if (line.compare(0, quoted.size(), quoted) == 0) return shownPath + line.substr(quoted.size());
    return shownPath + ": " + line;
}

bool GameData_Broken() {
    return !g_Error.empty();
}
const std::string& GameData_Error() {
    return g_Error;
}
void GameData_ClearError() {
    g_Error.clear();
}
