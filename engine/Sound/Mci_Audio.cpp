// The music player and the CD built-ins.
#include "engine/Sound/Mci_Audio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <strings.h>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "platform/Mci.h"
#include "engine/Runner/RunnerProcess.h"

namespace {

// Every command of the music player and the CD built-ins leaves through this pointer, so replacing
// it redirects both at once. Music commands report their failures on the console, while CD
// commands drop the failure code and let an empty answer stand for "nothing".
MciSender g_MciSender = HostMci_SendString;
// The music alias's number, 0 for none: each play takes the next one, and a
// stop that closes its alias starts the count again.
int g_MciMusicAlias = 0;
// The aliases this player opened and never closed. An alias whose file
// ended stays open under its name (a stop leaves it), so once the count has
// started again a play skips those numbers: opening that name again would
// fail and send the play to the old file.
std::set<int> g_MciMusicOpenAliases;

// Returns the sender's code, where 0 means success. Commands that expect no text leave the answer
// null with size 0.
int MciSend(const char* command, char* answer = nullptr, int answerSize = 0) {
    return g_MciSender(command, answer, answerSize);
}

std::string MciErrorText(int code) {
    char text[1024];
    HostMci_ErrorText(code, text, sizeof text);
    return text;
}

// Sends the command and prints the message (with the path or not) when it
// fails; true when it succeeded.
bool MciMusicSend(const char* command, const char* message, const char* path) {
    // The path decides the argument list: a message given with a path needs two %s, one given with
    // null needs a single %s for the error text.
    const int code = MciSend(command);
    if (code == 0) return true;
    const std::string why = MciErrorText(code);
    if (path)
        g_DebugConsole->Output(message, path, why.c_str());
    else
        g_DebugConsole->Output(message, why.c_str());
    return false;
}

// Asks for the mode of the current alias. The answer starts zeroed, so when the command fails and
// nothing is written the mode is empty and matches neither "playing" nor "paused".
std::string MciMusicMode() {
    char answer[1024] = {};
    char command[64];
    std::snprintf(command, sizeof command, "status MediaFile%d mode", g_MciMusicAlias);
    if (const int code = MciSend(command, answer, sizeof answer))
        g_DebugConsole->Output("error getting mp3 status - %s\n", MciErrorText(code).c_str());
    return answer;
}

// --- CD ---

char g_CdAnswer[20];

// Returns a pointer into the one shared buffer, which the next CdSend clears. Callers must compare
// or convert an answer before sending anything else. At most 19 characters survive, and a failed
// command that writes nothing reads as an empty string.
const char* CdSend(const char* command) {
    std::memset(g_CdAnswer, 0, sizeof g_CdAnswer);
    MciSend(command, g_CdAnswer, sizeof g_CdAnswer);
    g_CdAnswer[sizeof g_CdAnswer - 1] = '\0';
    return g_CdAnswer;
}

// atoi stops at the first character that is no digit and gives 0 for empty text, which is how a
// failed query becomes the neutral 0.
int CdNumber(const char* text) { return std::atoi(text); }

// Sends its own "open cdaudio" and ignores the result, so it can be called whether or not the
// device is already open. It overwrites the shared answer, so it has to run before the query whose
// text is wanted.
bool CdPresent() {
    CdSend("open cdaudio");
    return std::strcmp(CdSend("status cdaudio media present"), "true") == 0;
}

int CdTrackCount() {
    CdSend("open cdaudio");
    if (!CdPresent()) return 0;
    return CdNumber(CdSend("status cdaudio number of tracks"));
}

bool CdIsPlaying() {
    CdSend("open cdaudio");
    if (!CdPresent()) return false;
    return std::strcmp(CdSend("status cdaudio mode"), "playing") == 0;
}

// In tmsf format the position begins with the two-digit track, so only the first two characters
// are converted: "07:01:30:12" gives "07" and so 7. An empty answer gives 0.
int CdTrack() {
    CdSend("open cdaudio");
    CdSend("set cdaudio time format tmsf wait");
    if (!CdPresent()) return 0;
    const char* answer = CdSend("status cdaudio position");
    char field[3] = {answer[0], answer[0] ? answer[1] : '\0', '\0'};
    return CdNumber(field);
}

void CdPlay(int first, int last) {
    if (!CdPresent()) return;
    // A bare number in "from" and "to" names a track only while the format is tmsf, so this has to
    // precede the play command.
    CdSend("set cdaudio time format tmsf wait");
    if (last < first) return;
    if (first < 1) first = 1;
    const int count = CdTrackCount();
    char command[256];
    // The end is the start of the track named by "to", hence last + 1: tracks 2 to 4 of 10 are
    // sent as "from 2 to 5". When last is the final track or beyond, no following track exists, so
    // "to" is left out and the disc plays to its end.
    if (last < count)
        std::snprintf(command, sizeof command, "play cdaudio from %d to %d", first, last + 1);
    else
        std::snprintf(command, sizeof command, "play cdaudio from %d", first);
    CdSend(command);
}

int CdTrackLength(int track) {
    CdSend("open cdaudio");
    if (track < 1) return 0;
    // Both range checks return before the time format is changed, so these exits have nothing to
    // restore.
    if (track > CdTrackCount()) return 0;
    CdSend("set cdaudio time format milliseconds wait");
    int length = 0;
    if (CdPresent()) {
        char command[256];
        std::snprintf(command, sizeof command, "status cdaudio length track %d", track);
        length = CdNumber(CdSend(command));
    }
    // Puts tmsf back after the millisecond query; the number was already taken out of the shared
    // buffer above.
    CdSend("set cdaudio time format tmsf wait");
    return length;
}

int CdTrackPosition() {
    CdSend("open cdaudio");
    CdSend("set cdaudio time format tmsf wait");
    if (!CdPresent()) return 0;
    // "tt:mm:ss:ff": the minutes stand at 3 and the seconds at 6.
    const char* answer = CdSend("status cdaudio position");
    const size_t n = std::strlen(answer);
    int minutes = 0, seconds = 0;
    // The length tests keep the substring starts inside the answer; a shorter answer leaves the
    // field at 0. The track and the frames are dropped, so "03:02:15:40" gives (2 * 60 + 15) *
    // 1000 = 135000, in whole seconds.
    if (n > 4) minutes = CdNumber(std::string(answer + 3, 2).c_str());
    if (n > 7) seconds = CdNumber(std::string(answer + 6, 2).c_str());
    return (minutes * 60 + seconds) * 1000;
}

// Switches to milliseconds, queries and switches back to tmsf. The answer is converted before the
// last command, which would clear it. Without a disc the value is 0, and the format is still
// restored.
int CdMillisecondsQuery(const char* formatCommand, const char* query) {
    CdSend("open cdaudio");
    CdSend(formatCommand);
    int value = 0;
    if (CdPresent()) value = CdNumber(CdSend(query));
    CdSend("set cdaudio time format tmsf wait");
    return value;
}

void CdSetPosition(int ms) {
    if (!CdPresent()) return;
    CdSend("set cdaudio time format milliseconds wait");
    char command[256];
    // A playing disc is told to play from the new place so that it keeps sounding; otherwise a
    // seek only moves the position. CdIsPlaying leaves the time format alone, so ms is still read
    // as milliseconds.
    if (CdIsPlaying())
        std::snprintf(command, sizeof command, "play cdaudio from %d", ms);
    else
        std::snprintf(command, sizeof command, "seek cdaudio to %d", ms);
    CdSend(command);
    CdSend("set cdaudio time format tmsf");
}

void CdSetTrackPosition(int ms) {
    if (!CdPresent()) return;
    const int track = CdTrack();
    if (track <= 0) return;
    char target[64];
    // The target stays relative to the current track, written as track:minutes:seconds with the
    // rest below a second dropped: track 3 and 135000 ms give "3:2:15".
    std::snprintf(target, sizeof target, "%d:%d:%d", track, ms / 60000, (ms % 60000) / 1000);
    CdSend("set cdaudio time format tmsf wait");
    const std::string command = std::string(CdIsPlaying() ? "play cdaudio from " : "seek cdaudio to ") + target;
    CdSend(command.c_str());
    CdSend("set cdaudio time format tmsf");
}

void CdSetReal(ScriptValue& result, double x) { ScriptValue_SetReal(&result, x); }

KK_BUILTIN(F_cd_init) {
    CdSend("close cdaudio");
    CdSend("open cdaudio");
}
KK_BUILTIN(F_cd_present) { CdSetReal(result, CdPresent() ? 1 : 0); }
KK_BUILTIN(F_cd_number) { CdSetReal(result, CdTrackCount()); }
KK_BUILTIN(F_cd_playing) { CdSetReal(result, CdIsPlaying() ? 1 : 0); }
KK_BUILTIN(F_cd_paused) {
    CdSend("open cdaudio");
    bool paused = false;
    if (CdPresent()) {
        const char* mode = CdSend("status cdaudio mode");
        // A stopped disc counts as paused too.
        paused = std::strcmp(mode, "paused") == 0 || std::strcmp(mode, "stopped") == 0;
    }
    CdSetReal(result, paused ? 1 : 0);
}
KK_BUILTIN(F_cd_track) { CdSetReal(result, CdTrack()); }
KK_BUILTIN(F_cd_length) {
    CdSetReal(result, CdMillisecondsQuery("set cdaudio time format ms wait", "status cdaudio length wait"));
}
KK_BUILTIN(F_cd_track_length) {
    // The number in BuiltinArgs matches the argument count given for the built-in in kCdBuiltins;
    // change both together.
    BuiltinArgs<1> a(argc, args);
    CdSetReal(result, CdTrackLength(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_cd_position) {
    CdSetReal(result, CdMillisecondsQuery("set cdaudio time format milliseconds wait", "status cdaudio position"));
}
KK_BUILTIN(F_cd_track_position) { CdSetReal(result, CdTrackPosition()); }
KK_BUILTIN(F_cd_play) {
    BuiltinArgs<2> a(argc, args);
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const int32_t v0 = Arg_GetInt32(a, 0);
    const int32_t v1 = Arg_GetInt32(a, 1);
    CdPlay(v0, v1);
}
KK_BUILTIN(F_cd_stop) {
    if (CdPresent()) CdSend("stop cdaudio");
}
KK_BUILTIN(F_cd_pause) {
    if (CdPresent()) CdSend("pause cdaudio");
}
KK_BUILTIN(F_cd_resume) {
    if (CdPresent()) CdSend("play cdaudio");
}
KK_BUILTIN(F_cd_set_position) {
    BuiltinArgs<1> a(argc, args);
    CdSetPosition(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_cd_set_track_position) {
    BuiltinArgs<1> a(argc, args);
    CdSetTrackPosition(Arg_GetInt32(a, 0));
}
// The door commands skip the CdPresent test, since they have to work with an empty drive.
KK_BUILTIN(F_cd_open_door) {
    CdSend("open cdaudio");
    CdSend("set cdaudio door open");
}
KK_BUILTIN(F_cd_close_door) {
    CdSend("open cdaudio");
    CdSend("set cdaudio door closed");
}
KK_BUILTIN(F_MCI_command) {
    BuiltinArgs<1> a(argc, args);
    char answer[256] = {};
    const char* text = Arg_GetString(a, 0);
    // The size passed is one less than the buffer, so the last zero byte stays and the answer is
    // terminated. The code is dropped, and a null text is sent as an empty command.
    MciSend(text ? text : "", answer, 255);
    ScriptValue_SetString(&result, answer);
}

struct CdBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

const CdBuiltinEntry kCdBuiltins[] = {
    {"cd_init", F_cd_init, 0},
    {"cd_present", F_cd_present, 0},
    {"cd_number", F_cd_number, 0},
    {"cd_playing", F_cd_playing, 0},
    {"cd_paused", F_cd_paused, 0},
    {"cd_track", F_cd_track, 0},
    {"cd_length", F_cd_length, 0},
    {"cd_track_length", F_cd_track_length, 1},
    {"cd_position", F_cd_position, 0},
    {"cd_track_position", F_cd_track_position, 0},
    {"cd_play", F_cd_play, 2},
    {"cd_stop", F_cd_stop, 0},
    {"cd_pause", F_cd_pause, 0},
    {"cd_resume", F_cd_resume, 0},
    {"cd_set_position", F_cd_set_position, 1},
    {"cd_set_track_position", F_cd_set_track_position, 1},
    {"cd_open_door", F_cd_open_door, 0},
    {"cd_close_door", F_cd_close_door, 0},
    {"MCI_command", F_MCI_command, 1},
};

} // namespace

void MciMusic_Play(const char* fileName, bool loop, float volume) {
    const std::string name = fileName ? fileName : "";
    // A name starting with a slash or backslash is used as it stands; others, the empty one
    // included, are put behind the game folder with no separator added.
    const std::string path =
        !name.empty() && (name[0] == '\\' || name[0] == '/') ? name : Runner_GetGameFolder() + name;
    // Example: file 1 ended by itself and stayed open, file 2 was stopped and closed, so the count
    // is 0 and the set holds 1. The next play tries 1, finds it taken and uses 2.
    int n = g_MciMusicAlias + 1;
    while (g_MciMusicOpenAliases.count(n) != 0) ++n;
    g_MciMusicAlias = n;
    char command[1200];
    std::snprintf(command, sizeof command, "open \"%s\" type mpegvideo alias MediaFile%d", path.c_str(), n);
    // Only an open that succeeded enters the set. After a failure the remaining commands are still
    // sent, each printing its own error, and the number stays current.
    if (MciMusicSend(command, "error opening mp3 file %s - %s\n", path.c_str())) g_MciMusicOpenAliases.insert(n);
    std::snprintf(command, sizeof command, "set MediaFile%d time format milliseconds", n);
    MciMusicSend(command, "error opening set file time format for %s - %s\n", path.c_str());
    std::snprintf(command, sizeof command, "set MediaFile%d seek exactly on", n);
    MciMusicSend(command, "error opening set file seek exactly for %s - %s\n", path.c_str());
    std::snprintf(command, sizeof command, loop ? "play MediaFile%d repeat" : "play MediaFile%d", n);
    MciMusicSend(command, "error playing file for %s - %s\n", path.c_str());
    // Comes after the alias number is set, because the volume command addresses the current alias.
    MciMusic_SetVolume(volume);
}

void MciMusic_SetVolume(float volume) {
    if (g_MciMusicAlias == 0) return;
    // The device's volume scale runs to 1000, so 0.5 is sent as 500; fractions are cut off.
    const int level = static_cast<int>(volume * 1000.0f);
    char command[96];
    std::snprintf(command, sizeof command, "setaudio MediaFile%d volume to %d", g_MciMusicAlias, level);
    if (const int code = MciSend(command))
        g_DebugConsole->Output("error setting mp3 volume to %g(%d) - %s\n", static_cast<double>(volume), level,
                               MciErrorText(code).c_str());
}

// Paused music counts as active, which lets MciMusic_Stop close it as well.
bool MciMusic_IsActive() {
    const std::string mode = MciMusicMode();
    return strcasecmp(mode.c_str(), "playing") == 0 || strcasecmp(mode.c_str(), "paused") == 0;
}

bool MciMusic_IsPlaying() { return strcasecmp(MciMusicMode().c_str(), "playing") == 0; }

void MciMusic_Stop() {
    // The alias test comes first, so without music no status command is sent for an alias that
    // does not exist. Music that has ended is not active: it returns here, and its alias stays
    // open and current.
    if (g_MciMusicAlias == 0 || !MciMusic_IsActive()) return;
    char command[64];
    std::snprintf(command, sizeof command, "seek MediaFile%d to start", g_MciMusicAlias);
    MciMusicSend(command, "error stopping mp3 file seeking - %s\n", nullptr);
    std::snprintf(command, sizeof command, "stop MediaFile%d", g_MciMusicAlias);
    MciMusicSend(command, "error stopping mp3 - %s\n", nullptr);
    std::snprintf(command, sizeof command, "close MediaFile%d", g_MciMusicAlias);
    // Close has to be the last command, since the alias names nothing afterwards. If it fails, the
    // number stays in the set and later plays skip it, although the count starts again.
    if (MciMusicSend(command, "error closing mp3 - %s\n", nullptr)) g_MciMusicOpenAliases.erase(g_MciMusicAlias);
    g_MciMusicAlias = 0;
}

void MciMusic_Close() { MciMusic_Stop(); }
// No alias is open any more, the music's with the rest: the number names
// none, and the count starts again.
void MciMusic_DevicesClosed() {
    g_MciMusicOpenAliases.clear();
    g_MciMusicAlias = 0;
}
void MciMusic_Update() {}
int MciMusic_Alias() { return g_MciMusicAlias; }

// Swaps only the sender; the alias number and the set of open aliases carry over.
void Mci_SetSender(MciSender sender) { g_MciSender = sender ? sender : HostMci_SendString; }

void CdAudio_RegisterBuiltins() {
    for (const CdBuiltinEntry& entry : kCdBuiltins)
        Builtin_Register(entry.name, entry.callback, entry.argumentCount);
}
