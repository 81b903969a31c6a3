// Compiled shaders as the device takes them: the container of tagged
// chunks (input and output signatures, the program), the program's tokens
// decoded into instructions, and the interpreter that runs them for one
// vertex or for a 2 x 2 quad of pixels.
// What must stay true: a blob is checked whole when the shader is made.
// Every size and offset is checked against the blob, every register index
// against the register file it names and every instruction against the set
// the interpreter runs; anything else refuses the shader with a message,
// so running it can never reach outside its registers. Loops run under an
// instruction budget, so a hostile program always ends.
#pragma once

#include "platform/Graphics/GfxPipeline.h"

#include <cstdint>
#include <string>
#include <vector>

enum class GfxShaderStage : uint8_t { Pixel = 0, Vertex = 1 };

// Register files an operand can name, numbered as the tokens number them.
enum GfxBcRegister : uint8_t {
    kGfxBcTemp = 0,
    kGfxBcInput = 1,
    kGfxBcOutput = 2,
    kGfxBcImmediate = 4,
    kGfxBcSampler = 6,
    kGfxBcResource = 7,
    kGfxBcConstantBuffer = 8,
    kGfxBcNull = 13,
};

constexpr uint32_t kGfxBcMaxTemps = 4096;
constexpr uint32_t kGfxBcMaxIo = 32;      // input and output registers
constexpr uint32_t kGfxBcCbSlots = 14;    // constant-buffer slots
constexpr uint32_t kGfxBcMaxCbVectors = 4096;
constexpr uint32_t kGfxBcBudget = 1u << 16; // instructions one invocation may execute

struct GfxBcSignatureEntry {
    std::string semantic; // upper case
    uint32_t index = 0;
    uint32_t systemValue = 0; // 0 none, 1 position, 64 target
    uint32_t reg = 0;
    uint8_t mask = 0;
};

struct GfxBcOperand {
    uint8_t type = kGfxBcNull;
    uint8_t mask = 0xF; // destinations
    uint8_t swizzle[4] = {0, 1, 2, 3};
    bool neg = false, abs = false;
    uint32_t index[2] = {0, 0};
    uint32_t imm[4] = {0, 0, 0, 0};
};

struct GfxBcInstruction {
    uint16_t opcode = 0;
    bool saturate = false;
    bool nonZero = false; // the test of if, breakc, continuec and discard
    uint8_t operandCount = 0;
    GfxBcOperand op[5];
};

struct GfxBcStep;
// Runs an instruction over the four lanes of a quad at once, writing the
// lanes of the mask.
using GfxBcVectorFn = void (*)(const GfxBcStep& step, uint32_t* file, unsigned mask);

// An instruction as the interpreter runs it, resolved once when the shader
// is made: every operand is a block of the machine's register file (16
// words, component-major: word 4 * component + lane), sources carry their
// swizzle and modifiers, so running it decodes nothing.
struct GfxBcStep {
    uint8_t kind = 0;         // the instruction number
    uint8_t need = 0;         // components any destination writes
    uint8_t mask[2] = {0, 0}; // write mask of each destination
    bool saturate = false;    // saturate applies (float results only)
    bool nonZero = false;
    bool integer = false;     // source modifiers act on integers
    uint8_t sources = 0;
    uint8_t swizzle[3][4] = {};
    uint8_t modifier[3] = {}; // bit 0 abs, bit 1 neg
    uint8_t read[3] = {};      // register components each source reads
    uint8_t texelSwizzle[4] = {0, 1, 2, 3};
    uint8_t resource = 0, sampler = 0;
    uint32_t src[3] = {0, 0, 0}; // register-file blocks
    int32_t dst[2] = {-1, -1};   // -1: not written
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
    GfxBcVectorFn vector = nullptr; // the four-lane form, null when there is none
};

// A vertex output passed on to the pixel stage: which interpolated slot
// (GfxVertexOut::v) each of its components travels in, -1 for none.
struct GfxBcVarying {
    std::string semantic;
    uint32_t index = 0;
    uint32_t reg = 0;
    int8_t slot[4] = {-1, -1, -1, -1};
};

struct GfxBytecodeProgram {
    GfxShaderStage stage = GfxShaderStage::Pixel;
    uint32_t temps = 0;
    uint32_t cbVectors[kGfxBcCbSlots] = {}; // declared size of each slot, 0 = not declared
    std::vector<GfxBcSignatureEntry> inputs, outputs;
    std::vector<GfxBcInstruction> code;
    // Vertex programs: the register holding the clip-space position, and
    // the interpolated outputs.
    int positionReg = -1;
    std::vector<GfxBcVarying> varyings;
    // Pixel programs: the register holding the colour of target 0.
    int targetReg = -1;
    // The resolved form of `code` and the register-file layout it assumes:
    // temporaries, then inputs, outputs, a block of zeros, the immediates
    // (stored here already spread over the lanes), the constant-buffer
    // vectors read (filled from the bound buffers on every run), and
    // scratch blocks for sources with modifiers.
    std::vector<GfxBcStep> steps;
    std::vector<uint32_t> immediates; // 16 words per block
    struct CbRead {
        uint32_t slot = 0, vector = 0;
    };
    std::vector<CbRead> cbReads;
    // Whether a temporary may be read before the program writes it (then
    // temporaries start every run at 0).
    bool tempsReadFirst = true;
    // No instruction changes which lanes run (no if, loop, break or
    // continue): the program runs straight through.
    bool straight = false;
    uint32_t FirstInput() const { return temps; }
    uint32_t FirstOutput() const { return temps + kGfxBcMaxIo; }
    uint32_t ZeroBlock() const { return temps + 2 * kGfxBcMaxIo; }
    uint32_t FirstImmediate() const { return ZeroBlock() + 1; }
    uint32_t FirstCb() const { return FirstImmediate() + static_cast<uint32_t>(immediates.size() / 16); }
    uint32_t FirstScratch() const { return FirstCb() + static_cast<uint32_t>(cbReads.size()); }
    uint32_t Blocks() const { return FirstScratch() + 3; }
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

// Reads and checks a whole blob for the given stage. False with a message
// naming the fault when the blob is damaged or uses what the interpreter
// does not run.
bool Gfx_ReadShaderBytecode(const void* data, size_t size, GfxShaderStage stage, GfxBytecodeProgram& out,
                            std::string& error);

// The constant buffers bound to a stage, read in place; bytes past a
// buffer's end read as 0.
struct GfxBcConstants {
    const uint8_t* bytes[kGfxBcCbSlots] = {};
    uint32_t size[kGfxBcCbSlots] = {};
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
    // Runs one vertex.
    void RunVertex(const GfxVertexIn& in, const GfxBcConstants& constants, GfxVertexOut& out);
    // Where each pixel input register's component comes from: an
    // interpolated slot (0..kGfxVaryings-1), kFromPosition + component of
    // the pixel position, or -1 for 0. `vertex` is null for the built-in
    // vertex programs, whose slots are colour 0-3, texture coordinate 4-5
    // and fog 6.
    static constexpr int8_t kFromPosition = 16;
    void LinkPixelInputs(const GfxBytecodeProgram* vertex);
    // The interpolated slots the linked inputs read (bit per slot); the
    // rasteriser interpolates no others.
    unsigned SlotsRead() const { return m_slotsRead; }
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
    // four); returns the lanes that were not discarded.
    unsigned RunQuad(const float varyings[4][kGfxVaryings], const float position[4][4],
                     const GfxBcConstants& constants, const GfxTextureUnit* units, float colour[4][4]);
    // The same with inputs and colour lane by lane: varyings[slot][lane],
    // position[component][lane] and colour[component][lane], as the
    // rasteriser makes and merges them.
    unsigned RunQuadLanes(const float varyings[kGfxVaryings][4], const float position[4][4],
                          const GfxBcConstants& constants, const GfxTextureUnit* units, float colour[4][4]);

private:
    void Execute(unsigned lanes, const GfxTextureUnit* units);
    // One instruction lane by lane, its lanes outside the mask not written.
    void Scalar(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units);
    // A sample instruction, its texels stored four lanes at a time.
    void Sample(const GfxBcStep& s, unsigned mask, const GfxTextureUnit* units);
    // The sampler set-up of a texture slot read through a sampler slot,
    // worked out once for the units a draw binds.
    const GfxSamplerSetup& Sampler(const GfxTextureUnit* units, uint8_t resource, uint8_t sampler);
    void LoadConstants(const GfxBcConstants& constants);
    // Whether the program is one sample of a texture at an input's
    // components, optionally weighed into one sum by immediates, multiplied
    // by input components into the target (the game's plain textured and
    // grey shaders), and the recipe that runs it.
    bool FindSampleTimesInput();
    void RunSampleTimesInput(const float varyings[kGfxVaryings][4], const float position[4][4],
                             const GfxTextureUnit* units, float colour[4][4]);
    uint32_t* Block(uint32_t block) { return m_file.data() + static_cast<size_t>(block) * 16; }

    const GfxBytecodeProgram& m_program;
    std::vector<uint32_t> m_file; // program.Blocks() blocks of 16 words
    int8_t m_link[kGfxBcMaxIo][4];
    // The pixel inputs as RunQuad fills them: (register, component, link)
    // in signature order.
    struct InputFill {
        uint8_t reg, component;
        int8_t from;
    };
    std::vector<InputFill> m_fills;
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
        int8_t coordFrom[2] = {-1, -1};
        // The weighed sum: texel component times weight (in that operand
        // order where texelFirst), added from 0 in component order.
        uint8_t dotCount = 0;
        uint8_t dotTexel[4] = {};
        bool dotTexelFirst[4] = {};
        uint32_t dotWeight[4] = {};
        uint8_t texel[kStiMaxProducts] = {};   // texel component of each product, or kStiDot
        bool texelFirst[kStiMaxProducts] = {}; // the texel is the first factor
        uint8_t factorReg[kStiMaxProducts] = {}, factorComp[kStiMaxProducts] = {};
        int8_t factorFrom[kStiMaxProducts] = {-1, -1, -1, -1, -1, -1, -1, -1};
        uint8_t target[kStiMaxProducts] = {};  // target component of each product, later ones winning
    };
    SampleTimesInput m_sti;
    bool m_stiShape = false; // the program has that shape (m_sti.found: and runs by the recipe)
    unsigned m_slotsRead = 0;
    unsigned m_discarded = 0;
    bool m_vectors;
    const GfxBcConstants* m_loaded = nullptr; // the constants read into the file
    const GfxTextureUnit* m_pairUnits = nullptr;
    uint64_t m_pairsMade = 0; // bit resource * kGfxTextureUnits + sampler
    GfxSamplerSetup m_pairs[kGfxTextureUnits][kGfxTextureUnits];
};

// The slot a built-in vertex program passes an output of this semantic
// and component in, -1 for none.
int Gfx_BuiltinVaryingSlot(const std::string& semantic, uint32_t index, int component);

// The input-assembler semantic of a vertex input's name (upper case).
GfxSemantic Gfx_BcSemantic(const std::string& name);
