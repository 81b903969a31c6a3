// kk_xwindow_pixels <pid>: finds the viewable window of the process <pid>
// on the X server of $DISPLAY (by its _NET_WM_PID) and prints its size and
// the colours the server holds at its centre and near its four corners:
//   <width>x<height> RRGGBB RRGGBB RRGGBB RRGGBB RRGGBB
// Exit code 2 when no such window is viewable yet, 1 on any other failure.
// The program-level window test reads a real program's frame with it.
//
// kk_xwindow_pixels <pid> --expect <golden>: compares every pixel of the
// window with a golden frame, a text file of "<width>x<height>" and then
// lines "x0 y0 x1 y1 RRGGBB" painted in order (x1, y1 exclusive); prints
// the summary line and then "match" or the number of wrong pixels with the
// first one. Exit code 3 when the frame differs.
//
// kk_xwindow_pixels <pid> --coarse <golden> [<picture.ppm>]: compares the
// window coarsely with a golden file of "<width>x<height> coarse <block>"
// and then, row by row, each block's mean colour (RRGGBB): a block matches
// within 40 of every channel, and the frame when no block is off (a glyph
// drawn a pixel aside moves a block's mean by a few steps only). Prints
// the summary line and then "match" or the blocks off with the first one;
// exit code 3 when the frame differs. With KK_RECORD_BASELINE=1 in the
// environment the golden file is written from the window instead. The
// picture, when named, receives the whole window (binary PPM).
//
// kk_xwindow_pixels <pid> --count <x0>,<y0>,<x1>,<y1> <RRGGBB> <tolerance>
// [<picture.ppm>]: prints the summary line and then how many pixels of the
// window's rectangle (x1, y1 exclusive) lie within the tolerance of the
// colour in every channel; the picture, when named, receives the whole
// window as for --coarse.
//
// kk_xwindow_pixels <pid> --where: where the window is and what it shows,
//   <width>x<height>+<x>+<y> screen <width>x<height> icon <sizes|none>
//   RRGGBB RRGGBB RRGGBB RRGGBB RRGGBB
// the position on the screen (the client's top-left corner), the sizes
// its _NET_WM_ICON holds ("16x16,32x32"), then the colours at its centre
// and a tenth of its size in from each corner (a picture scaled to fill
// the window shows the same at the same places whatever its size).
//
// kk_xwindow_pixels <pid> --press <key>[+<key>...]: gives the window the
// keyboard, puts the pointer in it and presses the keys (X key names, such
// as Alt_L+Return) as a player does: down in order, up in reverse, through
// the X server's test extension (loaded at run time).
//
// kk_xwindow_pixels <pid> --down <key> / --up <key>: the same for one key
// going down, or up, alone: a key held until the program has answered it.
//
// kk_xwindow_pixels <pid> --destroy: destroys the window from outside, as
// another program may (not a request to close it).
//
// kk_xwindow_pixels 0 --manager: exit code 0 when a window manager runs on
// the display (the window its root property names names itself), 2 when
// none does.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool WindowPid(Display* display, Window window, Atom pidAtom, unsigned long* pid) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        data == nullptr) {
        return false;
    }
    const bool ok = type == XA_CARDINAL && format == 32 && count == 1;
    if (ok) *pid = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
    return ok;
}

Window Find(Display* display, Window at, Atom pidAtom, unsigned long pid) {
    unsigned long owner = 0;
    XWindowAttributes attributes;
    if (WindowPid(display, at, pidAtom, &owner) && owner == pid && XGetWindowAttributes(display, at, &attributes) &&
        attributes.map_state == IsViewable) {
        return at;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, at, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && found == 0; ++i)
        found = Find(display, children[i], pidAtom, pid);
    if (children != nullptr) XFree(children);
    return found;
}

// The golden frame as pixels (0xRRGGBB); empty when the file is unusable.
std::vector<unsigned long> ReadGolden(const char* path, int* w, int* h) {
    std::vector<unsigned long> out;
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) return out;
    if (std::fscanf(f, "%dx%d", w, h) != 2 || *w <= 0 || *h <= 0 || *w > 8192 || *h > 8192) {
        std::fclose(f);
        return out;
    }
    out.assign(static_cast<size_t>(*w) * static_cast<size_t>(*h), 0);
    int x0, y0, x1, y1;
    unsigned long colour;
    while (std::fscanf(f, "%d %d %d %d %lx", &x0, &y0, &x1, &y1, &colour) == 5) {
        for (int y = y0 < 0 ? 0 : y0; y < y1 && y < *h; ++y)
            for (int x = x0 < 0 ? 0 : x0; x < x1 && x < *w; ++x)
                out[static_cast<size_t>(y) * static_cast<size_t>(*w) + static_cast<size_t>(x)] = colour;
    }
    std::fclose(f);
    return out;
}

constexpr int kBlock = 16;
constexpr long kBlockTolerance = 40;

// The mean colour of each block, row by row.
std::vector<unsigned long> BlockMeans(XImage* image, int w, int h) {
    std::vector<unsigned long> out;
    for (int by = 0; by < h; by += kBlock)
        for (int bx = 0; bx < w; bx += kBlock) {
            unsigned long sum[3] = {0, 0, 0}, n = 0;
            for (int y = by; y < by + kBlock && y < h; ++y)
                for (int x = bx; x < bx + kBlock && x < w; ++x, ++n) {
                    const unsigned long p = XGetPixel(image, x, y);
                    sum[0] += p >> 16 & 0xFF;
                    sum[1] += p >> 8 & 0xFF;
                    sum[2] += p & 0xFF;
                }
            out.push_back((sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n);
        }
    return out;
}

bool WritePicture(const char* path, XImage* image, int w, int h) {
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, f);
        }
    return std::fclose(f) == 0;
}

// The coarse comparison (or, recording, the golden file written).
int Coarse(XImage* image, int w, int h, const char* path) {
    const std::vector<unsigned long> got = BlockMeans(image, w, h);
    const char* record = std::getenv("KK_RECORD_BASELINE");
    if (record != nullptr && std::string_view(record) == "1") {
        FILE* f = std::fopen(path, "w");
        if (f == nullptr) return 1;
        std::fprintf(f, "%dx%d coarse %d\n", w, h, kBlock);
        const int columns = (w + kBlock - 1) / kBlock;
        for (size_t i = 0; i < got.size(); ++i)
            std::fprintf(f, "%06lX%c", got[i], (static_cast<int>(i) + 1) % columns == 0 ? '\n' : ' ');
        std::printf("recorded\n");
        return std::fclose(f) == 0 ? 0 : 1;
    }
    FILE* f = std::fopen(path, "r");
    int gw = 0, gh = 0, block = 0;
    if (f == nullptr || std::fscanf(f, "%dx%d coarse %d", &gw, &gh, &block) != 3 || block != kBlock) {
        if (f != nullptr) std::fclose(f);
        std::fprintf(stderr, "unusable golden frame %s\n", path);
        return 1;
    }
    std::vector<unsigned long> want;
    unsigned long colour = 0;
    while (want.size() < got.size() && std::fscanf(f, "%lx", &colour) == 1)
        want.push_back(colour);
    std::fclose(f);
    if (gw != w || gh != h || want.size() != got.size()) {
        std::printf("size %dx%d, golden %dx%d\n", w, h, gw, gh);
        return 3;
    }
    const int columns = (w + kBlock - 1) / kBlock;
    long off = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        long worst = 0;
        for (int shift : {16, 8, 0})
            worst = std::max(worst, std::labs(static_cast<long>(got[i] >> shift & 0xFF) -
                                              static_cast<long>(want[i] >> shift & 0xFF)));
        if (worst > kBlockTolerance && off++ == 0)
            std::printf("first block off at (%d, %d): %06lX, golden %06lX\n",
                        static_cast<int>(i) % columns * kBlock, static_cast<int>(i) / columns * kBlock, got[i],
                        want[i]);
    }
    if (off == 0) {
        std::printf("match\n");
        return 0;
    }
    std::printf("%ld blocks off\n", off);
    return 3;
}

// The sizes of the icons the window's _NET_WM_ICON holds, or "none".
std::string IconSizes(Display* display, Window window) {
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string sizes;
    if (XGetWindowProperty(display, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && type == XA_CARDINAL && format == 32) {
        const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long at = 0; at + 2 <= count;) {
            const unsigned long w = v[at], h = v[at + 1];
            if (w == 0 || h == 0 || w * h > count - at - 2) break;
            sizes += (sizes.empty() ? "" : ",") + std::to_string(w) + "x" + std::to_string(h);
            at += 2 + w * h;
        }
    }
    if (data != nullptr) XFree(data);
    return sizes.empty() ? "none" : sizes;
}

int Where(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 2;
    const int w = attributes.width, h = attributes.height;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    std::printf("%dx%d+%d+%d screen %dx%d icon %s\n", w, h, x, y, DisplayWidth(display, DefaultScreen(display)),
                DisplayHeight(display, DefaultScreen(display)), IconSizes(display, window).c_str());
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    if (image == nullptr) return 1;
    const int points[5][2] = {{w / 2, h / 2}, {w / 10, h / 10}, {w - w / 10, h / 10}, {w / 10, h - h / 10},
                              {w - w / 10, h - h / 10}};
    for (int i = 0; i < 5; ++i)
        std::printf("%s%06lX", i == 0 ? "" : " ", XGetPixel(image, points[i][0], points[i][1]) & 0xFFFFFFul);
    std::printf("\n");
    XDestroyImage(image);
    return 0;
}

// Which keys go down and which come up.
enum class Stroke { Both, Down, Up };

int Press(Display* display, Window window, const std::string& keys, Stroke stroke = Stroke::Both) {
    using FakeKey = int (*)(Display*, unsigned int, Bool, unsigned long);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    const auto fake = xtst != nullptr ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
    if (fake == nullptr) {
        std::fprintf(stderr, "the X test extension's library is missing\n");
        return 1;
    }
    std::vector<KeyCode> codes;
    for (size_t start = 0;;) {
        const size_t plus = keys.find('+', start);
        const std::string name = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym != NoSymbol ? XKeysymToKeycode(display, sym) : 0;
        if (code == 0) {
            std::fprintf(stderr, "no key %s\n", name.c_str());
            return 1;
        }
        codes.push_back(code);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 2;
    XWarpPointer(display, None, window, 0, 0, 0, 0, attributes.width / 2, attributes.height / 2);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // A frame apart, as fingers are.
    if (stroke != Stroke::Up) {
        for (KeyCode code : codes) {
            fake(display, code, True, CurrentTime);
            XSync(display, False);
            usleep(50000);
        }
    }
    if (stroke == Stroke::Down) return 0;
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        fake(display, *code, False, CurrentTime);
        XSync(display, False);
        usleep(50000);
    }
    return 0;
}

} // namespace

// The window a window's property names, or 0.
Window NamedWindow(Display* display, Window at, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, at, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr)
        return 0;
    const Window named = type == XA_WINDOW && format == 32 && count == 1 ? *reinterpret_cast<Window*>(data) : 0;
    XFree(data);
    return named;
}

int Manager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = NamedWindow(display, DefaultRootWindow(display), check);
    return manager != 0 && NamedWindow(display, manager, check) == manager ? 0 : 2;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[2]) == "--manager") {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return 1;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const int result = Manager(display);
        XCloseDisplay(display);
        return result;
    }
    const bool destroy = argc == 3 && std::string_view(argv[2]) == "--destroy";
    const bool expect = argc == 4 && std::string_view(argv[2]) == "--expect";
    const bool coarse = (argc == 4 || argc == 5) && std::string_view(argv[2]) == "--coarse";
    const bool where = argc == 3 && std::string_view(argv[2]) == "--where";
    const bool count = (argc == 6 || argc == 7) && std::string_view(argv[2]) == "--count";
    const bool press = argc == 4 && std::string_view(argv[2]) == "--press";
    const bool down = argc == 4 && std::string_view(argv[2]) == "--down";
    const bool up = argc == 4 && std::string_view(argv[2]) == "--up";
    int box[4] = {0, 0, 0, 0};
    unsigned long colour = 0;
    long tolerance = -1;
    if (count) {
        char* end = nullptr;
        colour = std::strtoul(argv[4], &end, 16);
        const bool colourRead = end != argv[4] && *end == '\0' && colour <= 0xFFFFFFul;
        tolerance = std::strtol(argv[5], &end, 10);
        const bool toleranceRead = end != argv[5] && *end == '\0' && tolerance >= 0 && tolerance <= 255;
        if (std::sscanf(argv[3], "%d,%d,%d,%d", &box[0], &box[1], &box[2], &box[3]) != 4 || !colourRead ||
            !toleranceRead)
            tolerance = -1;
    }
    if ((argc != 2 && !expect && !coarse && !where && !press && !down && !up && !destroy && !count) ||
        (count && tolerance < 0)) {
        std::fprintf(stderr, "usage: kk_xwindow_pixels <pid> [--expect <golden> | --coarse <golden> [<picture.ppm>] | "
                             "--count <x0>,<y0>,<x1>,<y1> <RRGGBB> <tolerance> [<picture.ppm>] | "
                             "--where | --press <key>[+<key>...] | --down <key> | --up <key> | --destroy] | "
                             "kk_xwindow_pixels 0 --manager\n");
        return 1;
    }
    const unsigned long pid = std::strtoul(argv[1], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    // A window can go while the tree is walked or read (a program makes and
    // drops windows): the request fails and is let go, rather than ending
    // the reader as the X library's own handler does.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Window window = Find(display, DefaultRootWindow(display), pidAtom, pid);
    if (window == 0) {
        XCloseDisplay(display);
        return 2;
    }
    if (destroy) {
        XDestroyWindow(display, window);
        XSync(display, False);
        XCloseDisplay(display);
        return 0;
    }
    if (where || press || down || up) {
        const Stroke stroke = down ? Stroke::Down : up ? Stroke::Up : Stroke::Both;
        const int result = where ? Where(display, window) : Press(display, window, argv[3], stroke);
        XCloseDisplay(display);
        return result;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        XCloseDisplay(display);
        return 2;
    }
    const int w = attributes.width, h = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    if (image == nullptr) {
        XCloseDisplay(display);
        return 1;
    }
    const int points[5][2] = {{w / 2, h / 2}, {1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}};
    std::printf("%dx%d", w, h);
    for (const auto& p : points)
        std::printf(" %06lX", XGetPixel(image, p[0], p[1]) & 0xFFFFFFul);
    std::printf("\n");
    int result = 0;
    if (coarse) {
        result = Coarse(image, w, h, argv[3]);
        if (argc == 5 && !WritePicture(argv[4], image, w, h)) result = 1;
    } else if (count) {
        long n = 0;
        for (int y = std::max(box[1], 0); y < std::min(box[3], h); ++y)
            for (int x = std::max(box[0], 0); x < std::min(box[2], w); ++x) {
                const unsigned long got = XGetPixel(image, x, y) & 0xFFFFFFul;
                bool near = true;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const long a = static_cast<long>(got >> shift & 0xFF), b = static_cast<long>(colour >> shift & 0xFF);
                    near = near && std::labs(a - b) <= tolerance;
                }
                if (near) ++n;
            }
        std::printf("%ld\n", n);
        if (argc == 7 && !WritePicture(argv[6], image, w, h)) result = 1;
    } else if (expect) {
        int gw = 0, gh = 0;
        const std::vector<unsigned long> golden = ReadGolden(argv[3], &gw, &gh);
        if (golden.empty()) {
            std::fprintf(stderr, "unusable golden frame %s\n", argv[3]);
            result = 1;
        } else if (gw != w || gh != h) {
            std::printf("size %dx%d, golden %dx%d\n", w, h, gw, gh);
            result = 3;
        } else {
            long wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const unsigned long got = XGetPixel(image, x, y) & 0xFFFFFFul;
                    const unsigned long want = golden[static_cast<size_t>(y) * static_cast<size_t>(w) +
                                                      static_cast<size_t>(x)];
                    if (got != want && wrong++ == 0)
                        std::printf("first wrong pixel at (%d, %d): %06lX, golden %06lX\n", x, y, got, want);
                }
            if (wrong == 0) {
                std::printf("match\n");
            } else {
                std::printf("%ld wrong pixels\n", wrong);
                result = 3;
            }
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return result;
}
