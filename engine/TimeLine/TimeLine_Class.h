// Time lines: a sorted list of moments, each a step number with a handler
// (an object-event record, or a script reference stored as index x 2 + 1),
// and the per-step pass that advances every instance running one by its
// speed and performs the moments its position passes.
//
// What must stay true: the two moment arrays always have the same length
// and the steps ascend without duplicates; a handler that sets the
// position itself wins over the advance; no moment runs while a room
// change is pending.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Base/DataImage.h"

class CInstance;
class CObjectEvent;

// The current event type while a moment runs; the subtype is its step.
constexpr int32_t EVENT_TYPE_TIMELINE = 100000;

class CTimeLine {
public:
    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // Clears, then reads the moments of the TMLN entry at entryOffset. A
    // count or offset that does not fit the image answers false with the
    // reason in error and leaves the time line empty.
    bool LoadFromData(uint32_t entryOffset, const DataImage& image, std::string* error);
    void Clear();
    bool Prepare();

    int32_t GetCount() const { return static_cast<int32_t>(m_times.size()); }
    // The handler entry of moment i (0 outside the range): even values are
    // CObjectEvent records, odd ones script x 2 + 1.
    uintptr_t GetEvent(int32_t index) const;
    int32_t GetMomentTime(int32_t index) const;
    int32_t FindMoment(int32_t step) const;
    int32_t FirstAtOrAfter(double position) const;
    int32_t LastAtOrBefore(double position) const;
    void AddMoment(int32_t step, int32_t script);
    void SetMomentScript(int32_t step, int32_t script);
    void DeleteMoment(int32_t step);
    // Appends a moment that runs an event record the time line then owns;
    // steps must be given in ascending order.
    void AppendMoment(int32_t step, CObjectEvent* handler);

private:
    static void DropHandler(uintptr_t entry);

    std::vector<uintptr_t> m_handlers;
    std::vector<int32_t> m_times;
};

// The time-line records by time-line index.
CTimeLine* TimeLine_Record(int32_t index);
// Puts a record at the index (taking ownership; a record already there is
// deleted). Null empties the slot.
void TimeLine_SetRecord(int32_t index, CTimeLine* record);
void TimeLine_FreeRecords();

void TimeLine_RunMoment(CInstance* self, CInstance* other, int32_t timeLine, int32_t moment);
void TimeLine_UpdateAll();
