// The runner's command line: the tokenizer, the parameter list the script
// built-ins read, and the runner switches the options set.
//
// What must stay true:
//  - a parse starts from the reset values listed in CommandLine_ResetSwitches
//    (the others, such as "-headless", live for the whole process);
//  - at most COMMANDLINE_MAX_PARAMS tokens are kept, option names and values
//    alike, counted from 0 at every parse;
//  - a token never grows past the token buffer: an over-long token makes the
//    parse fail instead of overrunning anything.
#pragma once

#include <cstddef>
#include <string>

constexpr int COMMANDLINE_MAX_PARAMS = 100;
constexpr size_t COMMANDLINE_TOKEN_BUFFER = 4096;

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

// Parses a command line into g_CommandLine and the parameter list. "-game"
// writes gameFilePath; "-debug" only counts while gameFilePath is empty.
// A null text only resets the switches. Returns false (with a message on
// standard error) when a token is too long for the token buffer.
bool CommandLine_Parse(const char* commandLine, std::string& gameFilePath);

// Reads one token starting at pos into `token` and appends it to the
// parameter list. Returns the position after the token; `ok` turns false
// when the token does not fit the token buffer.
size_t CommandLine_NextToken(const char* text, size_t pos, std::string& token, bool& ok);

void CommandLine_ResetSwitches();
int CommandLine_ParameterCount();
// "" for an index outside the list.
const char* CommandLine_Parameter(int index);

// Builds the single command-line text from a process's argument vector:
// every argument that is empty or holds a blank is written in double quotes.
std::string CommandLine_FromArgv(int argc, char** argv);

class IniFile;
// "options.ini", section "Windows": vertex-buffer method, alternate sync,
// sleep margin. Keys given on the command line win over the file.
void Options_ReadIni(const IniFile& ini);
