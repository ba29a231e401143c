#include "AppButton.h"
#include "BackgroundPicture.h"
#include "CommandLabels.h"
#include "MainWindow.h"
#include "OpenMainWindow.h"

#include <wx/image.h>

#include <gtest/gtest.h>

#include <dirent.h>

#include <map>
#include <vector>

namespace
{
std::vector<AppButton*> DemoButtons(MainWindow* window)
{
    std::vector<AppButton*> buttons;
    for (int slot = 9; slot < window->m_buttonCount; ++slot)
        buttons.push_back(dynamic_cast<AppButton*>(window->m_buttons[slot]));
    return buttons;
}

void WriteJpeg(const std::string& path, int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 90, 40);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_JPEG));
}
} // namespace

TEST(MainWindowTest, NineCommandButtonsWithTheirLabelsAndIdsInSlotOrder)
{
    ScratchCd cd;
    OpenMainWindow window;
    const std::vector<std::string>& labels = CommandLabels();
    ASSERT_EQ(window->m_buttonCount, 9);
    int previousTop = -1;
    for (int slot = 0; slot < 9; ++slot)
    {
        wxButton* button = window->m_buttons[slot];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), labels[slot]);
        EXPECT_EQ(button->GetId(), 1002 + slot);
        EXPECT_EQ(button->GetParent(), window.window);
        // One column, top to bottom in slot order.
        EXPECT_GT(button->GetPosition().y, previousTop);
        previousTop = button->GetPosition().y;
    }
    for (int slot = 9; slot < 20; ++slot)
        EXPECT_EQ(window->m_buttons[slot], nullptr);
    EXPECT_TRUE(XWindowState::IsMapped(window.window));
}

TEST(MainWindowTest, DemoLabelsFollowTheNameRule)
{
    ScratchCd cd;
    const std::map<std::string, wxString> expected = {
        {"./demo_mars.exe", "        Mars Demo        "},
        {"./demo_.exe", "         Demo        "},
        {"./demo_mars_v2.exe", "        Mars_v2 Demo        "},
        {"./demo_mars.old.exe", "        Mars Demo        "},
        {"./demo_mars", "        Mars Demo        "},
        {"./demo_9lives.exe", "        9lives Demo        "},
        {"./demo_r&d.exe", "        R&d Demo        "},
        {"./demo_\xc3\xa9t\xc3\xa9.exe", wxString::FromUTF8("        \xc3\xa9t\xc3\xa9 Demo        ")},
    };
    for (const auto& entry : expected)
        ScratchCd::Write(entry.first, "", 0755);
    // Neither a folder nor a name without the prefix gets a button.
    mkdir("demo_x.y", 0755);
    ScratchCd::Write("mars_demo.exe", "", 0755);
    ScratchCd::Write("Demo_upper.exe", "", 0755);

    OpenMainWindow window;
    std::map<std::string, wxString> found;
    for (AppButton* button : DemoButtons(window.window))
    {
        ASSERT_NE(button, nullptr);
        found[button->m_command] = button->GetLabelText();
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(window->m_buttonCount, 9 + static_cast<int>(expected.size()));
}

TEST(MainWindowTest, FifteenProgramsGiveElevenButtonsInListingOrder)
{
    ScratchCd cd;
    for (int i = 0; i < 15; ++i)
        ScratchCd::Write("demo_" + std::to_string(i) + ".exe", "", 0755);
    std::vector<std::string> listing;
    DIR* folder = opendir(".");
    while (const dirent* entry = readdir(folder))
        if (std::string(entry->d_name).rfind("demo_", 0) == 0)
            listing.push_back(std::string("./") + entry->d_name);
    closedir(folder);
    listing.resize(11);

    OpenMainWindow window;
    EXPECT_EQ(window->m_buttonCount, 20);
    std::vector<std::string> commands;
    for (AppButton* button : DemoButtons(window.window))
        commands.push_back(button->m_command);
    EXPECT_EQ(commands, listing);
    int previousTop = -1;
    for (AppButton* button : DemoButtons(window.window))
    {
        EXPECT_GT(button->GetPosition().y, previousTop);
        previousTop = button->GetPosition().y;
    }
}

// The picture decides the window's size; one larger than the screen is shrunk to fit it with its
// proportions kept; the window is centred and never smaller than its buttons need, so every button is on
// the screen. The expected figures are for the suite's 1280 x 1024 screen.
TEST(MainWindowTest, PictureSizesAndCentresTheWindowWithEveryButtonOnScreen)
{
    ASSERT_EQ(wxGetDisplaySize(), wxSize(1280, 1024));
    const wxRect screen(0, 0, 1280, 1024);
    const struct
    {
        wxSize picture, shown;
        wxRect window;  // empty: just large enough for the buttons, centred
    } cases[] = {
        {{800, 600}, {800, 600}, {240, 212, 800, 600}},
        {{1280, 1024}, {1280, 1024}, {0, 0, 1280, 1024}},
        {{2000, 1500}, {1280, 960}, {0, 32, 1280, 960}},
        {{1500, 2000}, {768, 1024}, {256, 0, 768, 1024}},
        {{1, 1}, {1, 1}, {}},
        {{3000, 40}, {1280, 17}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%dx%d", c.picture.x, c.picture.y).ToStdString());
        ScratchCd cd;
        WriteJpeg("mars.jpg", c.picture.x, c.picture.y);
        OpenMainWindow window;
        ASSERT_NE(window->m_background, nullptr);
        EXPECT_EQ(window->m_background->GetSize(), c.shown);
        EXPECT_EQ(window->GetBackgroundColour(), wxColour(0, 0, 0));
        const wxRect placed = XWindowState::Geometry(window.window);
        if (!c.window.IsEmpty())
        {
            EXPECT_EQ(placed, c.window);
        }
        else
        {
            EXPECT_EQ(placed.GetPosition(), wxPoint((1280 - placed.width) / 2, (1024 - placed.height) / 2));
            EXPECT_GE(placed.width, c.shown.x);
            EXPECT_GE(placed.height, c.shown.y);
            EXPECT_LT(placed.height, 1024);
        }
        for (int slot = 0; slot < window->m_buttonCount; ++slot)
        {
            const wxRect button(placed.GetPosition() + window->m_buttons[slot]->GetPosition(),
                                window->m_buttons[slot]->GetSize());
            EXPECT_TRUE(placed.Contains(button) && screen.Contains(button)) << "slot " << slot;
        }
    }
}

// A picture that cannot be shown is treated as no picture: the window covers the display and keeps the
// toolkit's colours, and no message appears.
TEST(MainWindowTest, MissingFolderOrUndecodablePictureCoversTheDisplay)
{
    const std::vector<std::function<void()>> cases = {
        [] {},
        [] { mkdir("mars.jpg", 0755); },
        [] { ScratchCd::Write("mars.jpg", "this is not a picture"); },
        [] { ScratchCd::Write("mars.jpg", ""); },
        [] { ScratchCd::Write("mars.jpg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11)); },
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE("case " + std::to_string(i));
        ScratchCd cd;
        cases[i]();
        OpenMainWindow window;
        EXPECT_EQ(window->m_background, nullptr);
        EXPECT_EQ(window->GetPosition(), wxPoint(0, 0));
        EXPECT_EQ(window->GetSize(), wxGetDisplaySize());
        EXPECT_NE(window->GetBackgroundColour(), wxColour(0, 0, 0));
        EXPECT_EQ(window->m_buttonCount, 9);
    }
}

TEST(MainWindowTest, TruncatedPictureStillShowsAtItsSize)
{
    ScratchCd cd;
    WriteJpeg(cd.root + "/whole.jpg", 800, 600);
    const std::string whole = ScratchCd::Read(cd.root + "/whole.jpg");
    ScratchCd::Write("mars.jpg", whole.substr(0, whole.size() / 2));
    OpenMainWindow window;
    // libjpeg fills the missing rows; the launcher shows what there is.
    ASSERT_NE(window->m_background, nullptr);
    EXPECT_EQ(window->GetSize(), wxSize(800, 600));
}

// The picture is decoded and sent on band by band; a fatal error after some bands have gone (here a
// second frame header inside the scan data, met once the rows are read) still counts as no picture.
TEST(MainWindowTest, PictureFailingAfterItsFirstRowsCountsAsNone)
{
    ScratchCd cd;
    wxImage image(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            image.SetRGB(x, y, x % 256, y % 256, (x * y) % 256);
    ASSERT_TRUE(image.SaveFile(cd.root + "/whole.jpg", wxBITMAP_TYPE_JPEG));
    std::string file = ScratchCd::Read(cd.root + "/whole.jpg");
    const std::size_t scan = file.find("\xff\xda");
    ASSERT_NE(scan, std::string::npos);
    const std::size_t frame = file.find("\xff\xc0");
    ASSERT_LT(frame, scan);
    const std::size_t length = (std::size_t(static_cast<unsigned char>(file[frame + 2])) << 8) +
                               static_cast<unsigned char>(file[frame + 3]);
    file.insert(scan + (file.size() - scan) / 2, file.substr(frame, 2 + length));
    ScratchCd::Write("mars.jpg", file);
    OpenMainWindow window;
    EXPECT_EQ(window->m_background, nullptr);
    EXPECT_EQ(XWindowState::Geometry(window.window), wxRect(0, 0, 1280, 1024));
    EXPECT_NE(window->GetBackgroundColour(), wxColour(0, 0, 0));
}

// A header stating more than 8192 pixels on a side, or more than 32 megapixels, counts as a picture that
// does not decode, and the picture is never decoded. The headers here state sizes the data does not have.
TEST(MainWindowTest, OversizedPictureCountsAsNoneWithoutDecoding)
{
    const struct
    {
        wxBitmapType type;
        int width, height;
        bool shown;
    } cases[] = {
        {wxBITMAP_TYPE_JPEG, 8193, 16, false}, {wxBITMAP_TYPE_JPEG, 16, 20000, false},
        {wxBITMAP_TYPE_JPEG, 6000, 6000, false}, {wxBITMAP_TYPE_JPEG, 65535, 65535, false},
        {wxBITMAP_TYPE_JPEG, 8192, 16, true}, {wxBITMAP_TYPE_BMP, 20000, 20000, false},
        {wxBITMAP_TYPE_BMP, 16, 16, true},
    };
    for (const auto& c : cases)
    {
        const bool jpeg = c.type == wxBITMAP_TYPE_JPEG;
        SCOPED_TRACE(wxString::Format("%s %dx%d", jpeg ? "JPEG" : "BMP", c.width, c.height).ToStdString());
        ScratchCd cd;
        wxImage small(16, 16);
        ASSERT_TRUE(small.SaveFile(cd.root + "/small", c.type));
        std::string file = ScratchCd::Read(cd.root + "/small");
        // Height then width, big-endian, after the JPEG frame header's length and precision; width then
        // height, little-endian, at byte 18 of a BMP.
        const std::size_t at = jpeg ? file.find("\xff\xc0") + 5 : 18;
        ASSERT_LT(at + 8, file.size());
        for (int i = 0; i < (jpeg ? 2 : 4); ++i)
        {
            const int shift = jpeg ? 8 - 8 * i : 8 * i;
            file[at + i] = static_cast<char>((jpeg ? c.height : c.width) >> shift);
            file[at + (jpeg ? 2 : 4) + i] = static_cast<char>((jpeg ? c.width : c.height) >> shift);
        }
        ScratchCd::Write("mars.jpg", file);
        OpenMainWindow window;
        EXPECT_EQ(window->m_background != nullptr, c.shown);
        if (!c.shown)
        {
            EXPECT_EQ(XWindowState::Geometry(window.window), wxRect(0, 0, 1280, 1024));
        }
    }
}
