// The machine-bound map built-ins: ds_map_secure_save and ds_map_secure_load
// on a file in the save area, and their buffer forms. The text itself is
// made and read in Support_DS_MapSecure.cpp.
//
// What must stay true:
//  - a file name never reaches outside the save area: the file layer maps
//    it, and names outside, ".." out and links leading out are refused;
//  - a file is written through the layer's one writer (a temporary file
//    made new beside it, renamed into place), so a crash never leaves a
//    half-written map file and a link never redirects the write;
//  - a missing, foreign, short or damaged file, a folder or a pipe reads as
//    -1 and makes no map; nothing here throws.
#include <algorithm>
#include <string>

#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_DS_MapSecure.h"

namespace {

IBuffer* (*g_bufferLookup)(int32_t index) = nullptr;

IBuffer* BufferOf(int32_t index) {
    return g_bufferLookup != nullptr ? g_bufferLookup(index) : nullptr;
}

// The save-area path of a game file name (mapped by the file layer, links
// out of the save area refused), or false: a refused name is a file that
// cannot be opened, which these built-ins answer without a report.
bool SavePath(const char* name, std::string* out) {
    LoadSave_SavePath(*out, name != nullptr ? name : "");
    return !out->empty();
}

void F_ds_map_secure_save(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, 0.0);
    if (argc < 2) return;
    const int32_t map = Arg_GetInt32(args, 0);
    std::string path;
    if (!SavePath(Arg_GetString(args, 1), &path)) return;
    const std::string text = DsMap_MakeSecureText(map);
    // A failed write is not reported here (the result stays 0); the file
    // layer says why it could not write.
    LoadSave_WriteSaveFile(path.c_str(), text.data(), text.size());
}

// A folder, a pipe or a missing file answers -1 alike: only a plain file is
// read.
void F_ds_map_secure_load(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, -1.0);
    if (argc < 1) return;
    std::string path;
    if (!SavePath(Arg_GetString(args, 0), &path)) return;
    std::string bytes;
    if (!LoadSave_ReadFileUTF8(path.c_str(), bytes)) return;
    if (!DsMap_CheckSecureHeader(bytes.data(), bytes.size())) return;
    ScriptValue_SetReal(&result, DsMap_ReadSecureBody(bytes.c_str() + kDsSecureHeaderLength));
}

void F_ds_map_secure_save_buffer(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, 0.0);
    if (argc < 2) return;
    const int32_t map = Arg_GetInt32(args, 0);
    const int32_t index = Arg_GetInt32(args, 1);
    IBuffer* buffer = BufferOf(index);
    if (buffer == nullptr) {
        // The buffer layer's own runtime error for a write by index.
        ScriptValue_SetReal(&result, -1.0);
        VM_Error("Illegal Buffer Index %d", index);
        return;
    }
    ScriptValue text;
    ScriptValue_SetString(&text, DsMap_MakeSecureText(map).c_str());
    // The write's own code: -2 for no room, -4 on a fast buffer, ...
    ScriptValue_SetReal(&result, buffer->WriteValue(BUFFER_TEXT, &text));
}

// Up to n bytes from the buffer's position, as its raw byte reads give them
// (no alignment step, stopping at its end, wrapping where it wraps).
std::string ReadBytes(IBuffer* buffer, int32_t n) {
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) bytes.resize(static_cast<size_t>(std::max(buffer->ReadBytes(bytes.data(), 1, n), 0)));
    return bytes;
}

// Reads from the buffer's position: the header, and once it is this
// machine's, as many bytes again as the buffer's size less 79; the body
// ends at its first zero byte.
void F_ds_map_secure_load_buffer(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, -1.0);
    if (argc < 1) return;
    IBuffer* buffer = BufferOf(Arg_GetInt32(args, 0));
    if (buffer == nullptr) return;
    const int32_t size = buffer->Size();
    const std::string header = ReadBytes(buffer, kDsSecureHeaderLength);
    if (!DsMap_CheckSecureHeader(header.data(), header.size())) return;
    const std::string body = ReadBytes(buffer, size - (kDsSecureHeaderLength - 1));
    ScriptValue_SetReal(&result, DsMap_ReadSecureBody(body.c_str()));
}

const DsBuiltinEntry kMapSecureBuiltins[] = {
    {"ds_map_secure_save", F_ds_map_secure_save, 2},
    {"ds_map_secure_load", F_ds_map_secure_load, 1},
    {"ds_map_secure_load_buffer", F_ds_map_secure_load_buffer, 1},
    {"ds_map_secure_save_buffer", F_ds_map_secure_save_buffer, 2},
};

} // namespace

const DsBuiltinEntry* DS_MapSecureBuiltins(int32_t* count) {
    return DS_Entries(kMapSecureBuiltins, count);
}

void DS_SetBufferLookup(IBuffer* (*lookup)(int32_t index)) {
    g_bufferLookup = lookup;
}
