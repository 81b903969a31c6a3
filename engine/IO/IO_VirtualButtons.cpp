// Virtual buttons (see IO_VirtualButtons.h).
#include "engine/IO/IO_VirtualButtons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_SaveValue.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Main.h"
#include "engine/Support/IniFile.h"

namespace {

// A far edge, held inside the range of pixels: a script or the options
// file may place and size a button anywhere an int reaches.
int32_t FarEdge(int32_t at, int32_t size) {
    // The sum is made in 64 bits, so it cannot overflow before the clamp: 2147483000 + 1000 gives
    // 2147483647 instead of wrapping to a negative edge.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(at) + size, INT32_MIN, INT32_MAX));
}

// First value of the saved block; the loader refuses a block that starts with another one.
constexpr int32_t kVirtualButtonSaveTag = 852;

// Empty means no table has been made. Freeing or loading replaces the storage, so a pointer from
// IO_VirtualButtonRecord must not be kept across either.
std::vector<VirtualButton> g_Buttons;
std::string g_Texture;
// Bit i is set when record i was hit in the last update; comparing it with the new mask gives the
// edges.
uint32_t g_PreviousHits = 0;
VirtualButtonHooks g_virtualButtonHooks;

bool InUse(const VirtualButton& b) {
    return (b.flags & VBUTTON_IN_USE) != 0;
}

// The low byte of a built-in constant's value; 0 when there is none.
int32_t ConstantByte(const std::string& name) {
    const ScriptValue* v = ConstantTable_Find(name.c_str());
    if (v == nullptr || v->Kind() != VALUE_REAL) return 0;
    // Keeps the low 8 bits, so a constant of 293 gives 37.
    return static_cast<int32_t>(static_cast<int64_t>(v->real) & 0xFF);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Gives a key code, or 0 for no key, which leaves the record free to act as a mouse button. Text
// without a known prefix counts by its first byte: "A" gives 65.
int32_t KeyOf(const IniKey* key) {
    if (key == nullptr || key->value.empty()) return 0;
    const std::string& t = key->value;
    if (StartsWith(t, "VK_")) return ConstantByte(t);
    // Has to come before the first-byte rule, which would turn a mouse button name into the key
    // code of 'M', 77.
    if (StartsWith(t, "MB_")) return 0;
    const unsigned char first = static_cast<unsigned char>(t[0]);
    if (first == ' ' || first == '\t') return 0;
    return first;
}

int32_t IntOf(const IniFile& ini, const char* section, const char* name) {
    int value = 0;
    ini.GetInt(section, name, value);
    return value;
}

// Sets one edge rule on a state array: pressed on entering, down while
// staying, released on leaving.
void Apply(bool inside, bool edge, uint8_t& pressed, uint8_t& down, uint8_t& released) {
    if (inside && edge) pressed = 1;
    if (inside && !edge) down = 1;
    if (!inside && edge) released = 1;
}

} // namespace

VirtualButtonHooks& IO_VirtualButtonHooks() {
    return g_virtualButtonHooks;
}

void IO_CreateVirtualButtons() {
    g_Buttons.assign(IO_VIRTUAL_BUTTON_COUNT, VirtualButton{});
    for (int32_t i = 0; i < IO_VIRTUAL_BUTTON_COUNT; ++i)
        g_Buttons[i].index = static_cast<int16_t>(i);
    g_PreviousHits = 0;
}

// The data-file loader reads the settings' buttons before the input starts,
// into a table it makes then: the input's start keeps that table and makes
// one only when there is none.
void IO_InitVirtualButtons() {
    if (g_Buttons.empty()) IO_CreateVirtualButtons();
    g_PreviousHits = 0;
}

void IO_FreeVirtualButtons() {
    g_Buttons.clear();
    g_Buttons.shrink_to_fit();
    g_Texture.clear();
    g_PreviousHits = 0;
}

// The range check also covers an empty table, so deleting or showing a button with a bad number
// does nothing.
VirtualButton* IO_VirtualButtonRecord(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_Buttons.size())) return nullptr;
    return &g_Buttons[index];
}

// Takes the lowest free record, which fills the hittable records 0 to 31 first. An empty table
// gives -1, the same as a full one.
int32_t IO_FindFreeVirtualKey() {
    for (size_t i = 0; i < g_Buttons.size(); ++i)
        if (!InUse(g_Buttons[i])) return static_cast<int32_t>(i);
    return -1;
}

// Takes the record number itself, while IO_ShowVirtualKey takes the number plus 1.
void IO_DeleteVirtualButton(int32_t index) {
    if (VirtualButton* b = IO_VirtualButtonRecord(index)) b->flags = 0;
}

void IO_ClearVirtualButtons() {
    for (VirtualButton& b : g_Buttons)
        b.flags = 0;
}

void IO_ReadVirtualButtons(const IniFile& ini) {
    if (g_Buttons.empty()) IO_CreateVirtualButtons();
    const int32_t n = IntOf(ini, "IO_VIRTUAL_BUTTONS", "NUM_BUTTONS");
    if (const IniKey* t = ini.FindKey("IO_VIRTUAL_BUTTONS", "TEXTURE")) g_Texture = t->value;
    for (int32_t i = 0; i < n; ++i) {
        char section[32];
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", i);
        // The slot can differ from the section number i, because records already in use are passed
        // over. Once the table is full, the remaining sections are skipped.
        const int32_t slot = IO_FindFreeVirtualKey();
        if (slot < 0) continue;
        VirtualButton& b = g_Buttons[slot];
        b.x = IntOf(ini, section, "X");
        b.y = IntOf(ini, section, "Y");
        b.w = IntOf(ini, section, "W");
        b.h = IntOf(ini, section, "H");
        b.u = IntOf(ini, section, "U");
        b.v = IntOf(ini, section, "V");
        b.right = FarEdge(b.x, b.w);
        b.bottom = FarEdge(b.y, b.h);
        b.key = KeyOf(ini.FindKey(section, "KEY"));
        const IniKey* button = ini.FindKey(section, "BUTTON");
        b.mouseButton = button != nullptr && StartsWith(button->value, "MB_") ? ConstantByte(button->value) : 0;
        // Replaces all flags, so a button from the settings starts hidden until IO_ShowVirtualKey
        // sets its shown bit.
        b.flags = VBUTTON_IN_USE;
    }
}

int32_t IO_AddVirtualKey(int32_t x, int32_t y, int32_t w, int32_t h, int32_t key) {
    const int32_t slot = IO_FindFreeVirtualKey();
    if (slot < 0) return -1;
    VirtualButton& b = g_Buttons[slot];
    b.x = x, b.y = y, b.w = w, b.h = h;
    b.right = FarEdge(x, w), b.bottom = FarEdge(y, h);
    b.key = key;
    // A reused record still holds its former values, so the fields the caller does not give are
    // reset here.
    b.u = b.v = b.mouseButton = 0;
    b.flags = VBUTTON_IN_USE;
    return slot + 1;
}

void IO_ShowVirtualKey(int32_t id, bool shown) {
    VirtualButton* b = IO_VirtualButtonRecord(id - 1);
    if (b == nullptr) return;
    b->flags = static_cast<uint16_t>(shown ? (b->flags | VBUTTON_SHOWN) : (b->flags & ~VBUTTON_SHOWN));
}

// Builds a mask of the buttons hit by this frame's touches, compares it with the last mask, and
// writes the resulting states into the current input state.
void IO_UpdateVirtualButtons() {
    if (g_Buttons.empty()) return;
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* m = g_virtualButtonHooks.windowToGui ? g_virtualButtonHooks.windowToGui() : kIdentity;
    uint32_t hits = 0;
    // The mask has 32 bits; a loaded table may hold fewer records.
    const int hittable = std::min(32, static_cast<int>(g_Buttons.size()));
    TouchPoint* touches = IO_TouchSnapshot();
    for (int t = 0; t < IO_TOUCH_POINTS; ++t) {
        if ((touches[t].flags & int32_t(0x80000000u)) == 0) continue;
        const float fx = static_cast<float>(touches[t].x), fy = static_cast<float>(touches[t].y);
        // The matrix is stored by columns, with the offset in elements 12 and 13: x = 200 with
        // m[0] = 0.5, m[4] = 0 and m[12] = 10 gives 110.
        const int32_t gx = static_cast<int32_t>(m[0] * fx + m[4] * fy + m[12]);
        const int32_t gy = static_cast<int32_t>(m[1] * fx + m[5] * fy + m[13]);
        for (int i = 0; i < hittable; ++i) {
            const VirtualButton& b = g_Buttons[i];
            // The far edges are outside: x = 10 with width 20 is hit from 10 to 29. Overlapping
            // buttons are all hit, and two touches in one button set a single bit.
            if (InUse(b) && b.x <= gx && gx < b.right && b.y <= gy && gy < b.bottom) hits |= 1u << i;
        }
        // The point is used up whether or not it hit a button.
        touches[t].flags = 0;
    }
    // With last mask 2 and new mask 1, changed is 3: button 0 is pressed and button 1 released. If
    // the touch stays, changed is 0 next time and button 0 is down.
    const uint32_t changed = hits ^ g_PreviousHits;
    InputState& s = IO_Current();
    for (int i = 0; i < hittable; ++i) {
        const VirtualButton& b = g_Buttons[i];
        if (!InUse(b)) continue;
        const bool inside = (hits >> i) & 1u, edge = (changed >> i) & 1u;
        // The key takes precedence over the mouse button, and the range test keeps the index
        // inside the key arrays. A key outside the range does nothing, even if a mouse button is
        // set.
        if (b.key > 0 && b.key < IO_KEY_COUNT) {
            Apply(inside, edge, s.keyPressed[b.key], s.keyDown[b.key], s.keyReleased[b.key]);
        } else if (b.key == 0 && b.mouseButton >= 1 && b.mouseButton <= 3) {
            const int slot = b.mouseButton - 1;
            Apply(inside, edge, s.buttonPressed[slot], s.buttonDown[slot], s.buttonReleased[slot]);
        }
    }
    g_PreviousHits = hits;
}

void IO_DrawVirtualButtons() {
    std::vector<float> xy;
    int32_t left, top, right, bottom;
    Window_GetDisplayRect(&left, &top, &right, &bottom);
    const float ox = static_cast<float>(left), oy = static_cast<float>(top);
    const float cw = static_cast<float>(Window_GetClientWidth()), ch = static_cast<float>(Window_GetClientHeight());
    int32_t gw = 0, gh = 0;
    if (g_virtualButtonHooks.guiSize) g_virtualButtonHooks.guiSize(&gw, &gh);
    const float fw = gw > 0 ? static_cast<float>(gw) : cw, fh = gh > 0 ? static_cast<float>(gh) : ch;
    // Both sizes are divisors below, so an empty client area with no GUI size set must stop here.
    if (fw <= 0.0f || fh <= 0.0f) return;
    auto point = [&](int32_t gx, int32_t gy) {
        // Scales from GUI size to the area between the side margins. With a client width of 1280,
        // a left margin of 160 and a GUI width of 960, x = 480 lands at 480 / 960 * 960 + 160 =
        // 640.
        xy.push_back(static_cast<float>(gx) / fw * (cw - 2 * ox) + ox);
        xy.push_back(static_cast<float>(gy) / fh * (ch - 2 * oy) + oy);
    };
    for (const VirtualButton& b : g_Buttons) {
        if ((b.flags & VBUTTON_SHOWN) == 0) continue;
        // Each rectangle becomes two triangles that share the diagonal from top left to bottom
        // right.
        point(b.x, b.y), point(b.right, b.y), point(b.right, b.bottom);
        point(b.right, b.bottom), point(b.x, b.bottom), point(b.x, b.y);
    }
    if (!xy.empty() && g_virtualButtonHooks.drawTriangles) g_virtualButtonHooks.drawTriangles(xy);
}

void VirtualKeys_Draw() {
    IO_DrawVirtualButtons();
}

void IO_SaveVirtualButtons(IBuffer* buffer) {
    SaveBuffer_WriteS32(buffer, kVirtualButtonSaveTag);
    SaveBuffer_WriteS32(buffer, static_cast<int32_t>(g_Buttons.size()));
    for (const VirtualButton& b : g_Buttons) {
        // Flags go out as a signed 16-bit number, so 0x8000 is written as -32768; the loader's
        // casts turn it back into 0x8000.
        ScriptValue_SetReal(&buffer->value, static_cast<int16_t>(b.flags));
        buffer->Write(BUFFER_S16, &buffer->value);
        ScriptValue_SetReal(&buffer->value, b.index);
        buffer->Write(BUFFER_S16, &buffer->value);
        // The order must match the fields array in IO_LoadVirtualButtons, because the block
        // carries no field names.
        for (int32_t v : {b.x, b.y, b.right, b.bottom, b.w, b.h, b.u, b.v, b.key, b.mouseButton})
            SaveBuffer_WriteS32(buffer, v);
    }
}

// A block with more records than the table can hold is refused whole, so
// a damaged save changes nothing.
bool IO_LoadVirtualButtons(IBuffer* buffer) {
    int32_t tag = 0, count = 0;
    if (!SaveBuffer_ReadS32(buffer, &tag) || tag != kVirtualButtonSaveTag) return false;
    // The count is checked before it sizes the new table, so a negative or huge value never
    // reaches the allocation.
    if (!SaveBuffer_ReadS32(buffer, &count) || count < 0 || count > IO_VIRTUAL_BUTTON_COUNT) return false;
    // The block's records are the whole table: its count is the table's.
    std::vector<VirtualButton> loaded(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        VirtualButton& b = loaded[i];
        if (!buffer->Read(BUFFER_S16, &buffer->value)) return false;
        b.flags = static_cast<uint16_t>(static_cast<int32_t>(ScriptValue_ToReal(&buffer->value)));
        if (!buffer->Read(BUFFER_S16, &buffer->value)) return false;
        b.index = static_cast<int16_t>(ScriptValue_ToReal(&buffer->value));
        int32_t* fields[] = {&b.x, &b.y, &b.right, &b.bottom, &b.w, &b.h, &b.u, &b.v, &b.key, &b.mouseButton};
        for (int32_t* f : fields)
            if (!SaveBuffer_ReadS32(buffer, f)) return false;
    }
    // Reached only after every record was read; a block that ends early returns above with the old
    // table untouched.
    g_Buttons.swap(loaded);
    return true;
}
