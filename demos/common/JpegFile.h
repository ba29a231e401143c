// Reads a JPEG file into 8-bit RGB pixels, refusing files that would not fit in reasonable memory.
#ifndef DEMOS_JPEGFILE_H
#define DEMOS_JPEGFILE_H

#include <cstdint>
#include <string>
#include <vector>

class JpegFile
{
public:
    // Larger pictures are refused before any pixel memory is taken.
    static constexpr int MaxSide = 8192;

    // False with a reason in error when the file is missing, corrupt, too large or not a picture.
    bool Read(const std::string& path, std::string* error);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Rows top to bottom, three bytes per pixel.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

#endif
