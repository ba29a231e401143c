#include <gtest/gtest.h>

#include "FakeMachine.h"
#include "FormatByteSize.h"
#include "MemoryInfo.h"

namespace {

TEST(FormatByteSize, UnitsDecimalsAndRounding)
{
    const struct {
        uint64_t bytes;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 2, "0.00 bytes"},
        {0, 0, "0 bytes"},
        {1000, 2, "1000.00 bytes"},
        {1001, 2, "0.98 KB"},
        {1024, 0, "1 KB"},
        {1024000, 2, "1000.00 KB"},
        {1024001, 2, "0.98 MB"},
        {655360, 2, "640.00 KB"},
        {536936448, 0, "512 MB"},
        {269090816, 0, "257 MB"},
        {300655360, 2, "286.73 MB"},
        {2148007936ull, 2, "2.00 GB"},
        {1536ull << 30, 1, "1.5 TB"},
        {1099511627776ull * 999, 0, "999 TB"},
        {1099511627776ull * 5000, 2, "5000.00 TB"},
        {UINT64_MAX, 0, "16777216 TB"},
        {123, 3, "123.000 bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, FormatByteSize(c.bytes, c.decimals)) << c.bytes;
}

struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(FormatByteSize, IgnoresTheGlobalLocale)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ("1000.00 KB", FormatByteSize(1024000, 2));
    std::locale::global(previous);
}

struct MemoryCase {
    uint64_t count;
    const char* total;
    const char* available;
};

TEST(MemoryStatusTexts, EachCountWithTheLowMemoryAddition)
{
    const MemoryCase cases[] = {
        {536281088, "512 MB", "512.06 MB"},
        {268435456, "257 MB", "256.62 MB"},
        {1073741824, "1 GB", "1.00 GB"},
        {300000000, "287 MB", "286.73 MB"},
        {0, "640 KB", "640.00 KB"},
        {2147352576, "2 GB", "2.00 GB"},
        // 32-bit counts wrapped here; 64-bit ones do not.
        {4294967295ull, "4 GB", "4.00 GB"},
        {4294705152ull, "4 GB", "4.00 GB"},
        {8589934592ull, "8 GB", "8.00 GB"},
        {68719476736ull, "64 GB", "64.00 GB"},
        {UINT64_MAX, "16777216 TB", "16777216.00 TB"},
    };
    for (const MemoryCase& c : cases) {
        FakeMachine machine;
        MemoryStatus& s = machine.memory.status;
        s.totalPhys = s.availPhys = s.totalPageFile = s.availPageFile = s.totalVirtual = s.availVirtual = c.count;
        const MemoryInfo memory(machine.Sources());
        SCOPED_TRACE(c.count);
        EXPECT_EQ(c.total, memory.GetTotalPhysical());
        EXPECT_EQ(c.available, memory.GetAvailablePhysical());
        EXPECT_EQ(c.available, memory.GetTotalPageFile());
        EXPECT_EQ(c.available, memory.GetAvailablePageFile());
        EXPECT_EQ(c.available, memory.GetTotalVirtual());
        EXPECT_EQ(c.available, memory.GetAvailableVirtual());
    }
}

TEST(MemoryStatusTexts, EachTextFromItsOwnCount)
{
    FakeMachine machine;
    const MemoryInfo memory(machine.Sources());
    EXPECT_EQ("512 MB", memory.GetTotalPhysical());
    EXPECT_EQ("286.73 MB", memory.GetAvailablePhysical());
    EXPECT_EQ("1.20 GB", memory.GetTotalPageFile());
    EXPECT_EQ("1.00 GB", memory.GetAvailablePageFile());
    EXPECT_EQ("2.00 GB", memory.GetTotalVirtual());
    EXPECT_EQ("1.96 GB", memory.GetAvailableVirtual());
}

TEST(MemoryStatusTexts, RefreshReplacesAndAssignCopies)
{
    FakeMachine machine;
    MemoryInfo memory(machine.Sources());
    machine.memory.status.totalPhys = 1073741824;
    EXPECT_EQ("512 MB", memory.GetTotalPhysical());
    memory.Refresh();
    EXPECT_EQ("1 GB", memory.GetTotalPhysical());
    FakeMachine other;
    const MemoryInfo small(other.Sources());
    memory.Assign(small);
    EXPECT_EQ("512 MB", memory.GetTotalPhysical());
    EXPECT_EQ("1.96 GB", memory.GetAvailableVirtual());
}

}  // namespace
