#include "CommandIds.h"
#include "MainWindow.h"
#include "NotebookWindow.h"
#include "TextWindow.h"
#include "WindowTestSupport.h"
#include "XWindowState.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

namespace
{
// Each letter's text: a heading naming the option and enough lines to scroll.
void SectionText(const std::string& option, wxArrayString& lines)
{
    lines.Add("section " + option + "\n");
    for (int i = 0; i < 80; ++i)
        lines.Add(wxString::Format("line %d of %s\n", i, option));
}

class NotebookWindowTest : public testing::Test
{
protected:
    NotebookWindowTest() : report(SectionText) {}

    void SetUp() override
    {
        main = new MainWindow(nullptr, "hidden");
        Pump();
    }

    void TearDown() override
    {
        main->Destroy();
        Pump();
    }

    NotebookWindow* OpenByCommand()
    {
        wxCommandEvent command(wxEVT_BUTTON, ID_SYSTEM_CONFIG);
        main->ProcessWindowEvent(command);
        Pump();
        return main->m_notebookWindow;
    }

    static wxNotebook* Book(NotebookWindow* window)
    {
        return dynamic_cast<wxNotebook*>(window->FindWindow(ID_NOTEBOOK));
    }

    static wxTextCtrl* Page(NotebookWindow* window, int page)
    {
        return dynamic_cast<wxTextCtrl*>(Book(window)->GetPage(page));
    }

    InstalledReport report;
    MainWindow* main = nullptr;
};

TEST_F(NotebookWindowTest, OpensWithSixTabsAsksForOperatingSystemAndProcessorAndShowsTheFirst)
{
    ASSERT_TRUE(XWindowState::IsMapped(main));
    NotebookWindow* window = OpenByCommand();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "System Overview");
    EXPECT_TRUE(XWindowState::IsMapped(window));
    EXPECT_FALSE(XWindowState::IsMapped(main));
    EXPECT_TRUE(window->HasFlag(wxCAPTION));
    EXPECT_TRUE(window->HasFlag(wxFRAME_NO_TASKBAR));
    EXPECT_FALSE(window->HasFlag(wxRESIZE_BORDER));
    // New top-level windows take three quarters of the 1280 x 1024 screen in each direction.
    EXPECT_EQ(XWindowState::Geometry(window).GetSize(), wxSize(960, 768));

    wxNotebook* book = Book(window);
    ASSERT_NE(book, nullptr);
    const char* titles[] = {"Operating System", "Processor", "Graphics", "Memory", "Hard Drives", "Socket"};
    ASSERT_EQ(book->GetPageCount(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(book->GetPageText(i), titles[i]);
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(report->requests, (std::vector<std::string>{"-P", "-O"}));

    wxTextCtrl* os = Page(window, 0);
    ASSERT_NE(os, nullptr);
    EXPECT_TRUE(os->GetValue().StartsWith("section -O\nline 0 of -O\nline 1 of -O\n"));
    EXPECT_TRUE(os->GetValue().EndsWith("line 79 of -O\n"));
    EXPECT_EQ(os->GetInsertionPoint(), 0);
    EXPECT_FALSE(os->IsEditable());
    EXPECT_TRUE(os->IsMultiLine());
    EXPECT_EQ(os->GetBackgroundColour(), wxColour(235, 235, 225));
    EXPECT_TRUE(os->GetFont().IsFixedWidth());
    EXPECT_EQ(os->GetFont().GetPointSize(), 10);

    auto* close = dynamic_cast<wxButton*>(window->FindWindow(ID_CLOSE));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel(), "Close");
}

TEST_F(NotebookWindowTest, EachTabAsksOnceAndShowsItsTextFromTheStart)
{
    NotebookWindow* window = OpenByCommand();
    wxNotebook* book = Book(window);
    book->SetSelection(2);
    book->SetSelection(3);
    book->SetSelection(2);
    Pump();
    EXPECT_EQ(report->requests, (std::vector<std::string>{"-P", "-O", "-G", "-M"}));
    EXPECT_TRUE(Page(window, 2)->GetValue().StartsWith("section -G\n"));

    // Scrolled to the end, away, and back: the view starts at the top again.
    wxTextCtrl* memory = Page(window, 3);
    book->SetSelection(3);
    memory->SetInsertionPointEnd();
    book->SetSelection(4);
    book->SetSelection(5);
    book->SetSelection(3);
    Pump();
    EXPECT_EQ(memory->GetInsertionPoint(), 0);
    EXPECT_EQ(report->requests, (std::vector<std::string>{"-P", "-O", "-G", "-M", "-H", "-S"}));
}

TEST_F(NotebookWindowTest, TabWithoutLinesStaysEmptyAndIsAskedAgain)
{
    report->requests.clear();
    InstalledReport quiet([](const std::string& option, wxArrayString& lines) {
        if (option != "-H")
            lines.Add(option + "\n");
    });
    NotebookWindow* window = OpenByCommand();
    wxNotebook* book = Book(window);
    book->SetSelection(4);
    book->SetSelection(0);
    book->SetSelection(4);
    Pump();
    EXPECT_EQ(quiet->requests, (std::vector<std::string>{"-P", "-O", "-H", "-H"}));
    EXPECT_EQ(Page(window, 4)->GetValue(), "");
}

TEST_F(NotebookWindowTest, EscapeAndCloseBringTheMainWindowBackAndAllowANewWindow)
{
    const std::function<void(NotebookWindow*)> closers[] = {
        [](NotebookWindow* window) {
            wxKeyEvent escape(wxEVT_CHAR);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(window);
            window->ProcessWindowEvent(escape);
        },
        [](NotebookWindow* window) {
            // Escape pressed while the text has the focus reaches the window first.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(window);
            window->ProcessWindowEvent(escape);
        },
        [](NotebookWindow* window) {
            wxCommandEvent click(wxEVT_BUTTON, ID_CLOSE);
            click.SetEventObject(window->FindWindow(ID_CLOSE));
            window->FindWindow(ID_CLOSE)->ProcessWindowEvent(click);
        },
    };
    for (const auto& close : closers)
    {
        NotebookWindow* window = OpenByCommand();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(XWindowState::IsMapped(main));
        close(window);
        EXPECT_TRUE(XWindowState::IsMapped(main));
        EXPECT_EQ(main->m_notebookWindow, nullptr);
        Pump();
        EXPECT_EQ(main->m_notebookWindow, nullptr);
        EXPECT_TRUE(XWindowState::IsMapped(main));
    }
    // A new window starts with an empty cache; the report is asked again.
    EXPECT_EQ(report->requests,
              (std::vector<std::string>{"-P", "-O", "-P", "-O", "-P", "-O"}));
}

// Records every request to show or hide the main window.
class TrackedMainWindow : public MainWindow
{
public:
    TrackedMainWindow() : MainWindow(nullptr, "hidden") {}
    bool Show(bool show) override
    {
        shows.push_back(show);
        return MainWindow::Show(show);
    }
    std::vector<bool> shows;
};

TEST_F(NotebookWindowTest, LateDeletionOfAClosedWindowLeavesTheNewerOneAlone)
{
    auto* tracked = new TrackedMainWindow;
    Pump();
    tracked->shows.clear();
    NotebookWindow* first = new NotebookWindow(tracked);
    tracked->m_notebookWindow = first;
    wxWeakRef<NotebookWindow> firstAlive(first);
    wxCommandEvent click(wxEVT_BUTTON, ID_CLOSE);
    first->FindWindow(ID_CLOSE)->ProcessWindowEvent(click);
    // Opened again before the toolkit has deleted the first window.
    wxCommandEvent command(wxEVT_BUTTON, ID_SYSTEM_CONFIG);
    tracked->ProcessWindowEvent(command);
    NotebookWindow* second = tracked->m_notebookWindow;
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_TRUE(firstAlive);
    Pump();
    EXPECT_FALSE(firstAlive);
    EXPECT_EQ(tracked->m_notebookWindow, second);
    EXPECT_EQ(tracked->shows, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(XWindowState::IsMapped(tracked));
    // The map notice of the short showing arrived after the second hide; closing still brings it back.
    XWindowState::FocusWatch focus(tracked);
    wxCommandEvent secondClick(wxEVT_BUTTON, ID_CLOSE);
    second->FindWindow(ID_CLOSE)->ProcessWindowEvent(secondClick);
    Pump();
    EXPECT_EQ(tracked->m_notebookWindow, nullptr);
    // The server maps the window and then hands it the focus; both come back, whenever they land.
    EXPECT_TRUE(PumpUntil([&] { return XWindowState::IsMapped(tracked); }));
    EXPECT_TRUE(PumpUntil([&] { return focus.Gained(); }));
    tracked->Destroy();
    Pump();
}

// A screen reader can press the hidden main window's buttons: with both windows open, the main window
// comes back only when the last of them closes, whichever that is.
TEST_F(NotebookWindowTest, MainWindowComesBackWhenTheLastSecondaryWindowCloses)
{
    for (bool readMeFirst : {true, false})
    {
        SCOPED_TRACE(readMeFirst ? "read-me closed first" : "configuration closed first");
        NotebookWindow* configuration = OpenByCommand();
        wxCommandEvent overview(wxEVT_BUTTON, ID_OVERVIEW);
        main->ProcessWindowEvent(overview);
        Pump();
        ASSERT_NE(main->m_textWindow, nullptr);
        wxFrame* readMe = main->m_textWindow;
        wxFrame* first = readMeFirst ? readMe : static_cast<wxFrame*>(configuration);
        wxFrame* last = readMeFirst ? static_cast<wxFrame*>(configuration) : readMe;
        first->Close(true);
        Pump();
        EXPECT_FALSE(XWindowState::IsMapped(main));
        last->Close(true);
        Pump();
        EXPECT_TRUE(XWindowState::IsMapped(main));
        EXPECT_EQ(main->m_textWindow, nullptr);
        EXPECT_EQ(main->m_notebookWindow, nullptr);
    }
}

TEST_F(NotebookWindowTest, OtherKeysDoNothingAndASecondCommandOpensNoSecondWindow)
{
    NotebookWindow* window = OpenByCommand();
    for (int key : {int('q'), int('x'), int(' '), int(WXK_RETURN), int(WXK_F1), 26, 28})
    {
        for (wxEventType type : {wxEVT_CHAR, wxEVT_CHAR_HOOK})
        {
            wxKeyEvent event(type);
            event.m_keyCode = key;
            event.SetEventObject(window);
            window->ProcessWindowEvent(event);
        }
    }
    Pump();
    EXPECT_EQ(main->m_notebookWindow, window);
    EXPECT_FALSE(XWindowState::IsMapped(main));
    EXPECT_TRUE(XWindowState::IsMapped(window));
    EXPECT_EQ(OpenByCommand(), window);
    EXPECT_EQ(report->requests, (std::vector<std::string>{"-P", "-O"}));
}
}

namespace
{
// The real report on this machine, GL window layer included, inside the toolkit's process.
TEST(NotebookWindowRealReport, GraphicsTabShowsTheRendererOfACurrentContext)
{
    std::unique_ptr<SystemReport> previous = SystemReport::Replace(std::make_unique<SystemReport>());
    MainWindow* main = new MainWindow(nullptr, "hidden");
    Pump();
    wxCommandEvent command(wxEVT_BUTTON, ID_SYSTEM_CONFIG);
    main->ProcessWindowEvent(command);
    NotebookWindow* window = main->m_notebookWindow;
    ASSERT_NE(window, nullptr);
    auto* book = dynamic_cast<wxNotebook*>(window->FindWindow(ID_NOTEBOOK));
    EXPECT_TRUE(dynamic_cast<wxTextCtrl*>(book->GetPage(0))->GetValue().StartsWith(
        "--------------\nOS INFORMATION\n--------------\nOS:             "));
    book->SetSelection(2);
    Pump();
    const wxString graphics = dynamic_cast<wxTextCtrl*>(book->GetPage(2))->GetValue();
    EXPECT_TRUE(graphics.StartsWith("------------------------------------\nGRAPHICS INFORMATION\n"
                                    "------------------------------------\nGL Renderer:\n\n"));
    const wxString renderer = graphics.AfterFirst('\n').AfterFirst('\n').AfterFirst('\n').Mid(14).BeforeFirst('\n');
    EXPECT_FALSE(renderer.empty());
    EXPECT_TRUE(graphics.Contains("\nGL Extensions:\n\nGL_"));
    main->Destroy();
    Pump();
    SystemReport::Replace(std::move(previous));
}
}
