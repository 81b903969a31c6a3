// The gpu_* built-ins. Most of them differ only in the state they reach,
// their initial result and their message, so they are rows of descriptor
// tables and one template callback per row.
#include "engine/Graphics_API/WinMetro/Graphics_GPUStateM.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Support/Support_DS_Map.h"

namespace {


// Render and sampler states are held as 32-bit words, so a float state is stored by its bit
// pattern, not its rounded value: 1.0f becomes 0x3F800000. The memcpy copies the bytes without the
// undefined behaviour of reading a float through an integer pointer.
uint32_t GpuStateFloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
// The exact inverse of GpuStateFloatBits: a float written through one and read through the other
// comes back bit for bit.
float GpuStateBitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// --- the state map's keys ------------------------------------------------------

struct GpuRenderKey {
    // The text a script sees as the key in the map from gpu_get_state. gpu_set_state compares it
    // exactly, case included, so both directions depend on this one spelling.
    const char* key;
    int index;
    // Tells how the stored word is to be read. A fog start of 100.0 is stored as 0x42C80000; read
    // as an integer it would come out as 1120403456.
    bool isFloat;
};
// Shared by F_GpuGetState, which writes one map entry per row, and GpuApplyStateEntry, which looks
// a key up here. A row added here is therefore saved and restored with no other change.
const GpuRenderKey kGpuRenderKeys[] = {
    {"blendenable", RS_BLEND_ENABLE, false},     {"ztestenable", RS_DEPTH_TEST, false},
    {"zfunc", RS_DEPTH_FUNC, false},             {"zwriteenable", RS_DEPTH_WRITE, false},
    {"fogenable", RS_FOG_ENABLE, false},         {"fogcolor", RS_FOG_COLOUR, false},
    {"fogstart", RS_FOG_START, true},            {"fogend", RS_FOG_END, true},
    {"cullmode", RS_CULL, false},                {"srcblend", RS_SRC_BLEND, false},
    {"destblend", RS_DEST_BLEND, false},         {"srcblendalpha", RS_SRC_BLEND_ALPHA, false},
    {"destblendalpha", RS_DEST_BLEND_ALPHA, false}, {"sepalphaenable", RS_SEPARATE_ALPHA, false},
    {"colorwriteenable", RS_COLOUR_WRITE, false}, {"alphatestenable", RS_ALPHA_TEST, false},
    {"alphatestref", RS_ALPHA_REF, false},       {"alphatestfunc", RS_ALPHA_FUNC, false},
};

struct GpuSamplerKey {
    // The key without its stage: the full key is this prefix followed by the stage number in
    // decimal, such as magfilter0 for stage 0.
    const char* prefix;
    int type;
    bool isFloat;
};
// No prefix here is the beginning of another, which lets GpuApplyStateEntry stop at the first one
// that matches. A new prefix must keep to this, or keys of the longer one could be taken for the
// shorter.
const GpuSamplerKey kGpuSamplerKeys[] = {
    {"magfilter", SS_MAG_FILTER, false}, {"minfilter", SS_MIN_FILTER, false},
    {"mipfilter", SS_MIP_FILTER, false}, {"addressu", SS_CLAMP_U, false},
    {"addressv", SS_CLAMP_V, false},     {"mipmip", SS_MIN_MIP, true},
    {"maxmip", SS_MAX_MIP, true},        {"mipbias", SS_MIP_BIAS, true},
    {"maxaniso", SS_MAX_ANISOTROPY, false}, {"mipenable", SS_MIP_ENABLE, false},
};

// Widens a state word to the double that scripts work with. Both paths are exact, since a double
// holds every 32-bit unsigned integer and every float value. An integer state stored from -1 reads
// back as 4294967295, because the word is taken as unsigned.
double GpuStateValue(uint32_t bits, bool isFloat) {
    return isFloat ? static_cast<double>(GpuStateBitsFloat(bits)) : static_cast<double>(bits);
}
// The way back from a script value to a state word. It reads the single value that the pointer is
// at, so callers pass the address of the value itself rather than an argument list and an index.
uint32_t GpuStateBitsOf(const ScriptValue* value, bool isFloat) {
    return isFloat ? GpuStateFloatBits(Arg_GetFloat(value, 0)) : static_cast<uint32_t>(Arg_GetInt32(value, 0));
}

// Stages count from 0 to kSamplerStages - 1. The functions that take a stage from a script or a
// map key test it here before it reaches StateManager, and drop the request without an error
// report when it fails.
bool GpuStageValid(int stage) {
    return stage >= 0 && stage < StateManager::kSamplerStages;
}

// --- getters of one render state -------------------------------------------------

struct GpuRenderGetter {
    const char* name;
    int index;
    // When set, any non-zero word is answered as 1. A state holding 5 reads as 1 with the flag and
    // as 5 without it.
    bool asFlag;
    const char* message;
};
const GpuRenderGetter kGpuRenderGetters[] = {
    {"gpu_get_blendenable", RS_BLEND_ENABLE, true, "gpu_get_blendenable() - shouldn't take any arguments"},
    {"gpu_get_ztestenable", RS_DEPTH_TEST, true, "gpu_get_ztestenable() - shouldn't take any arguments"},
    {"gpu_get_zwriteenable", RS_DEPTH_WRITE, true, "gpu_get_zwriteenable() - shouldn't take any arguments"},
    {"gpu_get_zfunc", RS_DEPTH_FUNC, false, "gpu_get_zfunc() - shouldn't take any arguments"},
    {"gpu_get_cullmode", RS_CULL, false, "gpu_get_cullmode() - shouldn't take any arguments"},
    {"gpu_get_alphatestenable", RS_ALPHA_TEST, true, "gpu_get_alphatestenable() - shouldn't take any arguments"},
    {"gpu_get_alphatestref", RS_ALPHA_REF, false, "gpu_get_alphatestref() - shouldn't take any arguments"},
    {"gpu_get_alphatestfunc", RS_ALPHA_FUNC, false, "gpu_get_alphatestfunc() - shouldn't take any arguments"},
    {"gpu_get_blendmode_src", RS_SRC_BLEND, false, "gpu_get_blendmode_src() - shouldn't take any arguments"},
    {"gpu_get_blendmode_dest", RS_DEST_BLEND, false, "gpu_get_blendmode_dest() - shouldn't take any arguments"},
    {"gpu_get_blendmode_srcalpha", RS_SRC_BLEND_ALPHA, false,
     "gpu_get_blendmode_srcalpha() - shouldn't take any arguments"},
    {"gpu_get_blendmode_destalpha", RS_DEST_BLEND_ALPHA, false,
     "gpu_get_blendmode_destalpha() - shouldn't take any arguments"},
};

template <int I> KK_BUILTIN(F_GpuGetRender) {
    (void)self, (void)other, (void)args;
    const GpuRenderGetter& g = kGpuRenderGetters[I];
    // The result is set before the argument check, so a call with the wrong count still leaves a
    // defined value: 0 for these getters, where the blend mode getters leave -1.
    ScriptValue_SetReal(&result, 0.0);
    if (argc != 0) {
        Error_Report(g.message, false);
        return;
    }
    const uint32_t v = StateManager::GetRenderState(g.index);
    ScriptValue_SetReal(&result, g.asFlag ? (v != 0 ? 1.0 : 0.0) : static_cast<double>(v));
}

// --- setters of one render state ------------------------------------------------

struct GpuRenderSetter {
    const char* name;
    int index;
    // When set, the argument is read as a boolean and stored as 0 or 1. Otherwise its integer
    // value is stored as it is, and turning it into a flag is left to whoever reads the state.
    bool asFlag;
    const char* message;
};
// Rows are addressed by position just as the getter rows are. The two tables are separate lists,
// so the same index may mean another state in each once they differ in length or order.
const GpuRenderSetter kGpuRenderSetters[] = {
    {"gpu_set_blendenable", RS_BLEND_ENABLE, false,
     "gpu_set_blendenable() - wrong number of parameters (takes a single true\\false parameter)"},
    {"gpu_set_ztestenable", RS_DEPTH_TEST, false,
     "gpu_set_ztestenable() - wrong number of parameters (takes a single true\\false parameter)"},
    {"gpu_set_zwriteenable", RS_DEPTH_WRITE, true,
     "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\\false parameter)"},
    {"gpu_set_zfunc", RS_DEPTH_FUNC, false, "gpu_set_zfunc() - should be passed a single parameter"},
    {"gpu_set_cullmode", RS_CULL, false, "gpu_set_cullmode() - should be passed a single parameter"},
    {"gpu_set_alphatestenable", RS_ALPHA_TEST, true,
     "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\\false parameter)"},
    {"gpu_set_alphatestref", RS_ALPHA_REF, false,
     "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)"},
    {"gpu_set_alphatestfunc", RS_ALPHA_FUNC, false, "gpu_set_alphatestfunc() - should be passed a single parameter"},
};

template <int I> KK_BUILTIN(F_GpuSetRender) {
    (void)self, (void)other;
    const GpuRenderSetter& s = kGpuRenderSetters[I];
    // Setters answer -1 whether they succeed or fail, so a script can't tell from the result that
    // a call was refused; the error report is the sign of it.
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1) {
        Error_Report(s.message, false);
        return;
    }
    // A negative integer wraps when cast to the unsigned state word: -1 is stored as 0xFFFFFFFF.
    StateManager::SetRenderState(s.index, s.asFlag ? (Arg_GetBool(args, 0) ? 1u : 0u) : static_cast<uint32_t>(Arg_GetInt32(args, 0)));
}

// --- sampler getters and setters -------------------------------------------------

enum class GpuSamplerRead : uint8_t { Linear, Repeat, Raw };

struct GpuSamplerGetter {
    int type;
    // Chooses the translation in GpuReadSampler: Linear and Repeat turn the word into a yes or no
    // answer, while Raw hands over the number, as float or integer according to isFloat.
    GpuSamplerRead read;
    bool isFloat;
    // The answer left standing when the argument count is wrong or the stage is out of range: 0
    // for the two yes or no getters, -1 for the numeric ones.
    double initial;
    const char* message;
    const char* extMessage;
};
// The row order matters here, unlike in the render state tables: the script names are written out
// in kGpuStateBuiltins beside a bare index, so moving a row would tie a name to another state. Row
// 3, for example, has to stay the mip bias.
const GpuSamplerGetter kGpuSamplerGetters[] = {
    {SS_MAG_FILTER,
     GpuSamplerRead::Linear, false, 0.0, "gpu_get_texfilter() - shouldn't take any arguments",
     "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index"},
    {SS_CLAMP_U,
     GpuSamplerRead::Repeat, false, 0.0, "gpu_get_texrepeat() - shouldn't take any arguments",
     "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index"},
    {SS_MIP_FILTER, GpuSamplerRead::Raw,
     false, -1.0, "gpu_get_texmipfilter() - shouldn't take any arguments",
     "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index"},
    {SS_MIP_BIAS, GpuSamplerRead::Raw, true,
     -1.0, "gpu_get_texmipbias() - shouldn't take any parameters",
     "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index"},
    {SS_MIN_MIP, GpuSamplerRead::Raw, true,
     -1.0, "gpu_get_texminmip() - shouldn't take any parameters",
     "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index"},
    {SS_MAX_MIP, GpuSamplerRead::Raw, true,
     -1.0, "gpu_get_texmaxmip() - shouldn't take any parameters", "gpu_get_texmaxmip_ext() - should take stage index"},
    {SS_MAX_ANISOTROPY, GpuSamplerRead::Raw,
     false, -1.0, "gpu_get_texmaxaniso() - shouldn't take any parameters",
     "gpu_get_texmaxaniso_ext() - should take stage index"},
    {SS_MIP_ENABLE, GpuSamplerRead::Raw,
     false, -1.0, "gpu_get_texmipenable() - shouldn't take any parameters",
     "gpu_get_texmipenable_ext() - should take stage index"},
};

// Expects a stage that has already passed GpuStageValid; it makes no check of its own.
double GpuReadSampler(const GpuSamplerGetter& g, int stage) {
    const uint32_t v = StateManager::GetSamplerState(stage, g.type);
    switch (g.read) {
    case GpuSamplerRead::Linear:
        // Exactly 1 counts as linear; any other stored filter value is answered as 0.
        return v == 1 ? 1.0 : 0.0;
    case GpuSamplerRead::Repeat:
        // The state says clamp while the script asks about repeat, so the answer is inverted: a
        // stored 0 gives 1, and anything else gives 0.
        return v == 0 ? 1.0 : 0.0;
    case GpuSamplerRead::Raw:
        break;
    }
    return GpuStateValue(v, g.isFloat);
}

// Ext selects the form with a stage argument. Both forms of a getter share one row, and differ in
// the argument count they accept, the message they report and where the stage comes from.
template <int I, bool Ext> KK_BUILTIN(F_GpuGetSampler) {
    (void)self, (void)other;
    const GpuSamplerGetter& g = kGpuSamplerGetters[I];
    ScriptValue_SetReal(&result, g.initial);
    if (argc != (Ext ? 1 : 0)) {
        Error_Report(Ext ? g.extMessage : g.message, false);
        return;
    }
    // The plain form looks at stage 0 alone. The plain setter writes every stage, so the two agree
    // until an _ext setter changes some other stage, which this form doesn't show.
    const int stage = Ext ? Arg_GetInt32(args, 0) : 0;
    if (!GpuStageValid(stage)) return;
    ScriptValue_SetReal(&result, GpuReadSampler(g, stage));
}

enum class GpuSamplerWrite : uint8_t { Filter, Repeat, Int, Float, Aniso };

struct GpuSamplerSetter {
    int type;
    // Filter and Repeat take a boolean and go through the GPU_ functions; Int, Float and Aniso
    // write the state directly. Aniso is stored like Int and differs in having its range checked
    // first.
    GpuSamplerWrite write;
    const char* message;
    const char* extMessage;
};
// Kept in the same row order as kGpuSamplerGetters, so one index means the same state in both
// tables. kGpuStateBuiltins relies on the positions here too.
const GpuSamplerSetter kGpuSamplerSetters[] = {
    {SS_MAG_FILTER,
     GpuSamplerWrite::Filter, "gpu_set_texfilter() - should be passed a single parameter",
     "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)"},
    {SS_CLAMP_U,
     GpuSamplerWrite::Repeat, "gpu_set_texrepeat() - should be passed a single parameter",
     "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)"},
    {SS_MIP_FILTER, GpuSamplerWrite::Int,
     "gpu_set_texmipfilter() - should be passed a single parameter",
     "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)"},
    {SS_MIP_BIAS, GpuSamplerWrite::Float,
     "gpu_set_texmipbias() - should be passed a single parameter",
     "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)"},
    {SS_MIN_MIP, GpuSamplerWrite::Float,
     "gpu_set_texminmip() - should be passed a single parameter",
     "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)"},
    {SS_MAX_MIP, GpuSamplerWrite::Float,
     "gpu_set_texmaxmip() - should be passed a single parameter",
     "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)"},
    {SS_MAX_ANISOTROPY,
     GpuSamplerWrite::Aniso, "gpu_set_texmaxaniso() - should be passed a single parameter",
     "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)"},
    {SS_MIP_ENABLE, GpuSamplerWrite::Int,
     "gpu_set_texmipenable() - should be passed a single parameter",
     "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)"},
};

// One stage, or every stage for stage -1.
void GpuWriteSampler(const GpuSamplerSetter& s, int stage, const ScriptValue* value) {
    switch (s.write) {
    case GpuSamplerWrite::Filter:
        // These two kinds leave s.type unused: the GPU_ functions decide which sampler states a
        // filter or repeat change touches. The row's type serves only the direct write at the end.
        if (stage < 0) GPU_SetTexFilter(Arg_GetBool(value, 0));
        else GPU_SetTexFilterStage(stage, Arg_GetBool(value, 0));
        return;
    case GpuSamplerWrite::Repeat:
        if (stage < 0) GPU_SetTexRepeat(Arg_GetBool(value, 0));
        else GPU_SetTexRepeatStage(stage, Arg_GetBool(value, 0));
        return;
    case GpuSamplerWrite::Int:
    case GpuSamplerWrite::Float:
    case GpuSamplerWrite::Aniso:
        break;
    }
    // The value is converted once before the loop, so every stage gets the identical word.
    const uint32_t bits = GpuStateBitsOf(value, s.write == GpuSamplerWrite::Float);
    // The bounds cover both cases in one loop: stage -1 runs from 0 up to kSamplerStages - 1,
    // while stage 3 runs from 3 to below 4, which is a single pass.
    for (int st = (stage < 0 ? 0 : stage); st < (stage < 0 ? StateManager::kSamplerStages : stage + 1); ++st)
        StateManager::SetSamplerState(st, s.type, bits);
}

template <int I, bool Ext> KK_BUILTIN(F_GpuSetSampler) {
    (void)self, (void)other;
    const GpuSamplerSetter& s = kGpuSamplerSetters[I];
    ScriptValue_SetReal(&result, -1.0);
    if (argc != (Ext ? 2 : 1)) {
        Error_Report(Ext ? s.extMessage : s.message, false);
        return;
    }
    // In the _ext form the stage is the first argument and the value the second; in the plain form
    // the value comes first. From here on, value points at the right one in either form.
    const ScriptValue* value = args + (Ext ? 1 : 0);
    if (s.write == GpuSamplerWrite::Aniso) {
        const int32_t aniso = Arg_GetInt32(value, 0);
        // Checked before the stage, so a bad value in the _ext form prints its console line even
        // when the stage is out of range as well. Both ends are allowed: 1 and 16 pass, 0 and 17
        // are refused.
        if (aniso < 1 || aniso > 16) {
            // Only a line on the runner console, no error report.
            g_ReleaseConsole->Output("gpu_set_tex_max_aniso() - value must be between 1 and 16");
            return;
        }
    }
    // -1 is the inner sign for every stage. A script can't pass it through the _ext form, because
    // GpuStageValid refuses negative stages before GpuWriteSampler is reached.
    int stage = -1;
    if (Ext) {
        stage = Arg_GetInt32(args, 0);
        if (!GpuStageValid(stage)) return;
    }
    GpuWriteSampler(s, stage, value);
}

// --- blending, colour mask and fog ---------------------------------------------------

// The arguments as separate values: the caller's own, or the first row of a
// lone array argument when that row has a fitting length (null otherwise).
const ScriptValue* GpuArrayOrArgs(int argc, const ScriptValue* args, int minCount, int exactCount) {
    // With any count but one, the arguments are taken as separate values. The callers have already
    // limited that count to their exact number, so no length test is needed on this path.
    if (argc != 1) return args;
    // A lone argument must be an array with at least one row. A single number therefore gives
    // null, and the caller reports it with its invalid array message.
    if (args[0].Kind() != VALUE_ARRAY || args[0].arr == nullptr || args[0].arr->rowCount < 1) return nullptr;
    const ScriptArrayRow& row = args[0].arr->rows[0];
    // exactCount wins when it is above 0. With (2, 0) a row of 3 values is accepted and the
    // callers read its first two; with (4, 4) a row of 5 is refused just as one of 3 is.
    if (exactCount > 0 ? row.count != exactCount : row.count < minCount) return nullptr;
    // This points into the script's own array, not at a copy, so the values have to be read before
    // anything can change or free that array.
    return row.elements;
}

// Writes the alpha factors even when separate is 0, since GpuBlendModeOfStates and the _sepalpha
// getter read them without looking at the separate flag. Leaving them out would make those answers
// describe an earlier call.
void GpuSetBlendPair(int src, int dest, int srcAlpha, int destAlpha, uint32_t separate) {
    StateManager::SetRenderState(RS_SRC_BLEND, static_cast<uint32_t>(src));
    StateManager::SetRenderState(RS_DEST_BLEND, static_cast<uint32_t>(dest));
    StateManager::SetRenderState(RS_SRC_BLEND_ALPHA, static_cast<uint32_t>(srcAlpha));
    StateManager::SetRenderState(RS_DEST_BLEND_ALPHA, static_cast<uint32_t>(destAlpha));
    StateManager::SetRenderState(RS_SEPARATE_ALPHA, separate);
}

// The mode isn't stored here but worked out from the factors. On the left of each test the BM_
// names are blend factors; the value returned is a blend mode.
int GpuBlendModeOfStates() {
    const uint32_t src = StateManager::GetRenderState(RS_SRC_BLEND), dest = StateManager::GetRenderState(RS_DEST_BLEND);
    // A named mode uses one pair for colour and alpha alike, so differing pairs can't be a named
    // mode and give -1.
    if (src != StateManager::GetRenderState(RS_SRC_BLEND_ALPHA) || dest != StateManager::GetRenderState(RS_DEST_BLEND_ALPHA)) return -1;
    // A factor pair set by hand is recognised too: after gpu_set_blendmode_ext with BM_SRC_ALPHA
    // and BM_ONE, gpu_get_blendmode answers BM_ADD. A pair that matches none of the four gives -1.
    if (src == BM_SRC_ALPHA && dest == BM_INV_SRC_ALPHA) return BM_NORMAL;
    if (src == BM_SRC_ALPHA && dest == BM_ONE) return BM_ADD;
    if (src == BM_SRC_ALPHA && dest == BM_INV_SRC_COLOUR) return BM_MAX;
    if (src == BM_ZERO && dest == BM_INV_SRC_COLOUR) return BM_SUBTRACT;
    return -1;
}

KK_BUILTIN(F_GpuGetBlendMode) {
    (void)self, (void)other, (void)args;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 0) {
        Error_Report("gpu_get_blendmode() - shouldn't take any arguments", false);
        return;
    }
    ScriptValue_SetReal(&result, GpuBlendModeOfStates());
}

KK_BUILTIN(F_GpuGetBlendModeExt) {
    (void)self, (void)other, (void)args;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 0) {
        Error_Report("gpu_get_blendmode_ext() - shouldn't take any arguments", false);
        return;
    }
    // On success the -1 set above is replaced by an array of source and destination factor, the
    // same order gpu_set_blendmode_ext takes, so the answer can be handed back to it as one
    // argument.
    Result_SetRealArray(result, {static_cast<double>(StateManager::GetRenderState(RS_SRC_BLEND)),
                                 static_cast<double>(StateManager::GetRenderState(RS_DEST_BLEND))});
}

KK_BUILTIN(F_GpuGetBlendModeExtSepAlpha) {
    (void)self, (void)other, (void)args;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 0) {
        Error_Report("gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments", false);
        return;
    }
    // The order is colour source, colour destination, alpha source, alpha destination, which is
    // also the order in which gpu_set_blendmode_ext_sepalpha reads its four values.
    Result_SetRealArray(result, {static_cast<double>(StateManager::GetRenderState(RS_SRC_BLEND)),
                                 static_cast<double>(StateManager::GetRenderState(RS_DEST_BLEND)),
                                 static_cast<double>(StateManager::GetRenderState(RS_SRC_BLEND_ALPHA)),
                                 static_cast<double>(StateManager::GetRenderState(RS_DEST_BLEND_ALPHA))});
}

KK_BUILTIN(F_GpuSetBlendMode) {
    (void)self, (void)other;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1) {
        Error_Report("gpu_set_blendmode() - should be passed a single parameter", false);
        return;
    }
    GPU_SetBlendMode(Arg_GetInt32(args, 0));
    // Ends any separate alpha blending left on by gpu_set_blendmode_ext_sepalpha, which would
    // otherwise carry over into the named mode.
    StateManager::SetRenderState(RS_SEPARATE_ALPHA, 0);
}

KK_BUILTIN(F_GpuSetBlendModeExt) {
    (void)self, (void)other;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1 && argc != 2) {
        Error_Report("gpu_set_blendmode_ext() - should be passed two parameters", false);
        return;
    }
    // Takes two separate factors or one array of at least two; the extra elements of a longer
    // array are ignored.
    const ScriptValue* v = GpuArrayOrArgs(argc, args, 2, 0);
    if (v == nullptr) {
        Error_Report("gpu_set_blendmode_ext() - invalid array (must be 2 values)", false);
        return;
    }
    const int src = Arg_GetInt32(v, 0), dest = Arg_GetInt32(v, 1);
    // The colour pair is repeated as the alpha pair with the separate flag off, so alpha blends as
    // colour does and the mode getter can match the result.
    GpuSetBlendPair(src, dest, src, dest, 0);
}

KK_BUILTIN(F_GpuSetBlendModeExtSepAlpha) {
    (void)self, (void)other;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1 && argc != 4) {
        Error_Report("gpu_set_blendmode_ext_sepalpha() - should be passed four parameters", false);
        return;
    }
    const ScriptValue* v = GpuArrayOrArgs(argc, args, 4, 4);
    if (v == nullptr) {
        Error_Report("gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)", false);
        return;
    }
    int32_t factors[4];
    Arg_GetInt32s(v, 0, 4, factors);
    // The flag is turned on even when both pairs are equal; in that case gpu_get_blendmode can
    // still name the mode, because it compares factors and not the flag.
    GpuSetBlendPair(factors[0], factors[1], factors[2], factors[3], 1);
}

KK_BUILTIN(F_GpuGetColourWriteEnable) {
    (void)self, (void)other, (void)args;
    // This getter leaves 0 on a wrong argument count, unlike the blend mode getters with their -1.
    ScriptValue_SetReal(&result, 0.0);
    if (argc != 0) {
        Error_Report("gpu_get_colorwriteenable_r() - shouldn't take any arguments", false);
        return;
    }
    const uint32_t mask = StateManager::GetRenderState(RS_COLOUR_WRITE);
    // Splits the mask into four numbers, bit 0 first. A mask of 5, binary 0101, gives the array 1,
    // 0, 1, 0.
    Result_SetRealArray(result, {static_cast<double>(mask & 1u), static_cast<double>((mask >> 1) & 1u),
                                 static_cast<double>((mask >> 2) & 1u), static_cast<double>((mask >> 3) & 1u)});
}

KK_BUILTIN(F_GpuSetColourWriteEnable) {
    (void)self, (void)other;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1 && argc != 4) {
        Error_Report("gpu_set_colourwriteenable() - should be passed four parameters", false);
        return;
    }
    const ScriptValue* v = GpuArrayOrArgs(argc, args, 4, 4);
    if (v == nullptr) {
        Error_Report("gpu_set_colourwriteenable() - invalid array (must be 4 values)", false);
        return;
    }
    int32_t mask[4];
    Arg_GetInt32s(v, 0, 4, mask);
    // Each value counts as on when it isn't 0, so 2 or -1 switch a channel on as 1 does.
    GPU_SetColourWriteEnable(mask[0] != 0, mask[1] != 0, mask[2] != 0, mask[3] != 0);
}

KK_BUILTIN(F_GpuGetFog) {
    (void)self, (void)other, (void)argc, (void)args;
    // Makes no check of the argument count. The enable word is brought down to 0 or 1, while start
    // and end are turned back from their float bits; the four values stand in the order
    // gpu_set_fog takes them.
    Result_SetRealArray(result, {StateManager::GetRenderState(RS_FOG_ENABLE) != 0 ? 1.0 : 0.0,
                                 static_cast<double>(StateManager::GetRenderState(RS_FOG_COLOUR)),
                                 GpuStateValue(StateManager::GetRenderState(RS_FOG_START), true),
                                 GpuStateValue(StateManager::GetRenderState(RS_FOG_END), true)});
}

KK_BUILTIN(F_GpuSetFog) {
    (void)self, (void)other;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1 && argc != 4) {
        Error_Report("gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))", false);
        return;
    }
    const ScriptValue* v = GpuArrayOrArgs(argc, args, 4, 4);
    if (v == nullptr) {
        Error_Report("gpu_set_fog() - invalid array (must be 4 values)", false);
        return;
    }
    const int32_t enable = Arg_GetInt32(v, 0);
    StateManager::SetRenderState(RS_FOG_ENABLE, static_cast<uint32_t>(enable));
    // Switching fog off leaves the stored colour and distances as they were, so gpu_get_fog still
    // returns them. The other three values are then not read, though four must still be given.
    if (enable == 0) return;
    // The colour is stored with its alpha byte set to 255 and gpu_get_fog returns the stored word
    // whole, so the number read back may differ from the one passed in.
    StateManager::SetRenderState(RS_FOG_COLOUR, Colour_WithAlphaByte(Arg_GetUInt32(v, 1), 255));
    // Start and end have to be stored as float bits, because gpu_get_fog and the state map both
    // read these two words as floats.
    StateManager::SetRenderState(RS_FOG_START, GpuStateFloatBits(Arg_GetFloat(v, 2)));
    StateManager::SetRenderState(RS_FOG_END, GpuStateFloatBits(Arg_GetFloat(v, 3)));
}

// --- whole state -------------------------------------------------------------------

KK_BUILTIN(F_GpuGetState) {
    (void)self, (void)other, (void)argc, (void)args;
    ScriptValue_SetReal(&result, -1.0);
    // Held until the function returns, so the new map can't be changed or removed by another
    // holder of the data structure lock while it is being filled.
    DsMutexGuard lock(DsMutex());
    const int32_t index = DsMap_CreateEmpty();
    CDS_Map* map = DsMap_Get(index);
    if (map == nullptr) return;
    // Saves the state as it stands at this moment. Later state changes don't reach the map, which
    // holds plain numbers.
    for (const GpuRenderKey& k : kGpuRenderKeys)
        map->AddStringKey(k.key, GpuStateValue(StateManager::GetRenderState(k.index), k.isFloat), nullptr);
    // Roomy enough for any key: the longest prefix has 9 characters, an int takes at most 11 and
    // the end mark one more, 21 in all.
    char key[32];
    for (const GpuSamplerKey& k : kGpuSamplerKeys)
        for (int stage = 0; stage < StateManager::kSamplerStages; ++stage) {
            // The stage is written without padding, matching the decimal number that
            // GpuApplyStateEntry reads back after the prefix.
            std::snprintf(key, sizeof key, "%s%d", k.prefix, stage);
            map->AddStringKey(key, GpuStateValue(StateManager::GetSamplerState(stage, k.type), k.isFloat), nullptr);
        }
    // The map is not freed here: its index goes to the script, which holds it from now on. Until
    // this line the result is -1, the answer when no map could be had.
    ScriptValue_SetReal(&result, index);
}

void GpuApplyStateEntry(const DsMapEntry& entry) {
    // Maps can hold keys of other kinds, put there by the script. Those are passed over without a
    // report, as are string keys that match neither table.
    if (entry.key.Kind() != VALUE_STRING) return;
    if (entry.key.str == nullptr || entry.key.str->text == nullptr) return;
    const char* key = entry.key.str->text;
    // Render state keys are compared whole and come first; what is left is tried as a sampler
    // prefix followed by a stage.
    for (const GpuRenderKey& k : kGpuRenderKeys)
        if (std::strcmp(key, k.key) == 0) {
            StateManager::SetRenderState(k.index, GpuStateBitsOf(&entry.value, k.isFloat));
            return;
        }
    for (const GpuSamplerKey& k : kGpuSamplerKeys) {
        const size_t n = std::strlen(k.prefix);
        if (std::strncmp(key, k.prefix, n) != 0) continue;
        // Reads the digits after the prefix, so addressu3 gives stage 3. atoi answers 0 when no
        // digits follow, which makes a bare addressu mean stage 0.
        const int stage = std::atoi(key + n);
        // Writes the one sampler state directly, without the GPU_ filter and repeat functions,
        // since the map carries each sampler state under its own key.
        if (GpuStageValid(stage)) StateManager::SetSamplerState(stage, k.type, GpuStateBitsOf(&entry.value, k.isFloat));
        return;
    }
}

KK_BUILTIN(F_GpuSetState) {
    (void)self, (void)other;
    ScriptValue_SetReal(&result, -1.0);
    if (argc != 1) {
        Error_Report("gpu_set_state() - wrong number of arguments - should take ds_map", false);
        return;
    }
    // The lock covers both the lookup and the walk, so the map can't be destroyed between them by
    // code that takes the same lock.
    DsMutexGuard lock(DsMutex());
    CDS_Map* map = DsMap_Get(Arg_GetInt32(args, 0));
    if (map == nullptr) {
        Error_Report("gpu_set_state() - ds_map index is invalid", false);
        return;
    }
    // Each entry writes a state of its own, so the order of the walk doesn't matter. States with
    // no key in the map keep their present value, which lets a script pass a map with only a few
    // keys.
    map->ForEach([](const DsMapEntry& entry) { GpuApplyStateEntry(entry); });
}

KK_BUILTIN(F_GpuPushState) {
    (void)result, (void)self, (void)other, (void)argc, (void)args;
    // Saves the state inside StateManager for a later gpu_pop_state. Unlike gpu_get_state, it
    // makes no map and gives the script nothing to hold.
    StateManager::PushState();
}
// Push is the one gpu_* built-in that leaves its result alone; pop answers
// -1 as the setters do.
KK_BUILTIN(F_GpuPopState) {
    (void)self, (void)other, (void)argc, (void)args;
    ScriptValue_SetReal(&result, -1.0);
    StateManager::PopState();
}

KK_BUILTIN(F_GpuDrawFlush) {
    (void)self, (void)other, (void)argc, (void)args;
    ScriptValue_SetReal(&result, 0.0);
    // Sends out the vertices gathered so far, so that what was drawn before this call doesn't wait
    // for the batch to end on its own.
    VertexBuilder_Flush();
}
// The debugger's message kind of graphics messages.
constexpr int32_t kGraphicsMessage = 4;

// Textures not marked as kept give up their GPU copies and are uploaded
// again when next drawn; an attached debugger is told of it as a graphics
// message.
KK_BUILTIN(F_GpuDrawTextureFlush) {
    (void)self, (void)other, (void)argc, (void)args;
    ScriptValue_SetReal(&result, 0.0);
    // Has to come before the textures are dropped: the waiting vertices may still refer to them,
    // and must be drawn while the GPU copies exist.
    VertexBuilder_Flush();
    Texture_FlushAll(false);
    if (Debug_HearsGameMessages()) Debug_AddMessage(kGraphicsMessage, "Flushed all textures");
}
KK_BUILTIN(F_GpuEnableAlphaBlend) {
    (void)result, (void)self, (void)other;
    BuiltinArgs<1> a(argc, args);
    // The state is given by number here, not by an RS_ name, so a change to the numbering of the
    // render states has to be carried over to this line. The argument is stored as an integer, not
    // brought down to 0 or 1.
    StateManager::SetRenderState(12, static_cast<uint32_t>(Arg_GetInt32(a, 0)));
}

const GraphicsBuiltin kGpuFlushBuiltins[] = {
    {"draw_texture_flush", F_GpuDrawTextureFlush, 0},
    {"draw_flush", F_GpuDrawFlush, 0},
};
// Two script names for one callback; a change to the callback changes both.
const GraphicsBuiltin kGpuAlphaBlendBuiltins[] = {
    {"Tavi_EnableAlphaBlend", F_GpuEnableAlphaBlend, 1},
    {"draw_enable_alphablend", F_GpuEnableAlphaBlend, 1},
};

// Builds a registration row from a descriptor row, so the script name and the callback come from
// the same index and can't drift apart. The 0 is the number of arguments a getter takes.
template <int I> constexpr GraphicsBuiltin GpuRenderGetterRow() {
    return {kGpuRenderGetters[I].name, F_GpuGetRender<I>, 0};
}
template <int I> constexpr GraphicsBuiltin GpuRenderSetterRow() {
    return {kGpuRenderSetters[I].name, F_GpuSetRender<I>, 1};
}

// The last column is the argument count. The rows with -1 are those whose callbacks take either
// one array or separate values and check the count themselves. Several states appear under two
// spellings, as with colour and color or texfilter and tex_filter, and both must name the same
// callback. The numbers in F_GpuGetSampler and F_GpuSetSampler are row positions in the sampler
// tables.
const GraphicsBuiltin kGpuStateBuiltins[] = {
    GpuRenderGetterRow<0>(),
    GpuRenderGetterRow<1>(),
    GpuRenderGetterRow<2>(),
    GpuRenderGetterRow<3>(),
    GpuRenderGetterRow<4>(),
    GpuRenderGetterRow<5>(),
    GpuRenderGetterRow<6>(),
    GpuRenderGetterRow<7>(),
    {"gpu_get_blendmode", F_GpuGetBlendMode, 0},
    GpuRenderGetterRow<8>(),
    GpuRenderGetterRow<9>(),
    GpuRenderGetterRow<10>(),
    GpuRenderGetterRow<11>(),
    {"gpu_get_blendmode_ext", F_GpuGetBlendModeExt, 0},
    {"gpu_get_blendmode_ext_sepalpha", F_GpuGetBlendModeExtSepAlpha, 0},
    {"gpu_get_colourwriteenable", F_GpuGetColourWriteEnable, 0},
    {"gpu_get_colorwriteenable", F_GpuGetColourWriteEnable, 0},
    {"gpu_get_fog", F_GpuGetFog, 0},
    {"gpu_get_texfilter", F_GpuGetSampler<0, false>, 0},
    {"gpu_get_tex_filter", F_GpuGetSampler<0, false>, 0},
    {"gpu_get_texfilter_ext", F_GpuGetSampler<0, true>, 1},
    {"gpu_get_tex_filter_ext", F_GpuGetSampler<0, true>, 1},
    {"gpu_get_texrepeat", F_GpuGetSampler<1, false>, 0},
    {"gpu_get_tex_repeat", F_GpuGetSampler<1, false>, 0},
    {"gpu_get_texrepeat_ext", F_GpuGetSampler<1, true>, 1},
    {"gpu_get_tex_repeat_ext", F_GpuGetSampler<1, true>, 1},
    {"gpu_get_tex_mip_filter", F_GpuGetSampler<2, false>, 0},
    {"gpu_get_tex_mip_filter_ext", F_GpuGetSampler<2, true>, 1},
    {"gpu_get_tex_mip_bias", F_GpuGetSampler<3, false>, 0},
    {"gpu_get_tex_mip_bias_ext", F_GpuGetSampler<3, true>, 1},
    {"gpu_get_tex_min_mip", F_GpuGetSampler<4, false>, 0},
    {"gpu_get_tex_min_mip_ext", F_GpuGetSampler<4, true>, 1},
    {"gpu_get_tex_max_mip", F_GpuGetSampler<5, false>, 0},
    {"gpu_get_tex_max_mip_ext", F_GpuGetSampler<5, true>, 1},
    {"gpu_get_tex_max_aniso", F_GpuGetSampler<6, false>, 0},
    {"gpu_get_tex_max_aniso_ext", F_GpuGetSampler<6, true>, 1},
    {"gpu_get_tex_mip_enable", F_GpuGetSampler<7, false>, 0},
    {"gpu_get_tex_mip_enable_ext", F_GpuGetSampler<7, true>, 1},
    {"gpu_get_state", F_GpuGetState, 0},
    GpuRenderSetterRow<0>(),
    GpuRenderSetterRow<1>(),
    GpuRenderSetterRow<2>(),
    GpuRenderSetterRow<3>(),
    GpuRenderSetterRow<4>(),
    GpuRenderSetterRow<5>(),
    GpuRenderSetterRow<6>(),
    GpuRenderSetterRow<7>(),
    {"gpu_set_blendmode", F_GpuSetBlendMode, 1},
    {"gpu_set_blendmode_ext", F_GpuSetBlendModeExt, -1},
    {"gpu_set_blendmode_ext_sepalpha", F_GpuSetBlendModeExtSepAlpha, -1},
    {"gpu_set_colourwriteenable", F_GpuSetColourWriteEnable, -1},
    {"gpu_set_colorwriteenable", F_GpuSetColourWriteEnable, -1},
    {"gpu_set_fog", F_GpuSetFog, -1},
    {"gpu_set_texfilter", F_GpuSetSampler<0, false>, 1},
    {"gpu_set_tex_filter", F_GpuSetSampler<0, false>, 1},
    {"gpu_set_texfilter_ext", F_GpuSetSampler<0, true>, 2},
    {"gpu_set_tex_filter_ext", F_GpuSetSampler<0, true>, 2},
    {"gpu_set_texrepeat", F_GpuSetSampler<1, false>, 1},
    {"gpu_set_tex_repeat", F_GpuSetSampler<1, false>, 1},
    {"gpu_set_texrepeat_ext", F_GpuSetSampler<1, true>, 2},
    {"gpu_set_tex_repeat_ext", F_GpuSetSampler<1, true>, 2},
    {"gpu_set_tex_mip_filter", F_GpuSetSampler<2, false>, 1},
    {"gpu_set_tex_mip_filter_ext", F_GpuSetSampler<2, true>, 2},
    {"gpu_set_tex_mip_bias", F_GpuSetSampler<3, false>, 1},
    {"gpu_set_tex_mip_bias_ext", F_GpuSetSampler<3, true>, 2},
    {"gpu_set_tex_min_mip", F_GpuSetSampler<4, false>, 1},
    {"gpu_set_tex_min_mip_ext", F_GpuSetSampler<4, true>, 2},
    {"gpu_set_tex_max_mip", F_GpuSetSampler<5, false>, 1},
    {"gpu_set_tex_max_mip_ext", F_GpuSetSampler<5, true>, 2},
    {"gpu_set_tex_max_aniso", F_GpuSetSampler<6, false>, 1},
    {"gpu_set_tex_max_aniso_ext", F_GpuSetSampler<6, true>, 2},
    {"gpu_set_tex_mip_enable", F_GpuSetSampler<7, false>, 1},
    {"gpu_set_tex_mip_enable_ext", F_GpuSetSampler<7, true>, 2},
    {"gpu_set_state", F_GpuSetState, 1},
    {"gpu_push_state", F_GpuPushState, 0},
    {"gpu_pop_state", F_GpuPopState, 0},
};

} // namespace

// The three tables are handed out by separate functions, so each group can be registered on its
// own. They have static storage and stay in place for the whole run.
GraphicsBuiltinList GPU_StateBuiltins() {
    return kGpuStateBuiltins;
}
GraphicsBuiltinList GPU_FlushBuiltins() {
    return kGpuFlushBuiltins;
}
GraphicsBuiltinList GPU_AlphaBlendBuiltins() {
    return kGpuAlphaBlendBuiltins;
}
