// The game's own shaders: the SHDR chunk read into shader records with the
// reflection of each compiled blob, a program per shader on the current
// device, the current and pending shader, uniform and sampler lookup by
// name, CPU copies of the constant buffers uploaded before a draw, the
// built-in uniforms, and the input layouts that join a shader's vertex
// inputs to a vertex layout.
// What must stay true: nothing outside a blob's reflection lists is read
// (every count and offset is checked against the data file); a shader that
// failed keeps its record with an error text and no program, and uniform
// writes to it do nothing; an input layout is built once per program and
// layout key, including a failing one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxPipeline.h"

struct CChunk;
struct Matrix;

struct ShaderCBufferInfo {
    std::string name;
    uint32_t slot = 0, size = 0;
};
struct ShaderUniformInfo {
    std::string name;
    uint32_t buffer = 0, offset = 0, size = 0, classCode = 0, columns = 0, rows = 0, elements = 0;
};
struct ShaderSamplerInfo {
    std::string name;
    uint32_t slot = 0;
};
struct ShaderInputInfo {
    std::string semantic;
    uint32_t index = 0;
};

// What one compiled blob says about itself, and its bytecode.
struct ShaderReflection {
    std::vector<ShaderCBufferInfo> buffers;
    std::vector<ShaderUniformInfo> uniforms;
    std::vector<ShaderSamplerInfo> samplers;
    std::vector<ShaderInputInfo> inputs;
    std::vector<uint8_t> bytecode;
};

// Reads a blob at a file offset; false (with the reason) when a list, name
// or the bytecode lies outside the image.
bool ShaderReflection_Read(const uint8_t* image, uint32_t imageSize, uint32_t blobOffset, ShaderReflection& out,
                           std::string& error);

struct ShaderRecord {
    int32_t index = 0;
    std::string name;
    int32_t kind = 1;
    uint32_t vertexBlob = 0, pixelBlob = 0; // file offsets, 0 = absent
    std::string errorText;
    bool hasError = false;
    uint8_t failedStage = 0; // 0 vertex, 1 pixel
    std::vector<std::string> attributes;
    int32_t program = -1;
    int32_t baseTextureSlot = -1;
    int32_t uMatrices = -1, uLightDirection = -1, uLightPosRange = -1, uLightColour = -1, uAmbient = -1,
            uLightingEnabled = -1;
};

struct ShaderConstantBuffer {
    uint32_t slot = 0, size = 0;
    uint8_t stage = 0;
    std::vector<uint8_t> cpu;
    std::shared_ptr<CGfxBuffer> buffer;
    bool dirty = true;
};
struct ShaderSampler {
    std::string name;
    uint32_t slot = 0;
    uint8_t stage = 0;
};
struct ShaderUniform {
    std::string name;
    int32_t buffer = 0;
    uint32_t offset = 0, size = 0, classCode = 0, columns = 0, rows = 0, elements = 0;
};
struct ShaderInputUsage {
    int32_t usage = 0;
    uint32_t index = 0;
};
struct InputLayoutCacheEntry {
    uint32_t key = 0;
    std::shared_ptr<CGfxInputLayout> layout;
};
struct InputLayoutCache {
    std::vector<InputLayoutCacheEntry> entries;
    int32_t lastHit = -1;
    // Layouts made (including failed ones); tests read it.
    uint32_t builds = 0;
};

struct ShaderProgram {
    std::shared_ptr<CGfxVertexShader> vertexShader;
    std::shared_ptr<CGfxPixelShader> pixelShader;
    ShaderReflection vertex, pixel;
    std::vector<ShaderConstantBuffer> buffers;
    std::vector<ShaderSampler> samplers;
    std::vector<ShaderUniform> uniforms;
    std::vector<ShaderInputUsage> inputs;
    InputLayoutCache layouts;
};

// How programs get their device shaders from bytecode. The default asks the
// current device; a device that cannot run a blob refuses it.
struct ShaderDeviceFactory {
    std::function<GfxResult(const std::vector<uint8_t>&, std::shared_ptr<CGfxVertexShader>*)> vertex;
    std::function<GfxResult(const std::vector<uint8_t>&, std::shared_ptr<CGfxPixelShader>*)> pixel;
};
void Shader_SetDeviceFactory(ShaderDeviceFactory factory); // empty functions: the default

// --- records ---------------------------------------------------------------------
bool SHDR_Load(const CChunk& chunk);
void Shaders_RegisterChunkReader();
void Shader_DeleteAll();
int32_t Shader_Count();
ShaderRecord* Shader_Get(int32_t index);
bool Shader_Exists(int32_t index);
int32_t Shader_FindByName(const char* name);
ShaderProgram* ShaderProgram_Get(int32_t index);
// >= 0 program index; -1 vertex shader refused, -2 pixel shader refused.
int32_t ShaderProgram_Create(const ShaderReflection& vertex, const ShaderReflection& pixel);

// --- current shader -------------------------------------------------------------
void Shader_Set(int32_t index);
void Shader_Reset();
void Shader_SetPendingDirect(ShaderRecord* record);
void Shader_ApplyPending();
ShaderRecord* Shader_Current();
ShaderRecord* Shader_Pending();
bool Shader_Changed();
int32_t Shader_BaseTextureStage();
// Writes the five transform matrices to the current shader's bx_Matrices
// (when it has one); the transforms call it on every change.
void Shader_SendMatrices();

// --- lookups and uniforms ------------------------------------------------------------
int32_t Shader_GetSamplerIndex(const ShaderRecord* record, const char* name);
int32_t Shader_FindUniform(const ShaderRecord* record, const char* name);
bool Shader_SetUniformF(int32_t uniform, int n, float x, float y, float z, float w);
bool Shader_SetUniformI(int32_t uniform, int n, int32_t x, int32_t y, int32_t z, int32_t w);
bool Shader_SetUniformFloats(int32_t uniform, int n, const float* values);
bool Shader_SetUniformInts(int32_t uniform, int n, const int32_t* values);
bool Shader_SetUniformMatrices(int32_t uniform, int n, const Matrix* matrices);
void ShaderProgram_WriteUniform(ShaderProgram& program, int32_t uniform, const void* data, uint32_t bytes);
void ShaderProgram_CommitConstants(ShaderProgram& program);

// --- input layouts --------------------------------------------------------------------
// The usage code of a semantic name (case-insensitive; unknown names are 4).
int32_t Shader_UsageOfSemantic(const char* name);
std::shared_ptr<CGfxInputLayout> InputLayoutCache_Get(uint32_t key, InputLayoutCache& cache,
                                                      const std::vector<ShaderInputUsage>& inputs);
std::shared_ptr<CGfxInputLayout> ShaderProgram_GetInputLayout(ShaderProgram& program, uint32_t key);

// --- device change ------------------------------------------------------------------
void ShaderProgram_ReleaseAll();
void ShaderProgram_RecreateAll();
void ShaderProgram_DestroyAll();
