// Host stand-in for asking whether a native debugger is attached to the
// process, and for stopping in it.
#pragma once

bool Host_NativeDebuggerAttached();
// Stops in the attached debugger; does nothing when none is attached, so a
// run without one is never killed by the trap.
void Host_BreakIntoDebugger();
