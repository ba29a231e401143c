// The globe's surface map: the CD's picture of Mars (a lit disc on black) unwrapped onto longitude and
// latitude, or a generated surface when the picture cannot be used.
#ifndef DEMOS_MARSTEXTURE_H
#define DEMOS_MARSTEXTURE_H

#include <cstdint>
#include <string>
#include <vector>

class JpegFile;

class MarsTexture
{
public:
    static constexpr int MapWidth = 512;
    static constexpr int MapHeight = 256;

    MarsTexture();

    // The picture beside the program (the folder of argv[0]), else in the current folder.
    static std::string FindPicture(const char* programPath);

    // Unwraps the picture; false, with the generated surface kept, when it is unusable.
    bool LoadPicture(const std::string& path, std::string* error);

    // Columns run east from longitude -180, rows south from the north pole; three bytes per texel.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }

private:
    void Generate();
    bool Unwrap(const JpegFile& picture);

    std::vector<std::uint8_t> m_pixels;
};

#endif
