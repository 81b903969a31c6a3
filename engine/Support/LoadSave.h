// Save locations and the file access layer: every file that game code names
// is reached through here.
//
// Game code may touch three places: the game folder (where the data file
// lives, read only), the process's current folder and the per-user save
// folder. Two mappings turn any name into a path in the game folder (for
// reading) or in the save folder (for writing); a name under the current
// folder or the working directory is re-rooted there. Anything else is
// refused (an empty path) unless a whitelist entry, the launching game's save
// folder or the game's sandbox-off option allows it.
//
// What must stay true:
//  - a mapped path that is not whitelisted never leaves its place, neither
//    lexically ("..", another absolute path) nor through a symbolic link;
//  - "under a folder" means at a separator: "/a/bc" is not under "/a/b";
//  - a mapped path is never longer than the system's path limit allows (a
//    longer name is refused before the disk is touched), and links are
//    resolved in one forward walk, one step per part of the name;
//  - only plain files are read or written: a folder, pipe or device named
//    like a file fails at once, it never blocks the game;
//  - every write goes to a temporary file in the target's own folder and is
//    renamed into place, so a crash leaves the old file or the new one, and
//    a failed write says so (console line, false result) and leaves the old
//    file as it was, with no folder it made for the write left behind; the
//    temporary file is always made new, never opened through a link;
//  - a temporary file is removed only when its writer is gone (its lock is
//    free), so two copies of the game writing into one folder never take
//    each other's writes away; the last complete write of a name wins;
//  - `LoadSaveFile` touches the disk only when opened (read whole) and when
//    closed (written whole).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// --- places and whitelists --------------------------------------------------------------------------

enum class Whitelist { Bundle, Save };

// Whether the path (already a full path) is allowed by the list. A prefix
// entry allows its folder and everything below it; an exact entry that one
// file.
// A name relative to a folder that cannot leave it: no leading separator or
// drive letter, no empty component and no "..".
bool LoadSave_IsPlainRelativeName(const std::string& name);
// Whether a part of the name between separators (either kind) is "..", so
// that joined to a folder it climbs out of it; "a..b" is no such part.
bool LoadSave_HasParentPart(const std::string& name);

bool LoadSave_IsWhitelisted(Whitelist list, const char* path);
bool LoadSave_IsWhitelistedPrefix(Whitelist list, const char* path);
void LoadSave_AddToWhitelist(Whitelist list, const char* path, bool prefix);
// Tests start from empty lists; the runner never removes entries.
void LoadSave_ClearWhitelists();

// The game's sandbox-off option and the save folder of the game that
// launched this one (empty: none). Set by start-up and the game switch.
void LoadSave_SetSandboxOff(bool off);
void LoadSave_SetLaunchingSaveFolder(const std::string& folder);

// The full, normalised form of a name: both separators accepted, relative
// names resolved against the current folder, "." and ".." folded. No
// trailing separator (except for the root itself).
std::string LoadSave_FullPath(const char* name);

// The game-folder and save-folder paths of a name: 0, or -1 for a null name.
// An empty dst means the name is refused.
int LoadSave_BundlePath(std::string& dst, const char* name);
int LoadSave_SavePath(std::string& dst, const char* name);

// Whether a path is one of the places game code reads from (the game,
// working or current folder, after links) or a folder that holds one: such
// a folder is never deleted whole, as they are not game code's to change.
// The save folder itself is game code's own and may go.
bool LoadSave_IsPlaceFolder(const std::string& path);

// --- whole files ------------------------------------------------------------------------------------

bool LoadSave_BundleFileExists(const char* name);
bool LoadSave_SaveFileExists(const char* name);
// The file's bytes; false when it cannot be read (a refused name included).
bool LoadSave_ReadBundleFile(const char* name, std::string& out);
bool LoadSave_ReadSaveFile(const char* name, std::string& out);
// The file of a resource the game adds by name: the save folder's when a
// file of that name opens there (false when its read then fails: the game
// folder's copy is not taken instead), else the game folder's; false when
// neither has it. A save-folder file that does not open for reading counts
// as not there (as for LoadSave_SaveFileExists), so the game folder's copy
// is the one taken then.
bool LoadSave_ReadResourceFile(const char* name, std::string& out);
// Whether something stands at the name in the save folder that cannot be
// read as a file (a file without permission to read it, a folder, a pipe),
// with the reason in the player's terms.
bool LoadSave_SaveFileUnreadable(const char* name, std::string& why);
// Writes the file into the save folder, making the folder first. A folder
// that cannot be made is told once a run, by name and with what is lost;
// its files are not written. Any other failed write is told in one line
// naming the file and the reason.
bool LoadSave_WriteSaveFile(const char* name, const void* data, size_t size);
bool LoadSave_DeleteSaveFile(const char* name);

// On paths that are already mapped.
// Plain files only (see above).
bool LoadSave_FileExistsUTF8(const char* path);
// Whether something stands at the path that cannot be read as a file (see
// LoadSave_SaveFileUnreadable).
bool LoadSave_FileUnreadableUTF8(const char* path, std::string& why);
bool LoadSave_ReadFileUTF8(const char* path, std::string& out);
// Written whole to a temporary file beside the target, then renamed over it.
bool LoadSave_WriteFileUTF8(const char* path, const void* data, size_t size);
FILE* LoadSave_OpenFileUTF8(const char* path, const char* mode);

// At the game's start: removes from the save folder the temporary files
// that writes killed before their rename left, of every name, whose writer
// is gone (as the next write of that name would).
void LoadSave_ClearLeftTemporaries();
// Moves the named file of the save folder aside to "<name>.<word>", or
// "<name>.<word>2" and so on when that is taken (never over another file),
// answering the path it now has; false, with the reason in the player's
// terms, when it could not be moved.
bool LoadSave_KeepSaveFileAside(const char* name, const char* word, std::string& kept, std::string& why);
// The path that a keep aside would give the file now: the first of those
// names that nothing stands at (empty when the name is refused or every
// one is taken).
std::string LoadSave_SaveFileAsideName(const char* name, const char* word);

// Creates the folder that holds a file path, with all missing parents; a
// failed creation removes the folders it made.
void File_CreateDirectoryForPath(const char* path);
bool File_CreateDirectoryTree(const char* folder);

// --- the memory-buffered file handle ----------------------------------------------------------------

struct LoadSaveFile {
    std::string data;   // the whole file; data.size() is the file size
    int64_t position = 0;
    bool textMode = false;
    bool writeBack = false;
    std::string path;   // kept only when writing back
};

// Modes: "r" read, "w" write (empty), "a" read and write at the end, "+"
// write, "t" text (a UTF-8 byte-order mark is stepped over). Null when
// nothing was loaded and writing was not asked for.
LoadSaveFile* LoadSave_fopen(const char* path, const char* mode);
// Wraps bytes already in memory for reading; nothing is ever written.
LoadSaveFile* LoadSave_fopenMemory(const char* bytes, size_t size);
// Writes back when asked and frees the handle; false when that write failed.
bool LoadSave_fclose(LoadSaveFile* file);
int LoadSave_fgetc(LoadSaveFile* file);
size_t LoadSave_fputs(LoadSaveFile* file, const char* text);
size_t LoadSave_fread(void* dst, size_t size, size_t count, LoadSaveFile* file);
size_t LoadSave_fwrite(const void* src, size_t size, size_t count, LoadSaveFile* file);
int64_t LoadSave_fseek(LoadSaveFile* file, int64_t offset, int origin);
int64_t LoadSave_ftell(const LoadSaveFile* file);
bool LoadSave_feof(const LoadSaveFile* file);
bool LoadSave_AtEndOfLine(const LoadSaveFile* file);
// Skips white space, converts the number there (decimal point "."), and
// answers the characters consumed; 0 (out = 0) when no number is there.
int LoadSave_ReadReal(LoadSaveFile* file, double& out);
