#include "PictureDecoder.h"

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace
{
// Rows handed over at a time: about 32 thousand pixels, small beside any picture worth showing.
int BandRows(int width)
{
    return std::max(1, 32768 / width);
}

void Deliver(const wxImage& image, PictureDecoder::Receiver& receiver)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int band = BandRows(width);
    for (int first = 0; first < height; first += band)
        receiver.Rows(first, std::min(band, height - first), image.GetData() + std::size_t(first) * width * 3);
}

// Adobe's inverted CMYK, as the toolkit's own JPEG handler converts it.
void CmykToRgb(const unsigned char* cmyk, unsigned char* rgb, int width)
{
    for (int i = 0; i < width; ++i, cmyk += 4, rgb += 3)
        for (int c = 0; c < 3; ++c)
        {
            const int value = 255 - cmyk[3] + cmyk[3] * (255 - cmyk[c]) / 255;
            rgb[c] = static_cast<unsigned char>(value > 255 ? 0 : 255 - value);
        }
}

struct JpegFailure
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// A fatal libjpeg error comes back to the decoder instead of ending the program.
[[noreturn]] void Fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// Warnings about damaged data go nowhere: the launcher shows what decodes.
void Quiet(j_common_ptr)
{
}

// All that lives across libjpeg calls. A fatal error leaves by longjmp past the frames below RunJpeg, so
// those frames own nothing that needs destroying.
struct JpegDecode
{
    jpeg_decompress_struct info;
    JpegFailure failure;
    std::vector<unsigned char> band;
    std::vector<unsigned char> cmykRow;
    // Holds the whole picture when it is to be shrunk.
    wxImage image;
    wxSize shown;
};

bool Stream(JpegDecode& d, const wxSize& bounds, PictureDecoder::Receiver& receiver)
{
    jpeg_read_header(&d.info, TRUE);
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    const wxSize size(int(d.info.image_width), int(d.info.image_height));
    d.shown = PictureDecoder::FittedSize(size, bounds);
    const bool shrink = d.shown != size;
    if (shrink)
    {
        // The decoder itself halves the picture as often as it stays at least the size shown.
        unsigned denominator = 1;
        while (denominator < 8 && size.x / int(2 * denominator) >= d.shown.x &&
               size.y / int(2 * denominator) >= d.shown.y)
            denominator *= 2;
        d.info.scale_num = 1;
        d.info.scale_denom = denominator;
    }
    jpeg_start_decompress(&d.info);
    const int width = int(d.info.output_width);
    const int height = int(d.info.output_height);
    if (shrink)
    {
        d.image.Create(width, height, false);
        if (!d.image.IsOk())
            return false;
    }
    else
    {
        if (!receiver.Start(size))
            return false;
        d.band.resize(std::size_t(BandRows(width)) * width * 3);
    }
    if (cmyk)
        d.cmykRow.resize(std::size_t(width) * 4);
    const int band = shrink ? height : BandRows(width);
    for (int first = 0; first < height; first += band)
    {
        const int count = std::min(band, height - first);
        unsigned char* rows = shrink ? d.image.GetData() + std::size_t(first) * width * 3 : d.band.data();
        for (int i = 0; i < count; ++i)
        {
            unsigned char* row = rows + std::size_t(i) * width * 3;
            JSAMPROW target = cmyk ? d.cmykRow.data() : row;
            if (jpeg_read_scanlines(&d.info, &target, 1) != 1)
                return false;
            if (cmyk)
                CmykToRgb(d.cmykRow.data(), row, width);
        }
        if (!shrink)
            receiver.Rows(first, count, rows);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

bool RunJpeg(JpegDecode& d, std::FILE* file, const wxSize& bounds, PictureDecoder::Receiver& receiver)
{
    d.info.err = jpeg_std_error(&d.failure.manager);
    d.failure.manager.error_exit = Fail;
    d.failure.manager.output_message = Quiet;
    if (setjmp(d.failure.jump))
    {
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    jpeg_create_decompress(&d.info);
    jpeg_stdio_src(&d.info, file);
    const bool decoded = Stream(d, bounds, receiver);
    jpeg_destroy_decompress(&d.info);
    return decoded;
}
} // namespace

wxSize PictureDecoder::FittedSize(const wxSize& picture, const wxSize& bounds)
{
    const double scale = std::min({1.0, double(bounds.x) / picture.x, double(bounds.y) / picture.y});
    if (scale >= 1.0)
        return picture;
    return wxSize(std::max(1, int(std::lround(picture.x * scale))), std::max(1, int(std::lround(picture.y * scale))));
}

bool PictureDecoder::Decode(const std::string& path, const wxSize& bounds, Receiver& receiver)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char signature[2] = {};
    const bool jpeg = std::fread(signature, 1, 2, file) == 2 && signature[0] == 0xFF && signature[1] == 0xD8;
    wxImage image;
    if (jpeg)
    {
        std::rewind(file);
        JpegDecode d{};
        const bool decoded = RunJpeg(d, file, bounds, receiver);
        std::fclose(file);
        if (!decoded)
            return false;
        if (!d.image.IsOk())
            return true;
        image = d.image;
    }
    else
    {
        std::fclose(file);
        // A picture that does not decode must not raise a message box.
        wxLogNull quiet;
        if (!image.LoadFile(wxString(path), wxBITMAP_TYPE_ANY) || !image.IsOk())
            return false;
    }
    const wxSize shown = FittedSize(image.GetSize(), bounds);
    if (shown != image.GetSize())
        image.Rescale(shown.x, shown.y, wxIMAGE_QUALITY_HIGH);
    if (!receiver.Start(shown))
        return false;
    Deliver(image, receiver);
    return true;
}
