// The Linux back end of the platform services. URLs go to the desktop's
// opener program, started directly (no shell) with the URL as its one
// argument; the version comes from uname, language and region from the
// locale environment, the network state from the interfaces that are up.
#include "engine/Function/Tavi_OS.h"

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Support/Digest.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Support/Support_DS_MapSecure.h"
#include "platform/Graphics/GfxSwapChain.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

std::string g_OSUrlOpener = "xdg-open";

// The command line of the opener once held the URL in quotes within 1,024
// characters; the same limit keeps a URL to what a browser accepts.
constexpr size_t kOSMaxUrlLength = 1024 - 3;

struct OSLanguageRow {
    int32_t id;
    const char* code;
};

// Searched from the first row; the first row with a matching id wins, so
// id 46 always gives "dsb" and id 3 always "ca".
const OSLanguageRow kOSLanguageTable[] = {
    {54, "af"},   {28, "sq"},  {132, "gsw"}, {94, "am"},   {1, "ar"},    {43, "hy"},  {77, "as"},   {44, "az"},
    {109, "ba"},  {45, "eu"},  {35, "be"},   {69, "bn"},   {126, "br"},  {2, "bg"},   {146, "ku"},  {92, "chr"},
    {3, "ca"},    {4, "zh"},   {131, "co"},  {26, "hr"},   {5, "cs"},    {6, "da"},   {140, "prs"}, {101, "dv"},
    {19, "nl"},   {9, "en"},   {37, "et"},   {56, "fo"},   {100, "fil"}, {11, "fi"},  {12, "fr"},   {98, "fy"},
    {86, "gl"},   {55, "ka"},  {7, "de"},    {8, "el"},    {111, "kl"},  {71, "gu"},  {104, "ha"},  {117, "haw"},
    {13, "he"},   {57, "hi"},  {14, "hu"},   {15, "is"},   {112, "ig"},  {33, "id"},  {93, "iu"},   {60, "ga"},
    {52, "xh"},   {53, "zu"},  {16, "it"},   {17, "ja"},   {75, "kn"},   {63, "kk"},  {83, "kh"},   {134, "qut"},
    {135, "rw"},  {87, "kok"}, {18, "ko"},   {64, "ky"},   {84, "lo"},   {38, "lv"},  {39, "lt"},   {46, "dsb"},
    {110, "lb"},  {47, "mk"},  {62, "ms"},   {76, "ml"},   {58, "mt"},   {129, "mi"}, {122, "arn"}, {78, "mr"},
    {124, "moh"}, {80, "mn"},  {97, "ne"},   {20, "no"},   {130, "oc"},  {72, "or"},  {99, "ps"},   {21, "pl"},
    {22, "pt"},   {103, "ff"}, {70, "pa"},   {107, "quz"}, {24, "ro"},   {23, "rm"},  {25, "ru"},   {133, "sah"},
    {59, "smn"},  {79, "sa"},  {108, "nso"}, {50, "tn"},   {91, "si"},   {27, "sk"},  {36, "sl"},   {10, "es"},
    {65, "sw"},   {29, "sv"},  {90, "syr"},  {40, "tg"},   {95, "tzm"},  {73, "ta"},  {68, "tt"},   {74, "te"},
    {30, "th"},   {81, "bo"},  {115, "ti"},  {31, "tr"},   {66, "tk"},   {34, "uk"},  {46, "hsb"},  {32, "ur"},
    {128, "ug"},  {67, "uz"},  {3, "ca"},    {42, "vi"},   {82, "cy"},   {136, "wo"}, {120, "ii"},  {106, "yo"},
};

// The locale name that decides the messages' language, as the C library
// picks it: the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::string OSLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != 0) return value;
    }
    return "";
}

// "ll_TT.codeset@modifier": the language part and the territory part.
void OSSplitLocale(const std::string& locale, std::string* language, std::string* territory) {
    const size_t end = locale.find_first_of(".@");
    const std::string head = locale.substr(0, end);
    const size_t underscore = head.find('_');
    *language = head.substr(0, underscore);
    *territory = underscore == std::string::npos ? "" : head.substr(underscore + 1);
}

// Locale languages whose primary id the table lists under another code:
// Norwegian's two written forms, Serbian and Bosnian (the id of Croatian),
// the Sami languages, Khmer and Central Kurdish.
struct OSLanguageAlias {
    const char* language;
    int32_t id;
};
const OSLanguageAlias kOSLanguageAliases[] = {
    {"nb", 20},  {"nn", 20},  {"sr", 26},  {"bs", 26}, {"se", 59},
    {"sma", 59}, {"smj", 59}, {"sms", 59}, {"km", 83}, {"ckb", 146},
};

// The language's primary id, or -1.
int32_t OSLanguageId(const std::string& language) {
    for (const OSLanguageAlias& alias : kOSLanguageAliases)
        if (language == alias.language) return alias.id;
    for (const OSLanguageRow& row : kOSLanguageTable)
        if (language == row.code) return row.id;
    return -1;
}

void OSReapChild(pid_t child) {
    // The opener is not waited for (it may live as long as the browser);
    // a detached waiter keeps it from lingering as a zombie.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

double OSLaunchFailed(const char* line) {
    if (line != nullptr) g_ReleaseConsole->Output("%s\n", line);
    Error_Report("Could not launch openUrl", false);
    return 1;
}

// HMAC-SHA-1 (RFC 2104) over the digest contexts of Digest.h.
std::string OSHmacSha1Hex(const std::string& key, const std::string& message) {
    uint8_t block[64] = {};
    if (key.size() > sizeof block) {
        SHA1Context k;
        SHA1_Reset(&k);
        SHA1_Input(&k, key.data(), key.size());
        SHA1_Result(&k);
        for (int i = 0; i < 5; ++i)
            for (int b = 0; b < 4; ++b)
                block[4 * i + b] = static_cast<uint8_t>(k.digest[i] >> (24 - 8 * b));
    } else {
        std::memcpy(block, key.data(), key.size());
    }
    uint8_t inner[64];
    uint8_t outer[64];
    for (size_t i = 0; i < sizeof block; ++i) {
        inner[i] = static_cast<uint8_t>(block[i] ^ 0x36);
        outer[i] = static_cast<uint8_t>(block[i] ^ 0x5c);
    }
    SHA1Context ctx;
    SHA1_Reset(&ctx);
    SHA1_Input(&ctx, inner, sizeof inner);
    SHA1_Input(&ctx, message.data(), message.size());
    SHA1_Result(&ctx);
    uint8_t innerDigest[20];
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            innerDigest[4 * i + b] = static_cast<uint8_t>(ctx.digest[i] >> (24 - 8 * b));
    SHA1_Reset(&ctx);
    SHA1_Input(&ctx, outer, sizeof outer);
    SHA1_Input(&ctx, innerDigest, sizeof innerDigest);
    SHA1_Result(&ctx);
    return Digest_SHA1Hex(ctx);
}

} // namespace

std::string OS_NormaliseURL(const char* url) {
    std::string text = url != nullptr ? url : "";
    for (char& c : text)
        if (c == '\\') c = '/';
    size_t at = 0;
    while ((at = text.find("//", at)) != std::string::npos) {
        if (at > 0 && text[at - 1] == ':') {
            at += 1;
        } else {
            text.erase(at, 1);
        }
    }
    return text;
}

void OS_SetURLOpener(const char* program) {
    g_OSUrlOpener = program != nullptr ? program : "xdg-open";
}

double OpenURL(const char* url) {
    const std::string text = OS_NormaliseURL(url);
    for (char c : text)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20) return OSLaunchFailed(nullptr);
    if (text.size() > kOSMaxUrlLength) return OSLaunchFailed(nullptr);
    std::string program = g_OSUrlOpener;
    std::string argument = text;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // The opener (and the browser it starts, which may outlive the game)
    // gets the standard streams and nothing else: no socket or file the
    // game holds open stays open in it. The opener stands where the shell's
    // open verb stood, so a start that fails is told as that call's failure.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return OSLaunchFailed("OpenURL: ShellExecute failed.");
    pid_t child = 0;
    const bool started = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                         posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return OSLaunchFailed("OpenURL: ShellExecute failed.");
    OSReapChild(child);
    return 0;
}

double OS_GetVersion() {
    struct utsname name {};
    if (uname(&name) != 0) return -1;
    unsigned major = 0;
    unsigned minor = 0;
    if (std::sscanf(name.release, "%u.%u", &major, &minor) != 2) return -1;
    return static_cast<double>(major) * 65536.0 + static_cast<double>(minor);
}

const char* OS_LanguageOfLocale(const char* locale) {
    std::string language;
    std::string territory;
    OSSplitLocale(locale != nullptr ? locale : "", &language, &territory);
    const int32_t id = OSLanguageId(language);
    for (const OSLanguageRow& row : kOSLanguageTable)
        if (row.id == id) return row.code;
    return "--";
}

const char* OS_GetLanguage() {
    return OS_LanguageOfLocale(OSLocaleName().c_str());
}

std::string OS_GetRegion() {
    std::string language;
    std::string territory;
    OSSplitLocale(OSLocaleName(), &language, &territory);
    return territory.substr(0, 19);
}

bool OS_IsNetworkConnected() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (ifaddrs* a = list; a != nullptr && !connected; a = a->ifa_next) {
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        const unsigned flags = a->ifa_flags;
        connected = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
                    (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return connected;
}

int32_t OS_GetInfoMap() {
    const int32_t map = DsMap_CreateEmpty();
    // The software device has no vendor, device or memory figures of its own.
    DsMap_AddString(map, "video_adapter_description", CGfxAdapter().GetDescription().c_str());
    for (const char* key : {"video_adapter_vendorid", "video_adapter_deviceid", "video_adapter_subsysid",
                            "video_adapter_revision", "video_adapter_dedicatedvideomemory",
                            "video_adapter_dedicatedsystemmemory", "video_adapter_sharedsystemmemory"})
        DsMap_AddReal(map, key, 0);
    if (CDS_Map* m = DsMap_Get(map)) {
        ScriptValue key;
        ScriptValue value;
        ScriptValue_SetString(&key, "video_d3d11_device");
        ScriptValue_SetPtr(&value, GR_D3D_Device().get());
        m->Add(key, value);
        ScriptValue_SetString(&key, "video_d3d11_context");
        ScriptValue_SetPtr(&value, GR_D3D_Context().get());
        m->Add(key, value);
        ScriptValue_Free(&key);
    }
    return map;
}

std::string OS_GetDeviceId() {
    const std::string machine = DsMap_MachineIdentifier();
    if (machine.empty() || machine == "NOT SUPPORTED") return "NOT SUPPORTED";
    return OSHmacSha1Hex(machine, kOSDeviceIdApplication);
}

int32_t OS_GetDevice() {
    return -1;
}

int32_t Platform_GetOrientation() {
    return 0;
}

const char* Achievements_GetUserId() {
    return "player";
}
