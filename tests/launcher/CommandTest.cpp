#include "OpenMainWindow.h"
#include "TextWindow.h"

#include <wx/toplevel.h>

#include <gtest/gtest.h>

namespace
{
std::size_t TopLevelCount()
{
    return wxTopLevelWindows.GetCount();
}
} // namespace

// Each document and web command hands exactly one argument to the opener, and the main window is
// visible again afterwards whatever became of the opener.
TEST(CommandTest, OpenerGetsTheExactTargetAndTheWindowComesBack)
{
    const std::string site = SG_EXPECTED_SITE;
    const struct
    {
        int id;
        std::string record;
    } cases[] = {
        {1003, "[../doc/sgMarsUsersManual.pdf]\n"},
        {1004, "[../doc/lmwToolkit.pdf]\n"},
        {1005, "[../doc/lmwTechnologyDescription.pdf]\n"},
        {1008, "[" + site + "]\n"},
        {1009, "[" + site + "/MarsCD.html]\n"},
    };
    ScratchCd cd;
    OpenMainWindow window;
    for (const char* status : {"0", "3"})
    {
        setenv("SG_OPENER_STATUS", status, 1);
        for (const auto& c : cases)
        {
            SCOPED_TRACE("id " + std::to_string(c.id) + ", opener status " + status);
            unlink(cd.openerLog.c_str());
            SendCommand(window.window, c.id);
            EXPECT_EQ(ScratchCd::Read(cd.openerLog), c.record);
            EXPECT_TRUE(XWindowState::IsMapped(window.window));
        }
    }
}

TEST(CommandTest, MissingOpenerStillBringsTheWindowBack)
{
    ScratchCd cd;
    unlink((cd.bin + "/xdg-open").c_str());
    const std::string path = getenv("PATH");
    setenv("PATH", cd.bin.c_str(), 1);
    OpenMainWindow window;
    SendCommand(window.window, 1004);
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(XWindowState::IsMapped(window.window));
}

TEST(CommandTest, UnnamedIdChangesNothing)
{
    ScratchCd cd;
    OpenMainWindow window;
    const std::size_t before = TopLevelCount();
    SendCommand(window.window, 1011);
    Pump();
    EXPECT_TRUE(XWindowState::IsMapped(window.window));
    EXPECT_EQ(window->m_textWindow, nullptr);
    EXPECT_EQ(window->m_notebookWindow, nullptr);
    EXPECT_EQ(TopLevelCount(), before);
    EXPECT_EQ(ScratchCd::Read(cd.openerLog), "");
}

TEST(CommandTest, OverviewOpensOneReadMeWindowAtATime)
{
    ScratchCd cd;
    ScratchCd::Write(cd.doc + "/sgMarsReadMe.txt", "read me\n");
    OpenMainWindow window;
    const std::size_t before = TopLevelCount();
    SendCommand(window.window, 1002);
    TextWindow* first = window->m_textWindow;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(XWindowState::IsMapped(window.window));
    SendCommand(window.window, 1002);
    EXPECT_EQ(window->m_textWindow, first);
    EXPECT_EQ(TopLevelCount(), before + 1);
    EXPECT_EQ(ScratchCd::Read(cd.openerLog), "");
}
