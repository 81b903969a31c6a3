// The routines of the file family, shared between its files and its
// registration table.
#pragma once

#include <string>

#include "engine/Function/Function_Args.h"

// Text, binary and single-file built-ins (Function_File.cpp).
KK_BUILTIN(F_file_bin_open);
KK_BUILTIN(F_file_bin_rewrite);
KK_BUILTIN(F_file_bin_close);
KK_BUILTIN(F_file_bin_position);
KK_BUILTIN(F_file_bin_size);
KK_BUILTIN(F_file_bin_seek);
KK_BUILTIN(F_file_bin_read_byte);
KK_BUILTIN(F_file_bin_write_byte);
KK_BUILTIN(F_file_text_open_from_string);
KK_BUILTIN(F_file_text_open_read);
KK_BUILTIN(F_file_text_open_write);
KK_BUILTIN(F_file_text_open_append);
KK_BUILTIN(F_file_text_close);
KK_BUILTIN(F_file_text_read_string);
KK_BUILTIN(F_file_text_read_real);
KK_BUILTIN(F_file_text_readln);
KK_BUILTIN(F_file_text_eof);
KK_BUILTIN(F_file_text_eoln);
KK_BUILTIN(F_file_text_write_string);
KK_BUILTIN(F_file_text_write_real);
KK_BUILTIN(F_file_text_writeln);
KK_BUILTIN(F_file_open_read);
KK_BUILTIN(F_file_open_write);
KK_BUILTIN(F_file_open_append);
KK_BUILTIN(F_file_close);
KK_BUILTIN(F_file_read_string);
KK_BUILTIN(F_file_read_real);
KK_BUILTIN(F_file_readln);
KK_BUILTIN(F_file_eof);
KK_BUILTIN(F_file_write_string);
KK_BUILTIN(F_file_write_real);
KK_BUILTIN(F_file_writeln);
void FileTables_Clear();

// Whole files, search, names, unzip and CSV (Function_FileWhole.cpp).
KK_BUILTIN(F_file_exists);
KK_BUILTIN(F_file_delete);
// The result is left unset when the source is not a plain file in the save folder; 1 or 0 tells
// only how the rename itself went.
KK_BUILTIN(F_file_rename);
KK_BUILTIN(F_file_copy);
// Folders are taken only when bit 16 is asked for, but 16 alone does not shut files out: 0 gives
// files, 16 gives files and folders, 2 gives hidden files only. Save-folder matches are gathered
// before game-folder ones.
KK_BUILTIN(F_file_find_first);
// Steps before it reads, since the first search call has already handed out name 0; past the last
// name it gives "".
KK_BUILTIN(F_file_find_next);
KK_BUILTIN(F_file_find_close);
KK_BUILTIN(F_file_attributes);
KK_BUILTIN(F_filename_name);
KK_BUILTIN(F_filename_path);
KK_BUILTIN(F_filename_dir);
KK_BUILTIN(F_filename_drive);
KK_BUILTIN(F_filename_ext);
KK_BUILTIN(F_filename_change_ext);
KK_BUILTIN(F_zip_unzip);
KK_BUILTIN(F_load_csv);

// Folders, programs, parameters and the environment (Function_FileSystem.cpp).
KK_BUILTIN(F_directory_exists);
KK_BUILTIN(F_directory_create);
KK_BUILTIN(F_directory_destroy);
// For program "my tool -x" and arguments "a b", "my" is tried first, then "my tool"; if the second
// is runnable it receives -x, a, b. The result is 0 once started, whatever the program's exit
// status, else -1.
KK_BUILTIN(F_execute_program);
KK_BUILTIN(F_execute_shell);
KK_BUILTIN(F_parameter_count);
KK_BUILTIN(F_parameter_string);
KK_BUILTIN(F_environment_get_variable);

// INI files (Function_FileIni.cpp).
KK_BUILTIN(F_ini_open_from_string);
KK_BUILTIN(F_ini_open);
KK_BUILTIN(F_ini_close);
KK_BUILTIN(F_ini_read_string);
KK_BUILTIN(F_ini_read_real);
KK_BUILTIN(F_ini_write_string);
KK_BUILTIN(F_ini_write_real);
KK_BUILTIN(F_ini_key_exists);
KK_BUILTIN(F_ini_section_exists);
KK_BUILTIN(F_ini_key_delete);
KK_BUILTIN(F_ini_section_delete);
// Takes the same closing path as F_ini_close but drops the serialised text; with no INI open it
// does nothing.
void Ini_CloseCurrent();

// Small helpers of the family.
void FileResult_Real(ScriptValue& result, double x);
void FileResult_Text(ScriptValue& result, const std::string& text);
