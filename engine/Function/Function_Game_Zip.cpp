// Extracting a zip archive into a folder (the unzip run-command's core).
//
// What must stay true: nothing is written outside the save area: an entry
// named by an absolute path or with a ".." component is skipped, an entry
// that is itself a symbolic link is never made, and every path is mapped by
// the file layer, which refuses a link on the way that leads out of the
// save area; every file is written whole through the layer's one writer
// (a temporary file made new in its folder, renamed into place only when
// complete), so a failed entry leaves no half-written file; the archive is
// read only when it is a plain file; the names handed back are sized from
// their content.
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Function/Function_Game.h"
#include "engine/Support/LoadSave.h"

namespace {

// Relative, and never climbing out with "..".
bool SafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false; // a drive letter
    return !LoadSave_HasParentPart(name);
}

// An entry stored as a symbolic link by a Unix archiver (its mode in the
// high half of the external attributes).
bool IsLinkEntry(zip_t* zip, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The archive read whole (a pipe or device named like it is refused at
// once), opened from memory. Null when it cannot be read or is no archive.
zip_t* OpenArchive(const char* archive, const std::string& bytes) {
    if (archive == nullptr) return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    zip_t* zip = nullptr;
    if (zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error)) {
        zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (zip == nullptr) zip_source_free(source);
    }
    zip_error_fini(&error);
    return zip;
}

} // namespace

int32_t Zip_ExtractAll(const char* archive, const char* destination, std::vector<std::string>* names,
                       int32_t maxNames) {
    std::string bytes;
    zip_t* zip = archive != nullptr && LoadSave_ReadFileUTF8(archive, bytes) ? OpenArchive(archive, bytes) : nullptr;
    if (zip == nullptr) {
        g_ReleaseConsole->Output("Unable to open %s for decompression\n", archive != nullptr ? archive : "");
        return 0;
    }
    const std::string folder = destination != nullptr ? destination : "";
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(zip, index, 0);
        const std::string name = raw != nullptr ? raw : "";
        const std::string path = folder + "/" + name;
        // The i-th name is the i-th entry's, skipped or not, so the list
        // lines up with the archive's order.
        if (names != nullptr && i < maxNames) names->push_back(path);
        if (!SafeEntryName(name)) {
            g_ReleaseConsole->Output("UNZIP: Skipping entry outside the destination: %s\n", name.c_str());
            continue;
        }
        if (IsLinkEntry(zip, index)) {
            g_ReleaseConsole->Output("UNZIP: Skipping link entry: %s\n", name.c_str());
            continue;
        }
        if (name.back() == '/' || name.back() == '\\') {
            std::string mapped;
            LoadSave_SavePath(mapped, path.c_str());
            if (!mapped.empty()) File_CreateDirectoryTree(mapped.c_str());
            continue;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) continue;
        zip_file_t* entry = zip_fopen_index(zip, index, 0);
        if (entry == nullptr) continue;
        // Grown as the bytes arrive, so a size the archive only claims
        // never reserves memory.
        std::string data;
        char chunk[65536];
        while (data.size() < st.size) {
            const zip_uint64_t want = std::min<zip_uint64_t>(sizeof chunk, st.size - data.size());
            const zip_int64_t n = zip_fread(entry, chunk, want);
            if (n <= 0) break;
            data.append(chunk, static_cast<size_t>(n));
        }
        zip_fclose(entry);
        // A short entry is not written at all: a half file would pass for
        // the whole one. Neither of the two entry lines ends its line.
        if (data.size() < st.size) {
            g_ReleaseConsole->Output("read underflow detected");
            continue;
        }
        if (!LoadSave_WriteSaveFile(path.c_str(), data.data(), data.size()))
            g_ReleaseConsole->Output("UNZIP: Failed to write compressed file entry :o");
    }
    zip_close(zip);
    return static_cast<int32_t>(count);
}
