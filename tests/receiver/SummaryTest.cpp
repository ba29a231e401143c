#include "Summary.h"

#include <gtest/gtest.h>

namespace
{
TEST(Summary, GroupsMemoryIntoBands)
{
    // The report's total adds 640 KB and rounds: 256 MB shows as 257 MB.
    const std::pair<const char*, const char*> cases[] = {
        {"640 KB", "under 256 MB"},   {"255 MB", "under 256 MB"},  {"257 MB", "256 to 511 MB"},
        {"511 MB", "256 to 511 MB"},  {"1023 MB", "512 MB to 1 GB"}, {"1 GB", "512 MB to 1 GB"},
        {"2 GB", "1 to 2 GB"},        {"3.99 GB", "2 to 4 GB"},     {"24 GB", "16 to 32 GB"},
        {"64 GB", "32 to 64 GB"},     {"65 GB", "64 GB or more"},   {"2 TB", "64 GB or more"},
        {"", "(unknown)"},            {"lots", "(unknown)"},        {"12 parsecs", "(unknown)"},
    };
    for (const auto& [mem, band] : cases)
        EXPECT_EQ(Summary::MemoryBand(mem), band) << mem;
}

TEST(Summary, NamesRendererFamiliesCpuVendorsAndSystems)
{
    const std::pair<const char*, const char*> renderers[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Software"},
        {"GDI Generic", "Software"},
        {"GeForce4 MX 440/AGP/SSE2", "NVIDIA"},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA"},
        {"ATI Radeon 9600 XT x86/SSE2", "AMD / ATI"},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", "AMD / ATI"},
        {"Automatic renderer", "Other"},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Intel"},
        {"SVGA3D; build: RELEASE;", "Virtual machine"},
        {"3Dfx/Voodoo3 (tm)/2 TMUs/16 MB SDRAM/ICD (Nov  2 1999)", "3dfx"},
        {"", "No OpenGL"},
    };
    for (const auto& [renderer, family] : renderers)
        EXPECT_EQ(Summary::RendererFamily(renderer), family) << renderer;

    const std::pair<const char*, const char*> cpus[] = {
        {"Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz", "Intel"}, {"AMD Athlon(tm) XP 2000+", "AMD"},
        {"VIA Nehemiah", "VIA"},                               {"Oxide Virtual Turin-like Processor", "Other"},
        {"   ", "(unknown)"},
    };
    for (const auto& [cpu, vendor] : cpus)
        EXPECT_EQ(Summary::CpuVendor(cpu), vendor) << cpu;

    EXPECT_EQ(Summary::SystemName("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-13-amd64"), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(Summary::SystemName("Microsoft Windows XP Professional Service Pack 2 (Build 2600)"),
              "Microsoft Windows XP Professional Service Pack 2");
}

TEST(Summary, ListsTheFirstGroupsOfEachTableAndGathersTheRest)
{
    ReportTally tally;
    tally.total = 6;
    tally.day = {{"2026-01-01", 1}, {"2026-01-02", 2}, {"2026-01-03", 3}};
    tally.version = {{{"1.4.3", 4}, {"1.5", 1}}, 3};
    tally.system = {{{"Linux", 5}, {"Windows", 1}}, 2};
    tally.cpuType = {{{"Intel X", 6}}, 1};
    tally.cpuCount = {{{"2", 1}, {"8", 1}}, 5};
    // The folded groups come in the order of their names.
    tally.cpuVendor = {{"AMD", 1}, {"Intel", 2}, {"VIA", 3}};
    tally.memoryBand = {{"256 to 511 MB", 1}, {"4 to 8 GB", 2}, {"under 256 MB", 3}};
    tally.rendererFamily = {{"Intel", 2}, {"NVIDIA", 2}, {"Software", 2}};
    const Summary summary(tally, 2);
    EXPECT_EQ(summary.total, 6u);
    EXPECT_EQ(summary.perDay, tally.day);
    EXPECT_EQ(summary.perVersion, (Summary::Counts{{"1.4.3", 4}, {"1.5", 1}, {"(1 others)", 1}}));
    EXPECT_EQ(summary.systems, (Summary::Counts{{"Linux", 5}, {"Windows", 1}}));
    EXPECT_EQ(summary.cpuTypes, (Summary::Counts{{"Intel X", 6}}));
    EXPECT_EQ(summary.cpuCounts, (Summary::Counts{{"2", 1}, {"8", 1}, {"(3 others)", 4}}));
    EXPECT_EQ(summary.cpuVendors, (Summary::Counts{{"VIA", 3}, {"Intel", 2}, {"(1 others)", 1}}));
    EXPECT_EQ(summary.memoryBands, (Summary::Counts{{"under 256 MB", 3}, {"256 to 511 MB", 1}, {"(1 others)", 2}}));
    EXPECT_EQ(summary.rendererFamilies, (Summary::Counts{{"Intel", 2}, {"NVIDIA", 2}, {"(1 others)", 2}}));
}
}
