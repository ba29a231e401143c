#include "MarsTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "JpegFile.h"

namespace
{
constexpr double Pi = 3.14159265358979323846;
const char PictureName[] = "mars.jpg";

bool Readable(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

double Hash(int x, int y, unsigned seed)
{
    unsigned h = seed ^ (static_cast<unsigned>(x) * 0x8da6b343u) ^ (static_cast<unsigned>(y) * 0xd8163841u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return (h & 0xffffu) / 65536.0;
}

// Smooth value noise that wraps around in x with the given period.
double Noise(double x, double y, int period, unsigned seed)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto corner = [&](int i, int j) { return Hash(((x0 + i) % period + period) % period, y0 + j, seed); };
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

std::uint8_t Byte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}
} // namespace

MarsTexture::MarsTexture()
{
    Generate();
}

std::string MarsTexture::FindPicture(const char* programPath)
{
    const std::string program = programPath ? programPath : "";
    const std::string::size_type slash = program.rfind('/');
    if (slash != std::string::npos)
    {
        const std::string beside = program.substr(0, slash + 1) + PictureName;
        if (Readable(beside))
            return beside;
    }
    return PictureName;
}

bool MarsTexture::LoadPicture(const std::string& path, std::string* error)
{
    JpegFile picture;
    if (!picture.Read(path, error))
        return false;
    if (!Unwrap(picture))
    {
        *error = "no planet found in the picture";
        return false;
    }
    return true;
}

void MarsTexture::Generate()
{
    m_pixels.assign(static_cast<std::size_t>(MapWidth) * MapHeight * 3, 0);
    for (int row = 0; row < MapHeight; ++row)
    {
        const double latitude = 90.0 - (row + 0.5) * 180.0 / MapHeight;
        for (int column = 0; column < MapWidth; ++column)
        {
            const double u = column * 16.0 / MapWidth, v = row * 16.0 / MapWidth;
            double terrain = 0.0, weight = 0.5;
            for (int octave = 0, scale = 1; octave < 4; ++octave, scale *= 2, weight *= 0.5)
                terrain += weight * Noise(u * scale, v * scale, 16 * scale, 7u + octave);
            const double lowland = Noise(u * 0.25, v * 0.25, 4, 19u);
            double red = 160 + 60 * terrain, green = 75 + 40 * terrain, blue = 35 + 20 * terrain;
            if (lowland > 0.6)
            {
                red *= 0.6;
                green *= 0.6;
                blue *= 0.65;
            }
            const double cap = std::abs(latitude) - (78.0 + 8.0 * terrain);
            if (cap > 0)
                red = green = blue = 235;
            std::uint8_t* texel = &m_pixels[(static_cast<std::size_t>(row) * MapWidth + column) * 3];
            texel[0] = Byte(red);
            texel[1] = Byte(green);
            texel[2] = Byte(blue);
        }
    }
}

// The picture shows one hemisphere as a disc centred in it. Each point of the map is looked up where it
// lies on that disc; the far hemisphere, which the picture does not show, mirrors the near one so the
// seams at the limb meet.
bool MarsTexture::Unwrap(const JpegFile& picture)
{
    const int width = picture.Width(), height = picture.Height();
    const std::vector<std::uint8_t>& source = picture.Pixels();
    const double cx = width / 2.0, cy = height / 2.0;
    // The disc's radius: the farthest clearly lit pixel from the centre (the night side may be black).
    double radius = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* pixel = &source[(static_cast<std::size_t>(y) * width + x) * 3];
            if (std::max({pixel[0], pixel[1], pixel[2]}) > 40)
                radius = std::max(radius, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
        }
    radius = std::min(radius, std::min(cx, cy));
    if (radius < 8.0)
        return false;
    // Stay inside the limb, where the picture's haze and edge softening are.
    radius *= 0.97;

    std::vector<std::uint8_t> map(static_cast<std::size_t>(MapWidth) * MapHeight * 3);
    for (int row = 0; row < MapHeight; ++row)
    {
        const double latitude = (90.0 - (row + 0.5) * 180.0 / MapHeight) * Pi / 180.0;
        for (int column = 0; column < MapWidth; ++column)
        {
            double longitude = (column + 0.5) * 360.0 / MapWidth - 180.0;
            if (longitude > 90.0)
                longitude = 180.0 - longitude;
            else if (longitude < -90.0)
                longitude = -180.0 - longitude;
            longitude *= Pi / 180.0;
            const double px = cx + radius * std::cos(latitude) * std::sin(longitude) - 0.5;
            const double py = cy - radius * std::sin(latitude) - 0.5;
            const int x0 = std::clamp(static_cast<int>(std::floor(px)), 0, width - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor(py)), 0, height - 1);
            const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
            const double fx = std::clamp(px - x0, 0.0, 1.0), fy = std::clamp(py - y0, 0.0, 1.0);
            std::uint8_t* texel = &map[(static_cast<std::size_t>(row) * MapWidth + column) * 3];
            for (int channel = 0; channel < 3; ++channel)
            {
                auto at = [&](int x, int y) {
                    return source[(static_cast<std::size_t>(y) * width + x) * 3 + channel];
                };
                const double top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                const double bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                texel[channel] = Byte(top + (bottom - top) * fy);
            }
        }
    }
    m_pixels.swap(map);
    return true;
}
