// 3-D models: recorded lists of legacy 3-D drawing calls (primitive begin
// and end, the eight kinds of vertex and the six solids), kept in one
// process-wide table by index, saved to and loaded from a text form (file
// or buffer), and drawn at a position with a texture. The first draw with
// a texture records the generated geometry into a recorder node; later
// draws with that texture only replay the node.
//
// Text form: "100", the command count, then one line per command: the code
// and ten parameters with four decimals. Loading is outside input: it reads
// only the bytes it is given, stores only whole commands with a readable
// code, and answers false (model left empty) on anything it cannot read.
//
// What must stay true: a destroyed model's slot is reused by the next
// creation and the table never shrinks; invalid indices are ignored; a
// node is replaced when its texture index now stands for another texture.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphics/Function_Graphics.h"

class RecorderNode;

struct Model3DCommand {
    int32_t code = 0;
    // Each parameter is a float, except the integers the code table names
    // (colours, the closed flag, step counts).
    union Param {
        float f;
        int32_t i;
    } p[10] = {};
};

struct Model3D {
    std::vector<Model3DCommand> commands;
    std::vector<std::unique_ptr<RecorderNode>> nodes;
    Model3D();
    ~Model3D();
};

// Whether parameter `index` (0-based) of a command code holds an integer.
bool Model3D_IsIntegerParam(int32_t code, int index);

int32_t Model3D_Create();
// The model at an index, or null for an index that names none.
Model3D* Model3D_Get(int32_t index);
void Model3D_Destroy(int32_t index);
void Model3D_Clear(Model3D& model);
void Model3D_AddCommand(Model3D& model, const Model3DCommand& command);
void Model3D_Draw(Model3D& model, float x, float y, float z, int64_t texture);

// The text of the file form, one line per command ending in "\n".
std::string Model3D_SaveText(const Model3D& model);
bool Model3D_SaveToFile(const Model3D& model, const char* path);
bool Model3D_SaveToBuffer(const Model3D& model, int32_t buffer);
// Reads the text form (CR, LF and NUL all end lines). False, with the
// model empty and `error` saying why, when the data is not a model.
bool Model3D_LoadFromMemory(Model3D& model, const char* data, size_t size, std::string* error);
bool Model3D_LoadFromFile(Model3D& model, const char* path);
bool Model3D_LoadFromBuffer(Model3D& model, int32_t buffer);

// Every model destroyed and the table emptied (tests).
void Model3D_ResetTable();

// d3d_model_* (the version-1 runtime only).
GraphicsBuiltinList Model3D_Builtins();
