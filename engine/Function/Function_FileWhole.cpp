// Whole-file built-ins: existence, deletion, renaming, copying, attributes,
// file search, file-name splitting, unzipping and CSV loading.
//
// What must stay true: reads look in the save folder first and then in the
// game folder; everything written or deleted is in the save folder.
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_FileInternal.h"

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Game.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_Various.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct FindList {
    std::vector<std::string> names;
    size_t index = 0;
    bool active = false;
} g_Find;

constexpr int ATTR_READONLY = 1;
constexpr int ATTR_HIDDEN = 2;
constexpr int ATTR_FOLDER = 16;
constexpr int ATTR_ARCHIVE = 32;

// The attribute bits a file would carry, or -1 when it is not there.
int Attributes(const std::string& folder, const std::string& leaf) {
    const std::string path = folder.empty() ? leaf : folder + "/" + leaf;
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return -1;
    int bits = S_ISDIR(st.st_mode) ? ATTR_FOLDER : ATTR_ARCHIVE;
    if (access(path.c_str(), W_OK) != 0) bits |= ATTR_READONLY;
    if (!leaf.empty() && leaf[0] == '.') bits |= ATTR_HIDDEN;
    return bits;
}

void SplitPath(const std::string& path, std::string& folder, std::string& leaf) {
    const size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    leaf = slash == std::string::npos ? path : path.substr(slash + 1);
}

// A search mask's wildcards: "*" any run of characters, "?" any one; every
// other character stands for itself ("[" included), and a leading dot is
// no different from any other character, so "*" finds hidden files too.
bool MaskMatches(const char* mask, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*mask == '*') {
            star = mask++;
            resume = name;
        } else if (*mask == '?' || *mask == *name) {
            ++mask;
            ++name;
        } else if (star != nullptr) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*mask == '*')
        ++mask;
    return *mask == '\0';
}

void CollectMatches(const std::string& mappedMask, unsigned wanted) {
    if (mappedMask.empty()) return;
    std::string folder, pattern;
    SplitPath(mappedMask, folder, pattern);
    // "*.*" means every name, with or without a dot.
    if (pattern == "*.*") pattern = "*";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    // In name order, as a folder lists its names, whatever order the disk
    // keeps them in.
    std::vector<std::string> entries;
    while (dirent* e = readdir(dir))
        entries.emplace_back(e->d_name);
    closedir(dir);
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        const char* name = entry.c_str();
        if (!MaskMatches(pattern.c_str(), name)) continue;
        const int bits = Attributes(folder, name);
        if (bits < 0) continue;
        const unsigned attrs = static_cast<unsigned>(bits) & 0x37;
        bool take;
        if (attrs & ATTR_FOLDER)
            take = (wanted & ATTR_FOLDER) != 0;
        else
            take = (wanted & ~static_cast<unsigned>(ATTR_FOLDER)) == 0 || (wanted & attrs) != 0;
        if (take) FileFind_AddName(g_Find.names, name);
    }
}

// The mapped path where a name can be read: the save folder's when the
// file is there, else the game folder's when it is there, else "".
std::string ReadablePath(const char* name) {
    std::string path;
    if (LoadSave_SaveFileExists(name)) {
        LoadSave_SavePath(path, name);
        return path;
    }
    if (LoadSave_BundleFileExists(name)) {
        LoadSave_BundlePath(path, name);
        return path;
    }
    return "";
}

size_t LastSeparator(const std::string& name) {
    return name.find_last_of("/\\");
}

std::string FileNameDir(const char* name) {
    const std::string text = name;
    const size_t sep = LastSeparator(text);
    std::string dir;
    if (sep != std::string::npos) {
        dir = text.substr(0, sep);
    } else {
        const std::string path = ReadablePath(name);
        if (path.empty()) return "";
        dir = path.substr(0, path.find_last_of('/') + 1);
    }
    if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

// A string value with no text at all (not the empty text), which names no
// file.
bool HoldsNoText(const ScriptValue& value) {
    return value.Kind() == VALUE_STRING && (value.str == nullptr || value.str->text == nullptr);
}

} // namespace

KK_BUILTIN(F_file_exists) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    FileResult_Real(result, LoadSave_BundleFileExists(name) || LoadSave_SaveFileExists(name) ? 1 : 0);
}

KK_BUILTIN(F_file_delete) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    FileResult_Real(result, LoadSave_DeleteSaveFile(name) ? 1 : 0);
}

KK_BUILTIN(F_file_rename) {
    BuiltinArgs<2> a(argc, args);
    TextArg from(a, 0);
    TextArg to(a, 1);
    std::string source, target;
    LoadSave_SavePath(source, from);
    // A plain file there is renamed even when it cannot be read (a save the
    // game keeps aside before it writes anew).
    struct stat st {};
    if (source.empty() || stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    LoadSave_SavePath(target, to);
    FileResult_Real(result, !target.empty() && std::rename(source.c_str(), target.c_str()) == 0 ? 1 : 0);
}

KK_BUILTIN(F_file_copy) {
    BuiltinArgs<2> a(argc, args);
    TextArg from(a, 0);
    TextArg to(a, 1);
    std::string bytes;
    if (!LoadSave_ReadSaveFile(from, bytes) && !LoadSave_ReadBundleFile(from, bytes)) {
        g_ReleaseConsole->Output("Unable to open source file %s\n", from.c_str());
        return FileResult_Real(result, -1);
    }
    std::string target;
    LoadSave_SavePath(target, to);
    if (target.empty()) {
        g_ReleaseConsole->Output("Unable to open destination file %s\n", to.c_str());
        return FileResult_Real(result, -1);
    }
    File_CreateDirectoryForPath(target.c_str());
    if (!LoadSave_WriteFileUTF8(target.c_str(), bytes.data(), bytes.size())) {
        g_ReleaseConsole->Output("Unable to open destination file %s\n", to.c_str());
        return FileResult_Real(result, -1);
    }
    FileResult_Real(result, 0);
}

KK_BUILTIN(F_file_attributes) {
    BuiltinArgs<2> a(argc, args);
    TextArg name(a, 0);
    // Told by the file's own name, as a search tells them (a leading dot
    // is hidden).
    const auto bitsAt = [](const std::string& path) {
        if (path.empty()) return -1;
        std::string folder, leaf;
        SplitPath(path, folder, leaf);
        return Attributes(folder, leaf);
    };
    std::string path;
    LoadSave_SavePath(path, name);
    int bits = bitsAt(path);
    if (bits < 0) {
        LoadSave_BundlePath(path, name);
        bits = bitsAt(path);
    }
    FileResult_Real(result, bits < 0 ? 0 : (bits & 0x37));
}

KK_BUILTIN(F_file_find_first) {
    BuiltinArgs<2> a(argc, args);
    TextArg mask(a, 0);
    // The wanted bits are the low 32 of the whole number, as any unsigned
    // argument's are: a real past 2^32 would not fit a plain conversion.
    const double attr = Arg_GetReal(a, 1);
    const unsigned wanted = attr > 0 ? Arg_GetUInt32(a, 1) : 0u;
    g_Find = FindList{};
    std::string saveMask, gameMask;
    LoadSave_SavePath(saveMask, mask);
    LoadSave_BundlePath(gameMask, mask);
    CollectMatches(saveMask, wanted);
    CollectMatches(gameMask, wanted);
    g_Find.active = !g_Find.names.empty();
    FileResult_Text(result, g_Find.active ? g_Find.names[0] : "");
}

KK_BUILTIN(F_file_find_next) {
    if (!g_Find.active || ++g_Find.index >= g_Find.names.size()) return FileResult_Text(result, "");
    FileResult_Text(result, g_Find.names[g_Find.index]);
}

KK_BUILTIN(F_file_find_close) {
    g_Find = FindList{};
}

KK_BUILTIN(F_filename_name) {
    BuiltinArgs<1> a(argc, args);
    const std::string name = TextArg(a, 0).c_str();
    const size_t sep = LastSeparator(name);
    FileResult_Text(result, sep == std::string::npos ? name : name.substr(sep + 1));
}

KK_BUILTIN(F_filename_ext) {
    BuiltinArgs<1> a(argc, args);
    const std::string name = TextArg(a, 0).c_str();
    const size_t dot = name.find_last_of('.');
    FileResult_Text(result, dot == std::string::npos ? "" : name.substr(dot));
}

KK_BUILTIN(F_filename_drive) {
    BuiltinArgs<1> a(argc, args);
    const std::string name = TextArg(a, 0).c_str();
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    FileResult_Text(result, drive ? name.substr(0, 2) : "");
}

KK_BUILTIN(F_filename_dir) {
    BuiltinArgs<1> a(argc, args);
    if (HoldsNoText(a[0])) return Error_Report("null string passed to filename_dir", true);
    TextArg name(a, 0);
    FileResult_Text(result, FileNameDir(name));
}

KK_BUILTIN(F_filename_path) {
    BuiltinArgs<1> a(argc, args);
    if (HoldsNoText(a[0])) return Error_Report("null string passed to filename_path", true);
    TextArg name(a, 0);
    const std::string dir = FileNameDir(name);
    // Folders handed to game code end in "/".
    FileResult_Text(result, dir.empty() ? "" : (dir.back() == '/' ? dir : dir + "/"));
}

KK_BUILTIN(F_filename_change_ext) {
    BuiltinArgs<2> a(argc, args);
    const std::string name = TextArg(a, 0).c_str();
    const std::string ext = TextArg(a, 1).c_str();
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) return FileResult_Text(result, name.substr(0, dot) + ext);
    FileResult_Text(result, name + (!ext.empty() && ext[0] != '.' ? "." : "") + ext);
}

KK_BUILTIN(F_zip_unzip) {
    BuiltinArgs<2> a(argc, args);
    TextArg archive(a, 0);
    TextArg target(a, 1);
    std::string source = ReadablePath(archive);
    if (source.empty()) LoadSave_SavePath(source, archive);
    std::string folder;
    LoadSave_SavePath(folder, target);
    // A refused target unpacks nothing, where its entries would be written
    // from the root of the disk up and the count would tell of files never
    // written. A refused archive opens nothing, which the unpacking tells.
    if (!source.empty() && folder.empty()) return FileResult_Real(result, 0);
    FileResult_Real(result, Zip_ExtractAll(source.c_str(), folder.c_str(), nullptr, 0));
}

KK_BUILTIN(F_load_csv) {
    BuiltinArgs<1> a(argc, args);
    if (a[0].Kind() != VALUE_STRING) {
        Error_Report("load_csv - parameter should be a filename", false);
        return FileResult_Real(result, -1);
    }
    FileResult_Real(result, CSV_LoadGrid(Arg_GetString(a, 0)));
}
