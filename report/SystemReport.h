#pragma once

#include "GraphicsSource.h"

#include <wx/arrstr.h>

#include <memory>
#include <vector>

class SysInfo;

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
    // Appends the lines of the sections that the option strings ask for.
    virtual void Run(int count, char** vector, wxArrayString& lines);

    // The report of this process, made on first use and destroyed at exit.
    static SystemReport& Current();
    // Puts another report in place of the current one and hands back the previous one.
    static std::unique_ptr<SystemReport> Replace(std::unique_ptr<SystemReport> report);

protected:
    // Builds one aggregate with the arguments every section uses.
    virtual std::unique_ptr<SysInfo> BuildAggregate();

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

    SysInfo& Use(Aggregate which);
    void AddOperatingSystem(wxArrayString& lines);
    void AddProcessor(wxArrayString& lines);
    void AddGraphics(wxArrayString& lines);
    void AddMemory(wxArrayString& lines);
    void AddHardDrives(wxArrayString& lines);
    void AddSockets(wxArrayString& lines);
    void AddSummary(wxArrayString& lines);

    std::unique_ptr<GraphicsSource> m_graphics;
    std::unique_ptr<SysInfo> m_aggregates[AggregateCount];
    std::vector<Aggregate> m_buildOrder;
};

// Appends the report lines that the option letters in vector ask for to lines, through the
// report of this process. Shared by the launcher and the command-line report tool.
void RunSystemReport(int count, char** vector, wxArrayString& lines);
