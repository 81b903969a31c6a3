// The gpu_* built-ins as scripts call them: the whole state through a map
// and back, the blend-mode read-back, the array forms, stage checks and the
// argument-count messages.
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics_API/WinMetro/Graphics_GPUStateM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Support/Support_DS_Map.h"
#include "support/BackEndTestKit.h"
#include "support/CaptureConsole.h"
#include "support/ConversionTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using GpuState = BackEndFrame;
using valuetest::ErrorMessageOf;
using valuetest::Real;
using valuetest::Str;

// A linear search by exact name. An unknown name is recorded as a test failure that carries the
// name, so a misspelt built-in can be told apart from one that answers wrongly.
BuiltinCallback GpuFind(const char* name) {
    for (const GraphicsBuiltin& b : GPU_StateBuiltins())
        if (std::strcmp(b.name, name) == 0) return b.callback;
    ADD_FAILURE() << name;
    return nullptr;
}

// Calls a built-in the way a script would, with no self or other instance. The list is copied
// because its elements are const while the callback takes a writable argument pointer. The
// argument count is the list's length, so the caller picks the form of the call: four values pass
// argc 4, one Row passes argc 1.
ScriptValue Gpu(const char* name, std::initializer_list<ScriptValue> list = {}) {
    std::vector<ScriptValue> args(list);
    ScriptValue result;
    GpuFind(name)(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    return result;
}

// The value turns into an array at its first element write, so an empty list would give back a
// value that is not an array.
ScriptValue Row(std::initializer_list<double> values) {
    ScriptValue v;
    int i = 0;
    for (double x : values)
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&v, i++), x);
    return v;
}

// Gives an empty list for anything but an array, so a built-in that returned a plain number fails
// the comparison instead of having its arr member read. The parameter is a non-const reference,
// which is why callers first store the result in a named variable.
std::vector<double> Elements(ScriptValue& array) {
    std::vector<double> out;
    if (array.Kind() != VALUE_ARRAY) return out;
    for (int i = 0; i < array.arr->rows[0].count; ++i)
        out.push_back(ScriptArray_ElementForRead(&array, i)->real);
    return out;
}

// The value -12345 marks an absent key. The tests store no such number, so a key dropped from an
// export shows up as a mismatch.
double MapValue(int32_t map, const char* key) {
    DsMapEntry* e = DsMap_Get(map)->Find(Str(key));
    return e ? e->value.real : -12345.0;
}

// Builds the 98 key names of a full export: 18 plain ones, then 10 sampler names for each of the 8
// stages, with the stage as a final digit ("magfilter0" to "magfilter7"). The order matters to the
// round-trip test, which derives each key's value from its index.
std::vector<std::string> AllKeys() {
    std::vector<std::string> keys = {"blendenable", "ztestenable", "zfunc", "zwriteenable", "fogenable",
                                     "fogcolor", "fogstart", "fogend", "cullmode", "srcblend",
                                     "destblend", "srcblendalpha", "destblendalpha", "sepalphaenable",
                                     "colorwriteenable", "alphatestenable", "alphatestref", "alphatestfunc"};
    for (const char* p : {"magfilter", "minfilter", "mipfilter", "addressu", "addressv", "mipmip", "maxmip",
                          "mipbias", "maxaniso", "mipenable"})
        for (int s = 0; s < 8; ++s)
            keys.push_back(p + std::to_string(s));
    return keys;
}

TEST_F(GpuState, EveryKeyRoundTripsThroughAMap) {
    const std::vector<std::string> keys = AllKeys();
    ASSERT_EQ(keys.size(), 98u);
    const int32_t before = static_cast<int32_t>(Gpu("gpu_get_state").real);
    // Together with the per-key comparisons below, the size check catches an export that gains a
    // key this list does not know.
    ASSERT_EQ(DsMap_Get(before)->Size(), 98);

    // A distinct value for every key (floats get a fraction), set as a map.
    const int32_t changed = DsMap_CreateEmpty();
    // Whole-number keys get 2 + i and float keys 100.25 + i, so two keys never share a value and a
    // mix-up between them is visible. For example, blendenable (i = 0) gets 2 and fogstart (i = 6)
    // gets 106.25. A quarter is exact in binary, so the values survive storage as float and can be
    // compared with EXPECT_EQ.
    for (size_t i = 0; i < keys.size(); ++i) {
        // rfind with position 0 is a prefix test. Of the four fog keys only fogstart and fogend
        // take a fraction; the switch and the colour are whole numbers.
        const bool isFloat = keys[i].rfind("fog", 0) == 0 && keys[i] != "fogenable" && keys[i] != "fogcolor";
        const bool samplerFloat = keys[i].rfind("mipmip", 0) == 0 || keys[i].rfind("maxmip", 0) == 0 ||
                                  keys[i].rfind("mipbias", 0) == 0;
        DsMap_AddReal(changed, keys[i].c_str(), (isFloat || samplerFloat) ? 100.25 + i : 2.0 + i);
    }
    Gpu("gpu_set_state", {Real(changed)});
    const int32_t after = static_cast<int32_t>(Gpu("gpu_get_state").real);
    for (const std::string& k : keys)
        EXPECT_EQ(MapValue(after, k.c_str()), MapValue(changed, k.c_str())) << k;
    // Looks past the getters at the stored state itself. maxaniso3 has index 85 and so the value
    // 87, far above the 16 that gpu_set_tex_max_aniso accepts: a state map is applied without that
    // setter's range check.
    EXPECT_EQ(StateManager::GetSamplerState(3, SS_MAX_ANISOTROPY), static_cast<uint32_t>(MapValue(changed, "maxaniso3")));

    // The first export applied as a whole restores everything.
    Gpu("gpu_set_state", {Real(before)});
    const int32_t restored = static_cast<int32_t>(Gpu("gpu_get_state").real);
    for (const std::string& k : keys)
        EXPECT_EQ(MapValue(restored, k.c_str()), MapValue(before, k.c_str())) << k;
    DS_FreeAll();
}

TEST_F(GpuState, StateMapKeysWithStagesAndStrangers) {
    // Sets every stage to 0 first, so that a 1 found later can only have come from the map.
    Gpu("gpu_set_texfilter", {Real(0)});
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddReal(map, "magfilter3", 1);
    // Stage 12 does not exist. It must be dropped rather than wrapped to stage 4 or cut to stage
    // 1, and like the unknown key below it raises no error.
    DsMap_AddReal(map, "magfilter12", 1);
    DsMap_AddReal(map, "nosuchkey", 7);
    DsMap_AddInt(map, "minfilter", 1); // no digits: stage 0
    Gpu("gpu_set_state", {Real(map)});
    // Stage 0 is expected to read 0 although the map sets its minfilter to 1, so this getter
    // answers from the magnification filter alone.
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(Gpu("gpu_get_texfilter_ext", {Real(s)}).real, s == 3 ? 1.0 : 0.0) << s;
    EXPECT_EQ(StateManager::GetSamplerState(0, SS_MIN_FILTER), 1u);
    EXPECT_EQ(ErrorMessageOf([] { Gpu("gpu_set_state", {Real(9999)}); }), "gpu_set_state() - ds_map index is invalid");
    DS_FreeAll();
}

// The mode is worked out from the blend factors in force, not remembered from the last
// gpu_set_blendmode. That is why the pair (5, 6) set through the ext form reads back as mode 0.
TEST_F(GpuState, BlendModesAndTheirReadBack) {
    Gpu("gpu_set_blendmode", {Real(1)});
    EXPECT_EQ(Gpu("gpu_get_blendmode").real, 1.0);
    ScriptValue four = Gpu("gpu_get_blendmode_ext_sepalpha");
    EXPECT_EQ(Elements(four), (std::vector<double>{5, 2, 5, 2}));
    // The colour pair (5, 6) and the alpha pair (2, 2) differ. No single mode describes that, so
    // the read-back is -1 and separate alpha is switched on.
    Gpu("gpu_set_blendmode_ext_sepalpha", {Real(5), Real(6), Real(2), Real(2)});
    EXPECT_EQ(Gpu("gpu_get_blendmode").real, -1.0);
    EXPECT_EQ(StateManager::GetRenderState(RS_SEPARATE_ALPHA), 1u);
    // An array may be longer than needed: the 7 is ignored. Setting just one pair also has to
    // switch separate alpha off again, otherwise the old alpha factors would stay in use.
    Gpu("gpu_set_blendmode_ext", {Row({5, 6, 7})});
    ScriptValue two = Gpu("gpu_get_blendmode_ext");
    EXPECT_EQ(Elements(two), (std::vector<double>{5, 6}));
    EXPECT_EQ(Gpu("gpu_get_blendmode").real, 0.0);
    EXPECT_EQ(StateManager::GetRenderState(RS_SEPARATE_ALPHA), 0u);
    Gpu("gpu_set_blendmode", {Real(3)});
    EXPECT_EQ(Gpu("gpu_get_blendmode").real, 3.0);
    // An unknown mode number is not an error; it reads back as mode 0.
    Gpu("gpu_set_blendmode", {Real(77)});
    EXPECT_EQ(Gpu("gpu_get_blendmode").real, 0.0);
}

TEST_F(GpuState, FogAndColourMask) {
    Gpu("gpu_set_fog", {Real(1), Real(255), Real(10), Real(100)});
    ScriptValue fog = Gpu("gpu_get_fog");
    // 4278190335 is 0xFF0000FF: the colour 255 that was passed in, with the alpha byte forced to
    // 0xFF.
    EXPECT_EQ(Elements(fog), (std::vector<double>{1, 4278190335.0, 10, 100}));
    // When fog is switched off the other three arguments are ignored, so the colour and range of
    // the previous call are still there afterwards.
    Gpu("gpu_set_fog", {Real(0), Real(0xFF00), Real(0), Real(5)});
    ScriptValue off = Gpu("gpu_get_fog");
    EXPECT_EQ(Elements(off), (std::vector<double>{0, 4278190335.0, 10, 100}));
    Gpu("gpu_set_fog", {Row({1, 0xFF00, 2.5, 7})});
    ScriptValue on = Gpu("gpu_get_fog");
    EXPECT_EQ(Elements(on), (std::vector<double>{1, 0xFF00FF00u, 2.5, 7}));

    Gpu("gpu_set_colourwriteenable", {Row({1, 0, 1, 0})});
    // The first value is bit 0 and the third is bit 2, so 1, 0, 1, 0 gives 1 + 4 = 5.
    EXPECT_EQ(StateManager::GetRenderState(RS_COLOUR_WRITE), 5u);
    ScriptValue mask = Gpu("gpu_get_colorwriteenable");
    EXPECT_EQ(Elements(mask), (std::vector<double>{1, 0, 1, 0}));
    // An array of three is refused before anything is written, which the unchanged mask of 5
    // confirms. Four separate values or one array of at least four would be needed.
    EXPECT_EQ(ErrorMessageOf([] { Gpu("gpu_set_colourwriteenable", {Row({1, 1, 1})}); }),
              "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
    EXPECT_EQ(StateManager::GetRenderState(RS_COLOUR_WRITE), 5u);
    Gpu("gpu_set_colourwriteenable", {Real(1), Real(1), Real(1), Real(1)});
}

TEST_F(GpuState, SamplerStagesAndRanges) {
    // The inner check looks at the result and the outer one at the error text: a stage past 7 is
    // answered quietly with the getter's default. That default differs between getters, being 0
    // here and -1 for the maximum mip.
    EXPECT_EQ(ErrorMessageOf([] { EXPECT_EQ(Gpu("gpu_get_texfilter_ext", {Real(8)}).real, 0.0); }), "");
    EXPECT_EQ(Gpu("gpu_get_tex_max_mip_ext", {Real(9)}).real, -1.0);
    Gpu("gpu_set_tex_max_aniso", {Real(4)});
    // Empties the captured output so that the check after the block sees only what the two refused
    // calls print.
    ClearPrinted();
    {
        // The range message is the runner console's.
        kktest::ReleaseConsoleCapture runner;
        Gpu("gpu_set_tex_max_aniso", {Real(0)});
        // Both the stage and the value are out of range, yet the value is what gets reported,
        // under the name without _ext. The two messages follow each other with no line break, as
        // the expected text shows.
        Gpu("gpu_set_tex_max_aniso_ext", {Real(99), Real(17)});
        EXPECT_EQ(runner.text, "gpu_set_tex_max_aniso() - value must be between 1 and 16"
                               "gpu_set_tex_max_aniso() - value must be between 1 and 16");
    }
    EXPECT_EQ(Printed(), "");
    // Every stage still holds 4, so the refused 0 was neither stored nor clamped to 1.
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(Gpu("gpu_get_tex_max_aniso_ext", {Real(s)}).real, 4.0);
    Gpu("gpu_set_tex_mip_bias_ext", {Real(2), Real(-1.5)});
    EXPECT_EQ(Gpu("gpu_get_tex_mip_bias_ext", {Real(2)}).real, -1.5);
    Gpu("gpu_set_texrepeat", {Real(0)});
    EXPECT_EQ(Gpu("gpu_get_texrepeat").real, 0.0);
    // Only stage 5 changes. The getter without a stage still reads 0 afterwards, so it does not
    // look at stage 5.
    Gpu("gpu_set_tex_repeat_ext", {Real(5), Real(1)});
    EXPECT_EQ(Gpu("gpu_get_tex_repeat_ext", {Real(5)}).real, 1.0);
    EXPECT_EQ(Gpu("gpu_get_texrepeat").real, 0.0);
    // A fraction of 0.7 counts as true; a plain cut to an integer would have stored 0.
    Gpu("gpu_set_zwriteenable", {Real(0.7)});
    EXPECT_EQ(Gpu("gpu_get_zwriteenable").real, 1.0);
}

TEST_F(GpuState, PushAndPopRestoreTheStates) {
    const double cull = Gpu("gpu_get_cullmode").real;
    Gpu("gpu_set_alphatestref", {Real(40)});
    // Push leaves its result alone; pop answers -1 as every other setter.
    EXPECT_EQ(Gpu("gpu_push_state").Kind(), VALUE_UNDEFINED);
    Gpu("gpu_set_alphatestref", {Real(90)});
    // Adding 1 to the value just read guarantees a real change, whatever cull mode was in force,
    // so the pop has something to undo.
    Gpu("gpu_set_cullmode", {Real(cull + 1)});
    const ScriptValue popped = Gpu("gpu_pop_state");
    EXPECT_EQ(popped.Kind(), VALUE_REAL);
    EXPECT_EQ(popped.real, -1.0);
    // The pop brings back what was in force at the push, which is 40, and not the value from
    // before the test began.
    EXPECT_EQ(Gpu("gpu_get_alphatestref").real, 40.0);
    EXPECT_EQ(Gpu("gpu_get_cullmode").real, cull);
}

// One refused call: the wrong count to pass, the exact error text, and the number the result must
// hold afterwards. The text is spelled out in full because some messages use another name than the
// built-in called, as gpu_get_colourwriteenable does.
struct GpuCountCase {
    const char* name;
    int argc;
    const char* message;
    double result;
};

TEST_F(GpuState, WrongArgumentCountsReportAndKeepTheInitialResult) {
    const GpuCountCase cases[] = {
        {"gpu_get_blendenable", 1, "gpu_get_blendenable() - shouldn't take any arguments", 0},
        {"gpu_get_blendmode", 1, "gpu_get_blendmode() - shouldn't take any arguments", -1},
        {"gpu_get_colourwriteenable", 2, "gpu_get_colorwriteenable_r() - shouldn't take any arguments", 0},
        {"gpu_get_tex_mip_bias", 1, "gpu_get_texmipbias() - shouldn't take any parameters", -1},
        {"gpu_get_texfilter_ext", 0, "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index", 0},
        {"gpu_set_zfunc", 2, "gpu_set_zfunc() - should be passed a single parameter", -1},
        {"gpu_set_blendmode_ext", 3, "gpu_set_blendmode_ext() - should be passed two parameters", -1},
        {"gpu_set_fog", 2, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))", -1},
        {"gpu_set_tex_max_mip_ext", 1,
         "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)", -1},
        {"gpu_set_state", 0, "gpu_set_state() - wrong number of arguments - should take ds_map", -1},
    };
    // The pending mask is compared before and after the loop, so a refused setter may not queue
    // any state change either.
    const uint64_t pendingBefore = StateManager::PendingMask();
    for (const GpuCountCase& c : cases) {
        std::vector<ScriptValue> args(static_cast<size_t>(c.argc), Real(1));
        ScriptValue result;
        EXPECT_EQ(ErrorMessageOf([&] { GpuFind(c.name)(result, nullptr, nullptr, c.argc, args.data()); }), c.message);
        EXPECT_EQ(result.real, c.result) << c.name;
    }
    EXPECT_EQ(StateManager::PendingMask(), pendingBefore);
    // One argument is a permitted count here because it stands for the array form. A bare number
    // therefore passes the count check and fails the array check instead.
    EXPECT_EQ(ErrorMessageOf([] { Gpu("gpu_set_blendmode_ext", {Real(5)}); }),
              "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
}

// Values are read first to last, as separate arguments and as the elements
// of an array: when two of them hold no number, the error names the
// earlier.
TEST_F(GpuState, ValuesAreReadFirstToLast) {
    const ScriptValue x = Str("x");
    ScriptValue texts;
    // Starting at index 3 means that the first write already has to make room for all four
    // elements.
    for (int i = 3; i >= 0; --i)
        ScriptValue_SetString(ScriptArray_ElementForWrite(&texts, i), "x");
    for (const char* name : {"gpu_set_blendmode_ext_sepalpha", "gpu_set_colourwriteenable"}) {
        const std::string separate = ErrorMessageOf([&] { Gpu(name, {x, x, x, x}); });
        // The spaces around the number keep "argument 1" from matching a longer number such as 10.
        // Element 0 of an array is reported as argument 1 too, so both forms count alike.
        EXPECT_NE(separate.find(" argument 1 "), std::string::npos) << name << ": " << separate;
        const std::string array = ErrorMessageOf([&] { Gpu(name, {texts}); });
        EXPECT_NE(array.find(" argument 1 "), std::string::npos) << name << ": " << array;
    }
    ScriptValue_Free(&texts);
    // Puts both states back to plain values, so nothing the failing calls may have changed
    // outlives them.
    Gpu("gpu_set_blendmode", {Real(0)});
    Gpu("gpu_set_colourwriteenable", {Real(1), Real(1), Real(1), Real(1)});
    // The alpha-blend switch reads a missing value as undefined.
    const uint32_t blend = StateManager::GetRenderState(12);
    ScriptValue result;
    // Called through its own table, since GpuFind searches only the state built-ins. With a count
    // of 0 and a null argument pointer, the callback has to go by the count before it reads
    // anything.
    const std::string missing =
        ErrorMessageOf([&] { GPU_AlphaBlendBuiltins()[0].callback(result, nullptr, nullptr, 0, nullptr); });
    EXPECT_NE(missing.find(" argument 1 incorrect type (undefined)"), std::string::npos) << missing;
    StateManager::SetRenderState(12, blend);
}

} // namespace
