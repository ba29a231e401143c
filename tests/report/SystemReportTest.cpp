#include "FakeGraphicsSource.h"
#include "FakeMachine.h"
#include "SysInfo.h"
#include "SystemReport.h"

#include <gtest/gtest.h>

#include "PlatformSourceSet.h"
#include "ScopedSysInfoSources.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A report on the fake machine that counts the aggregates it builds, can fail a build on
// request and logs the order in which its aggregates are destroyed.
class FakeReport : public SystemReport
{
public:
    FakeReport(FakeMachine& machine, const char* renderer, const char* extensions, std::vector<int>* destroyed = nullptr)
        : SystemReport(std::make_unique<FakeGraphicsSource>(renderer, extensions, &windows, &graphicsFailure)),
          m_machine(machine),
          m_destroyed(destroyed)
    {
    }

    std::string Lines(std::vector<std::string> options)
    {
        lines = Elements(options);
        std::string joined;
        for (const wxString& line : lines)
            joined += line.utf8_string();
        return joined;
    }

    wxArrayString Elements(std::vector<std::string> options)
    {
        std::vector<char*> vector;
        for (std::string& option : options)
            vector.push_back(&option[0]);
        wxArrayString result;
        Run(static_cast<int>(vector.size()), vector.data(), result);
        return result;
    }

    int windows = 0;
    std::string graphicsFailure;
    int builds = 0;
    int failures = 0;
    wxArrayString lines;

protected:
    std::unique_ptr<SysInfo> BuildAggregate(const SysInfoSources&) override
    {
        if (failures > 0)
        {
            --failures;
            throw std::runtime_error("probe failed");
        }
        ++builds;
        // The report's own build on the fake machine, kept in a copy that logs its destruction.
        return std::make_unique<LoggedSysInfo>(*SystemReport::BuildAggregate(m_machine.Sources()), builds, m_destroyed);
    }

private:
    class LoggedSysInfo : public SysInfo
    {
    public:
        LoggedSysInfo(const SysInfo& built, int number, std::vector<int>* destroyed)
            : SysInfo(built), m_number(number), m_destroyed(destroyed)
        {
        }
        ~LoggedSysInfo() override
        {
            if (m_destroyed)
                m_destroyed->push_back(m_number);
        }

    private:
        int m_number;
        std::vector<int>* m_destroyed;
    };

    FakeMachine& m_machine;
    std::vector<int>* m_destroyed;
};

const char osSection[] =
    "--------------\n"
    "OS INFORMATION\n"
    "--------------\n"
    "OS:             Microsoft Windows XP Service Pack 1 (Build 2600)\n"
    "\n";

const char memorySection[] =
    "------------------\n"
    "MEMORY INFORMATION\n"
    "------------------\n"
    "Total:         512 MB\n"
    "Available:     286.73 MB\n"
    "Total Page:    1.20 GB\n"
    "Avail Page:    1.00 GB\n"
    "Total Virtual: 2.00 GB\n"
    "Avail Virtual: 1.96 GB\n"
    "\n";

class SystemReportTest : public testing::Test
{
protected:
    SystemReportTest()
    {
        // Feature bits chosen so that neighbouring values differ.
        machine.cpuid.SetFeatures(0x00000686, 0x2AA52955);
        machine.cpuid.SetBrandString("   Starglass  Test CPU 800 ");
        machine.cpuid.SetLeaf(0x80000001, 0, 0, 0, 0x80400000);
    }

    FakeMachine machine;
};

TEST_F(SystemReportTest, OperatingSystemProcessorMemoryAndSocketSectionsByteForByte)
{
    FakeReport report(machine, "R", "E");
    EXPECT_EQ(report.Lines({"-O"}), osSection);
    EXPECT_EQ(report.Lines({"-P"}),
              "---------------------\n"
              "PROCESSOR INFORMATION\n"
              "---------------------\n"
              "CPU Type:       Starglass  Test CPU 800 \n"
              "CPU Speed:      800 MHz\n"
              "Number of CPUs: 2\n"
              "Family:         6\n"
              "Model:          8\n"
              "Stepping:       6\n"
              "\n"
              "------------------\n"
              "PROCESSOR FEATURES\n"
              "------------------\n"
              "FPU:            1              CMOV:           0\n"
              "VME:            0              PAT:            1\n"
              "DE:             1              PSE36:          0\n"
              "PSE:            0              PSNUM:          1\n"
              "TSC:            1              CLFLUSH:        0\n"
              "MSR:            0              DTS:            1\n"
              "PAE:            1              ACPI:           0\n"
              "MCE:            0              MMX:            1\n"
              "CX8:            1              FXSR:           0\n"
              "APIC:           0              SSE:            1\n"
              "SEP:            1              SSE2:           0\n"
              "MTRR:           0              SS:             1\n"
              "PGE:            1              TM:             1\n"
              "MCA:            0\n"
              "3dNow!:         1              3dNow!Ex:       0\n"
              "SSE MMX:        1\n"
              "\n");
    // Three heading lines, seven value lines, a blank, three more heading lines, sixteen features, a blank.
    EXPECT_EQ(report.lines.GetCount(), 3u + 6u + 1u + 3u + 16u + 1u);
    EXPECT_EQ(report.Lines({"-M"}), memorySection);
    EXPECT_EQ(report.Lines({"-S"}),
              "------------------\n"
              "SOCKET INFORMATION\n"
              "------------------\n"
              "Version:       2.0\n"
              "Highest Ver:   2.2\n"
              "Description:   WinSock 2.0\n"
              "System Status: Running\n"
              "Max:           32767\n"
              "IP Address:    192.168.1.20\n"
              "Domain Name:   starglass\n"
              "UDP Max:       65535\n"
              "\n");
    EXPECT_EQ(report.windows, 0);
}

// A processor of today: the extended family and model fields count, as in its maker's numbering.
TEST_F(SystemReportTest, ProcessorFamilyAndModelAsTheMakerNumbersThem)
{
    machine.cpuid.SetVendor("AuthenticAMD", 1);
    machine.cpuid.SetFeatures(0x00830F10, 0x178BFBFF);
    FakeReport report(machine, "R", "E");
    const std::string text = report.Lines({"-P"});
    EXPECT_NE(text.find("CPU Type:       Starglass  Test CPU 800 \n"
                        "CPU Speed:      800 MHz\n"
                        "Number of CPUs: 2\n"
                        "Family:         23\n"
                        "Model:          49\n"
                        "Stepping:       0\n"),
              std::string::npos)
        << text;
}

TEST_F(SystemReportTest, HardDriveSectionWithAndWithoutDrives)
{
    FakeReport report(machine, "R", "E");
    EXPECT_EQ(report.Lines({"-H"}),
              "----------------------\n"
              "HARD DRIVE INFORMATION\n"
              "----------------------\n"
              "1 C:\\ - Fixed drive, NTFS, Total Size: 37.25 GB, Free Space: 18.63 GB\n"
              "2 E:\\ - Fixed drive, FAT32, Total Size: 1.95 GB, Free Space: 500.00 MB\n"
              "\n"
              "\n");
    // All the drive lines are one element.
    EXPECT_EQ(report.lines.GetCount(), 5u);

    machine.drives.drives.clear();
    machine.drives.AddLetter('D', 5, 650000000, 0, "CDFS");
    FakeReport empty(machine, "R", "E");
    const wxArrayString lines = empty.Elements({"-H"});
    ASSERT_EQ(lines.GetCount(), 5u);
    EXPECT_EQ(lines[3], "\n");
    EXPECT_EQ(lines[4], "\n");
    EXPECT_EQ(empty.Lines({"-H"}),
              "----------------------\nHARD DRIVE INFORMATION\n----------------------\n\n\n");
}

TEST_F(SystemReportTest, GraphicsSectionAsksOpenGLEveryTime)
{
    const struct
    {
        const char* extensions;
        const char* listed;
    } cases[] = {
        {"GL_ARB_one  GL_EXT_two\n", "GL_ARB_one\nGL_EXT_two\n"},
        {" \n GL_A\n\nGL_B GL_C ", "GL_A\nGL_B\nGL_C\n"},
        {nullptr, "None\n"},
        {"", ""},
        {"  \n ", ""},
    };
    for (const auto& c : cases)
    {
        FakeReport report(machine, "Mesa llvmpipe", c.extensions);
        const std::string expected = std::string("------------------------------------\n"
                                                 "GRAPHICS INFORMATION\n"
                                                 "------------------------------------\n"
                                                 "GL Renderer:\n\nMesa llvmpipe\n"
                                                 "\nGL Extensions:\n\n")
            + c.listed + "\n";
        EXPECT_EQ(report.Lines({"-G"}), expected);
        EXPECT_EQ(report.Lines({"-g"}), expected);
        EXPECT_EQ(report.windows, 2);
        EXPECT_EQ(report.builds, 0);
    }
    // Two names: heading elements, renderer, extension heading, two names, blank.
    FakeReport two(machine, "R", "A  B\n");
    EXPECT_EQ(two.Elements({"-G"}).GetCount(), 3u + 1u + 1u + 2u + 1u);
    FakeReport noRenderer(machine, nullptr, nullptr);
    EXPECT_EQ(noRenderer.Elements({"-G"})[3], "GL Renderer:\n\n\n");
}

TEST_F(SystemReportTest, SummaryIsSixElementsWithoutLineEnds)
{
    FakeReport report(machine, "GeForce2 MX/AGP/SSE", "E");
    const wxArrayString summary = report.Elements({"-R"});
    ASSERT_EQ(summary.GetCount(), 6u);
    const char* expected[] = {"Microsoft Windows XP Service Pack 1 (Build 2600)", "Starglass  Test CPU 800 ",
                              "800 MHz", "2", "GeForce2 MX/AGP/SSE", "512 MB"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(summary[i], expected[i]) << i;
    EXPECT_EQ(report.windows, 1);
    EXPECT_EQ(report.builds, 1);
    EXPECT_EQ(report.Elements({"-r"}).GetCount(), 6u);
    EXPECT_EQ(report.windows, 2);
    EXPECT_EQ(report.builds, 1);
}

TEST_F(SystemReportTest, WithoutOpenGLEverythingElseIsReported)
{
    FakeReport report(machine, "R", "E");
    report.graphicsFailure = "GLUT: Fatal Error in (unamed): cannot open display \"\".";
    const std::string graphics = "------------------------------------\n"
                                 "GRAPHICS INFORMATION\n"
                                 "------------------------------------\n"
                                 "GLUT: Fatal Error in (unamed): cannot open display \"\".\n"
                                 "\n";
    // In the configuration window the reason stands in place of renderer and extensions.
    EXPECT_EQ(report.Lines({"-OGM"}), osSection + graphics + memorySection);
    const wxArrayString summary = report.Elements({"-R"});
    ASSERT_EQ(summary.GetCount(), 6u);
    EXPECT_EQ(summary[0], "Microsoft Windows XP Service Pack 1 (Build 2600)");
    EXPECT_EQ(summary[4], "");
    EXPECT_EQ(summary[5], "512 MB");

    // The command-line form leaves the section out and hands the reason back.
    std::string options = "-OGMR";
    char* vector[] = {&options[0]};
    wxArrayString lines;
    wxString failure = "stale";
    EXPECT_FALSE(report.RunLeavingOutFailedGraphics(1, vector, lines, failure));
    EXPECT_EQ(failure, "GLUT: Fatal Error in (unamed): cannot open display \"\".");
    std::string joined;
    for (const wxString& line : lines)
        joined += line.utf8_string();
    EXPECT_EQ(joined, std::string(osSection) + memorySection
                          + "Microsoft Windows XP Service Pack 1 (Build 2600)Starglass  Test CPU 800 800 MHz2512 MB");
    EXPECT_EQ(lines.GetCount(), 5u + 10u + 6u);

    // Once OpenGL answers again, so does the report; the reason is cleared.
    report.graphicsFailure.clear();
    lines.Clear();
    EXPECT_TRUE(report.RunLeavingOutFailedGraphics(1, vector, lines, failure));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(lines[5], "------------------------------------\n");
    EXPECT_EQ(lines.Last(), "512 MB");
    EXPECT_EQ(report.windows, 2);
}

// The report builds its aggregates from the installed sources with its own settings: the processor speed
// measured, fixed and network drives listed (removable and CD-ROM drives left out), sockets of version 2.0.
TEST_F(SystemReportTest, AggregatesMeasureTheSpeedListFixedAndNetworkDrivesAndAskForSockets20)
{
    machine.drives.AddLetter('N', 4, 1073741824, 536870912, "NFS");
    const ScopedSysInfoSources installed(machine.Sources());
    int windows = 0;
    SystemReport report(std::make_unique<FakeGraphicsSource>("R", "E", &windows));
    std::string options = "-PHS";
    char* vector[] = {&options[0]};
    wxArrayString lines;
    report.Run(1, vector, lines);
    std::string joined;
    for (const wxString& line : lines)
        joined += line.utf8_string();
    EXPECT_NE(joined.find("\nCPU Speed:      800 MHz\n"), std::string::npos) << joined;
    EXPECT_NE(joined.find("----------------------\n"
                          "1 C:\\ - Fixed drive, NTFS, Total Size: 37.25 GB, Free Space: 18.63 GB\n"
                          "2 E:\\ - Fixed drive, FAT32, Total Size: 1.95 GB, Free Space: 500.00 MB\n"
                          "3 N:\\ - Network drive, NFS, Total Size: 1.00 GB, Free Space: 512.00 MB\n"
                          "\n\n"),
              std::string::npos)
        << joined;
    // Version words carry the major number in the low byte: one request of 2.0 from each section's aggregate.
    EXPECT_EQ(machine.sockets.requestedVersions, (std::vector<uint16_t>{0x0002, 0x0002, 0x0002}));
}

struct OptionCase
{
    std::vector<std::string> options;
    std::vector<std::string> titles;
};

// The section titles in the output, in order, and "summary" for the six summary elements.
std::vector<std::string> Titles(const wxArrayString& lines)
{
    std::vector<std::string> titles;
    for (size_t i = 1; i + 1 < lines.GetCount(); ++i)
        if (lines[i - 1].StartsWith("---") && lines[i + 1] == lines[i - 1] && !lines[i].StartsWith("-"))
            titles.push_back(lines[i].BeforeLast('\n').utf8_string());
    if (lines.GetCount() >= 6 && !lines.Last().EndsWith("\n"))
        titles.push_back("summary");
    return titles;
}

TEST_F(SystemReportTest, OptionLettersChooseSectionsInFixedOrder)
{
    const std::vector<std::string> all = {"OS INFORMATION", "PROCESSOR INFORMATION", "PROCESSOR FEATURES",
                                          "GRAPHICS INFORMATION", "MEMORY INFORMATION", "HARD DRIVE INFORMATION",
                                          "SOCKET INFORMATION"};
    std::vector<std::string> allAndSummary = all;
    allAndSummary.push_back("summary");
    const OptionCase cases[] = {
        {{"-PO"}, {"OS INFORMATION", "PROCESSOR INFORMATION", "PROCESSOR FEATURES"}},
        {{"-P", "-O"}, {"OS INFORMATION", "PROCESSOR INFORMATION", "PROCESSOR FEATURES"}},
        {{"/o"}, {"OS INFORMATION"}},
        {{"O"}, {}},
        {{"-"}, {}},
        {{"-xyz", "-Q"}, {}},
        {{"-SHMG"}, {"GRAPHICS INFORMATION", "MEMORY INFORMATION", "HARD DRIVE INFORMATION", "SOCKET INFORMATION"}},
        {{"-A"}, all},
        {{"-a", "-O"}, all},
        {{"-RA"}, allAndSummary},
        {{"-R", "-m"}, {"MEMORY INFORMATION", "summary"}},
    };
    for (const OptionCase& c : cases)
    {
        FakeReport report(machine, "R", "E");
        EXPECT_EQ(Titles(report.Elements(c.options)), c.titles) << c.options[0];
    }
    FakeReport report(machine, "R", "E");
    EXPECT_EQ(report.Lines({"-OP"}), report.Lines({"-P", "-O"}));
    EXPECT_EQ(report.Lines({"-O"}), osSection);
    wxArrayString untouched;
    untouched.Add("kept\n");
    char option[] = "-O";
    char* vector[] = {option};
    report.Run(0, vector, untouched);
    ASSERT_EQ(untouched.GetCount(), 1u);
    report.Run(1, vector, untouched);
    EXPECT_EQ(untouched[0], "kept\n");
    EXPECT_EQ(untouched.GetCount(), 6u);
}

TEST_F(SystemReportTest, EachSectionBuildsItsAggregateOnceAndKeepsItsFacts)
{
    FakeReport report(machine, "R", "E");
    EXPECT_EQ(report.Lines({"-M"}), memorySection);
    machine.memory.status.availPhys = 100000000;
    machine.version.SetWindows(4, 0, 1381, 2, "Service Pack 6");
    EXPECT_EQ(report.Lines({"-M"}), memorySection);
    EXPECT_EQ(report.builds, 1);
    // Each section has its own aggregate, built on its first request.
    EXPECT_NE(report.Lines({"-O"}), osSection);
    EXPECT_EQ(report.builds, 2);
    EXPECT_NE(report.Lines({"-A"}), "");
    EXPECT_EQ(report.builds, 5);
    report.Lines({"-AR"});
    EXPECT_EQ(report.builds, 6);
    // The graphics section and the summary each made a window per request.
    EXPECT_EQ(report.windows, 3);
}

TEST_F(SystemReportTest, FailedBuildIsTriedAgainAndAggregatesDieInReverseOrder)
{
    std::vector<int> destroyed;
    {
        FakeReport report(machine, "R", "E", &destroyed);
        report.failures = 1;
        wxArrayString lines;
        char option[] = "-OM";
        char* vector[] = {option};
        EXPECT_THROW(report.Run(1, vector, lines), std::runtime_error);
        EXPECT_EQ(report.builds, 0);
        // The memory section's turn did not come: nothing of it was appended.
        EXPECT_EQ(lines.GetCount(), 0u);
        EXPECT_EQ(report.Lines({"-M"}), memorySection);
        EXPECT_EQ(report.Lines({"-O"}), osSection);
        report.Lines({"-R"});
        EXPECT_EQ(report.builds, 3);
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1}));
}

// Builds only when every expected build has begun at the same time; each records the
// sources it was given and the thread it ran on. One build may be made to fail.
class MeetingReport : public SystemReport
{
public:
    MeetingReport(FakeMachine& machine, int expected)
        : SystemReport(std::make_unique<FakeGraphicsSource>("R", "E", &windows)), m_machine(machine), m_expected(expected)
    {
    }

    int windows = 0;
    int builds = 0;
    bool allMet = true;
    bool failOne = false;
    std::set<std::thread::id> threads;
    std::vector<SysInfoSources> sources;

protected:
    std::unique_ptr<SysInfo> BuildAggregate(const SysInfoSources& given) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_arrived;
        m_met.notify_all();
        // Generous: the machine may be loaded; a build that waits in vain means no overlap.
        if (!m_met.wait_for(lock, std::chrono::seconds(60), [this] { return m_arrived >= m_expected; }))
            allMet = false;
        threads.insert(std::this_thread::get_id());
        sources.push_back(given);
        if (failOne)
        {
            failOne = false;
            throw std::runtime_error("probe failed");
        }
        ++builds;
        // The fakes are shared: one build at a time touches them.
        return SystemReport::BuildAggregate(m_machine.Sources());
    }

private:
    FakeMachine& m_machine;
    int m_expected;
    int m_arrived = 0;
    std::mutex m_mutex;
    std::condition_variable m_met;
};

TEST_F(SystemReportTest, PrepareBuildsTheNeededAggregatesTogetherAndRunUsesThem)
{
    MeetingReport report(machine, 5);
    std::string all = "-A";
    char* vector[] = {&all[0]};
    report.Prepare(1, vector);
    EXPECT_TRUE(report.allMet);
    EXPECT_EQ(report.builds, 5);
    EXPECT_EQ(report.threads.size(), 5u);
    EXPECT_EQ(report.threads.count(std::this_thread::get_id()), 0u);
    // The graphics were read meanwhile, on this thread.
    EXPECT_EQ(report.windows, 1);

    // Run finds them built and uses that reading; the summary alone is still to come.
    wxArrayString lines;
    report.Run(1, vector, lines);
    EXPECT_EQ(report.builds, 5);
    EXPECT_EQ(report.windows, 1);
    // A later run asks OpenGL again.
    wxArrayString again;
    report.Run(1, vector, again);
    EXPECT_EQ(report.windows, 2);
    EXPECT_EQ(again, lines);
    std::string summary = "-AR";
    char* withSummary[] = {&summary[0]};
    report.Prepare(1, withSummary);
    EXPECT_EQ(report.builds, 6);
    EXPECT_EQ(report.windows, 3);

    // A build that fails is tried again by Run, whose caller sees a second failure.
    MeetingReport failing(machine, 2);
    failing.failOne = true;
    std::string two = "-OM";
    char* twoSections[] = {&two[0]};
    failing.Prepare(1, twoSections);
    EXPECT_EQ(failing.builds, 1);
    wxArrayString more;
    failing.Run(1, twoSections, more);
    EXPECT_EQ(failing.builds, 2);
    EXPECT_EQ(more.GetCount(), 5u + 10u);
}

TEST(PlatformSourceSet, GivesEachThreadItsOwnPlatformSourcesAndKeepsFakes)
{
    const SysInfoSources shared = SysInfoSources::Platform();
    PlatformSourceSet first, second;
    const SysInfoSources a = first.Replacing(shared), b = second.Replacing(shared);
    const void* sharedMembers[] = {shared.cpuid, shared.processor, shared.timer, shared.version, shared.memory,
                                   shared.drives, shared.sockets, shared.wave, shared.input, shared.locale};
    const void* aMembers[] = {a.cpuid, a.processor, a.timer, a.version, a.memory, a.drives, a.sockets, a.wave, a.input, a.locale};
    const void* bMembers[] = {b.cpuid, b.processor, b.timer, b.version, b.memory, b.drives, b.sockets, b.wave, b.input, b.locale};
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_NE(aMembers[i], nullptr) << i;
        EXPECT_NE(aMembers[i], sharedMembers[i]) << i;
        EXPECT_NE(aMembers[i], bMembers[i]) << i;
    }
    FakeMachine machine;
    SysInfoSources mixed = shared;
    mixed.drives = machine.Sources().drives;
    const SysInfoSources replaced = first.Replacing(mixed);
    EXPECT_EQ(replaced.drives, machine.Sources().drives);
    EXPECT_EQ(replaced.memory, a.memory);
}

// An aggregate built side by side reads its own platform sources again when refreshed, after the thread
// that built it has ended.
class KeepingReport : public SystemReport
{
public:
    KeepingReport() : SystemReport(std::make_unique<FakeGraphicsSource>("R", "E", &windows)) {}
    int windows = 0;
    std::mutex mutex;
    std::vector<SysInfo*> built;

protected:
    std::unique_ptr<SysInfo> BuildAggregate(const SysInfoSources& given) override
    {
        auto aggregate = SystemReport::BuildAggregate(given);
        std::lock_guard<std::mutex> lock(mutex);
        built.push_back(aggregate.get());
        return aggregate;
    }
};

TEST(SystemReportOnThisMachine, AggregatesBuiltSideBySideCanBeRefreshed)
{
    KeepingReport report;
    std::string sections = "-MS";
    char* vector[] = {&sections[0]};
    report.Prepare(1, vector);
    ASSERT_EQ(report.built.size(), 2u);
    for (SysInfo* aggregate : report.built)
    {
        aggregate->Refresh(true, 3, 2, 0);
        EXPECT_NE(aggregate->GetTotalPhysicalMemory(), "");
        EXPECT_EQ(aggregate->GetSocketVersion(), "2.0");
    }
}
}
