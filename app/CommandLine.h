// The runner's command line: the tokenizer and the option table that fill
// the engine's switches and parameter list (engine/Runner/CommandLineSwitches.h).
//
// What must stay true: a token never grows past the token buffer: an
// over-long token makes the parse fail instead of overrunning anything.
#pragma once

#include "engine/Runner/CommandLineSwitches.h"

#include <cstddef>
#include <string>

constexpr size_t COMMANDLINE_TOKEN_BUFFER = 4096;

// Parses a command line into g_CommandLine and the parameter list. "-game"
// writes gameFilePath; "-debug" only counts while gameFilePath is empty.
// A null text only resets the switches. Returns false (with a message on
// standard error) when a token is too long for the token buffer.
bool CommandLine_Parse(const char* commandLine, std::string& gameFilePath);

// Reads one token starting at pos into `token` and appends it to the
// parameter list. Returns the position after the token; `ok` turns false
// when the token does not fit the token buffer.
size_t CommandLine_NextToken(const char* text, size_t pos, std::string& token, bool& ok);

// Builds the single command-line text from a process's argument vector:
// every argument that is empty or holds a blank is written in double quotes.
std::string CommandLine_FromArgv(int argc, char** argv);
