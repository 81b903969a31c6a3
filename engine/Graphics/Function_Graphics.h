// The registration tables of the graphics built-ins and the small routines
// the graphics built-ins share.
//
// Two registrars fill the built-in table during the first pass over the data
// file: the graphics registrar (draw, colour, display, window, texture,
// text, sprite, background, tile, surface and skeleton names) and the 3-D
// and GPU registrar (legacy d3d_*, matrices, GPU state, lights). Each walks
// its group table in order; a group is one area's list of names, and an
// area that arrives fills its slot in the table (Function_Graphics.cpp).
//
// What must stay true: the group order is the registration order, and with
// it the built-in indices; a name appears in one group only, spellings such
// as colour/color being separate entries with one callback; a group marked
// for one runtime version is registered only under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/Code/Code_Builtin.h"

struct GraphicsBuiltin {
    const char* name;
    BuiltinCallback callback;
    int32_t argc; // declared count; -1 for any
};
using GraphicsBuiltinList = std::span<const GraphicsBuiltin>;

enum class GraphicsRuntime : uint8_t { Any, Version1Only, Version2Only };

struct GraphicsGroup {
    const char* what; // the names the group holds, for readers of the table
    GraphicsRuntime when;
    GraphicsBuiltinList (*list)(); // null until the group's area exists
};

std::span<const GraphicsGroup> Graphics_Groups();
std::span<const GraphicsGroup> GPU_Groups();

// The two registrars the start-up driver calls after "Graphic.." and "3D..".
void Graphics_RegisterBuiltins();
void GPU_RegisterBuiltins();

// --- lists of the areas built so far ------------------------------------------
GraphicsBuiltinList Graphics_DrawEventBuiltins();
GraphicsBuiltinList Graphics_ColourBuiltins();
GraphicsBuiltinList Graphics_CornerIdBuiltins();
GraphicsBuiltinList Graphics_VectorAABuiltins();
// skeleton_animation_set .. skeleton_find_slot, the skeleton draws among them.
GraphicsBuiltinList Graphics_SkeletonBuiltins();
GraphicsBuiltinList Camera_Builtins();
// The display names (size, depth, frequency, orientation, reset, mouse),
// then the display options with the window names.
GraphicsBuiltinList Display_Builtins();
GraphicsBuiltinList Display_OptionAndWindowBuiltins();
GraphicsBuiltinList Window_Builtins();
// matrix_build_identity .. matrix_transform_vertex.
GraphicsBuiltinList Matrix_BuildBuiltins();
// Lights: the legacy d3d_ names and the version-2 draw_ names.
GraphicsBuiltinList Light_LegacyBuiltins();
GraphicsBuiltinList Light_Version2Builtins();

// --- shared routines of the graphics built-ins --------------------------------
// The result becomes a one-row array of the reals.
void Result_SetRealArray(ScriptValue& result, std::initializer_list<double> values);
void Result_SetRealArray(ScriptValue& result, const double* values, int32_t count);
// The result becomes a one-row array; element i is a copy of texts[i] when
// that is not null, else the real reals[i].
void Result_SetArray(ScriptValue& result, int32_t count, const double* reals, const char* const* texts);
// Swaps bytes 0 and 2 of every 4-byte pixel.
void Pixels_SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height);
// Byte 3 of every 4-byte pixel becomes 255.
void Pixels_SetOpaque(uint8_t* pixels, int32_t width, int32_t height);
// A texture argument: the pointer conversion of the runtime, so that a
// texture value as the *_get_texture built-ins hand it out (a pointer value
// holding a texture index or a page-entry handle) reads as that handle, and
// a number as itself; another kind is reported and reads as -1 (no texture).
int64_t Arg_GetTextureValue(const ScriptValue* args, int32_t index);

// --- direct entries of compiled game code --------------------------------------
int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue);
int32_t colour_get_red_direct(int64_t colour);
int32_t colour_get_green_direct(int64_t colour);
int32_t colour_get_blue_direct(int64_t colour);
