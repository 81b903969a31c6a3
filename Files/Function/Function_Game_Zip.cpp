// Extracting a zip archive into a folder (the unzip run-command's core).
//
// What must stay true: nothing is written outside the destination folder:
// an entry named by an absolute path or with a ".." component is skipped;
// every file is written to a temporary name in its folder and renamed into
// place only when it is complete, so a failed entry leaves no half-written
// file; the names handed back are sized from their content.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Function/Function_Game.h"

namespace {

// Relative, and never climbing out with "..".
bool SafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false; // a drive letter
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool WriteWhole(const std::filesystem::path& target, const std::vector<char>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::path temp = target;
    temp += ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

} // namespace

int32_t Zip_ExtractAll(const char* archive, const char* destination, std::vector<std::string>* names,
                       int32_t maxNames) {
    int error = 0;
    zip_t* zip = archive != nullptr ? zip_open(archive, ZIP_RDONLY, &error) : nullptr;
    if (zip == nullptr) {
        g_ReleaseConsole->Output("Unable to open %s for decompression\n", archive != nullptr ? archive : "");
        return 0;
    }
    const std::string folder = destination != nullptr ? destination : "";
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        const std::string name = raw != nullptr ? raw : "";
        if (!SafeEntryName(name)) {
            g_ReleaseConsole->Output("UNZIP: Skipping entry outside the destination: %s\n", name.c_str());
            continue;
        }
        const std::string path = folder + "/" + name;
        if (names != nullptr && i < maxNames) names->push_back(path);
        if (name.back() == '/' || name.back() == '\\') {
            std::error_code ec;
            std::filesystem::create_directories(path, ec);
            continue;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0)
            continue;
        zip_file_t* entry = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (entry == nullptr) continue;
        std::vector<char> bytes(static_cast<size_t>(st.size));
        size_t got = 0;
        while (got < bytes.size()) {
            zip_int64_t n = zip_fread(entry, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        zip_fclose(entry);
        if (got < bytes.size()) {
            g_ReleaseConsole->Output("read underflow detected\n");
            continue;
        }
        if (!WriteWhole(path, bytes))
            g_ReleaseConsole->Output("UNZIP: Failed to write compressed file entry :o\n");
    }
    zip_close(zip);
    return static_cast<int32_t>(count);
}
