#include "tools/shaderasm/ShaderAssembler.h"

#include "platform/Graphics/GfxBytecode.h"

#include <algorithm>
#include <cstring>

namespace shaderasm {

namespace {

uint32_t AsmMaskBits(const char* mask) {
    uint32_t bits = 0;
    for (const char* p = mask; *p; ++p)
        bits |= 1u << (*p == 'x' ? 0 : *p == 'y' ? 1 : *p == 'z' ? 2 : 3);
    return bits;
}

uint32_t AsmSwizzleBits(const char* swizzle) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = swizzle[i] ? swizzle[i] : 'x';
        bits |= static_cast<uint32_t>(c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : 3) << (2 * i);
    }
    return bits;
}

void AsmPut(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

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
        AsmPut(out, e.mask | (e.mask << 8));
        text += e.semantic;
        text += '\0';
    }
    out.insert(out.end(), text.begin(), text.end());
    while (out.size() % 4)
        out.push_back(0);
    return out;
}

} // namespace

Tokens Dst(uint32_t file, uint32_t index, const char* mask) {
    if (file == kNull) return {(kNull << 12)};
    return {2u | (AsmMaskBits(mask) << 4) | (file << 12) | (1u << 20), index};
}

Tokens Src(uint32_t file, uint32_t index, const char* swizzle) {
    return {2u | (1u << 2) | (AsmSwizzleBits(swizzle) << 4) | (file << 12) | (1u << 20), index};
}

Tokens Cb(uint32_t slot, uint32_t index, const char* swizzle) {
    return {2u | (1u << 2) | (AsmSwizzleBits(swizzle) << 4) | (kCb << 12) | (2u << 20), slot, index};
}

Tokens Imm(float x, float y, float z, float w) {
    Tokens t{2u | (1u << 2) | (AsmSwizzleBits("xyzw") << 4) | (4u << 12)};
    for (float f : {x, y, z, w}) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        t.push_back(v);
    }
    return t;
}

Tokens Neg(Tokens source) {
    source[0] |= 1u << 31;
    source.insert(source.begin() + 1, 1u | (1u << 6));
    return source;
}

Tokens Abs(Tokens source) {
    source[0] |= 1u << 31;
    source.insert(source.begin() + 1, 1u | (2u << 6));
    return source;
}

Tokens Tex(uint32_t slot) {
    return Src(kResource, slot, "xyzw");
}

Tokens Smp(uint32_t slot) {
    return {(kSampler << 12) | (1u << 20), slot};
}

void CShaderAssembler::Input(const SigEntry& e) {
    m_inputs.push_back(e);
    Tokens op = Dst(kInput, e.reg, "xyzw");
    op[0] = (op[0] & ~0xF0u) | (static_cast<uint32_t>(e.mask) << 4);
    const uint32_t opcode = m_pixel ? (e.systemValue ? 100u : 98u) : 95u;
    Tokens ins{opcode | (m_pixel ? (2u << 11) : 0u)};
    ins.insert(ins.end(), op.begin(), op.end());
    if (e.systemValue) ins.push_back(e.systemValue);
    ins[0] |= static_cast<uint32_t>(ins.size()) << 24;
    m_decls.insert(m_decls.end(), ins.begin(), ins.end());
}

void CShaderAssembler::Output(const SigEntry& e) {
    m_outputs.push_back(e);
    Tokens op = Dst(kOutput, e.reg, "xyzw");
    op[0] = (op[0] & ~0xF0u) | (static_cast<uint32_t>(e.mask) << 4);
    Tokens ins{e.systemValue && !m_pixel ? 103u : 101u};
    ins.insert(ins.end(), op.begin(), op.end());
    if (e.systemValue && !m_pixel) ins.push_back(e.systemValue);
    ins[0] |= static_cast<uint32_t>(ins.size()) << 24;
    m_decls.insert(m_decls.end(), ins.begin(), ins.end());
}

void CShaderAssembler::Temps(uint32_t count) {
    m_decls.insert(m_decls.end(), {104u | (2u << 24), count});
}

void CShaderAssembler::ConstantBuffer(uint32_t slot, uint32_t vectors) {
    Tokens op = Cb(slot, vectors);
    m_decls.push_back(89u | ((1u + static_cast<uint32_t>(op.size())) << 24));
    m_decls.insert(m_decls.end(), op.begin(), op.end());
}

void CShaderAssembler::Texture2D(uint32_t slot) {
    m_decls.insert(m_decls.end(), {88u | (3u << 11) | (4u << 24), (kResource << 12) | (1u << 20), slot, 0x5555u});
}

void CShaderAssembler::Sampler(uint32_t slot) {
    m_decls.insert(m_decls.end(), {90u | (3u << 24), (kSampler << 12) | (1u << 20), slot});
}

void CShaderAssembler::Op(uint32_t opcode, std::initializer_list<Tokens> operands, bool saturate, bool nonZero) {
    Tokens ins{opcode | (saturate ? 1u << 13 : 0u) | (nonZero ? 1u << 18 : 0u)};
    for (const Tokens& t : operands)
        ins.insert(ins.end(), t.begin(), t.end());
    ins[0] |= static_cast<uint32_t>(ins.size()) << 24;
    m_code.insert(m_code.end(), ins.begin(), ins.end());
}

void CShaderAssembler::Raw(const Tokens& words) {
    m_code.insert(m_code.end(), words.begin(), words.end());
}

std::vector<uint8_t> CShaderAssembler::Finish() const {
    std::vector<uint8_t> program;
    AsmPut(program, (m_pixel ? 0u : 1u) << 16 | 0x40u);
    AsmPut(program, static_cast<uint32_t>(2 + m_decls.size() + m_code.size()));
    for (uint32_t w : m_decls)
        AsmPut(program, w);
    for (uint32_t w : m_code)
        AsmPut(program, w);
    const std::vector<uint8_t> chunks[3] = {AsmSignature(m_inputs), AsmSignature(m_outputs), program};
    const char* tags[3] = {"ISGN", "OSGN", "SHDR"};
    std::vector<uint8_t> out = {'D', 'X', 'B', 'C'};
    out.resize(20, 0); // the checksum, written last
    AsmPut(out, 1);
    const size_t totalAt = out.size();
    AsmPut(out, 0);
    AsmPut(out, 3);
    uint32_t at = 32 + 12;
    for (const auto& c : chunks) {
        AsmPut(out, at);
        at += 8 + static_cast<uint32_t>(c.size());
    }
    for (int i = 0; i < 3; ++i) {
        out.insert(out.end(), tags[i], tags[i] + 4);
        AsmPut(out, static_cast<uint32_t>(chunks[i].size()));
        out.insert(out.end(), chunks[i].begin(), chunks[i].end());
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    std::memcpy(&out[totalAt], &total, 4);
    Seal(out);
    return out;
}

void Seal(std::vector<uint8_t>& blob) {
    if (blob.size() < 32) return;
    uint32_t total;
    std::memcpy(&total, &blob[24], 4);
    uint32_t checksum[4];
    Gfx_ShaderChecksum(blob.data(), std::min<size_t>(total, blob.size()), checksum);
    std::memcpy(&blob[4], checksum, sizeof checksum);
}

namespace {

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
    a.Op(kDp3, {Dst(kTemp, 0, "x"), Src(kInput, 1), Imm(0.299f, 0.587f, 0.114f, 0)});
    a.Op(kMov, {Dst(kOutput, 0, "xyz"), Src(kTemp, 0, "xxxx")});
    a.Op(kMov, {Dst(kOutput, 0, "w"), Src(kInput, 1, "wwww")});
    return a.Finish();
}

std::vector<uint8_t> TintPixelShader() {
    CShaderAssembler a(true);
    AsmColourTexInputs(a);
    a.ConstantBuffer(0, 1);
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
    a.ConstantBuffer(0, 20);
    a.Temps(1);
    a.Op(kMov, {Dst(kTemp, 0, "xyz"), Src(kInput, 0)});
    a.Op(kMov, {Dst(kTemp, 0, "w"), Imm(1, 1, 1, 1)});
    for (uint32_t row = 0; row < 4; ++row) {
        const char* lane[4] = {"x", "y", "z", "w"};
        a.Op(kDp4, {Dst(kOutput, 0, lane[row]), Src(kTemp, 0), Cb(0, 16 + row)});
    }
    a.Op(kMov, {Dst(kOutput, 1), Src(kInput, 1)});
    a.Op(kMov, {Dst(kOutput, 2, "xy"), texcoord ? Src(kInput, 2) : Imm(0, 0, 0, 0)});
    return a.Finish();
}

namespace {

// Declarations and the first instruction of the game's pixel shaders: the
// texel at the texture coordinate in r0.
void AsmSampleBase(CShaderAssembler& a, uint32_t temps) {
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
    a.Op(kDp3, {Dst(kTemp, 1, "x"), Src(kTemp, 0), Imm(0.299f, 0.587f, 0.114f, 0)});
    a.Op(kMul, {Dst(kOutput, 0, "xyz"), Src(kTemp, 1, "xxxx"), Src(kInput, 1)});
    a.Op(kMul, {Dst(kOutput, 0, "w"), Src(kTemp, 0, "wwww"), Src(kInput, 1, "wwww")});
    return a.Finish();
}

std::vector<uint8_t> RedPixelShader() {
    CShaderAssembler a(true);
    AsmSampleBase(a, 2);
    a.Op(kMul, {Dst(kTemp, 0), Src(kTemp, 0), Src(kInput, 1)});
    a.Op(kDp3, {Dst(kTemp, 1, "x"), Src(kTemp, 0), Imm(0.299f, 0.587f, 0.114f, 0)});
    a.Op(kMad, {Dst(kOutput, 0, "x"), Src(kTemp, 1, "xxxx"), Imm(0.75f, 0, 0, 0), Imm(0.25f, 0, 0, 0)}, true);
    a.Op(kMul, {Dst(kOutput, 0, "yz"), Src(kTemp, 1, "xxxx"), Imm(0.2f, 0.2f, 0.2f, 0.2f)});
    a.Op(kMov, {Dst(kOutput, 0, "w"), Src(kTemp, 0, "wwww")});
    return a.Finish();
}

std::vector<uint8_t> GlowPixelShader() {
    CShaderAssembler a(true);
    AsmSampleBase(a, 1);
    a.Op(kMul, {Dst(kTemp, 0), Src(kTemp, 0), Src(kInput, 1)});
    a.Op(kMad, {Dst(kOutput, 0, "xyz"), Src(kTemp, 0), Imm(0.5f, 0.5f, 0.5f, 0), Imm(0.5f, 0.5f, 0.5f, 0)},
         true);
    a.Op(kMov, {Dst(kOutput, 0, "w"), Src(kTemp, 0, "wwww")});
    return a.Finish();
}

} // namespace shaderasm
