#include "BackgroundPicture.h"
#include "PictureDecoder.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstring>

// The decoded rows fill an image that becomes a device-independent bitmap, then the image goes.
class BackgroundPicture::Store : public PictureDecoder::Receiver
{
public:
    bool Start(const wxSize& size) override
    {
        m_image.Create(size, false);
        return m_image.IsOk();
    }

    void Rows(int first, int count, const unsigned char* pixels) override
    {
        const std::size_t stride = std::size_t(m_image.GetWidth()) * 3;
        std::memcpy(m_image.GetData() + first * stride, pixels, count * stride);
    }

    bool Finish()
    {
        m_bitmap = wxBitmap(m_image);
        m_image.Destroy();
        return m_bitmap.IsOk();
    }

    wxBitmap m_bitmap;
    wxBitmap m_scaled;

private:
    wxImage m_image;
};

// The toolkit's bitmaps belong to the GUI thread: the picture loads there, when the window asks for it.
std::future<std::unique_ptr<BackgroundPicture>> BackgroundPicture::StartLoading(const std::string& path,
                                                                               const wxSize& bounds)
{
    return std::async(std::launch::deferred, [path, bounds]() -> std::unique_ptr<BackgroundPicture> {
        auto store = std::make_unique<Store>();
        if (!PictureDecoder::Decode(path, bounds, *store) || !store->Finish())
            return nullptr;
        return std::unique_ptr<BackgroundPicture>(new BackgroundPicture(std::move(store)));
    });
}

BackgroundPicture::BackgroundPicture(std::unique_ptr<Store> store) : m_store(std::move(store))
{
}

BackgroundPicture::~BackgroundPicture() = default;

wxSize BackgroundPicture::GetSize() const
{
    return m_store->m_bitmap.GetSize();
}

void BackgroundPicture::Draw(wxDC& dc, const wxRect& area) const
{
    if (area.GetSize() == m_store->m_bitmap.GetSize())
    {
        dc.DrawBitmap(m_store->m_bitmap, area.GetPosition(), false);
        return;
    }
    // Scaled once for each new size, smoothly, and kept for later paints.
    if ((!m_store->m_scaled.IsOk() || m_store->m_scaled.GetSize() != area.GetSize()) && area.width > 0 &&
        area.height > 0)
        m_store->m_scaled =
            wxBitmap(m_store->m_bitmap.ConvertToImage().Scale(area.width, area.height, wxIMAGE_QUALITY_HIGH));
    if (m_store->m_scaled.IsOk())
        dc.DrawBitmap(m_store->m_scaled, area.GetPosition(), false);
}
