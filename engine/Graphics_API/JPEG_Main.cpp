// JPEG decoding over libjpeg from memory, with the library's standard error
// manager: its messages go to standard error. Only its fatal-error exit is
// replaced, since it would end the process on a broken file: ours jumps
// back to the decode instead, which then fails. The memory source never
// waits: bytes past the end of the data are an error of the file, so a
// truncated image fails cleanly.
#include "engine/Graphics_API/Image_Codecs.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// A fatal error tells the library's message, as its own handler does, and
// then fails the decode where that handler would end the process.
void OnFatal(j_common_ptr info) {
    info->err->output_message(info);
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}

void SkipInput(j_decompress_ptr info, long count) {
    jpeg_source_mgr* src = info->src;
    if (count <= 0) return;
    const size_t n = static_cast<size_t>(count);
    if (n > src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        return;
    }
    src->next_input_byte += n;
    src->bytes_in_buffer -= n;
}

// What the decode fills; it lives in the caller's frame so a long jump out
// of the library skips no destructor.
struct Job {
    jpeg_decompress_struct info{};
    ErrorManager error{};
    jpeg_source_mgr source{};
    std::vector<uint8_t> row;
    std::vector<uint8_t> out;
    int32_t width = -1, height = -1;
};

void Convert(const uint8_t* in, uint8_t* out, int32_t width, int components) {
    for (int32_t x = 0; x < width; ++x, out += 4) {
        switch (components) {
        case 1: out[0] = out[1] = out[2] = in[x], out[3] = 255; break;
        case 3: out[0] = in[x * 3], out[1] = in[x * 3 + 1], out[2] = in[x * 3 + 2], out[3] = 255; break;
        case 4:
            for (int k = 0; k < 4; ++k)
                out[k] = in[x * 4 + k];
            break;
        default: break;
        }
    }
}

bool Decode(Job& job, const uint8_t* data, size_t size) {
    jpeg_decompress_struct& info = job.info;
    info.err = jpeg_std_error(&job.error.base);
    job.error.base.error_exit = OnFatal;
    if (setjmp(job.error.jump) != 0) return false;
    jpeg_create_decompress(&info);
    job.source.next_input_byte = data;
    job.source.bytes_in_buffer = size;
    job.source.init_source = InitSource;
    job.source.fill_input_buffer = FillInput;
    job.source.skip_input_data = SkipInput;
    job.source.resync_to_restart = jpeg_resync_to_restart;
    job.source.term_source = TermSource;
    info.src = &job.source;
    int header = jpeg_read_header(&info, FALSE);
    while (header == JPEG_HEADER_TABLES_ONLY)
        header = jpeg_read_header(&info, FALSE);
    if (header == JPEG_SUSPENDED) return false;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kImageMaxSide ||
        info.image_height > kImageMaxSide ||
        int64_t{info.image_width} * int64_t{info.image_height} > kImageMaxPixels)
        return false;
    jpeg_start_decompress(&info);
    const int32_t w = static_cast<int32_t>(info.output_width);
    const int32_t h = static_cast<int32_t>(info.output_height);
    const int components = info.output_components;
    job.row.assign(static_cast<size_t>(w) * static_cast<size_t>(components), 0);
    job.out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        JSAMPROW rows[1] = {job.row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
        Convert(job.row.data(), job.out.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4, w,
                components);
    }
    jpeg_finish_decompress(&info);
    job.width = w;
    job.height = h;
    return true;
}

} // namespace

std::vector<uint8_t> JPEG_Decode(const void* data, size_t size, int32_t* width, int32_t* height) {
    *width = -1;
    *height = -1;
    if (data == nullptr || size == 0) return {};
    Job job;
    const bool ok = Decode(job, static_cast<const uint8_t*>(data), size);
    jpeg_destroy_decompress(&job.info);
    if (!ok) return {};
    *width = job.width;
    *height = job.height;
    return std::move(job.out);
}
