#include "BackgroundPicture.h"
#include "PictureDecoder.h"

#include <wx/graphics.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdint>

// The picture goes to the display server band by band, into a pixmap that paints are composed from
// there; the program keeps no copy of it. Without an X display, a client-side image holds it.
class BackgroundPicture::Store : public PictureDecoder::Receiver
{
public:
    ~Store() override
    {
        if (m_band)
            cairo_surface_destroy(m_band);
        if (m_surface)
            cairo_surface_destroy(m_surface);
    }

    bool Start(const wxSize& size) override
    {
        m_size = size;
        const wxDisplayInfo display = wxGetDisplayInfo();
        if (display.type == wxDisplayX11)
        {
            m_display = static_cast<Display*>(display.dpy);
            const int screen = DefaultScreen(m_display);
            cairo_surface_t* root = cairo_xlib_surface_create(m_display, RootWindow(m_display, screen),
                                                              DefaultVisual(m_display, screen), 1, 1);
            m_surface = cairo_surface_create_similar(root, CAIRO_CONTENT_COLOR, size.x, size.y);
            cairo_surface_destroy(root);
        }
        else
        {
            m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
        }
        return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    }

    void Rows(int first, int count, const unsigned char* pixels) override
    {
        if (!m_band || cairo_image_surface_get_height(m_band) < count)
        {
            if (m_band)
                cairo_surface_destroy(m_band);
            m_band = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_size.x, count);
        }
        if (cairo_surface_status(m_band) != CAIRO_STATUS_SUCCESS)
        {
            m_failed = true;
            return;
        }
        cairo_surface_flush(m_band);
        unsigned char* data = cairo_image_surface_get_data(m_band);
        const int stride = cairo_image_surface_get_stride(m_band);
        for (int row = 0; row < count; ++row)
        {
            auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(row) * stride);
            const unsigned char* in = pixels + std::size_t(row) * m_size.x * 3;
            for (int x = 0; x < m_size.x; ++x, in += 3)
                out[x] = 0xFF000000u | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        }
        cairo_surface_mark_dirty(m_band);
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, m_band, 0, first);
        cairo_rectangle(cr, 0, first, m_size.x, count);
        cairo_fill(cr);
        cairo_destroy(cr);
        // Once the server has taken a band, its shared-memory block is free for the next one; without
        // the round trip each band would take a new block.
        if (m_display)
            XSync(m_display, False);
    }

    bool Finish()
    {
        if (m_band)
            cairo_surface_destroy(m_band);
        m_band = nullptr;
        cairo_surface_flush(m_surface);
        return !m_failed && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    }

    cairo_surface_t* m_surface = nullptr;
    wxSize m_size;

private:
    Display* m_display = nullptr;
    cairo_surface_t* m_band = nullptr;
    bool m_failed = false;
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
    cairo_set_source_surface(cr, m_store->m_surface, x, y);
    cairo_rectangle(cr, x, y, m_store->m_size.x, m_store->m_size.y);
    cairo_fill(cr);
    cairo_restore(cr);
}
