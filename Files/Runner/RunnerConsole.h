// The runner's three output consoles as the start-up, frame and shutdown
// code print to them: the start-up console (silent unless "-debugoutput"),
// the debug console and the release console.
//
// What must stay true: these only forward to the consoles; the consoles
// decide where text goes (standard output, "-output"/"-debugoutput" files).
#pragma once

void Startup_Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Debug_Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Release_Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Points the consoles' files at the command line's "-output" and
// "-debugoutput" paths (empty for none); the start-up console speaks only
// while a "-debugoutput" file is set.
void RunnerConsole_Configure(const char* outputPath, const char* debugOutputPath);
