// Shared set-up of the platform family's tests: the family registered once
// (as start-up would), fresh file places for each test, and a console that
// keeps what the family printed on the runner's console.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Tavi_Functions.h"
#include "support/CaptureConsole.h"
#include "support/FilesTestSupport.h"

namespace platformtest {

inline void RegisterPlatformFamilyOnce() {
    if (Builtin_FindByName("push_local_notification") < 0) Push_RegisterBuiltins();
    if (Builtin_FindByName("url_open") < 0) Platform_RegisterBuiltins();
    if (Builtin_FindByName("win8_share_url") < 0) Win8_RegisterBuiltins();
}

class PlatformPlaces : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        kktest::DebugConsoleCapture quiet;
        RegisterPlatformFamilyOnce();
        Platform_Reset();
    }
    void TearDown() override {
        Platform_Reset();
        FilePlaces::TearDown();
    }
};

} // namespace platformtest
