// The debugger link's state replies: status, instances, structs and arrays
// by handle, the game state with its variables and call stack, pages of data
// structures and buffers, images, and the element set.
//
// Must stay true: every object these answers read is reached from the game's
// own tables (instance ids, the registry, the buffer table, the running
// frames) or through a handle of this round; a page never reads past what
// its structure holds; an element set changes nothing unless the structure
// and the position exist.
#include <malloc.h>

#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Debug/Debug_GameData.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Debug/Profiler.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/LoadGame.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Networking/kkServer.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_DS_Grid.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Support/Support_DS_Priority.h"
#include "engine/Support/Support_DS_Queue.h"
#include "engine/Support/Support_DS_Stack.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/ScriptObjects/KKObjectBase.h"

namespace {

// The heap in use (the arenas' blocks and the blocks mapped on their own)
// without what the link itself holds: the server's datagram buffer, the
// reply being written and the output-text block.
uint32_t MemoryFigure(const DebugWriter& reply) {
    const struct mallinfo2 heap = mallinfo2();
    const DebugLink& link = Debug_Link();
    size_t own = reply.out.capacity();
    if (link.debugServer != nullptr) own += link.debugServer->datagramBuffer.capacity();
    if (link.outputText.capacity() >= kDebugOutputSize) own += kDebugOutputSize;
    const size_t inUse = heap.uordblks + heap.hblkhd;
    return static_cast<uint32_t>(inUse > own ? inUse - own : 0);
}

void WriteOutputText(DebugWriter& w) {
    DebugLink& link = Debug_Link();
    w.String(link.outputText.c_str());
    link.outputText.clear();
}

// --- variables of an object ----------------------------------------------------------

// Every variable cell of an object with its slot: the slot array first, then
// the variable map in its storage order. Hidden cells (negative slots) are
// the runtime's own and are left out.
template <typename F> void ForEachCell(KKObjectBase* o, F&& f) {
    if (o == nullptr) return;
    if (o->slotArray != nullptr)
        for (int32_t i = 0; i < o->slotCount; ++i)
            f(i, &o->slotArray[i]);
    if (IntCellMap* map = o->variableMap)
        for (int32_t i = 0; i < map->capacity; ++i) {
            const auto& e = map->entries[i];
            if (e.hash != 0 && e.value != nullptr && e.key >= 0) f(e.key, e.value);
        }
}

bool IsUnset(const ScriptValue* v) {
    return (v->kind & KIND_MASK) == VALUE_UNSET;
}

void WriteOwnVariables(DebugWriter& w, CInstance* inst) {
    const size_t at = w.Mark();
    uint32_t count = 0;
    ForEachCell(inst, [&](int32_t slot, const ScriptValue* v) {
        if (IsUnset(v)) return;
        w.S32(kUserVarBase + slot);
        Debug_WriteValue(w, v);
        ++count;
    });
    w.Patch(at, count);
}

void WriteObjectVariables(DebugWriter& w, KKObjectBase* o, bool on) {
    const size_t at = w.Mark();
    if (!on) return;
    uint32_t count = 0;
    ForEachCell(o, [&](int32_t slot, const ScriptValue* v) {
        w.S32(slot);
        Debug_WriteValue(w, v);
        ++count;
    });
    w.Patch(at, count);
}

void WriteGlobals(DebugWriter& w, bool on) {
    const size_t at = w.Mark();
    if (!on) return;
    uint32_t count = 0;
    ForEachCell(GC_GlobalObject(), [&](int32_t slot, const ScriptValue* v) {
        if (IsUnset(v)) return;
        w.S32(slot);
        if (g_GameData.version2Runtime) {
            if (Debug_MarkSent(slot)) {
                const char* name = VarName_GlobalNameAt(slot);
                w.String(name);
                g_DebugConsole->Output("Sending global name: varind:%d name:%s\n", slot,
                                       name != nullptr ? name : "<null>");
            } else {
                w.U32(0);
            }
        }
        Debug_WriteValue(w, v);
        ++count;
    });
    w.Patch(at, count);
}

// The value reading a member gives: through the object runtime's property
// hooks where the object has them, else as a script's member read, from the
// nearest object of the chain that holds it; an accessor answers through
// its getter.
void ReadMember(KKObjectBase* object, const char* name, ScriptValue* out) {
    if (JS_FindGetOwnHook(object) != nullptr) {
        JS_GetProperty(object, out, name);
        return;
    }
    for (KKObjectBase* o = object; o != nullptr; o = o->prototype) {
        const int32_t slot = VarName_SlotId(o, name);
        const ScriptValue* cell = slot >= 0 ? JS_FindCell(o, slot) : nullptr;
        if (cell == nullptr || JS_IsUnset(cell)) continue;
        if (JS_IsAccessorProperty(cell))
            JS_CallGetter(object, out, cell);
        else
            *out = *cell;
        return;
    }
}

// The members a script's for-in over the object names (its enumerable
// properties and its prototypes'), each with the value reading it gives.
void WriteStructMembers(DebugWriter& w, KKObjectBase* o) {
    const size_t at = w.Mark();
    uint32_t count = 0;
    JS_ForInIterator it;
    JS_ForInIteratorInit(&it, o, JS_PROP_ENUMERABLE);
    it.walkPrototypes = true;
    ScriptValue name;
    while (JS_ForInIteratorNext(&it, &name)) {
        const char* text = ScriptValue_GetText(&name);
        if (text == nullptr) continue;
        ScriptValue value;
        ReadMember(o, text, &value);
        w.String(text);
        Debug_WriteValue(w, &value);
        ScriptValue_Free(&value);
        ++count;
    }
    ScriptValue_Free(&name);
    w.Patch(at, count);
}

// --- the instance record -----------------------------------------------------------------

enum RowWidth : uint8_t { ROW_U32, ROW_F32, ROW_S32, ROW_SWITCH };
struct InstanceRow {
    const char* name;
    RowWidth width;
    int32_t index;
};

// The built-in variables in record order (the alarms follow sprite rows).
constexpr InstanceRow kRowsBeforeAlarms[] = {
    {"id", ROW_U32, 0},           {"object_index", ROW_U32, 0}, {"x", ROW_F32, 0},
    {"y", ROW_F32, 0},            {"direction", ROW_F32, 0},    {"friction", ROW_F32, 0},
    {"gravity", ROW_F32, 0},      {"gravity_direction", ROW_F32, 0}, {"hspeed", ROW_F32, 0},
    {"vspeed", ROW_F32, 0},       {"speed", ROW_F32, 0},        {"xprevious", ROW_F32, 0},
    {"yprevious", ROW_F32, 0},    {"sprite_index", ROW_U32, 0}, {"image_alpha", ROW_F32, 0},
    {"image_angle", ROW_F32, 0},  {"image_blend", ROW_U32, 0},  {"image_index", ROW_F32, 0},
    {"image_number", ROW_U32, 0}, {"image_speed", ROW_F32, 0},  {"image_xscale", ROW_F32, 0},
    {"image_yscale", ROW_F32, 0},
};
constexpr InstanceRow kPathRows[] = {
    {"path_index", ROW_U32, 0},    {"path_position", ROW_F32, 0}, {"path_positionprevious", ROW_F32, 0},
    {"path_endaction", ROW_U32, 0}, {"path_scale", ROW_F32, 0},   {"path_speed", ROW_F32, 0},
    {"path_orientation", ROW_F32, 0},
};
constexpr InstanceRow kMiddleRows[] = {
    {"xstart", ROW_F32, 0},     {"ystart", ROW_F32, 0},      {"persistent", ROW_SWITCH, 0},
    {"depth", ROW_F32, 0},      {"visible", ROW_SWITCH, 0},  {"mask_index", ROW_S32, 0},
    {"solid", ROW_SWITCH, 0},   {"bbox_top", ROW_S32, 0},    {"bbox_bottom", ROW_S32, 0},
    {"bbox_left", ROW_S32, 0},  {"bbox_right", ROW_S32, 0},  {"sprite_width", ROW_F32, 0},
    {"sprite_height", ROW_F32, 0}, {"sprite_xoffset", ROW_F32, 0}, {"sprite_yoffset", ROW_F32, 0},
};
constexpr InstanceRow kPhysicsRows[] = {
    {"phy_active", ROW_U32, 0},          {"phy_fixed_rotation", ROW_U32, 0}, {"phy_angular_velocity", ROW_F32, 0},
    {"phy_linear_velocity_x", ROW_F32, 0}, {"phy_linear_velocity_y", ROW_F32, 0}, {"phy_speed_x", ROW_F32, 0},
    {"phy_speed_y", ROW_F32, 0},         {"phy_position_x", ROW_F32, 0},     {"phy_position_y", ROW_F32, 0},
    {"phy_rotation", ROW_F32, 0},        {"phy_bullet", ROW_U32, 0},         {"phy_com_x", ROW_F32, 0},
    {"phy_com_y", ROW_F32, 0},           {"phy_dynamic", ROW_U32, 0},        {"phy_kinematic", ROW_U32, 0},
    {"phy_inertia", ROW_F32, 0},         {"phy_mass", ROW_F32, 0},           {"phy_sleeping", ROW_U32, 0},
};
constexpr InstanceRow kTimeLineRows[] = {
    {"timeline_index", ROW_U32, 0},   {"timeline_running", ROW_SWITCH, 0}, {"timeline_speed", ROW_F32, 0},
    {"timeline_position", ROW_F32, 0}, {"timeline_loop", ROW_SWITCH, 0},
};

void WriteRowValue(DebugWriter& w, RowWidth width, double x) {
    switch (width) {
    case ROW_F32: w.F32(static_cast<float>(x)); return;
    case ROW_SWITCH: w.U32(x > 0.5 ? 1 : 0); return;
    default: w.U32(static_cast<uint32_t>(static_cast<int64_t>(x))); return;
    }
}

double ReadBuiltin(CInstance* inst, const char* name, int32_t index) {
    const int32_t id = BuiltinVar_Find(name);
    if (id < 0 || g_BuiltinVars[id].getter == nullptr) return 0;
    ScriptValue out;
    ScriptValue_InitUnset(&out);
    g_BuiltinVars[id].getter(inst, index, &out);
    double x = 0;
    switch (out.kind & KIND_MASK) {
    case VALUE_REAL:
    case VALUE_BOOL: x = out.real; break;
    case VALUE_INT32: x = out.i32; break;
    case VALUE_INT64: x = static_cast<double>(out.i64); break;
    default: break;
    }
    ScriptValue_Free(&out);
    return x;
}

template <size_t N> void WriteRows(DebugWriter& w, CInstance* inst, const InstanceRow (&rows)[N]) {
    for (const InstanceRow& r : rows)
        WriteRowValue(w, r.width, ReadBuiltin(inst, r.name, r.index != 0 ? r.index : ARRAY_INDEX_NONE));
}

void WriteInstanceRecord(DebugWriter& w, CInstance* inst) {
    WriteRows(w, inst, kRowsBeforeAlarms);
    for (int32_t a = 0; a < 12; ++a)
        w.U32(static_cast<uint32_t>(inst->GetAlarm(a)));
    if (inst->pathTimeline == nullptr) {
        // Without a path record: no path, zeros for the rest.
        w.U32(0xFFFFFFFFu);
        for (int i = 1; i < 7; ++i)
            w.U32(0);
    } else {
        WriteRows(w, inst, kPathRows);
    }
    WriteRows(w, inst, kMiddleRows);
    if (inst->physics == nullptr) {
        for (size_t i = 0; i < std::size(kPhysicsRows); ++i)
            w.U32(0);
    } else {
        WriteRows(w, inst, kPhysicsRows);
    }
    if (inst->pathTimeline == nullptr) {
        w.U32(0xFFFFFFFFu);
        w.U32(0);
        w.F32(-1.0f);
        w.F32(-1.0f);
        w.U32(0);
    } else {
        WriteRows(w, inst, kTimeLineRows);
    }
    if (g_GameData.version2Runtime) w.F32(static_cast<float>(ReadBuiltin(inst, "layer", ARRAY_INDEX_NONE)));
    WriteOwnVariables(w, inst);
}

CInstance* AsInstance(KKObjectBase* o) {
    return o != nullptr && o->objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(o) : nullptr;
}

uint32_t IdOf(KKObjectBase* o) {
    CInstance* inst = AsInstance(o);
    return inst != nullptr ? static_cast<uint32_t>(inst->id) : 0;
}

// --- the call stack ------------------------------------------------------------------------

uint8_t* StackEnd(const VMFrame* f) {
    return f->stackBlock + f->stackSize;
}

// Whether n bytes at p lie in the frame's value stack.
bool InStack(const VMFrame* f, const uint8_t* p, size_t n) {
    return f->stackBlock != nullptr && p >= f->stackBlock && p + n <= StackEnd(f) && p + n >= p;
}

void WriteArgs(DebugWriter& w, const VMFrame* f, const uint8_t* args, int32_t argc) {
    if (argc < 0 || args == nullptr || !InStack(f, args, 16 * static_cast<size_t>(argc))) argc = 0;
    w.U32(static_cast<uint32_t>(argc));
    for (int32_t i = 0; i < argc; ++i) {
        const uint8_t* item = args + 16 * i;
        if (VM_ItemType(f, item) == VM_VARIABLE)
            Debug_WriteValue(w, reinterpret_cast<const ScriptValue*>(item));
        else
            Debug_WriteValue(w, nullptr);
    }
}

void WriteCallEntry(DebugWriter& w, const VMFrame* stackOf, const VMBuffer* code, int32_t offset, KKObjectBase* self,
                    KKObjectBase* other, const uint8_t* args, int32_t argc, KKObjectBase* locals) {
    w.U64(Debug_BufferHandle(code));
    w.U32(static_cast<uint32_t>(offset));
    w.U32(IdOf(self));
    w.U32(IdOf(other));
    WriteArgs(w, stackOf, args, argc);
    WriteObjectVariables(w, locals, true);
}

// The records of one run's open calls, newest first, at most 100.
void WriteRecords(DebugWriter& w, const VMFrame* f, uint32_t& count) {
    const VMCallRecord* r = f->base;
    for (int n = 0; n < 100 && r != nullptr; ++n) {
        if (!InStack(f, reinterpret_cast<const uint8_t*>(r), sizeof(VMCallRecord)) || r->savedBuffer == nullptr)
            return;
        const uint8_t* args = r->savedArgs >= 0 ? StackEnd(f) - r->savedArgs : nullptr;
        WriteCallEntry(w, f, r->savedBuffer, r->savedPc, r->savedSelf, r->savedOther, args, r->savedArgc,
                       r->savedLocals);
        ++count;
        r = r->savedBase >= 0 ? reinterpret_cast<const VMCallRecord*>(StackEnd(f) - r->savedBase) : nullptr;
    }
}

void WriteCallStack(DebugWriter& w, const VMFrame* current, bool on) {
    if (!on) {
        w.U32(0xFFFFFFFFu);
        return;
    }
    const int argc = Script_CurrentArgumentCount();
    const ScriptValue* args = Script_CurrentArguments();
    w.U32(static_cast<uint32_t>(args != nullptr && argc > 0 ? argc : 0));
    for (int i = 0; args != nullptr && i < argc; ++i)
        Debug_WriteValue(w, &args[i]);
    const size_t at = w.Mark();
    uint32_t count = 0;
    for (const VMFrame* f = current->caller; f != nullptr; f = f->caller) {
        WriteCallEntry(w, f, f->buffer, f->instrStart, f->self, f->other, reinterpret_cast<const uint8_t*>(f->args),
                       f->argc, f->locals);
        ++count;
    }
    for (const VMFrame* f = current; f != nullptr; f = f->caller)
        WriteRecords(w, f, count);
    w.Patch(at, count);
}

// The slots of each table, empty ones included: the debugger pages every
// index below them.
void WriteCounts(DebugWriter& w) {
    w.U32(static_cast<uint32_t>(DS_Lists().count));
    w.U32(static_cast<uint32_t>(DS_Stacks().count));
    w.U32(static_cast<uint32_t>(DS_Maps().count));
    w.U32(static_cast<uint32_t>(DS_Queues().count));
    w.U32(static_cast<uint32_t>(DS_Priorities().count));
    w.U32(static_cast<uint32_t>(DS_Grids().count));
}

// u32 38, the render states 1 to 35, the draw colour, the draw alpha
// (0 to 255) and the 3-D switch; u32 0 when not asked for.
void WriteRenderStateBlock(DebugWriter& w, bool include) {
    if (!include) {
        w.U32(0);
        return;
    }
    w.U32(38);
    std::vector<uint8_t> states;
    StateManager::WriteRenderStates(states);
    w.Put(states.data(), states.size());
    w.U32(Draw_GetPackedColour());
    w.U32(static_cast<uint32_t>(Draw_GetAlphaByte()));
    w.U32(GR_Get3DMode() ? 1u : 0u);
}

int32_t PageHeader(DebugWriter& w, int32_t total, int32_t& start) {
    w.U32(static_cast<uint32_t>(total));
    int32_t count = 0;
    if (start < 0) {
        start = 0;
        count = total <= 50 ? total : 0;
    } else {
        count = total - start;
        if (count > 50) count = 50;
        if (count < 0) count = 0;
    }
    w.U32(static_cast<uint32_t>(count));
    return count;
}

} // namespace

// --- the answers ----------------------------------------------------------------------------

void Debug_WriteStatus(DebugReader& in, DebugWriter& w) {
    DebugLink& link = Debug_Link();
    const uint32_t a = in.U32();
    const int32_t flags = in.S32();
    w.U32(link.paused ? 1 : 0);
    w.U32(a);
    if (g_GameData.version2Runtime) {
        w.U32(static_cast<uint32_t>(link.frameSamples.size()));
        for (float f : link.frameSamples)
            w.F32(f);
        w.S32(g_Frame.realFrameRate);
        link.frameSamples.clear();
    } else {
        // No sample since the last status averages to 0.
        const int32_t average =
            link.legacySampleCount > 0 ? static_cast<int32_t>(link.legacySampleSum / link.legacySampleCount) : 0;
        w.S32(average);
        link.legacySampleSum = 0;
        link.legacySampleCount = 0;
    }
    w.U32(MemoryFigure(w));
    w.U64(0);
    if (g_GameData.version2Runtime) {
        w.U16(static_cast<uint16_t>(link.messages.size()));
        for (const DebugMessage& m : link.messages) {
            w.U16(static_cast<uint16_t>(m.kind));
            w.String(m.text.c_str());
        }
        link.messages.clear();
        link.messagesOverflowed = false;
    }
    WriteOutputText(w);
    Profiler::SetEnabled((flags & 1) != 0);
    g_Frame.pacing = (flags & 2) == 0;
    std::vector<uint8_t> report;
    Profiler::SendFrameData(report);
    w.Put(report.data(), report.size());
}

void Debug_WriteInstances(DebugReader& in, DebugWriter& w) {
    const uint32_t n = in.U32();
    const size_t at = w.Mark();
    uint32_t written = 0;
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        const int32_t id = in.S32();
        if (in.bad) break;
        w.U32(static_cast<uint32_t>(id));
        CInstance* inst = id >= 0 ? Instance_IdTable().Find(id) : nullptr;
        w.U32(inst != nullptr ? 1 : 0);
        if (inst != nullptr) WriteInstanceRecord(w, inst);
        ++written;
    }
    w.Patch(at, written);
}

void Debug_WriteStructs(DebugReader& in, DebugWriter& w) {
    const uint32_t n = in.U32();
    const size_t at = w.Mark();
    uint32_t written = 0;
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        const uint64_t handle = in.U64();
        if (in.bad) break;
        w.U64(handle);
        KKObjectBase* o = Debug_HandleObject(handle);
        w.U32(o != nullptr ? 1 : 0);
        if (o != nullptr) WriteStructMembers(w, o);
        ++written;
    }
    w.Patch(at, written);
}

void Debug_WriteSurfaces(DebugWriter& w, bool include) {
    if (!include) {
        w.U32(0);
        return;
    }
    const int32_t textures = Texture_TableLength();
    w.S32(textures);
    if (textures <= 0) return;
    w.S32(Surface_Application().id);
    const std::vector<int32_t> ids = Surface_Ids();
    w.U32(static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids)
        w.U32(static_cast<uint32_t>(id));
}

void Debug_WriteState(DebugReader& in, DebugWriter& w) {
    DebugLink& link = Debug_Link();
    const int32_t flags = in.S32();
    w.U32(link.paused ? 1 : 0);
    if (!link.paused) {
        WriteGlobals(w, (flags & 8) != 0);
        WriteCounts(w);
        Debug_WriteInstanceList(w, (flags & 1) != 0);
        return;
    }
    w.U32(MemoryFigure(w));
    w.U64(0);
    if (const VMFrame* f = VM_CurrentFrame()) {
        w.U64(Debug_BufferHandle(f->buffer));
        w.U32(static_cast<uint32_t>(f->instrStart));
        if (g_GameHeader.objectModel) {
            ScriptValue self, other;
            self.kind = other.kind = VALUE_OBJECT;
            self.obj = f->self;
            other.obj = f->other;
            Debug_WriteValue(w, &self);
            Debug_WriteValue(w, &other);
            self.kind = other.kind = VALUE_UNDEFINED; // borrowed
        } else {
            w.U32(IdOf(f->self));
            w.U32(IdOf(f->other));
        }
        WriteObjectVariables(w, f->locals, (flags & 16) != 0);
        CInstance* self = AsInstance(f->self);
        if ((flags & 32) != 0 && self != nullptr) {
            w.U32(1);
            WriteInstanceRecord(w, self);
        } else {
            w.U32(0);
        }
        WriteCallStack(w, f, (flags & 64) != 0);
    } else {
        w.U64(~uint64_t{0});
    }
    WriteGlobals(w, (flags & 8) != 0);
    WriteOutputText(w);
    WriteCounts(w);
    Debug_WriteInstanceList(w, (flags & 1) != 0);
    WriteRenderStateBlock(w, (flags & 2) != 0);
    Debug_WriteSurfaces(w, (flags & 4) != 0);
    w.String(link.pendingError.c_str());
    link.pendingError.clear();
}

void Debug_WriteArrays(DebugReader& in, DebugWriter& w) {
    const uint32_t n = in.U32();
    const size_t at = w.Mark();
    uint32_t written = 0;
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        const uint64_t handle = in.U64();
        int32_t start = in.S32();
        if (in.bad) break;
        w.U64(handle);
        const ScriptArray* a = Debug_HandleArray(handle);
        const int32_t rows = a != nullptr && a->rows != nullptr ? a->rowCount : 0;
        w.U32(static_cast<uint32_t>(rows));
        int32_t count = 0;
        if (start < 0) {
            start = 0;
            count = rows <= 10 ? rows : 0;
        } else {
            count = rows - start;
            if (count > 10) count = 10;
            if (count < 0) count = 0;
        }
        w.U32(static_cast<uint32_t>(start));
        w.U32(static_cast<uint32_t>(count));
        for (int32_t r = start; r < start + count; ++r) {
            const ScriptArrayRow& row = a->rows[r];
            const int32_t length = row.elements != nullptr && row.count > 0 ? row.count : 0;
            w.U32(static_cast<uint32_t>(length));
            for (int32_t k = 0; k < length; ++k)
                Debug_WriteValue(w, &row.elements[k]);
        }
        ++written;
    }
    w.Patch(at, written);
}

void Debug_WriteDataStructures(DebugReader& in, DebugWriter& w) {
    const uint32_t n = in.U32();
    const size_t at = w.Mark();
    uint32_t written = 0;
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        const uint32_t kind = in.U32();
        const int32_t index = in.S32();
        int32_t start = in.S32();
        if (in.bad) break;
        ++written;
        w.U32(kind);
        w.U32(static_cast<uint32_t>(index));
        w.U32(static_cast<uint32_t>(start < 0 ? 0 : start));
        switch (kind) {
        case 0: {
            const CDS_List* list = DS_Lists().Get(index);
            if (list == nullptr) break;
            const int32_t count = PageHeader(w, list->Size(), start);
            for (int32_t k = 0; k < count; ++k)
                Debug_WriteValue(w, list->GetValue(start + k));
            continue;
        }
        case 1: {
            DsMutexGuard guard(DsMutex());
            const CDS_Map* map = DS_Maps().Get(index);
            if (map == nullptr) break;
            const int32_t total = map->Size();
            const int32_t count = PageHeader(w, total, start);
            int32_t seen = 0, sent = 0;
            map->ForEach([&](const DsMapEntry& e) {
                if (seen++ < start || sent >= count) return;
                Debug_WriteValue(w, &e.key);
                Debug_WriteValue(w, &e.value);
                ++sent;
            });
            for (; sent < count; ++sent)
                g_DebugConsole->Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", total, start, count);
            continue;
        }
        case 2: {
            const CDS_Stack* stack = DS_Stacks().Get(index);
            if (stack == nullptr) break;
            const int32_t total = stack->Size();
            const int32_t count = PageHeader(w, total, start);
            for (int32_t k = 0; k < count; ++k)
                Debug_WriteValue(w, stack->At(total - 1 - start - k));
            continue;
        }
        case 3: {
            const CDS_Queue* queue = DS_Queues().Get(index);
            if (queue == nullptr) break;
            const int32_t count = PageHeader(w, queue->Size(), start);
            for (int32_t k = 0; k < count; ++k)
                Debug_WriteValue(w, queue->Slot(queue->HeadIndex() + start + k));
            continue;
        }
        case 4: {
            const CDS_Priority* pq = DS_Priorities().Get(index);
            if (pq == nullptr) break;
            const int32_t count = PageHeader(w, pq->Size(), start);
            for (int32_t k = 0; k < count; ++k) {
                Debug_WriteValue(w, pq->ValueAt(start + k));
                const ScriptValue* p = pq->PriorityAt(start + k);
                w.F64(p != nullptr ? p->real : 0.0);
            }
            continue;
        }
        case 5: {
            const CDS_Grid* grid = DS_Grids().Get(index);
            if (grid == nullptr) break;
            const int32_t width = grid->Width();
            const int32_t height = grid->Height();
            w.U32(static_cast<uint32_t>(width));
            w.U32(static_cast<uint32_t>(height));
            int32_t columns = 1;
            if (start < 0) {
                start = 0;
                columns = static_cast<int64_t>(width) * height <= 400 ? width : 0;
            } else if (start >= width) {
                columns = 0; // nothing past the grid's last column
            }
            w.U32(static_cast<uint32_t>(columns));
            for (int32_t x = start; x < start + columns; ++x)
                for (int32_t y = 0; y < height; ++y)
                    Debug_WriteValue(w, grid->Cell(x, y));
            continue;
        }
        default:
            continue; // nothing more for other kinds
        }
        w.U32(0xFFFFFFFFu); // a missing structure
    }
    w.Patch(at, written);
}

void Debug_WriteBuffers(DebugReader& in, DebugWriter& w) {
    const int32_t n = in.S32();
    const size_t at = w.Mark();
    uint32_t written = 0;
    for (int32_t i = 0; i < n && !in.bad; ++i) {
        const int32_t index = in.S32();
        const uint32_t page = in.U32();
        if (in.bad) break;
        ++written;
        w.U32(static_cast<uint32_t>(index));
        Buffer_Standard* b = Buffer_Get(index);
        if (b == nullptr || b->Data() == in.bytes) {
            w.U32(0xFFFFFFFFu);
            continue;
        }
        const int32_t size = b->Size();
        w.U32(static_cast<uint32_t>(size));
        w.U32(static_cast<uint32_t>(b->Kind()));
        w.U32(static_cast<uint32_t>(b->Alignment()));
        w.U32(static_cast<uint32_t>(b->Tell()));
        int64_t offset = static_cast<int64_t>(page) * 1024;
        if (offset >= size) offset = size > 0 ? ((size - 1) / 1024) * 1024 : 0;
        int64_t count = size - offset;
        if (count > 1024) count = 1024;
        if (count < 0) count = 0;
        w.U32(static_cast<uint32_t>(offset));
        w.U32(static_cast<uint32_t>(count));
        w.Put(b->Data() + offset, static_cast<size_t>(count));
    }
    w.Patch(at, written);
}

namespace {

// A texture of the texture table, read back from the device.
void WriteTextureImage(DebugWriter& w, int32_t id) {
    const TextureEntry* entry = Texture_Exists(id) ? Texture_GetEntry(id) : nullptr;
    if (entry == nullptr || entry->object == nullptr || !GR_D3D_Device() || entry->width <= 0 ||
        entry->height <= 0) {
        w.S32(-1);
        return;
    }
    VertexBuilder_Flush();
    const int32_t width = entry->width, height = entry->height;
    const std::vector<uint8_t> pixels = GR_D3D_ReadTexturePixels(entry->object, 0, 0, width, height);
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        w.S32(-1);
        return;
    }
    w.S32(id);
    w.S32(-1);
    w.U32(static_cast<uint32_t>(width));
    w.U32(static_cast<uint32_t>(height));
    w.U32(static_cast<uint32_t>(pixels.size()));
    w.Put(pixels.data(), pixels.size());
}

} // namespace

void Debug_WriteImages(DebugReader& in, DebugWriter& w) {
    const int32_t n = in.S32();
    const size_t at = w.Mark();
    uint32_t written = 0;
    for (int32_t i = 0; i < n && !in.bad; ++i) {
        const int32_t id = in.S32();
        const uint32_t isTexture = in.U32();
        if (in.bad) break;
        ++written;
        if (isTexture != 0) {
            WriteTextureImage(w, id);
            continue;
        }
        if (!Surface_Exists(id)) {
            w.S32(-1);
            continue;
        }
        const int32_t width = Surface_GetWidth(id);
        const int32_t height = Surface_GetHeight(id);
        const std::vector<uint8_t> pixels = Surface_ReadPixelsOrNothing(id, 0, 0, width, height);
        if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) {
            w.S32(-1);
            continue;
        }
        w.S32(Surface_GetTexture(id));
        w.S32(id);
        w.U32(static_cast<uint32_t>(width));
        w.U32(static_cast<uint32_t>(height));
        w.U32(static_cast<uint32_t>(pixels.size()));
        w.Put(pixels.data(), pixels.size());
    }
    w.Patch(at, written);
}

void Debug_SetDataStructureElement(DebugReader& in, DebugWriter& w) {
    const uint32_t kind = in.U32();
    const int32_t index = in.S32();
    const int32_t position = in.S32();
    const int32_t row = in.S32();
    const uint32_t valueType = in.U32();
    ScriptValue value;
    if (valueType == 1)
        ScriptValue_SetString(&value, in.String().c_str());
    else
        ScriptValue_SetReal(&value, in.F64());
    if (in.bad) {
        ScriptValue_Free(&value);
        return;
    }
    ScriptValue* cell = nullptr;
    switch (kind) {
    case 0:
        if (CDS_List* list = DS_Lists().Get(index)) cell = list->GetValue(position);
        break;
    case 1: {
        DsMutexGuard guard(DsMutex());
        if (CDS_Map* map = DS_Maps().Get(index); map != nullptr && position >= 0 && position < map->Size()) {
            int32_t k = 0;
            map->ForEach([&](const DsMapEntry& e) {
                if (k++ == position) cell = const_cast<ScriptValue*>(&e.value);
            });
            if (cell != nullptr) *cell = value;
        }
        cell = cell != nullptr ? &value : nullptr; // already stored under the lock
        break;
    }
    case 2:
        if (CDS_Stack* stack = DS_Stacks().Get(index); stack != nullptr && position >= 0 && position < stack->Size())
            cell = stack->At(stack->Size() - 1 - position);
        break;
    case 3:
        if (CDS_Queue* queue = DS_Queues().Get(index); queue != nullptr && position >= 0 && position < queue->Size())
            cell = queue->Slot(queue->HeadIndex() + position);
        break;
    case 4:
        if (CDS_Priority* pq = DS_Priorities().Get(index)) cell = pq->ValueAt(position);
        break;
    case 5:
        if (CDS_Grid* grid = DS_Grids().Get(index); grid != nullptr && grid->Contains(position, row))
            cell = grid->Cell(position, row);
        break;
    default:
        break;
    }
    if (cell != nullptr && cell != &value) *cell = value;
    ScriptValue_Free(&value);
    w.U32(cell != nullptr ? 1 : 0);
    // The old value may have been the last reference to something a handle
    // named.
    Debug_HandlesNewRound();
}
