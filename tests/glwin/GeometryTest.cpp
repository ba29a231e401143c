// Geometry texts, and the size and position rules they feed.
#include <gtest/gtest.h>

#include <glwin/glwin.h>

#include "InitArguments.h"
#include "LayerState.h"

using glwin::Layer;
using glwin::LayerState;

namespace {

struct GeometryCase {
    const char* text;
    int mask, x, y, width, height;  // 77: left as it was
};

TEST(ParseGeometry, FollowsTheXSyntax)
{
    const GeometryCase cases[] = {
        {"640x480+10+20", 0xF, 10, 20, 640, 480},
        {"200x100-0-0", 0x3F, 0, 0, 200, 100},
        {"300x", 0, 77, 77, 77, 77},
        {"=+5+5", 0x3, 5, 5, 77, 77},
        {"=640x480", 0xC, 77, 77, 640, 480},
        {"", 0, 77, 77, 77, 77},
        {"=", 0, 77, 77, 77, 77},
        {"100", 0x4, 77, 77, 100, 77},
        {"x50", 0x8, 77, 77, 77, 50},
        {"X50", 0, 77, 77, 77, 77},  // only a lower-case x may stand for a missing width
        {"100X50", 0xC, 77, 77, 100, 50},
        {"-5", 0x11, -5, 77, 77, 77},
        {"+-5", 0x1, -5, 77, 77, 77},  // a number after the separator may carry its own sign
        {"--5", 0x11, 5, 77, 77, 77},
        {"+5-7", 0x23, 5, -7, 77, 77},
        {"10x-3", 0xC, 77, 77, 10, -3},
        {"10x20+", 0, 77, 77, 77, 77},
        {"10x20+5+", 0, 77, 77, 77, 77},
        {"10x10+5+5junk", 0, 77, 77, 77, 77},
        {"==10", 0, 77, 77, 77, 77},
        {"+2147483647+0", 0x3, 2147483647, 0, 77, 77},
        {"99999999999x1", 0, 77, 77, 77, 77},  // out of range: refused, not wrapped
        {"--2147483648", 0, 77, 77, 77, 77},
    };
    for (const GeometryCase& c : cases) {
        int x = 77, y = 77, width = 77, height = 77;
        EXPECT_EQ(glwin::ParseGeometry(c.text, &x, &y, &width, &height), c.mask) << c.text;
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
    int x = 77, y = 77, width = 77, height = 77;
    EXPECT_EQ(glwin::ParseGeometry(nullptr, &x, &y, &width, &height), 0);
}

class InitialSettings : public ::testing::Test {
protected:
    void SetUp() override { Layer() = LayerState{}; }
    void TearDown() override { Layer() = LayerState{}; }
};

struct Placement {
    int initialWidth, initialHeight, placementX, placementY, initialX, initialY;
};

void ExpectPlacement(const char* what, const Placement& expected)
{
    const LayerState& layer = Layer();
    EXPECT_EQ(layer.initialWidth, expected.initialWidth) << what;
    EXPECT_EQ(layer.initialHeight, expected.initialHeight) << what;
    EXPECT_EQ(layer.placementX, expected.placementX) << what;
    EXPECT_EQ(layer.placementY, expected.placementY) << what;
    EXPECT_EQ(layer.initialX, expected.initialX) << what;
    EXPECT_EQ(layer.initialY, expected.initialY) << what;
}

TEST_F(InitialSettings, GeometryOnA1024By768Screen)
{
    const struct {
        const char* text;
        Placement expected;
    } cases[] = {
        {"640x480+10+20", {640, 480, 10, 20, 10, 20}},
        {"200x100-0-0", {200, 100, 824, 668, 824, 668}},
        {"300x", {300, 300, 0, 0, -1, -1}},
        {"=+5+5", {300, 300, 5, 5, 5, 5}},
        {"0x0+3+4", {300, 300, 3, 4, 3, 4}},
        {"2000x100-0+0", {2000, 100, 0, 0, -1, 0}},  // right edge left of the screen: x not taken
        {"-2147483647-2147483647", {300, 300, 0, 0, -1, -1}},
    };
    for (const auto& c : cases) {
        Layer() = LayerState{};
        glwin::ApplyGeometry(c.text, 1024, 768);
        ExpectPlacement(c.text, c.expected);
    }
}

TEST_F(InitialSettings, NegativeOffsetsUseTheLastPositiveSize)
{
    glutInitWindowSize(100, 50);
    glwin::ApplyGeometry("0x0-10-10", 1024, 768);  // an empty size keeps the earlier one
    ExpectPlacement("0x0-10-10", {100, 50, 914, 708, 914, 708});
}

TEST_F(InitialSettings, PositionAndSizeRules)
{
    glutInitWindowPosition(10, 10);
    glutInitWindowPosition(-1, -1);
    ExpectPlacement("(-1, -1) after (10, 10)", {300, 300, 10, 10, -1, -1});
    glutInitWindowPosition(20, -5);
    ExpectPlacement("(20, -5)", {300, 300, 10, 10, 20, -5});

    glutInitWindowSize(640, 480);
    glutInitWindowSize(0, 0);
    EXPECT_EQ(Layer().initialWidth, 0);
    EXPECT_EQ(Layer().initialHeight, 0);
    EXPECT_EQ(Layer().placementWidth, 640);
    EXPECT_EQ(Layer().placementHeight, 480);
    glutInitWindowSize(-3, 7);
    EXPECT_EQ(Layer().initialWidth, -3);
    EXPECT_EQ(Layer().placementWidth, 640);
}

}  // namespace
