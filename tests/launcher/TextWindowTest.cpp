#include "OpenMainWindow.h"
#include "TextWindow.h"
#include "XWindowState.h"

#include <wx/log.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace
{
TextWindow* OpenOverview(MainWindow* window)
{
    SendCommand(window, 1002);
    PumpUntil([&] { return window->m_textWindow && window->m_textWindow->IsShownOnScreen(); });
    return window->m_textWindow;
}

void PressEscape(TextWindow* textWindow)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(textWindow->m_text);
    textWindow->GetEventHandler()->ProcessEvent(key);
}

void ClickClose(TextWindow* textWindow)
{
    wxCommandEvent click(wxEVT_BUTTON, 1001);
    click.SetEventObject(textWindow->m_closeButton);
    textWindow->m_closeButton->GetEventHandler()->ProcessEvent(click);
}

// Takes what the toolkit logs, which would otherwise come up as an error box once the loop is idle.
class LogRecorder : public wxLog
{
public:
    LogRecorder() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(m_previous); }
    std::string messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { messages += message.utf8_string() + "\n"; }

private:
    wxLog* m_previous;
};

// For one scope, this thread (the toolkit's) loses the right to read whatever a file's mode says, which
// root has: a file of mode 000 is then unreadable here as it is for any other user.
class NoFileModeOverride
{
public:
    NoFileModeOverride()
    {
        m_saved.header = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &m_saved.header, m_saved.data) != 0)
            return;
        Capabilities reduced = m_saved;
        reduced.data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_reduced = syscall(SYS_capset, &reduced.header, reduced.data) == 0;
    }
    ~NoFileModeOverride()
    {
        if (m_reduced)
            syscall(SYS_capset, &m_saved.header, m_saved.data);
    }

private:
    struct Capabilities
    {
        __user_cap_header_struct header;
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3];
    };
    Capabilities m_saved{};
    bool m_reduced = false;
};

// The read-me window names the file it could not load, and the toolkit shows no error box of its own.
void ExpectCannotLoadShown()
{
    LogRecorder log;
    OpenMainWindow window;
    TextWindow* text = OpenOverview(window.window);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text->GetValue(), "Can't load file ../doc/sgMarsReadMe.txt");
    EXPECT_EQ(text->GetTitle(), "Demo Overview");
    Pump();
    EXPECT_EQ(log.messages, "");
}

int TextWindowCount()
{
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<TextWindow*>(window) && !window->IsBeingDeleted())
            ++count;
    return count;
}
} // namespace

TEST(TextWindowTest, ShowsTheReadMeReadOnlyUnwrappedFromItsFirstLine)
{
    ScratchCd cd;
    const std::string longLine = "first line " + std::string(600, 'x') + " end";
    std::string content = longLine + "\n";
    for (int i = 2; i <= 400; ++i)
        content += "line " + std::to_string(i) + "\n";
    ScratchCd::Write(cd.doc + "/sgMarsReadMe.txt", content);
    OpenMainWindow window;
    TextWindow* text = OpenOverview(window.window);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(XWindowState::IsMapped(window.window));
    EXPECT_EQ(text->GetTitle(), "Demo Overview");
    EXPECT_EQ(text->m_text->GetValue(), wxString(content));
    EXPECT_FALSE(text->m_text->IsEditable());
    const wxFont font = text->m_text->GetFont();
    EXPECT_EQ(font.GetPointSize(), 10);
    EXPECT_TRUE(font.IsFixedWidth());
    EXPECT_EQ(text->m_text->GetBackgroundColour(), wxColour(235, 235, 225));
    EXPECT_EQ(text->GetBackgroundColour(), wxColour(235, 235, 225));
    EXPECT_EQ(text->m_closeButton->GetLabel(), "Close");
    EXPECT_EQ(text->m_closeButton->GetId(), 1001);
    // New top-level windows take three quarters of the 1280 x 1024 screen in each direction.
    EXPECT_EQ(XWindowState::Geometry(text).GetSize(), wxSize(960, 768));

    PumpUntil([&] { return text->m_text->PositionToCoords(0) != wxDefaultPosition; });
    const wxPoint start = text->m_text->PositionToCoords(0);
    const wxPoint end = text->m_text->PositionToCoords(static_cast<long>(longLine.size()) - 1);
    // The view starts at the first line, and the long line runs on past the right edge unbroken.
    EXPECT_EQ(text->m_text->GetInsertionPoint(), 0);
    EXPECT_GE(start.y, 0);
    EXPECT_LT(start.y, text->m_text->GetClientSize().y / 4);
    EXPECT_EQ(end.y, start.y);
    EXPECT_GT(end.x, text->m_text->GetClientSize().x);
}

// A read-me written in Latin-1, or holding NUL bytes, still shows rather than an empty view; each NUL
// shows as a replacement character.
TEST(TextWindowTest, ReadMeThatIsNotPlainUtf8StillShows)
{
    const struct
    {
        std::string file;
        const char* shown;
    } cases[] = {
        {"Caf\xe9 on Mars\n", "Caf\xc3\xa9 on Mars\n"},
        {std::string("Mars\0 Demo\n\0\0end", 16), "Mars\xef\xbf\xbd Demo\n\xef\xbf\xbd\xef\xbf\xbd" "end"},
        {std::string("Caf\xe9\0", 5), "Caf\xc3\xa9\xef\xbf\xbd"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        ScratchCd cd;
        ScratchCd::Write(cd.doc + "/sgMarsReadMe.txt", c.file);
        OpenMainWindow window;
        TextWindow* text = OpenOverview(window.window);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_text->GetValue(), wxString::FromUTF8(c.shown));
        EXPECT_EQ(text->m_text->GetInsertionPoint(), 0);
    }
}

TEST(TextWindowTest, MissingReadMeShowsWhereItLooked)
{
    for (bool folder : {false, true})
    {
        SCOPED_TRACE(folder ? "a folder in its place" : "no file");
        ScratchCd cd;
        if (folder)
            mkdir((cd.doc + "/sgMarsReadMe.txt").c_str(), 0755);
        ExpectCannotLoadShown();
    }
}

// The file is there, so the window does not say it is missing: the view stays empty and the toolkit's own
// report of the failed read (its error box once the loop is idle) names the file.
TEST(TextWindowTest, ReadMeThatCannotBeReadLeavesTheViewEmptyAndTheToolkitSaysWhy)
{
    ScratchCd cd;
    const std::string path = cd.doc + "/sgMarsReadMe.txt";
    ScratchCd::Write(path, "read me\n", 0);
    const NoFileModeOverride noOverride;
    const int probe = open(path.c_str(), O_RDONLY);
    if (probe >= 0)
    {
        close(probe);
        GTEST_SKIP() << "this process reads a file of mode 000 even without its capabilities to override modes";
    }
    LogRecorder log;
    OpenMainWindow window;
    TextWindow* text = OpenOverview(window.window);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text->GetValue(), "");
    EXPECT_EQ(text->GetTitle(), "Demo Overview");
    EXPECT_NE(log.messages.find("sgMarsReadMe.txt"), std::string::npos) << log.messages;
}

TEST(TextWindowTest, EscapeAndCloseBringTheMainWindowBackAndAllowANewWindow)
{
    ScratchCd cd;
    ScratchCd::Write(cd.doc + "/sgMarsReadMe.txt", "read me\n");
    OpenMainWindow window;
    const std::function<void(TextWindow*)> closers[] = {
        PressEscape,
        ClickClose,
        [](TextWindow* text) { text->Close(true); },
    };
    for (const auto& close : closers)
    {
        TextWindow* text = OpenOverview(window.window);
        ASSERT_NE(text, nullptr);
        // Windows seen in earlier rounds were renamed: this one is new.
        EXPECT_EQ(text->GetName(), "frame");
        text->SetName("seen");
        wxWeakRef<TextWindow> alive(text);
        EXPECT_FALSE(XWindowState::IsMapped(window.window));
        close(text);
        EXPECT_TRUE(PumpUntil([&] { return !alive; }));
        EXPECT_TRUE(XWindowState::IsMapped(window.window));
        EXPECT_EQ(window->m_textWindow, nullptr);
    }
}

// Close and Overview in one burst, before the toolkit has deleted the closed window or heard back from
// the X server, as a screen reader or a fast user can send them.
TEST(TextWindowTest, CloseAndReopenInOneBurstKeepsOneWindowAndTheMainWindowComesBack)
{
    ScratchCd cd;
    ScratchCd::Write(cd.doc + "/sgMarsReadMe.txt", "read me\n");
    OpenMainWindow window;
    TextWindow* first = OpenOverview(window.window);
    ASSERT_NE(first, nullptr);
    wxWeakRef<TextWindow> firstAlive(first);
    ClickClose(first);
    SendCommand(window.window, 1002);
    TextWindow* second = window->m_textWindow;
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(firstAlive);
    Pump();
    EXPECT_FALSE(firstAlive);
    EXPECT_EQ(window->m_textWindow, second);
    EXPECT_FALSE(XWindowState::IsMapped(window.window));
    SendCommand(window.window, 1002);
    Pump();
    EXPECT_EQ(window->m_textWindow, second);
    EXPECT_EQ(TextWindowCount(), 1);

    XWindowState::FocusWatch focus(window.window);
    ClickClose(second);
    Pump();
    EXPECT_EQ(TextWindowCount(), 0);
    // Mapped and focused whenever the server gets to it.
    EXPECT_TRUE(PumpUntil([&] { return XWindowState::IsMapped(window.window); }));
    EXPECT_TRUE(PumpUntil([&] { return focus.Gained(); }));
}

// Without a window manager the server judges focus requests by their time: the main window's must not
// carry the user's last input time when the focus has moved since, or the server drops it.
TEST(TextWindowTest, MainWindowGetsTheFocusBackWhenTheFocusMovedAfterTheLastInput)
{
    ScratchCd cd;
    OpenMainWindow window;
    TextWindow* text = OpenOverview(window.window);
    ASSERT_NE(text, nullptr);
    XWindowState::SendUserInput(text);
    Pump();
    XWindowState::GiveInputFocus(text);
    ASSERT_TRUE(PumpUntil([&] { return XWindowState::HasInputFocus(text); }));
    XWindowState::FocusWatch focus(window.window);
    ClickClose(text);
    EXPECT_TRUE(PumpUntil([&] { return XWindowState::IsMapped(window.window); }));
    EXPECT_TRUE(PumpUntil([&] { return focus.Gained(); }));
}

TEST(TextWindowTest, OtherKeysDoNothing)
{
    ScratchCd cd;
    OpenMainWindow window;
    TextWindow* text = OpenOverview(window.window);
    ASSERT_NE(text, nullptr);
    for (int code : {int('a'), int(WXK_RETURN), int(WXK_SPACE)})
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        text->GetEventHandler()->ProcessEvent(key);
    }
    Pump();
    EXPECT_EQ(window->m_textWindow, text);
    EXPECT_FALSE(XWindowState::IsMapped(window.window));
    EXPECT_EQ(text->m_text->GetValue(), "Can't load file ../doc/sgMarsReadMe.txt");
}
