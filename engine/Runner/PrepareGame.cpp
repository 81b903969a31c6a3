// PrepareGame and its steps, as one table of {log line, step, failure text}.
#include "engine/Runner/PrepareGame.h"

#include "engine/Base/Console.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/IO/GameData_Code.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/GameData_Link.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Option/Option_Main.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_Runner.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "base/Thread.h"
#include "engine/Runner/RunnerProcess.h"

#include <string>
#include <vector>

namespace {

bool NoWork() {
    return true;
}

struct PrepareStep {
    const char* logLine;
    bool (*run)();
    const char* failure;
};

const PrepareStep kSteps[] = {
    {"Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages."},
    {"Code_Constant_Prepare() \n", ConstantTable_CheckNames, "Failed to define the constants."},
    {"Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts."},
    {"TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."},
    {"Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects."},
    {"Room_Prepare() \n", Room_Prepare, "Failed to compile the actions in the objects."},
    // The sound step's work is the caller's (PrepareGame's argument).
    {"Sound_Prepare() \n", nullptr, "Failed to prepare the sounds."},
    {"InitGraphics() \n", NoWork, nullptr},
};

CInstance* GlobalAsSelf() {
    // Compiled code takes its self and other as instances; the global
    // object is handed over in that form, as the runner always has.
    return reinterpret_cast<CInstance*>(GameData_Runtime().globalObject());
}

// With the object model a script of the data file's bytecode is code at the
// top level of its file: run once, it defines the functions it holds and
// sets the globals it sets. An entry that starts inside another entry's
// code is one of those functions, run only when called. A compiled script
// is one function of the game, written to be called with its arguments; it
// has no top level apart from that, so it is not run here.
void RunTopLevelOnce(const CScript* script, CInstance* global) {
    if (script == nullptr) return;
    const CompiledFunction* compiled = script->CompiledEntry();
    if (compiled != nullptr && compiled->function != nullptr) return;
    CCode* code = script->GetCode();
    if (code == nullptr || code->bytecode == nullptr || code->entryOffset != 0) return;
    ScriptValue result;
    CodeUnit_Run(global, global, code, &result, nullptr);
}

} // namespace

bool ConstantTable_CheckNames() {
    // The constant table shows the refusal through its message-box hook.
    ConstantTable_Hooks().messageBox = Support_MessageBox;
    std::vector<const char*> names;
    std::vector<const char*> values;
    for (size_t i = 0; i < g_Options.constantNames.size(); ++i) {
        names.push_back(g_Options.constantNames[i].c_str());
        values.push_back(g_Options.constantValues[i].c_str());
    }
    return Code_Constant_Prepare(static_cast<int32_t>(names.size()), names.data(), values.data());
}

bool Script_Prepare() {
    for (int32_t i = 0; i < Script_Count(); ++i)
        if (CScript* s = Script_Get(i)) s->Link();
    CInstance* global = GlobalAsSelf();
    for (int32_t codeId : g_CodeTables.globalInitCode) {
        // Errors are reported inside the run and do not stop preparation.
        CCode code(codeId, 0);
        ScriptValue result;
        CodeUnit_Run(global, global, &code, &result, nullptr);
    }
    if (!g_GameHeader.objectModel) return true;
    const int32_t scripts = Script_Count();
    // A collector's game run for a debugger waits here, once its globals
    // exist, until a debugger has sent its breakpoint list (an empty one
    // too), so that the scripts' own code runs under the breakpoints it
    // wants. A quit request ends the wait.
    DebugLink& link = Debug_Link();
    if (link.waitForDebugger) {
        while ((link.waitForDebugger || !link.breakpointsReceived) && link.debugServer != nullptr &&
               !g_Runner.quitReceived) {
            Debug_Tick();
            Runner_PumpMessages();
            Thread_Sleep(16);
        }
    }
    for (int32_t i = 0; i < scripts; ++i)
        RunTopLevelOnce(Script_Get(i), global);
    return true;
}

bool TimeLine_Prepare() {
    for (int32_t i = 0; i < TimeLine_Count(); ++i) {
        CTimeLine* line = TimeLine_Exists(i) ? TimeLine_Record(i) : nullptr;
        if (line == nullptr) continue;
        // The time line is the current object of error reports while its
        // moments are walked.
        const CurrentEvent& now = CurrentEvent_Get();
        CurrentEvent_SetEvent(now.contextCode, now.subtype, i);
        if (!line->Prepare()) return false;
    }
    return true;
}

bool Object_Prepare() {
    g_DebugConsole->Output("Preparing %d objects:\n", Objects_Count());
    return true;
}

bool Room_Prepare() {
    return true;
}

bool PrepareGame(void (*soundStep)()) {
    for (const PrepareStep& step : kSteps) {
        g_DebugConsole->Output("%s", step.logLine);
        if (step.run == nullptr) {
            if (soundStep != nullptr) soundStep();
            continue;
        }
        if (!step.run()) {
            Support_MessageBox(step.failure);
            return false;
        }
    }
    g_DebugConsole->Output("Finished PrepareGame() \n");
    return true;
}
