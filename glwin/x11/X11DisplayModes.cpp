#include "X11Platform.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace glwin {

bool X11Platform::LoadModes()
{
    if (modesLoaded_) return crtc_ != 0;
    // Modes may be asked for before the first window; the list is the display's all the same.
    if (!display_ && !OpenConnection(nullptr)) return false;
    modesLoaded_ = true;
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display_, &eventBase, &errorBase)) return false;
    const Window root = RootWindow(display_, screen_);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root);
    if (!resources) return false;
    RROutput output = XRRGetOutputPrimary(display_, root);
    if (!output && resources->noutput > 0) output = resources->outputs[0];
    XRROutputInfo* info = output ? XRRGetOutputInfo(display_, resources, output) : nullptr;
    if (info && info->crtc) {
        crtc_ = info->crtc;
        output_ = output;
        for (int i = 0; i < info->nmode; ++i) {
            for (int j = 0; j < resources->nmode; ++j) {
                const XRRModeInfo& mode = resources->modes[j];
                if (mode.id != info->modes[i]) continue;
                DisplayMode entry;
                entry.width = static_cast<int>(mode.width);
                entry.height = static_cast<int>(mode.height);
                entry.bitsPerPixel = DefaultDepth(display_, screen_);
                const double dots = static_cast<double>(mode.hTotal) * static_cast<double>(mode.vTotal);
                entry.frequency = dots > 0 ? static_cast<int>(static_cast<double>(mode.dotClock) / dots + 0.5) : 0;
                entry.id = mode.id;
                modes_.push_back(entry);
            }
        }
    }
    if (info) XRRFreeOutputInfo(info);
    XRRFreeScreenResources(resources);
    return crtc_ != 0;
}

bool X11Platform::EnumDisplaySettings(int i, DisplayMode* out)
{
    if (!LoadModes() || i < 0 || i >= static_cast<int>(modes_.size())) return false;
    *out = modes_[static_cast<std::size_t>(i)];
    return true;
}

namespace {

// Xlib's own record of the screen size only follows RandR's notifications, so the root window
// is asked instead.
X11ScreenSize CurrentScreenSize(Display* display, int screen)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, RootWindow(display, screen), &root, &x, &y, &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height), DisplayWidthMM(display, screen),
            DisplayHeightMM(display, screen)};
}

// The size at the density of `from`.
X11ScreenSize Scaled(const X11ScreenSize& from, int width, int height)
{
    X11ScreenSize size{width, height, 0, 0};
    if (from.width > 0) size.widthMm = static_cast<int>(static_cast<long long>(from.widthMm) * width / from.width);
    if (from.height > 0)
        size.heightMm = static_cast<int>(static_cast<long long>(from.heightMm) * height / from.height);
    return size;
}

// False when the server refuses the size.
bool ResizeScreen(Display* display, Window root, const X11ScreenSize& size)
{
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    if (!XRRGetScreenSizeRange(display, root, &minWidth, &minHeight, &maxWidth, &maxHeight)) return false;
    if (size.width < minWidth || size.height < minHeight || size.width > maxWidth || size.height > maxHeight)
        return false;
    ErrorTrap trap(display);
    XRRSetScreenSize(display, root, size.width, size.height, std::max(size.widthMm, 1), std::max(size.heightMm, 1));
    return !trap.Failed();
}

}  // namespace

bool X11Platform::ChangeDisplaySettings(const DisplayMode* mode)
{
    if (!LoadModes()) return false;
    const Window root = RootWindow(display_, screen_);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root);
    if (!resources) return false;
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, crtc_);
    if (!crtc) {
        XRRFreeScreenResources(resources);
        return false;
    }
    RRMode target = crtc->mode;
    int width = static_cast<int>(crtc->width), height = static_cast<int>(crtc->height);
    if (mode) {
        if (!modeSwitched_) {
            savedMode_ = crtc->mode;
            savedScreen_ = CurrentScreenSize(display_, screen_);
        }
        target = static_cast<RRMode>(mode->id);
        width = mode->width;
        height = mode->height;
    } else if (modeSwitched_) {
        target = static_cast<RRMode>(savedMode_);
    }
    // A mode larger than the screen does not fit on it: the screen grows first, as the desktop
    // does on a display switch elsewhere, and takes its old size back on restore.
    const X11ScreenSize before = CurrentScreenSize(display_, screen_);
    const bool grow = mode && (width > before.width || height > before.height);
    if (grow) {
        ResizeScreen(display_, root, Scaled(before, std::max(width, before.width), std::max(height, before.height)));
    }
    bool ok = false;
    {
        RROutput output = static_cast<RROutput>(output_);
        ErrorTrap trap(display_);
        const Status status = XRRSetCrtcConfig(display_, resources, crtc_, CurrentTime, crtc->x, crtc->y, target,
                                               crtc->rotation, &output, 1);
        ok = !trap.Failed() && status == RRSetConfigSuccess;
    }
    if (!ok && grow) ResizeScreen(display_, root, before);
    if (ok && !mode && modeSwitched_ && (before.width != savedScreen_.width || before.height != savedScreen_.height))
        ResizeScreen(display_, root, savedScreen_);
    if (ok) modeSwitched_ = mode != nullptr;
    XRRFreeCrtcInfo(crtc);
    XRRFreeScreenResources(resources);
    XSync(display_, False);
    return ok;
}

}  // namespace glwin
