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
enum : uint32_t {
    kTemp = 0, kInput = 1, kOutput = 2, kIndexable = 3, kSampler = 6, kResource = 7, kCb = 8, kIcb = 9,
    kLabel = 10, kDepth = 12, kNull = 13, kRasteriser = 14, kMask = 15, kUav = 30, kCoverage = 35,
    kDepthGE = 38, kDepthLE = 39
};

// System values of signatures and declarations.
enum : uint32_t {
    kSvPosition = 1, kSvClipDistance = 2, kSvCullDistance = 3, kSvVertexId = 6, kSvPrimitiveId = 7,
    kSvInstanceId = 8, kSvFrontFace = 9, kSvSampleIndex = 10
};

// Interpolation modes of pixel inputs.
enum : uint32_t { kInterpConstant = 1, kInterpLinear = 2, kInterpCentroid = 3, kInterpNoPerspective = 4, kInterpSample = 6 };

// Resource dimensions.
enum : uint32_t {
    kBuffer = 1, kTex1D = 2, kTex2D = 3, kTex2DMS = 4, kTex3D = 5, kTexCube = 6, kTex1DArray = 7, kTex2DArray = 8,
    kTex2DMSArray = 9, kTexCubeArray = 10
};

// Instruction numbers used by the shaders written here.
enum : uint32_t {
    kAdd = 0, kBreak = 2, kBreakC = 3, kDerivX = 11, kDerivY = 12, kDiscard = 13, kDiv = 14, kDp3 = 16,
    kDp4 = 17, kElse = 18, kEndIf = 21, kEndLoop = 22, kEq = 24, kFrc = 26, kGe = 29, kIAdd = 30, kIf = 31,
    kLoop = 48, kLt = 49, kMad = 50, kMin = 51, kMax = 52, kMov = 54, kMovC = 55, kMul = 56, kRet = 62,
    kRsq = 68, kSample = 69, kSqrt = 75,
    kCall = 4, kCallC = 5, kCase = 6, kContinue = 7, kDefault = 10, kEndSwitch = 23, kFtoI = 27, kFtoU = 28,
    kAnd = 1, kContinueC = 8, kIEq = 32, kIGe = 33, kILt = 34, kIMad = 35, kIMul = 38, kIShl = 41, kIShr = 42, kItoF = 43, kLabelOp = 44,
    kLd = 45, kLdMs = 46, kNot = 59, kOr = 60, kResInfo = 61, kRetC = 63, kRoundNe = 64, kSampleC = 70,
    kSampleCLz = 71, kSampleL = 72, kSampleD = 73, kSampleB = 74, kSwitch = 76, kSinCos = 77, kUDiv = 78,
    kUMul = 81, kUMad = 82, kUShr = 85, kUtoF = 86, kXor = 87, kLod = 108, kGather4 = 109, kSamplePos = 110,
    kSampleInfo = 111, kBufInfo = 121, kDerivXCoarse = 122, kDerivXFine = 123, kDerivYCoarse = 124,
    kDerivYFine = 125, kGather4C = 126, kGather4Po = 127, kGather4PoC = 128, kRcp = 129, kF32toF16 = 130,
    kF16toF32 = 131, kUAddC = 132, kUSubB = 133, kCountBits = 134, kFirstBitHi = 135, kFirstBitLo = 136,
    kFirstBitShi = 137, kUBfe = 138, kIBfe = 139, kBfi = 140, kBfRev = 141, kSwapC = 142, kLdUavTyped = 163,
    kStoreUavTyped = 164, kLdRaw = 165, kStoreRaw = 166, kLdStructured = 167, kAtomicIAdd = 173,
    kImmAtomicIAdd = 180, kSync = 190, kDAdd = 191, kDMul = 194, kDEq = 195, kDMov = 199, kDtoF = 201,
    kFtoD = 202, kEvalSnapped = 203, kEvalSampleIndex = 204, kEvalCentroid = 205, kDDiv = 210, kDFma = 211,
    kMsad = 213, kDtoI = 214, kItoD = 216
};

// A destination: register file, index, write mask such as "xyzw" or "x".
Tokens Dst(uint32_t file, uint32_t index, const char* mask = "xyzw");
// A source: register file, index, swizzle such as "xyzw" or "xxxx".
Tokens Src(uint32_t file, uint32_t index, const char* swizzle = "xyzw");
Tokens Cb(uint32_t slot, uint32_t index, const char* swizzle = "xyzw");
Tokens Imm(float x, float y, float z, float w);
Tokens Neg(Tokens source);
Tokens Abs(Tokens source);
Tokens Tex(uint32_t slot, const char* swizzle = "xyzw");
Tokens Smp(uint32_t slot);
// A sampler selecting one texel component (gathers).
Tokens SmpSelect(uint32_t slot, char component);
// Immediate words: integers as they stand.
Tokens ImmU(uint32_t x, uint32_t y, uint32_t z, uint32_t w);
// Two doubles: the first in x and y, the second in z and w.
Tokens Imm64(double x, double y);
// A register indexed by a register: file[base + indexFile index.component]
// (one index: temporaries and inputs of the index; `indexFile` kTemp or
// kInput).
Tokens SrcRel(uint32_t file, uint32_t base, uint32_t indexReg, char component, const char* swizzle = "xyzw",
              uint32_t indexFile = kTemp);
Tokens DstRel(uint32_t file, uint32_t base, uint32_t indexReg, char component, const char* mask = "xyzw");
// Indexable temporaries: x#[element] and x#[base + r#.c].
Tokens SrcX(uint32_t array, uint32_t element, const char* swizzle = "xyzw");
Tokens DstX(uint32_t array, uint32_t element, const char* mask = "xyzw");
Tokens SrcXRel(uint32_t array, uint32_t base, uint32_t indexReg, char component, const char* swizzle = "xyzw");
Tokens DstXRel(uint32_t array, uint32_t base, uint32_t indexReg, char component, const char* mask = "xyzw");
// Constant buffers and the immediate constant buffer indexed by a register.
Tokens CbRel(uint32_t slot, uint32_t base, uint32_t indexReg, char component, const char* swizzle = "xyzw");
Tokens Icb(uint32_t element, const char* swizzle = "xyzw");
Tokens IcbRel(uint32_t base, uint32_t indexReg, char component, const char* swizzle = "xyzw");
// Registers without an index: oDepth, oMask, vCoverage, the rasteriser.
Tokens Reg0(uint32_t file, bool destination = true);
Tokens Label(uint32_t n);
Tokens Uav(uint32_t slot, const char* swizzle = "xyzw");

struct SigEntry {
    std::string semantic;
    uint32_t index, reg;
    uint8_t mask;
    uint32_t systemValue = 0;
    uint32_t interpolation = 2; // pixel inputs: kInterpLinear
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
    // A texture or buffer of any dimension; `floats` false declares uint texels.
    void Resource(uint32_t slot, uint32_t dimension, bool floats = true);
    void Sampler(uint32_t slot, bool comparison = false);
    void IndexableTemp(uint32_t array, uint32_t count, uint32_t components = 4);
    void ImmediateBuffer(const std::vector<uint32_t>& words);
    void IndexRange(uint32_t file, uint32_t first, uint32_t count);
    // dcl_output of oDepth, oDepthGE, oDepthLE or oMask.
    void OutputRegister(uint32_t file);
    void CoverageInput();
    void TypedView(uint32_t slot, uint32_t dimension);
    void RawView(uint32_t slot);
    void RawResource(uint32_t slot);
    void GlobalFlags(uint32_t flags);
    // The program's shader model (4.0 unless set) and type (the stage's
    // unless set: 2 geometry, 3 hull, 4 domain, 5 compute).
    void Model(uint32_t major, uint32_t minor) { m_major = major, m_minor = minor; }
    void ProgramType(uint32_t type) { m_type = static_cast<int>(type); }
    // A chunk added to the container (feature flags, a level-9 program).
    void Chunk(const char tag[4], const std::vector<uint8_t>& payload);
    // An instruction with its operands; `nonZero` is the test of if,
    // breakc and discard.
    void Op(uint32_t opcode, std::initializer_list<Tokens> operands, bool saturate = false, bool nonZero = false);
    // The same with the opcode token's controls (bits 11-23) and texel
    // offsets (a sample-controls extension when any is not 0).
    void OpWith(uint32_t opcode, uint32_t controls, int offsetU, int offsetV, std::initializer_list<Tokens> operands,
                bool saturate = false);
    // Raw words appended to the program.
    void Raw(const Tokens& words);
    std::vector<uint8_t> Finish() const;

private:
    bool m_pixel;
    uint32_t m_major = 4, m_minor = 0;
    int m_type = -1;
    std::vector<SigEntry> m_inputs, m_outputs;
    Tokens m_decls, m_code;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_chunks;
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
