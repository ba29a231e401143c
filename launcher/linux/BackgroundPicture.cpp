#include "BackgroundPicture.h"
#include "PictureDecoder.h"

#include <wx/graphics.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

// The picture goes to the display server band by band, into a pixmap that paints are composed from
// there; the program keeps no copy of it. The bands go by plain image requests: the drawing library's own
// upload would set up its shared-memory transport before the window is shown, for one picture. Without an
// X display, or on a screen whose pixels are not 32-bit red-green-blue, a client-side image holds it.
class BackgroundPicture::Store : public PictureDecoder::Receiver
{
public:
    ~Store() override
    {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        if (m_gc)
            XFreeGC(m_display, m_gc);
        if (m_pixmap)
            XFreePixmap(m_display, m_pixmap);
    }

    bool Start(const wxSize& size) override
    {
        m_size = size;
        const wxDisplayInfo display = wxGetDisplayInfo();
        if (display.type == wxDisplayX11 && UsesRgb32(static_cast<Display*>(display.dpy)))
        {
            m_display = static_cast<Display*>(display.dpy);
            const int screen = DefaultScreen(m_display);
            m_pixmap = XCreatePixmap(m_display, RootWindow(m_display, screen), size.x, size.y,
                                     DefaultDepth(m_display, screen));
            m_gc = XCreateGC(m_display, m_pixmap, 0, nullptr);
            return true;
        }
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
        XImage image{};
        image.width = m_size.x;
        image.height = count;
        image.format = ZPixmap;
        image.data = reinterpret_cast<char*>(m_band.data());
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = 32;
        image.depth = DefaultDepth(m_display, DefaultScreen(m_display));
        image.bytes_per_line = m_size.x * 4;
        image.bits_per_pixel = 32;
        image.red_mask = 0xFF0000;
        image.green_mask = 0xFF00;
        image.blue_mask = 0xFF;
        XInitImage(&image);
        XPutImage(m_display, m_pixmap, m_gc, &image, 0, 0, 0, first, m_size.x, count);
    }

    bool Finish()
    {
        m_band = std::vector<std::uint32_t>();
        if (!m_pixmap)
            return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
        XFlush(m_display);
        return true;
    }

    // What paints compose from; for the pixmap made on the first paint, when the window's own drawing
    // has set the library up for this display anyway.
    cairo_surface_t* Surface()
    {
        if (!m_surface && m_pixmap)
        {
            const int screen = DefaultScreen(m_display);
            m_surface = cairo_xlib_surface_create(m_display, m_pixmap, DefaultVisual(m_display, screen), m_size.x,
                                                  m_size.y);
        }
        return m_surface;
    }

    wxSize m_size;

private:
    static bool UsesRgb32(Display* display)
    {
        const int screen = DefaultScreen(display);
        const Visual* visual = DefaultVisual(display, screen);
        int count = 0;
        XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
        int bitsPerPixel = 0;
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == DefaultDepth(display, screen))
                bitsPerPixel = formats[i].bits_per_pixel;
        if (formats)
            XFree(formats);
        return bitsPerPixel == 32 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
               visual->blue_mask == 0xFF;
    }

    Display* m_display = nullptr;
    Pixmap m_pixmap = 0;
    GC m_gc = nullptr;
    cairo_surface_t* m_surface = nullptr;
    std::vector<std::uint32_t> m_band;
};

std::unique_ptr<BackgroundPicture> BackgroundPicture::Load(const std::string& path, const wxSize& bounds)
{
    auto store = std::make_unique<Store>();
    if (!PictureDecoder::Decode(path, bounds, *store) || !store->Finish())
        return nullptr;
    return std::unique_ptr<BackgroundPicture>(new BackgroundPicture(std::move(store)));
}

BackgroundPicture::BackgroundPicture(std::unique_ptr<Store> store) : m_store(std::move(store))
{
}

BackgroundPicture::~BackgroundPicture() = default;

wxSize BackgroundPicture::GetSize() const
{
    return m_store->m_size;
}

void BackgroundPicture::Draw(wxDC& dc, int x, int y) const
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    cairo_t* cr = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    if (!cr)
        return;
    cairo_save(cr);
    cairo_set_source_surface(cr, m_store->Surface(), x, y);
    cairo_rectangle(cr, x, y, m_store->m_size.x, m_store->m_size.y);
    cairo_fill(cr);
    cairo_restore(cr);
}
