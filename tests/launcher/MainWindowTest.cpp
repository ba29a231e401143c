#include "AppButton.h"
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
    const char* const labels[] = {"Overview",
                                  "Starglass Mars Users Manual",
                                  "Lumenweft Brochure",
                                  "Lumenweft Technology Description",
                                  "Check Your System Configuration",
                                  "Report Your Experience",
                                  "Go To Quillmark Web Site",
                                  "Buy full-featured Starglass Mars",
                                  "Exit"};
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

TEST(MainWindowTest, PictureSizesAndCentresTheWindow)
{
    ScratchCd cd;
    WriteJpeg("mars.jpg", 640, 480);
    OpenMainWindow window;
    ASSERT_NE(window->m_background, nullptr);
    EXPECT_EQ(window->m_background->GetSize(), wxSize(640, 480));
    EXPECT_EQ(window->GetSize(), wxSize(640, 480));
    const wxSize display = wxGetDisplaySize();
    EXPECT_EQ(window->GetPosition(), wxPoint((display.x - 640) / 2, (display.y - 480) / 2));
    EXPECT_EQ(window->GetBackgroundColour(), wxColour(0, 0, 0));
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
    WriteJpeg(cd.root + "/whole.jpg", 320, 200);
    const std::string whole = ScratchCd::Read(cd.root + "/whole.jpg");
    ScratchCd::Write("mars.jpg", whole.substr(0, whole.size() / 2));
    OpenMainWindow window;
    // libjpeg fills the missing rows; the launcher shows what there is.
    ASSERT_NE(window->m_background, nullptr);
    EXPECT_EQ(window->GetSize(), wxSize(320, 200));
}
