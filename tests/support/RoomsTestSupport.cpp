// Image writer, recording event functions and the fixture of the room tests
// (see RoomsTestSupport.h).
#include "support/RoomsTestSupport.h"

#include <cstring>
#include <utility>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_World.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Runner/Frame.h"
#include "engine/Variable/Variable_Table.h"
#include "support/ObjectsTestSupport.h"

namespace roomstest {

// Shifts out the low byte first, so the image is the same whatever the byte order of the host:
// 0x112233 becomes 33 22 11 00. The answer is the offset of the first byte, which callers keep as
// the pointer to the record they have just begun.
uint32_t ImageWriter::U32(uint32_t v) {
    const uint32_t at = Here();
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return at;
}

// Copies the bit pattern instead of converting the value: 0.5f is written as 0x3F000000, where a
// cast to an integer would give 0.
uint32_t ImageWriter::F32(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return U32(u);
}

// The terminating zero is the only end mark; no length goes before the text and no padding after
// it, so the next record may start at an unaligned offset.
uint32_t ImageWriter::Text(const std::string& text) {
    const uint32_t at = Here();
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return at;
}

// Overwrites four bytes that are already written and never grows the image, so `at + 3` must lie
// inside it.
void ImageWriter::Patch(uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An empty vector still writes a count of 0 and answers a non-zero offset, so an empty list
// differs from an absent one.
uint32_t ImageWriter::List(const std::vector<uint32_t>& offsets) {
    const uint32_t at = U32(static_cast<uint32_t>(offsets.size()));
    for (uint32_t o : offsets)
        U32(o);
    return at;
}

uint32_t WriteObjectEntry(ImageWriter& w, const ObjectSpec& spec, int32_t formatVersion) {
    // Records the entry points at come first; the entry itself is contiguous.
    const uint32_t name = w.Text(spec.name);
    std::vector<uint32_t> typeLists(15, 0);
    // One pass for each type keeps the events of a type in the order of the spec. An event whose
    // type lies outside 0 to 14 matches no pass and is not written.
    for (int32_t type = 0; type < 15; ++type) {
        std::vector<uint32_t> entries;
        for (const EventSpec& e : spec.events) {
            if (e.type != type) continue;
            uint32_t action = 0;
            // With a negative code id `action` stays 0, which no real record can have because the
            // image begins with eight filler bytes. The event then gets an action count of 0 and
            // no offset.
            if (e.codeId >= 0) {
                action = w.Here();
                // Eight zero words put the code id at byte 32 of the action record.
                for (int k = 0; k < 8; ++k)
                    w.U32(0);
                w.I32(e.codeId);
            }
            const uint32_t entry = w.I32(e.subtype);
            w.U32(action != 0 ? 1 : 0);
            if (action != 0) w.U32(action);
            entries.push_back(entry);
        }
        // A type without events keeps offset 0 instead of pointing to an empty list.
        if (!entries.empty()) typeLists[static_cast<size_t>(type)] = w.List(entries);
    }
    const uint32_t at = w.U32(name);
    w.I32(spec.sprite);
    w.U32(spec.visible ? 1 : 0);
    w.U32(spec.solid ? 1 : 0);
    w.I32(spec.depth);
    w.U32(spec.persistent ? 1 : 0);
    w.I32(spec.parent);
    w.I32(spec.mask);
    // Version 6 adds the physics block and version 9 three more words inside it. Those words stand
    // between the point count and the points, so the count can't be written together with its
    // pairs.
    if (formatVersion >= 6) {
        w.U32(spec.physics ? 1 : 0);
        w.U32(0);
        w.I32(1);
        w.F32(0.5f);
        w.F32(0.1f);
        w.I32(0);
        w.F32(0.1f);
        w.F32(0.1f);
        w.U32(static_cast<uint32_t>(spec.points.size()));
        if (formatVersion >= 9) {
            w.F32(spec.friction);
            w.U32(1);
            w.U32(0);
        }
        for (const auto& p : spec.points) {
            w.F32(p.first);
            w.F32(p.second);
        }
    }
    // This count must equal the size of `typeLists`, whose offsets follow it.
    w.U32(15);
    for (uint32_t list : typeLists)
        w.U32(list);
    return at;
}

// The entries are written before the payload, so the span covers just the count and the offsets:
// two objects give a length of 4 + 2 * 4 = 12. A null spec still takes its place in the list,
// which keeps the index of later objects equal to their position.
ChunkSpan WriteObjectChunk(ImageWriter& w, const std::vector<const ObjectSpec*>& objects,
                           int32_t formatVersion) {
    std::vector<uint32_t> offsets;
    for (const ObjectSpec* spec : objects)
        offsets.push_back(spec != nullptr ? WriteObjectEntry(w, *spec, formatVersion) : 0);
    const uint32_t payload = w.List(offsets);
    return ChunkSpan{payload, w.Here() - payload};
}

uint32_t WriteRoomEntry(ImageWriter& w, const RoomSpec& spec) {
    const uint32_t name = w.Text(spec.name);
    const uint32_t caption = spec.caption.empty() ? 0 : w.Text(spec.caption);
    std::vector<uint32_t> backgrounds, views, instances, tiles;
    for (int32_t i = 0; i < spec.backgroundCount; ++i) {
        backgrounds.push_back(w.Here());
        // Record 0 alone starts with 1 and has 3 as its third word. The fourth and fifth words
        // grow with the index, so record 2 holds 20 and 40 there.
        const int32_t f[10] = {i == 0, 0, i == 0 ? 3 : -1, 10 * i, 20 * i, 1, 0, 2, -1, 0};
        for (int32_t v : f)
            w.I32(v);
    }
    for (int32_t i = 0; i < spec.viewCount; ++i) {
        views.push_back(w.Here());
        const int32_t f[14] = {i == 0, 5, 6, 320, 240, 0, 0, 640, 480, 32, 32, -1, -1, -1};
        for (int32_t v : f)
            w.I32(v);
    }
    for (const PlacedSpec& p : spec.instances) {
        // Writing x also yields the offset of the record, so x has to stay the first of its twelve
        // words.
        instances.push_back(w.I32(p.x));
        w.I32(p.y);
        w.I32(p.object);
        w.I32(p.id);
        w.I32(p.creationCode);
        w.F32(p.xscale);
        w.F32(p.yscale);
        w.F32(p.imageSpeed);
        w.I32(p.imageIndex);
        w.U32(p.colour);
        w.F32(p.angle);
        w.I32(p.preCreateCode);
    }
    for (const TileSpec& t : spec.tiles) {
        tiles.push_back(w.I32(t.x));
        const int32_t f[8] = {t.y, t.background, t.left, t.top, t.width, t.height, t.depth, t.id};
        for (int32_t v : f)
            w.I32(v);
        w.F32(t.xscale);
        w.F32(t.yscale);
        w.U32(t.colour);
    }
    // The lists go out before the entry because each one is appended where the image ends; written
    // later, they would land between the fields of the entry.
    const uint32_t backgroundList = w.List(backgrounds);
    const uint32_t viewList = w.List(views);
    const uint32_t instanceList = w.List(instances);
    const uint32_t tileList = w.List(tiles);
    const uint32_t layerList = w.List({});
    const uint32_t at = w.U32(name);
    w.U32(caption);
    w.I32(spec.width);
    w.I32(spec.height);
    w.I32(spec.speed);
    w.U32(spec.persistent ? 1 : 0);
    w.I32(spec.colour);
    w.U32(spec.showColour ? 1 : 0);
    w.I32(spec.creationCode);
    w.U32(spec.flags);
    w.U32(backgroundList);
    w.U32(viewList);
    w.U32(instanceList);
    w.U32(tileList);
    w.U32(spec.physics ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        w.U32(0);
    w.F32(spec.gravityX);
    w.F32(spec.gravityY);
    w.F32(spec.scale);
    w.U32(layerList);
    return at;
}

ChunkSpan WriteRoomChunk(ImageWriter& w, const std::vector<const RoomSpec*>& rooms) {
    std::vector<uint32_t> offsets;
    for (const RoomSpec* spec : rooms)
        offsets.push_back(spec != nullptr ? WriteRoomEntry(w, *spec) : 0);
    const uint32_t payload = w.List(offsets);
    return ChunkSpan{payload, w.Here() - payload};
}

// --- recording event functions -----------------------------------------------------

std::vector<Call>& Calls() {
    // Lives as long as the process, not the fixture, so SetUp has to empty it for each test.
    static std::vector<Call> calls;
    return calls;
}

std::map<int32_t, std::function<void(CInstance*, CInstance*)>>& Bodies() {
    static std::map<int32_t, std::function<void(CInstance*, CInstance*)>> bodies;
    return bodies;
}

namespace {

// The signature carries no code id, so each id has its own instantiation and N tells them apart. A
// null instance is recorded as -4. The call is recorded before the body runs, so events raised by
// the body come later in the list.
template <int N> void Record(CInstance* self, CInstance* other) {
    Calls().push_back(Call{N, self != nullptr ? self->id : -4, other != nullptr ? other->id : -4,
                           Event_CurrentObject(), Event_CurrentType(), Event_CurrentSubtype(),
                           Event_NestingDepth()});
    auto it = Bodies().find(N);
    if (it != Bodies().end()) {
        auto body = it->second; // the body may replace itself
        body(self, other);
    }
}

// Expands the indices into one entry for each code id, with Record<I> at position I, so running
// code 5 records a 5.
template <size_t... I> std::vector<CompiledFunction> MakeTable(std::index_sequence<I...>) {
    return {CompiledFunction{"vsl_Object_test_Event_0",
                             reinterpret_cast<void*>(&Record<static_cast<int>(I)>)}...};
}

std::vector<CompiledFunction>& Table() {
    // Built once and never resized, so the pointer that SetUp takes from `data()` stays valid.
    static std::vector<CompiledFunction> table = MakeTable(std::make_index_sequence<kCodeCount>{});
    return table;
}

VarCell* g_noVariables[] = {nullptr};
BuiltinCell* g_noBuiltins[] = {nullptr};
CompiledCodeInfo g_info;
DummyConsole g_silent;

} // namespace

void RoomsTest::SetUp() {
    ObjectsTest_ResetRuntime();
    RoomWorld_Install();
    VarName_Free();
    VarName_SetFormatVersion(17);
    VarName_InstallForObjects();
    BuiltinVar_Clear();
    BuiltinVar_Init();
    Builtin_Clear();
    g_CompiledCodeMode = true;
    GC_Load(false, 32, 32);
    g_info = CompiledCodeInfo{0, 0, kCodeCount, g_noVariables, g_noBuiltins, Table().data(), nullptr};
    CompiledCode_SetInfo(&g_info);
    Calls().clear();
    Bodies().clear();
    g_PendingRoom = ROOM_NONE;
    Error_Reset();
    Error_Switches().headless = true;
    Error_Hooks().console = &g_silent;
    Objects_Init();
    // The fixture owns this room; TearDown deletes it.
    room = new CRoomData;
    Run_SetRoom(room);
}

void RoomsTest::TearDown() {
    g_PendingRoom = ROOM_NONE;
    // The test body has returned by now, and its closures may refer to locals that are gone. With
    // the bodies dropped, an event raised by a later step would still be recorded but run no test
    // code.
    Bodies().clear();
    delete room;
    Run_SetRoom(nullptr);
    Runner_ApplyDeferred();
    Rooms_Free();
    ObjectLists_Free();
    Objects_Free();
    Instance_IdTable().Clear(HashTable<CInstance>::CLEAR_KEEP_VALUES);
    CodeTable_Clear();
    CompiledCode_SetInfo(nullptr);
    Error_Reset();
    // Fresh values undo the headless switch and the console pointer set in SetUp.
    Error_Switches() = ErrorSwitches{};
    Error_Hooks() = ErrorHooks{};
    RoomWorld_Uninstall();
    ObjectsTest_ResetRuntime();
    Builtin_Clear();
    BuiltinVar_Clear();
    VarName_Free();
}

void RoomsTest::LoadObjects(const std::vector<ObjectSpec>& objects, int32_t formatVersion) {
    std::vector<const ObjectSpec*> list;
    for (const ObjectSpec& o : objects)
        list.push_back(&o);
    // All writing comes before `Image()` is taken, since a later append may move the bytes it
    // points to.
    const ChunkSpan span = WriteObjectChunk(writer, list, formatVersion);
    std::string error;
    // A failed assertion leaves just this function: the lists are not built, but the calling test
    // goes on unless it checks for the failure.
    ASSERT_TRUE(Objects_LoadChunk(span.payload, span.length, writer.Image(), formatVersion, &error)) << error;
    ObjectLists_Build();
}

// Replaces an earlier body for the same id. An empty function must not be given, as Record calls
// what it finds without testing it.
void RoomsTest::OnCode(int32_t code, std::function<void(CInstance*, CInstance*)> body) {
    Bodies()[code] = std::move(body);
}

// Lists the codes in the order they started, repeats included: if the body of 3 raises an event
// that runs 5, the answer is 3, 5.
std::vector<int32_t> RoomsTest::CodesRun() const {
    std::vector<int32_t> out;
    for (const Call& c : Calls())
        out.push_back(c.code);
    return out;
}

} // namespace roomstest
