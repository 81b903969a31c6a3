/*
 * Gives scripts their debug messages and commands, alarm access, game speed control, and access to
 * variables by name. Each built-in reads its arguments through BuiltinArgs and hands the work to
 * the engine's console, clock, instance or variable code; the registration functions at the end
 * make them callable by name. The variable built-ins first turn a name into an id, either that of
 * a built-in variable or a slot number raised by kUserVarBase, and then read or write by that id.
 * Debug messages and commands go to the console first and then to the debugger if it is listening.
 */
#include "engine/Function/Function_Misc.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Print.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Sound/Audio_Emitter.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "engine/Runner/ErrorForm.h"
#include "engine/Runner/Timing.h"
#include "engine/Variable/Variable_Table.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// One bit among the overlay flags; switching the overlay sets or clears this bit and leaves the
// others alone.
constexpr unsigned kDebugOverlayBit = 2;
// The number of characters per console call once a message is too long to print in one go.
constexpr size_t kPiece = 1023;


void MiscBoolResult(ScriptValue& result, bool b) {
    ScriptValue_SetBool(&result, b);
}

KK_BUILTIN(F_show_debug_message) {
    BuiltinArgs<1> a(argc, args);
    ShowDebugMessageDirect(a[0]);
}

KK_BUILTIN(F_show_debug_overlay) {
    BuiltinArgs<1> a(argc, args);
    if (Arg_GetBool(a, 0))
        g_CommandLine.debugOverlayFlags |= kDebugOverlayBit;
    else
        g_CommandLine.debugOverlayFlags &= ~kDebugOverlayBit;
}

// Counts by walking the room's linked list, so the cost grows with the number of instances;
// without a current room the count is 0.
int32_t CurrentRoomInstances() {
    const CRoomData* room = Run_Room();
    int32_t n = 0;
    for (const CInstance* i = room != nullptr ? room->instances.first : nullptr; i != nullptr;
         i = i->depthNext)
        ++n;
    return n;
}

// Each line with the count its area keeps, in the report's fixed order.
void ResourceCounts() {
    g_DebugConsole->Output("Resource Counts\n");
    g_DebugConsole->Output("DS Lists: %d\n", DS_CountLists());
    g_DebugConsole->Output("DS Maps: %d\n", DS_CountMaps());
    g_DebugConsole->Output("DS Queues: %d\n", DS_CountQueues());
    g_DebugConsole->Output("DS Grids: %d\n", DS_CountGrids());
    g_DebugConsole->Output("DS Priority: %d\n", DS_CountPriorities());
    g_DebugConsole->Output("DS Stacks: %d\n", DS_CountStacks());
    g_DebugConsole->Output("MP Grids: %d\n", Grid_Count());
    g_DebugConsole->Output("Instances: %d\n", CurrentRoomInstances());
    g_DebugConsole->Output("Sprites: %d\n", Sprites_CountExisting());
    g_DebugConsole->Output("Surfaces: %d\n", static_cast<int32_t>(Surface_Ids().size()));
    g_DebugConsole->Output("Paths: %d\n", Paths_CountExisting());
    g_DebugConsole->Output("Buffers: %d\n", Buffer_Count());
    g_DebugConsole->Output("Fonts: %d\n", Fonts_CountExisting());
    g_DebugConsole->Output("Rooms: %d\n", Rooms_Count());
    g_DebugConsole->Output("Timelines: %d\n", TimeLines_CountExisting());
    g_DebugConsole->Output("Audio Emitters: %d\n", Audio_EmitterCount());
    g_DebugConsole->Output("Particle Systems: %d\n", ParticleSystem_Count());
    g_DebugConsole->Output("Particle Types: %d\n", ParticleType_Count());
    g_DebugConsole->Output("Particle Emitters: %d\n", ParticleEmitter_CountInUse());
}

// The first command whose first n characters the text begins with; other
// texts do nothing.
void RunDebugCommand(const char* text) {
    // Compares only the first n characters, with case, so text after the command is ignored. Each
    // length must reach the character that tells a command from its neighbours: VMTraceOn and
    // VMTraceOff first differ at the ninth.
    const auto is = [&](const char* command, size_t n) { return std::strncmp(text, command, n) == 0; };
    // Six characters are enough here, so any text that starts with DumpMe prints the memory total.
    if (is("DumpMemory", 6)) {
        const long total = static_cast<long>(MemoryManager::TotalHeadedBytes());
        g_ReleaseConsole->Output("Total memory used = %ld(0x%08lx) bytes\n", total, static_cast<unsigned long>(total));
    } else if (is("VMTraceOn", 9)) {
        // Only the command line's own switch reads it back.
        g_CommandLine.vmTrace = true;
    } else if (is("VMTraceOff", 10)) {
        g_CommandLine.vmTrace = false;
    } else if (is("VMBadRefsIgnore", 15)) {
        VM_SetBadRefsIgnored(true);
    } else if (is("VMBadRefsCrash", 14)) {
        VM_SetBadRefsIgnored(false);
    } else if (is("MultithreadGCOn", 15)) {
        // Taken up by the collector at its next collection.
        GC_SetThreadedFreeing(true);
    } else if (is("MultithreadGCOff", 15)) {
        GC_SetThreadedFreeing(false);
    } else if (is("OutputDebugOn", 13)) {
        Console_SetOutputDebug(true);
    } else if (is("OutputDebugOff", 14)) {
        Console_SetOutputDebug(false);
    } else if (is("BreakOnError", 12)) {
        // Nothing clears it again.
        ErrorForm_SetBreakOnError(true);
    } else if (is("ResourceCounts", 14)) {
        ResourceCounts();
    }
}

KK_BUILTIN(F_debug_event) {
    BuiltinArgs<1> a(argc, args);
    // Keeps the text for the whole call, since the log, the command and the debugger each read it
    // in turn.
    TextArg text(a, 0);
    // The text is passed as an argument to "%s" and not as the format itself, so percent signs in
    // it are printed and not interpreted.
    MemoryManager::LogEvent("%s", static_cast<const char*>(text));
    RunDebugCommand(text);
    // Whatever the command, and after what it printed.
    if (Debug_HearsGameMessages()) Debug_AddMessage(1, "%s", static_cast<const char*>(text));
}

KK_BUILTIN(F_alarm_get) {
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    // An index outside 0..11, or a call without an instance, gives -1 and does not touch any
    // alarm.
    ScriptValue_SetReal(&result, index >= 0 && index <= 11 && self != nullptr ? self->GetAlarm(index) : -1);
}

KK_BUILTIN(F_alarm_set) {
    BuiltinArgs<2> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    // Both are read; an index outside 0..11 is then ignored.
    const int32_t steps = Arg_GetInt32(a, 1);
    if (index >= 0 && index <= 11 && self != nullptr) self->SetAlarm(index, steps);
}

KK_BUILTIN(F_game_get_speed) {
    BuiltinArgs<1> a(argc, args);
    // A clock whose target speed is not above 0 counts as speed 0, whatever GetSpeed would say;
    // the test below then returns before the division.
    const double speed = g_GameClock.TargetSpeed() > 0 ? g_GameClock.GetSpeed() : 0.0;
    if (speed <= 0) {
        ScriptValue_SetReal(&result, 0);
        return;
    }
    // Kind 0 gives the speed itself, and any other kind the microseconds one step takes: a speed
    // of 50 gives 20000.
    ScriptValue_SetReal(&result, Arg_GetInt32(a, 0) == 0 ? speed : 1000000.0 / speed);
}

KK_BUILTIN(F_game_set_speed) {
    BuiltinArgs<2> a(argc, args);
    const double value = Arg_GetReal(a, 0);
    const int32_t kind = Arg_GetInt32(a, 1);
    // A negative value reports the error and leaves the speed as it was.
    if (value < 0) {
        Error_Show("game_set_speed() - game time can't run backwards", false);
        return;
    }
    // Zero is handled before the kind is looked at, which keeps it out of the division for kind 1.
    // With kind 1 a value of 20000 sets a speed of 50, and a kind other than 0 or 1 changes
    // nothing.
    if (value == 0)
        g_GameClock.SetSpeed(0);
    else if (kind == 0)
        g_GameClock.SetSpeed(value);
    else if (kind == 1)
        g_GameClock.SetSpeed(1000000.0 / value);
}

// The id of a name on an object: the built-in variable's, else its slot
// + 100000; -1 when the name has neither.
int32_t IdOf(KKObjectBase* object, const char* name) {
    // Built-in names are tried first, so a name that belongs to a built-in variable never resolves
    // to a slot of the object.
    const int32_t builtin = BuiltinVar_Find(name);
    if (builtin >= 0) return builtin;
    const int32_t slot = VarName_SlotId(object, name);
    return slot >= 0 ? slot + kUserVarBase : -1;
}

// The global object's variable read as an instance's is: an unset variable
// named like a built-in function stays unset, where the global reader would
// give a method that calls it. The variable is looked up, never made, so
// asking adds no variable to the global scope.
bool GlobalGetOwnVariable(int32_t id, ScriptValue* out) {
    // Ids below kUserVarBase are built-in variables and have no slot on the global object, so they
    // go through the ordinary global reader.
    if (id < kUserVarBase) return Global_GetVariable(id, ARRAY_INDEX_NONE, out);
    KKObjectBase* global = GC_GlobalObject();
    if (global == nullptr || global->slotCount == 0) return false;
    ScriptValue* cell = global->FindSlot(id - kUserVarBase);
    // A missing cell means the variable is not there; && keeps the read from running on a null
    // pointer.
    return cell != nullptr && ScriptValue_GetIndexed(out, cell, ARRAY_INDEX_NONE);
}

// Tells whether a variable can be read and holds something, by reading it into a temporary value.
// A null instance means the global scope. The kind has to be taken before the temporary is freed.
bool ReadsSet(CInstance* instance, int32_t id) {
    if (id < 0) return false;
    ScriptValue temp;
    const bool ok = instance != nullptr ? Instance_GetVariable(instance, id, ARRAY_INDEX_NONE, &temp)
                                        : GlobalGetOwnVariable(id, &temp);
    const bool set = ok && temp.Kind() != VALUE_UNSET;
    ScriptValue_Free(&temp);
    return set;
}

// Called last by both getters, so that a variable without a value reaches the script as undefined
// and not as the engine's unset kind.
void UnsetToUndefined(ScriptValue& result) {
    if (result.Kind() == VALUE_UNSET) ScriptValue_SetUndefined(&result);
}

KK_BUILTIN(F_variable_global_exists) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    // The null instance makes ReadsSet look in the global scope, matching the object the name was
    // resolved on.
    MiscBoolResult(result, ReadsSet(nullptr, IdOf(GC_GlobalObject(), name)));
}

KK_BUILTIN(F_variable_global_get) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    const int32_t builtin = BuiltinVar_Find(name);
    if (builtin < 0) {
        const int32_t slot = VarName_SlotId(GC_GlobalObject(), name);
        if (slot >= 0) Global_GetVariable(slot + kUserVarBase, ARRAY_INDEX_NONE, &result);
    } else if (builtin >= BuiltinVar_FirstGlobalId) {
        Global_GetVariable(builtin, ARRAY_INDEX_NONE, &result);
    }
    UnsetToUndefined(result);
}

KK_BUILTIN(F_variable_global_set) {
    BuiltinArgs<2> a(argc, args);
    TextArg name(a, 0);
    const int32_t builtin = BuiltinVar_Find(name);
    if (builtin < 0) {
        // The setters resolve the name with VarName_GlobalId, where the readers use
        // VarName_SlotId; a negative slot means there is nowhere to write and the value is
        // dropped.
        const int32_t slot = VarName_GlobalId(GC_GlobalObject(), name);
        if (slot >= 0) Global_SetVariable(slot + kUserVarBase, ARRAY_INDEX_NONE, &a[1]);
    } else if (builtin >= BuiltinVar_FirstGlobalId) {
        Global_SetVariable(builtin, ARRAY_INDEX_NONE, &a[1]);
    }
}

KK_BUILTIN(F_variable_instance_exists) {
    BuiltinArgs<2> a(argc, args);
    CInstance* instance = Instance_FindById(Arg_GetInt32(a, 0));
    TextArg name(a, 1);
    // The order matters: the instance must be found before it is tested, and one that fails
    // Instance_Counts is reported as having no variable. An id of -1 from IdOf makes ReadsSet
    // answer false.
    MiscBoolResult(result, instance != nullptr && Instance_Counts(instance) && ReadsSet(instance, IdOf(instance, name)));
}

KK_BUILTIN(F_variable_instance_get) {
    BuiltinArgs<2> a(argc, args);
    CInstance* instance = Instance_FindById(Arg_GetInt32(a, 0));
    TextArg name(a, 1);
    if (instance != nullptr) {
        const int32_t id = IdOf(instance, name);
        // A name with no id skips the read, and so does an instance that was not found; the
        // conversion below still runs in both cases.
        if (id >= 0) Instance_GetVariable(instance, id, ARRAY_INDEX_NONE, &result);
    }
    UnsetToUndefined(result);
}

KK_BUILTIN(F_variable_instance_set) {
    BuiltinArgs<3> a(argc, args);
    CInstance* instance = Instance_FindById(Arg_GetInt32(a, 0));
    TextArg name(a, 1);
    if (instance == nullptr) return;
    // The same two kinds of id as in IdOf, built-in first. It is spelled out here because a write
    // resolves an ordinary name with VarName_GlobalId; a slot of 7 becomes the id 100007.
    int32_t id = BuiltinVar_Find(name);
    if (id < 0) {
        const int32_t slot = VarName_GlobalId(instance, name);
        if (slot < 0) return;
        id = slot + kUserVarBase;
    }
    Instance_SetVariable(instance, id, ARRAY_INDEX_NONE, &a[2]);
}

// The object the name listings read: -5 is the global scope, any other
// value an instance id. Sets the scope the names are looked up in.
KKObjectBase* NamesObject(int32_t id, int32_t* scope) {
    *scope = id == -5 ? -5 : -1;
    if (id == -5) return GC_GlobalObject();
    return Instance_FindById(id);
}

// The slots of the object's variable map in the map's order. Negative keys
// are the object's hidden cells, not variables.
std::vector<int32_t> MapSlots(const KKObjectBase* object) {
    std::vector<int32_t> slots;
    // NextEntry moves the cursor on by itself and fills in slot; a null return ends the walk.
    int32_t cursor = 0;
    int32_t slot = 0;
    while (object->variableMap->NextEntry(cursor, &slot) != nullptr)
        if (slot >= 0) slots.push_back(slot);
    return slots;
}

KK_BUILTIN(F_variable_instance_get_names) {
    BuiltinArgs<1> a(argc, args);
    int32_t scope = -1;
    KKObjectBase* object = NamesObject(Arg_GetInt32(a, 0), &scope);
    // Owns the text of the names until the array has been made. A missing object leaves it empty,
    // and the script gets an empty array.
    std::vector<std::string> names;
    if (object != nullptr && object->variableMap != nullptr)
        for (int32_t slot : MapSlots(object))
            names.emplace_back(VarName_NameOf(nullptr, scope, slot + kUserVarBase));
    // The pointers are collected only after the last name is in place: adding to names can move
    // its strings, and pointers taken earlier would then be stale.
    std::vector<const char*> texts;
    for (const std::string& name : names)
        texts.push_back(name.c_str());
    Result_SetArray(result, static_cast<int32_t>(texts.size()), nullptr, texts.data());
}

KK_BUILTIN(F_variable_instance_names_count) {
    BuiltinArgs<1> a(argc, args);
    int32_t scope = -1;
    KKObjectBase* object = NamesObject(Arg_GetInt32(a, 0), &scope);
    const bool listed = object != nullptr && object->variableMap != nullptr;
    // -1 tells a missing object, or one without a variable map, from an object that has a map but
    // no listed variables, which gives 0.
    ScriptValue_SetReal(&result, listed ? static_cast<double>(MapSlots(object).size()) : -1.0);
}

} // namespace

// Prints a value followed by a line break, then passes it to the debugger. A string is used as it
// stands, with null text treated as empty; any other kind is first turned into its printed form.
void ShowDebugMessageDirect(const ScriptValue& value) {
    std::string text;
    if (value.Kind() == VALUE_STRING) {
        text = value.str != nullptr && value.str->text != nullptr ? value.str->text : "";
    } else {
        char* printed = ScriptValue_PrintToBlock(&value, 256);
        text = printed != nullptr ? printed : "";
        // The printed block belongs to this function and is freed only after text has taken its
        // own copy.
        CString_Free(printed);
    }
    if (text.size() <= 1024) {
        g_ReleaseConsole->Output("%s\n", text.c_str());
    } else {
        // Subtracting 1 keeps the last piece from being empty when the length is an exact
        // multiple: 2046 characters make one full piece and a tail of 1023. For 2500 characters
        // there are two full pieces and a tail of 454. Only the tail adds the line break, so the
        // message still reads as one line.
        const size_t pieces = (text.size() - 1) / kPiece;
        for (size_t i = 0; i < pieces; ++i)
            g_ReleaseConsole->Output("%s", text.substr(i * kPiece, kPiece).c_str());
        g_ReleaseConsole->Output("%s\n", text.substr(pieces * kPiece).c_str());
    }
    // The debugger hears the whole text after the console has printed it.
    if (Debug_HearsGameMessages()) Debug_AddMessage(1, "%s", text.c_str());
}

// The number after each callback is its argument count and must match the BuiltinArgs size inside
// that built-in.
void MiscFunctions_RegisterOwn() {
    Builtin_Register("show_debug_message", F_show_debug_message, 1);
    Builtin_Register("show_debug_overlay", F_show_debug_overlay, 1);
    Builtin_Register("debug_event", F_debug_event, 1);
}

// Enters only the two alarm built-ins; the speed pair has its own function,
// MiscFunctions_RegisterSpeed.
void MiscFunctions_RegisterSpeedAndAlarms() {
    Builtin_Register("alarm_set", F_alarm_set, 2);
    Builtin_Register("alarm_get", F_alarm_get, 1);
}

// Global built-ins take the name first, while instance built-ins take the instance id before the
// name; the counts below differ by one for that reason.
void MiscFunctions_RegisterVariables() {
    Builtin_Register("variable_global_exists", F_variable_global_exists, 1);
    Builtin_Register("variable_global_get", F_variable_global_get, 1);
    Builtin_Register("variable_global_set", F_variable_global_set, 2);
    Builtin_Register("variable_instance_exists", F_variable_instance_exists, 2);
    Builtin_Register("variable_instance_get", F_variable_instance_get, 2);
    Builtin_Register("variable_instance_set", F_variable_instance_set, 3);
    Builtin_Register("variable_instance_get_names", F_variable_instance_get_names, 1);
    Builtin_Register("variable_instance_names_count", F_variable_instance_names_count, 1);
}

void MiscFunctions_RegisterSpeed() {
    Builtin_Register("game_set_speed", F_game_set_speed, 2);
    Builtin_Register("game_get_speed", F_game_get_speed, 1);
}
