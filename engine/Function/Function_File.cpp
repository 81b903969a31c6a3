// Text and binary files addressed by id, and the older single-file
// interface.
//
// Ids 1 to 31 of each table are handed out; slot 0 of the text table belongs
// to the single-file interface. Every handle is a LoadSaveFile: read whole on
// open, written whole into the save folder on close. The single-file
// interface maps its names through the same save-location rules as the
// others, since a name taken as given would let game code read and write
// anywhere on the disk, outside the places it is confined to; it keeps the
// text-mode stream's manners: CR LF reads as LF, every LF written becomes
// CR LF, and end of file shows only after a read has met it.
//
// What must stay true: an id is checked against its table before use; a
// slot is either closed with no handle or open with one.
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_FileInternal.h"

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Support/IniFile.h"
#include "engine/Support/LoadSave.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSlots = 32;

enum TextState { TEXT_CLOSED = 0, TEXT_READ = 1, TEXT_WRITE = 2 };

struct TextFileSlot {
    std::string path;
    LoadSaveFile* handle = nullptr;
    int state = TEXT_CLOSED;
    bool hitEnd = false; // slot 0: a read has met the end
};

struct BinaryFileSlot {
    std::string path;
    int mode = 0; // 0 read, 1 write, 2 read and write
    LoadSaveFile* handle = nullptr;
    bool inUse = false;
};

TextFileSlot g_Text[kSlots];
BinaryFileSlot g_Binary[kSlots];

void Report(const char* text) {
    Error_Report(text, false);
}

// A write that fails was told on the console by the file layer, naming the
// file and the reason; the old file is kept and the game plays on.
bool CloseHandle(LoadSaveFile*& handle) {
    if (handle == nullptr) return true;
    const bool ok = LoadSave_fclose(handle);
    handle = nullptr;
    return ok;
}

TextFileSlot* TextSlot(const ScriptValue* args, int wanted) {
    const double id = Arg_GetReal(args, 0);
    if (!(id >= 1 && id < kSlots)) return nullptr;
    TextFileSlot& slot = g_Text[static_cast<int>(id)];
    return slot.state == wanted && slot.handle != nullptr ? &slot : nullptr;
}

BinaryFileSlot* BinarySlot(const ScriptValue* args) {
    const double id = Arg_GetReal(args, 0);
    if (!(id >= 1 && id < kSlots)) return nullptr;
    BinaryFileSlot& slot = g_Binary[static_cast<int>(id)];
    return slot.inUse && slot.handle != nullptr ? &slot : nullptr;
}

int FreeTextSlot() {
    for (int i = 1; i < kSlots; ++i)
        if (g_Text[i].state == TEXT_CLOSED) return i;
    Report("Cannot open another file (maximum exceeded).");
    return -1;
}

int FreeBinarySlot() {
    for (int i = 1; i < kSlots; ++i)
        if (!g_Binary[i].inUse) return i;
    Report("Cannot open another file (maximum exceeded).");
    return -1;
}

// Opens the path into the free text slot `id` (FreeTextSlot, taken before
// the name is looked up, so that an open refused for want of a slot makes
// no folder and no copy): the id, or -1.
double OpenText(int id, const std::string& path, const char* mode, int state) {
    TextFileSlot& slot = g_Text[id];
    slot.path.clear();
    // A refused name opens nothing, even to write: such a handle would take
    // the game's writes and lose them at the close, a failure told as success.
    LoadSaveFile* handle = path.empty() ? nullptr : LoadSave_fopen(path.c_str(), mode);
    if (handle == nullptr) {
        g_ReleaseConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return -1;
    }
    slot.path = path;
    slot.handle = handle;
    slot.state = state;
    return id;
}

// The characters up to the next CR or LF (which stays unread).
std::string ReadLineText(LoadSaveFile* f) {
    std::string text;
    while (true) {
        const int c = LoadSave_fgetc(f);
        if (c < 0) break;
        if (c == '\r' || c == '\n') {
            LoadSave_fseek(f, -1, 1);
            break;
        }
        if (c == 0xFF) continue;
        text += static_cast<char>(c);
    }
    return text;
}

// The characters up to and including the next LF, or to the end.
std::string ReadLineWithEnd(LoadSaveFile* f) {
    std::string text;
    while (true) {
        const int c = LoadSave_fgetc(f);
        if (c < 0) break;
        text += static_cast<char>(c);
        if (c == '\n') break;
    }
    return text;
}

std::string FormatReal(const char* format, double x) {
    char text[512];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// Appending to a file the game shipped starts from the shipped text: the
// save folder's copy (the path, already made) takes it first.
void CopyShippedFile(const char* name, const std::string& path) {
    std::string shipped;
    if (!LoadSave_FileExistsUTF8(path.c_str()) && LoadSave_ReadBundleFile(name, shipped))
        LoadSave_WriteFileUTF8(path.c_str(), shipped.data(), shipped.size());
}

// --- the single-file interface ---

TextFileSlot& Single() {
    return g_Text[0];
}

void CloseSingle() {
    TextFileSlot& s = Single();
    CloseHandle(s.handle);
    s.path.clear();
    s.state = TEXT_CLOSED;
    s.hitEnd = false;
}

// A text-mode read: CR LF arrives as LF.
void ToTextMode(LoadSaveFile* f) {
    std::string out;
    out.reserve(f->data.size());
    for (size_t i = 0; i < f->data.size(); ++i) {
        if (f->data[i] == '\r' && i + 1 < f->data.size() && f->data[i + 1] == '\n') continue;
        out += f->data[i];
    }
    f->data.swap(out);
    f->position = 0;
}

void WriteSingle(const std::string& text) {
    TextFileSlot& s = Single();
    if (s.state != TEXT_WRITE || s.handle == nullptr) {
        Report("File not opened for writing.");
        return;
    }
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    LoadSave_fwrite(out.data(), 1, out.size(), s.handle);
}

LoadSaveFile* SingleForReading() {
    TextFileSlot& s = Single();
    if (s.state != TEXT_READ || s.handle == nullptr) {
        Report("File not opened for reading.");
        return nullptr;
    }
    return s.handle;
}

void OpenSingleForWriting(const ScriptValue* args, const char* mode, const char* missing) {
    CloseSingle();
    TextArg name(args, 0);
    if (name.c_str()[0] == '\0') {
        Report(missing);
        return;
    }
    std::string path;
    LoadSave_SavePath(path, name);
    if (path.empty()) return;
    File_CreateDirectoryForPath(path.c_str());
    if (std::strchr(mode, 'a') != nullptr) CopyShippedFile(name, path);
    LoadSaveFile* handle = LoadSave_fopen(path.c_str(), mode);
    if (handle == nullptr) return;
    TextFileSlot& s = Single();
    s.path = path;
    s.handle = handle;
    s.state = TEXT_WRITE;
}

} // namespace

void FileResult_Real(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

void FileResult_Text(ScriptValue& result, const std::string& text) {
    ScriptValue_SetString(&result, text.c_str());
}

void FileTables_Clear() {
    IniFile_ForgetHeld();
    for (TextFileSlot& s : g_Text) {
        if (s.handle != nullptr) LoadSave_fclose(s.handle);
        s = TextFileSlot{};
    }
    for (BinaryFileSlot& s : g_Binary) {
        if (s.handle != nullptr) LoadSave_fclose(s.handle);
        s = BinaryFileSlot{};
    }
}

void File_CloseAllBinaryFiles() {
    for (BinaryFileSlot& s : g_Binary) {
        if (s.handle != nullptr) CloseHandle(s.handle);
        s = BinaryFileSlot{};
    }
}

// At the end of a run the text files still open are closed as well, so
// that what the game wrote to one it never closed is not lost.
void File_CloseAll() {
    for (TextFileSlot& s : g_Text) {
        if (s.handle != nullptr) CloseHandle(s.handle);
        s = TextFileSlot{};
    }
    File_CloseAllBinaryFiles();
}

// --- text files ---

KK_BUILTIN(F_file_text_open_read) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    const int id = FreeTextSlot();
    if (id < 0) return FileResult_Real(result, -1);
    std::string path;
    if (LoadSave_SaveFileExists(name))
        LoadSave_SavePath(path, name);
    else
        LoadSave_BundlePath(path, name);
    FileResult_Real(result, OpenText(id, path, "rt", TEXT_READ));
}

KK_BUILTIN(F_file_text_open_write) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    const int id = FreeTextSlot();
    if (id < 0) return FileResult_Real(result, -1);
    std::string path;
    LoadSave_SavePath(path, name);
    if (!path.empty()) File_CreateDirectoryForPath(path.c_str());
    FileResult_Real(result, OpenText(id, path, "w", TEXT_WRITE));
}

KK_BUILTIN(F_file_text_open_append) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    const int id = FreeTextSlot();
    if (id < 0) return FileResult_Real(result, -1);
    std::string path;
    LoadSave_SavePath(path, name);
    if (!path.empty()) {
        File_CreateDirectoryForPath(path.c_str());
        CopyShippedFile(name, path);
    }
    FileResult_Real(result, OpenText(id, path, "a+", TEXT_WRITE));
}

KK_BUILTIN(F_file_text_open_from_string) {
    BuiltinArgs<1> a(argc, args);
    if (a[0].Kind() != VALUE_STRING) {
        g_ReleaseConsole->Output("ERROR!!! :: wrong type for filename\n");
        FileResult_Real(result, -1);
        return;
    }
    const int id = FreeTextSlot();
    if (id < 0) {
        FileResult_Real(result, -1);
        return;
    }
    const char* text = Arg_GetString(a, 0);
    TextFileSlot& slot = g_Text[id];
    slot.path = "FileFromString";
    slot.handle = LoadSave_fopenMemory(text, std::strlen(text));
    slot.state = TEXT_READ;
    FileResult_Real(result, id);
}

KK_BUILTIN(F_file_text_close) {
    BuiltinArgs<1> a(argc, args);
    const double id = Arg_GetReal(a, 0);
    if (!(id >= 1 && id < kSlots)) {
        Report("Trying to close text file that has not been opened.");
        return;
    }
    TextFileSlot& slot = g_Text[static_cast<int>(id)];
    if (slot.state == TEXT_CLOSED) return;
    // Whether the file reached the disk: without it a save that could not
    // be written would pass for one made, and game code could not tell the
    // player so.
    FileResult_Real(result, CloseHandle(slot.handle) ? 1 : 0);
    slot = TextFileSlot{};
}

KK_BUILTIN(F_file_text_read_string) {
    BuiltinArgs<1> a(argc, args);
    TextFileSlot* slot = TextSlot(a, TEXT_READ);
    if (slot == nullptr) return Report("File is not opened for reading.");
    FileResult_Text(result, ReadLineText(slot->handle));
}

KK_BUILTIN(F_file_text_readln) {
    BuiltinArgs<1> a(argc, args);
    TextFileSlot* slot = TextSlot(a, TEXT_READ);
    if (slot == nullptr) return Report("File is not opened for reading.");
    FileResult_Text(result, ReadLineWithEnd(slot->handle));
}

KK_BUILTIN(F_file_text_read_real) {
    BuiltinArgs<1> a(argc, args);
    TextFileSlot* slot = TextSlot(a, TEXT_READ);
    if (slot == nullptr) return Report("File is not opened for reading.");
    double x = 0;
    LoadSave_ReadReal(slot->handle, x);
    FileResult_Real(result, x);
}

KK_BUILTIN(F_file_text_eof) {
    BuiltinArgs<1> a(argc, args);
    TextFileSlot* slot = TextSlot(a, TEXT_READ);
    if (slot == nullptr) return Report("File is not opened for reading.");
    FileResult_Real(result, LoadSave_feof(slot->handle) ? 1 : 0);
}

KK_BUILTIN(F_file_text_eoln) {
    BuiltinArgs<1> a(argc, args);
    TextFileSlot* slot = TextSlot(a, TEXT_READ);
    if (slot == nullptr) return Report("File is not opened for reading.");
    FileResult_Real(result, LoadSave_AtEndOfLine(slot->handle) ? 1 : 0);
}

KK_BUILTIN(F_file_text_write_string) {
    BuiltinArgs<2> a(argc, args);
    TextFileSlot* slot = TextSlot(a, TEXT_WRITE);
    if (slot == nullptr) return Report("File not opened for writing.");
    TextArg text(a, 1);
    LoadSave_fputs(slot->handle, text);
}

KK_BUILTIN(F_file_text_write_real) {
    BuiltinArgs<2> a(argc, args);
    TextFileSlot* slot = TextSlot(a, TEXT_WRITE);
    if (slot == nullptr) return Report("File not opened for writing.");
    LoadSave_fputs(slot->handle, FormatReal("%g ", Arg_GetReal(a, 1)).c_str());
}

KK_BUILTIN(F_file_text_writeln) {
    BuiltinArgs<1> a(argc, args);
    TextFileSlot* slot = TextSlot(a, TEXT_WRITE);
    if (slot == nullptr) return Report("File not opened for writing.");
    LoadSave_fputs(slot->handle, "\r\n");
}

// --- binary files ---

KK_BUILTIN(F_file_bin_open) {
    BuiltinArgs<2> a(argc, args);
    TextArg name(a, 0);
    const int mode = Arg_GetInt32(a, 1);
    const int id = FreeBinarySlot();
    if (id < 0) return FileResult_Real(result, -1);
    std::string path;
    if (LoadSave_SaveFileExists(name))
        LoadSave_SavePath(path, name);
    else if (LoadSave_BundleFileExists(name))
        LoadSave_BundlePath(path, name);
    else
        LoadSave_SavePath(path, name);
    if (mode != 0 && !path.empty()) File_CreateDirectoryForPath(path.c_str());
    const char* how = mode == 0 ? "rb" : (mode == 1 ? "wb" : "rw");
    // A refused name opens nothing, as for text files.
    LoadSaveFile* handle = path.empty() ? nullptr : LoadSave_fopen(path.c_str(), how);
    if (handle == nullptr) {
        g_ReleaseConsole->Output("Error opening binary file %s\n", name.c_str());
        return FileResult_Real(result, -1);
    }
    BinaryFileSlot& slot = g_Binary[id];
    slot.path = path;
    slot.mode = mode == 0 ? 0 : (mode == 1 ? 1 : 2);
    slot.handle = handle;
    slot.inUse = true;
    FileResult_Real(result, id);
}

KK_BUILTIN(F_file_bin_rewrite) {
    BuiltinArgs<1> a(argc, args);
    BinaryFileSlot* slot = BinarySlot(a);
    if (slot == nullptr) return Report("Trying to rewrite unopened file.");
    CloseHandle(slot->handle);
    slot->handle = LoadSave_fopen(slot->path.c_str(), "wb+");
    slot->mode = 1;
}

KK_BUILTIN(F_file_bin_close) {
    BuiltinArgs<1> a(argc, args);
    BinaryFileSlot* slot = BinarySlot(a);
    if (slot == nullptr) return Report("Trying to close unopened file.");
    CloseHandle(slot->handle);
    *slot = BinaryFileSlot{};
}

KK_BUILTIN(F_file_bin_position) {
    BuiltinArgs<1> a(argc, args);
    BinaryFileSlot* slot = BinarySlot(a);
    if (slot == nullptr) return Report("File is not opened.");
    FileResult_Real(result, static_cast<double>(LoadSave_ftell(slot->handle)));
}

KK_BUILTIN(F_file_bin_size) {
    BuiltinArgs<1> a(argc, args);
    BinaryFileSlot* slot = BinarySlot(a);
    if (slot == nullptr) return Report("File is not opened.");
    FileResult_Real(result, static_cast<double>(slot->handle->data.size()));
}

KK_BUILTIN(F_file_bin_seek) {
    BuiltinArgs<2> a(argc, args);
    BinaryFileSlot* slot = BinarySlot(a);
    if (slot == nullptr) return Report("File is not opened.");
    LoadSave_fseek(slot->handle, Arg_GetInt64(a, 1), 0);
}

KK_BUILTIN(F_file_bin_read_byte) {
    BuiltinArgs<1> a(argc, args);
    BinaryFileSlot* slot = BinarySlot(a);
    if (slot == nullptr) return Report("File is not opened.");
    const int c = slot->mode == 1 ? -1 : LoadSave_fgetc(slot->handle);
    if (c < 0) {
        Report("Error reading byte.");
        return FileResult_Real(result, 0);
    }
    FileResult_Real(result, c);
}

KK_BUILTIN(F_file_bin_write_byte) {
    BuiltinArgs<2> a(argc, args);
    BinaryFileSlot* slot = BinarySlot(a);
    if (slot == nullptr) return Report("File is not opened.");
    if (slot->mode == 0) return;
    const uint8_t byte = static_cast<uint8_t>(Arg_GetInt64(a, 1) & 0xFF);
    LoadSave_fwrite(&byte, 1, 1, slot->handle);
}

// --- the single-file interface ---

KK_BUILTIN(F_file_open_read) {
    BuiltinArgs<1> a(argc, args);
    CloseSingle();
    TextArg name(a, 0);
    std::string path;
    if (LoadSave_SaveFileExists(name))
        LoadSave_SavePath(path, name);
    else
        LoadSave_BundlePath(path, name);
    if (!LoadSave_FileExistsUTF8(path.c_str())) return;
    LoadSaveFile* handle = LoadSave_fopen(path.c_str(), "r");
    if (handle == nullptr) return;
    ToTextMode(handle);
    TextFileSlot& s = Single();
    s.path = path;
    s.handle = handle;
    s.state = TEXT_READ;
}

KK_BUILTIN(F_file_open_write) {
    BuiltinArgs<1> a(argc, args);
    OpenSingleForWriting(a, "w", "Error opening file for writing.");
}

KK_BUILTIN(F_file_open_append) {
    BuiltinArgs<1> a(argc, args);
    OpenSingleForWriting(a, "a", "Error opening file for appending.");
}

KK_BUILTIN(F_file_close) {
    CloseSingle();
}

KK_BUILTIN(F_file_read_string) {
    LoadSaveFile* f = SingleForReading();
    if (f == nullptr) return;
    std::string text;
    while (text.size() < 1023) {
        const int c = LoadSave_fgetc(f);
        if (c < 0) {
            Single().hitEnd = true;
            break;
        }
        if (c == '\r' || c == '\n') break;
        text += static_cast<char>(c);
    }
    FileResult_Text(result, text);
}

KK_BUILTIN(F_file_readln) {
    LoadSaveFile* f = SingleForReading();
    if (f == nullptr) return;
    std::string text;
    while (text.size() < 1023) {
        const int c = LoadSave_fgetc(f);
        if (c < 0) {
            Single().hitEnd = true;
            break;
        }
        text += static_cast<char>(c);
        if (c == '\n') break;
    }
    FileResult_Text(result, text);
}

KK_BUILTIN(F_file_read_real) {
    LoadSaveFile* f = SingleForReading();
    if (f == nullptr) return;
    double x = 0;
    LoadSave_ReadReal(f, x);
    // The stream's conversion looks one character past the number.
    if (LoadSave_feof(f)) Single().hitEnd = true;
    FileResult_Real(result, x);
}

KK_BUILTIN(F_file_eof) {
    TextFileSlot& s = Single();
    if (s.state != TEXT_READ || s.handle == nullptr) return Report("File is not opened for reading.");
    FileResult_Real(result, s.hitEnd ? 1 : 0);
}

KK_BUILTIN(F_file_write_string) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    WriteSingle(text.c_str());
}

KK_BUILTIN(F_file_write_real) {
    BuiltinArgs<1> a(argc, args);
    WriteSingle(FormatReal("%10.4f", Arg_GetReal(a, 0)));
}

KK_BUILTIN(F_file_writeln) {
    WriteSingle("\n");
}
