// The registration table of the file family, in its fixed order.
//
// The HTTP and JSON names of the family belong to their own areas; their
// places in the order are the family's.
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_FileInternal.h"

#include "engine/Async/Http.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Json.h"

namespace {

// One row of the table: the three values that FileFamily_Register hands to Builtin_Register, in
// the same order. The rows are filled by position, so moving a field here means reordering every
// row below.
struct FileFamilyEntry {
    // The name game code calls the routine by. The rows point at string literals, which live for
    // the whole run, so the pointer needs no owner and is never freed.
    const char* name;
    // Every routine in the table fits this one type, so a row that pairs a name with the wrong
    // routine still compiles; check the two against each other when adding or editing a row.
    BuiltinCallback callback;
    // Kept by hand in step with the routine: where a body opens with BuiltinArgs<N>, N is the
    // number given here, as with 3 for ini_read_real and 2 for file_copy. The compiler does not
    // compare the two, so change both together.
    int32_t argumentCount;
};

// Position matters: file_exists stands 33rd, after 8 binary, 13 text and 11 single-file rows, and
// a row put in before it would make it 34th and move everything after it too. The order is not
// that of the declarations in Function_FileInternal.h: zip_unzip and load_csv are declared with
// the whole-file routines but come last here. The array takes its length from its rows, so there
// is no count to update.
const FileFamilyEntry kFileFamily[] = {
    {"file_bin_open", F_file_bin_open, 2},
    {"file_bin_rewrite", F_file_bin_rewrite, 1},
    {"file_bin_close", F_file_bin_close, 1},
    {"file_bin_position", F_file_bin_position, 1},
    {"file_bin_size", F_file_bin_size, 1},
    {"file_bin_seek", F_file_bin_seek, 2},
    {"file_bin_read_byte", F_file_bin_read_byte, 1},
    {"file_bin_write_byte", F_file_bin_write_byte, 2},
    {"file_text_open_from_string", F_file_text_open_from_string, 1},
    {"file_text_open_read", F_file_text_open_read, 1},
    {"file_text_open_write", F_file_text_open_write, 1},
    {"file_text_open_append", F_file_text_open_append, 1},
    {"file_text_close", F_file_text_close, 1},
    {"file_text_read_string", F_file_text_read_string, 1},
    {"file_text_read_real", F_file_text_read_real, 1},
    {"file_text_readln", F_file_text_readln, 1},
    {"file_text_eof", F_file_text_eof, 1},
    {"file_text_eoln", F_file_text_eoln, 1},
    {"file_text_write_string", F_file_text_write_string, 2},
    {"file_text_write_real", F_file_text_write_real, 2},
    {"file_text_writeln", F_file_text_writeln, 1},
    {"file_open_read", F_file_open_read, 1},
    {"file_open_write", F_file_open_write, 1},
    {"file_open_append", F_file_open_append, 1},
    {"file_close", F_file_close, 0},
    {"file_read_string", F_file_read_string, 0},
    {"file_read_real", F_file_read_real, 0},
    {"file_readln", F_file_readln, 0},
    {"file_eof", F_file_eof, 0},
    {"file_write_string", F_file_write_string, 1},
    {"file_write_real", F_file_write_real, 1},
    {"file_writeln", F_file_writeln, 0},
    {"file_exists", F_file_exists, 1},
    {"file_delete", F_file_delete, 1},
    {"file_rename", F_file_rename, 2},
    {"file_copy", F_file_copy, 2},
    {"directory_exists", F_directory_exists, 1},
    {"directory_create", F_directory_create, 1},
    {"directory_destroy", F_directory_destroy, 1},
    {"file_find_first", F_file_find_first, 2},
    {"file_find_next", F_file_find_next, 0},
    {"file_find_close", F_file_find_close, 0},
    {"file_attributes", F_file_attributes, 2},
    {"filename_name", F_filename_name, 1},
    {"filename_path", F_filename_path, 1},
    {"filename_dir", F_filename_dir, 1},
    {"filename_drive", F_filename_drive, 1},
    {"filename_ext", F_filename_ext, 1},
    {"filename_change_ext", F_filename_change_ext, 2},
    {"execute_program", F_execute_program, 3},
    {"execute_shell", F_execute_shell, 2},
    {"parameter_count", F_parameter_count, 0},
    {"parameter_string", F_parameter_string, 1},
    {"environment_get_variable", F_environment_get_variable, 1},
    {"ini_open_from_string", F_ini_open_from_string, 1},
    {"ini_open", F_ini_open, 1},
    {"ini_close", F_ini_close, 0},
    {"ini_read_string", F_ini_read_string, 3},
    {"ini_read_real", F_ini_read_real, 3},
    {"ini_write_string", F_ini_write_string, 3},
    {"ini_write_real", F_ini_write_real, 3},
    {"ini_key_exists", F_ini_key_exists, 2},
    {"ini_section_exists", F_ini_section_exists, 1},
    {"ini_key_delete", F_ini_key_delete, 2},
    {"ini_section_delete", F_ini_section_delete, 1},
    {"http_post_string", F_http_post_string, 2},
    {"http_get", F_http_get, 1},
    {"http_get_file", F_http_get_file, 2},
    {"http_request", F_http_request, 4},
    {"http_get_request_crossorigin", F_http_get_request_crossorigin, 0},
    {"http_set_request_crossorigin", F_http_set_request_crossorigin, 1},
    {"json_encode", F_json_encode, 1},
    {"json_decode", F_json_decode, 1},
    {"zip_unzip", F_zip_unzip, 2},
    {"load_csv", F_load_csv, 1},
};

} // namespace

void FileFamily_Register() {
    // Done before the first name is registered, so no built-in of the family can be reached by
    // name from this table while the file tables still hold old entries.
    FileTables_Clear();
    // Walks the array from first row to last, which is what turns the order of the rows into the
    // order of registration.
    for (const FileFamilyEntry& e : kFileFamily)
        Builtin_Register(e.name, e.callback, e.argumentCount);
}
