#pragma once

#include <cstdint>
#include <vector>

// Renders the sample CD's planet: a sunlit Mars with rust-coloured terrain of varied shades, dark
// lowlands and a north polar cap, on black or on a transparent ground. Pure arithmetic on a fixed seed,
// so every build produces the same pixels.
class MarsPicture
{
public:
    MarsPicture(int width, int height);

    // RGBA, rows top to bottom. Outside the disc the pixels are black, with alpha 0.
    const std::vector<std::uint8_t>& Render();

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};
