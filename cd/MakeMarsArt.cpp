// Writes the sample CD's pictures:
//   sgmarsart jpeg FILE WIDTH HEIGHT   the background picture (black around the planet)
//   sgmarsart png FILE SIZE            a square icon (transparent around the planet)
//   sgmarsart ico FILE                 the Windows program icon: 48, 32 and 16 px, each at 8 and 32 bits
#include "MarsPicture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
bool WriteJpeg(const char* path, MarsPicture& picture)
{
    const std::vector<std::uint8_t>& rgba = picture.Render();
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = picture.Width();
    info.image_height = picture.Height();
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.Width()) * 3);
    while (info.next_scanline < info.image_height)
    {
        const std::uint8_t* source = &rgba[static_cast<std::size_t>(info.next_scanline) * picture.Width() * 4];
        for (int x = 0; x < picture.Width(); ++x)
            std::memcpy(&row[x * 3], &source[x * 4], 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

bool WritePng(const char* path, MarsPicture& picture)
{
    const std::vector<std::uint8_t>& rgba = picture.Render();
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.Width(), picture.Height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.Height(); ++y)
        png_write_row(png, &rgba[static_cast<std::size_t>(y) * picture.Width() * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The 8-bit images use a fixed 6 x 7 x 6 colour cube (252 entries): any build gets the same palette,
// and the planet's reds keep seven shades of green to blend through.
int CubeIndex(const std::uint8_t* rgba)
{
    const int r = (rgba[0] * 5 + 127) / 255, g = (rgba[1] * 6 + 127) / 255, b = (rgba[2] * 5 + 127) / 255;
    return (r * 7 + g) * 6 + b;
}

// One icon image in the Windows DIB form: header of twice the height, colours bottom row first,
// then the 1-bit transparency mask (1 = transparent).
std::vector<std::uint8_t> IconImage(MarsPicture& picture, int bits)
{
    const std::vector<std::uint8_t>& rgba = picture.Render();
    const int size = picture.Width();
    const int colourRow = ((size * bits + 31) / 32) * 4;
    const int maskRow = ((size + 31) / 32) * 4;
    std::vector<std::uint8_t> out;
    PutLittle(out, 40, 4);
    PutLittle(out, size, 4);
    PutLittle(out, size * 2, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, bits, 2);
    PutLittle(out, 0, 4);
    PutLittle(out, (colourRow + maskRow) * size, 4);
    for (int i = 0; i < 4; ++i)
        PutLittle(out, 0, 4);
    if (bits == 8)
        for (int index = 0; index < 256; ++index)
        {
            const bool used = index < 252;
            const int r = index / 42, g = index / 6 % 7, b = index % 6;
            out.push_back(used ? static_cast<std::uint8_t>(b * 255 / 5) : 0);
            out.push_back(used ? static_cast<std::uint8_t>(g * 255 / 6) : 0);
            out.push_back(used ? static_cast<std::uint8_t>(r * 255 / 5) : 0);
            out.push_back(0);
        }
    for (int y = size - 1; y >= 0; --y)
    {
        const std::size_t start = out.size();
        for (int x = 0; x < size; ++x)
        {
            const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            if (bits == 8)
                out.push_back(static_cast<std::uint8_t>(pixel[3] < 128 ? 0 : CubeIndex(pixel)));
            else
                out.insert(out.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
        out.resize(start + colourRow, 0);
    }
    for (int y = size - 1; y >= 0; --y)
    {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x)
            if (rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] < 128)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool WriteIco(const char* path)
{
    struct Entry
    {
        int size, bits;
        std::vector<std::uint8_t> image;
    };
    std::vector<Entry> entries;
    for (int size : {48, 32, 16})
    {
        MarsPicture picture(size, size);
        for (int bits : {8, 32})
            entries.push_back({size, bits, IconImage(picture, bits)});
    }
    std::vector<std::uint8_t> out;
    PutLittle(out, 0, 2);
    PutLittle(out, 1, 2);
    PutLittle(out, static_cast<std::uint32_t>(entries.size()), 2);
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (const Entry& entry : entries)
    {
        out.push_back(static_cast<std::uint8_t>(entry.size));
        out.push_back(static_cast<std::uint8_t>(entry.size));
        out.push_back(0); // 256 colours or more
        out.push_back(0);
        PutLittle(out, 1, 2);
        PutLittle(out, entry.bits, 2);
        PutLittle(out, static_cast<std::uint32_t>(entry.image.size()), 4);
        PutLittle(out, offset, 4);
        offset += static_cast<std::uint32_t>(entry.image.size());
    }
    for (const Entry& entry : entries)
        out.insert(out.end(), entry.image.begin(), entry.image.end());
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

int Dimension(const char* text)
{
    const int value = std::atoi(text);
    return value > 0 && value <= 8192 ? value : 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind == "jpeg" && argc == 5 && Dimension(argv[3]) && Dimension(argv[4]))
    {
        MarsPicture picture(Dimension(argv[3]), Dimension(argv[4]));
        return WriteJpeg(argv[2], picture) ? 0 : 1;
    }
    if (kind == "png" && argc == 4 && Dimension(argv[3]))
    {
        MarsPicture picture(Dimension(argv[3]), Dimension(argv[3]));
        return WritePng(argv[2], picture) ? 0 : 1;
    }
    if (kind == "ico" && argc == 3)
        return WriteIco(argv[2]) ? 0 : 1;
    std::fprintf(stderr, "usage: %s jpeg FILE WIDTH HEIGHT | png FILE SIZE | ico FILE\n", argv[0]);
    return 2;
}
