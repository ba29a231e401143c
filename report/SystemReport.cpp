#include "SystemReport.h"

#include "GraphicsSource.h"
#include "LayerGraphicsSource.h"
#include "PlatformSourceSet.h"
#include "ProbeText.h"
#include "ReportOptions.h"
#include "SysInfo.h"

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <system_error>
#include <thread>

namespace
{
wxString ToWx(const char* text, size_t length)
{
    return ProbeText(text, length);
}

wxString ToWx(const std::string& text)
{
    return ToWx(text.data(), text.size());
}

wxString ToWx(const char* text)
{
    return text == nullptr ? wxString() : ToWx(text, std::char_traits<char>::length(text));
}

wxString WithoutLeadingSpaces(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? wxString() : ToWx(text.substr(first));
}

struct FeatureLine
{
    const char* format;
    bool firstExtended;
    uint32_t firstMask;
    bool hasSecond;
    bool secondExtended;
    uint32_t secondMask;
};

const FeatureLine featureLines[] = {
    {"FPU:            %d              CMOV:           %d\n", false, 0x1, true, false, 0x8000},
    {"VME:            %d              PAT:            %d\n", false, 0x2, true, false, 0x10000},
    {"DE:             %d              PSE36:          %d\n", false, 0x4, true, false, 0x20000},
    {"PSE:            %d              PSNUM:          %d\n", false, 0x8, true, false, 0x40000},
    {"TSC:            %d              CLFLUSH:        %d\n", false, 0x10, true, false, 0x80000},
    {"MSR:            %d              DTS:            %d\n", false, 0x20, true, false, 0x200000},
    {"PAE:            %d              ACPI:           %d\n", false, 0x40, true, false, 0x400000},
    {"MCE:            %d              MMX:            %d\n", false, 0x80, true, false, 0x800000},
    {"CX8:            %d              FXSR:           %d\n", false, 0x100, true, false, 0x1000000},
    {"APIC:           %d              SSE:            %d\n", false, 0x200, true, false, 0x2000000},
    {"SEP:            %d              SSE2:           %d\n", false, 0x800, true, false, 0x4000000},
    {"MTRR:           %d              SS:             %d\n", false, 0x1000, true, false, 0x8000000},
    {"PGE:            %d              TM:             %d\n", false, 0x2000, true, false, 0x20000000},
    {"MCA:            %d\n", false, 0x4000, false, false, 0},
    {"3dNow!:         %d              3dNow!Ex:       %d\n", true, 0x80000000, true, true, 0x40000000},
    {"SSE MMX:        %d\n", true, 0x400000, false, false, 0},
};

int FeatureValue(SysInfo& info, bool extended, uint32_t mask)
{
    return (extended ? info.HasCpuExtendedFeature(mask) : info.HasCpuFeature(mask)) ? 1 : 0;
}

std::unique_ptr<SystemReport>& CurrentReport()
{
    static std::unique_ptr<SystemReport> current;
    return current;
}
}

SystemReport::SystemReport()
    : SystemReport(std::make_unique<LayerGraphicsSource>())
{
}

SystemReport::SystemReport(std::unique_ptr<GraphicsSource> graphics)
    : m_graphics(std::move(graphics))
{
}

SystemReport::~SystemReport()
{
    for (auto it = m_buildOrder.rbegin(); it != m_buildOrder.rend(); ++it)
    {
        m_aggregates[*it].reset();
        m_sourceSets[*it].reset();
    }
}

std::unique_ptr<SysInfo> SystemReport::BuildAggregate(const SysInfoSources& sources)
{
    // Measure the processor speed, list fixed and network drives, socket version 2.0.
    const bool measureSpeed = true;
    const int32_t driveKinds = 3;
    const int32_t socketMajor = 2;
    const int32_t socketMinor = 0;
    return std::make_unique<SysInfo>(measureSpeed, driveKinds, socketMajor, socketMinor, sources);
}

void SystemReport::Keep(Aggregate which, std::unique_ptr<SysInfo> aggregate,
                        std::unique_ptr<PlatformSourceSet> sources)
{
    m_aggregates[which] = std::move(aggregate);
    m_sourceSets[which] = std::move(sources);
    m_buildOrder.push_back(which);
}

SysInfo& SystemReport::Use(Aggregate which)
{
    // A construction that throws leaves the slot empty, so the next request tries again.
    if (!m_aggregates[which])
        Keep(which, BuildAggregate(SysInfoSources::Current()));
    return *m_aggregates[which];
}

void SystemReport::Prepare(int count, char** vector)
{
    if (count <= 0)
        return;
    const ReportOptions options = ReportOptions::Parse(count, vector);
    const bool wanted[AggregateCount] = {
        options.operatingSystem || options.all, options.processor || options.all, options.memory || options.all,
        options.hardDrives || options.all,      options.sockets || options.all,   options.summary,
    };
    struct Job
    {
        Aggregate which;
        std::unique_ptr<PlatformSourceSet> sources;
        std::unique_ptr<SysInfo> built;
    };
    std::vector<Job> jobs;
    for (int which = 0; which < AggregateCount; ++which)
        if (wanted[which] && !m_aggregates[which])
            jobs.push_back(Job{static_cast<Aggregate>(which), nullptr, nullptr});

    const SysInfoSources installed = SysInfoSources::Current();
    std::vector<std::thread> threads;
    threads.reserve(jobs.size());
    for (Job& job : jobs)
    {
        try
        {
            threads.emplace_back([this, &job, &installed] {
                try
                {
                    job.sources = std::make_unique<PlatformSourceSet>();
                    job.built = BuildAggregate(job.sources->Replacing(installed));
                }
                catch (...)
                {
                    // Run builds it again and hands that failure to its caller.
                }
            });
        }
        catch (const std::system_error&)
        {
            // No more threads: Run builds the rest one after the other.
            break;
        }
    }
    // The graphics facts meanwhile: opening the display and making a context current cost as much as
    // the aggregates' processor measurements.
    if ((options.graphics || options.all || options.summary) && m_graphics)
    {
        try
        {
            m_preparedGraphics = std::make_unique<GraphicsReading>(ReadGraphics());
        }
        catch (...)
        {
            // Run reads them again and hands that failure to its caller.
            m_preparedGraphics.reset();
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    for (Job& job : jobs)
        if (job.built)
            Keep(job.which, std::move(job.built), std::move(job.sources));
}

void SystemReport::Run(int count, char** vector, wxArrayString& lines)
{
    if (count <= 0)
        return;
    const ReportOptions options = ReportOptions::Parse(count, vector);
    if (options.operatingSystem || options.all)
        AddOperatingSystem(lines);
    if (options.processor || options.all)
        AddProcessor(lines);
    if (options.graphics || options.all)
        AddGraphics(lines);
    if (options.memory || options.all)
        AddMemory(lines);
    if (options.hardDrives || options.all)
        AddHardDrives(lines);
    if (options.sockets || options.all)
        AddSockets(lines);
    if (options.summary)
        AddSummary(lines);
    // A reading that this run did not use is not kept for a later one.
    m_preparedGraphics.reset();
}

bool SystemReport::RunLeavingOutFailedGraphics(int count, char** vector, wxArrayString& lines,
                                               wxString& graphicsFailure)
{
    graphicsFailure.clear();
    m_graphicsFailure = &graphicsFailure;
    try
    {
        Run(count, vector, lines);
    }
    catch (...)
    {
        m_graphicsFailure = nullptr;
        throw;
    }
    m_graphicsFailure = nullptr;
    return graphicsFailure.empty();
}

SystemReport::GraphicsReading SystemReport::ReadGraphics()
{
    GraphicsReading reading;
    try
    {
        m_graphics->MakeContextCurrent();
    }
    catch (const GraphicsUnavailable& unavailable)
    {
        reading.failure = ToWx(unavailable.what());
        return reading;
    }
    reading.current = true;
    reading.renderer = ToWx(m_graphics->GetString(GL_RENDERER));
    const char* extensions = m_graphics->GetString(GL_EXTENSIONS);
    reading.hasExtensions = extensions != nullptr;
    if (extensions)
        reading.extensions = extensions;
    return reading;
}

SystemReport::GraphicsReading SystemReport::TakeGraphics()
{
    GraphicsReading reading;
    if (m_preparedGraphics)
    {
        reading = std::move(*m_preparedGraphics);
        m_preparedGraphics.reset();
    }
    else
    {
        reading = ReadGraphics();
    }
    if (!reading.current && m_graphicsFailure)
        *m_graphicsFailure = reading.failure;
    return reading;
}

void SystemReport::AddOperatingSystem(wxArrayString& lines)
{
    SysInfo& info = Use(OperatingSystemAggregate);
    lines.Add("--------------\n");
    lines.Add("OS INFORMATION\n");
    lines.Add("--------------\n");
    lines.Add(wxString::Format("OS:             %s\n", ToWx(info.GetOSDescription())));
    lines.Add("\n");
}

void SystemReport::AddProcessor(wxArrayString& lines)
{
    SysInfo& info = Use(ProcessorAggregate);
    lines.Add("---------------------\n");
    lines.Add("PROCESSOR INFORMATION\n");
    lines.Add("---------------------\n");
    lines.Add(wxString::Format("CPU Type:       %s\n", WithoutLeadingSpaces(info.GetCpuType())));
    lines.Add(wxString::Format("CPU Speed:      %s\n", ToWx(info.GetCpuSpeedText())));
    lines.Add(wxString::Format("Number of CPUs: %s\n", ToWx(info.GetNumberOfProcessorsText())));
    lines.Add(wxString::Format("Family:         %d\n", static_cast<int>(info.GetCpuFamily())));
    lines.Add(wxString::Format("Model:          %d\n", static_cast<int>(info.GetCpuModel())));
    lines.Add(wxString::Format("Stepping:       %d\n", static_cast<int>(info.GetCpuStepping())));
    lines.Add("\n");
    lines.Add("------------------\n");
    lines.Add("PROCESSOR FEATURES\n");
    lines.Add("------------------\n");
    for (const FeatureLine& line : featureLines)
    {
        const int first = FeatureValue(info, line.firstExtended, line.firstMask);
        if (line.hasSecond)
            lines.Add(wxString::Format(line.format, first, FeatureValue(info, line.secondExtended, line.secondMask)));
        else
            lines.Add(wxString::Format(line.format, first));
    }
    lines.Add("\n");
}

void SystemReport::AddGraphics(wxArrayString& lines)
{
    const GraphicsReading reading = TakeGraphics();
    if (!reading.current && m_graphicsFailure)
        return;
    lines.Add("------------------------------------\n");
    lines.Add("GRAPHICS INFORMATION\n");
    lines.Add("------------------------------------\n");
    if (!reading.current)
    {
        lines.Add(wxString::Format("%s\n", reading.failure));
        lines.Add("\n");
        return;
    }
    lines.Add(wxString::Format("GL Renderer:\n\n%s\n", reading.renderer));
    lines.Add("\nGL Extensions:\n\n");
    if (!reading.hasExtensions)
    {
        lines.Add("None\n");
    }
    else
    {
        const std::string& list = reading.extensions;
        const char* separators = " \n";
        size_t start = list.find_first_not_of(separators);
        while (start != std::string::npos)
        {
            const size_t end = list.find_first_of(separators, start);
            const size_t length = (end == std::string::npos ? list.size() : end) - start;
            lines.Add(wxString::Format("%s\n", ToWx(list.data() + start, length)));
            start = list.find_first_not_of(separators, start + length);
        }
    }
    lines.Add("\n");
}

void SystemReport::AddMemory(wxArrayString& lines)
{
    SysInfo& info = Use(MemoryAggregate);
    lines.Add("------------------\n");
    lines.Add("MEMORY INFORMATION\n");
    lines.Add("------------------\n");
    lines.Add(wxString::Format("Total:         %s\n", ToWx(info.GetTotalPhysicalMemory())));
    lines.Add(wxString::Format("Available:     %s\n", ToWx(info.GetAvailablePhysicalMemory())));
    lines.Add(wxString::Format("Total Page:    %s\n", ToWx(info.GetTotalPageFile())));
    lines.Add(wxString::Format("Avail Page:    %s\n", ToWx(info.GetAvailablePageFile())));
    lines.Add(wxString::Format("Total Virtual: %s\n", ToWx(info.GetTotalVirtualMemory())));
    lines.Add(wxString::Format("Avail Virtual: %s\n", ToWx(info.GetAvailableVirtualMemory())));
    lines.Add("\n");
}

void SystemReport::AddHardDrives(wxArrayString& lines)
{
    SysInfo& info = Use(HardDriveAggregate);
    lines.Add("----------------------\n");
    lines.Add("HARD DRIVE INFORMATION\n");
    lines.Add("----------------------\n");
    lines.Add(wxString::Format("%s\n", ToWx(info.GetDrivesText())));
    lines.Add("\n");
}

void SystemReport::AddSockets(wxArrayString& lines)
{
    SysInfo& info = Use(SocketAggregate);
    lines.Add("------------------\n");
    lines.Add("SOCKET INFORMATION\n");
    lines.Add("------------------\n");
    lines.Add(wxString::Format("Version:       %s\n", ToWx(info.GetSocketVersion())));
    lines.Add(wxString::Format("Highest Ver:   %s\n", ToWx(info.GetSocketHighestVersion())));
    lines.Add(wxString::Format("Description:   %s\n", ToWx(info.GetSocketDescription())));
    lines.Add(wxString::Format("System Status: %s\n", ToWx(info.GetSocketSystemStatus())));
    lines.Add(wxString::Format("Max:           %s\n", ToWx(info.GetMaxSockets())));
    lines.Add(wxString::Format("IP Address:    %s\n", ToWx(info.GetIPAddress())));
    lines.Add(wxString::Format("Domain Name:   %s\n", ToWx(info.GetHostName())));
    lines.Add(wxString::Format("UDP Max:       %s\n", ToWx(info.GetMaxUdpDatagram())));
    lines.Add("\n");
}

void SystemReport::AddSummary(wxArrayString& lines)
{
    SysInfo& info = Use(SummaryAggregate);
    const GraphicsReading reading = TakeGraphics();
    lines.Add(wxString::Format("%s", ToWx(info.GetOSDescription())));
    lines.Add(wxString::Format("%s", WithoutLeadingSpaces(info.GetCpuType())));
    lines.Add(wxString::Format("%s", ToWx(info.GetCpuSpeedText())));
    lines.Add(wxString::Format("%s", ToWx(info.GetNumberOfProcessorsText())));
    lines.Add(wxString::Format("%s", reading.current ? reading.renderer : wxString()));
    lines.Add(wxString::Format("%s", ToWx(info.GetTotalPhysicalMemory())));
}

SystemReport& SystemReport::Current()
{
    std::unique_ptr<SystemReport>& current = CurrentReport();
    if (!current)
        current = std::make_unique<SystemReport>();
    return *current;
}

std::unique_ptr<SystemReport> SystemReport::Replace(std::unique_ptr<SystemReport> report)
{
    std::unique_ptr<SystemReport> previous = std::move(CurrentReport());
    CurrentReport() = std::move(report);
    return previous;
}

void RunSystemReport(int count, char** vector, wxArrayString& lines)
{
    SystemReport::Current().Run(count, vector, lines);
}
