#pragma once

#include "GraphicsSource.h"

#include <wx/arrstr.h>

#include <memory>
#include <string>
#include <vector>

class PlatformSourceSet;
class SysInfo;
struct SysInfoSources;

// Turns option letters into lines of system-information text. Each section that needs probe
// facts keeps its own aggregate, built on its first request and kept until the report is
// destroyed; graphics facts are asked for afresh on every request.
class SystemReport
{
public:
    SystemReport();
    explicit SystemReport(std::unique_ptr<GraphicsSource> graphics);
    SystemReport(const SystemReport&) = delete;
    SystemReport& operator=(const SystemReport&) = delete;
    // Destroys the aggregates in the reverse order of their construction.
    virtual ~SystemReport();
    // Appends the lines of the sections that the option strings ask for. When OpenGL cannot be
    // reached, the graphics section shows why in place of the renderer and extensions and the
    // summary's renderer line is empty; everything else is reported as usual.
    virtual void Run(int count, char** vector, wxArrayString& lines);
    // As Run, but a graphics section that cannot reach OpenGL is left out and the reason goes
    // to graphicsFailure (the summary still has its six lines). False after such a failure.
    bool RunLeavingOutFailedGraphics(int count, char** vector, wxArrayString& lines, wxString& graphicsFailure);

    // Builds the aggregates that these option strings need and that are not built yet, each on
    // a thread of its own with a private set of platform sources, so that their processor
    // measurements overlap; a later Run uses them. Meanwhile, when the options ask for graphics
    // or the summary, this thread reads the graphics facts, which the next Run uses once in
    // place of asking again. Only for programs whose X connections are safe on several threads.
    // A build that fails is left for Run to try again.
    void Prepare(int count, char** vector);

    // The report of this process, made on first use and destroyed at exit.
    static SystemReport& Current();
    // Puts another report in place of the current one and hands back the previous one.
    static std::unique_ptr<SystemReport> Replace(std::unique_ptr<SystemReport> report);

protected:
    // Builds one aggregate with the arguments every section uses, from these sources.
    virtual std::unique_ptr<SysInfo> BuildAggregate(const SysInfoSources& sources);

private:
    enum Aggregate
    {
        OperatingSystemAggregate,
        ProcessorAggregate,
        MemoryAggregate,
        HardDriveAggregate,
        SocketAggregate,
        SummaryAggregate,
        AggregateCount
    };

    // What one graphics reading found: a current context and its strings, or why there was none.
    struct GraphicsReading
    {
        bool current = false;
        wxString failure;
        wxString renderer;
        bool hasExtensions = false;
        std::string extensions;
    };

    SysInfo& Use(Aggregate which);
    GraphicsReading ReadGraphics();
    // The reading made by Prepare, once; otherwise a new one. A failure goes to m_graphicsFailure.
    GraphicsReading TakeGraphics();
    // sources: the set the aggregate was built on when it is not the shared one; kept as long.
    void Keep(Aggregate which, std::unique_ptr<SysInfo> aggregate, std::unique_ptr<PlatformSourceSet> sources = nullptr);
    void AddOperatingSystem(wxArrayString& lines);
    void AddProcessor(wxArrayString& lines);
    void AddGraphics(wxArrayString& lines);
    void AddMemory(wxArrayString& lines);
    void AddHardDrives(wxArrayString& lines);
    void AddSockets(wxArrayString& lines);
    void AddSummary(wxArrayString& lines);

    std::unique_ptr<GraphicsSource> m_graphics;
    // The private source sets of aggregates built side by side: an aggregate keeps pointers into its
    // set (a refresh reads them), so the set lives until after the aggregate.
    std::unique_ptr<PlatformSourceSet> m_sourceSets[AggregateCount];
    std::unique_ptr<SysInfo> m_aggregates[AggregateCount];
    std::vector<Aggregate> m_buildOrder;
    // Set while a run leaves a failed graphics section out: where the reason goes.
    wxString* m_graphicsFailure = nullptr;
    std::unique_ptr<GraphicsReading> m_preparedGraphics;
};

// Appends the report lines that the option letters in vector ask for to lines, through the
// report of this process. Shared by the launcher and the command-line report tool.
void RunSystemReport(int count, char** vector, wxArrayString& lines);
