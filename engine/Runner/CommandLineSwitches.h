// The parsed command line as the engine reads it: the runner switches the
// options set and the parameter list the script built-ins read. The entry
// (app/CommandLine.cpp) fills both at the start of every pass of the outer
// loop; "options.ini" may set the switches the line did not give.
//
// What must stay true:
//  - a parse starts from the reset values listed in CommandLine_ResetSwitches
//    (the others, such as "-headless", live for the whole process);
//  - at most COMMANDLINE_MAX_PARAMS tokens are kept, option names and values
//    alike, counted from 0 at every parse.
#pragma once

#include <string>

constexpr int COMMANDLINE_MAX_PARAMS = 100;

struct CommandLineSwitches {
    // Reset at the start of every parse.
    bool debug = false;
    bool externalCallsDisabled = false; // "-ext"
    bool record = false;
    bool playback = false;
    bool codeDispatch = true; // cleared by "-oldexec"
    bool noAudio = false;
    bool inAWindow = false;
    unsigned debugOverlayFlags = 0;
    bool sleepMarginGiven = false;
    bool vertexBufferMethodGiven = false;
    bool alternateSyncGiven = false; // "-manualvsync"
    int debugLinkPort = 0;           // "-debuglink <port>": the debugger link on loopback

    // Kept from one parse to the next.
    bool trace = false;
    bool vmTrace = false;
    bool noErrors = false;
    bool sandbox = false; // "-steam"
    bool headless = false;
    bool networkDebug = false;
    bool noDirectInput = false;
    bool outputFile = false;
    bool debugOutputFile = false;
    bool alternateSync = false;
    int vertexBufferMethod = 0;
    bool singleBuffer = true;
    bool noBuffer = false;

    std::string exitGamePath;
    std::string dir;
    std::string debugPath;  // "-kkdebugpath"
    std::string recordPath; // shared by "-record" and "-playback"
    std::string outputPath;
    std::string debugOutputPath;
    std::string profileDumpFile;
    int profileDumpSeconds = 0;
    std::string launchArgs;
};

extern CommandLineSwitches g_CommandLine;

// Resets the switches a parse starts from and empties the parameter list.
void CommandLine_ResetSwitches();
// Appends a token to the parameter list; past COMMANDLINE_MAX_PARAMS it is
// dropped.
void CommandLine_AddParameter(const std::string& token);
int CommandLine_ParameterCount();
// "" for an index outside the list.
const char* CommandLine_Parameter(int index);

// The vertex-buffer method (0 single, 1 multiple, 2 none) and the two
// switches it implies.
void CommandLine_SetVertexBufferMethod(int method);

class IniFile;
// "options.ini", section "Windows": vertex-buffer method, alternate sync,
// sleep margin. Keys given on the command line win over the file.
void Options_ReadIni(const IniFile& ini);
