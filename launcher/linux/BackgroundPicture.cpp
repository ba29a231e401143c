#include "BackgroundPicture.h"
#include "PictureDecoder.h"

#include <wx/graphics.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace
{
// What the decoding thread needs of the toolkit's display, read on the GUI thread.
struct TargetScreen
{
    std::string name;
    Window root = 0;
    int depth = 0;
    // The screen's pixels are 32-bit red-green-blue, as the bands are written.
    bool rgb32 = false;
};

TargetScreen ToolkitScreen()
{
    TargetScreen screen;
    const wxDisplayInfo display = wxGetDisplayInfo();
    if (display.type != wxDisplayX11 || !display.dpy)
        return screen;
    Display* x = static_cast<Display*>(display.dpy);
    const int number = DefaultScreen(x);
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(x, &count);
    int bitsPerPixel = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == DefaultDepth(x, number))
            bitsPerPixel = formats[i].bits_per_pixel;
    if (formats)
        XFree(formats);
    const Visual* visual = DefaultVisual(x, number);
    screen.rgb32 = bitsPerPixel == 32 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                   visual->blue_mask == 0xFF;
    screen.name = DisplayString(x);
    screen.root = RootWindow(x, number);
    screen.depth = DefaultDepth(x, number);
    return screen;
}
} // namespace

// The picture goes to the display server band by band, into a pixmap that paints are composed from
// there; the program keeps no copy of it. The bands go on a connection of the picture's own, so that the
// decoding thread never touches the toolkit's, and by plain image requests: the drawing library's own
// upload would set up its shared-memory transport before the window is shown, for one picture. Without
// an X display, or on a screen whose pixels are not 32-bit red-green-blue, a client-side image holds it.
class BackgroundPicture::Store : public PictureDecoder::Receiver
{
public:
    explicit Store(const TargetScreen& screen) : m_screen(screen)
    {
    }

    ~Store() override
    {
        if (m_scaled)
            cairo_surface_destroy(m_scaled);
        if (m_surface)
            cairo_surface_destroy(m_surface);
        if (m_connection)
        {
            if (m_pixmap)
                xcb_free_pixmap(m_connection, m_pixmap);
            xcb_disconnect(m_connection);
        }
    }

    bool Start(const wxSize& size) override
    {
        m_size = size;
        if (m_screen.rgb32 && OpenPixmap())
            return true;
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
        return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    }

    void Rows(int first, int count, const unsigned char* pixels) override
    {
        std::uint32_t* out = nullptr;
        std::size_t stride = std::size_t(m_size.x);
        if (m_pixmap)
        {
            m_band.resize(std::size_t(m_size.x) * count);
            out = m_band.data();
        }
        else
        {
            cairo_surface_flush(m_surface);
            stride = std::size_t(cairo_image_surface_get_stride(m_surface)) / 4;
            out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface)) + first * stride;
        }
        for (int row = 0; row < count; ++row)
        {
            std::uint32_t* line = out + std::size_t(row) * stride;
            const unsigned char* in = pixels + std::size_t(row) * m_size.x * 3;
            for (int x = 0; x < m_size.x; ++x, in += 3)
                line[x] = 0xFF000000u | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        }
        if (!m_pixmap)
        {
            cairo_surface_mark_dirty(m_surface);
            return;
        }
        // A band is at most 32768 pixels: well within the core protocol's request size.
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmap, m_gc, m_size.x, count, 0, first, 0,
                      m_screen.depth, count * m_size.x * 4, reinterpret_cast<const std::uint8_t*>(m_band.data()));
    }

    // True when the picture is complete where paints will read it.
    bool Finish()
    {
        m_band = std::vector<std::uint32_t>();
        if (!m_pixmap)
            return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
        xcb_free_gc(m_connection, m_gc);
        // A round trip: every band has reached the pixmap before the GUI thread can compose from it.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        bool failed = xcb_connection_has_error(m_connection) != 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        {
            failed = failed || event->response_type == 0;
            std::free(event);
        }
        return !failed;
    }

    // What paints compose from, made on the GUI thread at the first paint: the pixmap on the toolkit's
    // own connection (server resources are shared between connections), or the client-side image.
    cairo_surface_t* Surface()
    {
        if (!m_surface && m_pixmap)
        {
            Display* display = static_cast<Display*>(wxGetDisplayInfo().dpy);
            const int screen = DefaultScreen(display);
            m_surface = cairo_xlib_surface_create(display, m_pixmap, DefaultVisual(display, screen), m_size.x,
                                                  m_size.y);
        }
        return m_surface;
    }

    // The picture at another size, scaled once where the picture is kept and reused by later paints.
    cairo_surface_t* Scaled(const wxSize& size)
    {
        if (m_scaled && m_scaledSize == size)
            return m_scaled;
        if (m_scaled)
            cairo_surface_destroy(m_scaled);
        m_scaled = nullptr;
        cairo_surface_t* source = Surface();
        if (!source || size.x <= 0 || size.y <= 0)
            return nullptr;
        m_scaledSize = size;
        m_scaled = cairo_surface_create_similar(source, CAIRO_CONTENT_COLOR, size.x, size.y);
        cairo_t* cr = cairo_create(m_scaled);
        cairo_scale(cr, double(size.x) / m_size.x, double(size.y) / m_size.y);
        cairo_set_source_surface(cr, source, 0, 0);
        // Edge pixels repeat outward, so that the filter does not fade the borders towards black.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        return m_scaled;
    }

    wxSize m_size;

private:
    bool OpenPixmap()
    {
        m_connection = xcb_connect(m_screen.name.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
        // Checked: a server short of memory refuses the pixmap, and the picture then counts as none.
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_create_pixmap_checked(m_connection, m_screen.depth, pixmap, m_screen.root, m_size.x,
                                                    m_size.y));
        if (error)
        {
            std::free(error);
            return false;
        }
        m_pixmap = pixmap;
        m_gc = xcb_generate_id(m_connection);
        xcb_create_gc(m_connection, m_gc, m_pixmap, 0, nullptr);
        return true;
    }

    TargetScreen m_screen;
    xcb_connection_t* m_connection = nullptr;
    xcb_pixmap_t m_pixmap = 0;
    xcb_gcontext_t m_gc = 0;
    cairo_surface_t* m_surface = nullptr;
    cairo_surface_t* m_scaled = nullptr;
    wxSize m_scaledSize;
    std::vector<std::uint32_t> m_band;
};

std::future<std::unique_ptr<BackgroundPicture>> BackgroundPicture::StartLoading(const std::string& path,
                                                                               const wxSize& bounds)
{
    auto load = [path, bounds, screen = ToolkitScreen()]() -> std::unique_ptr<BackgroundPicture> {
        auto store = std::make_unique<Store>(screen);
        if (!PictureDecoder::Decode(path, bounds, *store) || !store->Finish())
            return nullptr;
        return std::unique_ptr<BackgroundPicture>(new BackgroundPicture(std::move(store)));
    };
    // The decoding and the upload touch neither the toolkit nor its connection, so they overlap the
    // window's construction; without a thread to spare, the window waits for them.
    try
    {
        return std::async(std::launch::async, load);
    }
    catch (const std::system_error&)
    {
        return std::async(std::launch::deferred, load);
    }
}

BackgroundPicture::BackgroundPicture(std::unique_ptr<Store> store) : m_store(std::move(store))
{
}

BackgroundPicture::~BackgroundPicture() = default;

wxSize BackgroundPicture::GetSize() const
{
    return m_store->m_size;
}

void BackgroundPicture::Draw(wxDC& dc, const wxRect& area) const
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    cairo_t* cr = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    if (!cr)
        return;
    cairo_surface_t* surface = m_store->Surface();
    if (area.GetSize() != m_store->m_size)
        surface = m_store->Scaled(area.GetSize());
    if (!surface)
        return;
    cairo_save(cr);
    cairo_set_source_surface(cr, surface, area.x, area.y);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_fill(cr);
    cairo_restore(cr);
}
