// libFuzzer target for the achievement cache reader. Whatever the bytes,
// the reader takes whole records only and never reads past the end; the
// records it took write back to exactly the bytes they came from, and
// those read again to the same records.
#include "engine/Function/Tavi_Achievements.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<AchievementCacheRecord> records = AchievementCache_Decode(data, size);
    const std::string written = AchievementCache_Encode(records);
    if (written.size() > size || written.compare(0, written.size(), reinterpret_cast<const char*>(data), written.size()) != 0)
        std::abort();
    const std::vector<AchievementCacheRecord> again = AchievementCache_Decode(written.data(), written.size());
    if (again.size() != records.size()) std::abort();
    for (size_t i = 0; i < again.size(); ++i)
        if (again[i].kind != records[i].kind || again[i].name != records[i].name || again[i].value != records[i].value)
            std::abort();
    return 0;
}
