// Vertex buffers: the buffer table, the writers in both variants, submit,
// freeze, the copies from byte buffers, and the lookup the buffer built-ins
// read vertex buffers through.
#include "engine/Buffer/Buffer_Vertex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

// Holds the vertex buffers scripts build in a table addressed by index, and takes each one from
// raw bytes to a draw call. A buffer is begun in a format, filled by the element writers, ended,
// and then submitted, or frozen first so that it is drawn from a device buffer. The checked
// writers track a vertex by writtenBits and the unchecked ones by elementIndex, while both advance
// writePosition and vertexCount and grow the block through VBGrowFor. Buffers copied from a byte
// buffer arrive already finished and need no begin or end. Registration installs the checked
// variants, and the variant switch later swaps callbacks by name.
VertexBuffer::VertexBuffer() = default;
// Defined here because the header only forward-declares GPUVertexBuffer, and the unique_ptr needs
// the complete type to delete it. The device object is released before its owner goes, which
// covers single deletion and clearing the whole table alike.
VertexBuffer::~VertexBuffer() {
    if (gpu) gpu->Release();
}

namespace {

// Byte counts of vertex data are 32-bit. A size or a growth past this is
// refused with a runtime error (kept on purpose): growing by half plus one
// vertex would wrap a 32-bit capacity and write past the block it
// describes, and the copies between byte buffers and vertex buffers count
// bytes as signed 32-bit numbers.
constexpr int64_t kVertexBufferMaxBytes = INT32_MAX;
// The byte and vertex limits work together: a submit goes to the batch in one piece only while it
// is below both, and they also bound the pieces of a larger one.
constexpr uint32_t kVertexSubmitMaxBytes = 589824;
constexpr int32_t kVertexSubmitMaxVerts = 16384;

// The table owns its buffers through pointers, so growing it moves the pointers and not the
// buffers: a VertexBuffer pointer stays valid until that buffer is deleted. An empty slot is a
// null entry.
std::vector<std::unique_ptr<VertexBuffer>>& VBTable() {
    static std::vector<std::unique_ptr<VertexBuffer>> table;
    return table;
}

// Keeps the rule that capacity equals data.size(), which the bounds checks rely on. The size
// arrives as 64 bits so that it can be compared with the limit before it is narrowed. Zero bytes
// are accepted and give an empty block.
bool VBMake(VertexBuffer* buffer, int64_t bytes) {
    if (bytes < 0 || bytes > kVertexBufferMaxBytes) return false;
    buffer->data.assign(static_cast<size_t>(bytes), 0);
    buffer->capacity = static_cast<uint32_t>(bytes);
    return true;
}

// Takes ownership and answers the slot used. The lowest free slot is taken first, so the index of
// a deleted buffer is handed out again to a later one.
int32_t VBInsert(std::unique_ptr<VertexBuffer> buffer) {
    auto& table = VBTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i]) {
            table[i] = std::move(buffer);
            return static_cast<int32_t>(i);
        }
    // The old size is the first new slot, so it must be read before the resize. An empty table
    // grows to 32 and answers 0; a full one of 32 grows to 64 and answers 32.
    const size_t at = table.size();
    table.resize(at == 0 ? 32 : at * 2);
    table[at] = std::move(buffer);
    return static_cast<int32_t>(at);
}

// Room for `need` more bytes past the write position: the capacity grows by
// half plus one vertex. False when that would pass a 32-bit byte count.
bool VBGrowFor(VertexBuffer* b, uint32_t stride, uint32_t need) {
    // Summed in 64 bits so that it cannot wrap. Room is asked for the larger of a whole vertex and
    // the bytes at hand, so even a 4-byte element in a 24-byte format reserves 24.
    const uint64_t end = static_cast<uint64_t>(b->writePosition) + std::max(stride, need);
    if (end <= b->capacity) return true;
    // With a capacity of 32768 and a stride of 12 this gives 32768 + 16384 + 12 = 49164. Taking
    // the larger of this and the needed end covers small blocks, where half again may still be too
    // little.
    uint64_t grown = static_cast<uint64_t>(b->capacity) + b->capacity / 2 + stride;
    grown = std::max(grown, end);
    if (grown > static_cast<uint64_t>(kVertexBufferMaxBytes)) return false;
    // The resize keeps the written bytes, zeroes the new ones and may move the block, so a pointer
    // into data must be taken after this call.
    b->data.resize(static_cast<size_t>(grown), 0);
    b->capacity = static_cast<uint32_t>(grown);
    return true;
}

// The text goes through a "%s" format, so a percent sign in it is printed and not read as a
// conversion. Returning void lets callers write the error and their own return as one statement.
void VBFatal(const char* text) {
    VM_Error("%s", text);
}

// ---- the writers -----------------------------------------------------------------

struct VBElementBytes {
    // Sixteen bytes hold the largest element a writer makes, four 32-bit floats; size tells how
    // many of them are in use.
    uint8_t bytes[16];
    uint32_t size;
};

// n must be 1 to 4, or the copy would run past the 16 bytes. Starting at argument 1 skips the
// buffer index: for vertex_position_3d, arguments 1 to 3 become 12 bytes.
VBElementBytes VBFloats(const ScriptValue* args, int first, int n) {
    VBElementBytes e{};
    for (int i = 0; i < n; ++i) {
        const float f = Arg_GetFloat(args, first + i);
        std::memcpy(e.bytes + 4 * i, &f, 4);
    }
    e.size = static_cast<uint32_t>(4 * n);
    return e;
}

VBElementBytes VBWord(uint32_t word) {
    VBElementBytes e{};
    std::memcpy(e.bytes, &word, 4);
    e.size = 4;
    return e;
}

// Replaces the top byte of the colour with the alpha and keeps the lower 24 bits. The fraction is
// cut off, so an alpha of 0.5 gives 127.5 and then 127.
uint32_t VBColourWord(uint32_t colour, float alpha) {
    const float scaled = alpha * 255.0f;
    uint32_t a = 0;
    // The range is tested before the cast, since converting a float outside the target's range is
    // undefined. Negative alphas stay 0, and so does a NaN, because both comparisons are false for
    // it.
    if (scaled >= 256.0f)
        a = 255;
    else if (scaled > 0.0f)
        a = static_cast<uint32_t>(scaled);
    return (colour & 0xFFFFFFu) | (a << 24);
}

// The arguments are read first to last, one statement each: read inside
// one expression their order would be the compiler's, and of two arguments
// holding no number the later could be the one reported.
VBElementBytes VBColour(const ScriptValue* args) {
    const uint32_t colour = Arg_GetUInt32(args, 1);
    const float alpha = Arg_GetFloat(args, 2);
    return VBWord(VBColourWord(colour, alpha));
}

// The first value lands in the lowest byte: 1, 2, 3, 4 give 0x04030201. Each value is cut to its
// low 8 bits and not clamped, so 256 is stored as 0.
VBElementBytes VBUbytes(const ScriptValue* args) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= (Arg_GetUInt32(args, 1 + i) & 0xFFu) << (8 * i);
    return VBWord(word);
}

// How a checked writer finds its element: by usage and type (with the
// order warning) or by type alone.
struct VBWriter {
    const char* name;
    // The count includes the buffer index, so a writer of two floats has 3.
    int32_t argc;
    int32_t usage; // 0: by type only
    int32_t type;
};

// Checked writing of one element; the element's bytes come from `make`
// once the checks have passed.
template <typename Make>
void VBWriteChecked(ScriptValue& result, int argc, const ScriptValue* args, const VBWriter& w, Make make) {
    // The result is set before the first check, so it is 0 on every path out. The argument count
    // comes next because the buffer index is read from the arguments after it.
    ScriptValue_SetReal(&result, 0.0);
    if (argc != w.argc) return VBFatal("VERTEX BUILDER: Illegal argument count");
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (b == nullptr || b->frozen) return VBFatal("VERTEX BUILDER: Illegal vertex buffer specified.");
    if (b->formatWriting == -1)
        return VBFatal("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    const VertexFormat* format = VertexFormat_Find(b->formatWriting);
    if (format == nullptr) return VBFatal("VERTEX BUILDER: vertex format invalid\n\n");
    const uint32_t stride = static_cast<uint32_t>(format->stride);
    // No bits written means a new vertex starts here, so room for the whole stride is made once.
    // The later elements of the same vertex fit without asking again, because writePosition does
    // not move until the vertex is complete.
    if (b->writtenBits == 0 && !VBGrowFor(b, stride, stride))
        return VBFatal("VERTEX BUILDER: vertex buffer too large");
    const VertexElement* found = nullptr;
    bool kindExists = false;
    // Takes the first matching element, in format order, that this vertex does not have yet. With
    // two texture coordinates of the same type, the first vertex_texcoord call fills one and the
    // second call fills the other.
    for (const VertexElement& e : format->elements) {
        const bool kind = e.type == w.type && (w.usage == 0 || e.usage == w.usage);
        if (!kind) continue;
        kindExists = true;
        if ((b->writtenBits & e.bit) == 0) {
            found = &e;
            break;
        }
    }
    // kindExists tells the two failures apart: the format has such elements but all are filled in
    // this vertex, or it has none at all.
    if (found == nullptr) {
        if (kindExists)
            return VBFatal("VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
        return VBFatal("VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    }
    // The order warning is the runner console's, as the other messages of
    // the drawing built-ins are.
    if (w.usage != 0)
        for (const VertexElement& e : format->elements)
            if (e.bit < found->bit && (b->writtenBits & e.bit) == 0)
                g_ReleaseConsole->Output(
                    "warning - %s - vertex buffer is being filled out of order, should be filled in same "
                    "order as format declaration\n",
                    w.name);
    b->writtenBits |= found->bit;
    // The values are read only now, so a bad buffer, format or element is reported ahead of a bad
    // value argument.
    const VBElementBytes bytes = make();
    // The copy is cut to the element's own size, so a value cannot spill into the neighbouring
    // element.
    const uint32_t size =
        std::min<uint32_t>(bytes.size, static_cast<uint32_t>(VertexFormat_TypeSize(found->type)));
    // The element goes to its declared offset inside the current vertex, so the bytes land
    // correctly in whatever order the elements are written.
    std::memcpy(b->data.data() + b->writePosition + static_cast<uint32_t>(found->offset), bytes.bytes, size);
    // The vertex counts only once every element's bit is set. Clearing the bits makes the next
    // write start a new vertex and ask for room again.
    if (b->writtenBits == format->bitMask) {
        b->writtenBits = 0;
        ++b->vertexCount;
        b->writePosition += stride;
    }
}

// Unchecked writing: the element goes to the write position. A buffer that
// is not live and being written is left alone.
template <typename Make> void VBWriteUnchecked(const ScriptValue* args, Make make) {
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (b == nullptr || b->frozen || b->formatWriting == -1) return;
    const VertexFormat* format = VertexFormat_Find(b->formatWriting);
    // When the format can no longer be found the stride is 0, and room is then asked for the
    // element's bytes alone.
    const uint32_t stride = format != nullptr ? static_cast<uint32_t>(format->stride) : 0u;
    const VBElementBytes bytes = make();
    if (!VBGrowFor(b, stride, bytes.size)) return;
    // There is no offset lookup here: elements lie one after another in call order, each taking
    // the size its writer produces, so the script must follow the format's order and types itself.
    std::memcpy(b->data.data() + b->writePosition, bytes.bytes, bytes.size);
    b->writePosition += bytes.size;
    // Vertices are counted by the number of calls. In a format of position and colour
    // elementsPerVertex is 2, so every second write adds a vertex.
    if (++b->elementIndex >= b->elementsPerVertex) {
        ++b->vertexCount;
        b->elementIndex = 0;
    }
}

// Defines both variants of one writer from a single line. The make expression is pasted into a
// lambda, so it is evaluated only when the write function calls it, and it must refer to the
// arguments by the name a.
#define KK_VERTEX_WRITER(fn, name, count, usage, type, make)                                                 \
    KK_BUILTIN(fn##Checked) {                                                                                \
        BuiltinArgs<count> a(argc, args);                                                                    \
        VBWriteChecked(result, argc, a, VBWriter{name, count, usage, type}, [&] { return make; });           \
    }                                                                                                        \
    KK_BUILTIN(fn##Unchecked) {                                                                              \
        BuiltinArgs<count> a(argc, args);                                                                    \
        VBWriteUnchecked(a, [&] { return make; });                                                           \
    }

// The first six name a usage as well as a type, while the float and ubyte writers pass 0 and match
// any element of their type. vertex_argb stores its word whole, top byte included, where
// vertex_colour fills that byte from its alpha argument.
KK_VERTEX_WRITER(F_VertexPosition, "vertex_position", 3, VERTEX_USAGE_POSITION, VERTEX_TYPE_FLOAT2,
                 VBFloats(a, 1, 2))
KK_VERTEX_WRITER(F_VertexPosition3d, "vertex_position_3d", 4, VERTEX_USAGE_POSITION, VERTEX_TYPE_FLOAT3,
                 VBFloats(a, 1, 3))
KK_VERTEX_WRITER(F_VertexColour, "vertex_colour", 3, VERTEX_USAGE_COLOUR, VERTEX_TYPE_COLOUR, VBColour(a))
KK_VERTEX_WRITER(F_VertexArgb, "vertex_argb", 2, VERTEX_USAGE_COLOUR, VERTEX_TYPE_COLOUR,
                 VBWord(Arg_GetUInt32(a, 1)))
KK_VERTEX_WRITER(F_VertexTexcoord, "vertex_texcoord", 3, VERTEX_USAGE_TEXCOORD, VERTEX_TYPE_FLOAT2,
                 VBFloats(a, 1, 2))
KK_VERTEX_WRITER(F_VertexNormal, "vertex_normal", 4, VERTEX_USAGE_NORMAL, VERTEX_TYPE_FLOAT3,
                 VBFloats(a, 1, 3))
KK_VERTEX_WRITER(F_VertexFloat1, "vertex_float1", 2, 0, VERTEX_TYPE_FLOAT1, VBFloats(a, 1, 1))
KK_VERTEX_WRITER(F_VertexFloat2, "vertex_float2", 3, 0, VERTEX_TYPE_FLOAT2, VBFloats(a, 1, 2))
KK_VERTEX_WRITER(F_VertexFloat3, "vertex_float3", 4, 0, VERTEX_TYPE_FLOAT3, VBFloats(a, 1, 3))
KK_VERTEX_WRITER(F_VertexFloat4, "vertex_float4", 5, 0, VERTEX_TYPE_FLOAT4, VBFloats(a, 1, 4))
KK_VERTEX_WRITER(F_VertexUbyte4, "vertex_ubyte4", 5, 0, VERTEX_TYPE_UBYTE4, VBUbytes(a))

#undef KK_VERTEX_WRITER

// ---- the other built-ins ---------------------------------------------------------

KK_BUILTIN(F_VertexCreateBuffer) {
    if (argc != 0) {
        ScriptValue_SetReal(&result, -1.0);
        return VBFatal("vertex_create_buffer: Illegal argument count");
    }
    // This is only the starting capacity; the writers grow the block when it fills up.
    ScriptValue_SetReal(&result, VertexBuffer_Create(32768));
}

KK_BUILTIN(F_VertexCreateBufferExt) {
    BuiltinArgs<1> a(argc, args);
    // Requests below 256 are raised, so 100 gives 256 bytes. Widening to 64 bits keeps a large
    // unsigned size positive, and VertexBuffer_Create can then refuse it with -1.
    const int64_t size = std::max<int64_t>(Arg_GetUInt32(a, 0), 256);
    const int32_t index = VertexBuffer_Create(size);
    ScriptValue_SetReal(&result, index);
    if (index < 0) VBFatal("vertex_create_buffer_ext: size too large");
}

KK_BUILTIN(F_VertexDeleteBuffer) {
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1) return VBFatal("vertex_delete_buffer: Illegal argument count");
    const uint32_t index = Arg_GetUInt32(args, 0);
    // The index is read unsigned, so values above the signed range are turned away before the cast
    // could make them negative. The result stays -1 even when the deletion succeeds.
    if (index > static_cast<uint32_t>(INT32_MAX) || VertexBuffer_Get(static_cast<int32_t>(index)) == nullptr)
        return VBFatal("vertex_delete_buffer: Invalid vertex buffer specified");
    VertexBuffer_Delete(static_cast<int32_t>(index));
}

KK_BUILTIN(F_VertexBegin) {
    BuiltinArgs<2> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0), format = Arg_GetInt32(a, 1);
    // The same conditions are tested again in VertexBuffer_Begin, which only answers false;
    // testing them here gives each its own error text, the format's first.
    if (VertexFormat_Find(format) == nullptr) return VBFatal("Illegal vertex format specified");
    const VertexBuffer* b = VertexBuffer_Get(index);
    if (b == nullptr || b->frozen) return VBFatal("Illegal vertex buffer specified");
    VertexBuffer_Begin(index, format);
}

KK_BUILTIN(F_VertexEnd) {
    BuiltinArgs<1> a(argc, args);
    const VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(a, 0));
    if (b == nullptr || b->frozen) return VBFatal("Illegal vertex buffer specified.");
    // writtenBits is nonzero while a vertex written by the checked writers still lacks an element.
    if (b->writtenBits != 0) return VBFatal("Must finish writing vertex before end.");
    VertexBuffer_End(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_VertexSubmitChecked) {
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 3) return VBFatal("vertex_submit: Illegal argument count");
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (b == nullptr) return VBFatal("vertex_submit: Illegal vertex buffer specified.");
    if (b->finishedFormat == -1)
        return VBFatal("vertex_submit: Must finish with vertex_end() before submitting.");
    const int32_t kind = Arg_GetInt32(args, 1);
    // A frozen buffer accepts kinds up to the triangle strip, any other up to the triangle fan.
    // The range test depends on the numeric order of the pr_ constants.
    const int32_t last = b->frozen ? pr_trianglestrip : pr_trianglefan;
    if (kind < pr_pointlist || kind > last) return VBFatal("vertex_submit: Primitive type error.");
    VertexBuffer_Submit(b, kind, Arg_GetTextureValue(args, 2));
}

KK_BUILTIN(F_VertexSubmitUnchecked) {
    BuiltinArgs<3> a(argc, args);
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(a, 0));
    if (b == nullptr) return;
    const int32_t kind = Arg_GetInt32(a, 1);
    VertexBuffer_Submit(b, kind, Arg_GetTextureValue(a, 2));
}

KK_BUILTIN(F_VertexFreezeChecked) {
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1) return VBFatal("vertex_freeze: Illegal argument count");
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (b == nullptr || b->frozen) return VBFatal("vertex_freeze: Illegal vertex buffer specified.");
    // A buffer that was never begun passes this test, but VertexBuffer_Freeze then leaves it
    // unfrozen because it has no finished format.
    if (b->formatWriting != -1) return VBFatal("vertex_freeze: must end the vertex builder first");
    VertexBuffer_Freeze(b);
}

KK_BUILTIN(F_VertexFreezeUnchecked) {
    BuiltinArgs<1> a(argc, args);
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(a, 0));
    if (b != nullptr && !b->frozen) VertexBuffer_Freeze(b);
}

KK_BUILTIN(F_VertexGetNumber) {
    ScriptValue_SetReal(&result, 0.0);
    if (argc != 1) return VBFatal("vertex_get_number: Illegal argument count");
    const VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (b == nullptr) return VBFatal("vertex_get_number: specified vertex buffer doesn't exists");
    // Counts completed vertices only; one that is partly written is not included.
    ScriptValue_SetReal(&result, b->vertexCount);
}

KK_BUILTIN(F_VertexGetBufferSize) {
    BuiltinArgs<1> a(argc, args);
    const VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(a, 0));
    if (b == nullptr) {
        ScriptValue_SetReal(&result, -1.0);
        return VBFatal("Vertex Buffer index is out of range");
    }
    // This is the block's capacity and not the bytes written. Freezing empties data but leaves
    // capacity alone, so the answer stays the same afterwards.
    ScriptValue_SetReal(&result, b->capacity);
}

// The copy from a byte buffer: `count` < 0 takes the buffer's used size
// and as many whole vertices as it holds.
void VBFromBuffer(ScriptValue& result, const char* name, int argc, int wantArgs, const ScriptValue* args) {
    char message[128];
    // Puts the built-in's name in front of the text, since two built-ins share this function. A
    // message too long for the array is cut by snprintf.
    auto fail = [&](const char* what) {
        std::snprintf(message, sizeof message, "%s: %s", name, what);
        VBFatal(message);
    };
    ScriptValue_SetReal(&result, -1.0);
    if (argc != wantArgs) return fail("Illegal argument count");
    const Buffer_Standard* source = Buffer_Get(Arg_GetInt32(args, 0));
    if (source == nullptr) return fail("specified buffer doesn't exists");
    const int32_t formatId = Arg_GetInt32(args, 1);
    const VertexFormat* format = VertexFormat_Find(formatId);
    if (format == nullptr) return fail("specified vertex format doesn't exist");
    // A format without elements has no vertices to count or copy.
    if (format->stride <= 0) return fail("vertex format has no elements");
    // Owned locally until VBInsert, so a failure on the way frees the buffer and leaves the table
    // untouched.
    auto b = std::make_unique<VertexBuffer>();
    int64_t bytes = 0;
    if (wantArgs == 2) {
        bytes = source->UsedSize();
        // The block has at least 256 bytes even for an empty source, and those past the copied
        // ones are zero.
        if (!VBMake(b.get(), std::max<int64_t>(bytes, 256))) return fail("could not create vertex buffer");
        if (bytes > 0) std::memcpy(b->data.data(), source->Data(), static_cast<size_t>(bytes));
        // The division drops a partial vertex: 100 bytes at a stride of 12 give 8 vertices, though
        // all 100 bytes are copied.
        b->vertexCount = static_cast<int32_t>(bytes / format->stride);
    } else {
        const int32_t offset = Arg_GetInt32(args, 2);
        const int32_t count = Arg_GetInt32(args, 3);
        // Multiplied in 64 bits, so a large count cannot wrap before the range test. Passing that
        // test is also what lets the byte count be narrowed to 32 bits for the copy below.
        bytes = static_cast<int64_t>(format->stride) * count;
        if (count < 0 || bytes > kVertexBufferMaxBytes) return fail("vertex count out of range");
        if (!VBMake(b.get(), bytes)) return fail("could not create vertex buffer");
        if (bytes > 0)
            IBuffer_CopyToMemory(b->data.data(), static_cast<int32_t>(bytes), source->Data(), source->Size(), offset,
                                 static_cast<int32_t>(bytes), 0, false, source->Kind() == BUFFER_WRAP);
        b->vertexCount = count;
    }
    // Setting the finished format directly puts the buffer in the state vertex_end leaves, so it
    // can be submitted or frozen at once.
    b->finishedFormat = formatId;
    b->writePosition = static_cast<uint32_t>(bytes);
    b->elementsPerVertex = static_cast<int32_t>(format->elements.size());
    ScriptValue_SetReal(&result, VBInsert(std::move(b)));
}

KK_BUILTIN(F_VertexCreateBufferFromBuffer) {
    BuiltinArgs<2> a(argc, args);
    VBFromBuffer(result, "vertex_create_buffer_from_buffer", argc, 2, a);
}

KK_BUILTIN(F_VertexCreateBufferFromBufferExt) {
    BuiltinArgs<4> a(argc, args);
    VBFromBuffer(result, "vertex_create_buffer_from_buffer_ext", argc, 4, a);
}

// One row per script name. The argument count is what registration passes on, and it holds for
// both variants of a row.
struct VBEntry {
    const char* name;
    BuiltinCallback checked;
    BuiltinCallback unchecked; // null: one variant only
    int32_t argc;
};

// vertex_colour and vertex_color are two names for the same callbacks. A new writer needs a row
// here as well as its macro line, or scripts cannot reach it.
const VBEntry kVertexBufferBuiltins[] = {
    {"vertex_create_buffer", F_VertexCreateBuffer, nullptr, 0},
    {"vertex_create_buffer_ext", F_VertexCreateBufferExt, nullptr, 1},
    {"vertex_delete_buffer", F_VertexDeleteBuffer, nullptr, 1},
    {"vertex_begin", F_VertexBegin, nullptr, 2},
    {"vertex_end", F_VertexEnd, nullptr, 1},
    {"vertex_position", F_VertexPositionChecked, F_VertexPositionUnchecked, 3},
    {"vertex_position_3d", F_VertexPosition3dChecked, F_VertexPosition3dUnchecked, 4},
    {"vertex_colour", F_VertexColourChecked, F_VertexColourUnchecked, 3},
    {"vertex_color", F_VertexColourChecked, F_VertexColourUnchecked, 3},
    {"vertex_argb", F_VertexArgbChecked, F_VertexArgbUnchecked, 2},
    {"vertex_texcoord", F_VertexTexcoordChecked, F_VertexTexcoordUnchecked, 3},
    {"vertex_normal", F_VertexNormalChecked, F_VertexNormalUnchecked, 4},
    {"vertex_float1", F_VertexFloat1Checked, F_VertexFloat1Unchecked, 2},
    {"vertex_float2", F_VertexFloat2Checked, F_VertexFloat2Unchecked, 3},
    {"vertex_float3", F_VertexFloat3Checked, F_VertexFloat3Unchecked, 4},
    {"vertex_float4", F_VertexFloat4Checked, F_VertexFloat4Unchecked, 5},
    {"vertex_ubyte4", F_VertexUbyte4Checked, F_VertexUbyte4Unchecked, 5},
    {"vertex_submit", F_VertexSubmitChecked, F_VertexSubmitUnchecked, 3},
    {"vertex_freeze", F_VertexFreezeChecked, F_VertexFreezeUnchecked, 1},
    {"vertex_get_number", F_VertexGetNumber, nullptr, 1},
    {"vertex_get_buffer_size", F_VertexGetBufferSize, nullptr, 1},
    {"vertex_create_buffer_from_buffer", F_VertexCreateBufferFromBuffer, nullptr, 2},
    {"vertex_create_buffer_from_buffer_ext", F_VertexCreateBufferFromBufferExt, nullptr, 4},
};

// What the buffer built-ins see of a vertex buffer: never more vertices
// than its block holds in its finished format.
bool VBLookupForBuffers(int32_t index, BufferVertexSource* out) {
    const VertexBuffer* b = VertexBuffer_Get(index);
    if (b == nullptr) return false;
    out->frozen = b->frozen;
    // Null for a frozen buffer, whose block was emptied. Otherwise it points into the buffer's own
    // block and goes stale when that block grows or the buffer is frozen or deleted.
    out->data = b->data.empty() ? nullptr : b->data.data();
    out->hasFormat = b->finishedFormat != -1;
    const VertexFormat* format = out->hasFormat ? VertexFormat_Find(b->finishedFormat) : nullptr;
    out->stride = format != nullptr ? format->stride : 0;
    int32_t count = b->vertexCount;
    // A capacity of 256 at a stride of 12 allows at most 21 vertices. The stride test also keeps a
    // missing or empty format out of the division.
    if (out->stride > 0) count = std::min<int32_t>(count, static_cast<int32_t>(b->capacity / out->stride));
    out->vertexCount = count;
    return true;
}

// Answers null for -1 and for a value that fits neither case. An existing texture id wins; only
// then is a value from kTPageHandleBase up tried as a texture page entry, which names the texture
// it lies on.
GRTexture* VBTextureOf(int64_t t) {
    if (t == -1) return nullptr;
    if (Texture_Exists(t)) return Texture_GetTexture(t);
    const TPageEntry* e = t >= kTPageHandleBase ? TPE_FromHandle(t) : nullptr;
    return e != nullptr ? Texture_GetTexture(e->texture) : nullptr;
}

// The device buffer of a frozen buffer, made from its kept vertices.
bool VBMakeDeviceBuffer(VertexBuffer* b, const uint8_t* bytes, uint32_t count) {
    // The new device buffer is held locally and handed over only after it has been created and
    // filled, so a failure leaves b->gpu as it was. The bytes are a parameter because freezing
    // passes data while a later rebuild passes frozenBytes.
    auto gpu = std::make_unique<GPUVertexBuffer>();
    if (!gpu->Create(static_cast<uint32_t>(b->finishedFormat), static_cast<uint32_t>(b->vertexCount), 0)) {
        gpu->Release();
        return false;
    }
    gpu->Update(bytes, count);
    b->gpu = std::move(gpu);
    return true;
}

} // namespace

int32_t VertexBuffer_Create(int64_t bytes) {
    auto b = std::make_unique<VertexBuffer>();
    if (!VBMake(b.get(), bytes)) return -1;
    return VBInsert(std::move(b));
}

VertexBuffer* VertexBuffer_Get(int32_t index) {
    auto& table = VBTable();
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    // A deleted slot inside the range also answers null.
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
    return table[static_cast<size_t>(index)].get();
}

void VertexBuffer_Delete(int32_t index) {
    if (VertexBuffer_Get(index) != nullptr) VBTable()[static_cast<size_t>(index)].reset();
}

void VertexBuffer_DeleteAll() {
    VBTable().clear();
}

bool VertexBuffer_Begin(int32_t index, int32_t formatId) {
    VertexBuffer* b = VertexBuffer_Get(index);
    const VertexFormat* format = VertexFormat_Find(formatId);
    if (b == nullptr || b->frozen || format == nullptr) return false;
    // Nothing is changed until all checks have passed. The block keeps its capacity and old bytes,
    // and new vertices overwrite them from the start.
    b->writtenBits = 0;
    b->formatWriting = formatId;
    b->writePosition = 0;
    b->vertexCount = 0;
    b->elementIndex = 0;
    b->elementsPerVertex = static_cast<int32_t>(format->elements.size());
    return true;
}

bool VertexBuffer_End(int32_t index) {
    VertexBuffer* b = VertexBuffer_Get(index);
    if (b == nullptr || b->frozen || b->writtenBits != 0) return false;
    // Ending moves the format from the writing field to the finished one, which submitting and
    // freezing look at; with formatWriting back at -1 the writers refuse the buffer.
    b->finishedFormat = b->formatWriting;
    b->formatWriting = -1;
    return true;
}

bool VertexBuffer_Freeze(VertexBuffer* b) {
    if (b == nullptr || b->frozen || b->finishedFormat == -1) return false;
    // Only the bytes up to the write position are kept, not the spare capacity behind them.
    const uint32_t bytes = std::min(b->writePosition, b->capacity);
    // The device buffer is made before anything else changes, so a failure leaves the buffer
    // writable with its data intact.
    if (!VBMakeDeviceBuffer(b, b->data.data(), bytes)) return false;
    b->frozen = true;
    // The copy must come before data is cleared. It serves to rebuild the device buffer and to
    // draw through the batch when the kind cannot be drawn directly.
    b->frozenBytes.assign(b->data.begin(), b->data.begin() + bytes);
    b->data.clear();
    b->data.shrink_to_fit();
    return true;
}

void VertexBuffer_Submit(VertexBuffer* b, int32_t kind, int64_t textureArg) {
    if (b == nullptr || b->finishedFormat == -1) return;
    GRTexture* texture = VBTextureOf(textureArg);
    if (b->frozen && VertexBuilder_CanDrawDirect(kind)) {
        // The device buffer goes with the device objects; the kept vertices
        // make it again.
        if (!b->gpu &&
            !VBMakeDeviceBuffer(b, b->frozenBytes.data(), static_cast<uint32_t>(b->frozenBytes.size())))
            return;
        // The batch is flushed before the direct draw, so vertices batched earlier are not left
        // waiting behind it.
        VertexBuilder_Flush();
        VertexBuilder_DrawBuffer(kind, b->vertexCount, 0, static_cast<uint32_t>(b->finishedFormat), texture,
                                 b->gpu.get());
        return;
    }
    const VertexFormat* format = VertexFormat_Find(b->finishedFormat);
    if (format == nullptr) return VBFatal("vertex_submit: vertex format invalid");
    if (Shader_Current() == nullptr && !VertexBuilder_FormatHasPositionColour(format->usageMask))
        return VBFatal(
            "vertex_submit: vertex format not supported by fixed function emulation (at a minimum you "
            "need position and colour)");
    // A format without elements has no bytes to copy, and the chunk size
    // below would divide by its zero stride: nothing is drawn.
    if (format->stride <= 0) return;
    // A frozen buffer gets this far when its primitive kind cannot be drawn directly, and then its
    // kept copy is the source because data is empty.
    const uint8_t* source = b->frozen ? b->frozenBytes.data() : b->data.data();
    const uint64_t available = b->frozen ? b->frozenBytes.size() : b->capacity;
    const uint32_t stride = static_cast<uint32_t>(format->stride);
    // Never more vertices than the block holds.
    const int64_t n = std::min<int64_t>(b->vertexCount, static_cast<int64_t>(available / stride));
    if (n <= 0) return;
    const uint32_t key = static_cast<uint32_t>(b->finishedFormat);
    // Both comparisons are strict. At a stride of 48, 12288 vertices are exactly 589824 bytes and
    // already take the chunked path below.
    if (static_cast<uint64_t>(n) * stride < kVertexSubmitMaxBytes && n < kVertexSubmitMaxVerts) {
        void* at = VertexBuilder_AllocVerts(kind, texture, key, static_cast<int>(n));
        std::memcpy(at, source, static_cast<size_t>(n) * stride);
        return;
    }
    // The group is the number of vertices in one primitive. Lists can be cut between groups,
    // whereas the primitives of a strip or fan share vertices across any cut.
    int64_t group = 0;
    if (kind == pr_pointlist)
        group = 1;
    else if (kind == pr_linelist)
        group = 2;
    else if (kind == pr_trianglelist)
        group = 3;
    if (group == 0) return; // a strip or fan too big for one batch is not drawn
    int64_t chunk = std::min<int64_t>(kVertexSubmitMaxBytes / stride, kVertexSubmitMaxVerts);
    // Rounding down keeps each primitive whole. For triangles at a stride of 24 the vertex limit
    // of 16384 becomes 16383, so 20001 vertices go out as 16383 and 3618.
    chunk -= chunk % group;
    // A stride so large that not even one primitive fits the limits gives a chunk of 0, with which
    // the loop would never advance.
    if (chunk <= 0) return;
    for (int64_t done = 0; done < n;) {
        const int64_t take = std::min(n - done, chunk);
        void* at = VertexBuilder_AllocVerts(kind, texture, key, static_cast<int>(take));
        std::memcpy(at, source + done * stride, static_cast<size_t>(take) * stride);
        done += take;
    }
}

// The kept vertices stay, and the null pointer left by the reset is what makes the next direct
// submit build the device buffer again.
void VertexBuffer_ReleaseAllGPU() {
    for (auto& b : VBTable())
        if (b && b->gpu) {
            b->gpu->Release();
            b->gpu.reset();
        }
}

void VertexBuffer_RegisterBuiltins() {
    for (const VBEntry& e : kVertexBufferBuiltins)
        Builtin_Register(e.name, e.checked, e.argc);
}

// Must run after registration, since a name that is not found is passed over. Rows with no
// unchecked callback keep the one they were registered with, and the switch works in both
// directions.
void VertexBuffer_SelectVariants(bool checked) {
    for (const VBEntry& e : kVertexBufferBuiltins)
        if (e.unchecked != nullptr && Builtin_FindByName(e.name) >= 0)
            Builtin_ReplaceCallback(e.name, checked ? e.checked : e.unchecked);
}

// The lookup searches the table at each call, so buffers created after this point are found too.
void VertexBuffer_LendToBuffers() {
    Buffer_SetVertexLookup(VBLookupForBuffers);
}
