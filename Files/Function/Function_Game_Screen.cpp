// Saving the back buffer as a PNG image (the snapshot run-command's core).
//
// What must stay true: the image goes into the save area under a relative
// name that never climbs out with ".."; it is written to a temporary name in
// its folder and renamed into place only when complete, so a failed write
// leaves neither a half-written image nor a stray temporary file; a failed
// read of the back buffer writes nothing.
#include <png.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Game.h"
#include "Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "Files/Support/LoadSave.h"
#include "Win32/WinMain.h"

namespace {

// libpng reports errors by long jump; nothing on this frame needs a
// destructor between png_create_write_struct and the end of the write.
bool EncodePng(FILE* file, const GRScreenGrab& grab) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(grab.width), static_cast<png_uint_32>(grab.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The grab's pixels keep red in the low byte, which in memory is the
    // byte order PNG wants: rows go out as they are.
    for (int row = 0; row < grab.height; ++row) {
        const uint32_t* line =
            grab.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(grab.width);
        png_write_row(png, reinterpret_cast<png_const_bytep>(line));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool Screen_WritePng(const std::string& target, const GRScreenGrab& grab) {
    if (grab.width < 1 || grab.height < 1 ||
        grab.pixels.size() != static_cast<size_t>(grab.width) * static_cast<size_t>(grab.height))
        return false;
    std::error_code ec;
    const std::filesystem::path path(target);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp = path;
    temp += ".part";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = EncodePng(file, grab);
    ok = std::fclose(file) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

bool Screen_SaveToFile(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        Error_Report("Trying to save screen to empty image file name.", false);
        return false;
    }
    std::string relative = name;
    if (!LoadSave_IsPlainRelativeName(relative)) {
        Error_Report(("Refusing to save screen outside the save area: " + relative).c_str(), false);
        return false;
    }
    for (char& c : relative)
        if (c == '\\') c = '/';
    // The grab is clipped to the back buffer, so asking for everything gives
    // the whole client area.
    std::unique_ptr<GRScreenGrab> grab = GR_GrabScreenBitmap(0, 0, INT_MAX, INT_MAX);
    if (grab == nullptr) return false;
    return Screen_WritePng(GetSavePrePend() + relative, *grab);
}
