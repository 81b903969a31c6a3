// Controller mapping strings: which raw button, axis or hat of one product
// plays which role of a standard pad. A mapping string is
// "GUID,name,key:value,key:value,...,"; mappings live in one process-wide
// list, newest first, filled at start from the built-in database, the
// optional "gamecontrollerdb.txt" and the environment variable
// "SDL_GAMECONTROLLERCONFIG", and by scripts.
//
// What must stay true:
//  - a listed mapping belongs to the list and is never freed while the
//    process runs; an unlisted one belongs to the one device it is attached
//    to;
//  - the newest listed mapping for a GUID hides older ones;
//  - no input text, however malformed, reads outside itself.
#pragma once

#include <cstdint>
#include <string>

enum GamepadElement : int32_t {
    GPE_A, GPE_B, GPE_X, GPE_Y, GPE_LEFTSHOULDER, GPE_RIGHTSHOULDER, GPE_LEFTTRIGGER, GPE_RIGHTTRIGGER,
    GPE_GUIDE, GPE_START, GPE_LEFTSTICK, GPE_RIGHTSTICK, GPE_DPUP, GPE_DPDOWN, GPE_DPLEFT, GPE_DPRIGHT,
    GPE_LEFTX, GPE_LEFTY, GPE_RIGHTX, GPE_RIGHTY, GPE_BACK,
    GPE_COUNT
};
const char* Gamepad_ElementName(int32_t element);

enum : int32_t { GPB_UNBOUND = 0, GPB_AXIS = 1, GPB_BUTTON = 2, GPB_HAT = 3 };
enum : int32_t { GPB_FLAG_PLUS = 1, GPB_FLAG_MINUS = 2, GPB_FLAG_INVERT = 4 };

struct GamepadBinding {
    int32_t kind = GPB_UNBOUND;
    int32_t index = -1;
    int32_t hatMask = -1;
    int32_t flags = 0;
    void Parse(const char* value);
};

class CGamepadMapping {
public:
    CGamepadMapping(const char* guid, const char* name);
    CGamepadMapping* next = nullptr;
    std::string guid;
    std::string name;
    int32_t platform = 0;
    bool listed = false;
    GamepadBinding bindings[GPE_COUNT];
    std::string ToString() const;
};

// The system kind mappings are matched against (0: the Windows value).
int32_t Gamepad_CurrentPlatform();
// Null when the text has fewer than two commas. The mapping is unlisted.
CGamepadMapping* Gamepad_ParseMapping(const char* text);
// Lists every mapping line of the block; returns how many were listed.
int32_t Gamepad_ParseMappingList(const char* block, int32_t length);
// Pushes a mapping at the head of the list and marks it listed.
void Gamepad_ListMapping(CGamepadMapping* mapping);
CGamepadMapping* Gamepad_FindMapping(const uint8_t guid[16]);
CGamepadMapping* Gamepad_MappingListHead();
// The 32 lower-case hexadecimal digits of 16 bytes in memory order.
std::string Gamepad_GuidText(const uint8_t guid[16]);
// Fills the list at start: the database, the mapping file, the variable.
void Gamepad_LoadStartupMappings();
// Lists the mappings of a file; 0 when it cannot be read.
int32_t Gamepad_LoadMappingFile(const char* name);
// Frees every listed mapping (end of the process, tests).
void Gamepad_FreeMappingList();
// The database compiled into the program.
extern const char* const kGamepadMappingDatabase;
