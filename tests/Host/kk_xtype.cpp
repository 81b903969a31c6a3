// Test helper: waits for a top-level window of the given title on the X
// display, puts the pointer on it and types the text through the X
// server's test extension (any Unicode character through a spare key),
// then Return. The X libraries are loaded at run time; the few entry
// points used are declared here.
//   kk_xtype TITLE TEXT [TIMEOUT_SECONDS [COUNT]]
// COUNT (default 1) is how many windows of that title must be there, for a
// dialog captioned like the program's own window.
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
using KeySym = unsigned long;
using KeyCode = unsigned char;

struct X {
    Display* (*OpenDisplay)(const char*);
    Window (*DefaultRootWindow)(Display*);
    int (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*);
    int (*FetchName)(Display*, Window, char**);
    int (*Free)(void*);
    int (*Flush)(Display*);
    int (*Sync)(Display*, int);
    int (*DisplayKeycodes)(Display*, int*, int*);
    int (*ChangeKeyboardMapping)(Display*, int, int, KeySym*, int);
    KeyCode (*KeysymToKeycode)(Display*, KeySym);
    int (*TestFakeKeyEvent)(Display*, unsigned int, int, unsigned long);
    int (*TestFakeMotionEvent)(Display*, int, int, int, unsigned long);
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
           Bind(x11, "XFetchName", x.FetchName) && Bind(x11, "XFree", x.Free) && Bind(x11, "XFlush", x.Flush) &&
           Bind(x11, "XSync", x.Sync) && Bind(x11, "XDisplayKeycodes", x.DisplayKeycodes) &&
           Bind(x11, "XChangeKeyboardMapping", x.ChangeKeyboardMapping) &&
           Bind(x11, "XKeysymToKeycode", x.KeysymToKeycode) && Bind(xtst, "XTestFakeKeyEvent", x.TestFakeKeyEvent) &&
           Bind(xtst, "XTestFakeMotionEvent", x.TestFakeMotionEvent);
}

int CountWindows(X& x, Display* d, Window w, const char* title, int depth) {
    int count = 0;
    char* name = nullptr;
    if (x.FetchName(d, w, &name) && name) {
        count += std::strcmp(name, title) == 0 ? 1 : 0;
        x.Free(name);
    }
    if (depth > 3) return count;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!x.QueryTree(d, w, &root, &parent, &children, &n)) return count;
    for (unsigned int i = 0; i < n; ++i)
        count += CountWindows(x, d, children[i], title, depth + 1);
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
    const int timeout = argc > 3 ? std::atoi(argv[3]) : 30;
    const int wanted = argc > 4 ? std::atoi(argv[4]) : 1;
    bool found = false;
    for (int i = 0; i < timeout * 20 && !found; ++i) {
        found = CountWindows(x, d, x.DefaultRootWindow(d), argv[1], 0) >= wanted;
        if (!found) usleep(50000);
    }
    if (!found) {
        std::fprintf(stderr, "kk_xtype: no window \"%s\"\n", argv[1]);
        return 1;
    }
    usleep(300000); // the window draws and takes input
    // Dialogs open in the middle of the screen; the pointer there gives it
    // the keyboard on a display without a window manager.
    x.TestFakeMotionEvent(d, -1, 960, 540, 0);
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
