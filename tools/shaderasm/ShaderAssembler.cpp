/*
 * Builds compiled shader containers in memory, word by word, without a shader compiler. Free
 * functions encode operands as short word lists; the assembler's declaration calls append to one
 * list and its instruction calls to another, so the two kinds may be mixed, though each list keeps
 * its own call order. Finish joins both lists into the program chunk, adds the input and output
 * signatures and extra chunks, and has Seal write the checksum. The functions at the end use this
 * to produce small vertex and pixel shaders, which share one register layout so that they can be
 * paired.
 */
#include "tools/shaderasm/ShaderAssembler.h"

#include "platform/Graphics/GfxBytecode.h"

#include <algorithm>
#include <cstring>

namespace shaderasm {

namespace {

// One bit per named component, in any order: "xz" gives 1 + 4 = 5. An empty mask gives 0, and a
// letter other than x, y or z counts as w.
uint32_t AsmMaskBits(const char* mask) {
    uint32_t bits = 0;
    for (const char* p = mask; *p; ++p)
        bits |= 1u << (*p == 'x' ? 0 : *p == 'y' ? 1 : *p == 'z' ? 2 : 3);
    return bits;
}

// Two bits per position, the first letter lowest: "wzyx" gives 3 + (2 << 2) + (1 << 4) + 0 = 27,
// and the identity "xyzw" gives 0xE4.
uint32_t AsmSwizzleBits(const char* swizzle) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = swizzle[i] ? swizzle[i] : 'x';
        bits |= static_cast<uint32_t>(c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : 3) << (2 * i);
    }
    return bits;
}

// Low byte first, whatever the byte order of the machine, since the container is little-endian.
void AsmPut(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A signature payload: a count, the offset of the table (8), 24 bytes per entry, then the names.
// Name offsets count from the start of the payload: with COLOR and TEXCOORD the names begin at 8 +
// 48 = 56, so the entries point to 56 and 62. Equal names are stored once per entry.
std::vector<uint8_t> AsmSignature(const std::vector<SigEntry>& entries) {
    std::vector<uint8_t> out;
    AsmPut(out, static_cast<uint32_t>(entries.size()));
    AsmPut(out, 8);
    uint32_t names = 8 + 24 * static_cast<uint32_t>(entries.size());
    std::string text;
    for (const SigEntry& e : entries) {
        AsmPut(out, names + static_cast<uint32_t>(text.size()));
        AsmPut(out, e.index);
        AsmPut(out, e.systemValue);
        AsmPut(out, 3); // float
        AsmPut(out, e.reg);
        // The same components go into both mask bytes: mask 0x3 is stored as 0x303.
        AsmPut(out, e.mask | (e.mask << 8));
        text += e.semantic;
        text += '\0';
    }
    out.insert(out.end(), text.begin(), text.end());
    // The names can end at any byte; padding keeps the size, and so the offset of the chunk that
    // follows, a multiple of 4.
    while (out.size() % 4)
        out.push_back(0);
    return out;
}

} // namespace

// Word 0 of an operand holds the component count (2 means four components), the selection mode in
// bits 2-3 (0 is a write mask), the mask or swizzle from bit 4, the register file from bit 12 and
// the number of indices from bit 20. The null file takes no index, so it is a single word.
Tokens Dst(uint32_t file, uint32_t index, const char* mask) {
    if (file == kNull) return {(kNull << 12)};
    return {2u | (AsmMaskBits(mask) << 4) | (file << 12) | (1u << 20), index};
}

// Differs from a destination in the selection mode: 1 says that bits 4-11 hold a swizzle.
Tokens Src(uint32_t file, uint32_t index, const char* swizzle) {
    return {2u | (1u << 2) | (AsmSwizzleBits(swizzle) << 4) | (file << 12) | (1u << 20), index};
}

// Constant buffers take two indices, the buffer slot first and then the vector within it.
Tokens Cb(uint32_t slot, uint32_t index, const char* swizzle) {
    return {2u | (1u << 2) | (AsmSwizzleBits(swizzle) << 4) | (kCb << 12) | (2u << 20), slot, index};
}

// A literal has no index; its four values follow word 0 as raw float bits, so 1.0 becomes
// 0x3F800000. The copy by memcpy keeps the bits where a cast would convert the number.
Tokens Imm(float x, float y, float z, float w) {
    Tokens t{2u | (1u << 2) | (AsmSwizzleBits("xyzw") << 4) | (4u << 12)};
    for (float f : {x, y, z, w}) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        t.push_back(v);
    }
    return t;
}

// Bit 31 of word 0 announces an extension word, which has to stand directly after it and before
// the indices. The operand is taken by value, so the caller's own copy stays as it was.
Tokens Neg(Tokens source) {
    source[0] |= 1u << 31;
    source.insert(source.begin() + 1, 1u | (1u << 6));
    return source;
}

// Same extension word as for negation, with modifier 2 instead of 1.
Tokens Abs(Tokens source) {
    source[0] |= 1u << 31;
    source.insert(source.begin() + 1, 1u | (2u << 6));
    return source;
}

Tokens Tex(uint32_t slot, const char* swizzle) {
    return Src(kResource, slot, swizzle);
}

// A sampler carries no components, so the count, mode and swizzle bits all stay 0.
Tokens Smp(uint32_t slot) {
    return {(kSampler << 12) | (1u << 20), slot};
}

namespace {

uint32_t AsmComponent(char c) {
    return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : 3;
}

// The index register: one component selected of a four-component register.
Tokens AsmIndexRegister(uint32_t file, uint32_t reg, char component) {
    return {2u | (2u << 2) | (AsmComponent(component) << 4) | (file << 12) | (1u << 20), reg};
}

} // namespace

// Form with a selection mode of 2, which names a single component of the sampler slot.
Tokens SmpSelect(uint32_t slot, char component) {
    return {2u | (2u << 2) | (AsmComponent(component) << 4) | (kSampler << 12) | (1u << 20), slot};
}

// Same head as the float literal, but the words pass through unchanged, so integers keep their bit
// patterns.
Tokens ImmU(uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
    return {2u | (1u << 2) | (AsmSwizzleBits("xyzw") << 4) | (4u << 12), x, y, z, w};
}

// Each double is split into two words, low half first: 1.0 becomes 0 and then 0x3FF00000. The two
// values are followed by two zero doubles.
Tokens Imm64(double x, double y) {
    Tokens t{2u | (1u << 2) | (AsmSwizzleBits("xyzw") << 4) | (5u << 12)};
    for (double d : {x, y, 0.0, 0.0}) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        t.push_back(static_cast<uint32_t>(v));
        t.push_back(static_cast<uint32_t>(v >> 32));
    }
    return t;
}

// The 3 at bit 22 makes the first index a constant plus a register. The constant comes first, then
// a complete operand naming the register component: base 4 with r1.x reads element r1.x + 4.
Tokens SrcRel(uint32_t file, uint32_t base, uint32_t indexReg, char component, const char* swizzle,
              uint32_t indexFile) {
    Tokens t{2u | (1u << 2) | (AsmSwizzleBits(swizzle) << 4) | (file << 12) | (1u << 20) | (3u << 22), base};
    const Tokens index = AsmIndexRegister(indexFile, indexReg, component);
    t.insert(t.end(), index.begin(), index.end());
    return t;
}

Tokens DstRel(uint32_t file, uint32_t base, uint32_t indexReg, char component, const char* mask) {
    Tokens t{2u | (AsmMaskBits(mask) << 4) | (file << 12) | (1u << 20) | (3u << 22), base};
    const Tokens index = AsmIndexRegister(kTemp, indexReg, component);
    t.insert(t.end(), index.begin(), index.end());
    return t;
}

// Indexable arrays are addressed like constant buffers, by array number and then element.
Tokens SrcX(uint32_t array, uint32_t element, const char* swizzle) {
    return {2u | (1u << 2) | (AsmSwizzleBits(swizzle) << 4) | (kIndexable << 12) | (2u << 20), array, element};
}

Tokens DstX(uint32_t array, uint32_t element, const char* mask) {
    return {2u | (AsmMaskBits(mask) << 4) | (kIndexable << 12) | (2u << 20), array, element};
}

// Here the 3 sits at bit 25, which describes the second index: the array number stays a plain
// constant and only the element moves with the register.
Tokens SrcXRel(uint32_t array, uint32_t base, uint32_t indexReg, char component, const char* swizzle) {
    Tokens t{2u | (1u << 2) | (AsmSwizzleBits(swizzle) << 4) | (kIndexable << 12) | (2u << 20) | (3u << 25), array,
             base};
    const Tokens index = AsmIndexRegister(kTemp, indexReg, component);
    t.insert(t.end(), index.begin(), index.end());
    return t;
}

Tokens DstXRel(uint32_t array, uint32_t base, uint32_t indexReg, char component, const char* mask) {
    Tokens t{2u | (AsmMaskBits(mask) << 4) | (kIndexable << 12) | (2u << 20) | (3u << 25), array, base};
    const Tokens index = AsmIndexRegister(kTemp, indexReg, component);
    t.insert(t.end(), index.begin(), index.end());
    return t;
}

// The buffer slot is fixed; the vector read is the base plus the index register.
Tokens CbRel(uint32_t slot, uint32_t base, uint32_t indexReg, char component, const char* swizzle) {
    Tokens t{2u | (1u << 2) | (AsmSwizzleBits(swizzle) << 4) | (kCb << 12) | (2u << 20) | (3u << 25), slot, base};
    const Tokens index = AsmIndexRegister(kTemp, indexReg, component);
    t.insert(t.end(), index.begin(), index.end());
    return t;
}

Tokens Icb(uint32_t element, const char* swizzle) {
    return Src(kIcb, element, swizzle);
}

Tokens IcbRel(uint32_t base, uint32_t indexReg, char component, const char* swizzle) {
    return SrcRel(kIcb, base, indexReg, component, swizzle);
}

// For registers that exist once and so have no index word. A source also needs the select-one
// mode, with component x chosen by the zero bits above it.
Tokens Reg0(uint32_t file, bool destination) {
    return {(destination ? 1u : 1u | (2u << 2)) | (file << 12)};
}

Tokens Label(uint32_t n) {
    return {(kLabel << 12) | (1u << 20), n};
}

Tokens Uav(uint32_t slot, const char* swizzle) {
    return Src(kUav, slot, swizzle);
}

// Records the entry for the input signature and declares the register in the program, so the two
// agree.
void CShaderAssembler::Input(const SigEntry& e) {
    m_inputs.push_back(e);
    Tokens op = Dst(kInput, e.reg, "xyzw");
    // Dst takes its mask as letters, so a full mask is built and its four bits replaced: mask 0x3
    // turns 0xF0 into 0x30.
    op[0] = (op[0] & ~0xF0u) | (static_cast<uint32_t>(e.mask) << 4);
    // Pixel inputs: the values the rasteriser makes (face, primitive,
    // sample) are generated, the others interpolated; vertex inputs the
    // system makes (vertex and instance numbers) are generated.
    const bool generated = e.systemValue == kSvFrontFace || e.systemValue == kSvPrimitiveId ||
                           e.systemValue == kSvSampleIndex || e.systemValue == kSvVertexId ||
                           e.systemValue == kSvInstanceId;
    // Pixel shaders use 98 for plain inputs, 99 for generated values and 100 for other system
    // values; otherwise it is 95 for plain and 96 for system values. A system value of 0 means
    // plain.
    const uint32_t opcode = m_pixel ? (e.systemValue ? (generated ? 99u : 100u) : 98u) : (e.systemValue ? 96u : 95u);
    // Generated values cannot be blended across a triangle, so they are declared constant whatever
    // interpolation the entry asks for.
    Tokens ins{opcode | (m_pixel ? ((generated ? kInterpConstant : e.interpolation) << 11) : 0u)};
    ins.insert(ins.end(), op.begin(), op.end());
    if (e.systemValue) ins.push_back(e.systemValue);
    // The length in words, the opcode word included, goes in from bit 24 and can only be set once
    // the instruction is complete. With a system value that is opcode, operand, index and value:
    // 4.
    ins[0] |= static_cast<uint32_t>(ins.size()) << 24;
    m_decls.insert(m_decls.end(), ins.begin(), ins.end());
}

void CShaderAssembler::Output(const SigEntry& e) {
    m_outputs.push_back(e);
    Tokens op = Dst(kOutput, e.reg, "xyzw");
    op[0] = (op[0] & ~0xF0u) | (static_cast<uint32_t>(e.mask) << 4);
    // Only outside pixel shaders does an output declaration name its system value; for a pixel
    // shader it stays in the signature alone.
    Tokens ins{e.systemValue && !m_pixel ? 103u : 101u};
    ins.insert(ins.end(), op.begin(), op.end());
    if (e.systemValue && !m_pixel) ins.push_back(e.systemValue);
    ins[0] |= static_cast<uint32_t>(ins.size()) << 24;
    m_decls.insert(m_decls.end(), ins.begin(), ins.end());
}

// Declares r0 up to r(count - 1).
void CShaderAssembler::Temps(uint32_t count) {
    m_decls.insert(m_decls.end(), {104u | (2u << 24), count});
}

// The operand's second index holds the size in vectors here, not a position; the length is 1 + 3 =
// 4 words.
void CShaderAssembler::ConstantBuffer(uint32_t slot, uint32_t vectors) {
    Tokens op = Cb(slot, vectors);
    m_decls.push_back(89u | ((1u + static_cast<uint32_t>(op.size())) << 24));
    m_decls.insert(m_decls.end(), op.begin(), op.end());
}

void CShaderAssembler::Texture2D(uint32_t slot) {
    Resource(slot, kTex2D);
}

void CShaderAssembler::Resource(uint32_t slot, uint32_t dimension, bool floats) {
    const uint32_t type = floats ? 0x5555u : 0x4444u; // float or uint in every component
    m_decls.insert(m_decls.end(), {88u | (dimension << 11) | (4u << 24), (kResource << 12) | (1u << 20), slot, type});
}

void CShaderAssembler::Sampler(uint32_t slot, bool comparison) {
    m_decls.insert(m_decls.end(), {90u | (comparison ? 1u << 11 : 0u) | (3u << 24), (kSampler << 12) | (1u << 20), slot});
}

void CShaderAssembler::IndexableTemp(uint32_t array, uint32_t count, uint32_t components) {
    m_decls.insert(m_decls.end(), {105u | (4u << 24), array, count, components});
}

// This block keeps its length in a word of its own instead of from bit 24, so large tables fit.
// The length counts the two head words: 8 data words give 10. Four words make one element.
void CShaderAssembler::ImmediateBuffer(const std::vector<uint32_t>& words) {
    m_decls.push_back(53u | (3u << 11));
    m_decls.push_back(static_cast<uint32_t>(words.size() + 2));
    m_decls.insert(m_decls.end(), words.begin(), words.end());
}

void CShaderAssembler::IndexRange(uint32_t file, uint32_t first, uint32_t count) {
    const Tokens op = Dst(file, first, "xyzw");
    m_decls.push_back(91u | ((2u + static_cast<uint32_t>(op.size())) << 24));
    m_decls.insert(m_decls.end(), op.begin(), op.end());
    m_decls.push_back(count);
}

// Writes the declaration only; the output signature gets no entry from here.
void CShaderAssembler::OutputRegister(uint32_t file) {
    m_decls.insert(m_decls.end(), {101u | (2u << 24), 1u | (file << 12)});
}

void CShaderAssembler::CoverageInput() {
    m_decls.insert(m_decls.end(), {95u | (2u << 24), 1u | (kCoverage << 12)});
}

void CShaderAssembler::TypedView(uint32_t slot, uint32_t dimension) {
    m_decls.insert(m_decls.end(), {156u | (dimension << 11) | (4u << 24), (kUav << 12) | (1u << 20), slot, 0x5555u});
}

// Raw views have no element type, so the type word of the typed form is absent and the length is
// 3.
void CShaderAssembler::RawView(uint32_t slot) {
    m_decls.insert(m_decls.end(), {157u | (3u << 24), (kUav << 12) | (1u << 20), slot});
}

void CShaderAssembler::RawResource(uint32_t slot) {
    m_decls.insert(m_decls.end(), {161u | (3u << 24), (kResource << 12) | (1u << 20), slot});
}

void CShaderAssembler::GlobalFlags(uint32_t flags) {
    m_decls.push_back(106u | (flags << 11) | (1u << 24));
}

// Takes exactly four characters of the tag, which needs no terminator. Extra chunks follow the
// program chunk in the order they were added.
void CShaderAssembler::Chunk(const char tag[4], const std::vector<uint8_t>& payload) {
    m_chunks.push_back({std::string(tag, 4), payload});
}

// Bit 13 clamps the result to 0..1 and bit 18 makes a conditional instruction test for non-zero.
// The length covers the opcode and all operand words: a move from register to register is 1 + 2 +
// 2 = 5.
void CShaderAssembler::Op(uint32_t opcode, std::initializer_list<Tokens> operands, bool saturate, bool nonZero) {
    Tokens ins{opcode | (saturate ? 1u << 13 : 0u) | (nonZero ? 1u << 18 : 0u)};
    for (const Tokens& t : operands)
        ins.insert(ins.end(), t.begin(), t.end());
    ins[0] |= static_cast<uint32_t>(ins.size()) << 24;
    m_code.insert(m_code.end(), ins.begin(), ins.end());
}

void CShaderAssembler::OpWith(uint32_t opcode, uint32_t controls, int offsetU, int offsetV,
                              std::initializer_list<Tokens> operands, bool saturate) {
    Tokens ins{opcode | (controls << 11) | (saturate ? 1u << 13 : 0u)};
    // Texel offsets need an extra word directly after the opcode, announced by bit 31; it is left
    // out when both are 0. Each offset is a signed 4-bit value, so the range is -8 to 7 and -1 is
    // stored as 15.
    if (offsetU || offsetV) {
        ins[0] |= 1u << 31;
        ins.push_back(1u | ((static_cast<uint32_t>(offsetU) & 0xF) << 9) | ((static_cast<uint32_t>(offsetV) & 0xF) << 13));
    }
    for (const Tokens& t : operands)
        ins.insert(ins.end(), t.begin(), t.end());
    ins[0] |= static_cast<uint32_t>(ins.size()) << 24;
    m_code.insert(m_code.end(), ins.begin(), ins.end());
}

// The words must already carry their own length bits, as nothing is added here.
void CShaderAssembler::Raw(const Tokens& words) {
    m_code.insert(m_code.end(), words.begin(), words.end());
}

// Changes nothing in the assembler, so it can be called again after more has been added.
std::vector<uint8_t> CShaderAssembler::Finish() const {
    std::vector<uint8_t> program;
    // A negative m_type means none was set, and the pixel flag decides: 0 for pixel, 1 for vertex.
    const uint32_t type = m_type >= 0 ? static_cast<uint32_t>(m_type) : m_pixel ? 0u : 1u;
    // The type goes in the upper half, then major and minor version: a vertex shader of version
    // 4.0 gives 0x10040.
    AsmPut(program, type << 16 | m_major << 4 | m_minor);
    // Counted in words, with the version word and this one as the 2.
    AsmPut(program, static_cast<uint32_t>(2 + m_decls.size() + m_code.size()));
    for (uint32_t w : m_decls)
        AsmPut(program, w);
    for (uint32_t w : m_code)
        AsmPut(program, w);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks = {
        {"ISGN", AsmSignature(m_inputs)}, {"OSGN", AsmSignature(m_outputs)}, {"SHDR", program}};
    chunks.insert(chunks.end(), m_chunks.begin(), m_chunks.end());
    std::vector<uint8_t> out = {'D', 'X', 'B', 'C'};
    out.resize(20, 0); // the checksum, written last
    AsmPut(out, 1);
    // Always 24: 4 bytes of magic, 16 of checksum and the constant 1. Seal reads the total size
    // from the same place.
    const size_t totalAt = out.size();
    AsmPut(out, 0);
    AsmPut(out, static_cast<uint32_t>(chunks.size()));
    // The chunks start after the 32-byte header and the offset table: with three chunks the first
    // is at 44. Each takes 8 bytes for tag and size besides its payload, so an 80-byte payload
    // puts the next at 132.
    uint32_t at = 32 + 4 * static_cast<uint32_t>(chunks.size());
    for (const auto& c : chunks) {
        AsmPut(out, at);
        at += 8 + static_cast<uint32_t>(c.second.size());
    }
    for (const auto& c : chunks) {
        out.insert(out.end(), c.first.begin(), c.first.end());
        AsmPut(out, static_cast<uint32_t>(c.second.size()));
        out.insert(out.end(), c.second.begin(), c.second.end());
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    // The size must be in place before Seal, which uses it to decide how many bytes the checksum
    // covers.
    std::memcpy(&out[totalAt], &total, 4);
    Seal(out);
    return out;
}

// A blob shorter than the 32-byte header is left untouched.
void Seal(std::vector<uint8_t>& blob) {
    if (blob.size() < 32) return;
    uint32_t total;
    std::memcpy(&total, &blob[24], 4);
    uint32_t checksum[4];
    // Covers the size the header states, but never reads past the end of the blob when that size
    // is larger.
    Gfx_ShaderChecksum(blob.data(), std::min<size_t>(total, blob.size()), checksum);
    std::memcpy(&blob[4], checksum, sizeof checksum);
}

namespace {

// Registers 0, 1 and 2 match the outputs of the vertex shaders below; both sides have to change
// together.
void AsmColourTexInputs(CShaderAssembler& a) {
    a.Input({"SV_Position", 0, 0, 0xF, 1});
    a.Input({"COLOR", 0, 1, 0xF});
    a.Input({"TEXCOORD", 0, 2, 0x3});
    a.Output({"SV_Target", 0, 0, 0xF});
}

} // namespace

std::vector<uint8_t> PassThroughVertexShader() {
    CShaderAssembler a(false);
    a.Input({"POSITION", 0, 0, 0x7});
    a.Input({"COLOR", 0, 1, 0xF});
    a.Input({"TEXCOORD", 0, 2, 0x3});
    a.Output({"SV_Position", 0, 0, 0xF, 1});
    a.Output({"COLOR", 0, 1, 0xF});
    a.Output({"TEXCOORD", 0, 2, 0x3});
    a.Op(kMov, {Dst(kOutput, 0, "xyz"), Src(kInput, 0)});
    // The input position has only x, y and z, so w is filled with 1.
    a.Op(kMov, {Dst(kOutput, 0, "w"), Imm(1, 1, 1, 1)});
    a.Op(kMov, {Dst(kOutput, 1), Src(kInput, 1)});
    a.Op(kMov, {Dst(kOutput, 2, "xy"), Src(kInput, 2)});
    return a.Finish();
}

std::vector<uint8_t> ColourPixelShader() {
    CShaderAssembler a(true);
    AsmColourTexInputs(a);
    a.Op(kMov, {Dst(kOutput, 0), Src(kInput, 1)});
    return a.Finish();
}

std::vector<uint8_t> GreyPixelShader() {
    CShaderAssembler a(true);
    AsmColourTexInputs(a);
    a.Temps(1);
    // The weights add up to 1, so white stays 1, while pure red becomes 0.299.
    a.Op(kDp3, {Dst(kTemp, 0, "x"), Src(kInput, 1), Imm(0.299f, 0.587f, 0.114f, 0)});
    a.Op(kMov, {Dst(kOutput, 0, "xyz"), Src(kTemp, 0, "xxxx")});
    a.Op(kMov, {Dst(kOutput, 0, "w"), Src(kInput, 1, "wwww")});
    return a.Finish();
}

std::vector<uint8_t> TintPixelShader() {
    CShaderAssembler a(true);
    AsmColourTexInputs(a);
    a.ConstantBuffer(0, 1);
    // The clamp matters for tints above 1: 0.8 times 2 gives 1, not 1.6.
    a.Op(kMul, {Dst(kOutput, 0), Src(kInput, 1), Cb(0, 0)}, true);
    return a.Finish();
}

std::vector<uint8_t> SamplePixelShader(uint32_t slot) {
    CShaderAssembler a(true);
    AsmColourTexInputs(a);
    a.Texture2D(slot);
    a.Sampler(slot);
    a.Temps(1);
    a.Op(kSample, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(slot), Smp(slot)});
    a.Op(kMul, {Dst(kOutput, 0), Src(kTemp, 0), Src(kInput, 1)});
    return a.Finish();
}

std::vector<uint8_t> MatrixVertexShader(bool texcoord) {
    CShaderAssembler a(false);
    a.Input({"POSITION", 0, 0, 0x7});
    a.Input({"COLOR", 0, 1, 0xF});
    if (texcoord) a.Input({"TEXCOORD", 0, 2, 0x3});
    a.Output({"SV_Position", 0, 0, 0xF, 1});
    a.Output({"COLOR", 0, 1, 0xF});
    a.Output({"TEXCOORD", 0, 2, 0x3});
    // Room for five matrices of four vectors; only the last, vectors 16 to 19, is read below.
    a.ConstantBuffer(0, 20);
    a.Temps(1);
    a.Op(kMov, {Dst(kTemp, 0, "xyz"), Src(kInput, 0)});
    a.Op(kMov, {Dst(kTemp, 0, "w"), Imm(1, 1, 1, 1)});
    for (uint32_t row = 0; row < 4; ++row) {
        const char* lane[4] = {"x", "y", "z", "w"};
        // Each output component is the dot product of one matrix row with the position, whose w
        // was set to 1 so that translation applies.
        a.Op(kDp4, {Dst(kOutput, 0, lane[row]), Src(kTemp, 0), Cb(0, 16 + row)});
    }
    a.Op(kMov, {Dst(kOutput, 1), Src(kInput, 1)});
    // The output is written even without an input coordinate, so a pixel shader that declares it
    // reads 0 rather than an undefined value.
    a.Op(kMov, {Dst(kOutput, 2, "xy"), texcoord ? Src(kInput, 2) : Imm(0, 0, 0, 0)});
    return a.Finish();
}

namespace {

// Declarations and the first instruction of the game's pixel shaders: the
// texel at the texture coordinate in r0.
void AsmSampleBase(CShaderAssembler& a, uint32_t temps) {
    // Needs at least one temporary, as the sample goes into r0; callers that also use r1 ask for
    // two.
    AsmColourTexInputs(a);
    a.Texture2D(0);
    a.Sampler(0);
    a.Temps(temps);
    a.Op(kSample, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
}

} // namespace

std::vector<uint8_t> TimeStopPixelShader() {
    CShaderAssembler a(true);
    AsmSampleBase(a, 2);
    // Only the texel is turned grey; the vertex colour is multiplied in afterwards and so still
    // tints the result.
    a.Op(kDp3, {Dst(kTemp, 1, "x"), Src(kTemp, 0), Imm(0.299f, 0.587f, 0.114f, 0)});
    a.Op(kMul, {Dst(kOutput, 0, "xyz"), Src(kTemp, 1, "xxxx"), Src(kInput, 1)});
    a.Op(kMul, {Dst(kOutput, 0, "w"), Src(kTemp, 0, "wwww"), Src(kInput, 1, "wwww")});
    return a.Finish();
}

std::vector<uint8_t> RedPixelShader() {
    CShaderAssembler a(true);
    AsmSampleBase(a, 2);
    // The vertex colour goes in before the grey value is taken, so it affects brightness but not
    // hue.
    a.Op(kMul, {Dst(kTemp, 0), Src(kTemp, 0), Src(kInput, 1)});
    a.Op(kDp3, {Dst(kTemp, 1, "x"), Src(kTemp, 0), Imm(0.299f, 0.587f, 0.114f, 0)});
    // Red runs from 0.25 for black to 1 for white, while green and blue reach at most 0.2 for
    // white; dark areas therefore still show red.
    a.Op(kMad, {Dst(kOutput, 0, "x"), Src(kTemp, 1, "xxxx"), Imm(0.75f, 0, 0, 0), Imm(0.25f, 0, 0, 0)}, true);
    a.Op(kMul, {Dst(kOutput, 0, "yz"), Src(kTemp, 1, "xxxx"), Imm(0.2f, 0.2f, 0.2f, 0.2f)});
    a.Op(kMov, {Dst(kOutput, 0, "w"), Src(kTemp, 0, "wwww")});
    return a.Finish();
}

std::vector<uint8_t> GlowPixelShader() {
    CShaderAssembler a(true);
    AsmSampleBase(a, 1);
    a.Op(kMul, {Dst(kTemp, 0), Src(kTemp, 0), Src(kInput, 1)});
    // Halves the distance to white: 0.2 becomes 0.6 and black becomes 0.5. Alpha is left out, so
    // transparent texels stay transparent.
    a.Op(kMad, {Dst(kOutput, 0, "xyz"), Src(kTemp, 0), Imm(0.5f, 0.5f, 0.5f, 0), Imm(0.5f, 0.5f, 0.5f, 0)},
         true);
    a.Op(kMov, {Dst(kOutput, 0, "w"), Src(kTemp, 0, "wwww")});
    return a.Finish();
}

} // namespace shaderasm
