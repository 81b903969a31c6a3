// The parsed command line's state: the switches, the parameter list, and
// the "Windows" section of "options.ini".
#include "engine/Runner/CommandLineSwitches.h"

#include "engine/Runner/Timing.h"
#include "engine/Support/IniFile.h"

// Keeps one process-wide switch record beside a fixed token array whose count bounds both
// appending and lookup. A parse resets first, then adds its tokens. Options_ReadIni has to come
// after that, because it consults the "given" flags the reset clears.
CommandLineSwitches g_CommandLine;

namespace {

std::string g_Params[COMMANDLINE_MAX_PARAMS];
int g_ParamCount = 0;

} // namespace

void CommandLine_AddParameter(const std::string& token) {
    if (g_ParamCount < COMMANDLINE_MAX_PARAMS) g_Params[g_ParamCount++] = token;
}

// Method 1 leaves both flags false. Writing vertexBufferMethod directly would leave them stale.
void CommandLine_SetVertexBufferMethod(int method) {
    g_CommandLine.vertexBufferMethod = method;
    g_CommandLine.singleBuffer = (method == 0);
    g_CommandLine.noBuffer = (method == 2);
}

void CommandLine_ResetSwitches() {
    CommandLineSwitches& s = g_CommandLine;
    s.debug = false;
    s.externalCallsDisabled = false;
    s.record = false;
    s.playback = false;
    s.codeDispatch = true;
    s.noAudio = false;
    s.inAWindow = false;
    s.debugOverlayFlags = 0;
    // "Given on the command line" describes the line being parsed.
    s.sleepMarginGiven = false;
    s.vertexBufferMethodGiven = false;
    s.alternateSyncGiven = false;
    s.debugLinkPort = 0;
    for (int i = 0; i < g_ParamCount; ++i)
        g_Params[i].clear();
    // Zeroed only after the loop, which needs the old count to clear the used slots.
    g_ParamCount = 0;
}

int CommandLine_ParameterCount() {
    return g_ParamCount;
}

// The pointer borrows the stored string, so copy it before the next reset.
const char* CommandLine_Parameter(int index) {
    if (index < 0 || index >= g_ParamCount) return "";
    return g_Params[index].c_str();
}

void Options_ReadIni(const IniFile& ini) {
    int value = 0;
    if (!g_CommandLine.vertexBufferMethodGiven && ini.GetInt("Windows", "VertexBufferMethod", value)) {
        // An out-of-range value, such as 3, keeps the current method.
        if (value >= 0 && value <= 2) CommandLine_SetVertexBufferMethod(value);
    }
    if (!g_CommandLine.alternateSyncGiven && ini.GetInt("Windows", "AlternateSyncMethod", value)) {
        // The file can only turn this on; 0 leaves an earlier true standing.
        if (value != 0) g_CommandLine.alternateSync = true;
    }
    if (!g_CommandLine.sleepMarginGiven && ini.GetInt("Windows", "SleepMargin", value)) {
        g_SleepMarginMs = value <= 0 ? 0 : value;
    }
}
