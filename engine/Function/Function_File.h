// The file family of built-ins: text and binary files by id, the older
// single-file interface, whole-file operations, file search, file-name
// splitting, folders, programs and the environment, INI files, unzipping and
// CSV loading.
#pragma once

#include <cstdint>

class IniFile;

// Clears both file tables and registers the family's names in its order.
void FileFamily_Register();
// At a game restart: every binary file still open is closed (written when
// it was writing). Open text files stay as they are.
void File_CloseAllBinaryFiles();
// At shutdown: every open file is closed (written when it was writing). The
// open INI stays as it is: it reaches the disk only when closed or flushed.
void File_CloseAll();

// The direct entries that compiled game code calls without the built-in
// table.
void ini_open_direct(const char* name);
double ini_read_real_direct(const char* section, const char* key, double fallback);
void ini_write_real_direct(const char* section, const char* key, double value);
// The open INI of the built-ins (null: none).
IniFile* Ini_Current();
