// Process entry of the runner: Runner_Main parses the command line into the
// engine's process state (engine/Runner/RunnerProcess.h) and runs the
// restartable outer loop, one pass per game.
#pragma once

#include "engine/Runner/RunnerProcess.h"

int Runner_Main(int argc, char** argv);

// Moves the files of `folder` whose names hold "@" to the path obtained by
// turning each "@" into a folder separator, creating the folders on the way.
// A name whose parts would lead out of the folder (a leading "@", or a ".."
// that climbs above it) is left where it is; empty and "." parts stand for
// the folder they are in. Returns the number of files moved.
int Runner_MoveAtFiles(const char* folder);
