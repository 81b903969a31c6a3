// kk_xwindow_pixels <pid>: finds the viewable window of the process <pid>
// on the X server of $DISPLAY (by its _NET_WM_PID) and prints its size and
// the colours the server holds at its centre and near its four corners:
//   <width>x<height> RRGGBB RRGGBB RRGGBB RRGGBB RRGGBB
// Exit code 2 when no such window is viewable yet, 1 on any other failure.
// The program-level window test reads a real program's frame with it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kk_xwindow_pixels <pid>\n");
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
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
