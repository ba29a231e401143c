// Writes the sample CD's pictures:
//   sgmarsart jpeg FILE WIDTH HEIGHT   the background picture (black around the planet)
//   sgmarsart png FILE SIZE            a square icon (transparent around the planet)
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
    std::fprintf(stderr, "usage: %s jpeg FILE WIDTH HEIGHT | png FILE SIZE\n", argv[0]);
    return 2;
}
