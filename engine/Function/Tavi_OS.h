// The operating-system back end of the platform-service built-ins: the few
// operations that ask the machine something (open a URL, version, language,
// region, network, system information, the device identity) and the fixed
// answers of the services this system does not have.
//
// What must stay true: a URL reaches the opener program as one argument and
// is never read by a command processor; the raw machine identity is never
// handed out, only a keyed hash of it.
#pragma once

#include <cstdint>
#include <string>

// 0 when the opener was started, 1 when not (after its console line and the
// "Could not launch openUrl" runtime error).
double OpenURL(const char* url);
// The URL as it is handed to the opener: backslashes made slashes, doubled
// slashes folded except the two after a scheme's colon.
std::string OS_NormaliseURL(const char* url);
// The opener program, looked up on PATH ("xdg-open" unless changed).
void OS_SetURLOpener(const char* program);

// major * 65536 + minor of the running kernel, or -1.
double OS_GetVersion();
// The language code of the locale environment (LC_ALL, LC_MESSAGES, LANG)
// through the language table; "--" without a row. Static text.
const char* OS_GetLanguage();
// The language table's code for a locale name such as "de_DE.UTF-8".
const char* OS_LanguageOfLocale(const char* locale);
// The region (territory) of the same locale name, "" when it has none.
std::string OS_GetRegion();
bool OS_IsNetworkConnected();
// A new map with the video adapter keys.
int32_t OS_GetInfoMap();
// A keyed hash of the machine identity (hexadecimal), or "NOT SUPPORTED".
std::string OS_GetDeviceId();
int32_t OS_GetDevice();
int32_t Platform_GetOrientation();
// The fixed user id that prefixes the achievement cache's file name.
const char* Achievements_GetUserId();

// The device id's key: the hash is keyed by the machine identity and taken
// over this application text, so ids of this program cannot be matched with
// the identity itself or with another program's ids.
constexpr const char* kOSDeviceIdApplication = "Tavi runner: os_get_info udid";
