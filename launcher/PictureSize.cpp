#include "PictureSize.h"

#include <cstdint>
#include <fstream>

namespace
{
const int maxSide = 8192;
const std::int64_t maxPixels = 32LL * 1024 * 1024;

int BigEndian16(const unsigned char* bytes)
{
    return bytes[0] << 8 | bytes[1];
}

std::int32_t LittleEndian32(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                     std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

// Walks the JPEG markers up to the first frame header; the scan data after it is never read.
bool ReadJpegSize(std::istream& in, PictureSize& size)
{
    for (;;)
    {
        int byte = in.get();
        if (byte != 0xFF)
            return false;
        while (byte == 0xFF)
            byte = in.get();
        if (byte == EOF)
            return false;
        const int marker = byte;
        // Markers without a length: TEM, RST0-7 and a repeated SOI.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        // End of image or start of scan before any frame header: no size.
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        unsigned char length[2];
        if (!in.read(reinterpret_cast<char*>(length), 2) || BigEndian16(length) < 2)
            return false;
        const int remaining = BigEndian16(length) - 2;
        // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            unsigned char frame[5];
            if (remaining < 5 || !in.read(reinterpret_cast<char*>(frame), 5))
                return false;
            size.height = BigEndian16(frame + 1);
            size.width = BigEndian16(frame + 3);
            return size.width > 0 && size.height > 0;
        }
        if (!in.ignore(remaining) || in.gcount() != remaining)
            return false;
    }
}

bool ReadBmpSize(std::istream& in, PictureSize& size)
{
    // The file header's remaining 12 bytes, then the bitmap header's size and the dimensions.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    const std::int32_t headerSize = LittleEndian32(header + 12);
    std::int64_t width, height;
    if (headerSize == 12)
    {
        // The OS/2 header: 16-bit unsigned dimensions.
        width = header[16] | header[17] << 8;
        height = header[18] | header[19] << 8;
    }
    else
    {
        // Later headers: 32-bit signed; a negative height stores the rows top down.
        width = LittleEndian32(header + 16);
        height = LittleEndian32(header + 20);
        if (height < 0)
            height = -height;
    }
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    size.width = static_cast<int>(width);
    size.height = static_cast<int>(height);
    return true;
}
} // namespace

bool ReadPictureSize(const std::string& path, PictureSize& size)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char signature[2];
    if (!in.read(reinterpret_cast<char*>(signature), 2))
        return false;
    if (signature[0] == 0xFF && signature[1] == 0xD8)
        return ReadJpegSize(in, size);
    if (signature[0] == 'B' && signature[1] == 'M')
        return ReadBmpSize(in, size);
    return false;
}

bool IsDecodableSize(const PictureSize& size)
{
    return size.width > 0 && size.height > 0 && size.width <= maxSide && size.height <= maxSide &&
           std::int64_t(size.width) * size.height <= maxPixels;
}
