// A small assembler of compiled shader blobs: signatures, declarations and
// instructions written as token words, wrapped in the container the device
// takes. The game data generator writes the game's shaders with it, and
// tests, benchmarks and fuzz seeds their own. It checks nothing (but writes
// the container's checksum): tests use it to build damaged blobs too.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace shaderasm {

using Tokens = std::vector<uint32_t>;

// Register files.
enum : uint32_t { kTemp = 0, kInput = 1, kOutput = 2, kSampler = 6, kResource = 7, kCb = 8, kNull = 13 };

// Instruction numbers used by the shaders written here.
enum : uint32_t {
    kAdd = 0, kBreak = 2, kBreakC = 3, kDerivX = 11, kDerivY = 12, kDiscard = 13, kDiv = 14, kDp3 = 16,
    kDp4 = 17, kElse = 18, kEndIf = 21, kEndLoop = 22, kEq = 24, kFrc = 26, kGe = 29, kIAdd = 30, kIf = 31,
    kLoop = 48, kLt = 49, kMad = 50, kMin = 51, kMax = 52, kMov = 54, kMovC = 55, kMul = 56, kRet = 62,
    kRsq = 68, kSample = 69, kSqrt = 75
};

// A destination: register file, index, write mask such as "xyzw" or "x".
Tokens Dst(uint32_t file, uint32_t index, const char* mask = "xyzw");
// A source: register file, index, swizzle such as "xyzw" or "xxxx".
Tokens Src(uint32_t file, uint32_t index, const char* swizzle = "xyzw");
Tokens Cb(uint32_t slot, uint32_t index, const char* swizzle = "xyzw");
Tokens Imm(float x, float y, float z, float w);
Tokens Neg(Tokens source);
Tokens Abs(Tokens source);
Tokens Tex(uint32_t slot);
Tokens Smp(uint32_t slot);

struct SigEntry {
    std::string semantic;
    uint32_t index, reg;
    uint8_t mask;
    uint32_t systemValue = 0;
};

class CShaderAssembler {
public:
    explicit CShaderAssembler(bool pixel) : m_pixel(pixel) {}
    void Input(const SigEntry& e);
    void Output(const SigEntry& e);
    // Declarations (emitted in call order, before the instructions).
    void Temps(uint32_t count);
    void ConstantBuffer(uint32_t slot, uint32_t vectors);
    void Texture2D(uint32_t slot);
    void Sampler(uint32_t slot);
    // An instruction with its operands; `nonZero` is the test of if,
    // breakc and discard.
    void Op(uint32_t opcode, std::initializer_list<Tokens> operands, bool saturate = false, bool nonZero = false);
    // Raw words appended to the program.
    void Raw(const Tokens& words);
    std::vector<uint8_t> Finish() const;

private:
    bool m_pixel;
    std::vector<SigEntry> m_inputs, m_outputs;
    Tokens m_decls, m_code;
};

// Writes the container's checksum into a blob (Finish does): for a test
// that changes a blob's bytes and wants the device to look past the
// checksum at what it changed.
void Seal(std::vector<uint8_t>& blob);

// The shaders the tests and the benchmark draw with. Vertex inputs: POSITION
// (xyz, already in clip space), COLOR, TEXCOORD; outputs SV_Position,
// COLOR, TEXCOORD.
std::vector<uint8_t> PassThroughVertexShader();
// The colour as it came from the vertices.
std::vector<uint8_t> ColourPixelShader();
// Grey: the colour's luminance (0.299, 0.587, 0.114) in red, green and
// blue, its alpha kept.
std::vector<uint8_t> GreyPixelShader();
// The colour times the tint in cb0[0].
std::vector<uint8_t> TintPixelShader();
// The texture and sampler of `slot` at the texture coordinate, times the
// colour.
std::vector<uint8_t> SamplePixelShader(uint32_t slot = 0);

// Shaders as the data file carries them: the vertex shader takes its
// position in room space and transforms it by the fifth of the five
// matrices of `bx_Matrices` (world x view x projection, registers 16-19
// of cb0, stored transposed); without `texcoord` it has no TEXCOORD input
// and writes 0 there.
std::vector<uint8_t> MatrixVertexShader(bool texcoord = true);
// The game's time-stop look: the texel's luminance times the colour, so a
// tint still shows through (texture 0, sampler 0).
std::vector<uint8_t> TimeStopPixelShader();
// The game's red mode: the textured colour's luminance drawn in red.
std::vector<uint8_t> RedPixelShader();
// The game's glow: the textured colour lifted halfway towards white.
std::vector<uint8_t> GlowPixelShader();

} // namespace shaderasm
