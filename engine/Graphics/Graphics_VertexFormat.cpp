// Vertex formats and their built-ins; also the format description the
// vertex batch and the shader programs read (VertexFormat_Describe).
#include "engine/Graphics/Graphics_VertexFormat.h"

#include <iterator>
#include <map>
#include <memory>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

namespace {

// All vertex-format state. The map owns finished formats; lastHit merely points at one of them and
// must be cleared when that one is freed. building is set only between begin and end, and nextBit
// is the mask bit the next element will take, 0 when no more can be added.
struct VertexFormatTable {
    std::map<int32_t, std::unique_ptr<VertexFormat>> formats;
    VertexFormat* lastHit = nullptr;
    std::unique_ptr<VertexFormat> building;
    uint32_t nextBit = 0;
    int32_t counter = 0;
};

VertexFormatTable& VFTable() {
    // Created on first use, so it exists however early another file's start-up code asks for it.
    static VertexFormatTable table;
    return table;
}

void VertexFormatReport(const char* text) {
    Error_Report(text, false);
}

// The five named adds share their checks; each reports under its own name.
void VertexFormatNamedAdd(const char* name, int32_t type, int32_t usage) {
    VertexFormatTable& t = VFTable();
    char message[128];
    if (!t.building) {
        std::snprintf(message, sizeof message, "%s(): haven't started a new format.", name);
        VertexFormatReport(message);
        return;
    }
    // The bit is shifted left once per element, so after 32 elements it leaves the 32-bit value as
    // 0 and the 33rd add is refused. The open format keeps the elements it has and can still be
    // ended.
    if (t.nextBit == 0) {
        std::snprintf(message, sizeof message, "%s(): Too many elements", name);
        VertexFormatReport(message);
        return;
    }
    VertexFormat_AddElement(t.building.get(), type, usage, t.nextBit);
    t.nextBit <<= 1;
}

// Colours are normalised, so a shader reads each byte as 0 to 1, while the default, which
// four-byte elements reach, delivers the bytes as whole numbers.
GfxElementFormat ElementFormatOfType(int32_t type) {
    switch (type) {
    case VERTEX_TYPE_FLOAT1:
        return GfxElementFormat::R32_Float;
    case VERTEX_TYPE_FLOAT2:
        return GfxElementFormat::R32G32_Float;
    case VERTEX_TYPE_FLOAT3:
        return GfxElementFormat::R32G32B32_Float;
    case VERTEX_TYPE_FLOAT4:
        return GfxElementFormat::R32G32B32A32_Float;
    case VERTEX_TYPE_COLOUR:
        return GfxElementFormat::R8G8B8A8_UNorm;
    default:
        return GfxElementFormat::R8G8B8A8_UInt;
    }
}

KK_BUILTIN(F_VertexFormatBegin) {
    // Set before any check, so the result is -1 on success too; the usable id comes from
    // vertex_format_end.
    ScriptValue_SetReal(&result, -1.0);
    VertexFormatTable& t = VFTable();
    if (argc != 0) {
        VertexFormatReport("vertex_format_begin(): Illegal argument count");
        return;
    }
    // Only one format can be open at a time. The refused call leaves the open one and its elements
    // untouched.
    if (t.building) {
        VertexFormatReport("vertex_format_begin(): Can't start a new format, still creating another one.");
        return;
    }
    t.building = std::make_unique<VertexFormat>();
    t.nextBit = 1;
}

KK_BUILTIN(F_VertexFormatDelete) {
    BuiltinArgs<1> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    // Drawn out before the format is freed, so batched vertices do not outlive it. This happens
    // even when the id turns out to be unknown.
    VertexBuilder_Flush();
    VertexFormatTable& t = VFTable();
    auto it = t.formats.find(id);
    if (it == t.formats.end()) return;
    // Erasing frees the object, and VertexFormat_Find reads lastHit->id before it looks in the
    // map, so a pointer left here would be read after the free.
    if (t.lastHit == it->second.get()) t.lastHit = nullptr;
    t.formats.erase(it);
}

KK_BUILTIN(F_VertexFormatEnd) {
    VertexFormatTable& t = VFTable();
    if (!t.building) {
        // The report ends the built-in: the result stays undefined.
        VertexFormatReport("vertex_format_end(): Can't end format, you haven't started one yet.");
        return;
    }
    // The key bit is part of the stored id. The counter only goes up, so deleting a format does
    // not hand its number to the next one.
    const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(t.counter++) | kVertexFormatKeyBit);
    t.building->id = id;
    // The move leaves building null, which is what allows the next vertex_format_begin. Until this
    // point the format cannot be found by id.
    t.formats[id] = std::move(t.building);
    t.nextBit = 0;
    ScriptValue_SetReal(&result, id);
}

KK_BUILTIN(F_VertexFormatAddPosition) {
    VertexFormatNamedAdd("vertex_format_add_position", VERTEX_TYPE_FLOAT2, VERTEX_USAGE_POSITION);
}
KK_BUILTIN(F_VertexFormatAddPosition3d) {
    VertexFormatNamedAdd("vertex_format_add_position_3d", VERTEX_TYPE_FLOAT3, VERTEX_USAGE_POSITION);
}
KK_BUILTIN(F_VertexFormatAddColour) {
    VertexFormatNamedAdd("vertex_format_add_colour", VERTEX_TYPE_COLOUR, VERTEX_USAGE_COLOUR);
}
KK_BUILTIN(F_VertexFormatAddNormal) {
    VertexFormatNamedAdd("vertex_format_add_normal", VERTEX_TYPE_FLOAT3, VERTEX_USAGE_NORMAL);
}
KK_BUILTIN(F_VertexFormatAddTexcoord) {
    VertexFormatNamedAdd("vertex_format_add_textcoord", VERTEX_TYPE_FLOAT2, VERTEX_USAGE_TEXCOORD);
}

KK_BUILTIN(F_VertexFormatAddCustom) {
    BuiltinArgs<2> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    int32_t usage = Arg_GetInt32(a, 1);
    // Checked before the shared add because that one takes type and usage as given. The usage
    // range matches the codes VertexFormat_SemanticOfUsage has a semantic for.
    if (type < VERTEX_TYPE_FLOAT1 || type > VERTEX_TYPE_UBYTE4) {
        VertexFormatReport("vertex_format_add_custom(): illegal types");
        return;
    }
    if (usage < 1 || usage > 14) {
        VertexFormatReport("vertex_format_add_custom(): illegal usage");
        return;
    }
    // Blend weights and indices are passed as texture coordinates.
    if (usage == 5 || usage == 6) usage = VERTEX_USAGE_TEXCOORD;
    VertexFormatNamedAdd("vertex_format_add_custom", type, usage);
}

// Name, callback and argument count. Both spellings of colour and of texcoord share a callback, so
// an error from either reports the one name the callback passes on.
const GraphicsBuiltin kVertexFormatBuiltins[] = {
    {"vertex_format_begin", F_VertexFormatBegin, 0},
    {"vertex_format_delete", F_VertexFormatDelete, 1},
    {"vertex_format_end", F_VertexFormatEnd, 0},
    {"vertex_format_add_position", F_VertexFormatAddPosition, 0},
    {"vertex_format_add_position_3d", F_VertexFormatAddPosition3d, 0},
    {"vertex_format_add_colour", F_VertexFormatAddColour, 0},
    {"vertex_format_add_color", F_VertexFormatAddColour, 0},
    {"vertex_format_add_normal", F_VertexFormatAddNormal, 0},
    {"vertex_format_add_textcoord", F_VertexFormatAddTexcoord, 0},
    {"vertex_format_add_texcoord", F_VertexFormatAddTexcoord, 0},
    {"vertex_format_add_custom", F_VertexFormatAddCustom, 2},
};

} // namespace

GfxSemantic VertexFormat_SemanticOfUsage(int32_t usage) {
    // By usage code: each code names a semantic of its own (1 POSITION ...
    // 14 SAMPLE), so elements of two codes never stand in for each other.
    static constexpr GfxSemantic kByUsage[] = {
        GfxSemantic::Other,    GfxSemantic::Position,    GfxSemantic::Colour,       GfxSemantic::Normal,
        GfxSemantic::TexCoord, GfxSemantic::BlendWeight, GfxSemantic::BlendIndices, GfxSemantic::PointSize,
        GfxSemantic::Tangent,  GfxSemantic::Binormal,    GfxSemantic::TessFactor,   GfxSemantic::PositionT,
        GfxSemantic::Fog,      GfxSemantic::Depth,       GfxSemantic::Sample,
    };
    // Code 0 and anything past the table, negative values included, give Other, so the array is
    // never read out of bounds.
    if (usage < 1 || usage >= static_cast<int32_t>(std::size(kByUsage))) return GfxSemantic::Other;
    return kByUsage[usage];
}

// Bytes an element takes in a vertex. AddElement builds offsets and stride from this, so it must
// agree with the sizes in ElementFormatOfType. An unknown type counts as 0, and the element after
// it would share its offset.
int32_t VertexFormat_TypeSize(int32_t type) {
    switch (type) {
    case VERTEX_TYPE_FLOAT1:
    case VERTEX_TYPE_COLOUR:
    case VERTEX_TYPE_UBYTE4:
        return 4;
    case VERTEX_TYPE_FLOAT2:
        return 8;
    case VERTEX_TYPE_FLOAT3:
        return 12;
    case VERTEX_TYPE_FLOAT4:
        return 16;
    default:
        return 0;
    }
}

VertexFormat* VertexFormat_Find(int32_t id) {
    VertexFormatTable& t = VFTable();
    // Repeated lookups of one format skip the map. A miss stores null, so the next call searches
    // again and a format added later is found.
    if (t.lastHit != nullptr && t.lastHit->id == id) return t.lastHit;
    auto it = t.formats.find(id);
    t.lastHit = it == t.formats.end() ? nullptr : it->second.get();
    return t.lastHit;
}

// Elements are packed in the order added, without padding: a two-float position, a colour and a
// two-float texture coordinate get offsets 0, 8 and 12 and a stride of 20. bitMask has a bit for
// each element, while usageMask has one for each usage, so two texture coordinates set a single
// bit there.
uint32_t VertexFormat_AddElement(VertexFormat* format, int32_t type, int32_t usage, uint32_t bit) {
    VertexElement e;
    e.offset = format->stride;
    e.type = type;
    e.usage = usage;
    e.bit = bit;
    format->elements.push_back(e);
    format->bitMask |= bit;
    format->stride = e.offset + VertexFormat_TypeSize(type);
    format->usageMask |= 1u << (static_cast<uint32_t>(usage) & 31u);
    return format->usageMask;
}

void VertexFormat_DeleteAll() {
    // As in vertex_format_delete, the batch is flushed while its formats still exist. A half-built
    // format is dropped too, but the counter keeps its value, so old ids are not given out again.
    VertexBuilder_Flush();
    VertexFormatTable& t = VFTable();
    t.formats.clear();
    t.lastHit = nullptr;
    t.building.reset();
    t.nextBit = 0;
}

bool VertexFormat_Describe(uint32_t id, GRVertexFormatDesc* out) {
    // The key bit is added here, so an id works with or without it.
    const VertexFormat* format = VertexFormat_Find(static_cast<int32_t>(id | kVertexFormatKeyBit));
    if (format == nullptr) return false;
    // A null out makes this a plain test for whether the format exists.
    if (out == nullptr) return true;
    out->stride = static_cast<uint32_t>(format->stride);
    out->elementMask = format->usageMask;
    out->elements.clear();
    // The n-th element of one usage gets semantic index n.
    std::map<int32_t, uint32_t> seen;
    for (const VertexElement& e : format->elements) {
        GfxInputElement input;
        input.semantic = VertexFormat_SemanticOfUsage(e.usage);
        // Counted by usage code: two texture coordinates become indices 0 and 1. Custom blend
        // weights were turned into texture coordinates when added, so they continue that same
        // count.
        input.semanticIndex = seen[e.usage]++;
        input.format = ElementFormatOfType(e.type);
        input.offset = static_cast<uint32_t>(e.offset);
        out->elements.push_back(input);
    }
    return true;
}

GraphicsBuiltinList VertexFormat_Builtins() {
    // The list refers to a table of static lifetime, so it stays usable after the call.
    return kVertexFormatBuiltins;
}

void VertexFormat_RegisterBuiltins() {
    for (const GraphicsBuiltin& b : kVertexFormatBuiltins)
        Builtin_Register(b.name, b.callback, b.argc);
}
