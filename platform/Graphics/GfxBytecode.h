// Compiled shaders as the device takes them: the container of tagged
// chunks (input and output signatures, feature flags, the program), the
// program's tokens decoded into instructions, and the interpreter that runs
// them for one vertex or for a 2 x 2 quad of pixels.
// What must stay true: a blob is checked whole when the shader is made.
// Every size and offset is checked against the blob, every register index
// either against the register file it names or, where a register indexes
// it, at run time against the file's bounds (reads outside give 0, writes
// outside are dropped), and every instruction against the set the
// interpreter runs at the device's feature level; anything else refuses the
// shader with a message naming what is missing, so running it can never
// reach outside its registers. Loops and calls run under an instruction
// budget, so a hostile program always ends.
#pragma once

#include "platform/Graphics/GfxPipeline.h"
#include "platform/Graphics/GfxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

enum class GfxShaderStage : uint8_t { Pixel = 0, Vertex = 1 };

// Register files an operand can name, numbered as the tokens number them.
enum GfxBcRegister : uint8_t {
    kGfxBcTemp = 0,
    kGfxBcInput = 1,
    kGfxBcOutput = 2,
    kGfxBcIndexable = 3,
    kGfxBcImmediate = 4,
    kGfxBcImmediate64 = 5,
    kGfxBcSampler = 6,
    kGfxBcResource = 7,
    kGfxBcConstantBuffer = 8,
    kGfxBcImmediateCb = 9,
    kGfxBcLabel = 10,
    kGfxBcOutputDepth = 12,
    kGfxBcNull = 13,
    kGfxBcRasteriser = 14,
    kGfxBcOutputMask = 15,
    kGfxBcUav = 30,
    kGfxBcInputCoverage = 35,
    kGfxBcOutputDepthGE = 38,
    kGfxBcOutputDepthLE = 39,
    kGfxBcCycleCounter = 40,
};

// System values, numbered as signatures and declarations number them.
enum GfxBcSystemValue : uint32_t {
    kGfxBcSvNone = 0,
    kGfxBcSvPosition = 1,
    kGfxBcSvClipDistance = 2,
    kGfxBcSvCullDistance = 3,
    kGfxBcSvTargetArrayIndex = 4,
    kGfxBcSvViewportArrayIndex = 5,
    kGfxBcSvVertexId = 6,
    kGfxBcSvPrimitiveId = 7,
    kGfxBcSvInstanceId = 8,
    kGfxBcSvFrontFace = 9,
    kGfxBcSvSampleIndex = 10,
    kGfxBcSvTarget = 64,
    kGfxBcSvDepth = 65,
    kGfxBcSvCoverage = 66,
};

// Resource dimensions of dcl_resource and dcl_uav_typed.
enum GfxBcDimension : uint8_t {
    kGfxBcDimNone = 0,
    kGfxBcDimBuffer = 1,
    kGfxBcDimTexture1D = 2,
    kGfxBcDimTexture2D = 3,
    kGfxBcDimTexture2DMS = 4,
    kGfxBcDimTexture3D = 5,
    kGfxBcDimTextureCube = 6,
    kGfxBcDimTexture1DArray = 7,
    kGfxBcDimTexture2DArray = 8,
    kGfxBcDimTexture2DMSArray = 9,
    kGfxBcDimTextureCubeArray = 10,
    kGfxBcDimRawBuffer = 11,
    kGfxBcDimStructuredBuffer = 12,
};

// How a pixel input is interpolated (the modes of dcl_input_ps; centroid
// and sample positions are the pixel centre, there being one sample).
enum GfxBcInterpolation : uint8_t {
    kGfxBcPerspective = 0, // linear, centroid, sample
    kGfxBcScreenLinear = 1, // noperspective
    kGfxBcConstant = 2,     // the leading vertex's value
};

constexpr uint32_t kGfxBcMaxTemps = 4096;    // temporaries and indexable temporaries together
constexpr uint32_t kGfxBcMaxIo = 32;         // input and output registers
constexpr uint32_t kGfxBcCbSlots = 14;       // constant-buffer slots
constexpr uint32_t kGfxBcMaxCbVectors = 4096;
constexpr uint32_t kGfxBcResourceSlots = 128;
constexpr uint32_t kGfxBcSamplerSlots = 16;
constexpr uint32_t kGfxBcUavSlots = 64;
constexpr uint32_t kGfxBcMaxLabels = 4096;
constexpr uint32_t kGfxBcBudget = 1u << 16;  // instructions one invocation may execute
constexpr uint32_t kGfxBcCallDepth = 32;     // nested subroutine calls

// Interpolated values a vertex program can hand on: 32 output registers of
// four components. The first kGfxVaryings travel in GfxVertexOut, all of
// them in a draw's wide vertices where a program uses more.
constexpr int kGfxBcMaxVaryings = 128;

struct GfxBcSignatureEntry {
    std::string semantic; // upper case
    uint32_t index = 0;
    uint32_t systemValue = 0; // GfxBcSystemValue
    uint32_t componentType = 0; // 1 uint, 2 int, 3 float
    uint32_t reg = 0;
    uint8_t mask = 0;
};

// An index of an operand: an immediate, a register component added to an
// immediate, or both.
struct GfxBcRelative {
    uint8_t type = kGfxBcTemp; // temporary, indexable temporary or input
    uint32_t reg = 0;          // register (array of an indexable one)
    uint32_t element = 0;      // element of an indexable array
    uint8_t component = 0;
};

struct GfxBcOperand {
    uint8_t type = kGfxBcNull;
    uint8_t mask = 0xF; // destinations
    uint8_t swizzle[4] = {0, 1, 2, 3};
    bool neg = false, abs = false;
    uint8_t dims = 0;
    uint32_t index[3] = {0, 0, 0}; // the immediate part of each index
    bool relative[3] = {false, false, false};
    GfxBcRelative rel[3];
    uint32_t imm[4] = {0, 0, 0, 0}; // immediates as register words (doubles: x,y the first, z,w the second)
};

struct GfxBcInstruction {
    uint16_t opcode = 0;
    bool saturate = false;
    bool nonZero = false;  // the test of if, breakc, continuec, retc, callc and discard
    uint16_t control = 0;  // bits 11-23 of the opcode token
    int8_t offset[3] = {}; // texel offsets of sample and load forms
    uint8_t operandCount = 0;
    GfxBcOperand op[6];
};

struct GfxBcStep;
// Runs an instruction over the four lanes of a quad at once, writing the
// lanes of the mask.
using GfxBcVectorFn = void (*)(const GfxBcStep& step, uint32_t* file, unsigned mask);

// An instruction as the interpreter runs it, resolved once when the shader
// is made: every operand is a block of the machine's register file (16
// words, component-major: word 4 * component + lane), sources carry their
// swizzle and modifiers, so running it decodes nothing. An operand indexed
// by a register is a scratch block, gathered lane by lane before the step
// runs (a source) or scattered after it (a destination).
struct GfxBcStep {
    uint8_t kind = 0;         // the instruction number
    uint8_t need = 0;         // components any destination writes
    uint8_t mask[2] = {0, 0}; // write mask of each destination
    bool saturate = false;    // saturate applies (float results only)
    bool nonZero = false;
    bool integer = false;     // source modifiers act on integers
    uint8_t sources = 0;
    uint8_t swizzle[4][4] = {};
    uint8_t modifier[4] = {}; // bit 0 abs, bit 1 neg
    uint8_t read[4] = {};     // register components each source reads
    uint8_t texelSwizzle[4] = {0, 1, 2, 3};
    uint8_t resource = 0, sampler = 0; // slots (a view's slot for UAV forms; 0xFF the rasteriser)
    uint8_t channel = 0;      // the texel component a gather reads (the sampler operand's selection)
    uint8_t dimension = 0;    // GfxBcDimension of the resource
    bool view = false;        // the resource operand is an unordered-access view
    bool effect = false;      // writes through a view: runs even with no register written
    bool plain = false;       // a sample of a 2-D texture of floats in a slot the runner binds
    uint16_t control = 0;     // bits 11-23 of the opcode token
    int8_t offset[3] = {};
    uint32_t src[4] = {0, 0, 0, 0}; // register-file blocks
    int32_t dst[2] = {-1, -1};      // -1: not written
    // Flow control: where the instruction goes (the matching else, endif,
    // endloop or endswitch, the loop's start, a label's first instruction).
    uint32_t target = 0;
    // Operands indexed by registers: this step's entries of the program's
    // gathers, and which destinations are scattered (bit per destination).
    uint16_t firstGather = 0;
    uint8_t gathers = 0;
    uint8_t scatter = 0;
    // The components destination 0 writes, in order, with the word of the
    // file each source reads for each of them and the word each is
    // written to: an instruction working component by component finds all
    // it needs here.
    uint8_t count = 0;
    uint8_t comp[4] = {};
    uint32_t srcWord[3][4] = {};
    uint32_t dstWord[4] = {};
    bool modified = false; // a source has abs or neg
    bool fuse = false;     // no component reads one written before it, so results may be stored at once
    GfxBcVectorFn vector = nullptr; // the four-lane form, null when there is none or it needs gathers
    GfxBcVectorFn form = nullptr;   // the four-lane form, whatever the operands
};

// An operand indexed by a register: for each lane, the element at the
// immediate plus the index register's component, copied between the file
// (or a constant buffer, or the immediate constant buffer) and a scratch
// block. Elements from `count` on read 0 and take no writes.
struct GfxBcGather {
    enum Kind : uint8_t { File, Constants, Immediates } kind = File;
    uint8_t slot = 0;      // constant buffer slot
    uint32_t first = 0;    // first block of the file, or first vector
    uint32_t count = 0;    // elements
    uint32_t base = 0;     // the immediate part of the index
    uint32_t indexWord = 0; // the file word of the index register's component in lane 0
    uint32_t scratch = 0;  // the scratch block
    bool write = false;    // a destination, scattered after the step
    uint8_t mask = 0;      // the components a destination writes
};

// A vertex output passed on to the pixel stage: which interpolated slot
// each of its components travels in, -1 for none.
struct GfxBcVarying {
    std::string semantic;
    uint32_t index = 0;
    uint32_t reg = 0;
    int8_t slot[4] = {-1, -1, -1, -1};
};

// A resource, sampler or view as the program declares it.
struct GfxBcResourceDecl {
    uint8_t dimension = kGfxBcDimNone; // none: not declared
    bool floats = true;                // returns floats (unorm, snorm, float); integers otherwise
};

// Where the flow-control instructions of a switch send each lane.
struct GfxBcSwitch {
    std::vector<std::pair<uint32_t, uint32_t>> cases; // value, pc of its case
    uint32_t defaultPc = 0;                            // 0: none
    uint32_t end = 0;                                  // the endswitch
};

struct GfxBytecodeProgram {
    GfxShaderStage stage = GfxShaderStage::Pixel;
    uint32_t major = 4, minor = 0;
    uint32_t temps = 0;
    uint32_t cbVectors[kGfxBcCbSlots] = {}; // declared size of each slot, 0 = not declared
    std::vector<GfxBcSignatureEntry> inputs, outputs;
    std::vector<GfxBcInstruction> code;
    // Declarations.
    struct Indexable {
        uint32_t count = 0; // elements; 0: not declared
        uint32_t first = 0; // first block (set when the file is laid out)
    };
    std::vector<Indexable> indexables; // by x# number
    std::vector<uint32_t> icb;         // the immediate constant buffer, four words a vector
    GfxBcResourceDecl resources[kGfxBcResourceSlots];
    GfxBcResourceDecl uavs[kGfxBcUavSlots];
    bool comparisonSampler[kGfxBcSamplerSlots] = {};
    uint8_t interpolation[kGfxBcMaxIo] = {}; // GfxBcInterpolation of each pixel input register
    uint32_t inputSystem[kGfxBcMaxIo] = {};  // system value declared for each input register
    std::vector<uint32_t> labels;            // first instruction of each label, ~0u for none
    std::vector<GfxBcSwitch> switches;
    // Vertex programs: the register holding the clip-space position, the
    // interpolated outputs, the slots of clip and cull distances, and the
    // slots used (a program using more than kGfxVaryings draws through wide
    // vertices).
    int positionReg = -1;
    std::vector<GfxBcVarying> varyings;
    std::vector<int8_t> clipSlots, cullSlots;
    int varyingSlots = 0;
    bool readsVertexId = false;
    // Pixel programs: the register holding the colour of target 0, and
    // whether the program writes the depth or the coverage mask.
    int targetReg = -1;
    uint8_t depthOutput = 0; // 0 none, else the register type (oDepth, oDepthGE, oDepthLE)
    bool writesMask = false;
    // The resolved form of `code` and the register-file layout it assumes:
    // temporaries, then inputs, outputs, a block of zeros, the immediates
    // (stored here already spread over the lanes), the constant-buffer
    // vectors read (filled from the bound buffers on every run), the
    // indexable temporaries, the gathers' scratch blocks, and scratch
    // blocks for sources with modifiers.
    std::vector<GfxBcStep> steps;
    std::vector<uint32_t> immediates; // 16 words per block
    struct CbRead {
        uint32_t slot = 0, vector = 0;
    };
    std::vector<CbRead> cbReads;
    std::vector<GfxBcGather> gathers;
    uint32_t indexableBlocks = 0, gatherBlocks = 0;
    // Whether a temporary may be read before the program writes it (then
    // temporaries start every run at 0).
    bool tempsReadFirst = true;
    // No instruction changes which lanes run (no if, loop, switch, call,
    // break, continue or conditional return): the program runs straight
    // through.
    bool straight = false;
    static constexpr uint32_t kInputBlocks = kGfxBcMaxIo + 1;  // the inputs and vCoverage
    static constexpr uint32_t kOutputBlocks = kGfxBcMaxIo + 2; // the outputs, the depth and the mask
    uint32_t FirstInput() const { return temps; }
    uint32_t CoverageBlock() const { return temps + kGfxBcMaxIo; }
    uint32_t FirstOutput() const { return temps + kInputBlocks; }
    uint32_t DepthBlock() const { return FirstOutput() + kGfxBcMaxIo; }
    uint32_t MaskBlock() const { return FirstOutput() + kGfxBcMaxIo + 1; }
    uint32_t ZeroBlock() const { return FirstOutput() + kOutputBlocks; }
    uint32_t FirstImmediate() const { return ZeroBlock() + 1; }
    uint32_t FirstCb() const { return FirstImmediate() + static_cast<uint32_t>(immediates.size() / 16); }
    uint32_t FirstIndexable() const { return FirstCb() + static_cast<uint32_t>(cbReads.size()); }
    uint32_t FirstGather() const { return FirstIndexable() + indexableBlocks; }
    uint32_t FirstScratch() const { return FirstGather() + gatherBlocks; }
    uint32_t Blocks() const { return FirstScratch() + 4; }
};

// Resolves a checked program's instructions into `steps`; with `trim`,
// components of temporaries that nothing reads afterwards are left out
// (tests compare against the untrimmed program).
void Gfx_ResolveBytecode(GfxBytecodeProgram& program, bool trim = true);

// The container's checksum: the MD5 block function run over the blob from
// byte 20 on (everything after the checksum field), finished as the
// container finishes it rather than as MD5 does: the last block holds the
// message's length in bits in its first word and (bits >> 2) | 1 in its
// last, the bytes left over and the 0x80 end mark between them (or, when
// they leave no room, in a block of their own before it). The four words
// of the state are the checksum, stored from byte 4. `size` is at least 20.
void Gfx_ShaderChecksum(const void* blob, size_t size, uint32_t out[4]);

// Reads and checks a whole blob for the given stage on a device of the
// given feature level. False with a message naming the fault when the blob
// is damaged, or what it needs that the device lacks.
bool Gfx_ReadShaderBytecode(const void* data, size_t size, GfxShaderStage stage, GfxFeatureLevel level,
                            GfxBytecodeProgram& out, std::string& error);
// The same on a device of the highest level.
bool Gfx_ReadShaderBytecode(const void* data, size_t size, GfxShaderStage stage, GfxBytecodeProgram& out,
                            std::string& error);

// The constant buffers bound to a stage, read in place; bytes past a
// buffer's end read as 0.
struct GfxBcConstants {
    const uint8_t* bytes[kGfxBcCbSlots] = {};
    uint32_t size[kGfxBcCbSlots] = {};
};

// The triangle a quad lies in, for evaluating inputs away from the pixel
// centres (eval_snapped): each vertex's screen-space weight at each lane's
// centre and its change per pixel right and down, the vertices' 1 / w and
// their interpolated values by slot.
struct GfxBcPlanes {
    float weight[3][4];
    float dx[3], dy[3];
    float invW[3];
    const float* values[3];
    int slots = 0; // the slots `values` hold
};

// What the rasteriser hands a pixel quad: the interpolated slots and the
// pixel positions lane by lane (varyings[slot][lane], position[component]
// [lane]), the lanes it covers, the triangle's face and number in the draw.
struct GfxBcQuad {
    const float (*varyings)[4] = nullptr;
    const float (*position)[4] = nullptr;
    unsigned covered = 0xF;
    bool frontFace = true;
    uint32_t primitive = 0;
    const GfxBcPlanes* planes = nullptr; // null: inputs evaluate at the centres
};

// Register storage of one program, made once per draw: the constant
// buffers are read into it at the first run, and the common instructions
// run over all four lanes at once, unless the kernels are forced to their
// scalar forms (Gfx_ForceKernelIsa) when it is made, where every
// instruction runs lane by lane (the reference the vector forms are tested
// against).
class CGfxBcMachine {
public:
    explicit CGfxBcMachine(const GfxBytecodeProgram& program);
    const GfxBytecodeProgram& Program() const { return m_program; }
    // Runs one vertex; `wide`, when given, receives every slot the program
    // passes on (program.varyingSlots of them), out.v the first kGfxVaryings.
    void RunVertex(const GfxVertexIn& in, uint32_t vertexId, const GfxBcConstants& constants, GfxVertexOut& out,
                   float* wide = nullptr);
    void RunVertex(const GfxVertexIn& in, const GfxBcConstants& constants, GfxVertexOut& out) {
        RunVertex(in, 0, constants, out);
    }
    // Where each pixel input register's component comes from: an
    // interpolated slot (0..kGfxBcMaxVaryings-1), kFromPosition + component
    // of the pixel position, another of the system values below, or -1 for
    // 0. `vertex` is null for the built-in vertex programs, whose slots are
    // colour 0-3, texture coordinate 4-5 and fog 6.
    static constexpr int16_t kFromPosition = 256, kFromFrontFace = 260, kFromPrimitive = 261,
                             kFromSampleIndex = 262;
    void LinkPixelInputs(const GfxBytecodeProgram* vertex);
    // The interpolated slots the linked inputs read, with the
    // interpolation of each; the rasteriser interpolates no others.
    struct SlotRead {
        uint8_t slot, mode;
    };
    const std::vector<SlotRead>& SlotsRead() const { return m_slotList; }
    // The same as a bit per slot where every slot read is one of the first
    // kGfxVaryings and interpolated perspective-correctly (the usual case);
    // 0 otherwise.
    unsigned PlainSlots() const { return m_plainSlots; }
    // Whether the program evaluates inputs away from the pixel centres (the
    // rasteriser then hands each quad its triangle's planes).
    bool EvaluatesInputs() const { return m_evaluates; }
    // Whether an input reads the pixel's w (the rasteriser then works it out).
    bool ReadsPixelW() const { return m_readsW; }
    // The program is a sample (or its weighed sum) multiplied by inputs,
    // which runs without the interpreter (the same results).
    bool SamplesTimesInputs() const { return m_sti.found; }
    // Whether the colour's alpha is the sampled texel's alpha times an
    // input, or 0: a texel of alpha 0 then gives alpha 0 (or NaN, which
    // becomes the byte 0 too) whatever the inputs. Gives the texture and
    // sampler slots and the interpolated slots of the two coordinates;
    // false for any other program and for coordinates not interpolated.
    // Needs the inputs linked.
    bool AlphaFromSample(uint8_t& resource, uint8_t& sampler, int& uSlot, int& vSlot) const;
    // Shades a 2 x 2 quad; lane i is pixel (x + (i & 1), y + (i >> 1)).
    // Every lane runs (uncovered ones as helpers, so derivatives see all
    // four); returns the lanes that were not discarded. `depth` holds the
    // lanes' depths and takes the program's depth where it writes one.
    unsigned RunQuadLanes(const GfxBcQuad& quad, const GfxBcConstants& constants, const GfxTextureUnit* units,
                          float colour[4][4], float depth[4]);
    // The same with inputs and colour pixel by pixel (tests and lines).
    unsigned RunQuad(const float varyings[4][kGfxVaryings], const float position[4][4],
                     const GfxBcConstants& constants, const GfxTextureUnit* units, float colour[4][4]);

private:
    void Execute(unsigned lanes, const GfxTextureUnit* units);
    void ExecuteFlow(unsigned lanes, const GfxTextureUnit* units);
    // One instruction: gathers its indexed sources, runs it and scatters its
    // indexed destinations.
    void Step(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units);
    void Gather(const GfxBcStep& s);
    void Scatter(const GfxBcStep& s, unsigned mask);
    // One instruction lane by lane, its lanes outside the mask not written.
    void Scalar(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units);
    void Doubles(const GfxBcStep& s, unsigned mask);
    // Instructions reading or writing resources and views (GfxBytecodeResources.cpp).
    void Resource(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units);
    // A sample instruction of the usual form (a 2-D texture of one level),
    // its texels stored four lanes at a time.
    void Sample(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units);
    // The sampler set-up of a texture slot read through a sampler slot,
    // worked out once for the units a draw binds; null for a texture slot
    // the runner cannot bind (it reads 0).
    const GfxSamplerSetup* Sampler(const GfxTextureUnit* units, uint32_t resource, uint32_t sampler);
    void LoadConstants(const GfxBcConstants& constants);
    void Store(const GfxBcStep& s, int d, const uint32_t values[4][4], unsigned mask);
    // Whether the program is one sample of a texture at an input's
    // components, optionally weighed into one sum by immediates, multiplied
    // by input components into the target (the game's plain textured and
    // grey shaders), and the recipe that runs it.
    bool FindSampleTimesInput();
    void RunSampleTimesInput(const GfxBcQuad& quad, const GfxTextureUnit* units, float colour[4][4]);
    uint32_t* Block(uint32_t block) { return m_file.data() + static_cast<size_t>(block) * 16; }
    // The value of a linked input source (a slot, the position or a system
    // value) over the four lanes.
    const float* InputLanes(const GfxBcQuad& quad, int16_t from, float scratch[4]) const;

    const GfxBytecodeProgram& m_program;
    std::vector<uint32_t> m_file; // program.Blocks() blocks of 16 words
    int16_t m_link[kGfxBcMaxIo][4];
    // The pixel inputs as RunQuad fills them: (register, component, link)
    // in signature order.
    struct InputFill {
        uint8_t reg, component;
        int16_t from;
    };
    std::vector<InputFill> m_fills;
    std::vector<SlotRead> m_slotList;
    // The sample-times-input recipe: the input words (register, component)
    // of the coordinates and of each factor, and where each result goes.
    // The products read a texel component or, where the program first
    // weighs the texel by constants (a dot product with immediates, as the
    // game's grey shader does), that sum. With it found, linking resolves
    // every input word to what the rasteriser hands over (`from`, -1
    // reading 0).
    static constexpr int kStiMaxProducts = 8;
    static constexpr uint8_t kStiDot = 4; // a product reads the weighed sum
    struct SampleTimesInput {
        bool found = false;
        uint8_t resource = 0, sampler = 0;
        uint8_t count = 0;
        uint8_t coordReg[2] = {}, coordComp[2] = {};
        int16_t coordFrom[2] = {-1, -1};
        // The weighed sum: texel component times weight (in that operand
        // order where texelFirst), added from 0 in component order.
        uint8_t dotCount = 0;
        uint8_t dotTexel[4] = {};
        bool dotTexelFirst[4] = {};
        uint32_t dotWeight[4] = {};
        uint8_t texel[kStiMaxProducts] = {};   // texel component of each product, or kStiDot
        bool texelFirst[kStiMaxProducts] = {}; // the texel is the first factor
        uint8_t factorReg[kStiMaxProducts] = {}, factorComp[kStiMaxProducts] = {};
        int16_t factorFrom[kStiMaxProducts] = {-1, -1, -1, -1, -1, -1, -1, -1};
        uint8_t target[kStiMaxProducts] = {};  // target component of each product, later ones winning
    };
    SampleTimesInput m_sti;
    bool m_stiShape = false; // the program has that shape (m_sti.found: and runs by the recipe)
    unsigned m_discarded = 0;
    bool m_vectors;
    bool m_evaluates = false;
    bool m_readsCoverage = false; // vCoverage is read: each quad fills it
    bool m_readsW = false;
    unsigned m_plainSlots = 0;
    const GfxBcConstants* m_loaded = nullptr; // the constants read into the file
    const GfxBcConstants* m_constants = nullptr; // the constants of the running invocation
    const GfxBcQuad* m_quad = nullptr;           // the quad being shaded, null for a vertex
    const GfxTextureUnit* m_pairUnits = nullptr;
    uint64_t m_pairsMade = 0; // bit resource * kGfxTextureUnits + sampler
    GfxSamplerSetup m_pairs[kGfxTextureUnits][kGfxTextureUnits];
    GfxSamplerSetup m_defaultSampler[kGfxTextureUnits]; // textures through a sampler slot the runner never binds
    uint32_t m_defaultMade = 0;
};

// The slot a built-in vertex program passes an output of this semantic
// and component in, -1 for none.
int Gfx_BuiltinVaryingSlot(const std::string& semantic, uint32_t index, int component);

// The input-assembler semantic of a vertex input's name (upper case).
GfxSemantic Gfx_BcSemantic(const std::string& name);
