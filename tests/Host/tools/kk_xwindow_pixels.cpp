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
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char** argv) {
    const bool expect = argc == 4 && std::string_view(argv[2]) == "--expect";
    if (argc != 2 && !expect) {
        std::fprintf(stderr, "usage: kk_xwindow_pixels <pid> [--expect <golden>]\n");
        return 1;
    }
    const unsigned long pid = std::strtoul(argv[1], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Window window = Find(display, DefaultRootWindow(display), pidAtom, pid);
    if (window == 0) {
        XCloseDisplay(display);
        return 2;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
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
    if (expect) {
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
