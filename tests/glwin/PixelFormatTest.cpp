// Pixel-format choice against a fake chooser, and the palette rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <glwin/glwin.h>

#include "PixelFormat.h"

using namespace glwin;

namespace {

// Records every request; answers with the index `choose` gives and describes with `describe`.
class FakeChooser : public PixelFormatSource {
public:
    std::function<int(const PixelFormatDescriptor&)> choose;
    std::function<PixelFormatDescriptor(int)> describe;
    std::vector<PixelFormatDescriptor> requests;

    int ChoosePixelFormat(const PixelFormatDescriptor& request) override
    {
        requests.push_back(request);
        return choose(request);
    }
    bool DescribePixelFormat(int index, PixelFormatDescriptor* out) override
    {
        *out = describe(index);
        return true;
    }
};

PixelFormatDescriptor Rgba(std::uint32_t flags)
{
    PixelFormatDescriptor pfd;
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = flags;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = 8;
    pfd.cRedShift = 16;
    pfd.cGreenShift = 8;
    return pfd;
}

PixelFormatDescriptor ColourIndex(std::uint8_t bits, std::uint32_t flags)
{
    PixelFormatDescriptor pfd;
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = flags;
    pfd.iPixelType = PFD_TYPE_COLORINDEX;
    pfd.cColorBits = bits;
    return pfd;
}

// The request expected for an RGBA mode, written out field by field.
PixelFormatDescriptor RgbaRequest(std::uint32_t extraFlags, std::uint8_t alpha, std::uint8_t depth,
                                  std::uint8_t stencil, std::uint8_t accum)
{
    PixelFormatDescriptor pfd;
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = 0x24 | extraFlags;
    pfd.iPixelType = 0;
    pfd.cColorBits = 32;
    pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = 8;
    pfd.cAlphaBits = alpha;
    pfd.cDepthBits = depth;
    pfd.cStencilBits = stencil;
    pfd.cAccumBits = accum;
    return pfd;
}

bool Same(const PixelFormatDescriptor& a, const PixelFormatDescriptor& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Choice {
    PixelFormatDescriptor* format;
    bool treatAsSingle;
};

Choice Choose(FakeChooser& chooser, unsigned mode)
{
    LayerWindow window;
    window.treatAsSingle = false;
    PixelFormatDescriptor* format = ChooseWindowPixelFormat(chooser, mode, &window);
    return {format, window.treatAsSingle};
}

TEST(ChooseWindowPixelFormat, ModeZeroAsksForSingleBufferedRgba)
{
    FakeChooser chooser;
    chooser.choose = [](const PixelFormatDescriptor&) { return 5; };
    chooser.describe = [](int) { return Rgba(0x24); };
    Choice choice = Choose(chooser, 0);
    ASSERT_NE(choice.format, nullptr);
    EXPECT_TRUE(Same(*choice.format, Rgba(0x24)));
    EXPECT_TRUE(choice.treatAsSingle);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_TRUE(Same(chooser.requests[0], RgbaRequest(0, 0, 0, 0, 0)));
    std::free(choice.format);
}

TEST(ChooseWindowPixelFormat, ModeBitsBecomeRequestFields)
{
    const struct {
        unsigned mode;
        PixelFormatDescriptor request;
        bool treatAsSingle;
    } cases[] = {
        {GLUT_DOUBLE, RgbaRequest(0x1, 0, 0, 0, 0), false},
        {GLUT_ALPHA | GLUT_DEPTH, RgbaRequest(0, 8, 24, 0, 0), true},
        {GLUT_STENCIL | GLUT_ACCUM | GLUT_DOUBLE, RgbaRequest(0x1, 0, 0, 1, 1), false},
        {GLUT_STEREO, RgbaRequest(0x2, 0, 0, 0, 0), true},
        {GLUT_MULTISAMPLE, RgbaRequest(0, 0, 0, 0, 0), true},  // adds nothing, so never fails alone
        {GLUT_MULTISAMPLE | GLUT_DOUBLE | GLUT_DEPTH, RgbaRequest(0x1, 0, 24, 0, 0), false},
    };
    for (const auto& c : cases) {
        FakeChooser chooser;
        chooser.choose = [](const PixelFormatDescriptor&) { return 1; };
        chooser.describe = [](int) { return Rgba(0x24 | 0x3); };  // double and stereo: accepts all
        Choice choice = Choose(chooser, c.mode);
        ASSERT_NE(choice.format, nullptr) << c.mode;
        ASSERT_EQ(chooser.requests.size(), 1u) << c.mode;
        EXPECT_TRUE(Same(chooser.requests[0], c.request)) << c.mode;
        EXPECT_EQ(choice.treatAsSingle, c.treatAsSingle) << c.mode;
        std::free(choice.format);
    }
}

TEST(ChooseWindowPixelFormat, LuminanceFindsNothing)
{
    for (unsigned mode : {GLUT_LUMINANCE, GLUT_LUMINANCE | GLUT_DOUBLE, GLUT_LUMINANCE | GLUT_INDEX}) {
        FakeChooser chooser;
        chooser.choose = [](const PixelFormatDescriptor&) { return 1; };
        chooser.describe = [](int) { return Rgba(0x25); };
        EXPECT_EQ(Choose(chooser, mode).format, nullptr) << mode;
        EXPECT_TRUE(chooser.requests.empty()) << mode;
    }
}

TEST(ChooseWindowPixelFormat, DeepColourIndexIsRejectedAtEverySizeThenRetriedDoubleBuffered)
{
    for (std::uint8_t described : {24, 32}) {
        FakeChooser chooser;
        chooser.choose = [](const PixelFormatDescriptor&) { return 3; };
        chooser.describe = [described](int) { return ColourIndex(described, 0x25); };
        Choice choice = Choose(chooser, GLUT_INDEX);
        EXPECT_EQ(choice.format, nullptr);
        EXPECT_TRUE(choice.treatAsSingle);
        // The platform answered at the first size each time, so each lookup asked once.
        ASSERT_EQ(chooser.requests.size(), 2u);
        EXPECT_EQ(chooser.requests[0].dwFlags & PFD_DOUBLEBUFFER, 0u);
        EXPECT_EQ(chooser.requests[1].dwFlags & PFD_DOUBLEBUFFER, PFD_DOUBLEBUFFER);
    }

    // With nothing at the larger sizes, every size is tried in order before the retry.
    FakeChooser chooser;
    chooser.choose = [](const PixelFormatDescriptor&) { return 0; };
    chooser.describe = [](int) { return ColourIndex(8, 0x24); };
    EXPECT_EQ(Choose(chooser, GLUT_INDEX | GLUT_DEPTH | GLUT_STENCIL).format, nullptr);
    std::vector<int> sizes;
    for (const PixelFormatDescriptor& request : chooser.requests) {
        sizes.push_back(request.cColorBits);
        EXPECT_EQ(request.iPixelType, PFD_TYPE_COLORINDEX);
        EXPECT_EQ(request.cDepthBits, 24);
        EXPECT_EQ(request.cStencilBits, 1);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 12, 8, 4, 2, 1, 16, 12, 8, 4, 2, 1}));
}

TEST(ChooseWindowPixelFormat, ShallowColourIndexIsTakenAtTheFirstSizeThatAnswers)
{
    FakeChooser chooser;
    chooser.choose = [](const PixelFormatDescriptor& r) { return r.cColorBits <= 8 ? 7 : 0; };
    chooser.describe = [](int) { return ColourIndex(8, 0x25); };
    Choice choice = Choose(chooser, GLUT_INDEX | GLUT_DOUBLE);
    ASSERT_NE(choice.format, nullptr);
    EXPECT_EQ(choice.format->cColorBits, 8);
    EXPECT_FALSE(choice.treatAsSingle);
    EXPECT_EQ(chooser.requests.size(), 3u);  // 16, 12, 8
    std::free(choice.format);
}

TEST(ChooseWindowPixelFormat, OnlyDoubleBufferedFormatsServeASingleBufferedMode)
{
    FakeChooser chooser;
    chooser.choose = [](const PixelFormatDescriptor& r) { return (r.dwFlags & PFD_DOUBLEBUFFER) ? 2 : 0; };
    chooser.describe = [](int) { return Rgba(0x25); };
    Choice choice = Choose(chooser, GLUT_DEPTH);
    ASSERT_NE(choice.format, nullptr);
    EXPECT_EQ(choice.format->dwFlags & PFD_DOUBLEBUFFER, PFD_DOUBLEBUFFER);
    EXPECT_TRUE(choice.treatAsSingle);
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_TRUE(Same(chooser.requests[1], RgbaRequest(0x1, 0, 24, 0, 0)));
    std::free(choice.format);
}

TEST(ChooseWindowPixelFormat, StereoMustBeGranted)
{
    FakeChooser chooser;
    chooser.choose = [](const PixelFormatDescriptor&) { return 1; };
    chooser.describe = [](int) { return Rgba(0x25); };  // double-buffered, no stereo
    EXPECT_EQ(Choose(chooser, GLUT_STEREO | GLUT_DOUBLE).format, nullptr);
    EXPECT_EQ(chooser.requests.size(), 1u);  // double-buffered already: no retry
}

TEST(ChooseWindowPixelFormat, MultisampleIsDroppedOnlyAfterTheDoubleBufferedRetry)
{
    FakeChooser chooser;
    chooser.choose = [](const PixelFormatDescriptor&) { return 0; };
    chooser.describe = [](int) { return Rgba(0x25); };
    EXPECT_EQ(Choose(chooser, GLUT_MULTISAMPLE).format, nullptr);
    ASSERT_EQ(chooser.requests.size(), 3u);
    EXPECT_TRUE(Same(chooser.requests[2], RgbaRequest(0x1, 0, 0, 0, 0)));
}

TEST(BuildPaletteEntries, RgbaEntriesFollowTheComponentRamp)
{
    // 3-3-2 format: red in bits 0-2, green in 3-5, blue in 6-7.
    PixelFormatDescriptor format;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 8;
    format.cRedBits = 3;
    format.cRedShift = 0;
    format.cGreenBits = 3;
    format.cGreenShift = 3;
    format.cBlueBits = 2;
    format.cBlueShift = 6;
    std::vector<PaletteEntry> system(256, PaletteEntry{9, 9, 9, 9});
    std::vector<PaletteEntry> entries = BuildPaletteEntries(format, system.data(), 256);
    ASSERT_EQ(entries.size(), 256u);
    const struct {
        int index, red, green, blue;
    } expected[] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {157, 182, 109, 170}, {7, 255, 0, 0}, {64, 0, 0, 85}};
    for (const auto& e : expected) {
        EXPECT_EQ(entries[e.index].red, e.red) << e.index;
        EXPECT_EQ(entries[e.index].green, e.green) << e.index;
        EXPECT_EQ(entries[e.index].blue, e.blue) << e.index;
        EXPECT_EQ(entries[e.index].flags, 0) << e.index;
    }
}

TEST(BuildPaletteEntries, ColourIndexEntriesStartFromTheSystemPalette)
{
    PixelFormatDescriptor format;
    format.iPixelType = PFD_TYPE_COLORINDEX;
    format.cColorBits = 9;
    std::vector<PaletteEntry> system(256);
    for (int i = 0; i < 256; ++i) system[i] = PaletteEntry{static_cast<std::uint8_t>(i), 1, 2, 3};
    std::vector<PaletteEntry> entries = BuildPaletteEntries(format, system.data(), 256);
    ASSERT_EQ(entries.size(), 512u);
    EXPECT_EQ(entries[200].red, 200);
    EXPECT_EQ(entries[200].blue, 2);
    EXPECT_EQ(entries[256].red, 0);  // beyond the system palette: zero
    EXPECT_EQ(entries[511].green, 0);

    // A component without bits, or a huge colour depth, stays bounded.
    PixelFormatDescriptor odd;
    odd.iPixelType = PFD_TYPE_RGBA;
    odd.cColorBits = 32;
    odd.cRedBits = 0;
    odd.cGreenBits = 8;
    odd.cGreenShift = 8;
    entries = BuildPaletteEntries(odd, system.data(), 3);
    ASSERT_EQ(entries.size(), 65536u);
    EXPECT_EQ(entries[0x1234].red, 0);
    EXPECT_EQ(entries[0x1234].green, 0x12);
}

}  // namespace
