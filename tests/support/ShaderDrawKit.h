// Game shaders for drawing tests: a data file's SHDR chunk read by the
// runner's own loader, the shader built-ins called by name, and a frame
// region read back as one character per pixel.
#pragma once

#include "engine/Code/ScriptValue.h"
#include "tools/fixture/FixtureBuilder.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

struct GRTexture;

// Builds the data file of the description (kept alive in `bytes`) and runs
// the SHDR reader over its shaders.
bool ShaderKit_Load(const kkfixture::Description& d, std::vector<uint8_t>& bytes);
// A shader built-in (shader_set, shader_get_uniform, ...) called directly.
ScriptValue ShaderKit_Call(const char* name, std::initializer_list<ScriptValue> args);
// A textured quad in 24-byte vertices: (x0, y0)-(x1, y1), u from 0 to `u1`
// and v from 0 to `v1`, one colour.
void ShaderKit_Quad24(GRTexture* texture, float x0, float y0, float x1, float y1, uint32_t colour, float u1 = 1.0f,
                      float v1 = 1.0f);
// The frame's pixels (x0, y0) to (x0 + width, y0 + height), one character
// each by the legend, '?' for any other colour; rows end in '\n'.
std::string ShaderKit_Picture(int x0, int y0, int width, int height, const std::map<uint32_t, char>& legend);
