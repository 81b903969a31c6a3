// The gamepad slots: value rules, code translation, mapping strings, and
// both back ends driven by SDL virtual joysticks (no hardware, no display).
#include "engine/Async/Async_Queue.h"
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/IO/Gamepad_Backends.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/IO/Gamepad_Mapping.h"
#include "engine/IO/IO_Window.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/Joystick_Legacy.h"
#include "platform/Input/HostPads.h"
#include "engine/Runner/RunnerProcess.h"
#include "support/BuiltinCallSupport.h"
#include "support/GameHarness.h"
#include "support/VirtualController.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "support/CaptureConsole.h"
#include "support/FilesTestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// --- value rules ---------------------------------------------------------------------

TEST(GamepadValues, DeadZoneTable) {
    // An axis whose size is within the dead zone reads 0, and the rest is stretched to fill the
    // range again: with zone 0.25, -0.625 gives (0.625 - 0.25) / 0.75 = 0.5 with the sign put
    // back. Zone 1 would make that divisor 0, so its rows pin the outcome: a full push still reads
    // 1 or -1, and 0.99 reads 0.
    struct Case {
        float deadZone, axis, expected;
    } cases[] = {
        {0.0f, 0.3f, 0.3f},    {0.0f, -1.0f, -1.0f}, {0.25f, 0.2f, 0.0f}, {0.25f, 0.25f, 0.0f},
        {0.25f, 1.0f, 1.0f},   {0.25f, -0.625f, -0.5f}, {1.0f, 1.0f, 1.0f}, {1.0f, -1.0f, -1.0f},
        {1.0f, 0.99f, 0.0f},
    };
    for (const Case& c : cases) {
        GamepadDevice d(4, 4);
        const float axes[4] = {0.0f, c.axis, 0.0f, 0.0f};
        d.UpdateValues(nullptr, axes);
        // The zone is set after the values are stored and still shapes the reads below, so
        // changing it needs no new update.
        d.SetDeadZone(c.deadZone);
        EXPECT_FLOAT_EQ(d.AxisValue(1), c.expected) << "dead zone " << c.deadZone << " axis " << c.axis;
        // Bit 0x8000 on an axis code negates the result, which is how 0x8001 reads axis 1 upside
        // down.
        EXPECT_FLOAT_EQ(d.AxisValue(0x8001), -c.expected);
    }
}

TEST(GamepadValues, SpecialButtonAndAxisCodes) {
    GamepadDevice d(4, 4);
    const float buttons[4] = {0, 0, 0, 0.75f};
    // Bit 0x1000 crosses over between the two kinds: it makes an axis read look at a button and a
    // button read look at an axis. For a button read, 0x2000 then picks the negative half, so -0.5
    // on axis 2 counts as 0.5 and just meets the default threshold.
    float axes[4] = {0, 0, -0.5f, 0};
    d.UpdateValues(buttons, axes);
    EXPECT_FLOAT_EQ(d.AxisValue(0x1003), 0.75f);                  // button 3 read as an axis
    EXPECT_TRUE(d.ButtonDown(0x1000 | 0x2000 | 2));               // negative half of axis 2
    EXPECT_TRUE(d.ButtonPressed(0x1000 | 0x2000 | 0x4000 | 2));   // 0x4000 means nothing more
    EXPECT_FALSE(d.ButtonDown(0x1000 | 2));                       // positive half
    // Codes outside the four buttons and four axes are answered with false or 0, both below the
    // range and at 4, the first one past it.
    EXPECT_FALSE(d.ButtonDown(-1));
    EXPECT_FALSE(d.ButtonDown(4));
    EXPECT_FLOAT_EQ(d.AxisValue(9), 0.0f);
    // At -0.4 the negative half falls under the 0.5 threshold, so the axis read as a button
    // (0x3002 is 0x1000, 0x2000 and 2) gets a release edge just as a real button would.
    axes[2] = -0.4f;
    d.UpdateValues(buttons, axes);
    EXPECT_TRUE(d.ButtonReleased(0x3002));
    EXPECT_EQ(d.HatValue(0), 0);

    // XInput-style slots: the constants, with the vertical axes negated.
    const int32_t xbuttons[][2] = {{32769, 12}, {32770, 13}, {32771, 14}, {32772, 15}, {32773, 8}, {32774, 9},
                                   {32775, 10}, {32776, 11}, {32777, 5},  {32778, 4},  {32779, 6}, {32780, 7},
                                   {32781, 0},  {32782, 1},  {32783, 2},  {32784, 3},  {32785, 0}, {7, 7}};
    // The last two rows are the edge cases: 32785, one past the button constants, falls to 0, the
    // same result as 32781, while a small raw number such as 7 passes through unchanged.
    for (const auto& b : xbuttons) EXPECT_EQ(XInput_MapButtonCode(0, b[0]), b[1]) << b[0];
    EXPECT_EQ(XInput_MapAxisCode(3, 32785), 0);
    // The result is axis 1 with the 0x8000 bit set, so AxisValue negates the stored value when it
    // is given this code. The horizontal axis above comes back without that bit.
    EXPECT_EQ(XInput_MapAxisCode(3, 32786), 0x8001);
    EXPECT_EQ(XInput_MapAxisCode(3, 32788), 0x8003);
    EXPECT_EQ(XInput_MapAxisCode(3, 40000), 0);
    // DirectInput-style slots: constants become raw 0..15 and 0..3.
    EXPECT_EQ(XInput_MapButtonCode(4, 32769), 0);
    // For these slots the constant is reduced by its first value, 32784 - 32769 = 15. A number
    // outside the constants is kept as it is, unlike the unknown axis code on slot 3 above, which
    // becomes 0.
    EXPECT_EQ(XInput_MapButtonCode(4, 32784), 15);
    EXPECT_EQ(XInput_MapButtonCode(4, 40000), 40000);
    // Slot 11 gets plain axis 1 with no negating bit, so the same constant reads the stored value
    // directly here and negated in slots such as 3.
    EXPECT_EQ(XInput_MapAxisCode(11, 32786), 1);
}

TEST(GamepadValues, EdgesThresholdAndDisconnection) {
    GamepadDevice d(2, 1);
    const float held[2] = {1.0f, 0.5f}, none[2] = {0, 0};
    d.SetConnected(true);
    d.UpdateValues(held, nullptr);
    EXPECT_TRUE(d.ButtonPressed(0));
    EXPECT_TRUE(d.ButtonDown(1)); // 0.5 counts as held with the default threshold
    // Edges compare the last two updates. Passing the same values again leaves the button down but
    // ends its press, so a caller must update once per step for a press to last exactly one step.
    d.UpdateValues(held, nullptr);
    EXPECT_TRUE(d.ButtonDown(0));
    EXPECT_FALSE(d.ButtonPressed(0));
    d.UpdateValues(none, nullptr);
    EXPECT_TRUE(d.ButtonReleased(0));
    d.UpdateValues(held, nullptr);
    // Both buttons were held in the update just before, yet after the disconnection the count and
    // the reads give 0: stale input does not outlive the pad.
    d.SetConnected(false);
    EXPECT_EQ(d.ButtonCount(), 0);
    EXPECT_FALSE(d.ButtonDown(0));
    EXPECT_FLOAT_EQ(d.ButtonValue(1), 0.0f);
    // Motor levels are clamped to 0..1 when stored, so 1.5 becomes 1 and -1 becomes 0.
    d.SetVibration(1.5f, -1.0f);
    EXPECT_FLOAT_EQ(d.VibrationLeft(), 1.0f);
    EXPECT_FLOAT_EQ(d.VibrationRight(), 0.0f);
}

// Every call says so on the output console, also one that changes nothing.
TEST(GamepadTable, SettingTheCountSaysSoOnTheOutputConsole) {
    const int32_t count = Gamepad_Count();
    kktest::ReleaseConsoleCapture output;
    kktest::DebugConsoleCapture debug;
    // The count is set to the value it already has, so the table is left at its size for the tests
    // that follow while the message is still produced.
    Gamepad_SetCount(count);
    EXPECT_EQ(output.text, "Attempting to set gamepadcount to " + std::to_string(count) + "\n");
    EXPECT_EQ(debug.text, "");
    EXPECT_EQ(Gamepad_Count(), count);
}

// A point of view is an angle in hundredths of a degree, clockwise from up, and the mask has 1 for
// up, 2 for right, 4 for down and 8 for left. Thus 4500 is up plus right, 3, and 35999 rounds
// round to up. DirectInput reports a centred hat as all ones, in the low word or the whole value,
// and both forms must give 0.
TEST(GamepadValues, PointOfViewToHatMask) {
    const uint32_t cases[][2] = {{9000, 2}, {4500, 3}, {35999, 1}, {0, 1}, {18000, 4}, {27000, 8}, {0xFFFF, 0},
                                 {0xFFFFFFFFu, 0}};
    for (const auto& c : cases) EXPECT_EQ(DInput_HatMask(c[0]), static_cast<int32_t>(c[1])) << c[0];
}

// --- mapping strings -----------------------------------------------------------------

struct MappingList : ::testing::Test {
    // The parsed list is global, so it is emptied after each test. A mapping returned by
    // Gamepad_ParseMapping is not part of that list, and the tests delete it themselves.
    void TearDown() override { Gamepad_FreeMappingList(); }
};

TEST_F(MappingList, StringsRoundTripFlagsAndLaterBindings) {
    // A text is a guid, a name and then bindings, parted by commas. Without a platform entry the
    // platform is 0, which is printed as Windows, so the printed form is longer than the input.
    // The text "abc,Pad", with no comma after the name, yields no mapping at all.
    CGamepadMapping* m = Gamepad_ParseMapping("abc,Pad,a:b3,");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->guid, "abc");
    EXPECT_EQ(m->name, "Pad");
    EXPECT_EQ(m->platform, 0);
    EXPECT_EQ(m->bindings[GPE_A].kind, GPB_BUTTON);
    EXPECT_EQ(m->ToString(), "abc,Pad,platform:Windows,a:b3,");
    delete m;
    EXPECT_EQ(Gamepad_ParseMapping("abc,Pad"), nullptr);

    // One text covers many cases: signs, inversion, a name bound twice, a name with nothing after
    // it, an unknown name, and a last entry without a closing comma. The unknown name is passed
    // over and does not spoil the rest.
    m = Gamepad_ParseMapping("abc,Pad,lefttrigger:-a2~,dpdown:h0.4,rightx:+a10~,dpup:h0.1,dpup:b11,guide:,bogus:b1");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->bindings[GPE_LEFTTRIGGER].kind, GPB_AXIS);
    EXPECT_EQ(m->bindings[GPE_LEFTTRIGGER].flags, GPB_FLAG_MINUS | GPB_FLAG_INVERT);
    EXPECT_EQ(m->bindings[GPE_RIGHTX].flags, GPB_FLAG_PLUS); // a10~: the "~" is not two places on
    EXPECT_EQ(m->bindings[GPE_DPUP].kind, GPB_BUTTON);         // the later binding wins
    EXPECT_EQ(m->bindings[GPE_DPUP].index, 11);
    EXPECT_EQ(m->bindings[GPE_GUIDE].kind, GPB_UNBOUND);
    // Bindings are printed in a fixed order and not in the order read, so lefttrigger comes before
    // dpup. The signs and the "~" are left out, as is the unbound guide, so the printed text
    // carries less than the flags checked above.
    EXPECT_EQ(m->ToString(),
              "abc,Pad,platform:Windows,lefttrigger:a2,dpup:b11,dpdown:h0.4,rightx:a10,");
    delete m;

    // A hat's number is the whole integer after "h"; its mask follows it
    // and one separator, so a printed mapping reads back the same.
    m = Gamepad_ParseMapping("abc,Pad,dpup:h12.4,dpdown:h-1.2,dpleft:h3x8,");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->bindings[GPE_DPUP].index, 12);
    EXPECT_EQ(m->bindings[GPE_DPUP].hatMask, 4);
    // The character between the number and the mask may be other than a dot: "h3x8" is read as hat
    // 3, mask 8, and printed as "h3.8". A negative hat number is kept as read.
    EXPECT_EQ(m->ToString(), "abc,Pad,platform:Windows,dpup:h12.4,dpdown:h-1.2,dpleft:h3.8,");
    delete m;
}

TEST_F(MappingList, CrLfFileWithCommentsAndPlatforms) {
    const std::string file = "# pads\r\n"
                             "00000000000000000000000000000001,One,a:b0,\r\n\r\n"
                             "# another comment\r\n"
                             "00000000000000000000000000000002,Two,platform:linux,a:b0,\r\n"
                             "broken line\r\n"
                             "00000000000000000000000000000001,One newer,a:b5,";
    // Three lines count as parsed: both rows for the first guid and the linux row. The comments,
    // the blank line and the broken line do not count, and the last row is accepted without a line
    // end.
    EXPECT_EQ(Gamepad_ParseMappingList(file.data(), static_cast<int32_t>(file.size())), 3);
    uint8_t guid[16] = {};
    guid[15] = 1;
    ASSERT_NE(Gamepad_FindMapping(guid), nullptr);
    // Two rows share this guid and the one read later is found, so rows added at run time can
    // override the built-in ones.
    EXPECT_EQ(Gamepad_FindMapping(guid)->name, "One newer");
    guid[15] = 2;
    EXPECT_EQ(Gamepad_FindMapping(guid), nullptr); // listed, but for another platform
}

struct MappingFiles : filestest::FilePlaces {
    // This replaces the base fixture's TearDown, so it has to call that one itself or the base's
    // own cleanup would be skipped.
    void TearDown() override {
        Gamepad_FreeMappingList();
        FilePlaces::TearDown();
    }
};

TEST_F(MappingFiles, TheSaveFolderFirstThenTheGameFolder) {
    std::ofstream(Game("pads.txt"), std::ios::binary)
        << "# pads\r\n\r\nabc,One,a:b1,\r\n# more\r\ndef,Two,b:b2,\r\n\r\n";
    EXPECT_EQ(Gamepad_LoadMappingFile("pads.txt"), 2);
    ASSERT_NE(Gamepad_MappingListHead(), nullptr);
    // Each new mapping goes to the front of the list, so the head is the last row of the file.
    EXPECT_EQ(Gamepad_MappingListHead()->ToString(), "def,Two,platform:Windows,b:b2,");
    EXPECT_EQ(Gamepad_LoadMappingFile("missing.txt"), 0);
    // A file of the same name in the save folder is the one read.
    std::filesystem::create_directories(Save());
    std::ofstream(Save("pads.txt"), std::ios::binary) << "ghi,Saved,x:b4,\n";
    EXPECT_EQ(Gamepad_LoadMappingFile("pads.txt"), 1);
    EXPECT_EQ(Gamepad_MappingListHead()->name, "Saved");
    // Names outside the places the file layer allows are refused.
    std::filesystem::create_directories(Root() + "/elsewhere");
    std::ofstream(Root() + "/elsewhere/pads.txt", std::ios::binary) << "jkl,Far,a:b0,\n";
    // Both files exist, and climbing out of the folder or giving the full path still yields 0, the
    // same answer as for a missing file. A caller cannot tell the two apart from the count.
    EXPECT_EQ(Gamepad_LoadMappingFile("../elsewhere/pads.txt"), 0);
    EXPECT_EQ(Gamepad_LoadMappingFile((Root() + "/elsewhere/pads.txt").c_str()), 0);
}

TEST_F(MappingList, DatabaseRowsAndTheMappedLayout) {
    Gamepad_ParseMappingList(kGamepadMappingDatabase, static_cast<int32_t>(std::strlen(kGamepadMappingDatabase)));
    int32_t rows = 0;
    for (const CGamepadMapping* m = Gamepad_MappingListHead(); m; m = m->next) ++rows;
    // The count is exact, so adding or dropping a row of the built-in table means changing this
    // number too.
    EXPECT_EQ(rows, 47);
    const uint8_t wii[16] = {0x25, 0x09, 0xe8, 0x03, 0, 0, 0, 0, 0, 0, 'P', 'I', 'D', 'V', 'I', 'D'};
    const CGamepadMapping* m = Gamepad_FindMapping(wii);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->bindings[GPE_DPUP].kind, GPB_BUTTON);

    // 12 raw buttons with a, b, x, y on 0..3: 17 mapped, then raw 4..11.
    GamepadDevice d(128, 40);
    d.TestMapping("abc,Pad,a:b0,b:b1,x:b2,y:b3,leftx:a1,");
    std::vector<float> raw(12);
    // Sixteenths are exact in a float and differ for each button, so a value read back shows which
    // raw button it came from.
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<float>(i) / 16.0f;
    const float axes[2] = {0.25f, -0.5f};
    DInput_ApplyMapping(&d, axes, 2, raw.data(), 12, nullptr, 0);
    // The counts read 0 for a disconnected pad, so the device is marked connected before they are
    // checked.
    d.SetConnected(true);
    EXPECT_EQ(d.ButtonCount(), 25);
    // Four mapped axes come first and the raw axes the mapping does not use follow. Here leftx
    // takes raw axis 1, which leaves raw axis 0 to be appended as axis 4, for five in all. The
    // buttons follow the same rule, 17 + 8 = 25.
    EXPECT_EQ(d.AxisCount(), 5);
    EXPECT_FLOAT_EQ(d.ButtonValue(3), raw[3]);
    EXPECT_FLOAT_EQ(d.ButtonValue(17), raw[4]);
    EXPECT_FLOAT_EQ(d.ButtonValue(24), raw[11]);
    EXPECT_FLOAT_EQ(d.AxisValue(0), -0.5f); // leftx from raw axis 1
    EXPECT_FLOAT_EQ(d.AxisValue(4), 0.25f); // raw axis 0, unused by the mapping
    d.RemoveMapping();
    EXPECT_EQ(d.Mapping(), nullptr);
}

// --- both back ends over SDL virtual joysticks ------------------------------------------

struct PadEvent {
    std::string type;
    double pad;
};
// Filled by the event hook or sink a test installs, and shared by all tests here, so it must be
// cleared before a test counts its events.
std::vector<PadEvent> g_Events;

// Stands in for the system event hook: it copies out the two keys the tests look at and then
// destroys the map, since whoever receives the event owns it. Nothing may use the map after this
// call.
void RecordEvent(int32_t map) {
    // The index starts at -2, which is no slot, so an event without a pad_index cannot pass for
    // one about slot 0.
    PadEvent e{"", -2};
    const CDS_Map* m = DsMap_Get(map);
    for (const DsMapEntry* entry = m->FindFirst(); entry; entry = m->FindNext(entry->key)) {
        const std::string key = Arg_GetString(&entry->key, 0);
        if (key == "event_type") e.type = Arg_GetString(&entry->value, 0);
        if (key == "pad_index") e.pad = Arg_GetReal(&entry->value, 0);
    }
    g_Events.push_back(e);
    DsMap_Destroy(map);
}

struct Rumble {
    int calls = 0;
    uint16_t low = 0, high = 0;
};
int SDLCALL OnRumble(void* userdata, Uint16 low, Uint16 high) {
    Rumble* r = static_cast<Rumble*>(userdata);
    r->calls += 1;
    r->low = low;
    r->high = high;
    return 0;
}

// Attaches a joystick of unknown type, so that it is treated as a plain stick and lands in the
// DirectInput-style slots. The description is zeroed first because SDL reads its callbacks and
// masks too. The result is a device index, negative on failure.
int AttachPlain(const char* name, uint16_t vendor, uint16_t product) {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    d.naxes = 2;
    d.nbuttons = 12;
    d.nhats = 1;
    d.vendor_id = vendor;
    d.product_id = product;
    d.name = name;
    return SDL_JoystickAttachVirtualEx(&d);
}

// SDL looks up open joysticks by instance id, so the device index is converted first. A joystick
// that is already open is returned without another reference; otherwise it is opened here.
SDL_Joystick* OpenedAt(int index) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    return j ? j : SDL_JoystickOpen(index);
}

// A standard controller, its rumble reported to `rumble` when given.
int AttachController(Rumble* rumble = nullptr) {
    return VirtualController_Attach("Virtual pad", rumble, rumble != nullptr ? OnRumble : nullptr);
}

// Gives each test the hooks, the built-in mappings and a loaded controller layer before any device
// is attached. The mappings have to be there by the time a stick is enumerated, because its row
// supplies its description and layout.
struct VirtualPads : ::testing::Test {
    std::vector<SDL_Joystick*> extraOpen;
    void SetUp() override {
        g_Events.clear();
        Gamepad_Hooks().postSystemEvent = RecordEvent;
        Gamepad_Hooks().windowActive = [] { return true; };
        Gamepad_ParseMappingList(kGamepadMappingDatabase, static_cast<int32_t>(std::strlen(kGamepadMappingDatabase)));
        XInput_Load();
        ASSERT_TRUE(XInput_IsLoaded()) << SDL_GetError();
    }
    // The test's own handles are closed and the slots shut down before the joysticks are detached,
    // and the controller layer goes after that, because detaching still needs it. The loop keeps
    // detaching index 0, since the remaining joysticks move down. The hooks go back to their
    // defaults so that later tests do not reach RecordEvent.
    void TearDown() override {
        for (SDL_Joystick* j : extraOpen) SDL_JoystickClose(j);
        Gamepad_Shutdown();
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        HostPads_Shutdown();
        Gamepad_FreeMappingList();
        Gamepad_Hooks() = GamepadHooks{};
        DS_FreeAll();
    }
    // Takes a reference of the test's own, so the stick can be driven whatever the back end does
    // with its handle. TearDown closes it; a test that closes it earlier must also take it out of
    // extraOpen.
    SDL_Joystick* Hold(int index) {
        SDL_Joystick* j = SDL_JoystickOpen(index);
        extraOpen.push_back(j);
        return j;
    }
};

TEST_F(VirtualPads, PlainJoysticksTakeDirectInputSlotsUnderTheirRows) {
    const int acme = AttachPlain("Acme stick", 0x0e8f, 0x0012);
    const int other = AttachPlain("Unknown stick", 0x1234, 0x5678);
    ASSERT_GE(acme, 0);
    ASSERT_GE(other, 0);
    SDL_Joystick* a = Hold(acme);
    SDL_Joystick* b = Hold(other);
    DInput_CreatePadPool();
    EXPECT_EQ(DInput_Init(), 2);
    // Four XInput-style slots, 0 to 3, come before eight DirectInput-style ones, 4 to 11.
    EXPECT_EQ(Gamepad_Count(), 12);
    // Enumerated A then B: the last one enumerated takes slot 4.
    GamepadDevice* slotA = Gamepad_Device(5);
    GamepadDevice* slotB = Gamepad_Device(4);
    // The guid is built from the ids, low byte first: vendor 0x0e8f gives "8f0e" and product
    // 0x0012 gives "1200". Six zero bytes and the letters PIDVID complete the 16 bytes. This is
    // the key that finds the Acme row, whose name then replaces the device's own.
    EXPECT_STREQ(slotA->GetGuid(), "8f0e1200000000000000504944564944");
    EXPECT_STREQ(slotA->Description(), "Acme");
    EXPECT_STREQ(slotB->Description(), "Unknown stick");
    EXPECT_EQ(slotB->Mapping(), nullptr);

    SDL_JoystickSetVirtualHat(a, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualHat(b, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualButton(a, 2, 1);           // raw b2 is "x" in the Acme row
    SDL_JoystickSetVirtualAxis(a, 1, 32767);
    // The virtual settings above reach the slots only through this poll, which is also the first
    // read that connects the two pads and posts their discovery.
    Gamepad_PollAll();
    ASSERT_TRUE(slotA->Connected());
    EXPECT_EQ(slotB->HatValue(0), 2); // a point of view at 9000: right
    EXPECT_EQ(slotB->HatCount(), 1);
    EXPECT_TRUE(slotA->ButtonDown(XInput_MapButtonCode(5, 32771))); // gp_face3
    EXPECT_TRUE(slotA->ButtonDown(XInput_MapButtonCode(5, 32784))); // gp_padr through dpright:h0.2
    EXPECT_FALSE(slotA->ButtonDown(XInput_MapButtonCode(5, 32781)));
    EXPECT_FLOAT_EQ(slotA->AxisValue(XInput_MapAxisCode(5, 32786)), 1.0f);
    // The 17 mapped buttons are all there are, so the row uses each of the 12 raw buttons and none
    // is left to append. The hat appears here as a mapped button, while the stick without a row
    // keeps it as a hat.
    EXPECT_EQ(slotA->ButtonCount(), 17);

    // Unplugging A loses its slot; a new pad later takes the freed slot.
    ASSERT_EQ(g_Events.size(), 2u);
    g_Events.clear();
    SDL_JoystickClose(a);
    // Stick A was held first, so it is the first entry. It was just closed by hand, and leaving it
    // in the list would make TearDown close it a second time.
    extraOpen.erase(extraOpen.begin());
    SDL_JoystickDetachVirtual(acme);
    Gamepad_DevicesChanged();
    ASSERT_EQ(g_Events.size(), 1u);
    EXPECT_EQ(g_Events[0].type, "gamepad lost");
    EXPECT_EQ(g_Events[0].pad, 5.0);
    EXPECT_STREQ(slotA->Description(), "");
    AttachPlain("Late stick", 0x4321, 0x0001);
    Gamepad_DevicesChanged();
    Gamepad_PollAll();
    ASSERT_EQ(g_Events.size(), 2u);
    EXPECT_EQ(g_Events[1].type, "gamepad discovered");
    // The lost event is still entry 0, so the discovery is entry 1. Slot 4 still belongs to the
    // other stick, which leaves 5 as the one to reuse.
    EXPECT_EQ(g_Events[1].pad, 5.0);
    EXPECT_STREQ(slotA->Description(), "Late stick");
}

// A plain joystick is read only while the game's window is in the
// foreground: in the background its slot keeps the values, edges included,
// of its last read, and a pad not read yet does not connect.
TEST_F(VirtualPads, PlainJoysticksAreNotReadWhileTheWindowIsInTheBackground) {
    const int index = AttachPlain("Plain stick", 0x1234, 0x5678);
    ASSERT_GE(index, 0);
    SDL_Joystick* js = Hold(index);
    DInput_CreatePadPool();
    DInput_Init();
    GamepadDevice* slot = Gamepad_Device(4);
    // The poll asks this hook each time, so swapping the function moves the game between
    // foreground and background without a real window.
    Gamepad_Hooks().windowActive = [] { return false; };
    Gamepad_PollAll();
    EXPECT_FALSE(slot->Connected()) << "not read in the background";
    EXPECT_TRUE(g_Events.empty());
    Gamepad_Hooks().windowActive = [] { return true; };
    SDL_JoystickSetVirtualButton(js, 0, 1);
    Gamepad_PollAll();
    ASSERT_TRUE(slot->Connected());
    EXPECT_TRUE(slot->ButtonPressed(0));

    Gamepad_Hooks().windowActive = [] { return false; };
    SDL_JoystickSetVirtualButton(js, 0, 0);
    SDL_JoystickSetVirtualButton(js, 1, 1);
    Gamepad_PollAll();
    EXPECT_TRUE(slot->ButtonPressed(0)) << "the last read's values and edges stay";
    EXPECT_FALSE(slot->ButtonDown(1));
    Gamepad_Hooks().windowActive = [] { return true; };
    // The first read back in the foreground is compared with the last values read, not with what
    // happened in between. Button 0 went up and button 1 went down in the background, and both
    // edges show in this one poll.
    Gamepad_PollAll();
    EXPECT_TRUE(slot->ButtonReleased(0));
    EXPECT_TRUE(slot->ButtonPressed(1));
}

TEST_F(VirtualPads, GameControllerLandsInSlotZeroWithDownPositiveAndRumbles) {
    Rumble rumble;
    const int index = AttachController(&rumble);
    ASSERT_GE(index, 0);
    DInput_CreatePadPool();
    DInput_Init();
    GamepadDevice* pad = Gamepad_Device(0);
    // Unlike a plain stick, a controller is connected and announced by the initialisation itself,
    // before any poll.
    ASSERT_TRUE(pad->Connected());
    ASSERT_EQ(g_Events.size(), 1u);
    EXPECT_EQ(g_Events[0].type, "gamepad discovered");
    EXPECT_EQ(g_Events[0].pad, 0.0);
    EXPECT_STREQ(pad->Description(), "XInput STANDARD GAMEPAD");
    EXPECT_EQ(pad->GetGuid(), nullptr);
    // The same device must not also turn up in a DirectInput-style slot, or a game would see one
    // controller twice.
    for (int slot = 4; slot < 12; ++slot) EXPECT_FALSE(Gamepad_Device(slot)->Connected());

    SDL_Joystick* js = OpenedAt(index);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, 32767); // pushed down
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
    pad->SetVibration(0.5f, 1.0f);
    Gamepad_PollAll();
    // SDL gives 32767 for down, the slot stores the axis growing upwards, and the mapped code
    // carries the negating bit. The two reversals cancel, so the constant reads down as positive
    // while raw axis 1 does not.
    EXPECT_GT(pad->AxisValue(XInput_MapAxisCode(0, 32786)), 0.99f); // gp_axislv: down reads positive
    EXPECT_LT(pad->AxisValue(1), -0.99f);                            // raw axis 1 grows upwards
    EXPECT_TRUE(pad->ButtonPressed(XInput_MapButtonCode(0, 32769)));
    // The full trigger becomes the byte 255 and is divided by 256, so it reads 0.99609375 and
    // never quite 1.
    EXPECT_FLOAT_EQ(pad->ButtonValue(XInput_MapButtonCode(0, 32776)), 255.0f / 256.0f);
    // Setting the vibration and polling once makes a single call to the device. Levels are scaled
    // by 65535 and cut to whole numbers: 0.5 gives 32767.5, sent as 32767.
    EXPECT_EQ(rumble.calls, 1);
    EXPECT_EQ(rumble.low, 32767);
    EXPECT_EQ(rumble.high, 65535);

    // An inactive window leaves the XInput-style slots as they were.
    Gamepad_Hooks().windowActive = [] { return false; };
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 0);
    Gamepad_PollAll();
    EXPECT_TRUE(pad->ButtonPressed(XInput_MapButtonCode(0, 32769)));
    Gamepad_Hooks().windowActive = [] { return true; };

    // A restart announces it again; unplugging loses it.
    g_Events.clear();
    // Only connected pads are announced, so the twelve slots yield one event.
    Gamepad_PostDiscovered();
    ASSERT_EQ(g_Events.size(), 1u);
    EXPECT_EQ(g_Events[0].pad, 0.0);
    SDL_JoystickDetachVirtual(index);
    // A poll alone notices that this controller is gone, with no call to Gamepad_DevicesChanged.
    Gamepad_PollAll();
    ASSERT_EQ(g_Events.size(), 2u);
    EXPECT_EQ(g_Events[1].type, "gamepad lost");
    EXPECT_EQ(g_Events[1].pad, 0.0);
    EXPECT_FALSE(pad->Connected());
    EXPECT_STREQ(pad->Description(), "");
}

// The motors keep the levels last sent while the pad is not read (the
// window inactive): the rumble asked for lasts past a second without reads.
TEST_F(VirtualPads, TheMotorsKeepTheLastLevelsSentWhileThePadIsNotRead) {
    Rumble rumble;
    ASSERT_GE(AttachController(&rumble), 0);
    DInput_CreatePadPool();
    DInput_Init();
    GamepadDevice* pad = Gamepad_Device(0);
    ASSERT_TRUE(pad->Connected());
    // A level that is no number sends 0, as the machine's conversion gives.
    pad->SetVibration(std::nanf(""), 0.25f);
    Gamepad_PollAll();
    EXPECT_EQ(rumble.low, 0);
    // A quarter of 65535 is 16383.75, cut to 16383. The other motor still gets its level although
    // its neighbour was not a number.
    EXPECT_EQ(rumble.high, 16383);
    pad->SetVibration(0.5f, 1.0f);
    Gamepad_PollAll();
    ASSERT_EQ(rumble.low, 32767);
    ASSERT_EQ(rumble.high, 65535);
    Gamepad_Hooks().windowActive = [] { return false; };
    // The wait is longer than a second so that a rumble started with a one-second duration would
    // have run out, and SDL would have sent zeros to the callback by the next update.
    SDL_Delay(1100);
    Gamepad_PollAll();
    EXPECT_EQ(rumble.low, 32767);
    EXPECT_EQ(rumble.high, 65535);
}

// The devices are read as they stand whatever window has the focus: a
// button pressed while no window of the game has it reads held through the
// older joystick interface at once, and through a pad's slot at the first
// read once the window is active again.
TEST_F(VirtualPads, DevicesAreReadAsTheyStandWhileNoWindowOfTheGameHasTheFocus) {
    ASSERT_EQ(SDL_VideoInit("offscreen"), 0) << SDL_GetError();
    // By default SDL drops joystick presses when the program has a window but none has the focus,
    // so a window must exist for this case to arise. The offscreen driver needs no display, and
    // the hidden window does not take the focus.
    SDL_Window* window = SDL_CreateWindow("no focus", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GetKeyboardFocus(), nullptr);
    const int stick = AttachPlain("Plain stick", 0x1111, 0x2222);
    ASSERT_GE(stick, 0);
    SDL_Joystick* plain = Hold(stick);
    Joystick_RegisterBuiltins();
    BuiltinCaller call;
    SDL_JoystickSetVirtualButton(plain, 0, 1);
    // The older interface counts joysticks and buttons from 1, so this asks for raw button 0 of
    // the first stick.
    EXPECT_EQ(call.Real("joystick_check_button", {1, 1}), 1.0);

    const int index = AttachController();
    ASSERT_GE(index, 0);
    DInput_CreatePadPool();
    DInput_Init();
    GamepadDevice* pad = Gamepad_Device(0);
    ASSERT_TRUE(pad->Connected());
    Gamepad_Hooks().windowActive = [] { return false; };
    SDL_JoystickSetVirtualButton(OpenedAt(index), SDL_CONTROLLER_BUTTON_A, 1);
    Gamepad_PollAll();
    Gamepad_Hooks().windowActive = [] { return true; };
    Gamepad_PollAll();
    EXPECT_TRUE(pad->ButtonPressed(XInput_MapButtonCode(0, 32769)));

    SDL_DestroyWindow(window);
    SDL_VideoQuit();
    // These two hook sets lie outside what the fixture's TearDown resets, so each test that
    // registers built-ins clears them itself.
    IO_PollHooks() = IOPollHooks{};
    Window_MappingHooks().devicesChanged = nullptr;
}

// --- the built-ins -----------------------------------------------------------------------

ScriptValue Text(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

TEST_F(VirtualPads, GamepadBuiltinsOnTheTable) {
    Gamepad_RegisterBuiltins();
    DInput_CreatePadPool();
    DInput_Init();
    BuiltinCaller call;
    EXPECT_EQ(call.Real("gamepad_is_supported", {}), 1.0);
    EXPECT_EQ(call.Real("gamepad_get_device_count", {}), 12.0);
    EXPECT_EQ(call.Real("gamepad_is_connected", {0}), 0.0);
    EXPECT_EQ(call.Real("gamepad_is_connected", {12}), 0.0);
    // The counts of a slot outside the table stay undefined; a pad that is
    // not connected has none.
    for (const char* count : {"gamepad_button_count", "gamepad_axis_count", "gamepad_hat_count"}) {
        EXPECT_EQ(call.Call(count, BuiltinCaller::Reals({12})).Kind(), VALUE_UNDEFINED) << count;
        EXPECT_EQ(call.Real(count, {0}), 0.0) << count;
    }
    EXPECT_EQ(BuiltinCaller::Text(call.Call("gamepad_get_guid", BuiltinCaller::Reals({0}))), "none");
    EXPECT_EQ(BuiltinCaller::Text(call.Call("gamepad_get_guid", BuiltinCaller::Reals({-1}))), "device index out of range");
    EXPECT_EQ(BuiltinCaller::Text(call.Call("gamepad_get_mapping", BuiltinCaller::Reals({12}))),
              "device index out of range");

    call.Run("gamepad_set_axis_deadzone", {0, 1.5});
    EXPECT_TRUE(BuiltinCaller::Reported("Axis dead zone is outside the accepted range"));
    // A refused value is reported and leaves the old setting in place. The upper end is part of
    // the range, so 1 is accepted just below.
    EXPECT_EQ(call.Real("gamepad_get_axis_deadzone", {0}), 0.0);
    call.Run("gamepad_set_axis_deadzone", {0, 1});
    EXPECT_EQ(BuiltinCaller::Report(), "");
    EXPECT_EQ(call.Real("gamepad_get_axis_deadzone", {0}), 1.0);
    call.Run("gamepad_set_button_threshold", {4, -0.1});
    EXPECT_TRUE(BuiltinCaller::Reported("Button threshold is outside the accepted range"));

    call.Call("gamepad_add_hardware_mapping_from_string", {Text("abc,Pad,a:b3,")});
    const std::string all = BuiltinCaller::Text(call.Call("gamepad_get_hardware_mappings", {}));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The added mapping heads the list and is printed before the built-in rows.
    EXPECT_EQ(all.rfind("abc,Pad,platform:Windows,a:b3,\n", 0), 0u) << all.substr(0, 80);

    std::vector<ScriptValue> test = BuiltinCaller::Reals({4});
    test.push_back(Text("x,y,b:b1,"));
    call.Call("gamepad_test_mapping", test);
    EXPECT_EQ(BuiltinCaller::Text(call.Call("gamepad_get_mapping", BuiltinCaller::Reals({4}))),
              "x,y,platform:Windows,b:b1,");
    call.Run("gamepad_remove_mapping", {4});
    EXPECT_EQ(BuiltinCaller::Text(call.Call("gamepad_get_mapping", BuiltinCaller::Reals({4}))), "no mapping");
    // Testing a mapping and removing it touch only slot 4, so the printed list is the same text as
    // before.
    EXPECT_EQ(BuiltinCaller::Text(call.Call("gamepad_get_hardware_mappings", {})), all);

    std::vector<ScriptValue> option = BuiltinCaller::Reals({0});
    option.push_back(Text("anything"));
    option.push_back(Text("value"));
    const ScriptValue set = call.Call("gamepad_set_option", option);
    EXPECT_EQ(set.Kind(), VALUE_BOOL);
    EXPECT_EQ(set.real, 0.0);
    IO_PollHooks() = IOPollHooks{};
    Window_MappingHooks().devicesChanged = nullptr;
}

// Built-ins of more than one number read them first to last; the joystick
// of joystick_check_button is read whatever the button.
TEST_F(VirtualPads, ArgumentsAreReadFirstToLast) {
    Gamepad_RegisterBuiltins();
    Joystick_RegisterBuiltins();
    DInput_CreatePadPool();
    DInput_Init();
    ExpectArgumentsReadInOrder("gamepad_set_vibration", BuiltinCaller::Reals({0, 0.5, 0.5}), nullptr);
    ExpectArgumentsReadInOrder("joystick_check_button", BuiltinCaller::Reals({1, 1}), nullptr);
    std::vector<ScriptValue> far = {Text("x")};
    far.push_back(BuiltinCaller::Reals({33})[0]);
    // Button 33 is out of range, but the joystick argument must still be read first. Arguments are
    // counted from one here, so 1 is the text that cannot be read as a number.
    EXPECT_EQ(FirstReportedArgument("joystick_check_button", far, nullptr), 1);
    IO_PollHooks() = IOPollHooks{};
    Window_MappingHooks().devicesChanged = nullptr;
}

// The pad lines (bad mapping texts, pad colours and options, a plain
// joystick lost) are told on the runner console, which "-output" copies
// into its file; the debug console gets none of them.
TEST_F(VirtualPads, PadLinesGoToTheRunnerConsole) {
    Gamepad_RegisterBuiltins();
    const int stick = AttachPlain("Lost stick", 0x1234, 0x5678);
    ASSERT_GE(stick, 0);
    DInput_CreatePadPool();
    DInput_Init();
    kktest::ReleaseConsoleCapture runner;
    kktest::DebugConsoleCapture debug;
    delete Gamepad_ParseMapping("abc,Pad,a:q1,");
    // The leading blank line is handed to the parser as well, which gives a message with nothing
    // after the dash.
    const std::string list = "\nbroken line\n";
    Gamepad_ParseMappingList(list.data(), static_cast<int32_t>(list.size()));
    BuiltinCaller call;
    call.Call("gamepad_add_hardware_mapping_from_string", {Text("nocomma")});
    call.Run("gamepad_set_colour", {0, 0x12345678});
    std::vector<ScriptValue> option = BuiltinCaller::Reals({0});
    option.push_back(Text("key"));
    option.push_back(Text("value"));
    call.Call("gamepad_set_option", option);
    // Dropping the value leaves the pad and the key, which are the arguments for reading an
    // option.
    option.pop_back();
    call.Call("gamepad_get_option", option);
    SDL_JoystickDetachVirtual(stick);
    Gamepad_PollAll();
    // Comparing the whole text pins the order of the messages too. The first one ends without a
    // line break, so the next follows it directly.
    EXPECT_EQ(runner.text, "Unable to parse gamepad mapping value - q1"
                           "Unable to parse mapping string - \n"
                           "Unable to parse mapping string - broken line\n"
                           "Unable to parse mapping string - nocomma\n"
                           "setting pad color to 0x1345678\n"
                           "Failed to set option 'key' for gamepad 0.\n"
                           "Could not get option 'key' for gamepad 0.\n"
                           "Lost device -> Lost stick - 8007001e\n");
    EXPECT_EQ(debug.text, "");
    IO_PollHooks() = IOPollHooks{};
    Window_MappingHooks().devicesChanged = nullptr;
}

// --- the older joystick interface ---------------------------------------------------------

TEST_F(VirtualPads, SystemJoystickBuiltinsAndEvents) {
    GameHarness game;
    constexpr int32_t kMouse = 6;
    const int32_t object = game.Object("oListener");
    // For the first joystick the directions are 16 to 19 and button n is 20 + n, so b3 is 23. The
    // second joystick's directions start at 31.
    const struct {
        int32_t subtype;
        const char* name;
    } handlers[] = {{16, "j1-left"}, {17, "j1-right"}, {18, "j1-up"}, {19, "j1-down"}, {21, "j1-b1"},
                    {23, "j1-b3"},   {28, "j1-b8"},    {31, "j2-left"}};
    for (const auto& h : handlers) {
        // The handler outlives this loop step, so it captures its own copy of the name.
        std::string name = h.name;
        game.On(object, kMouse, h.subtype, [&game, name](CInstance*, CInstance*) { game.Log(name); });
    }
    game.Place(game.Room("rMain"), object, 0, 0);
    const int index = AttachPlain("Plain stick", 0x1111, 0x2222);
    ASSERT_GE(index, 0);
    SDL_Joystick* js = Hold(index);
    Joystick_Reset();
    Joystick_RegisterBuiltins();
    game.Start();
    BuiltinCaller call;
    EXPECT_EQ(call.Real("joystick_exists", {0}), 1.0);
    EXPECT_EQ(call.Real("joystick_exists", {3}), 1.0); // anything but 2 asks the first
    EXPECT_EQ(call.Real("joystick_exists", {2}), 0.0);
    EXPECT_EQ(BuiltinCaller::Text(call.Call("joystick_name", BuiltinCaller::Reals({1}))), "Plain stick");
    EXPECT_EQ(call.Real("joystick_buttons", {1}), 12.0);
    EXPECT_EQ(call.Real("joystick_axes", {1}), 2.0);
    EXPECT_EQ(call.Real("joystick_has_pov", {1}), 1.0);
    EXPECT_EQ(call.Real("joystick_direction", {1}), 101.0);
    EXPECT_EQ(call.Real("joystick_pov", {1}), -1.0);
    // A missing second joystick gives the same 101 as a centred first one, so only joystick_exists
    // tells them apart.
    EXPECT_EQ(call.Real("joystick_direction", {2}), 101.0);

    game.Frame();
    EXPECT_EQ(game.TakeLog(), std::vector<std::string>{});
    SDL_JoystickSetVirtualAxis(js, 0, -32768);
    SDL_JoystickSetVirtualAxis(js, 1, 32767);
    SDL_JoystickSetVirtualButton(js, 2, 1);
    SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_RIGHT);
    // Virtual settings become SDL's current state at an update, so one is run before the built-ins
    // are asked.
    SDL_JoystickUpdate();
    EXPECT_EQ(call.Real("joystick_direction", {1}), 97.0); // down-left
    EXPECT_EQ(call.Real("joystick_check_button", {1, 3}), 1.0);
    EXPECT_EQ(call.Real("joystick_check_button", {1, 1}), 0.0);
    EXPECT_EQ(call.Real("joystick_check_button", {1, 33}), 0.0);
    EXPECT_EQ(call.Real("joystick_pov", {1}), 90.0);
    EXPECT_FLOAT_EQ(static_cast<float>(call.Real("joystick_xpos", {1})), -1.0f);
    game.Frame();
    // Directions come before buttons within a frame. The hat is held as well but starts none of
    // these handlers, and the absent second joystick stays silent.
    EXPECT_EQ(game.TakeLog(), (std::vector<std::string>{"j1-left", "j1-down", "j1-b3"}));
    Joystick_Reset();
}

} // namespace

// A pad's connection change is an asynchronous system event (75) whose map
// is the game's async_load while the event runs.
// Without the host's controller layer neither back end has a device to
// read: no table is made, so no pad is reported, not even the four
// XInput-style slots.
TEST(GamepadTable, NoControllerLayerMakesNoTable) {
    HostPads_SetUnavailable(true);
    XInput_Load();
    EXPECT_FALSE(XInput_IsLoaded());
    DInput_CreatePadPool();
    // A negative result marks the missing layer, distinct from 0, which would mean that no plain
    // joystick was found.
    EXPECT_EQ(DInput_Init(), -1);
    EXPECT_EQ(Gamepad_Count(), 0);
    EXPECT_EQ(Gamepad_Device(0), nullptr);
    Gamepad_Shutdown();
    // The switch is global, so it is turned back and loading is tried again, to show that the
    // earlier failure does not stick.
    HostPads_SetUnavailable(false);
    XInput_Load();
    EXPECT_TRUE(XInput_IsLoaded());
    HostPads_Shutdown();
}

TEST(GamepadEvents, ConnectionChangesAreAsynchronousSystemEvents) {
    // Static storage lets the sink below use the list without capturing anything. It also survives
    // a repeated run of the test, hence the clearing.
    static std::vector<int32_t> subtypes;
    subtypes.clear();
    g_Events.clear();
    Gamepad_InstallSystemEvents();
    Async_SetEventSink([](int32_t subtype, int32_t map) {
        subtypes.push_back(subtype);
        const CDS_Map* m = DsMap_Get(map);
        for (const DsMapEntry* entry = m->FindFirst(); entry; entry = m->FindNext(entry->key))
            if (Arg_GetString(&entry->key, 0) == std::string("event_type"))
                g_Events.push_back(PadEvent{Arg_GetString(&entry->value, 0), -2});
    });
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddString(map, "event_type", "gamepad discovered");
    // Posting hands the map over to the event queue. The sink is expected to have run once
    // Async_Step returns, and it must not destroy the map, which is freed along with the event.
    Gamepad_Hooks().postSystemEvent(map);
    Async_Step();
    Async_SetEventSink(nullptr);
    Gamepad_Hooks().postSystemEvent = nullptr;
    EXPECT_EQ(subtypes, std::vector<int32_t>{75});
    ASSERT_EQ(g_Events.size(), 1u);
    EXPECT_EQ(g_Events[0].type, "gamepad discovered");
    EXPECT_FALSE(DsMap_Get(map)) << "the map goes with its event";
}
