// The argument built-in variables: argument0 .. argument15, the indexed
// argument[i], argument_count and argument_relative, over the argument frame
// of the running script.
//
// What must stay true: nothing reads or writes outside the frame: argumentN
// beyond the count reads undefined, argument[i] beyond it is a fatal error
// that delivers nothing from outside the frame, and writes to an argument the
// frame does not hold are ignored.
#include "engine/Code/Code_Error.h"
#include "engine/Variable/Variable_BuiltIn.h"

ScriptArgumentFrame& Script_ArgumentFrame() {
    static ScriptArgumentFrame frame;
    return frame;
}

uint8_t& Action_RelativeFlag() {
    static uint8_t relative = 0;
    return relative;
}

namespace {

bool GetArgument(int32_t n, int32_t index, ScriptValue* out) {
    ScriptValue_Free(out);
    ScriptArgumentFrame& frame = Script_ArgumentFrame();
    if (frame.count > n && frame.values != nullptr) ScriptValue_GetIndexed(out, &frame.values[n], index);
    return true;
}

bool SetArgument(int32_t n, int32_t index, const ScriptValue* value) {
    ScriptArgumentFrame& frame = Script_ArgumentFrame();
    if (n < frame.count && frame.values != nullptr) ScriptValue_SetIndexed(&frame.values[n], value, index);
    return true;
}

} // namespace

#define KK_ARGUMENT(n)                                                                                       \
    bool GV_Argument##n(CInstance*, int32_t index, ScriptValue* out) {                                       \
        return GetArgument(n, index, out);                                                                   \
    }                                                                                                        \
    bool SV_Argument##n(CInstance*, int32_t index, const ScriptValue* value) {                               \
        return SetArgument(n, index, value);                                                                 \
    }
KK_ARGUMENT(0)
KK_ARGUMENT(1)
KK_ARGUMENT(2)
KK_ARGUMENT(3)
KK_ARGUMENT(4)
KK_ARGUMENT(5)
KK_ARGUMENT(6)
KK_ARGUMENT(7)
KK_ARGUMENT(8)
KK_ARGUMENT(9)
KK_ARGUMENT(10)
KK_ARGUMENT(11)
KK_ARGUMENT(12)
KK_ARGUMENT(13)
KK_ARGUMENT(14)
KK_ARGUMENT(15)
#undef KK_ARGUMENT

bool GV_Argument(CInstance*, int32_t index, ScriptValue* out) {
    ScriptArgumentFrame& frame = Script_ArgumentFrame();
    if (index < 0 || index >= frame.count || frame.values == nullptr) {
        Error_Report("illegal access of argument, argument is not provided to script", true);
        ScriptValue_Free(out);
        return true;
    }
    ScriptValue_Free(out);
    *out = frame.values[index];
    return true;
}

bool SV_Argument(CInstance*, int32_t index, const ScriptValue* value) {
    if (index < 0 || index > 15) index = 0;
    ScriptArgumentFrame& frame = Script_ArgumentFrame();
    if (index < frame.count && frame.values != nullptr) frame.values[index] = *value;
    return true;
}

bool GV_ArgumentCount(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetReal(out, Script_ArgumentFrame().count);
    return true;
}

bool GV_ArgumentRelative(CInstance*, int32_t, ScriptValue* out) {
    ScriptValue_SetReal(out, Action_RelativeFlag() != 0 ? 1.0 : 0.0);
    return true;
}
