// The demonstration programs' own logic: options, pointer steering, and the globe's surface map.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <unistd.h>

#include <glwin/glwin.h>

#include "DemoOptions.h"
#include "JpegFile.h"
#include "MarsTexture.h"
#include "ViewControl.h"

namespace
{
std::vector<char*> Vector(std::vector<std::string>& storage)
{
    std::vector<char*> argv;
    for (std::string& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

std::string Joined(const std::vector<std::string>& arguments)
{
    std::string joined;
    for (const std::string& a : arguments)
        joined += "[" + a + "]";
    return joined;
}

struct OptionCase
{
    std::vector<std::string> arguments;
    bool takesMode;
    int seconds;
    bool fps;
    double spin;
    std::string mode;
    std::vector<std::string> rest;
    bool uncapped = false;
};

TEST(DemoOptionsTest, TakesItsOwnOptionsAndLeavesTheLayersOnes)
{
    const std::vector<OptionCase> cases = {
        {{"demo"}, false, 0, false, 20.0, "", {"demo"}},
        {{"demo", "--seconds", "5", "--fps"}, false, 5, true, 20.0, "", {"demo"}},
        {{"demo", "-display", ":3", "--seconds=86400", "-iconic"}, false, 86400, false, 20.0, "",
         {"demo", "-display", ":3", "-iconic"}},
        {{"demo", "--spin", "-12.5", "-geometry", "10x10"}, false, 0, false, -12.5, "", {"demo", "-geometry", "10x10"}},
        {{"demo", "--mode", "640x480:16@60", "--seconds", "1"}, true, 1, false, 20.0, "640x480:16@60", {"demo"}},
        {{"demo", "--mode=width>=800 height=600"}, true, 0, false, 20.0, "width>=800 height=600", {"demo"}},
        {{"demo", "--uncapped", "--fps"}, false, 0, true, 20.0, "", {"demo"}, true},
    };
    for (const OptionCase& c : cases)
    {
        SCOPED_TRACE(Joined(c.arguments));
        std::vector<std::string> storage = c.arguments;
        std::vector<char*> argv = Vector(storage);
        int argc = static_cast<int>(storage.size());
        DemoOptions options(c.takesMode, "", 20.0);
        std::string error;
        ASSERT_TRUE(options.Parse(&argc, argv.data(), &error)) << error;
        EXPECT_EQ(options.Seconds(), c.seconds);
        EXPECT_EQ(options.ReportFrames(), c.fps);
        EXPECT_EQ(options.Uncapped(), c.uncapped);
        EXPECT_DOUBLE_EQ(options.Spin(), c.spin);
        EXPECT_EQ(options.Mode(), c.mode);
        ASSERT_EQ(argc, static_cast<int>(c.rest.size()));
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[i], c.rest[i]);
        EXPECT_EQ(argv[argc], nullptr);
    }
}

TEST(DemoOptionsTest, RefusesBadValuesAndUnknownOptions)
{
    const std::string seconds = "--seconds wants a whole number from 1 to 86400";
    const std::string spin = "--spin wants degrees per second from -3600 to 3600";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"demo", "--seconds", "0"}, seconds},
        {{"demo", "--seconds", "86401"}, seconds},
        {{"demo", "--seconds", " 5"}, seconds},
        {{"demo", "--seconds", "2.5"}, seconds},
        {{"demo", "--seconds", "99999999999999999999"}, seconds},
        {{"demo", "--seconds"}, seconds},
        {{"demo", "--spin", "inf"}, spin},
        {{"demo", "--spin", "3601"}, spin},
        {{"demo", "--spin", " 1"}, spin},
        {{"demo", "--mode", "800x600"}, "unknown option --mode"},
        {{"demo", "--secondsx", "3"}, "unknown option --secondsx"},
        {{"demo", "--"}, "unknown option --"},
    };
    for (const auto& [arguments, message] : cases)
    {
        SCOPED_TRACE(Joined(arguments));
        std::vector<std::string> storage = arguments;
        std::vector<char*> argv = Vector(storage);
        int argc = static_cast<int>(storage.size());
        DemoOptions options(false, nullptr, 20.0);
        std::string error;
        EXPECT_FALSE(options.Parse(&argc, argv.data(), &error));
        EXPECT_EQ(error, message);
    }
    std::vector<std::string> storage = {"demo", "--mode"};
    std::vector<char*> argv = Vector(storage);
    int argc = 2;
    DemoOptions options(true, "800x600", 20.0);
    std::string error;
    EXPECT_FALSE(options.Parse(&argc, argv.data(), &error));
    EXPECT_EQ(error, "--mode wants a game-mode string");
}

TEST(ViewControlTest, WheelWordMovesTheCameraByNotchesWithinItsRange)
{
    const unsigned away = 120u << 16, toward = 0xff88u << 16;
    ViewControl view(4.0, 1.0, 10.0);
    view.Wheel(away);
    EXPECT_DOUBLE_EQ(view.Distance(), 4.0 * 0.9);
    // The low 16 bits carry button and modifier flags, not distance.
    view.Wheel(toward | 0x0008u);
    EXPECT_DOUBLE_EQ(view.Distance(), 4.0);
    view.Wheel(static_cast<unsigned>(360) << 16);
    EXPECT_NEAR(view.Distance(), 4.0 * 0.729, 1e-12);
    for (int i = 0; i < 50; ++i)
        view.Wheel(away);
    EXPECT_DOUBLE_EQ(view.Distance(), 1.0);
    for (int i = 0; i < 50; ++i)
        view.Wheel(toward);
    EXPECT_DOUBLE_EQ(view.Distance(), 10.0);
    view.Wheel(0x0003u);
    EXPECT_DOUBLE_EQ(view.Distance(), 10.0);
}

TEST(ViewControlTest, OnlyALeftButtonDragTurnsAndTiltsWithinLimits)
{
    ViewControl view(4.0, 1.0, 10.0);
    const double pitch = view.Pitch();
    view.Drag(300, 300);
    view.Button(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 0);
    view.Drag(100, 100);
    EXPECT_EQ(view.Yaw(), 0.0);
    EXPECT_EQ(view.Pitch(), pitch);

    view.Button(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    EXPECT_TRUE(view.Dragging());
    view.Drag(150, 90);
    EXPECT_DOUBLE_EQ(view.Yaw(), 20.0);
    EXPECT_DOUBLE_EQ(view.Pitch(), pitch - 4.0);
    // Positions left of or above the window come negative while the button is held.
    view.Drag(-100, -2000);
    EXPECT_DOUBLE_EQ(view.Yaw(), -80.0);
    EXPECT_DOUBLE_EQ(view.Pitch(), -80.0);
    view.Button(GLUT_LEFT_BUTTON, GLUT_UP, -100, -2000);
    EXPECT_FALSE(view.Dragging());
    view.Drag(500, 500);
    EXPECT_DOUBLE_EQ(view.Yaw(), -80.0);
}

class ScratchFolder
{
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/demo-logic-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~ScratchFolder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    std::string File(const std::string& name, const std::string& content) const
    {
        const std::string path = m_path + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
        return path;
    }
    // A picture of one colour.
    std::string Jpeg(const std::string& name, int width, int height, int grey) const
    {
        const std::string path = m_path + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_start_compress(&info, TRUE);
        std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3, static_cast<JSAMPLE>(grey));
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
        return path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

TEST(MarsTextureTest, UnusablePicturesLeaveTheGeneratedSurface)
{
    ScratchFolder folder;
    const MarsTexture generated;
    struct Case
    {
        std::string name, path, error;
    };
    const std::vector<Case> cases = {
        {"missing", folder.Path() + "/none.jpg", "cannot open the file"},
        {"folder", folder.Path(), ""},
        {"empty", folder.File("empty.jpg", ""), ""},
        {"not a picture", folder.File("text.jpg", "\xff\xd8\xff\xe0 no picture here"), ""},
        {"too wide", folder.Jpeg("wide.jpg", JpegFile::MaxSide + 1, 1, 128), "the picture is too large"},
        {"no planet", folder.Jpeg("black.jpg", 64, 48, 0), "no planet found in the picture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MarsTexture texture;
        std::string error;
        EXPECT_FALSE(texture.LoadPicture(c.path, &error));
        EXPECT_FALSE(error.empty());
        if (!c.error.empty())
        {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(texture.Pixels(), generated.Pixels());
    }
}

TEST(MarsTextureTest, CdPictureIsUnwrappedAroundTheGlobe)
{
    JpegFile picture;
    std::string error;
    ASSERT_TRUE(picture.Read(SG_CD_PICTURE, &error)) << error;
    MarsTexture texture;
    ASSERT_TRUE(texture.LoadPicture(SG_CD_PICTURE, &error)) << error;
    const std::vector<std::uint8_t>& map = texture.Pixels();
    ASSERT_EQ(map.size(), static_cast<std::size_t>(MarsTexture::MapWidth) * MarsTexture::MapHeight * 3);
    auto texel = [&](int column, int row, int channel) {
        return static_cast<int>(map[(static_cast<std::size_t>(row) * MarsTexture::MapWidth + column) * 3 + channel]);
    };
    // Longitude 0 on the equator is the middle of the disc.
    const std::size_t middle =
        (static_cast<std::size_t>(picture.Height() / 2) * picture.Width() + picture.Width() / 2) * 3;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(texel(MarsTexture::MapWidth / 2, MarsTexture::MapHeight / 2, channel),
                    picture.Pixels()[middle + channel], 24);
    // Rust-coloured, and the two edges of the map meet at the back.
    EXPECT_GT(texel(MarsTexture::MapWidth / 2, MarsTexture::MapHeight / 2, 0),
              texel(MarsTexture::MapWidth / 2, MarsTexture::MapHeight / 2, 2) + 40);
    for (int row = 0; row < MarsTexture::MapHeight; row += 16)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(texel(0, row, channel), texel(MarsTexture::MapWidth - 1, row, channel), 12);
}
} // namespace
