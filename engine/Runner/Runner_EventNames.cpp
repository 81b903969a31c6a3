// Event and key names. The tables are the single source of the names; the
// functions only pick an entry or fill a range rule (letters, digits,
// keypad digits, function keys).
#include "engine/Runner/Runner_EventNames.h"

#include <cstdio>
#include <string>

namespace {

// Turns the numeric codes of events, keys and mouse actions into readable names. Fixed names come
// from tables searched by code, while regular key ranges are formatted on demand. Event_GetName
// builds whole phrases from these smaller names, and asks an installed lookup for the object in a
// collision. Composed text sits in a static string of the function that made it, so a returned
// pointer holds only until that function next composes a name; callers that keep a name must copy
// it.
constexpr const char* kUnknownEvent = "<unknown>";

// Holds just the keys that no range rule covers. Codes 106 to 111 fill the gap between the keypad
// digits and the function keys, except 108, which has no entry and comes out as "<unknown>".
constexpr EventNameEntry kKeyNames[] = {
    {0, "<no key>"},   {1, "<any key>"},    {8, "<Backspace>"}, {9, "<Tab>"},      {13, "<Enter>"},
    {16, "<Shift>"},   {17, "<Ctrl>"},      {18, "<Alt>"},      {27, "<Escape>"},  {32, "<Space>"},
    {33, "<Page Up>"}, {34, "<Page Down>"}, {35, "<End>"},      {36, "<Home>"},    {37, "<Left>"},
    {38, "<Up>"},      {39, "<Right>"},     {40, "<Down>"},     {45, "<Insert>"},  {46, "<Delete>"},
    {106, "Keypad *"}, {107, "Keypad +"},   {109, "Keypad -"},  {110, "Keypad ."}, {111, "Keypad /"},
};

// The codes have gaps, so an entry's position is not its code. Joystick 2 repeats joystick 1 at 15
// higher (21 and 36 are both Button 1). Global buttons are the plain ones plus 50, but pressed and
// released are plus 49 (4 becomes 53), as "No Button" has no global form.
constexpr EventNameEntry kMouseNames[] = {
    {0, "Left Button"},           {1, "Right Button"},
    {2, "Middle Button"},         {3, "No Button"},
    {4, "Left Pressed"},          {5, "Right Pressed"},
    {6, "Middle Pressed"},        {7, "Left Released"},
    {8, "Right Released"},        {9, "Middle Released"},
    {10, "Mouse Enter"},          {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},      {17, "Joystick 1 Right"},
    {18, "Joystick 1 Up"},        {19, "Joystick 1 Down"},
    {21, "Joystick 1 Button 1"},  {22, "Joystick 1 Button 2"},
    {23, "Joystick 1 Button 3"},  {24, "Joystick 1 Button 4"},
    {25, "Joystick 1 Button 5"},  {26, "Joystick 1 Button 6"},
    {27, "Joystick 1 Button 7"},  {28, "Joystick 1 Button 8"},
    {31, "Joystick 2 Left"},      {32, "Joystick 2 Right"},
    {33, "Joystick 2 Up"},        {34, "Joystick 2 Down"},
    {36, "Joystick 2 Button 1"},  {37, "Joystick 2 Button 2"},
    {38, "Joystick 2 Button 3"},  {39, "Joystick 2 Button 4"},
    {40, "Joystick 2 Button 5"},  {41, "Joystick 2 Button 6"},
    {42, "Joystick 2 Button 7"},  {43, "Joystick 2 Button 8"},
    {50, "Glob Left Button"},     {51, "Glob Right Button"},
    {52, "Glob Middle Button"},   {53, "Glob Left Pressed"},
    {54, "Glob Right Pressed"},   {55, "Glob Middle Pressed"},
    {56, "Glob Left Released"},   {57, "Glob Right Released"},
    {58, "Glob Middle Released"}, {60, "Mouse Wheel Up"},
    {61, "Mouse Wheel Down"},
};

// Numbered families start at a fixed base: User Defined n is 10 + n, Outside View n is 40 + n and
// Boundary View n is 50 + n. Code 58 follows directly after the last boundary view.
constexpr EventNameEntry kOtherNames[] = {
    {0, "Outside Room"},     {1, "Intersect Boundary"}, {2, "Game Start"},       {3, "Game End"},
    {4, "Room Start"},       {5, "Room End"},           {6, "No More Lives"},    {7, "Animation End"},
    {8, "End Of Path"},      {9, "No More Health"},     {10, "User Defined 0"},  {11, "User Defined 1"},
    {12, "User Defined 2"},  {13, "User Defined 3"},    {14, "User Defined 4"},  {15, "User Defined 5"},
    {16, "User Defined 6"},  {17, "User Defined 7"},    {18, "User Defined 8"},  {19, "User Defined 9"},
    {20, "User Defined 10"}, {21, "User Defined 11"},   {22, "User Defined 12"}, {23, "User Defined 13"},
    {24, "User Defined 14"}, {25, "User Defined 15"},   {30, "Close Button"},    {40, "Outside View 0"},
    {41, "Outside View 1"},  {42, "Outside View 2"},    {43, "Outside View 3"},  {44, "Outside View 4"},
    {45, "Outside View 5"},  {46, "Outside View 6"},    {47, "Outside View 7"},  {50, "Boundary View 0"},
    {51, "Boundary View 1"}, {52, "Boundary View 2"},   {53, "Boundary View 3"}, {54, "Boundary View 4"},
    {55, "Boundary View 5"}, {56, "Boundary View 6"},   {57, "Boundary View 7"}, {58, "Animation Update"},
};

constexpr EventNameEntry kAsyncNames[] = {
    {60, "Image Loaded"},    {61, "Sound Loaded"},   {62, "HTTP"},         {63, "Dialog"}, {67, "Cloud"},
    {68, "Networking"},      {69, "Steam"},          {70, "Social"},       {71, "Push"},   {72, "Save-Load"},
    {73, "Audio Recording"}, {74, "Audio Playback"}, {75, "System Event"},
};

// Searches linearly and returns null on a miss, so that each caller chooses what to do next:
// Event_KeyName goes on to its range rules, the others return "<unknown>".
template <size_t N> const char* Lookup(const EventNameEntry (&table)[N], int code) {
    for (const EventNameEntry& e : table) {
        if (e.code == code) return e.name;
    }
    return nullptr;
}

// The size is deduced from the array, so a table can grow without a count to update.
template <size_t N> EventNameTable TableOf(const EventNameEntry (&table)[N]) {
    return EventNameTable{table, static_cast<int>(N)};
}

std::string Formatted(const char* format, int value) {
    // snprintf cuts the text at 31 characters. The alarm phrase uses 22 of them, which leaves nine
    // for the number. Text of open length is joined as std::string instead.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const char* UndefinedName(int) {
    return "<undefined>";
}

// These pointers are never null: they start at UndefinedName and the setters put it back when
// given null. The Names_ functions therefore call them without a test.
AssetNameLookup g_objectLookup = UndefinedName;
AssetNameLookup g_roomLookup = UndefinedName;
AssetNameLookup g_timeLineLookup = UndefinedName;

// A lookup may return null for an index it does not know, and appending a null pointer to a
// std::string is undefined behaviour.
const char* Checked(const char* name) {
    return name ? name : "<undefined>";
}

} // namespace

const char* Event_KeyName(int key) {
    static std::string area;
    if (const char* name = Lookup(kKeyNames, key)) return name;
    // Codes are key codes, not typed characters: 65 gives "A-key", but 97, the character 'a',
    // falls in the keypad range and gives "Keypad-1". Likewise 116 gives "F5".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        area = Formatted("%c-key", key);
    } else if (key >= 96 && key <= 105) {
        area = Formatted("Keypad-%d", key - 96);
    } else if (key >= 112 && key <= 123) {
        area = Formatted("F%d", key - 111);
    } else {
        return kUnknownEvent;
    }
    return area.c_str();
}

const char* Event_MouseName(int subtype) {
    const char* name = Lookup(kMouseNames, subtype);
    return name ? name : kUnknownEvent;
}

const char* Event_OtherName(int subtype) {
    const char* name = Lookup(kOtherNames, subtype);
    return name ? name : kUnknownEvent;
}

const char* Event_AsyncName(int subtype) {
    const char* name = Lookup(kAsyncNames, subtype);
    return name ? name : kUnknownEvent;
}

// The name area is sized from its content: a collision event's object name
// may be of any length.
const char* Event_GetName(int kind, int subtype) {
    // Separate from the string in Event_KeyName, whose result is still being read while this one
    // is assigned.
    static std::string area;
    switch (kind) {
    case EVENT_CREATE:
        return "Create Event";
    case EVENT_DESTROY:
        return "Destroy Event";
    case EVENT_ALARM:
        area = Formatted("Alarm Event for alarm %d", subtype);
        break;
    case EVENT_STEP:
        area = Formatted(" Step Event%d", subtype);
        break;
    case EVENT_COLLISION:
        area = std::string(" Step Event") + Names_Object(subtype);
        break;
    case EVENT_KEYBOARD:
        // A named key keeps its brackets here: 13 gives "Keyboard Event for <Enter> Key".
        area = std::string("Keyboard Event for ") + Event_KeyName(subtype) + " Key";
        break;
    case EVENT_MOUSE:
        area = std::string("Mouse Event for ") + Event_MouseName(subtype);
        break;
    case EVENT_OTHER:
        // Asynchronous events share this kind and are told apart by subtype alone. An entry added
        // to kOtherNames at or above this bound would never be found from here.
        if (subtype >= EVENT_OTHER_FIRST_ASYNC) {
            area = std::string("Async Event: ") + Event_AsyncName(subtype);
        } else {
            area = std::string("Other Event: ") + Event_OtherName(subtype);
        }
        break;
    case EVENT_DRAW:
        return "Draw Event";
    case EVENT_KEYPRESS:
        area = std::string("Key Press Event for ") + Event_KeyName(subtype) + " Key";
        break;
    case EVENT_KEYRELEASE:
        area = std::string("Key Release Event for ") + Event_KeyName(subtype) + " Key";
        break;
    case EVENT_PRECREATE:
        return "PreCreate Event";
    default:
        return "<Unknown Event>";
    }
    return area.c_str();
}

// Exposes the fixed entries only; letters, digits, keypad digits and function keys are not in the
// table and need Event_KeyName.
EventNameTable Event_KeyNameTable() {
    return TableOf(kKeyNames);
}
EventNameTable Event_MouseNameTable() {
    return TableOf(kMouseNames);
}
EventNameTable Event_OtherNameTable() {
    return TableOf(kOtherNames);
}
EventNameTable Event_AsyncNameTable() {
    return TableOf(kAsyncNames);
}

// Passing null uninstalls the lookup, after which every index reads "<undefined>".
void Names_SetObjectLookup(AssetNameLookup lookup) {
    g_objectLookup = lookup ? lookup : UndefinedName;
}
void Names_SetRoomLookup(AssetNameLookup lookup) {
    g_roomLookup = lookup ? lookup : UndefinedName;
}
void Names_SetTimeLineLookup(AssetNameLookup lookup) {
    g_timeLineLookup = lookup ? lookup : UndefinedName;
}
// The index is passed on unchecked, so the installed lookup must cope with negative or
// out-of-range values.
const char* Names_Object(int index) {
    return Checked(g_objectLookup(index));
}
const char* Names_Room(int index) {
    return Checked(g_roomLookup(index));
}
const char* Names_TimeLine(int index) {
    return Checked(g_timeLineLookup(index));
}
