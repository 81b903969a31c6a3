// The colour and draw-state built-ins, and their direct entries. Colours
// and other integers arrive through the integer conversion, alphas and
// amounts through the real conversion (then used as floats), flags through
// the boolean conversion; getters answer reals, setters leave the result.
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"

namespace {

// Takes colours apart, builds and blends them, and passes draw state from scripts to the drawing
// layer. A colour is one integer with red in the lowest byte, green in the next and blue in the
// third. The red, green, blue and RGB-building built-ins call the direct entries at the end, so
// scripts and compiled game code get the same arithmetic. Colour, alpha, blending and alpha test
// are kept behind Draw_ and GPU_ calls, while a few switches are written straight into the shared
// Draw_Flags. Four tables publish the names, one for each group that the graphics registrar places
// separately.
KK_BUILTIN(F_ColourGetRed) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, colour_get_red_direct(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_ColourGetGreen) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, colour_get_green_direct(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_ColourGetBlue) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, colour_get_blue_direct(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_ColourGetHue) {
    BuiltinArgs<1> a(argc, args);
    // The whole colour is converted and one component kept; the saturation and value getters do
    // the same, so reading all three converts the colour three times.
    ScriptValue_SetReal(&result, Colour_ToHSV(Arg_GetInt32(a, 0)).hue);
}
KK_BUILTIN(F_ColourGetSaturation) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Colour_ToHSV(Arg_GetInt32(a, 0)).saturation);
}
KK_BUILTIN(F_ColourGetValue) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Colour_ToHSV(Arg_GetInt32(a, 0)).value);
}
KK_BUILTIN(F_MakeColourRGB) {
    BuiltinArgs<3> a(argc, args);
    const int32_t red = Arg_GetInt32(a, 0), green = Arg_GetInt32(a, 1), blue = Arg_GetInt32(a, 2);
    ScriptValue_SetReal(&result, make_colour_rgb_direct(red, green, blue));
}
KK_BUILTIN(F_MakeColourHSV) {
    BuiltinArgs<3> a(argc, args);
    // Declarators in one declaration are evaluated left to right, so the first bad argument is the
    // one reported.
    const float h = Arg_GetFloat(a, 0), s = Arg_GetFloat(a, 1), v = Arg_GetFloat(a, 2);
    // HSV_Clamp runs before the conversion, so Colour_FromHSV receives the clamped components and
    // not the script's raw numbers.
    ScriptValue_SetReal(&result, Colour_FromHSV(HSV_Clamp(h, s, v)));
}
KK_BUILTIN(F_MergeColour) {
    BuiltinArgs<3> a(argc, args);
    const int32_t c1 = Arg_GetInt32(a, 0), c2 = Arg_GetInt32(a, 1);
    // The amount can be read inside the call because both colours are already in locals, which
    // leaves one conversion and no question of order.
    ScriptValue_SetReal(&result, Colour_Merge(c1, c2, Arg_GetFloat(a, 2)));
}
KK_BUILTIN(F_DrawSetColour) {
    BuiltinArgs<1> a(argc, args);
    Draw_SetColour(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_DrawGetColour) {
    // The packed colour has a top byte above the three colour bytes; the mask removes it, so
    // 0x80123456 reads as 0x123456, or 1193046.
    ScriptValue_SetReal(&result, Draw_GetPackedColour() & 0xFFFFFFu);
}
KK_BUILTIN(F_DrawSetAlpha) {
    BuiltinArgs<1> a(argc, args);
    Draw_SetAlpha(Arg_GetFloat(a, 0));
}
KK_BUILTIN(F_DrawGetAlpha) {
    ScriptValue_SetReal(&result, Draw_GetAlpha());
}
KK_BUILTIN(F_DrawSetBlendMode) {
    BuiltinArgs<1> a(argc, args);
    GPU_SetBlendMode(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_DrawSetBlendModeExt) {
    BuiltinArgs<2> a(argc, args);
    // Read in its own statement so that it is converted before the second argument.
    const int32_t source = Arg_GetInt32(a, 0);
    GPU_SetBlendModeExt(source, Arg_GetInt32(a, 1));
}
KK_BUILTIN(F_DrawSetColourWriteEnable) {
    BuiltinArgs<4> a(argc, args);
    const bool r = Arg_GetBool(a, 0), g = Arg_GetBool(a, 1), b = Arg_GetBool(a, 2);
    GPU_SetColourWriteEnable(r, g, b, Arg_GetBool(a, 3));
}
KK_BUILTIN(F_DrawSetAlphaTest) {
    BuiltinArgs<1> a(argc, args);
    // The argument is converted even when the device is not ready, so a bad one is noticed either
    // way. In that state the setting is dropped, not kept for later.
    const bool on = Arg_GetBool(a, 0);
    if (Display_DeviceReady()) GPU_SetAlphaTest(on);
}
KK_BUILTIN(F_DrawSetAlphaTestRefValue) {
    BuiltinArgs<1> a(argc, args);
    GPU_SetAlphaTestRef(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_DrawGetAlphaTest) {
    ScriptValue_SetReal(&result, GPU_GetAlphaTest() ? 1.0 : 0.0);
}
KK_BUILTIN(F_DrawGetAlphaTestRefValue) {
    ScriptValue_SetReal(&result, static_cast<uint32_t>(GPU_GetAlphaTestRef()));
}
KK_BUILTIN(F_DrawEnableDrawEvent) {
    BuiltinArgs<1> a(argc, args);
    // Draw_Flags() gives access to the shared flags themselves, so the assignment is the whole
    // change.
    Draw_Flags().drawEvent = Arg_GetBool(a, 0);
}
KK_BUILTIN(F_DrawEnableSwfAA) {
    BuiltinArgs<1> a(argc, args);
    Draw_Flags().vectorAntiAlias = Arg_GetBool(a, 0);
}
KK_BUILTIN(F_DrawSetSwfAALevel) {
    BuiltinArgs<1> a(argc, args);
    const float level = Arg_GetFloat(a, 0);
    // Clamps to 0..1: -2 becomes 0, 0.25 stays and 1.5 becomes 1. A NaN fails the first comparison
    // and becomes 0.
    Draw_Flags().vectorAntiAliasLevel = level > 0.0f ? (level < 1.0f ? level : 1.0f) : 0.0f;
}
KK_BUILTIN(F_DrawGetSwfAALevel) {
    ScriptValue_SetReal(&result, Draw_Flags().vectorAntiAliasLevel);
}
KK_BUILTIN(F_ShaderEnableCornerId) {
    BuiltinArgs<1> a(argc, args);
    Draw_Flags().cornerId = Arg_GetBool(a, 0);
}

// A table of its own, because the group table places this name between the display names and the
// display options, well ahead of the colour names.
const GraphicsBuiltin kDrawEvent[] = {{"draw_enable_drawevent", F_DrawEnableDrawEvent, 1}};

// Both spellings share one callback, and make_colour is a further name for make_colour_rgb. A new
// spelling needs a row here and no code.
const GraphicsBuiltin kColour[] = {
    {"draw_set_colour", F_DrawSetColour, 1},
    {"draw_set_color", F_DrawSetColour, 1},
    {"draw_get_colour", F_DrawGetColour, 0},
    {"draw_get_color", F_DrawGetColour, 0},
    {"draw_set_alpha", F_DrawSetAlpha, 1},
    {"draw_get_alpha", F_DrawGetAlpha, 0},
    {"colour_get_red", F_ColourGetRed, 1},
    {"color_get_red", F_ColourGetRed, 1},
    {"colour_get_green", F_ColourGetGreen, 1},
    {"color_get_green", F_ColourGetGreen, 1},
    {"colour_get_blue", F_ColourGetBlue, 1},
    {"color_get_blue", F_ColourGetBlue, 1},
    {"colour_get_hue", F_ColourGetHue, 1},
    {"color_get_hue", F_ColourGetHue, 1},
    {"colour_get_saturation", F_ColourGetSaturation, 1},
    {"color_get_saturation", F_ColourGetSaturation, 1},
    {"colour_get_value", F_ColourGetValue, 1},
    {"color_get_value", F_ColourGetValue, 1},
    {"make_colour_rgb", F_MakeColourRGB, 3},
    {"make_color_rgb", F_MakeColourRGB, 3},
    {"make_colour", F_MakeColourRGB, 3},
    {"make_color", F_MakeColourRGB, 3},
    {"make_colour_hsv", F_MakeColourHSV, 3},
    {"make_color_hsv", F_MakeColourHSV, 3},
    {"merge_colour", F_MergeColour, 3},
    {"merge_color", F_MergeColour, 3},
    {"draw_set_blend_mode", F_DrawSetBlendMode, 1},
    {"draw_set_blend_mode_ext", F_DrawSetBlendModeExt, 2},
    {"draw_set_colour_write_enable", F_DrawSetColourWriteEnable, 4},
    {"draw_set_color_write_enable", F_DrawSetColourWriteEnable, 4},
    {"draw_set_alpha_test", F_DrawSetAlphaTest, 1},
    {"draw_set_alpha_test_ref_value", F_DrawSetAlphaTestRefValue, 1},
    {"draw_get_alpha_test", F_DrawGetAlphaTest, 0},
    {"draw_get_alpha_test_ref_value", F_DrawGetAlphaTestRefValue, 0},
};

const GraphicsBuiltin kCornerId[] = {{"shader_enable_corner_id", F_ShaderEnableCornerId, 1}};

// These stay apart from kColour because their group comes last in the registration order.
const GraphicsBuiltin kVectorAA[] = {
    {"draw_enable_swf_aa", F_DrawEnableSwfAA, 1},
    {"draw_set_swf_aa_level", F_DrawSetSwfAALevel, 1},
    {"draw_get_swf_aa_level", F_DrawGetSwfAALevel, 0},
};

} // namespace

GraphicsBuiltinList Graphics_DrawEventBuiltins() {
    return kDrawEvent;
}
GraphicsBuiltinList Graphics_ColourBuiltins() {
    return kColour;
}
GraphicsBuiltinList Graphics_CornerIdBuiltins() {
    return kCornerId;
}
GraphicsBuiltinList Graphics_VectorAABuiltins() {
    return kVectorAA;
}

// Components are neither masked nor clamped; the sum wraps as 32-bit.
int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue) {
    // Unsigned arithmetic makes the wrap well defined. 255, 128, 0 gives 255 + 32768 = 33023. An
    // oversized component carries into the next: red 300 alone gives 300, which reads back as red
    // 44 and green 1.
    const uint32_t sum = static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
                         static_cast<uint32_t>(blue) * 65536u;
    return static_cast<int32_t>(sum);
}
int32_t colour_get_red_direct(int64_t colour) {
    // The mask keeps the answer in 0..255 for negative colours too: -1 reads as 255.
    return static_cast<int32_t>(colour & 255);
}
int32_t colour_get_green_direct(int64_t colour) {
    // For 33023 the shift leaves 128, the green that went in.
    return static_cast<int32_t>((colour >> 8) & 255);
}
int32_t colour_get_blue_direct(int64_t colour) {
    // Bits above the third byte are masked away, so an alpha byte in the colour does not disturb
    // blue.
    return static_cast<int32_t>((colour >> 16) & 255);
}
