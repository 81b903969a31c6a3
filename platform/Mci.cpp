// No multimedia command interpreter on this system.
#include "platform/Mci.h"

#include <cstdio>

namespace {
constexpr int kHostMciNoDevice = 263;
}

int HostMci_SendString(const char* /*command*/, char* answer, int answerSize) {
    if (answer && answerSize > 0) answer[0] = '\0';
    return kHostMciNoDevice;
}

void HostMci_ErrorText(int code, char* out, int outSize) {
    if (!out || outSize <= 0) return;
    if (code == kHostMciNoDevice)
        std::snprintf(out, static_cast<size_t>(outSize), "no multimedia device is available");
    else
        std::snprintf(out, static_cast<size_t>(outSize), "multimedia error %d", code);
}
