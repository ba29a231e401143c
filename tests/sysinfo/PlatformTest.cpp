#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "CpuInfo.h"
#include "MemoryInfo.h"
#include "SysInfo.h"
#include "ToolOutput.h"

namespace {

// One aggregate on the real sources, built as the report builds it.
class RealMachine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { info = new SysInfo(true, 3, 2, 0, SysInfoSources::Platform()); }
    static void TearDownTestSuite()
    {
        delete info;
        info = nullptr;
    }
    static SysInfo* info;
};

SysInfo* RealMachine::info = nullptr;

TEST_F(RealMachine, ProcessorVendorAndSignatureMatchProcCpuinfo)
{
    const std::string vendor = CpuinfoField("vendor_id");
    if (vendor.empty())
        GTEST_SKIP() << "no vendor_id in /proc/cpuinfo (not an x86 processor)";
    EXPECT_EQ(vendor, info->GetCpuVendor());
    const int family = std::atoi(CpuinfoField("cpu family").c_str());
    const int model = std::atoi(CpuinfoField("model").c_str());
    const int stepping = std::atoi(CpuinfoField("stepping").c_str());
    EXPECT_EQ(family, info->GetCpuFamily());
    EXPECT_EQ(model, info->GetCpuModel());
    EXPECT_EQ(stepping, info->GetCpuStepping());
    const bool mmx = (" " + CpuinfoField("flags") + " ").find(" mmx ") != std::string::npos;
    EXPECT_EQ(mmx, info->HasCpuFeature(0x800000));
}

// The brand string as the processor gives it to this test's own CPUID instructions; empty where
// there is no CPUID or no brand string. (The kernel's "model name" may be its own reading made at
// boot, which a hypervisor can answer differently.)
std::string OwnBrandString()
{
#if defined(__x86_64__)
    unsigned regs[4] = {};
    asm volatile("cpuid" : "=a"(regs[0]), "=b"(regs[1]), "=c"(regs[2]), "=d"(regs[3]) : "a"(0x80000000u), "c"(0u));
    if (regs[0] < 0x80000004u)
        return std::string();
    char brand[49] = {};
    for (unsigned i = 0; i < 3; ++i) {
        asm volatile("cpuid"
                     : "=a"(regs[0]), "=b"(regs[1]), "=c"(regs[2]), "=d"(regs[3])
                     : "a"(0x80000002u + i), "c"(0u));
        std::memcpy(brand + 16 * i, regs, sizeof regs);
    }
    return brand;
#else
    return std::string();
#endif
}

TEST_F(RealMachine, ProcessorNameMatchesCpuid)
{
    const std::string brand = OwnBrandString();
    std::cout << "probe name \"" << info->GetCpuType() << "\", CPUID \"" << brand << "\", kernel's record \""
              << CpuinfoField("model name") << "\"\n";
    if (brand.empty())
        GTEST_SKIP() << "no CPUID brand string on this processor: no independent reading of the name";
    EXPECT_EQ(brand, info->GetCpuType());
}

// Processors online, whatever CPU affinity the test runs with (nproc follows the affinity mask).
TEST_F(RealMachine, ProcessorCountMatchesGetconf)
{
    const std::string count = Trimmed(ToolOutput({"getconf", "_NPROCESSORS_ONLN"}));
    ASSERT_FALSE(count.empty());
    EXPECT_EQ(count, info->GetNumberOfProcessorsText());
    int32_t out = 0;
    EXPECT_EQ(std::atoi(count.c_str()), info->GetNumberOfProcessors(out));
}

// The time-stamp counter as this test's own instruction reads it; 0 without one.
uint64_t TimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
}

// The speed the probe measures is the rate of the time-stamp counter: the test reads that counter and the
// monotonic clock itself just before and just after the probe's measurement, which lies within.
// (A recorded nominal speed is no measure: cpuinfo_max_freq is the boost clock on some machines.)
TEST(RealProcessor, MeasuredSpeedIsTheRateOfTheTimeStampCounter)
{
    // Only a processor with a time-stamp counter is measured.
    if ((" " + CpuinfoField("flags") + " ").find(" tsc ") == std::string::npos) {
        const CpuInfo cpu(true, SysInfoSources::Platform());
        EXPECT_EQ("0", cpu.GetSpeedText()) << "processor without a time-stamp counter";
        return;
    }
    // The probe's interval is 100 ms: its thread waiting for a processor between its readings of clock
    // and counter can move its result by a few per cent on a busy machine. A measurement that strays
    // further is taken again; a wrong one strays every time.
    double rate = 0;
    int32_t measured = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        const uint64_t startCount = TimeStampCounter();
        const CpuInfo cpu(true, SysInfoSources::Platform());
        const uint64_t endCount = TimeStampCounter();
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        rate = static_cast<double>(endCount - startCount) / elapsed.count();
        cpu.GetSpeed(measured);
        std::cout << "measured " << cpu.GetSpeedText() << ", counter rate " << rate << " MHz, kernel's record \""
                  << CpuinfoField("cpu MHz") << "\" MHz\n";
        if (std::fabs(rate - measured) <= rate * 0.10)
            break;
    }
    EXPECT_NEAR(rate, measured, rate * 0.10);
}

TEST_F(RealMachine, TotalMemoryMatchesProcMeminfo)
{
    // Memory can be added or ballooned away while the test runs: the probe's reading lies between the
    // kernel's just before and just after it.
    const double before = MeminfoBytes("MemTotal");
    const MemoryInfo memory(SysInfoSources::Platform());
    const double after = MeminfoBytes("MemTotal");
    ASSERT_GT(before, 0);
    EXPECT_TRUE(SizeBetween(memory.GetTotalPhysical(), before + 655360, after + 655360))
        << memory.GetTotalPhysical() << " for " << before << " and " << after << " bytes and 640 KB";
}

TEST_F(RealMachine, RootFileSystemMatchesDf)
{
    const std::string df = ToolOutput({"df", "-B1", "--output=fstype,size", "/"});
    std::istringstream lines(df);
    std::string header, type;
    double size = 0;
    ASSERT_TRUE(std::getline(lines, header) && (lines >> type >> size)) << df;
    const DriveStats* root = nullptr;
    for (const DriveStats& d : info->GetDrives()) {
        if (d.GetRoot() == "/")
            root = &d;
    }
    if (!root) {
        EXPECT_TRUE(type == "overlay" || type == "tmpfs" || type == "rootfs" || type == "zfs")
            << "root of type " << type << " not listed:\n" << info->GetDrivesText();
        GTEST_SKIP() << "the root file system is not a drive (" << type << ")";
    }
    EXPECT_EQ(type, root->GetFileSystem());
    double bytes = 0, tolerance = 0;
    ASSERT_TRUE(ParseSize(root->GetTotalSize(), bytes, tolerance)) << root->GetTotalSize();
    EXPECT_NEAR(size, bytes, tolerance);
    EXPECT_NE(std::string::npos, info->GetDrivesText().find(" / - Fixed drive, " + type + ", Total Size: "))
        << info->GetDrivesText();
}

TEST_F(RealMachine, HostNameAndAddressMatchHostnameAndGetent)
{
    const std::string host = Trimmed(ToolOutput({"hostname"}));
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(host, info->GetComputerName());
    const std::string entries = ToolOutput({"getent", "ahostsv4", host});
    std::string last;
    std::istringstream lines(entries);
    std::string address, kind;
    while (lines >> address) {
        std::string rest;
        std::getline(lines, rest);
        if (Trimmed(rest).compare(0, 6, "STREAM") == 0)
            last = address;
    }
    if (last.empty()) {
        EXPECT_EQ("Unknown", info->GetIPAddress());
        EXPECT_EQ("Unknown", info->GetHostName());
        return;
    }
    EXPECT_EQ(last, info->GetIPAddress());
    EXPECT_EQ(host, info->GetHostName());
}

TEST_F(RealMachine, UserNameMatchesId)
{
    EXPECT_EQ(Trimmed(ToolOutput({"id", "-un"})), info->GetUserName());
}

// The largest UDP payload the kernel takes for one datagram to a loopback address; 0 when it sends none
// there (a network namespace whose loopback is down).
size_t LargestLoopbackDatagram()
{
    const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Room in the send buffer for the largest candidate, so that only the size limit refuses one.
    const int room = 1 << 18;
    size_t accepted = 0;
    if (receiver >= 0 && sender >= 0 && bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        setsockopt(sender, SOL_SOCKET, SO_SNDBUF, &room, sizeof room) == 0) {
        std::vector<char> payload(1 << 17);
        char drain[1];
        // Between a size that went and one refused as too long.
        size_t refused = payload.size();
        bool failed = false;
        while (!failed && refused - accepted > 1) {
            const size_t size = accepted == 0 ? 1 : (accepted + refused) / 2;
            if (sendto(sender, payload.data(), size, 0, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
                static_cast<ssize_t>(size)) {
                accepted = size;
                while (recv(receiver, drain, sizeof drain, MSG_DONTWAIT) >= 0) {
                }
            } else if (errno == EMSGSIZE && accepted > 0) {
                refused = size;
            } else {
                failed = true;
                accepted = 0;
            }
        }
    }
    if (receiver >= 0)
        close(receiver);
    if (sender >= 0)
        close(sender);
    return accepted;
}

TEST_F(RealMachine, SocketLibraryFacts)
{
    EXPECT_EQ("2.0", info->GetSocketVersion());
    EXPECT_EQ("2.0", info->GetSocketHighestVersion());
    EXPECT_EQ("Running", info->GetSocketSystemStatus());
    const std::string glibc = Trimmed(ToolOutput({"getconf", "GNU_LIBC_VERSION"}));
    ASSERT_EQ(0u, glibc.find("glibc "));
    EXPECT_EQ("Linux sockets (" + glibc + ")", info->GetSocketDescription());
    EXPECT_EQ(Trimmed(ToolOutput({"sh", "-c", "ulimit -n"})), info->GetMaxSockets());
}

TEST_F(RealMachine, MaxUdpDatagramIsTheLargestTheKernelSends)
{
    const size_t largest = LargestLoopbackDatagram();
    if (largest == 0)
        GTEST_SKIP() << "no datagram can be sent to the loopback address here (is the loopback interface down?)";
    EXPECT_EQ(std::to_string(largest), info->GetMaxUdpDatagram());
}

TEST_F(RealMachine, OperatingSystemMatchesOsReleaseAndUname)
{
    const std::string pretty = Trimmed(ToolOutput({"sh", "-c", ". /etc/os-release && printf %s \"$PRETTY_NAME\""}));
    const std::string name = Trimmed(ToolOutput({"sh", "-c", ". /etc/os-release && printf %s \"$NAME\""}));
    const std::string kernel = Trimmed(ToolOutput({"uname", "-sr"}));
    ASSERT_FALSE(kernel.empty());
    EXPECT_EQ(pretty.empty() ? kernel : pretty + ", " + kernel, info->GetOSDescription());
    if (!name.empty()) {
        EXPECT_EQ(name, info->GetOSName());
    }
    const std::string release = Trimmed(ToolOutput({"uname", "-r"}));
    unsigned major = 0, minor = 0, patch = 0;
    std::sscanf(release.c_str(), "%u.%u.%u", &major, &minor, &patch);
    char version[32];
    std::snprintf(version, sizeof version, "%u.%02u", major, minor);
    EXPECT_EQ(version, info->GetOSVersionText());
    EXPECT_EQ(std::to_string(patch), info->GetOSBuildText());
    EXPECT_EQ("", info->GetOSServicePackText());
}

// Generated locales of other character sets are read in RealLocaleTest.
TEST_F(RealMachine, LocaleCodePageMatchesLocaleCharmap)
{
    const std::string charmap = Trimmed(ToolOutput({"locale", "charmap"}));
    const struct {
        const char* charmap;
        int page;
    } known[] = {{"UTF-8", 65001}, {"ANSI_X3.4-1968", 20127}, {"ISO-8859-1", 28591}, {"ISO-8859-15", 28605}};
    bool found = false;
    for (const auto& k : known) {
        if (charmap == k.charmap) {
            found = true;
            EXPECT_EQ(k.page, info->GetAnsiCodePage()) << charmap;
            EXPECT_EQ(k.page, info->GetOemCodePage()) << charmap;
        }
    }
    if (!found)
        std::cout << "code page of the character set \"" << charmap << "\" not checked here\n";
    const std::string zone = Trimmed(ToolOutput({"date", "+%Z"}));
    std::cout << "time zone \"" << info->GetTimeZoneName() << "\", date says \"" << zone << "\"\n";
    EXPECT_FALSE(info->GetTimeZoneName().empty());
}

TEST_F(RealMachine, RefreshAndASecondAggregate)
{
    const std::string os = info->GetOSDescription();
    info->Refresh(false, 3, 2, 0);
    EXPECT_EQ(os, info->GetOSDescription());
    const SysInfo second(false, 3, 2, 0, SysInfoSources::Platform());
    EXPECT_EQ(info->GetCpuType(), second.GetCpuType());
    EXPECT_EQ(info->GetDrivesText().empty(), second.GetDrivesText().empty());
    EXPECT_EQ("0", second.GetCpuSpeedText());
}

}  // namespace
