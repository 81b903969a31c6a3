// Time-line records, their moments and the per-step time-line pass (see
// TimeLine_Class.h).
//
// What must stay true: the pass reads the moment count and the position
// afresh for each instance, because a handler may add or delete moments or
// move the position; a moment's handler record lives exactly as long as
// its moment.
#include "engine/TimeLine/TimeLine_Class.h"

#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Frame.h"
#include "engine/Script/Script_Main.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Owns its records. The place is the time-line index, so an unused index holds null rather than
// closing the gap.
std::vector<CTimeLine*> g_records;

// Allocated event records lie at even addresses, which leaves the low bit free to mark a script.
bool IsScript(uintptr_t entry) {
    return (entry & 1u) != 0;
}

// Script 7 is stored as 15, and TimeLine_RunMoment gets 7 back as (15 - 1) / 2. Script 0 becomes
// 1, so it cannot be mistaken for the empty entry 0.
uintptr_t ScriptEntry(int32_t script) {
    return static_cast<uintptr_t>(script) * 2u + 1u;
}

} // namespace

CTimeLine::~CTimeLine() {
    Clear();
}

// Only event records are owned; a script entry is just a number and must not reach delete.
void CTimeLine::DropHandler(uintptr_t entry) {
    if (entry != 0 && !IsScript(entry)) delete reinterpret_cast<CObjectEvent*>(entry);
}

void CTimeLine::Clear() {
    for (uintptr_t entry : m_handlers)
        DropHandler(entry);
    m_handlers.clear();
    m_times.clear();
}

// The entry holds the moment count at +4 and from +8 a table of 8-byte pairs: the step, then the
// offset of the moment's action list.
bool CTimeLine::LoadFromData(uint32_t entryOffset, const DataImage& image, std::string* error) {
    Clear();
    // Moments read before the failure are dropped too, so the time line is never left half loaded.
    auto fail = [&](const char* what, uint64_t at) {
        Clear();
        if (error != nullptr) *error = std::string("TMLN: ") + what + " at offset " + std::to_string(at);
        return false;
    };
    uint32_t count = 0;
    if (!image.U32(entryOffset + 4ull, &count)) return fail("moment count", entryOffset + 4ull);
    // The sizes are computed in 64 bits so that a huge count cannot wrap round and pass. This one
    // check covers the whole table, which is why the two reads at the top of the loop go untested.
    if (!image.Has(entryOffset + 8ull, static_cast<uint64_t>(count) * 8))
        return fail("moment table", entryOffset);
    for (uint32_t i = 0; i < count; ++i) {
        // For an entry at 100, moment 2 lies at 100 + 8 + 16 = 124.
        const uint64_t at = entryOffset + 8ull + i * 8ull;
        int32_t step = 0;
        uint32_t list = 0, actions = 0;
        image.I32(at, &step);
        image.U32(at + 4, &list);
        if (!image.U32(list, &actions) || !image.Has(list + 4ull, static_cast<uint64_t>(actions) * 4))
            return fail("moment action list", list);
        // A moment without actions keeps -1 and still gets a handler, so both arrays grow
        // together.
        int32_t codeIndex = -1;
        if (actions > 0) {
            uint32_t action = 0;
            // Only the first action of the list supplies the code index, which lies 32 bytes into
            // it.
            image.U32(list + 4ull, &action);
            if (!image.I32(action + 32ull, &codeIndex)) return fail("moment action", action);
        }
        auto* handler = new CObjectEvent(-1);
        handler->Bind(codeIndex);
        m_handlers.push_back(reinterpret_cast<uintptr_t>(handler));
        m_times.push_back(step);
    }
    return true;
}

bool CTimeLine::Prepare() {
    // The record is left at the last moment: an error raised before the
    // first event runs reports it, as it does after any event.
    const int32_t owner = CurrentEvent_Get().objectIndex;
    for (int32_t i = 0; i < GetCount(); ++i)
        CurrentEvent_SetEvent(EVENT_TYPE_TIMELINE, m_times[static_cast<size_t>(i)], owner);
    return true;
}

// TimeLine_RunMoment takes the 0 for an index outside the list as nothing to run.
uintptr_t CTimeLine::GetEvent(int32_t index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return m_handlers[static_cast<size_t>(index)];
}

// The 0 given outside the range is also a valid step, so callers check the index first.
int32_t CTimeLine::GetMomentTime(int32_t index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return m_times[static_cast<size_t>(index)];
}

int32_t CTimeLine::FindMoment(int32_t step) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (m_times[static_cast<size_t>(i)] == step) return i;
    return -1;
}

// Answers the moment count, not -1, when all steps lie before the position, so it can serve as the
// end of a window. With steps 10, 20 and 30, position 15 gives 1 and 31 gives 3.
int32_t CTimeLine::FirstAtOrAfter(double position) const {
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n; ++i)
        if (static_cast<double>(m_times[static_cast<size_t>(i)]) >= position) return i;
    return n;
}

// With steps 10, 20 and 30, position 15 gives 0 and position 5 gives -1.
int32_t CTimeLine::LastAtOrBefore(double position) const {
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        if (static_cast<double>(m_times[static_cast<size_t>(i)]) <= position) return i;
    return -1;
}

// Looks from the end for the last step not above the new one. Adding 25 to 10, 20, 30 stops at
// place 1 and inserts at 2. A step already present keeps its handler; SetMomentScript is the way
// to replace it.
void CTimeLine::AddMoment(int32_t step, int32_t script) {
    int32_t at = GetCount() - 1;
    while (at >= 0 && m_times[static_cast<size_t>(at)] > step)
        --at;
    if (at >= 0 && m_times[static_cast<size_t>(at)] == step) return;
    const auto pos = static_cast<std::ptrdiff_t>(at + 1);
    m_times.insert(m_times.begin() + pos, step);
    m_handlers.insert(m_handlers.begin() + pos, ScriptEntry(script));
}

void CTimeLine::SetMomentScript(int32_t step, int32_t script) {
    const int32_t i = FindMoment(step);
    if (i < 0) return;
    // The old record must go before its entry is overwritten, as nothing else points to it.
    DropHandler(m_handlers[static_cast<size_t>(i)]);
    m_handlers[static_cast<size_t>(i)] = ScriptEntry(script);
}

void CTimeLine::DeleteMoment(int32_t step) {
    const int32_t i = FindMoment(step);
    if (i < 0) return;
    DropHandler(m_handlers[static_cast<size_t>(i)]);
    m_handlers.erase(m_handlers.begin() + i);
    m_times.erase(m_times.begin() + i);
}

void CTimeLine::AppendMoment(int32_t step, CObjectEvent* handler) {
    m_times.push_back(step);
    m_handlers.push_back(reinterpret_cast<uintptr_t>(handler));
}

CTimeLine* TimeLine_Record(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_records.size())) return nullptr;
    return g_records[static_cast<size_t>(index)];
}

void TimeLine_SetRecord(int32_t index, CTimeLine* record) {
    // The record was handed over, so one that cannot be stored is deleted here.
    if (index < 0) {
        delete record;
        return;
    }
    // Index 5 in a list of 3 grows it to 6, with nulls in the places between.
    if (index >= static_cast<int32_t>(g_records.size()))
        g_records.resize(static_cast<size_t>(index) + 1, nullptr);
    delete g_records[static_cast<size_t>(index)];
    g_records[static_cast<size_t>(index)] = record;
}

void TimeLine_FreeRecords() {
    for (CTimeLine* record : g_records)
        delete record;
    g_records.clear();
}

void TimeLine_RunMoment(CInstance* self, CInstance* other, int32_t timeLine, int32_t moment) {
    // Tested for each moment, so once one asks for another room the later ones of the same pass do
    // not run.
    if (g_PendingRoom != ROOM_NONE) return;
    CTimeLine* record = TimeLine_Record(timeLine);
    if (record == nullptr) return;
    const uintptr_t entry = record->GetEvent(moment);
    if (entry == 0) return;
    // The event in progress is kept and put back at the end, so code that ran around this moment
    // sees its own event again.
    const CurrentEvent saved = CurrentEvent_Get();
    CurrentEvent_SetTimeLine(timeLine, record->GetMomentTime(moment));
    if (IsScript(entry)) {
        ScriptValue result;
        // No arguments are passed, and the script's result is released unused.
        Script_Run(static_cast<int32_t>((entry - 1) / 2), self, other, 0, result, nullptr);
        ScriptValue_Release(&result);
    } else {
        reinterpret_cast<CObjectEvent*>(entry)->Run(self, other);
    }
    CurrentEvent_Set(saved);
}

namespace {

// Runs every moment whose step lies in [from, to), in ascending order, or
// going down in (to, from], in descending order. A moment may add or delete
// moments, which moves the later ones' places in the list: the next moment
// is found by its step, the first past the one that just ran, in the list
// as it then stands.
void RunMoments(CInstance* in, int32_t index, double from, double to, bool up) {
    for (double at = from;;) {
        // Looked up again on every round, because the moment just run may have deleted or replaced
        // the time line.
        CTimeLine* record = TimeLine_Record(index);
        if (record == nullptr) return;
        const int32_t m = up ? record->FirstAtOrAfter(at) : record->LastAtOrBefore(at);
        // The end of the window is left out: from 10 to 20 with steps 10, 20 and 30 runs only step
        // 10, and step 20 runs when a later window starts there.
        const bool inWindow = up ? m < record->FirstAtOrAfter(to)
                                 : m >= 0 && static_cast<double>(record->GetMomentTime(m)) > to;
        if (!inWindow) return;
        // Read before the run, since the moment may delete itself and its place would then hold
        // another step.
        const int32_t step = record->GetMomentTime(m);
        TimeLine_RunMoment(in, in, index, m);
        // Steps are whole numbers, so one further is the nearest step that can still be due.
        at = static_cast<double>(step) + (up ? 1.0 : -1.0);
    }
}

void AdvanceInstance(CInstance* in, int32_t index) {
    PathTimelineRecord* rec = in->pathTimeline;
    const float p = rec->timelinePosition;
    const float s = rec->timelineSpeed;
    if (s == 0.0f) {
        // At speed zero the window runs from the position kept by the last pass to the present
        // one, so a position moved by hand from 3 to 6 performs steps 3, 4 and 5.
        RunMoments(in, index, rec->timelineWord, p, true);
    } else if (s > 0.0f) {
        const float end = p + s;
        RunMoments(in, index, p, end, true);
        // A position that differs from p was set by a moment, so the advance is dropped.
        if (rec->timelinePosition == p) rec->timelinePosition = end;
    } else {
        const float end = p + s;
        // Position 10 at speed -2 performs steps 10 and 9; step 8 is left for the next pass.
        RunMoments(in, index, p, end, false);
        if (rec->timelinePosition == p) rec->timelinePosition = end;
    }
    rec->timelineWord = p;
    if ((in->instanceFlags & INSTANCE_TIMELINE_LOOPS) == 0) return;
    // Fetched afresh because the moments just run may have changed the last step or removed the
    // time line.
    CTimeLine* now = TimeLine_Record(index);
    if (now == nullptr || now->GetCount() == 0) return;
    const float last = static_cast<float>(now->GetMomentTime(now->GetCount() - 1));
    // Wrapping waits until the position is past the last step. With last step 30 and speed 1,
    // position 30 stays, the next pass performs step 30, and the resulting 31 becomes 0.
    if (s >= 0.0f && rec->timelinePosition > last) rec->timelinePosition = 0.0f;
    if (s < 0.0f && rec->timelinePosition < 0.0f) rec->timelinePosition = last;
}

} // namespace

void TimeLine_UpdateAll() {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    // Instances whose creationPass is later than this stamp, such as ones made by the moments of
    // this pass, are passed over.
    const uint64_t stamp = Event_TakeStamp();
    for (CInstance* in = room->instances.first; in != nullptr;) {
        // Taken before any moment runs, because a moment may change this instance's links.
        CInstance* next = in->depthNext;
        const bool live = (in->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
        if (live && in->creationPass <= stamp && (in->instanceFlags & INSTANCE_TIMELINE_RUNNING) != 0 &&
            in->pathTimeline != nullptr && in->pathTimeline->timelineIndex >= 0) {
            const int32_t index = in->pathTimeline->timelineIndex;
            CTimeLine* record = TimeLine_Record(index);
            // Without moments the position stands still, whatever the speed.
            if (record != nullptr && record->GetCount() > 0) AdvanceInstance(in, index);
        }
        in = next;
    }
}
