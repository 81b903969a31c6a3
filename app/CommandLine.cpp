// The runner's command line: the tokenizer and the option table.
//
// Options are compared in table order by exact, case-sensitive text; a
// token that matches none is only kept in the parameter list. Text values
// replace any earlier one, so the last occurrence wins.
#include "app/CommandLine.h"

#include "engine/Runner/Timing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Decimal integer as the runner reads option values: leading blanks, an
// optional sign, digits; anything else ends the number. Saturates instead of
// overflowing.
int ParseDecimal(const std::string& text) {
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = (*p++ == '-');
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        if (value > 0x7FFFFFFF) {
            value = 0x7FFFFFFF;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

bool ArgStartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

struct Parser {
    const char* text;
    size_t pos;
    bool ok;

    bool AtEnd() const {
        size_t p = pos;
        while (text[p] != '\0' && static_cast<unsigned char>(text[p]) <= 0x20)
            ++p;
        return text[p] == '\0';
    }
    // The value of an option: the next token, which enters the parameter
    // list like any other; at the end of the line it is an empty one.
    std::string Value() {
        std::string token;
        pos = CommandLine_NextToken(text, pos, token, ok);
        return token;
    }
};

void ApplyOption(const std::string& tok, Parser& in, std::string& gameFilePath) {
    CommandLineSwitches& s = g_CommandLine;
    if (tok == "-debug") {
        // The physics library's checks are plain assertions with no hook to
        // hand their reports to, so there is nothing of the library's to
        // route to the runner's output here.
        if (gameFilePath.empty()) {
            s.debug = true;
            s.debugOverlayFlags = 2;
        }
    } else if (tok == "-trace") {
        s.trace = true;
    } else if (tok == "-vmtrace") {
        s.vmTrace = true;
    } else if (tok == "-ext") {
        s.externalCallsDisabled = true;
    } else if (tok == "-noerrors") {
        s.noErrors = true;
    } else if (tok == "-oldexec") {
        s.codeDispatch = false;
    } else if (tok == "-noaudio") {
        s.noAudio = true;
    } else if (tok == "-inawindow") {
        s.inAWindow = true;
    } else if (tok == "-game") {
        gameFilePath = in.Value();
    } else if (tok == "-exit") {
        s.exitGamePath = in.Value();
    } else if (tok == "-dir") {
        s.dir = in.Value();
    } else if (tok == "-kkdebugpath") {
        s.debugPath = in.Value();
    } else if (tok == "-record") {
        s.record = true;
        s.recordPath = in.Value();
    } else if (tok == "-steam") {
        s.sandbox = true;
    } else if (tok == "-software" || tok == "-intel" || tok == "-vanillaGFX" || tok == "-compresstextures") {
        // Accepted for compatibility; they change nothing.
    } else if (tok == "-audiodebug") {
        s.debugOverlayFlags |= 0x10;
    } else if (tok == "-debuglink") {
        s.debugLinkPort = ParseDecimal(in.Value());
        if (s.debugLinkPort < 1 || s.debugLinkPort > 65535) s.debugLinkPort = 0;
    } else if (tok == "-networkdebug") {
        s.networkDebug = true;
    } else if (tok == "-playback") {
        s.playback = true;
        s.recordPath = in.Value();
    } else if (tok == "-output") {
        s.outputFile = true;
        s.outputPath = in.Value();
    } else if (tok == "-debugoutput") {
        s.debugOutputFile = true;
        s.debugOutputPath = in.Value();
    } else if (tok == "-headless") {
        s.headless = true;
    } else if (tok == "-profiledump") {
        s.profileDumpFile = in.Value();
        s.profileDumpSeconds = ParseDecimal(in.Value());
    } else if (ArgStartsWith(tok, "razodudi:")) {
        std::string args = tok.substr(ArgStartsWith(tok, "razodudi://") ? 11 : 9);
        if (!args.empty() && args.back() == '/') args.pop_back();
        s.launchArgs = args;
    } else if (tok == "-sleepmargin") {
        // Kept as given, as display_set_sleep_margin keeps it; the wait
        // itself never gives the timer more than the wait (Timing.cpp).
        g_SleepMarginMs = ParseDecimal(in.Value());
        s.sleepMarginGiven = true;
    } else if (tok == "-multivb") {
        CommandLine_SetVertexBufferMethod(1);
        s.vertexBufferMethodGiven = true;
    } else if (tok == "-novb") {
        CommandLine_SetVertexBufferMethod(2);
        s.vertexBufferMethodGiven = true;
    } else if (tok == "-manualvsync") {
        s.alternateSync = true;
        s.alternateSyncGiven = true;
    } else if (tok == "-nodirectinput") {
        s.noDirectInput = true;
    }
}

} // namespace

size_t CommandLine_NextToken(const char* text, size_t pos, std::string& token, bool& ok) {
    token.clear();
    while (text[pos] != '\0' && static_cast<unsigned char>(text[pos]) <= 0x20)
        ++pos;
    bool quoted = false;
    for (; text[pos] != '\0'; ++pos) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c <= 0x20 && !quoted) break;
        if (token.size() + 1 >= COMMANDLINE_TOKEN_BUFFER) {
            ok = false;
            // Skip the rest of the token so the caller still makes progress.
            while (text[pos] != '\0' && (quoted || static_cast<unsigned char>(text[pos]) > 0x20)) {
                if (text[pos] == '"') quoted = !quoted;
                ++pos;
            }
            token.clear();
            return pos;
        }
        token.push_back(static_cast<char>(c));
    }
    CommandLine_AddParameter(token);
    return pos;
}

bool CommandLine_Parse(const char* commandLine, std::string& gameFilePath) {
    CommandLine_ResetSwitches();
    if (commandLine == nullptr) return true;
    Parser in{commandLine, 0, true};
    while (in.ok && !in.AtEnd()) {
        std::string token;
        in.pos = CommandLine_NextToken(in.text, in.pos, token, in.ok);
        if (!in.ok) break;
        ApplyOption(token, in, gameFilePath);
    }
    if (!in.ok) {
        std::fprintf(stderr, "Command line: a token is %zu characters or longer; the runner stops.\n",
                     COMMANDLINE_TOKEN_BUFFER);
    }
    return in.ok;
}

std::string CommandLine_FromArgv(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        bool quote = (*arg == '\0');
        for (const char* p = arg; *p; ++p)
            quote |= static_cast<unsigned char>(*p) <= 0x20;
        if (i > 0) line.push_back(' ');
        if (quote) line.push_back('"');
        line += arg;
        if (quote) line.push_back('"');
    }
    return line;
}
