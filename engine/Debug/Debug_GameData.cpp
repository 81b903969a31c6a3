// The debugger link's description of the game: the game-structure packet
// (code, objects, scripts, names, rooms, timelines), the debug-information
// packet, the record of global names already sent, and the shared value
// encodings with the handle table behind them.
//
// Must stay true: code is named by the handle of the first code index that
// holds its bytecode buffer, so every location the debugger builds from this
// packet resolves back to the same buffer; a handle from the table is
// followed only in the round that handed it out.
#include "engine/Debug/Debug_GameData.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/IO/GameData_Code.h"
#include "engine/IO/LoadGame.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Script/Script_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// --- handles ----------------------------------------------------------------------

// Handles carry bit 63, so they never meet a code handle ((index + 1) << 32
// with index below 2^31); the kind sits in bits 56 to 62.
struct HandleEntry {
    // Not owned, and it may point at freed memory once game code has run. Nothing may dereference
    // it before Followed has checked kind and round.
    const void* target;
    uint32_t kind;
    // The round in which the handle was last given out. Debug_HandleOf renews it when the same
    // target is written again, so a handle can outlive its first round.
    uint32_t round;
};

// The two maps mirror each other: an entry in one has its partner in the other, so additions and
// removals must touch both. Entries that go stale stay in place until their address is reused for
// another kind or the table is reset.
struct HandleTable {
    std::unordered_map<uint64_t, HandleEntry> byHandle;
    std::unordered_map<const void*, uint64_t> byTarget;
    uint64_t next = 1;
    uint32_t round = 1;
};

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

// Returns null for an unknown handle, one of another kind, or one from an earlier round. The
// stored address is handed back without being read, so a stale entry cannot cause an access to a
// dead object here.
void* Followed(uint64_t handle, uint32_t kind) {
    HandleTable& t = Handles();
    auto it = t.byHandle.find(handle);
    if (it == t.byHandle.end() || it->second.kind != kind || it->second.round != t.round) return nullptr;
    return const_cast<void*>(it->second.target);
}

// One byte per global index, nonzero once the name has been sent. The contents count only while
// g_marksMade is set.
std::vector<uint8_t> g_sentMarks;
bool g_marksMade = false;

} // namespace

// Gives a target the same handle for as long as its address keeps its kind, so the debugger can
// recognise a thing across replies. Null gives 0, which no table handle can equal because bit 63
// is set in those.
uint64_t Debug_HandleOf(DebugHandleKind kind, const void* target) {
    if (target == nullptr) return 0;
    HandleTable& t = Handles();
    auto found = t.byTarget.find(target);
    if (found != t.byTarget.end()) {
        HandleEntry& e = t.byHandle[found->second];
        if (e.kind == kind) {
            // Writing the target again is what revives a handle from an older round; without this
            // the debugger would receive a number that Followed refuses.
            e.round = t.round;
            return found->second;
        }
        // The address now holds another kind of thing: it gets a new handle.
        t.byHandle.erase(found->second);
        // This erase comes second because it ends the iterator that supplied the key for the erase
        // above.
        t.byTarget.erase(found);
    }
    // With kind 1 and next at 5 this gives 0x8100000000000005. The counter fills the low 56 bits
    // and moves on with each new handle, so a replaced handle's number is not given out again
    // before a reset.
    const uint64_t handle = (uint64_t{1} << 63) | (static_cast<uint64_t>(kind) << 56) | t.next++;
    t.byHandle[handle] = HandleEntry{target, kind, t.round};
    t.byTarget[target] = handle;
    return handle;
}

KKObjectBase* Debug_HandleObject(uint64_t handle) {
    return static_cast<KKObjectBase*>(Followed(handle, DEBUG_HANDLE_OBJECT));
}

ScriptArray* Debug_HandleArray(uint64_t handle) {
    return static_cast<ScriptArray*>(Followed(handle, DEBUG_HANDLE_ARRAY));
}

// Makes the handles given out so far unusable by moving the round on, without walking the table.
// Call it whenever game code may have freed objects or arrays, as Evaluate does after running a
// blob. When the counter wraps to 0 it goes on to 1.
void Debug_HandlesNewRound() {
    if (++Handles().round == 0) Handles().round = 1;
}

// The sent-name marks go too: a debugger that connects later holds none of
// the names an earlier one was sent, so a dump carries each name to it.
void Debug_HandlesReset() {
    HandleTable& t = Handles();
    t.byHandle.clear();
    t.byTarget.clear();
    t.next = 1;
    // The round moves on rather than back to its starting value; only the handle numbering starts
    // over.
    Debug_HandlesNewRound();
    g_sentMarks.clear();
    g_marksMade = false;
}

// --- shared encodings --------------------------------------------------------------

void Debug_WriteU64Pair(DebugWriter& w, uint32_t low, uint32_t high) {
    w.U32(low);
    w.U32(high);
}

// Writes the kind word and then a payload whose size depends on the kind, so a reader must take
// the kind first. Kinds without a case below send the kind word alone. Arrays, pointers and
// objects share the tail, which sends a handle instead of the contents.
void Debug_WriteValue(DebugWriter& w, const ScriptValue* v) {
    if (v == nullptr) {
        w.U32(VALUE_UNDEFINED);
        return;
    }
    // The kind goes out with its top four bits intact, while the switch below masks them off, so a
    // flagged value still gets the payload of its base kind.
    w.U32(v->kind);
    uint64_t handle = 0;
    switch (v->kind & 0x0FFFFFFF) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // A bool keeps its value in the real field, so both kinds travel as a 64-bit real.
        w.F64(v->real);
        return;
    case VALUE_STRING:
        w.String(v->str != nullptr ? v->str->text : nullptr);
        return;
    case VALUE_ARRAY:
        handle = Debug_HandleOf(DEBUG_HANDLE_ARRAY, v->arr);
        break;
    case VALUE_PTR:
        // Debug_HandleObject and Debug_HandleArray both refuse this kind, so the handle lets the
        // debugger tell pointers apart but does not open them.
        handle = Debug_HandleOf(DEBUG_HANDLE_POINTER, v->ptr);
        break;
    case VALUE_OBJECT:
        handle = Debug_HandleOf(DEBUG_HANDLE_OBJECT, v->obj);
        break;
    case VALUE_INT32:
        w.S32(v->i32);
        return;
    case VALUE_INT64:
        w.U64(static_cast<uint64_t>(v->i64));
        return;
    default:
        return;
    }
    Debug_WriteU64Pair(w, static_cast<uint32_t>(handle), static_cast<uint32_t>(handle >> 32));
}

// Writes an id and an object index for each instance on the room's depth list, with the count
// filled in afterwards because the list is counted while it is walked. With no current room the
// count is 0; without include, no entries follow the reserved word.
void Debug_WriteInstanceList(DebugWriter& w, bool include) {
    const size_t at = w.Mark();
    if (!include) return;
    uint32_t count = 0;
    if (CRoomData* room = Run_Room())
        for (CInstance* i = room->instances.first; i != nullptr; i = i->depthNext) {
            w.U32(static_cast<uint32_t>(i->id));
            w.U32(static_cast<uint32_t>(i->objectIndex));
            ++count;
        }
    w.Patch(at, count);
}

// --- names sent ----------------------------------------------------------------------

bool Debug_MarkSent(int32_t index) {
    // These cases answer true without recording anything, so the name travels every time. The
    // negative test also has to come before the casts below, which would turn -1 into a huge
    // index.
    if (index > 99999 || !g_marksMade || index < 0) return true;
    // Globals can be added after the packet was sent, so the record grows on demand. Index 500
    // beyond the end makes it 564 bytes long, which spares a resize for the next 63 indices.
    if (static_cast<size_t>(index) >= g_sentMarks.size()) g_sentMarks.resize(static_cast<size_t>(index) + 64, 0);
    if (g_sentMarks[static_cast<size_t>(index)] != 0) return false;
    g_sentMarks[static_cast<size_t>(index)] = 1;
    return true;
}

// --- the game-structure packet ----------------------------------------------------------

uint64_t Debug_BufferHandle(const VMBuffer* buffer) {
    if (buffer == nullptr) return 0;
    for (int32_t i = 0, n = VMCode_Count(); i < n; ++i) {
        const VMCodeEntry* e = VMCode_Get(i);
        if (e != nullptr && e->buffer == buffer) return Debug_CodeHandle(i);
    }
    return 0;
}

namespace {

constexpr uint32_t kTagVersion = 0x5645525F;  // VER_
constexpr uint32_t kTagCode = 0x434F4445;     // CODE
constexpr uint32_t kTagObjects = 0x4F424A5F;  // OBJ_
constexpr uint32_t kTagScripts = 0x53435254;  // SCRT
constexpr uint32_t kTagNames = 0x46554E43;    // FUNC
constexpr uint32_t kTagRooms = 0x43434F44;    // CCOD
constexpr uint32_t kTagTimeLines = 0x544D4C4E; // TMLN

// Each buffer's handle, worked out once per packet.
struct BufferHandles {
    std::unordered_map<const VMBuffer*, uint64_t> map;
    BufferHandles() {
        // Counting down lets a later write replace an earlier one: if indices 3 and 7 share a
        // buffer, 7 is stored first and 3 then overwrites it.
        for (int32_t i = VMCode_Count() - 1; i >= 0; --i)
            if (const VMCodeEntry* e = VMCode_Get(i); e != nullptr && e->buffer != nullptr)
                map[e->buffer] = Debug_CodeHandle(i); // the lowest index wins
    }
    // Gives 0 for a buffer that no code index holds, and for null, since null buffers are never
    // put in the map.
    uint64_t Of(const VMBuffer* b) const {
        auto it = map.find(b);
        return it != map.end() ? it->second : 0;
    }
    uint64_t OfCode(const CCode* code) const { return code != nullptr ? Of(code->bytecode) : 0; }
};

// Collects the distinct codes first, because their number is written ahead of them. For an index
// that occurs more than once, the first record in the code list supplies the name and bytecode;
// records with a negative index are left out.
void WriteCodeSection(DebugWriter& w) {
    // One entry per code index: records made for the same index (each event
    // binding makes one) share their bytecode.
    std::vector<const CCode*> entries;
    std::vector<int32_t> seen;
    for (const CCode* c = Code_List(); c != nullptr; c = c->link) {
        if (c->index < 0 || std::find(seen.begin(), seen.end(), c->index) != seen.end()) continue;
        seen.push_back(c->index);
        entries.push_back(c);
    }
    w.U32(static_cast<uint32_t>(entries.size()));
    for (const CCode* c : entries) {
        w.U32(static_cast<uint32_t>(c->index));
        w.String(c->name);
        if (c->bytecode != nullptr && c->entryOffset == 0)
            Debug_WriteCodeBytes(w, c->bytecode->code, c->bytecode->length);
        else
            w.U32(0); // shared bytecode, or code bound to a compiled function
    }
    g_DebugConsole->Output("%d code buffers added (%d)\n", static_cast<int32_t>(entries.size()),
                           static_cast<int32_t>(w.out.size()));
}

// Empty object slots are skipped, so the count is patched in at the end and each entry carries its
// own index. Each object is followed by 15 event lists, one per type from 0 to 14, and a list is
// present even when its count is 0.
void WriteObjectSection(DebugWriter& w, const BufferHandles& handles) {
    const size_t at = w.Mark();
    uint32_t written = 0;
    for (int32_t index = 0, n = Objects_Count(); index < n; ++index) {
        const CObjectDef* o = Object_Find(index);
        if (o == nullptr) continue;
        w.U32(static_cast<uint32_t>(o->index));
        w.U32(o->flags & (OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_PERSISTENT));
        w.U32(static_cast<uint32_t>(o->sprite_index));
        w.U32(static_cast<uint32_t>(o->mask_index));
        w.U32(static_cast<uint32_t>(o->depth));
        w.U32(static_cast<uint32_t>(o->parent_index));
        w.String(o->name);
        // Every handler of the object's event table (its own, inherited and
        // collision-linked ones), by type, in the table's order.
        std::vector<std::pair<int64_t, const CObjectEvent*>> table;
        if (o->events != nullptr)
            for (int32_t i = 0; i < o->events->capacity; ++i) {
                const auto& e = o->events->entries[i];
                // A zero hash marks an unused slot of the event table, whose key and value mean
                // nothing.
                if (e.hash != 0) table.push_back({e.key, e.value});
            }
        for (int32_t type = 0; type < 15; ++type) {
            const size_t countAt = w.Mark();
            uint32_t count = 0;
            for (const auto& [key, handler] : table) {
                if (Event_KeyType(key) != type) continue;
                const CCode* code = handler != nullptr ? handler->code : nullptr;
                w.U32(static_cast<uint32_t>(Event_KeySubtype(key)));
                // An event without code is still listed, with index -1, handle 0 and no name, so
                // the count matches the handlers found.
                w.U32(static_cast<uint32_t>(code != nullptr ? code->index : -1));
                const uint64_t h = handles.OfCode(code);
                Debug_WriteU64Pair(w, static_cast<uint32_t>(h), static_cast<uint32_t>(h >> 32));
                w.String(code != nullptr ? code->name : nullptr);
                ++count;
            }
            w.Patch(countAt, count);
        }
        ++written;
    }
    w.Patch(at, written);
}

void WriteScriptSection(DebugWriter& w, const BufferHandles& handles) {
    const int32_t n = Script_Count();
    w.U32(static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const CScript* s = Script_Get(i);
        const int32_t codeIndex = s != nullptr ? s->CodeIndex() : -1;
        w.U32(static_cast<uint32_t>(codeIndex));
        // A script without code gets no handles, so the length of an entry depends on the sign of
        // the index just written.
        if (codeIndex >= 0) {
            const VMCodeEntry* e = VMCode_Get(codeIndex);
            const uint64_t h = e != nullptr ? handles.Of(e->buffer) : 0;
            w.U64(h);
            // The low 32 bits of a code handle are zero, which leaves room for the entry offset.
            // Code index 4 at offset 0x20 gives 0x0000000500000020. The test on h also guards e,
            // since h is 0 whenever e is null.
            w.U64(h != 0 ? h + static_cast<uint32_t>(e->entryOffset) : 0);
        }
        w.String(s != nullptr ? s->Name() : nullptr);
    }
}

// Writes the name tables in a fixed order: built-in functions, globals, instance variables, then
// locals by unit. The built-in variables and the string table are added only for a runtime that is
// not version 2.
void WriteNameSection(DebugWriter& w) {
    const bool legacy = !g_GameData.version2Runtime;
    const int32_t builtins = Builtin_Count();
    w.U32(static_cast<uint32_t>(builtins));
    for (int32_t i = 0; i < builtins; ++i)
        w.String(Builtin_Entry(i)->name);
    if (legacy) {
        int32_t named = 0;
        for (int32_t i = 0; i < g_BuiltinVarCount; ++i)
            named += g_BuiltinVars[i].name != nullptr;
        w.U32(static_cast<uint32_t>(named));
        for (int32_t i = 0; i < named; ++i)
            w.String(g_BuiltinVars[i].name);
    }
    // Globals, and a fresh record of which names this packet carried.
    size_t at = w.Mark();
    uint32_t count = 0;
    const int32_t globals = VarName_GlobalCount();
    g_sentMarks.assign(static_cast<size_t>(globals > 0 ? globals : 0), 0);
    // Must be set before the loop below, since Debug_MarkSent records nothing while it is false
    // and the names would then be sent again with their values.
    g_marksMade = true;
    for (int32_t i = 0; i < globals; ++i)
        if (const char* name = VarName_GlobalNameAt(i)) {
            w.S32(i);
            w.String(name);
            Debug_MarkSent(i);
            ++count;
        }
    w.Patch(at, count);
    at = w.Mark();
    count = 0;
    for (int32_t i = 0, n = VarName_InstanceCount(); i < n; ++i)
        if (const char* name = VarName_InstanceNameAt(i)) {
            w.S32(kUserVarBase + i);
            w.String(name);
            ++count;
        }
    w.Patch(at, count);
    const int32_t units = VarName_LocalUnitCount();
    w.U32(static_cast<uint32_t>(units));
    for (int32_t u = 0; u < units; ++u) {
        w.String(VarName_LocalUnitName(u));
        const int32_t locals = VarName_LocalUnitSize(u);
        w.U32(static_cast<uint32_t>(locals));
        for (int32_t i = 0; i < locals; ++i) {
            // Numbering restarts at 200000 for each unit, so a local's id identifies it only
            // together with its unit.
            w.S32(200000 + i);
            w.String(VarName_LocalName(u, i));
        }
    }
    if (legacy) {
        const uint64_t h = Debug_HandleOf(DEBUG_HANDLE_POINTER, &g_CodeTables);
        w.U64(h);
        w.U32(g_CodeTables.stringCount);
        for (uint32_t i = 0; i < g_CodeTables.stringCount; ++i)
            w.String(Strings_Get(i));
    }
}

// The k-th name of the debug-information file's list of instance creation
// codes: u32 count, then one u32 offset of a zero-terminated name per code.
const char* InstanceCodeName(uint32_t k) {
    const std::vector<uint8_t>& image = g_GameData.debugImage;
    const uint64_t list = g_GameData.debugInstances;
    if (list == 0 || list + 4 > image.size()) return nullptr;
    uint32_t count = 0;
    std::memcpy(&count, image.data() + list, 4);
    // With the list at 100 and k = 2, the offset is read from bytes 112 to 115, so the image must
    // hold at least 116 bytes. The sums are 64-bit, so a large k cannot wrap past the test.
    if (k >= count || list + 4 + 4 * (uint64_t{k} + 1) > image.size()) return nullptr;
    uint32_t offset = 0;
    std::memcpy(&offset, image.data() + list + 4 + 4 * uint64_t{k}, 4);
    if (offset == 0 || offset >= image.size()) return nullptr;
    const char* text = reinterpret_cast<const char*>(image.data() + offset);
    const size_t n = strnlen(text, image.size() - offset);
    if (n == image.size() - offset || n == 0) return nullptr; // unterminated or empty
    return text;
}

void WriteRoomSection(DebugWriter& w, const BufferHandles& handles) {
    const int32_t rooms = Rooms_Count();
    w.U32(static_cast<uint32_t>(rooms));
    // Runs on across all rooms and advances once per written entry, so names pair with codes by
    // order alone. Changing which entries are skipped below would shift every later name.
    uint32_t k = 0;
    for (int32_t r = 0; r < rooms; ++r) {
        const CRoomData* room = Room_Resource(r);
        w.String(room != nullptr && !room->name.empty() ? room->name.c_str() : nullptr);
        const CCode* roomCode = room != nullptr ? room->creation_code.get() : nullptr;
        if (roomCode != nullptr) {
            w.U32(static_cast<uint32_t>(roomCode->index));
            w.U64(handles.OfCode(roomCode));
        } else {
            // No handle follows in this case, so a reader must test the index before it reads on.
            w.U32(0xFFFFFFFFu);
        }
        const size_t at = w.Mark();
        uint32_t count = 0;
        if (room != nullptr && room->instance_table != nullptr)
            for (const RoomInstanceEntry& e : *room->instance_table) {
                if (e.id < 0) continue;
                // creationCode is a position in the code table, while the packet carries the index
                // stored in the code record found there.
                const CCode* code = e.creationCode >= 0 ? CodeTable_Get(e.creationCode) : nullptr;
                if (code == nullptr || code->index == -1) continue;
                w.U32(static_cast<uint32_t>(code->index));
                w.U64(handles.OfCode(code));
                w.String(InstanceCodeName(k++));
                w.U32(static_cast<uint32_t>(e.id));
                ++count;
            }
        w.Patch(at, count);
    }
}

void WriteTimeLineSection(DebugWriter& w, const BufferHandles& handles) {
    const int32_t n = TimeLine_Count();
    w.U32(static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const CTimeLine* t = TimeLine_Exists(i) ? TimeLine_Record(i) : nullptr;
        w.String(t != nullptr ? TimeLine_GetName(i) : nullptr);
        const int32_t moments = t != nullptr ? t->GetCount() : 0;
        w.U32(static_cast<uint32_t>(moments));
        for (int32_t m = 0; m < moments; ++m) {
            // Even handler entries are event records; odd ones name a script.
            const uintptr_t entry = t->GetEvent(m);
            const CCode* code = nullptr;
            // The low bit must be tested before the cast: an odd entry is not an address, and
            // following it would read arbitrary memory. Script moments therefore go out with index
            // -1 and handle 0.
            if (entry != 0 && (entry & 1) == 0) code = reinterpret_cast<const CObjectEvent*>(entry)->code;
            w.U32(static_cast<uint32_t>(t->GetMomentTime(m)));
            w.U32(static_cast<uint32_t>(code != nullptr ? code->index : -1));
            w.U64(handles.OfCode(code));
        }
    }
}

// Overwrites the second word with the size of the whole packet, header included. The caller must
// already have written the magic and a placeholder word, and must append nothing afterwards.
void Send(DebugConnection& connection, std::vector<uint8_t>& reply) {
    const uint32_t length = static_cast<uint32_t>(reply.size());
    std::memcpy(reply.data() + 4, &length, 4);
    connection.Send(reply.data(), static_cast<int32_t>(reply.size()));
}

} // namespace

void Debug_WriteCodeBytes(DebugWriter& w, const uint8_t* bytes, int32_t length) {
    // Null bytes or a negative length become an empty block, so the count written never promises
    // bytes that do not follow.
    if (bytes == nullptr || length < 0) length = 0;
    w.U32(static_cast<uint32_t>(length));
    w.Put(bytes, static_cast<size_t>(length));
    // The count above excludes this padding: a length of 6 is followed by 6 bytes and 2 zeros.
    for (int32_t i = length; i % 4 != 0; ++i)
        w.U8(0);
}

// Builds the packet in the caller's buffer, dropping what it held. Sending it also restarts the
// record of sent global names, so later replies may leave out the names carried here.
void Debug_SendGameStructure(DebugConnection& connection, std::vector<uint8_t>& reply) {
    reply.clear();
    DebugWriter w{reply};
    w.U32(kDebugPacketMagic);
    w.U32(0);
    w.U32(2);
    // Built once and shared by the sections below, so their handles agree; looking up each buffer
    // with Debug_BufferHandle would scan the code table every time.
    const BufferHandles handles;
    w.U32(kTagVersion);
    w.U32(9);
    w.U32(0); // os_type: the runner reports the Windows kind
    w.U32(kTagCode);
    WriteCodeSection(w);
    w.U32(kTagObjects);
    WriteObjectSection(w, handles);
    w.U32(kTagScripts);
    WriteScriptSection(w, handles);
    w.U32(kTagNames);
    WriteNameSection(w);
    w.U32(kTagRooms);
    WriteRoomSection(w, handles);
    w.U32(kTagTimeLines);
    WriteTimeLineSection(w, handles);
    g_DebugConsole->Output("Debug_SendGameStructure: packet size %d\n", static_cast<int32_t>(reply.size()));
    Send(connection, reply);
}

// Sends the debug image unchanged right after the magic and the length, with no command word
// between them. Without an image a single zero word takes its place, which makes a packet of 12
// bytes.
void Debug_SendKKDebug(DebugConnection& connection, std::vector<uint8_t>& reply) {
    reply.clear();
    DebugWriter w{reply};
    w.U32(kDebugPacketMagic);
    w.U32(0);
    if (g_GameData.debugImage.empty())
        w.U32(0);
    else
        w.Put(g_GameData.debugImage.data(), g_GameData.debugImage.size());
    g_DebugConsole->Output("Debug_SendKKDebug: packet size %d\n", static_cast<int32_t>(reply.size()));
    Send(connection, reply);
}
