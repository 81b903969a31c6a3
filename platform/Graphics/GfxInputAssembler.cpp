// Input assembler: input layouts checked against the vertex program's
// signature, and the reading of one vertex (or of one corner of a
// rectangle handed over whole) into the attributes a program sees.
// What must stay true: colours stored as four normalised bytes arrive as
// byte ÷ 255 in the byte order of the vertex (red first), unconverted;
// integer bytes arrive as their values.
#include "platform/Graphics/GfxDevice.h"

#include <cstring>

// Turns raw vertex bytes into the four-float attributes a vertex program reads. CreateInputLayout
// admits a layout only if its formats have a known size and it covers the program's signature.
// Gfx_AssembleVertex then walks that layout for each vertex, with Slot choosing the destination
// and ReadElement converting the bytes; Find later looks the values up by the same rule as Slot.
// Gfx_RectangleCorner fills the same structure without a layout. Both paths take normalised bytes
// from one shared table.
uint32_t Gfx_ElementSize(GfxElementFormat format) {
    switch (format) {
    case GfxElementFormat::R32G32B32A32_Float:
        return 16;
    case GfxElementFormat::R32G32B32_Float:
        return 12;
    case GfxElementFormat::R32G32_Float:
        return 8;
    case GfxElementFormat::R8G8B8A8_UNorm:
    case GfxElementFormat::R8G8B8A8_UInt:
    case GfxElementFormat::R32_Float:
        return 4;
    }
    return 0;
}

GfxResult CGfxDevice::CreateInputLayout(const GfxInputElement* elements, uint32_t count,
                                        const std::vector<GfxSignatureEntry>& signature,
                                        std::shared_ptr<CGfxInputLayout>* out) {
    // A removed device answers with its reason before the arguments are looked at, so bad
    // arguments are not reported then.
    if (m_removedReason != GFX_OK) return m_removedReason;
    if (!out || (count && !elements)) return GFX_E_INVALIDARG;
    for (uint32_t i = 0; i < count; ++i)
        if (Gfx_ElementSize(elements[i].format) == 0) return GFX_E_INVALIDARG;
    // Elements match by semantic and index only; formats are not compared. Extra elements are
    // allowed, and an empty signature accepts any layout whose formats passed above.
    for (const GfxSignatureEntry& need : signature) {
        bool found = false;
        for (uint32_t i = 0; i < count && !found; ++i)
            found = elements[i].semantic == need.semantic && elements[i].semanticIndex == need.semanticIndex;
        if (!found) return GFX_E_INVALIDARG;
    }
    *out = std::make_shared<CGfxInputLayout>(std::vector<GfxInputElement>(elements, elements + count));
    return GFX_OK;
}

namespace {

// byte / 255 for every byte, as the division gives it, without a division
// per channel.
struct UnitTable {
    float value[256];
    UnitTable() {
        for (int i = 0; i < 256; ++i)
            value[i] = static_cast<float>(i) / 255.0f;
    }
};
// Filled during static initialisation, so initialisers of globals in other files must not count on
// it.
const UnitTable kUnit;

// Writes only the components the format holds; the rest keep the 0, 0, 0, 1 set beforehand. Two
// floats 3 and 5 thus end as (3, 5, 0, 1). The byte 51 becomes 0.2 as UNorm and 51.0 as UInt.
void ReadElement(const GfxInputElement& e, const uint8_t* src, float out[4]) {
    switch (e.format) {
    case GfxElementFormat::R32G32B32A32_Float:
        std::memcpy(out, src, 16);
        return;
    case GfxElementFormat::R32G32B32_Float:
        std::memcpy(out, src, 12);
        return;
    case GfxElementFormat::R32G32_Float:
        std::memcpy(out, src, 8);
        return;
    case GfxElementFormat::R32_Float:
        std::memcpy(out, src, 4);
        return;
    case GfxElementFormat::R8G8B8A8_UNorm:
        for (int i = 0; i < 4; ++i)
            out[i] = kUnit.value[src[i]];
        return;
    case GfxElementFormat::R8G8B8A8_UInt:
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<float>(src[i]);
        return;
    }
}

// Index 0 of the four common semantics has a fixed array, so a repeated element overwrites it.
// Anything else appends an extra without looking for duplicates, and Find returns the first match.
float* Slot(GfxVertexIn& v, GfxSemantic semantic, uint32_t index) {
    if (index == 0) {
        switch (semantic) {
        case GfxSemantic::Position:
            return v.position;
        case GfxSemantic::Normal:
            return v.normal;
        case GfxSemantic::Colour:
            return v.colour;
        case GfxSemantic::TexCoord:
            return v.texcoord;
        default:
            break;
        }
    }
    // With the extras full the caller gets null and skips the element.
    if (v.extraCount == GfxVertexIn::kExtra) return nullptr;
    GfxVertexIn::Extra& e = v.extra[v.extraCount++];
    e.semantic = semantic;
    e.index = index;
    // Extras are reused from vertex to vertex, so the defaults must be set again here.
    e.value[0] = e.value[1] = e.value[2] = 0.0f;
    e.value[3] = 1.0f;
    return e.value;
}

} // namespace

const float* GfxVertexIn::Find(GfxSemantic semantic, uint32_t index) const {
    if (index == 0) {
        switch (semantic) {
        case GfxSemantic::Position:
            return position;
        case GfxSemantic::Normal:
            return normal;
        case GfxSemantic::Colour:
            return colour;
        case GfxSemantic::TexCoord:
            return texcoord;
        default:
            break;
        }
    }
    // Only the first extraCount entries belong to this vertex; those beyond may be left from an
    // earlier one.
    for (int i = 0; i < extraCount; ++i)
        if (extra[i].semantic == semantic && extra[i].index == index) return extra[i].value;
    return nullptr;
}

void Gfx_AssembleVertex(const CGfxInputLayout& layout, const uint8_t* vertex, GfxVertexIn& out) {
    static const float kDefault[4] = {0, 0, 0, 1};
    for (float* f : {out.position, out.normal, out.colour, out.texcoord})
        std::memcpy(f, kDefault, sizeof kDefault);
    out.extraCount = 0;
    for (const GfxInputElement& e : layout.Elements())
        if (float* dest = Slot(out, e.semantic, e.semanticIndex)) ReadElement(e, vertex + e.offset, dest);
}

float Gfx_ByteToUnit(uint8_t byte) {
    return kUnit.value[byte];
}

void Gfx_RectangleCorner(const GfxRectangle& r, int c, GfxVertexIn& out) {
    // Corners run round the rectangle: 0 is (x0, y0), 1 is (x1, y0), 2 is (x1, y1) and 3 is (x0,
    // y1).
    const bool right = c == 1 || c == 2, bottom = c >= 2;
    const float position[4] = {right ? r.x1 : r.x0, bottom ? r.y1 : r.y0, r.z, 1.0f};
    const float texcoord[4] = {right ? r.u1 : r.u0, bottom ? r.v1 : r.v0, 0.0f, 1.0f};
    static const float kDefault[4] = {0, 0, 0, 1};
    std::memcpy(out.position, position, sizeof position);
    std::memcpy(out.normal, kDefault, sizeof kDefault);
    // The low byte is channel 0: 0x80FF0040 gives 64/255, 0, 1 and 128/255.
    for (int i = 0; i < 4; ++i)
        out.colour[i] = kUnit.value[(r.colour >> (8 * i)) & 0xFFu];
    std::memcpy(out.texcoord, texcoord, sizeof texcoord);
    out.extraCount = 0;
}
