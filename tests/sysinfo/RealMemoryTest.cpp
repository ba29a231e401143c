#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "MemoryInfo.h"
#include "ToolOutput.h"

namespace {

// The top of the address space as a process started without address randomisation shows it: its
// stack ends there. 0 when no such process can be started.
double UnrandomisedStackEnd()
{
    std::istringstream maps(ToolOutput({"setarch", "-R", "cat", "/proc/self/maps"}));
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long long first = 0, last = 0;
        if (line.find("[stack]") != std::string::npos && std::sscanf(line.c_str(), "%llx-%llx", &first, &last) == 2)
            return static_cast<double>(last);
    }
    return 0;
}

// What VmSize counts, summed from the mappings themselves.
double MappedBytes()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    double total = 0;
    while (std::getline(maps, line)) {
        unsigned long long first = 0, last = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &first, &last) == 2)
            total += static_cast<double>(last - first);
    }
    return total;
}

// The six texts, and the mapped bytes just before and after they were read.
struct Reading {
    std::string texts[6];
    double mappedBefore = 0;
    double mappedAfter = 0;
};

Reading Read()
{
    Reading reading;
    reading.mappedBefore = MappedBytes();
    const MemoryInfo memory(SysInfoSources::Platform());
    reading.mappedAfter = MappedBytes();
    const std::string texts[6] = {memory.GetTotalPhysical(), memory.GetAvailablePhysical(),
                                  memory.GetTotalPageFile(), memory.GetAvailablePageFile(),
                                  memory.GetTotalVirtual(),  memory.GetAvailableVirtual()};
    for (int i = 0; i < 6; ++i)
        reading.texts[i] = texts[i];
    return reading;
}

void WriteReading(int fd)
{
    const Reading reading = Read();
    std::ostringstream out;
    out.precision(17);
    for (const std::string& text : reading.texts)
        out << text << "\n";
    out << reading.mappedBefore << "\n" << reading.mappedAfter << "\n";
    const std::string text = out.str();
    if (write(fd, text.data(), text.size()) < 0)
        _exit(2);
}

Reading Parse(const std::string& output)
{
    Reading reading;
    std::istringstream in(output);
    for (std::string& text : reading.texts)
        std::getline(in, text);
    in >> reading.mappedBefore >> reading.mappedAfter;
    return reading;
}

// Total and available virtual texts against a space of top bytes.
void ExpectVirtual(const Reading& reading, double top)
{
    double total = 0, available = 0, tolerance = 0, availableTolerance = 0;
    ASSERT_TRUE(ParseSize(reading.texts[4], total, tolerance)) << reading.texts[4];
    ASSERT_TRUE(ParseSize(reading.texts[5], available, availableTolerance)) << reading.texts[5];
    EXPECT_NEAR(top + 655360, total, tolerance) << reading.texts[4];
    EXPECT_GE(available, top - reading.mappedAfter + 655360 - availableTolerance) << reading.texts[5];
    EXPECT_LE(available, top - reading.mappedBefore + 655360 + availableTolerance) << reading.texts[5];
}

TEST(RealMemory, TextsMatchProcMeminfoAndTheAddressSpace)
{
    const double top = UnrandomisedStackEnd();
    if (top == 0)
        GTEST_SKIP() << "setarch -R cannot start a process without address randomisation here";
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        GTEST_SKIP() << "an address-space limit is set; its own test covers it";
    // Memory in use changes all the time: each figure lies between the kernel's just before and just
    // after the probe read it. A reading that does not (the use went up and back down meanwhile) is taken
    // again; a wrong figure misses every time.
    const char* const keys[] = {"SwapTotal", "SwapFree", "MemAvailable"};
    const int texts[] = {2, 3, 1};
    Reading reading;
    std::string missed;
    for (int attempt = 0; attempt < 3; ++attempt) {
        double before[3], after[3];
        for (int i = 0; i < 3; ++i)
            before[i] = MeminfoBytes(keys[i]);
        reading = Read();
        for (int i = 0; i < 3; ++i)
            after[i] = MeminfoBytes(keys[i]);
        missed.clear();
        for (int i = 0; i < 3; ++i) {
            if (!SizeBetween(reading.texts[texts[i]], before[i] + 655360, after[i] + 655360))
                missed += reading.texts[texts[i]] + " for " + keys[i] + " " + std::to_string(before[i]) + " then " +
                          std::to_string(after[i]) + " bytes and 640 KB\n";
        }
        if (missed.empty())
            break;
    }
    EXPECT_EQ("", missed);
    std::cout << "virtual " << reading.texts[4] << ", available " << reading.texts[5] << "; stack ends at " << top
              << "\n";
    ExpectVirtual(reading, top);
}

// A processor that reports more virtual address bits than the kernel uses (57 bits, 4-level
// paging) leaves the process's space as it is.
TEST(RealMemory, ProcessorAddressSizeIsNotTheProcessSpace)
{
    const double top = UnrandomisedStackEnd();
    if (top == 0)
        GTEST_SKIP() << "setarch -R cannot start a process without address randomisation here";
    if (geteuid() != 0)
        GTEST_SKIP() << "replacing /proc/cpuinfo in a mount namespace needs root";
    int code = 0;
    const std::string output = InChild(
        [](int fd) {
            char path[] = "/tmp/sysinfo-cpuinfo-XXXXXX";
            const int file = mkstemp(path);
            const char text[] = "processor\t: 0\naddress sizes\t: 52 bits physical, 57 bits virtual\n\n";
            const bool written = file >= 0 && write(file, text, sizeof text - 1) == sizeof text - 1;
            const bool bound = written && unshare(CLONE_NEWNS) == 0 &&
                               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                               mount(path, "/proc/cpuinfo", nullptr, MS_BIND, nullptr) == 0;
            unlink(path);
            if (!bound)
                _exit(77);
            WriteReading(fd);
        },
        code);
    if (code == 77)
        GTEST_SKIP() << "cannot bind a file over /proc/cpuinfo in a private mount namespace";
    ASSERT_EQ(0, code);
    ExpectVirtual(Parse(output), top);
}

// RLIMIT_AS caps the space: a limit a few gigabytes above what the process maps now.
TEST(RealMemory, AddressSpaceLimit)
{
    int code = 0;
    const double gigabyte = 1024.0 * 1024 * 1024;
    const double limit = (std::floor(MappedBytes() / gigabyte) + 4) * gigabyte;
    const std::string output = InChild(
        [limit](int fd) {
            const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            if (setrlimit(RLIMIT_AS, &cap) != 0)
                _exit(77);
            WriteReading(fd);
        },
        code);
    if (code == 77)
        GTEST_SKIP() << "cannot set an address-space limit";
    ASSERT_EQ(0, code);
    const Reading reading = Parse(output);
    std::cout << "limit " << limit << ": virtual " << reading.texts[4] << ", available " << reading.texts[5] << "\n";
    ExpectVirtual(reading, limit);
}

}  // namespace
