// The shape shared by the resource managers: a record per index (null for
// an empty slot) and a parallel name, looked up by index and by name, with
// run-time additions under generated names. Each manager instantiates it
// with its own record type; the records' contents belong to their areas.
//
// What must stay true: indices are stable (deleting leaves an empty slot,
// additions append), an invalid index answers null, false, -1 or
// "<undefined>", and names never outlive their slot.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/IO/GameData_Image.h"

// `Release` gives a record back (a manager whose records may share storage
// brings its own).
template <typename Record, typename Release = std::default_delete<Record>> class CResourceList {
public:
    using Owned = std::unique_ptr<Record, Release>;

    explicit CResourceList(const char* generatedFormat) : m_format(generatedFormat) {}

    Record* Get(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= m_records.size()) return nullptr;
        return m_records[static_cast<size_t>(index)].get();
    }
    bool Exists(int32_t index) const { return Get(index) != nullptr; }
    const char* GetName(int32_t index) const {
        if (!Exists(index)) return "<undefined>";
        return m_names[static_cast<size_t>(index)].c_str();
    }
    int32_t FindByName(const char* name) const {
        if (name == nullptr) return -1;
        for (size_t i = 0; i < m_records.size(); ++i)
            if (m_records[i] && m_names[i] == name) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }
    int32_t CountExisting() const {
        int32_t n = 0;
        for (const auto& r : m_records)
            n += r != nullptr;
        return n;
    }
    void Free() {
        m_records.clear();
        m_names.clear();
    }
    // Appends an empty record under the generated name of its index.
    int32_t Add() {
        const int32_t index = Count();
        char name[128];
        std::snprintf(name, sizeof name, m_format, index);
        m_records.push_back(Owned(new Record()));
        m_names.emplace_back(name);
        return index;
    }
    // An in-range slot left empty by a deletion gets a new empty record
    // under the generated name; null outside the range.
    Record* Revive(int32_t index) {
        if (index < 0 || index >= Count()) return nullptr;
        const size_t i = static_cast<size_t>(index);
        if (!m_records[i]) {
            char name[128];
            std::snprintf(name, sizeof name, m_format, index);
            m_records[i] = Owned(new Record());
            m_names[i] = name;
        }
        return m_records[i].get();
    }
    // Takes the last slot back (an addition that failed), so the next
    // addition gets its index again.
    void TakeBackLast() {
        if (m_records.empty()) return;
        m_records.pop_back();
        m_names.pop_back();
    }
    bool Delete(int32_t index) {
        if (!Exists(index)) return false;
        m_records[static_cast<size_t>(index)].reset();
        m_names[static_cast<size_t>(index)].clear();
        return true;
    }
    // A resource list chunk: u32 count, then count entry offsets; each
    // entry begins with the offset of its name. `load` fills a record from
    // its entry and answers false (after GameData_Fail) on broken data; a
    // loader that takes a fourth argument is handed the entry's name as
    // read here.
    template <typename Loader> bool LoadChunk(const CChunk& chunk, uint32_t minEntryBytes, Loader load) {
        return LoadChunk(chunk, minEntryBytes, [] { return Owned(new Record()); }, load);
    }
    // The same with the records made by `make` (an Owned record).
    template <typename Make, typename Loader>
    bool LoadChunk(const CChunk& chunk, uint32_t minEntryBytes, Make make, Loader load) {
        uint32_t count = 0;
        if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the resource list runs past the chunk");
        std::vector<Owned> records(count);
        // Each name is made once from its text (an empty slot's empty).
        std::vector<std::string> names;
        names.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t entry = chunk.ListOffset(i);
            // The entries lie apart (each record's data follows it): the
            // head of one a few places on is asked for while this one is read.
            if (i + kPrefetchAhead < count) PrefetchEntry(chunk.image, chunk.ListOffset(i + kPrefetchAhead));
            if (entry == 0) {
                names.emplace_back();
                continue;
            }
            if (!chunk.image.Record(entry, minEntryBytes < 4 ? 4 : minEntryBytes))
                return GameData_Fail(chunk, "entry %u lies outside the file", i);
            uint32_t nameAt = 0;
            const char* name = nullptr;
            chunk.image.U32(entry, nameAt);
            if (!chunk.image.Text(nameAt, name))
                return GameData_Fail(chunk, "the name of entry %u lies outside the file", i);
            Owned record = make();
            const std::string_view text = name ? std::string_view(name) : std::string_view();
            if constexpr (std::is_invocable_v<Loader&, Record&, const CChunk&, uint32_t, std::string_view>) {
                if (!load(*record, chunk, entry, text)) return false;
            } else {
                if (!load(*record, chunk, entry)) return false;
            }
            names.emplace_back(text);
            records[i] = std::move(record);
        }
        m_records = std::move(records);
        m_names = std::move(names);
        return true;
    }

private:
    static constexpr uint32_t kPrefetchAhead = 4;
    static void PrefetchEntry(const CDataImage& image, uint32_t entry) {
        if (entry != 0 && image.Contains(entry, 64)) {
            __builtin_prefetch(image.data + entry);
            __builtin_prefetch(image.data + entry + 63);
        }
    }

    const char* m_format;
    std::vector<Owned> m_records;
    std::vector<std::string> m_names;
};
