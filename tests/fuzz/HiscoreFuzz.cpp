// libFuzzer target for the high-score file reader: any bytes leave a table
// of ten places, and a table read from a whole file writes the same bytes
// back once it has been written and read again.
#include "engine/Run/Run_Score.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Highscore_Reset();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Highscore_Parse(bytes);
    for (int32_t place = 0; place <= kHighscorePlaces + 1; ++place) {
        if (Highscore_Name(place).size() > kHighscoreMaxNameLength) std::abort();
        (void)Highscore_Value(place);
    }
    const std::string written = Highscore_Serialise();
    Highscore_Reset();
    if (!Highscore_Parse(written) || Highscore_Serialise() != written) std::abort();
    return 0;
}
