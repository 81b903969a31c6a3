// kk_xrandr_modes add <W>x<H>[@<Hz>] ...: gives the primary output of the
// X server of $DISPLAY more modes to offer (60 Hz unless given), prints
// "ready" and stays until it is ended: the server drops a mode its client
// made when that client goes, so the modes last as long as this program.
//
// kk_xrandr_modes current: prints the primary output's mode and the
// screen's size, "<W>x<H>@<Hz> screen <W>x<H>".
//
// Exit code 1 when the server has no outputs to change or a request fails.
// The display-mode tests make the modes of a virtual X server with it and
// read back what the program left.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

RROutput PrimaryOutput(Display* d, XRRScreenResources* r) {
    RROutput primary = XRRGetOutputPrimary(d, DefaultRootWindow(d));
    return primary ? primary : (r->noutput > 0 ? r->outputs[0] : 0);
}

int Add(Display* d, int count, char** specs) {
    XRRScreenResources* r = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
    const RROutput output = r ? PrimaryOutput(d, r) : 0;
    if (!output) return 1;
    for (int i = 0; i < count; ++i) {
        unsigned width = 0, height = 0, hz = 60;
        if (std::sscanf(specs[i], "%ux%u@%u", &width, &height, &hz) < 2 || width == 0 || height == 0) return 1;
        // Blanking of a quarter of the width and a twentieth of the height.
        XRRModeInfo m = {};
        m.width = width;
        m.height = height;
        m.hSyncStart = width + width / 16;
        m.hSyncEnd = width + width / 8;
        m.hTotal = width + width / 4;
        m.vSyncStart = height + 3;
        m.vSyncEnd = height + 8;
        m.vTotal = height + height / 20;
        m.dotClock = static_cast<unsigned long>(m.hTotal) * m.vTotal * hz;
        const std::string name = std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(hz);
        m.name = const_cast<char*>(name.c_str());
        m.nameLength = static_cast<unsigned>(name.size());
        const RRMode mode = XRRCreateMode(d, DefaultRootWindow(d), &m);
        XRRAddOutputMode(d, output, mode);
    }
    XSync(d, False);
    XRRFreeScreenResources(r);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

int Current(Display* d) {
    XRRScreenResources* r = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
    const RROutput output = r ? PrimaryOutput(d, r) : 0;
    XRROutputInfo* o = output ? XRRGetOutputInfo(d, r, output) : nullptr;
    XRRCrtcInfo* c = o && o->crtc ? XRRGetCrtcInfo(d, r, o->crtc) : nullptr;
    // What the server's library handed out is given back, as the leak
    // check of the test build asks.
    auto release = [&] {
        if (c) XRRFreeCrtcInfo(c);
        if (o) XRRFreeOutputInfo(o);
        if (r) XRRFreeScreenResources(r);
    };
    if (!c) {
        release();
        return 1;
    }
    int hz = 0;
    for (int i = 0; i < r->nmode; ++i) {
        const XRRModeInfo& m = r->modes[i];
        if (m.id == c->mode && m.hTotal && m.vTotal)
            hz = static_cast<int>(std::lround(static_cast<double>(m.dotClock) / (m.hTotal * m.vTotal)));
    }
    std::printf("%ux%u@%d screen %dx%d\n", c->width, c->height, hz, DisplayWidth(d, DefaultScreen(d)),
                DisplayHeight(d, DefaultScreen(d)));
    release();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (!d || argc < 2) return 1;
    if (std::strcmp(argv[1], "add") == 0) return Add(d, argc - 2, argv + 2);
    if (std::strcmp(argv[1], "current") == 0) return Current(d);
    return 1;
}
