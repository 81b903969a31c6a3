// The display built-ins: the desktop display's size, depth, frequency and
// cursor, its mode changes, and the frame-timing method. A mode setter
// answers 1 when the desktop took the mode (0 when it is not one the
// display offers, or there is no display server) and then applies the
// display change; the mode test changes nothing.
#include <iterator>
#include <vector>

#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Runner/Timing.h"

namespace {

// Each built-in reads its script arguments through BuiltinArgs, calls the display layer, and a
// getter or a test writes one real into the result. The four mode setters share a path: the
// display layer tries the requested mode, and DisplayModeResult turns its answer into the script's
// result and applies the change. The sleep margin is a plain shared variable, so a new value is
// seen by its next reader. Two tables at the end pair the callbacks with script names, and the
// registrar fetches them through the two list functions.
KK_BUILTIN(F_DisplayGetWidth) {
    ScriptValue_SetReal(&result, Display_GetOutputWidth());
}
KK_BUILTIN(F_DisplayGetHeight) {
    ScriptValue_SetReal(&result, Display_GetOutputHeight());
}
KK_BUILTIN(F_DisplayGetColourDepth) {
    ScriptValue_SetReal(&result, Display_GetColourDepth());
}
KK_BUILTIN(F_DisplayGetFrequency) {
    ScriptValue_SetReal(&result, Display_GetFrequency());
}
KK_BUILTIN(F_DisplayGetOrientation) {
    ScriptValue_SetReal(&result, 0.0); // display_landscape
}

// A mode change's answer, then the display change every mode setter ends in.
void DisplayModeResult(ScriptValue& result, bool applied) {
    // The flag only picks the answer; the display change below runs for a refused mode as well.
    ScriptValue_SetReal(&result, applied ? 1.0 : 0.0);
    GR_ApplyDisplayChange();
}

KK_BUILTIN(F_DisplaySetSize) {
    BuiltinArgs<2> a(argc, args);
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const int32_t width = Arg_GetInt32(a, 0);
    const int32_t height = Arg_GetInt32(a, 1);
    DisplayModeResult(result, Display_SetSize(width, height));
}
KK_BUILTIN(F_DisplaySetColourDepth) {
    BuiltinArgs<1> a(argc, args);
    DisplayModeResult(result, Display_SetColourDepth(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_DisplaySetFrequency) {
    BuiltinArgs<1> a(argc, args);
    DisplayModeResult(result, Display_SetFrequency(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_DisplaySetAll) {
    BuiltinArgs<4> a(argc, args);
    // The script order is width, height, frequency, depth, and F_DisplayTestAll reads the same
    // four in the same order, so a script can test a mode and then set it with identical
    // arguments.
    const int32_t width = Arg_GetInt32(a, 0);
    const int32_t height = Arg_GetInt32(a, 1);
    const int32_t frequency = Arg_GetInt32(a, 2);
    const int32_t bits = Arg_GetInt32(a, 3);
    DisplayModeResult(result, Display_ChangeSettings(width, height, frequency, bits));
}
KK_BUILTIN(F_DisplayTestAll) {
    BuiltinArgs<4> a(argc, args);
    const int32_t width = Arg_GetInt32(a, 0);
    const int32_t height = Arg_GetInt32(a, 1);
    const int32_t frequency = Arg_GetInt32(a, 2);
    const int32_t bits = Arg_GetInt32(a, 3);
    const bool could = Display_TestSettings(width, height, frequency, bits);
    // The answer is written directly and not through DisplayModeResult, because that would also
    // apply a display change.
    ScriptValue_SetReal(&result, could ? 1.0 : 0.0);
}
KK_BUILTIN(F_DisplayReset) {
    BuiltinArgs<2> a(argc, args);
    // Both settings are handed over before the countdown is set to 1, so they are in place by the
    // time it starts. Unlike the mode setters this one leaves the result untouched.
    Display_SetAntialias(Arg_GetInt32(a, 0));
    Display_SetVsync(Arg_GetBool(a, 1));
    Display_SetChangeCountdown(1);
}
KK_BUILTIN(F_DisplayMouseGetX) {
    ScriptValue_SetReal(&result, Display_GetMouseX());
}
KK_BUILTIN(F_DisplayMouseGetY) {
    ScriptValue_SetReal(&result, Display_GetMouseY());
}
KK_BUILTIN(F_DisplayMouseSet) {
    BuiltinArgs<2> a(argc, args);
    const int32_t x = Arg_GetInt32(a, 0);
    const int32_t y = Arg_GetInt32(a, 1);
    Display_SetMousePos(x, y);
}

// One callback serves five option names, setters as well as getters. It answers 0 and reads no
// argument, so whatever a script passes to such a setter has no effect.
KK_BUILTIN(F_DisplayZero) {
    ScriptValue_SetReal(&result, 0.0);
}
KK_BUILTIN(F_DisplayGetSleepMargin) {
    // The cast makes the answer non-negative: a margin set to -1 reads back as 4294967295.
    ScriptValue_SetReal(&result, static_cast<uint32_t>(g_SleepMarginMs));
}
KK_BUILTIN(F_DisplaySetSleepMargin) {
    BuiltinArgs<1> a(argc, args);
    g_SleepMarginMs = Arg_GetInt32(a, 0);
}
KK_BUILTIN(F_DisplayGetTimingMethod) {
    // The script's numbers run opposite to the flag: true reads as 0 and false as 1. The setter
    // compares with 0 for the same reason, and the two must be changed together.
    ScriptValue_SetReal(&result, Display_GetTimingMethod() ? 0.0 : 1.0);
}
KK_BUILTIN(F_DisplaySetTimingMethod) {
    BuiltinArgs<1> a(argc, args);
    const int32_t method = Arg_GetInt32(a, 0);
    // Any other number, such as 2, is ignored and the current method stays.
    if (method == 0 || method == 1) Display_SetTimingMethod(method == 0);
}

// The last column must agree with the BuiltinArgs count in the callback; callbacks declared with 0
// read no arguments.
const GraphicsBuiltin kDisplayBuiltins[] = {
    {"display_get_width", F_DisplayGetWidth, 0},
    {"display_get_height", F_DisplayGetHeight, 0},
    {"display_get_colordepth", F_DisplayGetColourDepth, 0},
    {"display_get_frequency", F_DisplayGetFrequency, 0},
    {"display_get_orientation", F_DisplayGetOrientation, 0},
    {"display_set_size", F_DisplaySetSize, 2},
    {"display_set_colordepth", F_DisplaySetColourDepth, 1},
    {"display_set_frequency", F_DisplaySetFrequency, 1},
    {"display_set_all", F_DisplaySetAll, 4},
    {"display_test_all", F_DisplayTestAll, 4},
    {"display_reset", F_DisplayReset, 2},
    {"display_mouse_get_x", F_DisplayMouseGetX, 0},
    {"display_mouse_get_y", F_DisplayMouseGetY, 0},
    {"display_mouse_set", F_DisplayMouseSet, 2},
};

const GraphicsBuiltin kDisplayOptionBuiltins[] = {
    {"display_get_windows_vertex_buffer_method", F_DisplayZero, 0},
    {"display_set_windows_vertex_buffer_method", F_DisplayZero, 1},
    {"display_get_windows_alternate_sync", F_DisplayZero, 0},
    {"display_set_windows_alternate_sync", F_DisplayZero, 1},
    {"display_set_ui_visibility", F_DisplayZero, 1},
    {"display_get_sleep_margin", F_DisplayGetSleepMargin, 0},
    {"display_set_sleep_margin", F_DisplaySetSleepMargin, 1},
    {"display_get_timing_method", F_DisplayGetTimingMethod, 0},
    {"display_set_timing_method", F_DisplaySetTimingMethod, 1},
};

} // namespace

// The span points into the static table, so nothing is copied and it stays valid for the whole
// run.
GraphicsBuiltinList Display_Builtins() {
    return kDisplayBuiltins;
}

GraphicsBuiltinList Display_OptionAndWindowBuiltins() {
    // Built once, on the first call. The returned span points into this vector, so it has to be
    // static and must not grow later; a plain local would leave the caller with a dangling span.
    static const std::vector<GraphicsBuiltin> list = [] {
        std::vector<GraphicsBuiltin> names(std::begin(kDisplayOptionBuiltins),
                                           std::end(kDisplayOptionBuiltins));
        // Window names go after the display options, which fixes their place in the registration
        // order.
        for (const GraphicsBuiltin& b : Window_Builtins())
            names.push_back(b);
        return names;
    }();
    return list;
}
