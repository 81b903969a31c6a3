// The buffer table and the buffer_* built-ins (the asynchronous ones live in
// Buffer_Async.cpp).
#include "engine/Buffer/Buffer_Manager.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Async.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"

namespace {

// "Buffer_Alloc": guards the slot array itself. Held for lookups too, so no
// reader ever holds a pointer into an array that a growth has moved.
std::mutex g_bufferAllocLock;
// A slot holds null when free, kBufferReserved while its buffer is being made, and otherwise a
// pointer the table owns and must delete.
std::vector<Buffer_Standard*> g_bufferSlots;
// The serial of each slot's buffer (see Buffer_Serial), in step with the
// slots; 0 counts as none.
std::vector<uint64_t> g_bufferSerials;
// Raised before use, so the first buffer gets 1 and 0 stays free to mean none. Buffer_FreeAll does
// not reset it, so a serial kept from before a restart cannot match a buffer made after it.
uint64_t g_lastBufferSerial = 0;
// Marks a slot that is reserved and not yet filled.
char g_bufferReservedMark;
// The address of a static char can equal neither null nor any allocated buffer. It is only
// compared: it must never be dereferenced or deleted.
Buffer_Standard* const kBufferReserved = reinterpret_cast<Buffer_Standard*>(&g_bufferReservedMark);

// Each hook starts as null, and the surface functions test those they depend on before calling
// them.
BufferSurfaceAccess g_bufferSurfaces;
// While this is null, VertexSourceChecked treats every vertex buffer index as unknown.
bool (*g_bufferVertexLookup)(int32_t, BufferVertexSource*) = nullptr;

// Finds and marks the slot under one lock, so two threads creating buffers at once cannot get the
// same index. The caller has to follow up with Buffer_StoreSlot, or the slot stays reserved and is
// never reused.
int32_t Buffer_AllocIndex() {
    std::lock_guard<std::mutex> lock(g_bufferAllocLock);
    for (size_t i = 0; i < g_bufferSlots.size(); ++i) {
        if (g_bufferSlots[i] == nullptr) {
            g_bufferSlots[i] = kBufferReserved;
            return static_cast<int32_t>(i);
        }
    }
    // With no free slot left, the old length is the index of the first new one. A full table of 32
    // grows to 64 and hands out 32; an empty table grows to 32 and hands out 0.
    const size_t first = g_bufferSlots.size();
    g_bufferSlots.resize(first == 0 ? 32 : first * 2, nullptr);
    g_bufferSlots[first] = kBufferReserved;
    return static_cast<int32_t>(first);
}

// Replaces the reserved mark with the finished buffer. The index is not range-checked, so it must
// come from Buffer_AllocIndex.
void Buffer_StoreSlot(int32_t index, Buffer_Standard* buffer) {
    std::lock_guard<std::mutex> lock(g_bufferAllocLock);
    g_bufferSlots[static_cast<size_t>(index)] = buffer;
    // Buffer_AllocIndex grows only the slots, so the serials catch up here. Nothing sees the lag:
    // Buffer_Serial reads a serial only for a filled slot, and filling one passes through this
    // line first.
    if (g_bufferSerials.size() < g_bufferSlots.size()) g_bufferSerials.resize(g_bufferSlots.size(), 0);
    g_bufferSerials[static_cast<size_t>(index)] = ++g_lastBufferSerial;
}

// The table owns the buffer from here on. The lock is released between the two steps, and in that
// gap Buffer_Get answers null for the index because the slot still holds the mark.
int32_t Buffer_Insert(Buffer_Standard* buffer) {
    const int32_t index = Buffer_AllocIndex();
    Buffer_StoreSlot(index, buffer);
    return index;
}

// The index test of the built-ins: the buffer, or null after the runtime error.
Buffer_Standard* BufferArgOrError(const ScriptValue* args, int32_t i, const char* format = "Illegal Buffer Index %d") {
    // The default format names only the index; buffer_copy passes its own texts to tell source
    // from destination. Callers still have to return on null, because this function carries on
    // after VM_Error.
    const int32_t index = Arg_GetInt32(args, i);
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) VM_Error(format, index);
    return buffer;
}

// buffer_exists and its kin look up numbers only, and silently.
Buffer_Standard* BufferOfNumber(const ScriptValue& arg) {
    // The kind is tested before the conversion, so a string or undefined gives null here and never
    // reaches Arg_GetInt32, which could raise an error.
    const uint32_t kind = arg.Kind();
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64) return nullptr;
    return Buffer_Get(Arg_GetInt32(&arg, 0));
}

// Hands a table buffer out under its base type; Buffer_RegisterBuiltins installs this for the data
// structures.
IBuffer* BufferLookupForDs(int32_t index) {
    return Buffer_Get(index);
}

void SetRealResult(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// --- built-ins --------------------------------------------------------------------------------------

KK_BUILTIN(F_buffer_create) {
    BuiltinArgs<3> a(argc, args);
    // Set before any check, so every early return below leaves -1 as the script's answer.
    SetRealResult(result, -1);
    const int32_t size = Arg_GetInt32(a, 0);
    const int32_t kind = Arg_GetInt32(a, 1);
    const int32_t alignment = Arg_GetInt32(a, 2);
    if (size < 0) {
        VM_Error("buffer_create: Illegal size %d", size);
        return;
    }
    // Both 1 and 1024 are accepted. Buffer_Create does not repeat this test or the one on size, so
    // both have to pass here first.
    if (alignment < 1 || alignment > 1024) {
        VM_Error("buffer_create: Illegal alignment size %d", alignment);
        return;
    }
    const int32_t index = Buffer_Create(size, kind, alignment);
    // On -1 Buffer_Create has already raised the error for the unknown kind, and the result keeps
    // its earlier -1.
    if (index >= 0) SetRealResult(result, index);
}

KK_BUILTIN(F_buffer_delete) {
    BuiltinArgs<1> a(argc, args);
    // The guarded form: a free or invalid index is ignored without an error, and a buffer whose
    // refCount is above 0 is kept.
    Buffer_DeleteUnlessInUse(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_buffer_write) {
    BuiltinArgs<3> a(argc, args);
    SetRealResult(result, -1);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    // The value goes in as an unconverted script value, because how it must be read depends on the
    // type given in argument 1. The script receives whatever code WriteValue returns.
    SetRealResult(result, buffer->WriteValue(Arg_GetInt32(a, 1), &a[2]));
}

KK_BUILTIN(F_buffer_read) {
    BuiltinArgs<2> a(argc, args);
    SetRealResult(result, 0);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    // ReadValue puts the value straight into result. When it fails, result can instead hold the
    // real kBufferReadOutside, which marks a read past the data.
    const int32_t code = buffer->ReadValue(Arg_GetInt32(a, 1), &result);
    if (code == kBufferOk) return;
    // This has to be worked out before the release and the reset to 0 below, since both destroy
    // the marker.
    const bool outside = result.Kind() == VALUE_REAL && result.real == kBufferReadOutside;
    // Releasing first lets go of whatever ReadValue left in result; setting the real alone would
    // overwrite it.
    ScriptValue_Release(&result);
    SetRealResult(result, 0);
    if (outside) VM_Error("Attempting to read from outside the buffer, returning 0");
}

KK_BUILTIN(F_buffer_poke) {
    BuiltinArgs<4> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const int32_t offset = Arg_GetInt32(a, 1);
    const int32_t type = Arg_GetInt32(a, 2);
    buffer->Poke(offset, type, &a[3]);
}

KK_BUILTIN(F_buffer_peek) {
    BuiltinArgs<3> a(argc, args);
    // Undefined is the answer for a bad index. Unlike buffer_read, nothing here turns a failed
    // Peek into 0.
    ScriptValue_SetUndefined(&result);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t offset = Arg_GetInt32(a, 1);
    const int32_t type = Arg_GetInt32(a, 2);
    buffer->Peek(offset, type, &result);
}

KK_BUILTIN(F_buffer_seek) {
    BuiltinArgs<3> a(argc, args);
    SetRealResult(result, -1);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t base = Arg_GetInt32(a, 1);
    const int32_t offset = Arg_GetInt32(a, 2);
    SetRealResult(result, buffer->SeekTo(base, offset));
}

KK_BUILTIN(F_buffer_tell) {
    BuiltinArgs<1> a(argc, args);
    SetRealResult(result, -1);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer != nullptr) SetRealResult(result, buffer->Tell());
}

KK_BUILTIN(F_buffer_get_size) {
    BuiltinArgs<1> a(argc, args);
    SetRealResult(result, -1);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer != nullptr) SetRealResult(result, buffer->Size());
}

KK_BUILTIN(F_buffer_get_type) {
    BuiltinArgs<1> a(argc, args);
    Buffer_Standard* buffer = BufferOfNumber(a[0]);
    // A bad index or a non-number gives -1 without an error, unlike buffer_get_size, which gives
    // -1 and reports it.
    SetRealResult(result, buffer != nullptr ? buffer->Kind() : -1);
}

KK_BUILTIN(F_buffer_get_alignment) {
    BuiltinArgs<1> a(argc, args);
    Buffer_Standard* buffer = BufferOfNumber(a[0]);
    SetRealResult(result, buffer != nullptr ? buffer->Alignment() : -1);
}

KK_BUILTIN(F_buffer_exists) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetBool(&result, BufferOfNumber(a[0]) != nullptr);
}

KK_BUILTIN(F_buffer_get_address) {
    BuiltinArgs<1> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    // This is the raw data pointer, and refCount is not raised for it, so holding the address does
    // not keep the buffer alive. A bad index leaves result as it came in.
    if (buffer != nullptr) ScriptValue_SetPtr(&result, buffer->Data());
}

KK_BUILTIN(F_buffer_sizeof) {
    BuiltinArgs<1> a(argc, args);
    SetRealResult(result, Buffer_TypeSize(Arg_GetInt32(a, 0)));
}

KK_BUILTIN(F_buffer_resize) {
    BuiltinArgs<2> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t size = Arg_GetInt32(a, 1);
    // Size 0 is allowed; only negative sizes are refused, and the buffer is then left as it was.
    if (size < 0) {
        VM_Error("buffer_resize: Illegal size %d", size);
        return;
    }
    buffer->Resize(size);
}

KK_BUILTIN(F_buffer_fill) {
    BuiltinArgs<5> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t offset = Arg_GetInt32(a, 1);
    const int32_t type = Arg_GetInt32(a, 2);
    // The script's order is offset, type, value, size, while Fill takes offset, size, type, value.
    // Keep the two apart when changing either.
    const int32_t size = Arg_GetInt32(a, 4);
    buffer->Fill(offset, size, type, &a[3], -1, true);
}

KK_BUILTIN(F_buffer_copy) {
    BuiltinArgs<5> a(argc, args);
    SetRealResult(result, 0);
    Buffer_Standard* source = BufferArgOrError(a, 0, "Illegal Source Buffer Index %d");
    if (source == nullptr) return;
    Buffer_Standard* destination = BufferArgOrError(a, 3, "Illegal Destination Buffer Index %d");
    if (destination == nullptr) return;
    // Comparing the pointers and not the arguments also catches two different script values that
    // convert to the same index.
    if (source == destination) {
        VM_Error("Source and Destination buffers can't be the same");
        return;
    }
    const int32_t offset = Arg_GetInt32(a, 1);
    const int32_t size = Arg_GetInt32(a, 2);
    const int32_t destinationOffset = Arg_GetInt32(a, 4);
    source->Copy(offset, size, destination, destinationOffset);
}

KK_BUILTIN(F_buffer_save) {
    BuiltinArgs<2> a(argc, args);
    SetRealResult(result, 0);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    TextArg name(a, 1);
    // The outcome of Save is not passed on: the script gets 0 either way.
    buffer->Save(name, 0, -1);
}

KK_BUILTIN(F_buffer_save_ext) {
    BuiltinArgs<4> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    TextArg name(a, 1);
    const int32_t offset = Arg_GetInt32(a, 2);
    const int32_t size = Arg_GetInt32(a, 3);
    buffer->Save(name, offset, size);
}

KK_BUILTIN(F_buffer_load) {
    BuiltinArgs<1> a(argc, args);
    SetRealResult(result, -1);
    TextArg name(a, 0);
    // The buffer stays out of the table until the load has succeeded, so a failed load uses no
    // slot and only this function has to delete it.
    auto* buffer = new Buffer_Standard();
    if (!buffer->Load(name, 0, -1, 0)) {
        delete buffer;
        g_ReleaseConsole->Output("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name.c_str());
        return;
    }
    // Rewinds so that the script's first read starts at byte 0, wherever Load left the position.
    buffer->SeekTo(BUFFER_SEEK_START, 0);
    SetRealResult(result, Buffer_Insert(buffer));
}

KK_BUILTIN(F_buffer_load_ext) {
    BuiltinArgs<3> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    TextArg name(a, 1);
    // Argument 2 is the offset in the buffer, not in the file. The file part is fixed at 0 and -1,
    // where buffer_load_partial lets the script choose both.
    buffer->Load(name, 0, -1, Arg_GetInt32(a, 2));
}

KK_BUILTIN(F_buffer_load_partial) {
    BuiltinArgs<5> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    TextArg name(a, 1);
    const int32_t offset = Arg_GetInt32(a, 2);
    const int32_t size = Arg_GetInt32(a, 3);
    const int32_t destinationOffset = Arg_GetInt32(a, 4);
    buffer->Load(name, offset, size, destinationOffset);
}

KK_BUILTIN(F_buffer_md5) {
    BuiltinArgs<3> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t offset = Arg_GetInt32(a, 1);
    const int32_t size = Arg_GetInt32(a, 2);
    buffer->MD5(&result, offset, size);
}

KK_BUILTIN(F_buffer_sha1) {
    BuiltinArgs<3> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t offset = Arg_GetInt32(a, 1);
    const int32_t size = Arg_GetInt32(a, 2);
    buffer->SHA1(&result, offset, size);
}

KK_BUILTIN(F_buffer_base64_encode) {
    BuiltinArgs<3> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t offset = Arg_GetInt32(a, 1);
    const int32_t size = Arg_GetInt32(a, 2);
    buffer->Base64Encode(&result, offset, size);
}

KK_BUILTIN(F_buffer_base64_decode) {
    BuiltinArgs<1> a(argc, args);
    SetRealResult(result, -1);
    TextArg text(a, 0);
    auto* buffer = new Buffer_Standard();
    // As in buffer_load, the buffer enters the table only after it has been filled; on failure it
    // is deleted here and the script gets -1.
    if (!buffer->Base64Decode(text, 0, -1)) {
        delete buffer;
        return;
    }
    SetRealResult(result, Buffer_Insert(buffer));
}

KK_BUILTIN(F_buffer_base64_decode_ext) {
    BuiltinArgs<3> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    TextArg text(a, 1);
    // Decodes into an existing buffer at the offset in argument 2, so no new index is made.
    buffer->Base64Decode(text, Arg_GetInt32(a, 2), -1);
}

KK_BUILTIN(F_buffer_compress) {
    BuiltinArgs<3> a(argc, args);
    SetRealResult(result, -1);
    // Buffer_Get is used directly because this built-in reports a bad index with its own text
    // through Error_Report, not through VM_Error.
    Buffer_Standard* buffer = Buffer_Get(Arg_GetInt32(a, 0));
    if (buffer == nullptr) {
        Error_Report("Error in buffer_compress(): Illegal Buffer Index", false);
        return;
    }
    std::vector<uint8_t> bytes;
    const int32_t offset = Arg_GetInt32(a, 1);
    const int32_t size = Arg_GetInt32(a, 2);
    if (!buffer->Compress(offset, size, &bytes)) return;
    // Buffer_CreateFromBytes copies, so the local vector may go away on return. The output becomes
    // a fixed buffer with alignment 1, whatever kind the source was.
    SetRealResult(result, Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
}

KK_BUILTIN(F_buffer_decompress) {
    BuiltinArgs<1> a(argc, args);
    SetRealResult(result, -1);
    Buffer_Standard* buffer = Buffer_Get(Arg_GetInt32(a, 0));
    if (buffer == nullptr) {
        Error_Report("Error in buffer_decompress(): Illegal Buffer Index", false);
        return;
    }
    std::vector<uint8_t> bytes;
    // No offset or size is taken here, unlike in buffer_compress. On failure the result stays -1
    // and no buffer is made.
    if (!buffer->Decompress(&bytes)) return;
    SetRealResult(result, Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
}

// --- surfaces ---------------------------------------------------------------------------------------

bool BufferSurfaceExists(int32_t surface) {
    // With no hook installed no surface exists, so the built-ins report the surface as missing and
    // call nothing.
    return g_bufferSurfaces.exists != nullptr && g_bufferSurfaces.exists(surface);
}

// The pixels need offset + w * h * 4 bytes, and every row, gaps included,
// must lie inside the buffer. A negative gap lays the rows over each other
// (or, past a row's length, backwards), each still inside.
void Buffer_GetSurface(Buffer_Standard* buffer, int32_t surface, int32_t offset, int32_t rowGap) {
    if (!BufferSurfaceExists(surface) || g_bufferSurfaces.readPixels == nullptr) return;
    // Sizes are held in 64 bits so that the products below cannot overflow as 32-bit values would.
    const int64_t w = g_bufferSurfaces.width(surface);
    const int64_t h = g_bufferSurfaces.height(surface);
    if (w <= 0 || h <= 0 || offset < 0) return;
    const int64_t rowBytes = w * 4;
    // The start of the last row. With w 4, h 3, gap 8 and offset 0, a row is 16 bytes and the step
    // 24, so the last row starts at 48 and ends at 64, although the pixels alone take 48.
    const int64_t lastRow = offset + (h - 1) * (rowBytes + rowGap);
    // Row starts move by a constant step, so the first and last rows bound all the others. With w
    // 4, h 3, gap -20 and offset 8 the step is -4: the last row starts at 0, so lowest is 0 and
    // highest is 8 + 16 = 24.
    const int64_t lowest = std::min<int64_t>(offset, lastRow);
    const int64_t highest = std::max<int64_t>(offset, lastRow) + rowBytes;
    if (offset + h * rowBytes > buffer->Size() || lowest < 0 || highest > buffer->Size()) return;
    // The pixels arrive as tightly packed rows, which the loop then spreads out by the gap.
    // Reading them here first also leaves the buffer untouched if readPixels fails.
    std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes * h));
    if (!g_bufferSurfaces.readPixels(surface, pixels.data())) return;
    // Rows are copied in rising order, so where a negative gap makes them overlap, the later row
    // wins.
    for (int64_t y = 0; y < h; ++y)
        std::memcpy(buffer->Data() + offset + y * (rowBytes + rowGap), pixels.data() + y * rowBytes,
                    static_cast<size_t>(rowBytes));
    // The memcpy bypasses the buffer's own writing, so the used mark is raised by hand. It goes to
    // the end of the farthest row, which is the first row when the step is negative.
    buffer->RaiseUsed(highest);
}

void Buffer_SetSurface(Buffer_Standard* buffer, int32_t surface, int32_t offset) {
    if (!BufferSurfaceExists(surface) || g_bufferSurfaces.writePixels == nullptr) return;
    const int64_t w = g_bufferSurfaces.width(surface);
    const int64_t h = g_bufferSurfaces.height(surface);
    // The rows are packed without gaps, so one sum covers them all: a 64 by 64 surface at offset
    // 16 needs 16 + 16384 = 16400 bytes. Anything short of that is skipped without a report.
    if (w <= 0 || h <= 0 || offset < 0 || offset + w * h * 4 > buffer->Size()) return;
    g_bufferSurfaces.writePixels(surface, buffer->Data() + offset);
}

KK_BUILTIN(F_buffer_get_surface) {
    BuiltinArgs<5> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t surface = Arg_GetInt32(a, 1);
    // Tested here to raise the error; Buffer_GetSurface tests again but says nothing. Its other
    // refusals, such as a buffer that is too small, are therefore silent to the script.
    if (!BufferSurfaceExists(surface)) {
        VM_Error("surface does not exist %d", surface);
        return;
    }
    Arg_GetInt32(a, 2); // the mode: only buffer_surface_copy exists, but it must be a number
    const int32_t offset = Arg_GetInt32(a, 3);
    const int32_t modulo = Arg_GetInt32(a, 4);
    Buffer_GetSurface(buffer, surface, offset, modulo);
}

KK_BUILTIN(F_buffer_set_surface) {
    BuiltinArgs<5> a(argc, args);
    Buffer_Standard* buffer = BufferArgOrError(a, 0);
    if (buffer == nullptr) return;
    const int32_t surface = Arg_GetInt32(a, 1);
    if (!BufferSurfaceExists(surface)) {
        VM_Error("surface does not exist %d", surface);
        return;
    }
    // The offset is argument 3 here too, but the gap follows it and there is no mode argument.
    const int32_t offset = Arg_GetInt32(a, 3);
    Arg_GetInt32(a, 4); // the row gap: the pixels go as one rectangle, but it must be a number
    Buffer_SetSurface(buffer, surface, offset);
}

// --- vertex buffers ---------------------------------------------------------------------------------

// The vertex buffer's record after the checks every vertex built-in makes
// first (with the built-in's name in each report); false after a report.
bool VertexSourceChecked(const char* name, const char* verb, int32_t vertexBuffer, BufferVertexSource* out) {
    // snprintf cuts a longer text to fit, so a long built-in name cannot overrun the array.
    char message[160];
    // The lookup fills *out, and the checks below read it, so this must come first. After a false
    // return callers must not use the record.
    if (g_bufferVertexLookup == nullptr || !g_bufferVertexLookup(vertexBuffer, out)) {
        if (std::strcmp(name, "buffer_copy_from_vertex_buffer") == 0)
            std::snprintf(message, sizeof message, "%s: Illegal Vertex Buffer Index", name);
        else
            std::snprintf(message, sizeof message, "%s: Specified vertex buffer doesn't exist.", name);
        Error_Report(message, false);
        return false;
    }
    if (out->frozen) {
        std::snprintf(message, sizeof message, "%s: Can't %s frozen vertex buffer.", name, verb);
        Error_Report(message, false);
        return false;
    }
    // Once this passes, the data pointer is set and there is at least one vertex. The stride may
    // still be 0 when the format is named but unknown, so each caller has to test that before
    // multiplying by it.
    if (out->vertexCount <= 0 || out->data == nullptr || !out->hasFormat) {
        std::snprintf(message, sizeof message, "%s: Can't %s empty vertex buffer.", name, verb);
        Error_Report(message, false);
        return false;
    }
    return true;
}

void VertexReport(const char* name, const char* what) {
    char message[160];
    std::snprintf(message, sizeof message, "%s: %s", name, what);
    Error_Report(message, false);
}

// The checks on first and count; count comes back cut to the vertices left.
bool VertexRangeChecked(const char* name, const BufferVertexSource& source, int32_t first, int32_t* count) {
    // The tests run in order: count, then first, then the cut. Since first lies below vertexCount,
    // at least one vertex is left and count stays positive. With 100 vertices, first 90 and count
    // 20, count comes back as 10.
    if (*count <= 0) {
        VertexReport(name, "Specified number of verts invalid.");
        return false;
    }
    if (first < 0 || first >= source.vertexCount) {
        VertexReport(name, "Specified start vertex out of range.");
        return false;
    }
    *count = std::min(*count, source.vertexCount - first);
    if (source.stride <= 0) {
        VertexReport(name, "vertex format is invalid.");
        return false;
    }
    return true;
}

// The shared end of both create built-ins. It expects a checked range and a positive stride, and
// writes result only on success, so the caller must already have set it to -1.
void CreateFromVertices(ScriptValue& result, const char* name, const BufferVertexSource& source, int32_t kind,
                        int32_t alignment, int32_t first, int32_t count) {
    // Widened before multiplying: a stride of 36 and 60,000,000 vertices give 2,160,000,000 bytes,
    // above INT32_MAX, and the script then keeps -1.
    const int64_t bytes = static_cast<int64_t>(source.stride) * count;
    if (bytes > INT32_MAX) return;
    const int32_t index = Buffer_Create(static_cast<int32_t>(bytes), kind, alignment);
    // Buffer_Create has already raised the error for an unknown kind, so nothing is added here.
    if (index < 0) return;
    SetRealResult(result, index);
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) {
        VertexReport(name, "Error occurred created buffer");
        return;
    }
    // The source pointer is moved to the first wanted vertex, and the new buffer is exactly as
    // long as the bytes copied, so the copy starts at 0 and needs no growth.
    IBuffer_CopyInto(buffer, source.data + static_cast<int64_t>(source.stride) * first, static_cast<int32_t>(bytes), 0,
                     -1, 0, false, false, false);
}

KK_BUILTIN(F_buffer_create_from_vertex_buffer) {
    BuiltinArgs<3> a(argc, args);
    SetRealResult(result, -1);
    const char* name = "buffer_create_from_vertex_buffer";
    BufferVertexSource source;
    if (!VertexSourceChecked(name, "create buffer from", Arg_GetInt32(a, 0), &source)) return;
    const int32_t alignment = Arg_GetInt32(a, 2);
    if (alignment < 1 || alignment > 1024) {
        VertexReport(name, "Illegal alignment size");
        return;
    }
    // A format that names no known format gives no stride: refused as the
    // ranged form refuses it.
    if (source.stride <= 0) {
        VertexReport(name, "vertex format is invalid.");
        return;
    }
    // The whole buffer needs no VertexRangeChecked: first is 0, the count was found positive by
    // VertexSourceChecked, and the stride was tested just above.
    CreateFromVertices(result, name, source, Arg_GetInt32(a, 1), alignment, 0, source.vertexCount);
}

KK_BUILTIN(F_buffer_create_from_vertex_buffer_ext) {
    BuiltinArgs<5> a(argc, args);
    SetRealResult(result, -1);
    const char* name = "buffer_create_from_vertex_buffer_ext";
    BufferVertexSource source;
    if (!VertexSourceChecked(name, "create buffer from", Arg_GetInt32(a, 0), &source)) return;
    const int32_t alignment = Arg_GetInt32(a, 2);
    if (alignment < 1 || alignment > 1024) {
        VertexReport(name, "Illegal alignment size");
        return;
    }
    const int32_t first = Arg_GetInt32(a, 3);
    int32_t count = Arg_GetInt32(a, 4);
    // count goes in by address and may come back smaller, so the new buffer is sized for the
    // vertices that exist, not for the number asked for.
    if (!VertexRangeChecked(name, source, first, &count)) return;
    CreateFromVertices(result, name, source, Arg_GetInt32(a, 1), alignment, first, count);
}

KK_BUILTIN(F_buffer_copy_from_vertex_buffer) {
    BuiltinArgs<5> a(argc, args);
    const char* name = "buffer_copy_from_vertex_buffer";
    BufferVertexSource source;
    if (!VertexSourceChecked(name, "copy from", Arg_GetInt32(a, 0), &source)) return;
    const int32_t first = Arg_GetInt32(a, 1);
    int32_t count = Arg_GetInt32(a, 2);
    if (!VertexRangeChecked(name, source, first, &count)) return;
    // Looked up after all the vertex checks, so when both indexes are bad the vertex buffer's
    // error is the one reported.
    Buffer_Standard* destination = Buffer_Get(Arg_GetInt32(a, 3));
    if (destination == nullptr) {
        VertexReport(name, "Illegal Destination Buffer Index");
        return;
    }
    // The size of the whole source, not of the range. As first and count both stay within
    // vertexCount, this one limit also keeps the 32-bit products stride * first and stride * count
    // from overflowing.
    const int64_t total = static_cast<int64_t>(source.stride) * source.vertexCount;
    if (total > INT32_MAX) return;
    // The source is passed whole, with the range as an offset and a size. A grow buffer or one of
    // size 0 sets the first flag and a wrap buffer the second, so what happens at the
    // destination's end follows its kind.
    IBuffer_CopyInto(destination, source.data, static_cast<int32_t>(total), source.stride * first,
                     source.stride * count, Arg_GetInt32(a, 4),
                     destination->Kind() == BUFFER_GROW || destination->Size() == 0,
                     destination->Kind() == BUFFER_WRAP, false);
}

// argumentCount must agree with the number in the callback's BuiltinArgs.
struct BufferBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

// Registered from top to bottom. The callbacks of the asynchronous entries are declared in
// Buffer_Async.h; a new built-in becomes known to scripts only once it has a row here.
const BufferBuiltinEntry kBufferBuiltins[] = {
    {"buffer_create", F_buffer_create, 3},
    {"buffer_delete", F_buffer_delete, 1},
    {"buffer_write", F_buffer_write, 3},
    {"buffer_read", F_buffer_read, 2},
    {"buffer_poke", F_buffer_poke, 4},
    {"buffer_peek", F_buffer_peek, 3},
    {"buffer_seek", F_buffer_seek, 3},
    {"buffer_save", F_buffer_save, 2},
    {"buffer_save_ext", F_buffer_save_ext, 4},
    {"buffer_load", F_buffer_load, 1},
    {"buffer_load_ext", F_buffer_load_ext, 3},
    {"buffer_load_partial", F_buffer_load_partial, 5},
    {"buffer_save_async", F_buffer_save_async, 4},
    {"buffer_load_async", F_buffer_load_async, 4},
    {"buffer_async_group_begin", F_buffer_async_group_begin, 1},
    {"buffer_async_group_end", F_buffer_async_group_end, 0},
    {"buffer_async_group_option", F_buffer_async_group_option, 2},
    {"buffer_copy", F_buffer_copy, 5},
    {"buffer_exists", F_buffer_exists, 1},
    {"buffer_get_type", F_buffer_get_type, 1},
    {"buffer_get_alignment", F_buffer_get_alignment, 1},
    {"buffer_fill", F_buffer_fill, 5},
    {"buffer_get_size", F_buffer_get_size, 1},
    {"buffer_tell", F_buffer_tell, 1},
    {"buffer_resize", F_buffer_resize, 2},
    {"buffer_md5", F_buffer_md5, 3},
    {"buffer_sha1", F_buffer_sha1, 3},
    {"buffer_base64_encode", F_buffer_base64_encode, 3},
    {"buffer_base64_decode", F_buffer_base64_decode, 1},
    {"buffer_base64_decode_ext", F_buffer_base64_decode_ext, 3},
    {"buffer_sizeof", F_buffer_sizeof, 1},
    {"buffer_get_address", F_buffer_get_address, 1},
    {"buffer_get_surface", F_buffer_get_surface, 5},
    {"buffer_set_surface", F_buffer_set_surface, 5},
    {"buffer_create_from_vertex_buffer", F_buffer_create_from_vertex_buffer, 3},
    {"buffer_create_from_vertex_buffer_ext", F_buffer_create_from_vertex_buffer_ext, 5},
    {"buffer_copy_from_vertex_buffer", F_buffer_copy_from_vertex_buffer, 5},
    {"buffer_compress", F_buffer_compress, 3},
    {"buffer_decompress", F_buffer_decompress, 1},
};

} // namespace

int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment) {
    // One range test is enough because the kinds are consecutive from BUFFER_FIXED to
    // BUFFER_VBUFFER. Size and alignment are not tested, so callers must have done it.
    if (kind < BUFFER_FIXED || kind > BUFFER_VBUFFER) {
        VM_Error("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                 "buffer_vbuffer");
        return -1;
    }
    // Only the fast kind has its own class, whose constructor takes no kind; the others share
    // Buffer_Standard and are told apart by the kind it stores.
    Buffer_Standard* buffer = kind == BUFFER_FAST ? new Buffer_Fast(size, alignment)
                                                  : new Buffer_Standard(size, kind, alignment);
    return Buffer_Insert(buffer);
}

int32_t Buffer_CreateFromBytes(const void* bytes, int32_t size) {
    auto* buffer = new Buffer_Standard(size, BUFFER_FIXED, 1);
    // Null bytes or size 0 skip the copy, since memcpy must not be given null. The buffer is still
    // made, with nothing counted as written.
    if (bytes != nullptr && size > 0) {
        std::memcpy(buffer->Data(), bytes, static_cast<size_t>(size));
        // Without this the copied bytes would be in memory but not counted as used, because memcpy
        // does not go through the buffer's own writing.
        buffer->RaiseUsed(size);
    }
    return Buffer_Insert(buffer);
}

Buffer_Standard* Buffer_Get(int32_t index) {
    std::lock_guard<std::mutex> lock(g_bufferAllocLock);
    // The negative test comes first: cast to size_t, -1 would become a huge number.
    if (index < 0 || static_cast<size_t>(index) >= g_bufferSlots.size()) return nullptr;
    Buffer_Standard* buffer = g_bufferSlots[static_cast<size_t>(index)];
    // The lock ends on return and guards the array, not the buffer. The pointer is good only until
    // someone deletes that index.
    return buffer == kBufferReserved ? nullptr : buffer;
}

uint64_t Buffer_Serial(int32_t index) {
    std::lock_guard<std::mutex> lock(g_bufferAllocLock);
    if (index < 0 || static_cast<size_t>(index) >= g_bufferSlots.size()) return 0;
    const Buffer_Standard* buffer = g_bufferSlots[static_cast<size_t>(index)];
    // The slot is tested first because Buffer_Delete leaves the old serial in place; only a filled
    // slot's serial means anything.
    if (buffer == nullptr || buffer == kBufferReserved) return 0;
    return g_bufferSerials[static_cast<size_t>(index)];
}

bool Buffer_IsSame(int32_t index, uint64_t serial) {
    // A free slot reports 0, so without the first test a serial of 0 would match every free slot.
    // If slot 3 held serial 7, was deleted and refilled with serial 8, then asking for 3 and 7
    // gives false.
    return serial != 0 && Buffer_Serial(index) == serial;
}

void Buffer_Delete(int32_t index) {
    // The buffer is taken out of the table under the lock but destroyed after it is released. The
    // mutex is not recursive, so a destructor that called back into the table would otherwise
    // deadlock.
    Buffer_Standard* buffer = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_bufferAllocLock);
        if (index < 0 || static_cast<size_t>(index) >= g_bufferSlots.size()) return;
        buffer = g_bufferSlots[static_cast<size_t>(index)];
        // A reserved slot belongs to the thread that is filling it; freeing it would let the same
        // index be handed out twice.
        if (buffer == kBufferReserved) return;
        g_bufferSlots[static_cast<size_t>(index)] = nullptr;
    }
    delete buffer;
}

void Buffer_DeleteUnlessInUse(int32_t index) {
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) return;
    // This is the only place the table looks at refCount; Buffer_Delete ignores it, so engine code
    // that must respect users of the buffer has to come through here.
    if (buffer->refCount > 0) {
        VM_Error("Cannot delete buffer, it's in use by %d others", buffer->refCount);
        return;
    }
    Buffer_Delete(index);
}

int32_t Buffer_Count() {
    std::lock_guard<std::mutex> lock(g_bufferAllocLock);
    // Reserved slots are counted too, since their mark is not null, so the number can briefly
    // exceed what Buffer_Get can find.
    return static_cast<int32_t>(std::count_if(g_bufferSlots.begin(), g_bufferSlots.end(),
                                              [](Buffer_Standard* b) { return b != nullptr; }));
}

// The length includes free slots, so it is the upper bound for a loop over indexes, with
// Buffer_Get answering null for the gaps.
int32_t Buffer_SlotCount() {
    std::lock_guard<std::mutex> lock(g_bufferAllocLock);
    return static_cast<int32_t>(g_bufferSlots.size());
}

void Buffer_FreeAll() {
    std::vector<Buffer_Standard*> slots;
    {
        std::lock_guard<std::mutex> lock(g_bufferAllocLock);
        // The swap empties the table in one step under the lock, and the buffers are destroyed
        // outside it, as in Buffer_Delete. The next buffer starts again at index 0 with 32 slots.
        slots.swap(g_bufferSlots);
        g_bufferSerials.clear();
    }
    // Null slots need no test, as deleting null does nothing, but the reserved mark was never
    // allocated and has to be skipped.
    for (Buffer_Standard* buffer : slots)
        if (buffer != kBufferReserved) delete buffer;
}

int32_t Buffer_WriteByIndex(int32_t index, int32_t type, const ScriptValue* value) {
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) {
        VM_Error("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->WriteValue(type, value);
}

int32_t Buffer_WriteRawByIndex(int32_t index, const void* bytes, int32_t count) {
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) {
        VM_Error("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->WriteRaw(BUFFER_U8, bytes, count);
}

void Buffer_SetSurfaceAccess(const BufferSurfaceAccess& access) {
    // The hooks are copied, so the caller's struct need not live on. Passing a default one removes
    // them all.
    g_bufferSurfaces = access;
}

void Buffer_SetVertexLookup(bool (*lookup)(int32_t vertexBuffer, BufferVertexSource* out)) {
    // Null is allowed and turns vertex buffers off again.
    g_bufferVertexLookup = lookup;
}

void Buffer_RegisterBuiltins() {
    for (const BufferBuiltinEntry& entry : kBufferBuiltins)
        Builtin_Register(entry.name, entry.callback, entry.argumentCount);
    // Until this runs, the data structures have not been given this table's lookup.
    DS_SetBufferLookup(BufferLookupForDs);
}
