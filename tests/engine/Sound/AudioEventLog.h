// The asynchronous events the audio layers post, read back through the
// event sink with their maps' keys, and a game folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Async/Async_Queue.h"
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Runner/RunnerProcess.h"

namespace audioevents {

struct Event {
    int32_t subtype = 0;
    std::map<std::string, std::string> text;
    std::map<std::string, double> real;
};

inline std::vector<Event>& Log() {
    static std::vector<Event> log;
    return log;
}

inline void Record(int32_t subtype, int32_t map) {
    Event e;
    e.subtype = subtype;
    const CDS_Map* m = DsMap_Get(map);
    for (const DsMapEntry* entry = m ? m->FindFirst() : nullptr; entry; entry = m->FindNext(entry->key)) {
        const std::string key = Arg_GetString(&entry->key, 0);
        if (entry->value.Kind() == VALUE_STRING)
            e.text[key] = Arg_GetString(&entry->value, 0);
        else
            e.real[key] = Arg_GetReal(&entry->value, 0);
    }
    Log().push_back(e);
}

// Sends every finished entry to the log.
inline void Deliver() { Async_Step(); }

// A folder that the runner takes as the game folder while it lives.
class GameFolder {
public:
    explicit GameFolder(const char* tag) {
        path = std::filesystem::temp_directory_path() /
               (std::string("kk_") + tag + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        m_saved = g_Runner.gameFilePath;
        g_Runner.gameFilePath = (path / "data.win").string();
        Runner_ClearGameFolderCache();
    }
    ~GameFolder() {
        g_Runner.gameFilePath = m_saved;
        Runner_ClearGameFolderCache();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path path;

private:
    std::string m_saved;
};

} // namespace audioevents
