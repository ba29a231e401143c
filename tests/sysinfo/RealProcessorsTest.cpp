/*
 * Checks the processor probe against a table of CPUID leaves, one processor to a line. The fixture
 * loads the table before each test. The tests then put one processor's leaves at a time into a new
 * FakeMachine, build a CpuInfo on it, and compare its answers with the table or with values worked
 * out again from the raw leaves. A table that does not load stops the test before its body runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CpuInfo.h"
#include "FakeMachine.h"

// The CPUID leaves of real processors with the family, model and stepping their makers give them, run
// through the probe on an otherwise fake machine.
namespace {

struct Processor {
    std::string label;
    std::string vendor;
    int family = 0;
    int model = 0;
    int stepping = 0;
    std::map<uint32_t, FakeCpuidSource::Leaf> leaves;
};

// An empty field between two separators is kept, but one after the last separator is not: "a;b;"
// gives two parts, and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// std::stoul throws when the text does not begin with a hexadecimal number, so such a field ends
// the load with an exception, not an ASSERT message.
uint32_t Hex(const std::string& text)
{
    return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

// Fails the calling test when the file is missing or a line does not parse.
void Load(std::vector<Processor>& processors)
{
    std::ifstream file(REAL_PROCESSORS_TSV);
    ASSERT_TRUE(file) << "missing " << REAL_PROCESSORS_TSV;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(6u, fields.size()) << line;
        Processor p;
        p.label = fields[0];
        p.vendor = fields[1];
        p.family = std::stoi(fields[2]);
        p.model = std::stoi(fields[3]);
        p.stepping = std::stoi(fields[4]);
        for (const std::string& leaf : Split(fields[5], ';')) {
            const size_t colon = leaf.find(':');
            ASSERT_NE(std::string::npos, colon) << p.label;
            const std::vector<std::string> regs = Split(leaf.substr(colon + 1), ',');
            ASSERT_EQ(4u, regs.size()) << p.label;
            // A leaf is written as its number, a colon and four register values, all hexadecimal.
            // A number repeated in one row keeps its last values.
            p.leaves[Hex(leaf.substr(0, colon))] = {Hex(regs[0]), Hex(regs[1]), Hex(regs[2]), Hex(regs[3])};
        }
        // NameFeaturesAndSpeed reads leaf 1 with at(), which throws when it is absent, so a row
        // without it is refused here.
        ASSERT_EQ(1u, p.leaves.count(1)) << p.label;
        processors.push_back(p);
    }
    // The exact count catches a shortened table; adding or removing a row means changing this
    // number.
    ASSERT_EQ(475u, processors.size());
}

class RealProcessors : public ::testing::Test {
protected:
    // A failed ASSERT in Load only returns from Load, but googletest skips the test body once
    // SetUp has recorded a fatal failure, so no test runs on a partial list.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Load(processors)); }

    static uint32_t HighestExtendedLeaf(const Processor& p)
    {
        const auto found = p.leaves.find(0x80000000u);
        // The 0 is below every extended leaf number, so a processor without leaf 0x80000000 fails
        // both range checks in NameFeaturesAndSpeed.
        return found == p.leaves.end() ? 0 : found->second.eax;
    }

    std::vector<Processor> processors;
};

TEST_F(RealProcessors, FamilyModelAndSteppingAreTheMakers)
{
    int wrong = 0;
    for (const Processor& p : processors) {
        FakeMachine machine;
        // CPUID answers exactly the processor's leaves (zeros for any other).
        machine.cpuid.leaves = p.leaves;
        const CpuInfo cpu(false, machine.Sources());
        const bool right = p.family == cpu.GetFamily() && p.model == cpu.GetModel();
        if (!right)
            ++wrong;
        EXPECT_TRUE(right) << p.label << ": family " << cpu.GetFamily() << " model " << cpu.GetModel()
                           << ", the maker's " << p.family << " " << p.model;
        EXPECT_EQ(p.stepping, cpu.GetStepping()) << p.label;
        EXPECT_EQ(p.vendor, cpu.GetCpuStats().GetVendor()) << p.label;
    }
    EXPECT_EQ(0, wrong) << "processors with another family or model than their maker's";
}

// The few processors without a brand string are named by the table of the Intel designs of their day.
const std::map<std::string, std::string> kNamesWithoutBrandString = {
    {"amd/k5/amd-k5-pr75", ""},
    {"amd/k5/amd-k5-pr100", ""},
    {"intel/ia-32/p6/intel-pentium-ii-dixon", "Intel Celeron(TM) processor, model 6 with MMX"},
    {"intel/ia-32/p6/intel-pentium-iii-katmai", "Intel Pentium(R) III processor with MMX"},
    {"intel/ia-32/p6/intel-pentium-iii-katmai-dual", "Intel Pentium(R) III processor with MMX"},
    {"intel/ia-32/p6/intel-pentium-iii-coppermine", "Intel Pentium(R) III Coppermine processor with MMX"},
    {"intel/ia-32/p6/intel-celeron-coppermine", "Intel Pentium(R) III Coppermine processor with MMX"},
};

TEST_F(RealProcessors, NameFeaturesAndSpeed)
{
    size_t withoutBrand = 0;
    for (const Processor& p : processors) {
        FakeMachine machine;
        // CPUID answers exactly the processor's leaves (zeros for any other).
        machine.cpuid.leaves = p.leaves;
        const CpuInfo cpu(true, machine.Sources());
        const CpuStats stats = cpu.GetCpuStats();
        const uint32_t highestExtended = HighestExtendedLeaf(p);

        if (highestExtended >= 0x80000004u) {
            // Three leaves of 16 bytes fill 48, and the 49th stays zero to end the string. With i
            // = 2, leaf 0x80000004 fills bytes 32 to 47.
            char brand[49] = {};
            for (uint32_t i = 0; i < 3; ++i) {
                const FakeCpuidSource::Leaf& leaf = p.leaves.at(0x80000002u + i);
                const uint32_t regs[4] = {leaf.eax, leaf.ebx, leaf.ecx, leaf.edx};
                std::memcpy(brand + 16 * i, regs, sizeof regs);
            }
            // The expected string ends at the first zero byte and keeps leading spaces, so the
            // probe has to keep them too.
            EXPECT_EQ(std::string(brand), cpu.GetCpuType()) << p.label;
        } else {
            ++withoutBrand;
            const auto name = kNamesWithoutBrandString.find(p.label);
            ASSERT_NE(kNamesWithoutBrandString.end(), name) << p.label << " has no brand string";
            EXPECT_EQ(name->second, cpu.GetCpuType()) << p.label;
        }

        const uint32_t features = p.leaves.at(1).edx;
        // When the extended leaves stop below 0x80000001, none of the 32 extended features may be
        // reported.
        const uint32_t extended = highestExtended >= 0x80000001u ? p.leaves.at(0x80000001u).edx : 0;
        for (uint32_t bit = 0; bit < 32; ++bit) {
            EXPECT_EQ(((features >> bit) & 1) != 0, stats.HasFeature(1u << bit)) << p.label << " bit " << bit;
            EXPECT_EQ(((extended >> bit) & 1) != 0, stats.HasExtendedFeature(1u << bit))
                << p.label << " extended bit " << bit;
        }

        // The fake counters run at 800 MHz; a processor without a time-stamp counter is not measured.
        const bool timeStampCounter = (features & 0x10) != 0;
        EXPECT_EQ(timeStampCounter ? "800 MHz" : "0", cpu.GetSpeedText()) << p.label;
        // Measuring the speed leaves a priority change on the fake, so an empty list shows that no
        // measurement was tried.
        EXPECT_EQ(timeStampCounter, !machine.processor.priorityChanges.empty()) << p.label;
    }
    // As long as labels do not repeat, equal counts mean that every name in the map still has its
    // row.
    EXPECT_EQ(kNamesWithoutBrandString.size(), withoutBrand);
}

}  // namespace
