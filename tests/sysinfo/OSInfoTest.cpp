#include <gtest/gtest.h>

#include "FakeMachine.h"
#include "OSInfo.h"

namespace {

struct VersionCase {
    const char* label;
    uint32_t major, minor, build, platformId;
    const char* csd;
    const char* description;
    int32_t code;
    const char* name;
    const char* version;
    const char* buildText;
    const char* servicePack;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << c.label;
}

class WindowsVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(WindowsVersions, DescriptionAndDetails)
{
    const VersionCase& c = GetParam();
    FakeMachine machine;
    machine.version.SetWindows(c.major, c.minor, c.build, c.platformId, c.csd);
    const OSInfo os(machine.Sources());
    EXPECT_EQ(c.description, os.GetDescription());
    EXPECT_EQ(c.code, os.GetOSCode());
    EXPECT_EQ(c.name, os.GetOSName());
    EXPECT_EQ(c.version, os.GetVersionText());
    EXPECT_EQ(c.buildText, os.GetBuildText());
    EXPECT_EQ(c.servicePack, os.GetServicePackText());
}

// -1: no rule sets the code.
INSTANTIATE_TEST_SUITE_P(
    Records, WindowsVersions,
    ::testing::Values(
        VersionCase{"xp_sp1", 5, 1, 2600, 2, "Service Pack 1", "Microsoft Windows XP Service Pack 1 (Build 2600)", 7,
                    "Windows XP", "5.01", "2600", "Service Pack: 1"},
        VersionCase{"xp", 5, 1, 2600, 2, "", "Microsoft Windows XP  (Build 2600)", 7, "Windows XP", "5.01", "2600", ""},
        VersionCase{"nt4_sp6", 4, 0, 1381, 2, "Service Pack 6",
                    "Microsoft Windows NT version 4.0 Service Pack 6 (Build 1381) ", 5, "Windows NT", "4.00", "1381",
                    "Service Pack: 6"},
        VersionCase{"nt4_sp6a", 4, 0, 1381, 2, "Service Pack 6a",
                    "Microsoft Windows NT version 4.0 Service Pack 6a (Build 1381) ", 5, "Windows NT", "4.00", "1381",
                    "Service Pack: 6"},
        VersionCase{"nt351", 3, 51, 1057, 2, "Service Pack 5",
                    "Microsoft Windows NT version 3.51 Service Pack 5 (Build 1057) ", 4, "Windows NT", "3.51", "1057",
                    "Service Pack: 5"},
        VersionCase{"nt310", 3, 10, 528, 2, "", "Microsoft Windows NT version 3.10  (Build 528) ", -1, "Windows NT",
                    "3.10", "528", ""},
        VersionCase{"w2000_sp4", 5, 0, 2195, 2, "Service Pack 4", "Microsoft Windows 2000 Service Pack 4 (Build 2195)",
                    6, "Windows 2000", "5.00", "2195", "Service Pack: 4"},
        VersionCase{"v52", 5, 2, 3790, 2, "Service Pack 2", "Service Pack 2 (Build 3790)", -1, "Windows XP", "5.02",
                    "3790", "Service Pack: 2"},
        VersionCase{"v60", 6, 0, 6002, 2, "Service Pack 2", "Microsoft Windows Vista Service Pack 2 (Build 6002)", -1, "", "6.00", "6002",
                    "Service Pack: 2"},
        VersionCase{"w98se", 4, 10, 0x040A08AE, 1, " A", "Microsoft Windows 98 SE ", 1, "Windows 98 Second Edition",
                    "4.10", "2222", ""},
        VersionCase{"w98", 4, 10, 1998, 1, "", "Microsoft Windows 98 ", 1, "Windows 98", "4.10", "1998", ""},
        VersionCase{"w98sp1", 4, 10, 2000, 1, " ", "Microsoft Windows 98 ", 1, "Windows 98 SP1", "4.10", "2000",
                    "Service Pack: 1"},
        VersionCase{"me", 4, 90, 3000, 1, " ", "Microsoft Windows Me ", 2, "Windows Millenium Edition", "4.90", "3000",
                    ""},
        VersionCase{"w95_osr2", 4, 0, 1111, 1, " C", "Microsoft Windows 95 OSR2 ", 0, "Windows 95 OSR2", "4.00",
                    "1111", "Service Pack: 2"},
        VersionCase{"w95_b", 4, 0, 1111, 1, " B", "Microsoft Windows 95 B ", 0, "Windows 95 OSR2", "4.00", "1111",
                    "Service Pack: 2"},
        VersionCase{"w95_empty_csd", 4, 0, 950, 1, "", "Microsoft Windows 95 ", 0, "Windows 95", "4.00", "950", ""},
        VersionCase{"w95_one_char_csd", 4, 0, 950, 1, "a", "Microsoft Windows 95 ", 0, "Windows 95", "4.00", "950", ""},
        VersionCase{"w95_sp1", 4, 0, 999, 1, " A", "Microsoft Windows 95 A ", 0, "Windows 95 SP1", "4.00", "999",
                    "Service Pack: 1"},
        VersionCase{"w9x_900", 4, 0, 900, 1, "", "Microsoft Windows 95 ", 0, "Windows ??", "4.00", "900", ""},
        VersionCase{"w9x_minor_5", 4, 5, 1200, 1, "", "", -1, "Windows 95 OSR2", "4.05", "1200", "Service Pack: 2"},
        VersionCase{"w9x_major_5", 5, 0, 1200, 1, "", "", -1, "Windows ??", "5.00", "1200", ""},
        VersionCase{"win32s", 3, 1, 0, 0, "", "Microsoft Win32s ", 3, "Windows", "3.10", "", ""},
        VersionCase{"win32s_with_build", 3, 11, 300, 0, "x", "Microsoft Win32s ", 3, "Windows", "3.10", "", ""},
        VersionCase{"ce", 3, 0, 126, 3, "", "", -1, "Windows CE", "3.00", "126", ""},
        VersionCase{"other_platform", 1, 0, 7, 9, "", "", -1, "Unknown OS", "1.00", "7", ""}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.label); });

// NT versions after XP are named by version and build, servers by the extended block's product type.
TEST(OSVersion, NamesOfLaterNtVersions)
{
    const struct {
        uint32_t major, minor, build;
        uint8_t productType;
        const char* csd;
        const char* description;
    } cases[] = {
        {6, 0, 6002, 1, "Service Pack 2", "Microsoft Windows Vista Service Pack 2 (Build 6002)"},
        {6, 1, 7601, 1, "Service Pack 1", "Microsoft Windows 7 Service Pack 1 (Build 7601)"},
        {6, 1, 7600, 0, "", "Microsoft Windows 7  (Build 7600)"},
        {6, 2, 9200, 1, "", "Microsoft Windows 8  (Build 9200)"},
        {6, 3, 9600, 1, "", "Microsoft Windows 8.1  (Build 9600)"},
        {10, 0, 19045, 1, "", "Microsoft Windows 10  (Build 19045)"},
        {10, 0, 21999, 1, "", "Microsoft Windows 10  (Build 21999)"},
        {10, 0, 22000, 1, "", "Microsoft Windows 11  (Build 22000)"},
        {10, 0, 26100, 1, "", "Microsoft Windows 11  (Build 26100)"},
        {6, 0, 6001, 3, "Service Pack 1", "Microsoft Windows Server 2008 Service Pack 1 (Build 6001)"},
        {6, 1, 7601, 2, "Service Pack 1", "Microsoft Windows Server 2008 R2 Service Pack 1 (Build 7601)"},
        {6, 2, 9200, 3, "", "Microsoft Windows Server 2012  (Build 9200)"},
        {6, 3, 9600, 3, "", "Microsoft Windows Server 2012 R2  (Build 9600)"},
        {10, 0, 14393, 3, "", "Microsoft Windows Server 2016  (Build 14393)"},
        {10, 0, 17763, 3, "", "Microsoft Windows Server 2019  (Build 17763)"},
        {10, 0, 20348, 2, "", "Microsoft Windows Server 2022  (Build 20348)"},
        {10, 0, 26100, 3, "", "Microsoft Windows Server 2025  (Build 26100)"},
        {6, 4, 9800, 1, "", "Microsoft Windows NT 6.4  (Build 9800)"},
        {11, 0, 30000, 1, "", "Microsoft Windows NT 11.0  (Build 30000)"},
    };
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.version.SetWindows(c.major, c.minor, c.build, 2, c.csd);
        machine.version.block.productType = c.productType;
        const OSInfo os(machine.Sources());
        EXPECT_EQ(c.description, os.GetDescription()) << c.major << "." << c.minor << " build " << c.build;
        EXPECT_EQ(-1, os.GetOSCode()) << c.description;
    }
}

TEST(OSVersion, PlainBlockNamesAServerAsTheDesktopSystem)
{
    // Without the extended block there is no product type to tell a server by.
    FakeMachine machine;
    machine.version.SetWindows(6, 1, 7601, 2, "Service Pack 1");
    machine.version.block.productType = 3;
    machine.version.extendedQueryWorks = false;
    const OSInfo os(machine.Sources());
    EXPECT_EQ("Microsoft Windows 7 Service Pack 1 (Build 7601)", os.GetDescription());
}

TEST(OSVersion, ExtendedQueryFailingFallsBackToThePlainBlock)
{
    FakeMachine machine;
    machine.version.extendedQueryWorks = false;
    const OSInfo os(machine.Sources());
    EXPECT_EQ("Microsoft Windows XP Service Pack 1 (Build 2600)", os.GetDescription());
    EXPECT_EQ((std::vector<uint32_t>{156, 148, 148}), machine.version.queriedSizes);
}

TEST(OSVersion, BothQueriesFailingLeaveEverythingEmpty)
{
    FakeMachine machine;
    machine.version.extendedQueryWorks = false;
    machine.version.plainQueryWorks = false;
    const OSInfo os(machine.Sources());
    EXPECT_EQ("", os.GetDescription());
    EXPECT_EQ(-1, os.GetOSCode());
    EXPECT_EQ("", os.GetOSName());
    EXPECT_EQ("", os.GetVersionText());
    EXPECT_EQ("", os.GetBuildText());
    EXPECT_EQ("", os.GetServicePackText());
    EXPECT_EQ((std::vector<uint32_t>{156, 148}), machine.version.queriedSizes);
}

TEST(OSVersion, DetailedQueryFailingKeepsTheDescription)
{
    FakeMachine machine;
    machine.version.kernelModule = false;
    const OSInfo os(machine.Sources());
    EXPECT_EQ("Microsoft Windows XP Service Pack 1 (Build 2600)", os.GetDescription());
    EXPECT_EQ(7, os.GetOSCode());
    EXPECT_EQ("Failed in call to GetOSVersion", os.GetOSName());
    EXPECT_EQ("unknown", os.GetVersionText());
    EXPECT_EQ("unknown", os.GetBuildText());
    EXPECT_EQ("unknown", os.GetServicePackText());
}

TEST(OSVersion, WithoutTheExtendedQueryTheVersionWordDecides)
{
    FakeMachine machine;
    machine.version.getVersionExExists = false;
    machine.version.versionWord = 0x0A280105;
    const OSInfo os(machine.Sources());
    EXPECT_EQ("Windows XP", os.GetOSName());
    EXPECT_EQ("5.01", os.GetVersionText());
    EXPECT_EQ("", os.GetBuildText());
    EXPECT_EQ("", os.GetServicePackText());
}

TEST(OSVersion, ServicePackNumbers)
{
    const struct {
        const char* text;
        uint16_t number;
    } cases[] = {{"", 0},
                 {"Service Pack 6a", 6},
                 {"Service Pack 1", 1},
                 {"no digits", 0},
                 {"SP12 beta 3", 12},
                 {"Service Pack 65537", 1},
                 {"Service Pack 99999999999999999999", 0xFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(c.number, OSInfo::ParseServicePackNumber(c.text)) << c.text;
    EXPECT_EQ(0, OSInfo::ParseServicePackNumber(nullptr));
}

TEST(OSVersion, ServicePackTextLongerThanTheRecordIsCut)
{
    FakeMachine machine;
    machine.version.SetWindows(5, 1, 2600, 2, std::string(300, 'x') + "7");
    const OSInfo os(machine.Sources());
    EXPECT_EQ("", os.GetServicePackText());
    EXPECT_EQ("Windows XP", os.GetOSName());
}

TEST(OSVersion, ClassificationBoundaries)
{
    OSVersionRecord r;
    r.platformClass = 3;
    r.majorVersion = 4;
    r.buildNumber = 1080;
    EXPECT_TRUE(OSInfo::IsWindows95SP1(r));
    EXPECT_FALSE(OSInfo::IsWindows95OSR2(r));
    r.buildNumber = 1081;
    EXPECT_TRUE(OSInfo::IsWindows95OSR2(r));
    r.minorVersion = 10;
    r.buildNumber = 2182;
    EXPECT_TRUE(OSInfo::IsWindows98SP1(r));
    EXPECT_FALSE(OSInfo::IsWindows98SE(r));
    r.buildNumber = 2183;
    EXPECT_TRUE(OSInfo::IsWindows98SE(r));
    r.platformClass = 4;
    EXPECT_FALSE(OSInfo::IsWindows98SE(r));
    EXPECT_TRUE(OSInfo::IsWindowsNT(r));
    r.majorVersion = 5;
    r.minorVersion = 0;
    EXPECT_TRUE(OSInfo::IsWindows2000(r));
    EXPECT_FALSE(OSInfo::IsWindowsXP(r));
}

TEST(OSVersion, PosixDescription)
{
    FakeMachine machine;
    machine.version.posix = true;
    machine.version.posixVersion = {"Debian GNU/Linux 12 (bookworm)", "Debian GNU/Linux", "Linux", "6.1.0-18-amd64"};
    const OSInfo os(machine.Sources());
    EXPECT_EQ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64", os.GetDescription());
    EXPECT_EQ("Debian GNU/Linux", os.GetOSName());
    EXPECT_EQ("6.01", os.GetVersionText());
    EXPECT_EQ("0", os.GetBuildText());
    EXPECT_EQ("", os.GetServicePackText());
    EXPECT_EQ(-1, os.GetOSCode());
}

TEST(OSVersion, PosixWithoutOsRelease)
{
    FakeMachine machine;
    machine.version.posix = true;
    machine.version.posixVersion = {"", "", "FreeBSD", "14.1-RELEASE"};
    const OSInfo os(machine.Sources());
    EXPECT_EQ("FreeBSD 14.1-RELEASE", os.GetDescription());
    EXPECT_EQ("FreeBSD", os.GetOSName());
    EXPECT_EQ("14.01", os.GetVersionText());
    EXPECT_EQ("0", os.GetBuildText());
}

TEST(OSVersion, PosixOddReleaseAndFailure)
{
    FakeMachine machine;
    machine.version.posix = true;
    machine.version.posixVersion = {"X", "Y", "Linux", "weird"};
    const OSInfo odd(machine.Sources());
    EXPECT_EQ("X, Linux weird", odd.GetDescription());
    EXPECT_EQ("0.00", odd.GetVersionText());
    machine.version.posixWorks = false;
    const OSInfo failed(machine.Sources());
    EXPECT_EQ("", failed.GetDescription());
    EXPECT_EQ("Failed in call to GetOSVersion", failed.GetOSName());
    EXPECT_EQ("unknown", failed.GetVersionText());
}

TEST(OSVersion, AssignAndRepeatedRefresh)
{
    FakeMachine xp;
    OSInfo target(xp.Sources());
    FakeMachine nt;
    nt.version.SetWindows(4, 0, 1381, 2, "Service Pack 6");
    const OSInfo source(nt.Sources());
    target.Assign(source);
    EXPECT_EQ(5, target.GetOSCode());
    EXPECT_EQ("Windows NT", target.GetOSName());
    EXPECT_EQ("Microsoft Windows NT version 4.0 Service Pack 6 (Build 1381) ", target.GetDescription());
    EXPECT_EQ("Service Pack: 6", target.GetServicePackText());
    target.Refresh();
    EXPECT_EQ("Microsoft Windows XP Service Pack 1 (Build 2600)", target.GetDescription());
}

}  // namespace
