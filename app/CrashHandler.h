// The crash handler of head-less runs: on a fatal signal it prints what is
// known (the script call stack and the failing function) to standard
// output and ends the process with exit code 1, so no system crash report
// waits for a player who is not there.
#pragma once

#include <string>

void CrashHandler_Install();
void CrashHandler_Uninstall();
// The report the handler prints for a fault of this signal and address;
// built from the current script call stack. Exposed so tests can read it.
std::string CrashHandler_Report(int signal, const void* address);
