#include "MarsPicture.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Vec
{
    double x, y, z;
};

double Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Normalised(const Vec& v)
{
    const double length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// Lattice hash in [0, 1): integer mixing only, so the result never depends on the C library.
double Hash(int x, int y, int z, std::uint32_t seed)
{
    std::uint32_t h = seed;
    h ^= static_cast<std::uint32_t>(x) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= static_cast<std::uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return (h & 0xffffffu) / 16777216.0;
}

double Smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

double ValueNoise(const Vec& p, std::uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    const int z0 = static_cast<int>(std::floor(p.z));
    const double fx = Smooth(p.x - x0), fy = Smooth(p.y - y0), fz = Smooth(p.z - z0);
    double corner[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                corner[i][j][k] = Hash(x0 + i, y0 + j, z0 + k, seed);
    const double x00 = Lerp(corner[0][0][0], corner[1][0][0], fx);
    const double x10 = Lerp(corner[0][1][0], corner[1][1][0], fx);
    const double x01 = Lerp(corner[0][0][1], corner[1][0][1], fx);
    const double x11 = Lerp(corner[0][1][1], corner[1][1][1], fx);
    return Lerp(Lerp(x00, x10, fy), Lerp(x01, x11, fy), fz);
}

// Sum of octaves in [0, 1].
double Fractal(const Vec& p, int octaves, std::uint32_t seed)
{
    double sum = 0.0, weight = 0.5, total = 0.0, scale = 1.0;
    for (int octave = 0; octave < octaves; ++octave)
    {
        sum += weight * ValueNoise({p.x * scale, p.y * scale, p.z * scale}, seed + octave * 101u);
        total += weight;
        weight *= 0.5;
        scale *= 2.03;
    }
    return sum / total;
}

Vec Mix(const Vec& a, const Vec& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// Surface colour at a point of the unit sphere in the planet's own frame (y = north).
Vec SurfaceColour(const Vec& body)
{
    const Vec dust{0.80, 0.45, 0.25};
    const Vec rust{0.62, 0.27, 0.12};
    const Vec basalt{0.30, 0.15, 0.09};
    const Vec ice{0.96, 0.94, 0.91};
    const double terrain = Fractal({body.x * 5.0, body.y * 5.0, body.z * 5.0}, 7, 7u);
    const double lowlands = Fractal({body.x * 1.6 + 3.1, body.y * 1.6, body.z * 1.6}, 4, 19u);
    Vec colour = Mix(rust, dust, (terrain - 0.42) * 4.0);
    colour = Mix(colour, basalt, (lowlands - 0.50) * 5.0);
    // A ragged cap: its edge wanders with the terrain noise.
    const double capEdge = 0.89 + (terrain - 0.5) * 0.18;
    return Mix(colour, ice, (body.y - capEdge) * 18.0);
}

std::uint8_t Channel(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}
} // namespace

MarsPicture::MarsPicture(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height * 4, 0)
{
}

const std::vector<std::uint8_t>& MarsPicture::Render()
{
    const double radius = std::min(m_width, m_height) * (m_width > 64 ? 0.42 : 0.5) - 0.5;
    const double cx = m_width / 2.0, cy = m_height / 2.0;
    const Vec light = Normalised({-0.55, 0.45, 0.70});
    // The north pole leans toward the viewer so the cap shows.
    const double tilt = -0.30, spin = 1.9;
    for (int row = 0; row < m_height; ++row)
    {
        for (int column = 0; column < m_width; ++column)
        {
            const double x = (column + 0.5 - cx) / radius;
            const double y = (cy - row - 0.5) / radius;
            const double distance = std::sqrt(x * x + y * y);
            const double coverage = std::clamp((1.0 - distance) * radius + 0.5, 0.0, 1.0);
            if (coverage <= 0.0)
                continue;
            const double z = std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
            const Vec normal{x, y, z};
            const Vec tilted{x, y * std::cos(tilt) - z * std::sin(tilt), y * std::sin(tilt) + z * std::cos(tilt)};
            const Vec body{tilted.x * std::cos(spin) + tilted.z * std::sin(spin), tilted.y,
                           -tilted.x * std::sin(spin) + tilted.z * std::cos(spin)};
            const Vec albedo = SurfaceColour(body);
            const double diffuse = std::max(0.0, Dot(normal, light));
            const double limb = 0.55 + 0.45 * z;
            const double shade = (0.03 + 0.97 * std::pow(diffuse, 0.85)) * limb;
            // Thin dusty haze along the lit limb.
            const double haze = std::pow(1.0 - z, 3.0) * diffuse * 0.35;
            const Vec colour{albedo.x * shade + haze * 0.95, albedo.y * shade + haze * 0.55,
                             albedo.z * shade + haze * 0.35};
            std::uint8_t* pixel = &m_pixels[(static_cast<std::size_t>(row) * m_width + column) * 4];
            pixel[0] = Channel(colour.x * coverage);
            pixel[1] = Channel(colour.y * coverage);
            pixel[2] = Channel(colour.z * coverage);
            pixel[3] = Channel(coverage);
        }
    }
    return m_pixels;
}
