// The machine-bound map built-ins: ds_map_secure_save and ds_map_secure_load
// on a file in the save area, and their buffer forms. The text itself is
// made and read in Support_DS_MapSecure.cpp.
//
// What must stay true:
//  - a file name never reaches outside the save area: absolute names, ".."
//    and symbolic links on the way are refused;
//  - a file is written to a temporary file beside it and renamed into place,
//    so a crash never leaves a half-written map file;
//  - a missing, foreign, short or damaged file reads as -1 and makes no map.
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Args.h"
#include "Files/Code/Code_Conversions.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_DS_Builtins.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Support/Support_DS_MapSecure.h"
#include "Win32/WinMain.h"

namespace fs = std::filesystem;

namespace {

IBuffer* (*g_bufferLookup)(int32_t index) = nullptr;

IBuffer* BufferOf(int32_t index) {
    return g_bufferLookup != nullptr ? g_bufferLookup(index) : nullptr;
}

// The save-area path of a game file name, or false (with a console line)
// when the name would leave the save area.
bool SavePath(const char* name, fs::path* out) {
    std::string relative = name != nullptr ? name : "";
    for (char& c : relative)
        if (c == '\\') c = '/';
    const fs::path rel(relative);
    bool refused = relative.empty() || rel.is_absolute() || relative.back() == '/';
    for (const fs::path& part : rel)
        if (part == "..") refused = true;
    const std::string& prefix = GetSavePrePend();
    const fs::path base = prefix.empty() ? fs::path(".") : fs::path(prefix);
    if (!refused) {
        // No link on the way may lead elsewhere.
        fs::path walk = base;
        std::error_code error;
        for (const fs::path& part : rel) {
            walk /= part;
            if (fs::is_symlink(fs::symlink_status(walk, error))) refused = true;
        }
    }
    if (refused) {
        g_ReleaseConsole->Output("ds_map_secure: the file name \"%s\" is outside the save area; refused\n",
                                 relative.c_str());
        return false;
    }
    *out = base / rel;
    return true;
}

bool WriteWhole(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".tmp" + std::to_string(static_cast<long>(getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

void F_ds_map_secure_save(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, 0.0);
    if (argc < 2) return;
    const int32_t map = Arg_GetInt32(args, 0);
    fs::path path;
    if (!SavePath(Arg_GetString(args, 1), &path)) return;
    if (!WriteWhole(path, DsMap_MakeSecureText(map)))
        g_DebugConsole->Output("ds_map_secure_save: could not write \"%s\"\n", path.c_str());
}

void F_ds_map_secure_load(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, -1.0);
    if (argc < 1) return;
    fs::path path;
    if (!SavePath(Arg_GetString(args, 0), &path)) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!DsMap_CheckSecureHeader(bytes.data(), bytes.size())) return;
    ScriptValue_SetReal(&result, DsMap_ReadSecureBody(bytes.c_str() + kDsSecureHeaderLength));
}

void F_ds_map_secure_save_buffer(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, 0.0);
    if (argc < 2) return;
    const int32_t index = Arg_GetInt32(args, 1);
    IBuffer* buffer = BufferOf(index);
    if (buffer == nullptr) {
        char message[64];
        std::snprintf(message, sizeof message, "Illegal Buffer Index %d", index);
        Error_Report(message, false);
        ScriptValue_SetReal(&result, -1.0);
        return;
    }
    ScriptValue text;
    ScriptValue_SetString(&text, DsMap_MakeSecureText(Arg_GetInt32(args, 0)).c_str());
    // A text that does not fit a buffer that cannot grow: no room.
    ScriptValue_SetReal(&result, buffer->Write(BUFFER_TEXT, &text) ? 0.0 : -2.0);
}

// Reads from the buffer's position: the header, then the body up to the
// buffer's end or its first zero byte.
void F_ds_map_secure_load_buffer(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, -1.0);
    if (argc < 1) return;
    IBuffer* buffer = BufferOf(Arg_GetInt32(args, 0));
    if (buffer == nullptr) return;
    const int32_t size = buffer->Size();
    std::string bytes;
    ScriptValue byte;
    for (int32_t i = 0; i < size && buffer->Read(BUFFER_U8, &byte); ++i) {
        const char c = static_cast<char>(static_cast<int32_t>(ScriptValue_ToReal(&byte)));
        if (i >= kDsSecureHeaderLength && c == '\0') break;
        bytes += c;
    }
    if (!DsMap_CheckSecureHeader(bytes.data(), bytes.size())) return;
    ScriptValue_SetReal(&result, DsMap_ReadSecureBody(bytes.c_str() + kDsSecureHeaderLength));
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
