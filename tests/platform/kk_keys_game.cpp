// Test program: the runner with a code table of one Step event that sends
// keys to the system's input queue and reads them back as the game reads
// the keyboard, once its window has the focus:
//   - a key pressed by keyboard_key_press is down (and pressed) by
//     keyboard_check on a later frame, not the frame that sent it, and the
//     X server holds it down as it holds a key of the keyboard (its key
//     map, read on a connection of this test's own);
//   - it stays down until keyboard_key_release, which makes it released
//     there too;
//   - keyboard_set_numlock switches Num Lock so that keyboard_get_numlock
//     reads the new state, and switches it back;
//   - with the keyboard taken from the game's window, a key pressed on it
//     is down by keyboard_check_direct, which reads the keyboard itself,
//     and not by keyboard_check, which reads the game's own input;
//     released, it is up by both;
//   - display_get_dpi_x and _y give the pixels per inch that the desktop
//     lays text out at, its "Xft.dpi" resource, which the program sets to
//     144 on the X server before the runner starts (a virtual server tells
//     no figure of the screen's size at all).
// Each check is logged with its frame; the exit code is 1 when a check
// failed or the run ended before all of them, else the program's own.
// Its data file is written by tests/platform/SystemKeys.sh.
//
// Must stay true: the table's names and object names agree with that data
// file.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "engine/Code/Code_Game.h"
#include "app/WinMain.h"

extern "C" void vsl_Object_oTyper_Step_0(CInstance* self, CInstance* other);

namespace {

constexpr int kKey = 'K';
// How long one step may wait for the X server's answer.
constexpr int kPatience = 600;

BuiltinCell g_hasFocus{"window_has_focus", -1};
BuiltinCell g_check{"keyboard_check", -1};
BuiltinCell g_checkDirect{"keyboard_check_direct", -1};
BuiltinCell g_dpiX{"display_get_dpi_x", -1};
BuiltinCell g_dpiY{"display_get_dpi_y", -1};
BuiltinCell g_checkPressed{"keyboard_check_pressed", -1};
BuiltinCell g_checkReleased{"keyboard_check_released", -1};
BuiltinCell g_keyPress{"keyboard_key_press", -1};
BuiltinCell g_keyRelease{"keyboard_key_release", -1};
BuiltinCell g_getNumlock{"keyboard_get_numlock", -1};
BuiltinCell g_setNumlock{"keyboard_set_numlock", -1};
BuiltinCell g_gameEnd{"game_end", -1};

VarCell* g_variables[] = {nullptr};
BuiltinCell* g_builtins[] = {&g_hasFocus,   &g_check,       &g_checkPressed, &g_checkReleased, &g_keyPress,
                             &g_keyRelease, &g_getNumlock, &g_setNumlock,   &g_gameEnd,       &g_checkDirect,
                             &g_dpiX,       &g_dpiY,       nullptr};
const CompiledFunction kCodeTable[] = {
    {"vsl_Object_oTyper_Step_0", reinterpret_cast<void*>(&vsl_Object_oTyper_Step_0)},
};
const char* const kObjectNames[] = {"oTyper"};
CallStackRecord* g_callStackHead = nullptr;

// Whether the X server holds the key of a key symbol down, on a connection
// of this test's own (the X library loaded at run time, as the runner
// loads it).
class ServerKeys {
public:
    ServerKeys() {
        m_library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (m_library == nullptr) return;
        Bind("XOpenDisplay", m_open);
        Bind("XCloseDisplay", m_close);
        Bind("XQueryKeymap", m_keymap);
        Bind("XKeysymToKeycode", m_keycode);
        Bind("XSetInputFocus", m_setFocus);
        Bind("XFlush", m_flush);
        // Never closed, as the runner keeps it: closing the display calls its hook.
        if (void* test = dlopen("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL))
            m_fakeKey = reinterpret_cast<decltype(m_fakeKey)>(dlsym(test, "XTestFakeKeyEvent"));
        if (m_open && m_close && m_keymap && m_keycode && m_setFocus && m_flush && m_fakeKey)
            m_display = m_open(nullptr);
    }
    ~ServerKeys() {
        if (m_display != nullptr) m_close(m_display);
        if (m_library != nullptr) dlclose(m_library);
    }
    ServerKeys(const ServerKeys&) = delete;
    ServerKeys& operator=(const ServerKeys&) = delete;

    bool Ok() const { return m_display != nullptr; }
    bool Down(unsigned long keysym) const {
        char keys[32] = {};
        const unsigned code = m_keycode(m_display, keysym);
        m_keymap(m_display, keys);
        return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
    }
    // The keyboard goes to no window at all (the root would hand its keys on
    // to the window under the pointer, the game's): its keys are dropped.
    void FocusAway() const {
        m_setFocus(m_display, 0 /* None */, 0 /* RevertToNone */, 0 /* CurrentTime */);
        m_flush(m_display);
    }
    // A key of the keyboard pressed or released, wherever the focus is.
    void Key(unsigned long keysym, bool down) const {
        m_fakeKey(m_display, m_keycode(m_display, keysym), down ? 1 : 0, 0);
        m_flush(m_display);
    }

private:
    template <typename F> void Bind(const char* name, F& fn) {
        fn = reinterpret_cast<F>(dlsym(m_library, name));
    }
    void* m_library = nullptr;
    void* m_display = nullptr;
    void* (*m_open)(const char*) = nullptr;
    int (*m_close)(void*) = nullptr;
    int (*m_keymap)(void*, char*) = nullptr;
    unsigned char (*m_keycode)(void*, unsigned long) = nullptr;
    int (*m_setFocus)(void*, unsigned long, int, unsigned long) = nullptr;
    int (*m_flush)(void*) = nullptr;
    int (*m_fakeKey)(void*, unsigned int, int, unsigned long) = nullptr;
};
constexpr unsigned long kKeySym = 'k';

// The desktop's layout figure, as its settings put it in the server's
// resources (read by a client when it connects).
constexpr int kDesktopDpi = 144;
bool SetDesktopDpi() {
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return false;
    const auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(library, "XOpenDisplay"));
    const auto close = reinterpret_cast<int (*)(void*)>(dlsym(library, "XCloseDisplay"));
    const auto root = reinterpret_cast<unsigned long (*)(void*)>(dlsym(library, "XDefaultRootWindow"));
    const auto atom = reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(library, "XInternAtom"));
    const auto change = reinterpret_cast<int (*)(void*, unsigned long, unsigned long, unsigned long, int, int,
                                                 const unsigned char*, int)>(dlsym(library, "XChangeProperty"));
    void* display = open && close && root && atom && change ? open(nullptr) : nullptr;
    if (display != nullptr) {
        const std::string text = "Xft.dpi:\t" + std::to_string(kDesktopDpi) + "\n";
        // XA_STRING (31), 8-bit items, PropModeReplace (0).
        change(display, root(display), atom(display, "RESOURCE_MANAGER", 0), 31, 8, 0,
               reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        close(display);
    }
    dlclose(library);
    return display != nullptr;
}

enum class Phase { Focus, Pressed, Held, Released, NumLockSwitched, NumLockBack, FocusAway, DirectDown, DirectUp, Done };

struct Run {
    Phase phase = Phase::Focus;
    int frame = 0;
    int phaseStart = 0;
    bool numLockBefore = false;
    int passed = 0, failures = 0;
};
Run g_run;

void Check(bool ok, const std::string& what) {
    if (ok) ++g_run.passed;
    std::printf("frame %d: %s %s\n", g_run.frame, ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok) ++g_run.failures;
}

void Enter(Phase phase) {
    g_run.phase = phase;
    g_run.phaseStart = g_run.frame;
}

} // namespace

// Steps through the checks, one phase at a time, each waiting for what the
// X server sends back.
void vsl_Object_oTyper_Step_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oTyper_Step_0");
    const auto ask = [&](const BuiltinCell& fn) { return Truthy(Call(self, other, fn, Real(kKey))); };
    const bool numLock = Truthy(Call(self, other, g_getNumlock));
    const int waited = g_run.frame - g_run.phaseStart;
    static const ServerKeys server;
    switch (g_run.phase) {
    case Phase::Focus:
        if (!Truthy(Call(self, other, g_hasFocus))) break;
        Check(server.Ok(), "the test reaches the X server");
        if (!server.Ok()) break;
        Check(!ask(g_check) && !server.Down(kKeySym), "the window has the focus and K is up");
        Check(Call(self, other, g_dpiX).real == kDesktopDpi && Call(self, other, g_dpiY).real == kDesktopDpi,
              "the desktop lays out " + std::to_string(kDesktopDpi) + " pixels to the inch");
        g_run.numLockBefore = numLock;
        Call(self, other, g_keyPress, Real(kKey));
        Check(!ask(g_check), "K is not down on the frame that sent it");
        Enter(Phase::Pressed);
        break;
    case Phase::Pressed:
        if (!ask(g_check)) break;
        Check(waited > 0, "K is down on a later frame");
        Check(ask(g_checkPressed), "K is pressed on its first frame down");
        Check(server.Down(kKeySym), "the X server holds K down");
        Enter(Phase::Held);
        break;
    case Phase::Held:
        Check(ask(g_check) && !ask(g_checkPressed), "K is held, no longer pressed");
        Call(self, other, g_keyRelease, Real(kKey));
        Enter(Phase::Released);
        break;
    case Phase::Released:
        if (ask(g_check)) break;
        Check(ask(g_checkReleased), "K is released on its first frame up");
        Check(!server.Down(kKeySym), "the X server has K up");
        Call(self, other, g_setNumlock, Real(g_run.numLockBefore ? 0 : 1));
        Enter(Phase::NumLockSwitched);
        break;
    case Phase::NumLockSwitched:
        if (numLock == g_run.numLockBefore) break;
        Check(true, std::string("Num Lock reads ") + (numLock ? "on" : "off"));
        // Asking for the state it has already changes nothing.
        Call(self, other, g_setNumlock, Real(numLock ? 1 : 0));
        Call(self, other, g_setNumlock, Real(g_run.numLockBefore ? 1 : 0));
        Enter(Phase::NumLockBack);
        break;
    case Phase::NumLockBack:
        if (numLock != g_run.numLockBefore) break;
        Check(true, std::string("Num Lock reads ") + (numLock ? "on" : "off") + " again");
        server.FocusAway();
        Enter(Phase::FocusAway);
        break;
    case Phase::FocusAway:
        if (Truthy(Call(self, other, g_hasFocus))) break;
        Check(!ask(g_checkDirect), "the window has lost the focus and K is up");
        server.Key(kKeySym, true);
        Enter(Phase::DirectDown);
        break;
    case Phase::DirectDown:
        if (!ask(g_checkDirect)) break;
        Check(server.Down(kKeySym), "keyboard_check_direct sees K held on the keyboard");
        Check(!ask(g_check), "keyboard_check does not see K without the focus");
        server.Key(kKeySym, false);
        Enter(Phase::DirectUp);
        break;
    case Phase::DirectUp:
        if (ask(g_checkDirect)) break;
        Check(!server.Down(kKeySym) && !ask(g_check), "K is up again");
        Enter(Phase::Done);
        Call(self, other, g_gameEnd);
        break;
    case Phase::Done:
        break;
    }
    if (g_run.phase != Phase::Done && g_run.frame - g_run.phaseStart > kPatience) {
        Check(false, "waited " + std::to_string(kPatience) + " frames in step " +
                         std::to_string(static_cast<int>(g_run.phase)));
        Enter(Phase::Done);
        Call(self, other, g_gameEnd);
    }
    ++g_run.frame;
}

int main(int argc, char** argv) {
    static const CompiledCodeTables tables{.variables = g_variables,
                                           .builtins = g_builtins,
                                           .functions = kCodeTable,
                                           .functionCount = 1,
                                           .userVariableCount = 0,
                                           .callStackHead = &g_callStackHead};
    CompiledCode_Install(&tables);
    CompiledCode_SetObjectNames(kObjectNames, 1);
    if (!SetDesktopDpi()) {
        std::printf("FAIL: the desktop's resources could not be set\n");
        ++g_run.failures;
    }
    const int code = Runner_Main(argc, argv);
    if (g_run.phase != Phase::Done) {
        std::printf("FAIL: the run ended in step %d, before its last check\n", static_cast<int>(g_run.phase));
        ++g_run.failures;
    }
    std::printf("%d passed, %d failed\n", g_run.passed, g_run.failures);
    return g_run.failures > 0 ? 1 : code;
}
