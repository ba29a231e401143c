#include "CommandIds.h"
#include "ExperienceReport.h"
#include "MainWindow.h"
#include "RecordingOpener.h"
#include "ScratchCd.h"
#include "WindowTestSupport.h"
#include "XWindowState.h"

#include <gtest/gtest.h>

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
              "%26amp;os=Debian%2012,%20Linux%206.1%26amp;cpu=Xeon%20100%%26amp;cpuspeed=2400%20MHz"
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
}
