/*
 * Creates, configures and destroys the X windows that carry GLX drawables, along with their
 * colormaps and cursors. CreateNativeWindow builds a window, its colormap and its drawable as one
 * unit and records it in windows_; DestroyNativeWindow undoes all three and needs that record to
 * find the colormap. The same record tells CreatePalette which pixel format a window has, and
 * GetClientRectangle whether it is top level. Xlib buffers requests, so methods that change what
 * the user sees end with a flush.
 */
#include "X11Platform.h"
#include "../GlEntryPoints.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "glwin/glwin.h"

#include "../EventHandler.h"

namespace glwin {

NativeWindow X11Platform::CreateNativeWindow(NativeWindow parent, int x, int y, int width, int height,
                                             WindowKind kind, int pixelFormat, DeviceContext* dc)
{
    *dc = 0;
    // The drawable handle is zeroed before any check, so each failing return leaves the caller
    // with 0 for both the window and *dc.
    GLXFBConfig config = Config(pixelFormat);
    if (!display_ || !config) return 0;
    XVisualInfo* visual = Gl()->GetVisualFromFBConfig(display_, config);
    if (!visual) return 0;

    // XCreateWindow returns an id before the server has accepted the request, so a nonzero id
    // proves nothing; the trap is what reveals a refusal.
    ErrorTrap trap(display_);
    const Window root = RootWindow(display_, screen_);
    XSetWindowAttributes attributes{};
    // The config's visual may differ from the parent's, and X refuses a window whose colormap
    // belongs to another visual, so each window gets its own.
    attributes.colormap = XCreateColormap(display_, root, visual->visual, AllocNone);
    // Without an explicit border pixel the border is copied from the parent, which fails with
    // BadMatch when the depths differ.
    attributes.border_pixel = 0;
    // With no background the server does not paint the window before OpenGL draws, which avoids a
    // flash on exposure.
    attributes.background_pixmap = None;
    attributes.event_mask = StructureNotifyMask | ExposureMask | FocusChangeMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                            EnterWindowMask | LeaveWindowMask;
    // Override-redirect keeps the window manager from decorating or placing a game mode window.
    attributes.override_redirect = (kind == KindGameMode) ? True : False;
    // X has no empty windows; the layer still records the size it was asked for.
    const Window window = XCreateWindow(
        display_, parent ? static_cast<Window>(parent) : root, x, y,
        static_cast<unsigned>(std::max(width, 1)), static_cast<unsigned>(std::max(height, 1)), 0,
        visual->depth, InputOutput, visual->visual,
        CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask | CWOverrideRedirect, &attributes);
    // Xlib allocated this structure for the caller. It can go only now, because XCreateWindow
    // still read its depth and visual.
    XFree(visual);

    char glutName[] = "GLUT";
    XClassHint classHint{glutName, glutName};
    XSetClassHint(display_, window, &classHint);
    XStoreName(display_, window, glutName);
    Atom deleteWindow = deleteWindowAtom_;
    // A window that registers the delete protocol gets a message when the user closes it;
    // otherwise the window manager may cut the whole client connection.
    XSetWMProtocols(display_, window, &deleteWindow, 1);
    const GLXWindow drawable = Gl()->CreateWindow(display_, config, window, nullptr);
    // Undoes whatever was made, in reverse order: the drawable wraps the window, so it goes first.
    if (trap.Failed() || !window || !drawable) {
        if (drawable) Gl()->DestroyWindow(display_, drawable);
        if (window) XDestroyWindow(display_, window);
        XFreeColormap(display_, attributes.colormap);
        return 0;
    }
    // The colormap is kept because DestroyNativeWindow must free it.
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
    // Nothing may stay bound to a drawable that goes away.
    if (dc && CurrentDeviceContext() == dc) Gl()->MakeContextCurrent(display_, None, None, nullptr);
    // The GLX drawable refers to the X window, so it is destroyed before it.
    if (dc) Gl()->DestroyWindow(display_, static_cast<GLXWindow>(dc));
    XDestroyWindow(display_, static_cast<Window>(window));
    // Only the colormap made with the window is freed here. One from CreatePalette is not recorded
    // in windows_ and stays the caller's, to be freed through DeletePalette.
    auto found = windows_.find(window);
    if (found != windows_.end()) {
        XFreeColormap(display_, found->second.colormap);
        windows_.erase(found);
    }
    XFlush(display_);
}

// Gives 0 for a window that windows_ does not hold.
int X11Platform::WindowPixelFormat(NativeWindow window)
{
    auto found = windows_.find(window);
    return found == windows_.end() ? 0 : found->second.pixelFormat;
}

// Returns how many entries were written, which may be fewer than asked: a request for 256 on a
// visual with 16 map entries fills 16.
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
        // X colours have 16 bits a channel; the high byte is the 8-bit value, so 0xFFFF becomes
        // 255.
        out[i] = PaletteEntry{static_cast<std::uint8_t>(color.red >> 8), static_cast<std::uint8_t>(color.green >> 8),
                              static_cast<std::uint8_t>(color.blue >> 8), 0};
    }
    return count;
}

PaletteHandle X11Platform::CreatePalette(NativeWindow window, const PaletteEntry* entries, int count)
{
    // The colormap must be of the window's own visual to be set on it, so the visual is found
    // again from the recorded pixel format.
    GLXFBConfig config = Config(WindowPixelFormat(window));
    if (!display_ || !config) return 0;
    XVisualInfo* visual = Gl()->GetVisualFromFBConfig(display_, config);
    if (!visual) return 0;
    ErrorTrap trap(display_);
    // AllocAll makes every cell writable, as XStoreColors needs. Visuals with fixed colours refuse
    // it with an error, and the method then returns 0.
    const Colormap colormap = XCreateColormap(display_, static_cast<Window>(window), visual->visual, AllocAll);
    // Clamped before the visual is freed, since the limit is read from it.
    count = std::min(count, visual->colormap_size);
    XFree(visual);
    std::vector<XColor> colors(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        XColor& color = colors[static_cast<std::size_t>(i)];
        color.pixel = static_cast<unsigned long>(i);
        // Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535 and 128 becomes
        // 32896, whose high byte is 128 again.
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

// The states are 0 to hide, 1 to show, 3 to start minimised and 4 to show on top; other values do
// nothing.
void X11Platform::ShowNativeWindow(NativeWindow window, int mapState)
{
    if (!display_ || !window) return;
    const Window w = static_cast<Window>(window);
    switch (mapState) {
    case 0: XUnmapWindow(display_, w); break;
    case 1: XMapWindow(display_, w); break;
    case 3: {
        // The window manager reads the initial state when the window is mapped, so the hint has to
        // be set first.
        XWMHints* hints = XAllocWMHints();
        if (hints) {
            hints->flags = StateHint;
            hints->initial_state = IconicState;
            XSetWMHints(display_, w, hints);
            XFree(hints);
        }
        // Only a window manager honours the hint; with none, mapping would simply show the window,
        // so it stays unmapped: as near to minimised as a bare server has.
        char managerSelection[32];
        // By convention a window manager owns one selection per screen, "WM_S0" for screen 0, so
        // an owner means that one is running.
        std::snprintf(managerSelection, sizeof managerSelection, "WM_S%d", screen_);
        if (XGetSelectionOwner(display_, XInternAtom(display_, managerSelection, False)) != None)
            XMapWindow(display_, w);
        XFlush(display_);
        // Minimised from the start: the window's status says so, as a minimise would.
        LayerMessage message;
        // The message is handed over directly, not queued, so the layer knows the state before
        // this method returns.
        message.kind = MessageKind::Activate;
        message.minimised = true;
        LayerWindowProc(window, message);
        return;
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
    // A failed query leaves the rectangle at zero. For a child window, x and y are relative to its
    // parent.
    if (!XGetGeometry(display_, static_cast<Window>(window), &root, x, y, &w, &h, &border, &depth)) return;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    // A window manager may put a top-level window inside a frame, which makes the queried position
    // relative to that frame; translating the window's origin gives root coordinates.
    auto found = windows_.find(window);
    if (found != windows_.end() && found->second.topLevel)
        XTranslateCoordinates(display_, static_cast<Window>(window), root, 0, 0, x, y, &child);
}

void X11Platform::ConfigureNativeWindow(NativeWindow window, bool move, bool resize, int x, int y, int width,
                                        int height)
{
    if (!display_ || !window) return;
    const Window w = static_cast<Window>(window);
    // X rejects a zero size with BadValue, so a 0 by 0 request becomes 1 by 1.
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
    // With owner events off, the events are reported relative to this window wherever the pointer
    // is, so a drag can be followed outside it.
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
        // Each font cursor is created on first use and kept in cursors_ for all windows.
        if (!cursors_[cursor]) cursors_[cursor] = XCreateFontCursor(display_, shapes[cursor]);
        XDefineCursor(display_, w, cursors_[cursor]);
    } else if (cursor == GLUT_CURSOR_NONE) {
        // The all-zero bitmap also serves as the mask, so no pixel is drawn. The server keeps what
        // the cursor needs, and the pixmap can be freed at once.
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
        // Freeing drops only the id; the server keeps the cursor for as long as a window uses it.
        XFreeCursor(display_, crosshair);
    } else if (cursor == GLUT_CURSOR_INHERIT) {
        // The window then shows its parent's cursor again.
        XUndefineCursor(display_, w);
    }
    XFlush(display_);
}

}  // namespace glwin
