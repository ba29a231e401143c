// sgsysinfo: the launcher's system report on the command line, for support requests.
#include "ReportAddress.h"
#include "NoDisplayInputSource.h"
#include "OneHeap.h"
#include "PlatformSourceSet.h"
#include "ReportOptions.h"
#include "SiteAddress.h"
#include "StandardDescriptors.h"
#include "SysInfoSources.h"
#include "SystemReport.h"
#include "ToolOptions.h"
#include "WriteText.h"

#include <wx/init.h>

#include <cstdio>
#include <vector>

namespace
{
const char usage[] =
    "Usage: sgsysinfo OPTION...\n"
    "Prints the system report of the Starglass Mars launcher.\n"
    "\n"
    "  -O  operating system        -M  memory\n"
    "  -P  processor               -H  hard drives\n"
    "  -G  graphics (OpenGL)       -S  sockets\n"
    "  -A  all six sections        -R  one-line summary (six lines)\n"
    "  --report-address  the experience-report address\n"
    "  --help            this text\n"
    "\n"
    "Letters may be combined (-OP) and written in either case. Graphics, the summary and\n"
    "the address need an X display with OpenGL; without it the other sections are printed,\n"
    "the summary and the address with an empty renderer, and the status is 1.\n";

bool NeedsProbes(const ToolOptions& options)
{
    for (const std::string& option : options.reportOptions)
    {
        if (option.find_first_not_of("-Gg") != std::string::npos)
            return true;
    }
    return options.reportAddress;
}
}

int main(int argc, char** argv)
{
    // Before the display connection or a probe's file could take a standard number.
    if (!EnsureStandardDescriptors())
        return 1;
    // The probes' display connections are made on several threads at once.
    PlatformSourceSet::EnableThreads();
    const ToolOptions options = ToolOptions::Parse(argc, argv);
    if (!options.error.empty())
    {
        std::fprintf(stderr, "sgsysinfo: %s (try --help)\n", options.error.c_str());
        return 2;
    }
    if (options.help)
    {
        std::fputs(usage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // Every section but graphics builds probes, on threads beside the graphics reading, and their
    // drive and user queries run in child processes: the helper that forks those is forked now,
    // while this process is small and has one thread.
    if (NeedsProbes(options))
    {
        PlatformSourceSet::StartQueryHelper();
        UseOneHeap();
    }

    wxInitializer initializer;
    if (!initializer.IsOk())
    {
        std::fputs("sgsysinfo: cannot initialise the string library\n", stderr);
        return 1;
    }

    // No section shows the keyboard or mouse settings: the probes leave the display alone, so
    // that an X server that does not answer holds up graphics and the summary only.
    NoDisplayInputSource noDisplay;
    SysInfoSources sources;
    sources.input = &noDisplay;
    SysInfoSources::Install(sources);

    // Without OpenGL every other section is still printed; the layer has said why on the
    // standard error stream, and the status tells that the report is incomplete.
    bool graphicsReached = true;
    SystemReport& report = SystemReport::Current();
    const auto run = [&](int count, char** vector, wxArrayString& lines) {
        wxString failure;
        graphicsReached = report.RunLeavingOutFailedGraphics(count, vector, lines, failure) && graphicsReached;
    };

    // Every section's facts at once: their processor measurements overlap.
    std::vector<char*> vector;
    for (const std::string& option : options.reportOptions)
        vector.push_back(const_cast<char*>(option.c_str()));
    std::vector<char*> needed = vector;
    char summaryOption[] = "-R";
    if (options.reportAddress)
        needed.push_back(summaryOption);
    report.Prepare(static_cast<int>(needed.size()), needed.data());

    bool written = true;
    if (!vector.empty())
    {
        wxArrayString lines;
        run(static_cast<int>(vector.size()), vector.data(), lines);
        // The summary's six elements come last and carry no line end of their own.
        const bool summary = ReportOptions::Parse(static_cast<int>(vector.size()), vector.data()).summary;
        const size_t summaryStart = summary && lines.GetCount() >= 6 ? lines.GetCount() - 6 : lines.GetCount();
        for (size_t i = 0; i < lines.GetCount(); ++i)
            written = WriteText(i < summaryStart ? lines[i] : lines[i] + "\n") && written;
    }
    if (options.reportAddress)
    {
        written = WriteText(ExperienceReportAddress(wxString::FromUTF8(SiteAddress), run) + "\n") && written;
    }
    if (std::fflush(stdout) != 0 || !written)
    {
        std::fputs("sgsysinfo: cannot write the report\n", stderr);
        return 1;
    }
    return graphicsReached ? 0 : 1;
}
