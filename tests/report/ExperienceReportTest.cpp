#include "CommandIds.h"
#include "ExperienceReport.h"
#include "MainWindow.h"
#include "NotebookWindow.h"
#include "RecordingOpener.h"
#include "ScratchCd.h"
#include "WindowTestSupport.h"
#include "XWindowState.h"

#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

TEST(ExperienceReport, OpenerGetsTheAddressAsOneArgumentAndNoShellRunsTheValues)
{
    RecordingOpener opener;
    const std::string dollar = opener.folder + "/dollar";
    const std::string backquote = opener.folder + "/backquote";
    const std::string renderer = "R&D $(touch${IFS}" + dollar + ")`touch${IFS}" + backquote + "`;touch${IFS}" + dollar
        + "|\"x\"";
    InstalledReport report([&](const std::string& option, wxArrayString& lines) {
        EXPECT_EQ(option, "-R");
        for (const std::string& value : {std::string("Debian 12, Linux 6.1"), std::string("Xeon 100%"),
                                         std::string("2400 MHz"), std::string("2"), renderer, std::string("8 GB")})
            lines.Add(wxString::FromUTF8(value));
    });
    OpenExperienceReport();
    EXPECT_EQ(report->requests, std::vector<std::string>{"-R"});
    EXPECT_FALSE(Exists(dollar));
    EXPECT_FALSE(Exists(backquote));
    EXPECT_EQ(opener.Records(),
              "[http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
              "%26amp;os=Debian%2012,%20Linux%206.1%26amp;cpu=Xeon%20100%25%26amp;cpuspeed=2400%20MHz"
              "%26amp;ncpu=2%26amp;glrenderer=R%26amp;D%20$(touch${IFS}" + dollar + ")`touch${IFS}" + backquote
              + "`;touch${IFS}" + dollar + "%7C%22x%22%26amp;mem=8%20GB]\n");
}

TEST(ExperienceReport, ReportCommandAsksWithTheMainWindowHiddenAndShowsItAfter)
{
    RecordingOpener opener;
    MainWindow* main = new MainWindow(nullptr, "hidden");
    Pump();
    std::vector<bool> shownDuringReport;
    InstalledReport report([&](const std::string&, wxArrayString& lines) {
        shownDuringReport.push_back(XWindowState::IsMapped(main));
        for (const char* value : {"a", "b", "c", "d", "e", "f"})
            lines.Add(value);
    });
    wxCommandEvent command(wxEVT_BUTTON, ID_REPORT);
    main->ProcessWindowEvent(command);
    EXPECT_EQ(shownDuringReport, std::vector<bool>{false});
    EXPECT_TRUE(XWindowState::IsMapped(main));
    EXPECT_EQ(opener.Records(),
              "[http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
              "%26amp;os=a%26amp;cpu=b%26amp;cpuspeed=c%26amp;ncpu=d%26amp;glrenderer=e%26amp;mem=f]\n");
    main->Destroy();
    Pump();
}

// launcher.ini's site address takes the place of the built-in one; the report's path and query follow it
// as always, without a doubled slash.
TEST(ExperienceReport, AuthorsSiteAddressStartsTheReportAddress)
{
    ScratchCd cd;
    ScratchCd::Write("launcher.ini", "[Addresses]\nReport = https://reports.example.org:8443/\n");
    MainWindow* main = new MainWindow(nullptr, "hidden");
    Pump();
    InstalledReport report([&](const std::string&, wxArrayString& lines) {
        for (const char* value : {"a b", "c", "d", "e", "f&g", "h"})
            lines.Add(value);
    });
    wxCommandEvent command(wxEVT_BUTTON, ID_REPORT);
    main->ProcessWindowEvent(command);
    EXPECT_EQ(ScratchCd::Read(cd.openerLog),
              "[https://reports.example.org:8443/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
              "%26amp;os=a%20b%26amp;cpu=c%26amp;cpuspeed=d%26amp;ncpu=e%26amp;glrenderer=f%26amp;g%26amp;mem=h]\n");
    main->Destroy();
    Pump();
}

NotebookWindow* OpenConfigurationWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* notebook = dynamic_cast<NotebookWindow*>(window);
        if (notebook && !notebook->IsClosed())
            return notebook;
    }
    return nullptr;
}

void Press(wxWindow* window, int id)
{
    wxCommandEvent command(wxEVT_BUTTON, id);
    window->ProcessWindowEvent(command);
}

// The launcher answers events while a report waits (a share, a name server or a display that does not
// answer). Whatever is pressed meanwhile, no report comes out with empty fields or blank pages: requests
// made then wait for the running report, and a configuration window closed meanwhile is finished with.
TEST(ReportHeldOpen, RequestsMadeMeanwhileWaitForItAndAClosedWindowIsFinishedWith)
{
    const std::string fullAddress =
        "[http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
        "%26amp;os=a%26amp;cpu=b%26amp;cpuspeed=c%26amp;ncpu=d%26amp;glrenderer=e%26amp;mem=f]\n";
    const struct
    {
        const char* what;
        int first;                     // the command whose first report is held
        bool closeWindowMeanwhile;     // Escape in the configuration window while it waits
        std::vector<int> meanwhile;    // then these buttons of the main window
        std::vector<std::string> requests;
        int addresses;                 // experience reports opened, each with all six fields
    } cases[] = {
        {"configuration closed, then opened again and a report asked for", ID_SYSTEM_CONFIG, true,
         {ID_SYSTEM_CONFIG, ID_REPORT}, {"-P", "-P", "-O", "-R"}, 1},
        {"configuration closed, then a report asked for", ID_SYSTEM_CONFIG, true, {ID_REPORT}, {"-P", "-R"}, 1},
        {"report asked for twice", ID_REPORT, false, {ID_REPORT}, {"-R", "-R"}, 2},
        {"configuration asked for during a report", ID_REPORT, false, {ID_SYSTEM_CONFIG}, {"-R", "-P", "-O"}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingOpener opener;
        MainWindow* main = new MainWindow(nullptr, "hidden");
        Pump();
        bool held = false;
        wxWeakRef<NotebookWindow> closed;
        InstalledReport report([&](const std::string& option, wxArrayString& lines) {
            if (!held)
            {
                held = true;
                if (c.closeWindowMeanwhile)
                {
                    closed = OpenConfigurationWindow();
                    ASSERT_NE(closed.get(), nullptr);
                    wxKeyEvent escape(wxEVT_CHAR_HOOK);
                    escape.m_keyCode = WXK_ESCAPE;
                    closed->ProcessWindowEvent(escape);
                }
                for (int id : c.meanwhile)
                    Press(main, id);
                Pump();
            }
            if (option == "-R")
            {
                for (const char* value : {"a", "b", "c", "d", "e", "f"})
                    lines.Add(value);
            }
            else
            {
                lines.Add("section " + option + "\n");
            }
        });
        Press(main, c.first);
        if (c.closeWindowMeanwhile)
        {
            // Closed during its first report: no further report, and not the open window.
            EXPECT_EQ(report->requests, std::vector<std::string>{"-P"});
            EXPECT_EQ(main->m_notebookWindow, nullptr);
        }
        EXPECT_TRUE(PumpUntil([&] { return report->requests.size() >= c.requests.size(); }));
        Pump();
        EXPECT_EQ(report->requests, c.requests);
        EXPECT_FALSE(closed);
        std::string addresses;
        for (int i = 0; i < c.addresses; ++i)
            addresses += fullAddress;
        EXPECT_EQ(opener.Records(), addresses);
        // A configuration window opened meanwhile shows both of its first pages.
        if (main->m_notebookWindow)
        {
            auto* book = dynamic_cast<wxNotebook*>(main->m_notebookWindow->FindWindow(ID_NOTEBOOK));
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(book->GetPage(0))->GetValue(), "section -O\n");
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(book->GetPage(1))->GetValue(), "section -P\n");
            main->m_notebookWindow->Destroy();
        }
        main->Destroy();
        Pump();
    }
}
}
