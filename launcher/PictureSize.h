#pragma once

#include <string>

// Width and height of a picture as its file's header states them, read without decoding the picture.
struct PictureSize
{
    int width = 0;
    int height = 0;
};

// Reads the size from the header of a JPEG or BMP file (the formats the launcher decodes). False when
// the file cannot be read or is neither, or its header is cut short or states no size.
bool ReadPictureSize(const std::string& path, PictureSize& size);

// True for pictures small enough to decode: at most 8192 pixels on a side and 32 megapixels in all.
bool IsDecodableSize(const PictureSize& size);
