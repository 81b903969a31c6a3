// Test helper: waits for a top-level window of the given title on the X
// display, puts the pointer on it and types the text through the X
// server's test extension (any Unicode character through a spare key),
// then Return. It prints the encoding of each such window's WM_NAME
// (which tells a box of the toolkit's own from one of ours) and where it
// stands on the screen ("at 364x104+778+325 on 1920x1080"). The X
// libraries are loaded at run time; the few entry points used are
// declared here.
//   kk_xtype TITLE TEXT [TIMEOUT_SECONDS [COUNT [close|find]]]
// COUNT (default 1) is how many windows of that title must be there, for a
// dialog captioned like the program's own window. With "close" nothing is
// typed: the first such window (the program's own, under its dialogs) is
// asked to close, as a window manager's close button asks. With "find"
// nothing is typed either and neither the keyboard nor the pointer is
// moved: the windows are only waited for and told.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Display = void;
using Window = unsigned long;
using Atom = unsigned long;
using KeySym = unsigned long;
using KeyCode = unsigned char;

struct XClientMessageEvent {
    int type;
    unsigned long serial;
    int send_event;
    Display* display;
    Window window;
    Atom message_type;
    int format;
    long l[5];
};
union XEvent {
    XClientMessageEvent client;
    long pad[24];
};

struct XTextProperty {
    unsigned char* value;
    Atom encoding;
    int format;
    unsigned long nitems;
};

struct X {
    Display* (*OpenDisplay)(const char*);
    Window (*DefaultRootWindow)(Display*);
    int (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*);
    Atom (*InternAtom)(Display*, const char*, int);
    int (*GetWindowProperty)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**);
    int (*GetWMName)(Display*, Window, XTextProperty*);
    int (*Utf8TextPropertyToTextList)(Display*, const XTextProperty*, char***, int*);
    void (*FreeStringList)(char**);
    char* (*GetAtomName)(Display*, Atom);
    int (*GetGeometry)(Display*, Window, Window*, int*, int*, unsigned int*, unsigned int*, unsigned int*,
                       unsigned int*);
    int (*TranslateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*);
    int (*SetInputFocus)(Display*, Window, int, unsigned long);
    int (*Free)(void*);
    int (*Flush)(Display*);
    int (*Sync)(Display*, int);
    int (*DisplayKeycodes)(Display*, int*, int*);
    int (*ChangeKeyboardMapping)(Display*, int, int, KeySym*, int);
    KeyCode (*KeysymToKeycode)(Display*, KeySym);
    int (*TestFakeKeyEvent)(Display*, unsigned int, int, unsigned long);
    int (*TestFakeMotionEvent)(Display*, int, int, int, unsigned long);
    void* (*SetErrorHandler)(int (*)(Display*, void*));
    int (*SendEvent)(Display*, Window, int, long, XEvent*);
};

template <typename F> bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

bool Load(X& x) {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    return x11 && xtst && Bind(x11, "XOpenDisplay", x.OpenDisplay) &&
           Bind(x11, "XDefaultRootWindow", x.DefaultRootWindow) && Bind(x11, "XQueryTree", x.QueryTree) &&
           Bind(x11, "XInternAtom", x.InternAtom) && Bind(x11, "XGetWindowProperty", x.GetWindowProperty) &&
           Bind(x11, "XGetWMName", x.GetWMName) &&
           Bind(x11, "Xutf8TextPropertyToTextList", x.Utf8TextPropertyToTextList) &&
           Bind(x11, "XFreeStringList", x.FreeStringList) && Bind(x11, "XGetAtomName", x.GetAtomName) &&
           Bind(x11, "XGetGeometry", x.GetGeometry) && Bind(x11, "XTranslateCoordinates", x.TranslateCoordinates) &&
           Bind(x11, "XSetInputFocus", x.SetInputFocus) && Bind(x11, "XFree", x.Free) && Bind(x11, "XFlush", x.Flush) &&
           Bind(x11, "XSync", x.Sync) && Bind(x11, "XDisplayKeycodes", x.DisplayKeycodes) &&
           Bind(x11, "XChangeKeyboardMapping", x.ChangeKeyboardMapping) &&
           Bind(x11, "XKeysymToKeycode", x.KeysymToKeycode) && Bind(xtst, "XTestFakeKeyEvent", x.TestFakeKeyEvent) &&
           Bind(xtst, "XTestFakeMotionEvent", x.TestFakeMotionEvent) && Bind(x11, "XSetErrorHandler", x.SetErrorHandler) && Bind(x11, "XSendEvent", x.SendEvent);
}

// A window's title as a window manager reads it: _NET_WM_NAME (UTF-8),
// else WM_NAME in whichever encoding it was set (STRING, UTF-8 or compound
// text), converted to UTF-8.
std::string Title(X& x, Display* d, Window w) {
    static const Atom netName = x.InternAtom(d, "_NET_WM_NAME", 0);
    static const Atom utf8 = x.InternAtom(d, "UTF8_STRING", 0);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (x.GetWindowProperty(d, w, netName, 0, 1024, 0, utf8, &type, &format, &items, &after, &value) == 0 &&
        value != nullptr) {
        std::string title = type == utf8 && format == 8 ? std::string(reinterpret_cast<char*>(value), items) : "";
        x.Free(value);
        if (!title.empty()) return title;
    }
    XTextProperty name{};
    if (!x.GetWMName(d, w, &name) || name.value == nullptr) return "";
    std::string title;
    char** list = nullptr;
    int count = 0;
    if (x.Utf8TextPropertyToTextList(d, &name, &list, &count) >= 0 && list != nullptr) {
        if (count > 0 && list[0] != nullptr) title = list[0];
        x.FreeStringList(list);
    }
    x.Free(name.value);
    return title;
}

// The encoding WM_NAME was set in ("STRING", "UTF8_STRING", ...).
std::string NameEncoding(X& x, Display* d, Window w) {
    XTextProperty name{};
    if (!x.GetWMName(d, w, &name)) return "none";
    if (name.value != nullptr) x.Free(name.value);
    char* atom = name.encoding != 0 ? x.GetAtomName(d, name.encoding) : nullptr;
    const std::string encoding = atom != nullptr ? atom : "none";
    if (atom != nullptr) x.Free(atom);
    return encoding;
}

int CountWindows(X& x, Display* d, Window w, const char* title, int depth, std::vector<Window>& found) {
    int count = 0;
    if (Title(x, d, w) == title) {
        found.push_back(w);
        ++count;
    }
    if (depth > 3) return count;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!x.QueryTree(d, w, &root, &parent, &children, &n)) return count;
    for (unsigned int i = 0; i < n; ++i)
        count += CountWindows(x, d, children[i], title, depth + 1, found);
    if (children) x.Free(children);
    return count;
}

std::vector<unsigned> Decode(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        unsigned v = extra ? (c & (0x3F >> extra)) : c;
        ++i;
        while (extra-- > 0 && i < s.size())
            v = (v << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
        out.push_back(v);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kk_xtype TITLE TEXT [TIMEOUT]\n");
        return 2;
    }
    X x{};
    if (!Load(x)) {
        std::fprintf(stderr, "kk_xtype: the X libraries are missing\n");
        return 2;
    }
    Display* d = x.OpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "kk_xtype: no X display\n");
        return 2;
    }
    // A window can go while the tree is walked (a program makes and drops
    // windows as it starts): the request about it fails and is let go,
    // rather than ending this helper as the X library's own handler does.
    x.SetErrorHandler([](Display*, void*) { return 0; });
    const int timeout = argc > 3 ? std::atoi(argv[3]) : 30;
    const int wanted = argc > 4 ? std::atoi(argv[4]) : 1;
    bool found = false;
    std::vector<Window> windows;
    for (int i = 0; i < timeout * 20 && !found; ++i) {
        windows.clear();
        found = CountWindows(x, d, x.DefaultRootWindow(d), argv[1], 0, windows) >= wanted;
        if (!found) usleep(50000);
    }
    if (!found) {
        std::fprintf(stderr, "kk_xtype: no window \"%s\"\n", argv[1]);
        return 1;
    }
    usleep(300000); // the window is placed, draws and takes input
    // Which kind of window each is shows in how its title was set; where
    // it stands, in which screen.
    for (Window w : windows) {
        Window root = 0, child = 0;
        int left = 0, top = 0, screenLeft = 0, screenTop = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0, screenWidth = 0, screenHeight = 0;
        x.GetGeometry(d, w, &root, &left, &top, &width, &height, &border, &depth);
        x.TranslateCoordinates(d, w, root, 0, 0, &left, &top, &child);
        x.GetGeometry(d, root, &root, &screenLeft, &screenTop, &screenWidth, &screenHeight, &border, &depth);
        std::printf("kk_xtype: window \"%s\", WM_NAME %s, at %ux%u+%d+%d on %ux%u\n", argv[1],
                    NameEncoding(x, d, w).c_str(), width, height, left, top, screenWidth, screenHeight);
    }
    std::fflush(stdout);
    if (argc > 5 && std::strcmp(argv[5], "find") == 0) return 0;
    if (argc > 5 && std::strcmp(argv[5], "close") == 0) {
        XEvent close{};
        close.client.type = 33; // ClientMessage
        close.client.window = windows.front();
        close.client.message_type = x.InternAtom(d, "WM_PROTOCOLS", 0);
        close.client.format = 32;
        close.client.l[0] = static_cast<long>(x.InternAtom(d, "WM_DELETE_WINDOW", 0));
        close.client.l[1] = 0; // CurrentTime
        x.SendEvent(d, windows.front(), 0, 0, &close);
        x.Sync(d, 0);
        return 0;
    }
    // The topmost such window (the last found: a dialog opens over the
    // program's window) gets the keyboard, as a window manager gives it to
    // a new dialog, and the pointer in its middle.
    const Window target = windows.back();
    Window root = 0, child = 0;
    int left = 0, top = 0, rootX = 960, rootY = 540;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (x.GetGeometry(d, target, &root, &left, &top, &width, &height, &border, &depth))
        x.TranslateCoordinates(d, target, root, static_cast<int>(width / 2), static_cast<int>(height / 2), &rootX,
                               &rootY, &child);
    x.SetInputFocus(d, target, 2 /* RevertToParent */, 0 /* CurrentTime */);
    x.TestFakeMotionEvent(d, -1, rootX, rootY, 0);
    x.Sync(d, 0);
    int minCode = 0, maxCode = 0;
    x.DisplayKeycodes(d, &minCode, &maxCode);
    int spare = maxCode; // spare keys, remapped for the characters the keyboard lacks
    for (unsigned c : Decode(argv[2])) {
        KeySym sym = c < 0x100 ? c : 0x1000000 + c; // Latin-1 keysyms are their code points
        if (c == '\n') sym = 0xFF0D; // Return
        KeyCode code = x.KeysymToKeycode(d, sym);
        if (code == 0 || c >= 0x80) {
            KeySym both[2] = {sym, sym};
            x.ChangeKeyboardMapping(d, spare, 2, both, 1);
            x.Sync(d, 0);
            usleep(150000); // the program takes in the new mapping
            code = static_cast<KeyCode>(spare);
            spare = spare > maxCode - 8 ? spare - 1 : maxCode;
        }
        const bool shift = c < 0x80 && (std::strchr("~!@#$%^&*()_+{}|:\"<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ", static_cast<int>(c)) != nullptr);
        const KeyCode shiftCode = x.KeysymToKeycode(d, 0xFFE1);
        if (shift) x.TestFakeKeyEvent(d, shiftCode, 1, 0);
        x.TestFakeKeyEvent(d, code, 1, 0);
        x.TestFakeKeyEvent(d, code, 0, 0);
        if (shift) x.TestFakeKeyEvent(d, shiftCode, 0, 0);
        x.Sync(d, 0);
        usleep(15000);
    }
    return 0;
}
