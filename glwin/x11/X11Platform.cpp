#include "X11Platform.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <GL/glx.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "../EventHandler.h"

namespace glwin {

namespace {

// X errors arrive asynchronously; while requests that may fail are checked, errors of those
// requests (by serial number) are recorded here instead of ending the program; errors of
// earlier requests still go to the previous handler, which is restored afterwards.
int g_trappedError = 0;
unsigned long g_trapStart = 0;
int (*g_previousHandler)(Display*, XErrorEvent*) = nullptr;

int TrapError(Display* display, XErrorEvent* event)
{
    if (event->serial >= g_trapStart) {
        g_trappedError = event->error_code;
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display)
    {
        g_trappedError = 0;
        g_trapStart = NextRequest(display_);
        g_previousHandler = XSetErrorHandler(TrapError);
        previous_ = g_previousHandler;
    }
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    bool Failed()
    {
        XSync(display_, False);
        return g_trappedError != 0;
    }

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

int Attribute(Display* display, GLXFBConfig config, int attribute)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

std::uint8_t Shift(unsigned long mask)
{
    if (!mask) return 0;
    std::uint8_t shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint8_t Byte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

GLXFBConfig X11Platform::Config(int index) const
{
    if (index < 1 || index > configCount_) return nullptr;
    return configs_[index - 1];
}

int X11Platform::ChoosePixelFormat(const PixelFormatDescriptor& request)
{
    if (!display_ || !configs_) return 0;
    const bool rgba = request.iPixelType == PFD_TYPE_RGBA;
    std::vector<int> attributes = {
        GLX_X_RENDERABLE, True,
        GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
        GLX_RENDER_TYPE, rgba ? GLX_RGBA_BIT : GLX_COLOR_INDEX_BIT,
        GLX_DOUBLEBUFFER, (request.dwFlags & PFD_DOUBLEBUFFER) ? True : False,
    };
    if (request.dwFlags & PFD_STEREO) attributes.insert(attributes.end(), {GLX_STEREO, True});
    if (rgba) {
        // The requested colour total is not a minimum: a 24-bit display meets 32 colour bits
        // with 8 bits per component, as the original platform's closest match does.
        attributes.insert(attributes.end(), {GLX_RED_SIZE, request.cRedBits, GLX_GREEN_SIZE,
                                             request.cGreenBits, GLX_BLUE_SIZE, request.cBlueBits});
        if (request.cAlphaBits) attributes.insert(attributes.end(), {GLX_ALPHA_SIZE, request.cAlphaBits});
        if (request.cAccumBits) {
            attributes.insert(attributes.end(), {GLX_ACCUM_RED_SIZE, request.cAccumBits, GLX_ACCUM_GREEN_SIZE,
                                                 request.cAccumBits, GLX_ACCUM_BLUE_SIZE, request.cAccumBits});
        }
    } else {
        attributes.insert(attributes.end(), {GLX_BUFFER_SIZE, request.cColorBits});
    }
    if (request.cDepthBits) attributes.insert(attributes.end(), {GLX_DEPTH_SIZE, request.cDepthBits});
    if (request.cStencilBits) attributes.insert(attributes.end(), {GLX_STENCIL_SIZE, request.cStencilBits});
    attributes.push_back(None);

    int count = 0;
    GLXFBConfig* chosen = glXChooseFBConfig(display_, screen_, attributes.data(), &count);
    if (!chosen) return 0;
    int index = 0;
    if (count > 0) {
        const int id = Attribute(display_, chosen[0], GLX_FBCONFIG_ID);
        for (int i = 0; i < configCount_ && !index; ++i) {
            if (Attribute(display_, configs_[i], GLX_FBCONFIG_ID) == id) index = i + 1;
        }
    }
    XFree(chosen);
    return index;
}

bool X11Platform::DescribePixelFormat(int index, PixelFormatDescriptor* out)
{
    GLXFBConfig config = Config(index);
    if (!config) return false;
    PixelFormatDescriptor pfd;
    pfd.nSize = sizeof(PixelFormatDescriptor);
    pfd.nVersion = 1;
    if (Attribute(display_, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) pfd.dwFlags |= PFD_DRAW_TO_WINDOW;
    pfd.dwFlags |= PFD_SUPPORT_OPENGL;
    if (Attribute(display_, config, GLX_DOUBLEBUFFER)) pfd.dwFlags |= PFD_DOUBLEBUFFER;
    if (Attribute(display_, config, GLX_STEREO)) pfd.dwFlags |= PFD_STEREO;
    const bool rgba = Attribute(display_, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT;
    pfd.iPixelType = rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    pfd.cColorBits = Byte(Attribute(display_, config, GLX_BUFFER_SIZE));
    pfd.cRedBits = Byte(Attribute(display_, config, GLX_RED_SIZE));
    pfd.cGreenBits = Byte(Attribute(display_, config, GLX_GREEN_SIZE));
    pfd.cBlueBits = Byte(Attribute(display_, config, GLX_BLUE_SIZE));
    pfd.cAlphaBits = Byte(Attribute(display_, config, GLX_ALPHA_SIZE));
    pfd.cAccumRedBits = Byte(Attribute(display_, config, GLX_ACCUM_RED_SIZE));
    pfd.cAccumGreenBits = Byte(Attribute(display_, config, GLX_ACCUM_GREEN_SIZE));
    pfd.cAccumBlueBits = Byte(Attribute(display_, config, GLX_ACCUM_BLUE_SIZE));
    pfd.cAccumAlphaBits = Byte(Attribute(display_, config, GLX_ACCUM_ALPHA_SIZE));
    pfd.cAccumBits = Byte(pfd.cAccumRedBits + pfd.cAccumGreenBits + pfd.cAccumBlueBits + pfd.cAccumAlphaBits);
    pfd.cDepthBits = Byte(Attribute(display_, config, GLX_DEPTH_SIZE));
    pfd.cStencilBits = Byte(Attribute(display_, config, GLX_STENCIL_SIZE));
    pfd.cAuxBuffers = Byte(Attribute(display_, config, GLX_AUX_BUFFERS));
    if (XVisualInfo* visual = glXGetVisualFromFBConfig(display_, config)) {
        pfd.cRedShift = Shift(visual->red_mask);
        pfd.cGreenShift = Shift(visual->green_mask);
        pfd.cBlueShift = Shift(visual->blue_mask);
        // Writable colormaps are what a palette stands for on X.
        if (rgba && (visual->c_class == PseudoColor || visual->c_class == GrayScale))
            pfd.dwFlags |= PFD_NEED_PALETTE;
        XFree(visual);
    }
    *out = pfd;
    return true;
}

bool X11Platform::OpenConnection(const char* displayName)
{
    if (display_) return true;
    display_ = XOpenDisplay(displayName);
    // A server still closing this process's previous connection can refuse a new one for a moment.
    for (int retry = 0; !display_ && retry < 5; ++retry) {
        const timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        display_ = XOpenDisplay(displayName);
    }
    if (!display_) return false;
    screen_ = DefaultScreen(display_);
    int errorBase = 0, eventBase = 0;
    if (glXQueryExtension(display_, &errorBase, &eventBase))
        configs_ = glXGetFBConfigs(display_, screen_, &configCount_);
    if (!configs_) configCount_ = 0;
    deleteWindowAtom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    protocolsAtom_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    return true;
}

const char* X11Platform::DisplayName(const char* displayName)
{
    return XDisplayName(displayName);
}

int X11Platform::ScreenWidth()
{
    return display_ ? DisplayWidth(display_, screen_) : 0;
}

int X11Platform::ScreenHeight()
{
    return display_ ? DisplayHeight(display_, screen_) : 0;
}

NativeWindow X11Platform::CreateNativeWindow(NativeWindow parent, int x, int y, int width, int height,
                                             WindowKind kind, int pixelFormat, DeviceContext* dc)
{
    *dc = 0;
    GLXFBConfig config = Config(pixelFormat);
    if (!display_ || !config) return 0;
    XVisualInfo* visual = glXGetVisualFromFBConfig(display_, config);
    if (!visual) return 0;

    ErrorTrap trap(display_);
    const Window root = RootWindow(display_, screen_);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display_, root, visual->visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    attributes.event_mask = StructureNotifyMask | ExposureMask | FocusChangeMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                            EnterWindowMask | LeaveWindowMask;
    attributes.override_redirect = (kind == KindGameMode) ? True : False;
    // X has no empty windows; the layer still records the size it was asked for.
    const Window window = XCreateWindow(
        display_, parent ? static_cast<Window>(parent) : root, x, y,
        static_cast<unsigned>(std::max(width, 1)), static_cast<unsigned>(std::max(height, 1)), 0,
        visual->depth, InputOutput, visual->visual,
        CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask | CWOverrideRedirect, &attributes);
    XFree(visual);

    char glutName[] = "GLUT";
    XClassHint classHint{glutName, glutName};
    XSetClassHint(display_, window, &classHint);
    XStoreName(display_, window, glutName);
    Atom deleteWindow = deleteWindowAtom_;
    XSetWMProtocols(display_, window, &deleteWindow, 1);
    const GLXWindow drawable = glXCreateWindow(display_, config, window, nullptr);
    if (trap.Failed() || !window || !drawable) {
        if (drawable) glXDestroyWindow(display_, drawable);
        if (window) XDestroyWindow(display_, window);
        XFreeColormap(display_, attributes.colormap);
        return 0;
    }
    windows_[window] = WindowInfo{attributes.colormap, pixelFormat, parent == 0};
    *dc = drawable;
    return window;
}

void X11Platform::SetWindowTitle(NativeWindow window, const char* title)
{
    XStoreName(display_, static_cast<Window>(window), title);
}

void X11Platform::DestroyNativeWindow(NativeWindow window, DeviceContext dc)
{
    if (!display_ || !window) return;
    if (dc) glXDestroyWindow(display_, static_cast<GLXWindow>(dc));
    XDestroyWindow(display_, static_cast<Window>(window));
    auto found = windows_.find(window);
    if (found != windows_.end()) {
        XFreeColormap(display_, found->second.colormap);
        windows_.erase(found);
    }
    XFlush(display_);
}

RenderingContext X11Platform::CreateContext(int pixelFormat, RenderingContext shareWith)
{
    GLXFBConfig config = Config(pixelFormat);
    if (!display_ || !config) return nullptr;
    const int type = (Attribute(display_, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) ? GLX_RGBA_TYPE
                                                                                     : GLX_COLOR_INDEX_TYPE;
    GLXContext context = nullptr;
    if (shareWith) {
        // A refused share leaves the window with its own lists, as a failed share does elsewhere.
        ErrorTrap trap(display_);
        context = glXCreateNewContext(display_, config, type, static_cast<GLXContext>(shareWith), True);
        if (trap.Failed() && context) {
            glXDestroyContext(display_, context);
            context = nullptr;
        }
    }
    if (!context) {
        // A refused context (indirect rendering switched off in the server, say) is answered
        // with an X error; it becomes a null result here, not a later end by Xlib's handler.
        ErrorTrap trap(display_);
        context = glXCreateNewContext(display_, config, type, nullptr, True);
        if (trap.Failed() && context) {
            glXDestroyContext(display_, context);
            context = nullptr;
        }
    }
    return context;
}

void X11Platform::DeleteContext(RenderingContext context)
{
    if (display_ && context) glXDestroyContext(display_, static_cast<GLXContext>(context));
}

bool X11Platform::MakeCurrent(DeviceContext dc, RenderingContext context)
{
    if (!display_) return false;
    return glXMakeContextCurrent(display_, static_cast<GLXDrawable>(dc), static_cast<GLXDrawable>(dc),
                                 static_cast<GLXContext>(context));
}

RenderingContext X11Platform::CurrentContext()
{
    return glXGetCurrentContext();
}

DeviceContext X11Platform::CurrentDeviceContext()
{
    return glXGetCurrentDrawable();
}

int X11Platform::WindowPixelFormat(NativeWindow window)
{
    auto found = windows_.find(window);
    return found == windows_.end() ? 0 : found->second.pixelFormat;
}

int X11Platform::SystemPaletteEntries(int count, PaletteEntry* out)
{
    if (!display_) return 0;
    count = std::min(count, DefaultVisual(display_, screen_)->map_entries);
    if (count <= 0) return 0;
    std::vector<XColor> colors(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) colors[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
    XQueryColors(display_, DefaultColormap(display_, screen_), colors.data(), count);
    for (int i = 0; i < count; ++i) {
        const XColor& color = colors[static_cast<std::size_t>(i)];
        out[i] = PaletteEntry{static_cast<std::uint8_t>(color.red >> 8), static_cast<std::uint8_t>(color.green >> 8),
                              static_cast<std::uint8_t>(color.blue >> 8), 0};
    }
    return count;
}

PaletteHandle X11Platform::CreatePalette(NativeWindow window, const PaletteEntry* entries, int count)
{
    GLXFBConfig config = Config(WindowPixelFormat(window));
    if (!display_ || !config) return 0;
    XVisualInfo* visual = glXGetVisualFromFBConfig(display_, config);
    if (!visual) return 0;
    ErrorTrap trap(display_);
    const Colormap colormap = XCreateColormap(display_, static_cast<Window>(window), visual->visual, AllocAll);
    count = std::min(count, visual->colormap_size);
    XFree(visual);
    std::vector<XColor> colors(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        XColor& color = colors[static_cast<std::size_t>(i)];
        color.pixel = static_cast<unsigned long>(i);
        color.red = static_cast<unsigned short>(entries[i].red * 257);
        color.green = static_cast<unsigned short>(entries[i].green * 257);
        color.blue = static_cast<unsigned short>(entries[i].blue * 257);
        color.flags = DoRed | DoGreen | DoBlue;
    }
    if (count > 0) XStoreColors(display_, colormap, colors.data(), count);
    XSetWindowColormap(display_, static_cast<Window>(window), colormap);
    if (trap.Failed()) return 0;
    return colormap;
}

void X11Platform::DeletePalette(PaletteHandle palette)
{
    if (display_ && palette) XFreeColormap(display_, static_cast<Colormap>(palette));
}

int X11Platform::EventFileDescriptor()
{
    return display_ ? ConnectionNumber(display_) : -1;
}

void X11Platform::DispatchPendingEvents()
{
    if (!display_) return;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        TranslateEvent(&event);
    }
}

namespace {

unsigned HeldFlags(unsigned state)
{
    unsigned flags = 0;
    if (state & Button1Mask) flags |= MK_LBUTTON;
    if (state & Button2Mask) flags |= MK_MBUTTON;
    if (state & Button3Mask) flags |= MK_RBUTTON;
    if (state & ShiftMask) flags |= MK_SHIFT;
    if (state & ControlMask) flags |= MK_CONTROL;
    return flags;
}

// Client coordinates travel as signed 16-bit values.
int Coordinate(int value)
{
    return static_cast<std::int16_t>(value);
}

}  // namespace

void X11Platform::TranslateEvent(const void* raw)
{
    const XEvent& event = *static_cast<const XEvent*>(raw);
    LayerMessage message;
    const NativeWindow window = event.xany.window;
    switch (event.type) {
    case ConfigureNotify:
        message.kind = MessageKind::Size;
        message.width = event.xconfigure.width;
        message.height = event.xconfigure.height;
        break;
    case Expose:
        if (event.xexpose.count != 0) return;
        message.kind = MessageKind::Paint;
        break;
    case MapNotify:
        message.kind = MessageKind::Activate;
        message.minimised = false;
        break;
    case UnmapNotify:
        message.kind = MessageKind::Activate;
        message.minimised = true;
        break;
    case FocusIn:
        message.kind = MessageKind::SetFocus;
        break;
    case FocusOut:
        message.kind = MessageKind::KillFocus;
        break;
    case ClientMessage:
        if (event.xclient.message_type != protocolsAtom_ ||
            static_cast<unsigned long>(event.xclient.data.l[0]) != deleteWindowAtom_)
            return;
        message.kind = MessageKind::Close;
        break;
    case KeyPress:
    case KeyRelease:
        message.kind = MessageKind::Key;
        break;
    case MotionNotify:
        message.kind = MessageKind::MouseMove;
        message.x = Coordinate(event.xmotion.x);
        message.y = Coordinate(event.xmotion.y);
        message.buttons = HeldFlags(event.xmotion.state);
        break;
    case ButtonPress:
    case ButtonRelease: {
        const unsigned button = event.xbutton.button;
        if (button == Button4 || button == Button5) {
            if (event.type == ButtonRelease) return;
            const int distance = button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
            message.kind = MessageKind::Wheel;
            message.wheelWord = (static_cast<unsigned>(static_cast<std::uint16_t>(distance)) << 16) |
                                HeldFlags(event.xbutton.state);
            break;
        }
        if (button < Button1 || button > Button3) return;
        message.kind = event.type == ButtonPress ? MessageKind::ButtonDown : MessageKind::ButtonUp;
        message.button = static_cast<int>(button - Button1);
        message.x = Coordinate(event.xbutton.x);
        message.y = Coordinate(event.xbutton.y);
        break;
    }
    default:
        return;
    }
    LayerWindowProc(window, message);
}

void X11Platform::ShowNativeWindow(NativeWindow window, int mapState)
{
    if (!display_ || !window) return;
    const Window w = static_cast<Window>(window);
    switch (mapState) {
    case 0: XUnmapWindow(display_, w); break;
    case 1: XMapWindow(display_, w); break;
    case 3: {
        XWMHints* hints = XAllocWMHints();
        if (hints) {
            hints->flags = StateHint;
            hints->initial_state = IconicState;
            XSetWMHints(display_, w, hints);
            XFree(hints);
        }
        XMapWindow(display_, w);
        break;
    }
    case 4: XMapRaised(display_, w); break;
    default: return;
    }
    XFlush(display_);
}

void X11Platform::GetClientRectangle(NativeWindow window, int* x, int* y, int* width, int* height)
{
    *x = *y = *width = *height = 0;
    if (!display_ || !window) return;
    Window root = 0, child = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(display_, static_cast<Window>(window), &root, x, y, &w, &h, &border, &depth)) return;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    auto found = windows_.find(window);
    if (found != windows_.end() && found->second.topLevel)
        XTranslateCoordinates(display_, static_cast<Window>(window), root, 0, 0, x, y, &child);
}

void X11Platform::ConfigureNativeWindow(NativeWindow window, bool move, bool resize, int x, int y, int width,
                                        int height)
{
    if (!display_ || !window) return;
    const Window w = static_cast<Window>(window);
    const unsigned cw = static_cast<unsigned>(std::max(width, 1));
    const unsigned ch = static_cast<unsigned>(std::max(height, 1));
    if (move && resize) XMoveResizeWindow(display_, w, x, y, cw, ch);
    else if (move) XMoveWindow(display_, w, x, y);
    else if (resize) XResizeWindow(display_, w, cw, ch);
    XFlush(display_);
}

void X11Platform::CapturePointer(NativeWindow window)
{
    if (!display_ || !window) return;
    XGrabPointer(display_, static_cast<Window>(window), False,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None, None,
                 CurrentTime);
}

void X11Platform::ReleasePointer()
{
    if (display_) XUngrabPointer(display_, CurrentTime);
}

void X11Platform::SetWindowCursor(NativeWindow window, int cursor)
{
    if (!display_ || !window) return;
    const Window w = static_cast<Window>(window);
    // Font cursors of the shapes the standard cursors have.
    static const unsigned shapes[20] = {
        XC_left_ptr, XC_left_ptr, XC_fleur, XC_X_cursor, XC_question_arrow, XC_X_cursor, XC_fleur,
        XC_watch, XC_xterm, XC_crosshair, XC_sb_v_double_arrow, XC_sb_h_double_arrow, XC_sb_up_arrow,
        XC_sb_v_double_arrow, XC_sb_h_double_arrow, XC_sb_h_double_arrow, XC_top_left_corner,
        XC_top_right_corner, XC_bottom_right_corner, XC_bottom_left_corner};
    if (cursor >= 0 && cursor < 20) {
        if (!cursors_[cursor]) cursors_[cursor] = XCreateFontCursor(display_, shapes[cursor]);
        XDefineCursor(display_, w, cursors_[cursor]);
    } else if (cursor == GLUT_CURSOR_NONE) {
        if (!blankCursor_) {
            char bits[1] = {0};
            Pixmap pixmap = XCreateBitmapFromData(display_, w, bits, 1, 1);
            XColor black{};
            blankCursor_ = XCreatePixmapCursor(display_, pixmap, pixmap, &black, &black, 0, 0);
            XFreePixmap(display_, pixmap);
        }
        XDefineCursor(display_, w, blankCursor_);
    } else if (cursor == GLUT_CURSOR_FULL_CROSSHAIR) {
        const Cursor crosshair = XCreateFontCursor(display_, XC_crosshair);
        XDefineCursor(display_, w, crosshair);
        XFreeCursor(display_, crosshair);
    } else if (cursor == GLUT_CURSOR_INHERIT) {
        XUndefineCursor(display_, w);
    }
    XFlush(display_);
}

bool X11Platform::EventsPending()
{
    return display_ && XPending(display_) > 0;
}

void X11Platform::WaitForEvents(int milliseconds)
{
    if (!display_) return;
    XFlush(display_);
    if (XEventsQueued(display_, QueuedAlready) > 0) return;
    pollfd watched{ConnectionNumber(display_), POLLIN, 0};
    poll(&watched, 1, milliseconds < 0 ? -1 : milliseconds);
}

void X11Platform::PerformanceCounter(std::int64_t* count, std::int64_t* frequency)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    *count = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    *frequency = 1000000000;
}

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

Platform& DefaultPlatform()
{
    static X11Platform* platform = new X11Platform;
    return *platform;
}

}  // namespace glwin
