#include "X11Platform.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace glwin {

bool X11Platform::LoadModes()
{
    if (modesLoaded_) return crtc_ != 0;
    modesLoaded_ = true;
    if (!display_) return false;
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

bool X11Platform::ChangeDisplaySettings(const DisplayMode* mode)
{
    if (!LoadModes()) return false;
    const Window root = RootWindow(display_, screen_);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root);
    if (!resources) return false;
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, crtc_);
    bool ok = false;
    if (crtc) {
        RRMode target = 0;
        if (mode) {
            if (!modeSwitched_) savedMode_ = crtc->mode;
            target = static_cast<RRMode>(mode->id);
        } else {
            target = modeSwitched_ ? static_cast<RRMode>(savedMode_) : crtc->mode;
        }
        RROutput output = static_cast<RROutput>(output_);
        ok = XRRSetCrtcConfig(display_, resources, crtc_, CurrentTime, crtc->x, crtc->y, target, crtc->rotation,
                              &output, 1) == RRSetConfigSuccess;
        if (ok) modeSwitched_ = mode != nullptr;
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    XSync(display_, False);
    return ok;
}

}  // namespace glwin
