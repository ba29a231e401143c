/*
 * Checks how CpuInfo identifies a processor, and the CpuStats and RegisterValues records, on a
 * simulated machine. A test sets CPUID leaves on a FakeMachine, builds a CpuInfo from the
 * machine's Sources() and compares the resulting name, vendor, family or cache registers. The
 * leaves have to be set before the CpuInfo is built, because its constructor already does the
 * identification. Naming by table is driven by the IntelCase list; the other tests cover leaf
 * limits, brand strings, a missing CPUID and copying.
 */
#include <gtest/gtest.h>

#include "CpuInfo.h"
#include "FakeMachine.h"

namespace {

// Bit 23 of the feature flags that CPUID leaf 1 returns in EDX. In the table cases that set it,
// the expected name ends in " with MMX".
const uint32_t kMmx = 0x800000;

// Exposes the descriptor scan, which a full identification cannot reach with 0x40 in EAX's low byte.
class ExposedCpuInfo : public CpuInfo {
public:
    using CpuInfo::CpuInfo;
    using CpuInfo::CheckCacheDescriptors;
};

// One simulated processor and the name expected for it. The numbers are raw register values,
// handed to the fake machine unchanged.
struct IntelCase {
    // Also becomes the name of the generated test, so it must be unique and hold just letters,
    // digits and underscores.
    const char* label;
    // Leaf 1 EAX. The three low hex digits are family, model and stepping, so 0x652 is family 6,
    // model 5, stepping 2; the extended fields start at bit 16.
    uint32_t signature;
    uint32_t features;
    // The low byte is the brand index: 0x1F03 in the brand_index_3 case is named as index 3.
    uint32_t leaf1Ebx;
    // Leaf 2's EAX, EBX, ECX and EDX, with one descriptor in each byte except the low byte of EAX,
    // which is a count. An initializer with fewer values leaves the rest zero.
    uint32_t cache[4];
    const char* name;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const IntelCase& c, std::ostream* out)
{
    *out << c.label;
}

class IntelNaming : public ::testing::TestWithParam<IntelCase> {};

TEST_P(IntelNaming, NamesFromTheTables)
{
    const IntelCase& c = GetParam();
    FakeMachine machine;
    machine.cpuid.SetFeatures(c.signature, c.features, c.leaf1Ebx);
    machine.cpuid.SetCacheDescriptors(c.cache[0], c.cache[1], c.cache[2], c.cache[3]);
    const CpuInfo cpu(false, machine.Sources());
    EXPECT_EQ(c.name, cpu.GetCpuType());
    // The case sets no vendor: code 1, that of "GenuineIntel", comes with the fake machine.
    EXPECT_EQ(1, cpu.GetCpuStats().GetVendorCode());
}

// A count of 1 in the low byte of EAX and no descriptors, so the cache has no say in the name.
const uint32_t kOneRun = 0x00000001;

// For 0x652 a descriptor 0x40 gives Celeron, 0x45 gives Xeon and neither gives the plain Pentium
// II. If both kinds occur, 0x40 wins: model5_noL2_wins has 0x44 in the top byte of EBX and 0x40 in
// the low byte of EDX, and is a Celeron. Family 6 models 0, 10 and 11 are named by the brand index
// instead. Family 15 has no name in the table, which leaves the bare MMX suffix or an empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, IntelNaming,
    ::testing::Values(
        IntelCase{"family4_model0", 0x400, 0, 0, {kOneRun}, "Intel486(TM) DX processor"},
        IntelCase{"family4_model1", 0x410, 0, 0, {kOneRun}, "Intel486(TM) DX processor"},
        IntelCase{"family4_model2", 0x420, 0, 0, {kOneRun}, "Intel486(TM) SX processor"},
        IntelCase{"family4_model3", 0x430, 0, 0, {kOneRun}, "IntelDX2(TM) processor"},
        IntelCase{"family4_model4", 0x440, 0, 0, {kOneRun}, "Intel486(TM) processor"},
        IntelCase{"family4_model5", 0x450, 0, 0, {kOneRun}, "IntelSX2(TM) processor"},
        IntelCase{"family4_model6", 0x460, 0, 0, {kOneRun}, "Intel 486 processor"},
        IntelCase{"family4_model7", 0x470, 0, 0, {kOneRun}, "Writeback Enhanced IntelDX2(TM) processor"},
        IntelCase{"family4_model8", 0x480, 0, 0, {kOneRun}, "IntelDX4(TM) processor"},
        IntelCase{"family4_model9", 0x490, 0, 0, {kOneRun}, "Intel 486 processor"},
        IntelCase{"family5", 0x543, 0, 0, {kOneRun}, "Intel Pentium(R) processor"},
        IntelCase{"family5_mmx", 0x543, kMmx, 0, {kOneRun}, "Intel Pentium(R) processor with MMX"},
        IntelCase{"pro", 0x619, 0, 0, {kOneRun}, "Intel Pentium(R) Pro processor"},
        IntelCase{"model3", 0x633, kMmx, 0, {kOneRun}, "Intel Pentium(R) II processor, model 3 with MMX"},
        IntelCase{"model5_plain", 0x652, 0, 0, {0x03020101, 0, 0, 0x0C040843}, "Intel Pentium(R) II processor, model 5"},
        IntelCase{"model5_noL2_ebx_low", 0x652, 0, 0, {kOneRun, 0x00000040, 0, 0}, "Intel Celeron(TM) processor, model 5"},
        IntelCase{"model5_xeon", 0x652, 0, 0, {kOneRun, 0, 0x00450000, 0}, "Intel Pentium(R) II Xeon(TM) processor"},
        IntelCase{"model5_noL2_wins", 0x652, 0, 0, {kOneRun, 0x44000000, 0, 0x40}, "Intel Celeron(TM) processor, model 5"},
        IntelCase{"model6", 0x665, kMmx, 0, {kOneRun}, "Intel Celeron(TM) processor, model 6 with MMX"},
        IntelCase{"model7_plain", 0x673, kMmx, 0, {kOneRun}, "Intel Pentium(R) III processor with MMX"},
        IntelCase{"model7_xeon_edx", 0x673, kMmx, 0, {kOneRun, 0, 0, 0x00000044}, "Intel Pentium(R) III Xeon(TM) processor with MMX"},
        IntelCase{"model7_xeon_no_mmx", 0x673, 0, 0, {kOneRun, 0, 0, 0x44000000}, "Intel Pentium(R) III Xeon(TM) processor"},
        IntelCase{"model7_noL2", 0x673, 0, 0, {kOneRun, 0, 0x4000, 0}, "Intel Celeron(TM) processor, model 5"},
        IntelCase{"coppermine", 0x686, kMmx, 0, {kOneRun}, "Intel Pentium(R) III Coppermine processor with MMX"},
        IntelCase{"coppermine_no_mmx", 0x686, 0, 0, {kOneRun}, "Intel Pentium(R) III Coppermine processor"},
        IntelCase{"brand_index_1", 0x6B1, 0, 0x01, {kOneRun}, "Genuine Intel Celeron(TM) processor"},
        IntelCase{"brand_index_2", 0x6A0, 0, 0x02, {kOneRun}, "Genuine Intel Pentium(R) III processor"},
        IntelCase{"brand_index_3", 0x6B1, kMmx, 0x1F03, {kOneRun}, "Genuine Intel Pentium(R) III Xeon(TM) processor with MMX"},
        IntelCase{"brand_index_5", 0x6B1, 0, 0x05, {kOneRun}, "Unknown Genuine Intel processor"},
        IntelCase{"brand_index_8_model0", 0x600, 0, 0x08, {kOneRun}, "Genuine Intel Pentium(R) 4 processor"},
        // The table reads the four-bit family and model: model 0x18 is named as model 8, 0x1A as 10.
        IntelCase{"extended_model_coppermine", 0x10686, kMmx, 0, {kOneRun}, "Intel Pentium(R) III Coppermine processor with MMX"},
        IntelCase{"extended_model_brand_index", 0x106A0, 0, 0x02, {kOneRun}, "Genuine Intel Pentium(R) III processor"},
        IntelCase{"family15_mmx_only", 0xF29, kMmx, 0x08, {kOneRun}, " with MMX"},
        IntelCase{"family15_plain", 0xF29, 0, 0x08, {kOneRun}, ""}),
    [](const ::testing::TestParamInfo<IntelCase>& info) { return std::string(info.param.label); });

TEST(CpuIdentification, CacheDescriptorScanIgnoresTheCountByteOfTheFirstRegister)
{
    FakeMachine machine;
    const ExposedCpuInfo cpu(false, machine.Sources());
    bool noL2 = false, largeL2 = false;
    // The last argument marks the value as the first register, whose low byte is skipped: 0x40 and
    // 0x45 there set nothing, while the same 0x40 with false sets noL2. The upper bytes are still
    // scanned, so 0x00450000 with true sets largeL2.
    cpu.CheckCacheDescriptors(0x00000040, noL2, largeL2, true);
    cpu.CheckCacheDescriptors(0x00000045, noL2, largeL2, true);
    EXPECT_FALSE(noL2);
    EXPECT_FALSE(largeL2);
    cpu.CheckCacheDescriptors(0x00000040, noL2, largeL2, false);
    EXPECT_TRUE(noL2);
    cpu.CheckCacheDescriptors(0x00450000, noL2, largeL2, true);
    EXPECT_TRUE(largeL2);
    // Flags are only ever set.
    cpu.CheckCacheDescriptors(0, noL2, largeL2, false);
    EXPECT_TRUE(noL2 && largeL2);
}

TEST(CpuIdentification, LeafTwoNeedingSeveralRunsIsDropped)
{
    FakeMachine machine;
    machine.cpuid.SetFeatures(0x673, 0);
    // The low byte 0x02 asks for two runs, so all four registers are discarded. With a count of 1,
    // the 0x44 in EDX would have made this a Xeon, as in the model7_xeon_edx case.
    machine.cpuid.SetCacheDescriptors(0x44444402, 0x44, 0x44, 0x44);
    const CpuInfo cpu(false, machine.Sources());
    EXPECT_EQ("Intel Pentium(R) III processor", cpu.GetCpuType());
    EXPECT_EQ(0u, cpu.GetCpuStats().GetCacheEdx());
}

TEST(CpuIdentification, BrandStringReplacesTheTableNameKeepingLeadingBlanks)
{
    FakeMachine machine;
    // By the table this signature and MMX bit give just " with MMX", as in family15_mmx_only. The
    // brand string replaces the whole name, suffix included.
    machine.cpuid.SetFeatures(0xF27, kMmx, 0x08);
    machine.cpuid.SetBrandString("      Intel(R) Pentium(R) 4 CPU 2.40GHz");
    const CpuInfo cpu(false, machine.Sources());
    EXPECT_EQ("      Intel(R) Pentium(R) 4 CPU 2.40GHz", cpu.GetCpuType());
}

TEST(CpuIdentification, FullFortyEightCharacterBrandString)
{
    FakeMachine machine;
    // Three leaves of 16 bytes each are filled completely, so no terminating zero marks the end
    // and the length itself has to bound the text.
    const std::string brand = "0123456789abcdef0123456789ABCDEF0123456789abcdef";
    machine.cpuid.SetBrandString(brand);
    const CpuInfo cpu(false, machine.Sources());
    EXPECT_EQ(brand, cpu.GetCpuType());
}

TEST(CpuIdentification, VendorTextFromEbxEdxEcx)
{
    FakeMachine machine;
    // "GenuineIntel" is EBX "Genu", EDX "ineI", ECX "ntel".
    machine.cpuid.SetLeaf(0, 2, 0x756E6547, 0x6C65746E, 0x49656E69);
    const CpuInfo cpu(false, machine.Sources());
    EXPECT_EQ("GenuineIntel", cpu.GetCpuStats().GetVendor());
}

TEST(CpuIdentification, VendorCodes)
{
    // The match is exact: a change of case or a trailing blank gives code 0. The text is kept as
    // given even when its code is 0.
    const struct {
        const char* vendor;
        int32_t code;
    } cases[] = {{"GenuineIntel", 1}, {"AuthenticAMD", 2}, {"CyrixInstead", 3}, {"CentaurHauls", 4},
                 {"Unknown", 0},      {"genuineintel", 0}, {"GenuineIntel ", 0}, {"NexGenDriven", 0}, {"", 0}};
    for (const auto& c : cases) {
        CpuStats stats;
        stats.SetVendor(c.vendor);
        EXPECT_EQ(c.code, stats.GetVendorCode()) << c.vendor;
        EXPECT_EQ(c.vendor, stats.GetVendor());
    }
    EXPECT_EQ("Unknown", CpuStats().GetVendor());
    EXPECT_EQ(0, CpuStats().GetVendorCode());
}

TEST(CpuIdentification, AmdWithoutBrandStringHasCodeTwoAndNoName)
{
    FakeMachine machine;
    machine.cpuid.SetVendor("AuthenticAMD", 1);
    machine.cpuid.SetFeatures(0x591, kMmx);
    const CpuInfo cpu(false, machine.Sources());
    EXPECT_EQ(2, cpu.GetCpuStats().GetVendorCode());
    // The table is not used for this vendor, and the name stays empty without even the MMX suffix,
    // though the bit is set.
    EXPECT_EQ("", cpu.GetCpuType());
    EXPECT_EQ(5, cpu.GetFamily());
}

TEST(CpuIdentification, HighestStandardLeafOneSkipsLeafTwo)
{
    FakeMachine machine;
    // The second argument is the highest standard leaf the machine reports. Leaf 2 lies above it
    // and must not be executed.
    machine.cpuid.SetVendor("GenuineIntel", 1);
    const CpuInfo cpu(false, machine.Sources());
    for (uint32_t leaf : machine.cpuid.executed)
        EXPECT_NE(2u, leaf);
}

struct ExtendedCase {
    // The highest extended leaf the machine reports. A value below 0x80000000, such as 0x12, means
    // that it has no extended leaves.
    uint32_t highest;
    // What the limit lets through: feature flags from 0x80000001 on, the brand string from
    // 0x80000004, L1 data from 0x80000005 and L2 data from 0x80000006. The brand string spans
    // three leaves, so a limit of 0x80000003 still gives none.
    bool features, brand, l1, l2;
};

TEST(CpuIdentification, ExtendedLeafThresholds)
{
    const ExtendedCase cases[] = {
        {0, false, false, false, false},           {0x12, false, false, false, false},
        {0x80000000u, false, false, false, false}, {0x80000001u, true, false, false, false},
        {0x80000003u, true, false, false, false},  {0x80000004u, true, true, false, false},
        {0x80000005u, true, true, true, false},    {0x80000006u, true, true, true, true},
        {0x80000008u, true, true, true, true},     {0xFFFFFFFFu, true, true, true, true},
    };
    for (const ExtendedCase& c : cases) {
        FakeMachine machine;
        // Leaf 2 and leaf 0x80000005 fill the same cache fields of the record. EDX therefore stays
        // 0x0C040843 until the limit reaches 0x80000005, and is 0x40020140 from there on.
        machine.cpuid.SetCacheDescriptors(0x03020101, 0, 0, 0x0C040843);
        machine.cpuid.SetLeaf(0x80000001u, 0, 0, 0, 0x80000800u);
        machine.cpuid.SetBrandString("AMD Athlon(tm) Processor");
        machine.cpuid.SetLeaf(0x80000005u, 0x0408FF08, 0xFF20FF10, 0x40020140, 0x40020140);
        machine.cpuid.SetLeaf(0x80000006u, 0, 0x41004100, 0x01008140, 0);
        machine.cpuid.SetHighestExtendedLeaf(c.highest);
        // The record is copied out, since the temporary CpuInfo is gone at the end of this
        // statement.
        const CpuStats stats = CpuInfo(false, machine.Sources()).GetCpuStats();
        SCOPED_TRACE(c.highest);
        EXPECT_EQ(c.features ? 0x80000800u : 0u, stats.GetExtendedFeatureFlags());
        EXPECT_EQ(c.features, stats.HasExtendedFeature(0x80000000u));
        // Without a brand string the name falls back to the table, applied to the fake machine's
        // default signature and MMX bit.
        EXPECT_EQ(c.brand ? "AMD Athlon(tm) Processor" : "Intel Pentium(R) III Coppermine processor with MMX",
                  stats.GetName());
        EXPECT_EQ(c.l1 ? 0x40020140u : 0x0C040843u, stats.GetCacheEdx());
        EXPECT_EQ(c.l2 ? 0x01008140u : 0u, stats.GetL2CacheEcx());
    }
}

TEST(CpuIdentification, FeatureMasks)
{
    CpuStats stats;
    // Every bit of a mask has to be set: 0x8002 shares bit 15 with these flags but fails for want
    // of bit 1, and 0xE0000000 below fails for want of bit 29. A mask of 0 asks for nothing and so
    // holds even on a fresh record.
    stats.SetFeatureFlags(0x00008001);
    stats.SetExtendedFeatureFlags(0xC0000000u);
    EXPECT_TRUE(stats.HasFeature(0));
    EXPECT_TRUE(stats.HasFeature(0x8000));
    EXPECT_TRUE(stats.HasFeature(0x8001));
    EXPECT_FALSE(stats.HasFeature(0x8002));
    EXPECT_FALSE(stats.HasFeature(0x800000));
    EXPECT_TRUE(stats.HasExtendedFeature(0));
    EXPECT_TRUE(stats.HasExtendedFeature(0x80000000u));
    EXPECT_FALSE(stats.HasExtendedFeature(0xE0000000u));
    stats.SetFeatureFlags(0x7FFF);
    EXPECT_FALSE(stats.HasFeature(0x8000));
    EXPECT_TRUE(CpuStats().HasFeature(0));
}

// The extended family counts only for family 15, the extended model only from family 6 on.
TEST(CpuIdentification, FamilyAndModelWithTheExtendedFields)
{
    // For 0x00B40F41 the family is 15 + 11 = 26 and the model 4 * 16 + 4 = 68. For 0x00F306A9,
    // family 6, the extended family is ignored but the model is 3 * 16 + 10 = 58; for 0x00F10543,
    // family 5, both extended fields are ignored. 0x0FFFFFFF gives the largest sums, 15 + 255 =
    // 270 and 15 * 16 + 15 = 255, so a family does not fit in a byte.
    const struct {
        uint32_t signature;
        int32_t family, model, stepping;
    } cases[] = {
        {0x00000F29, 15, 2, 9},   {0x00000686, 6, 8, 6},      {0x000306A9, 6, 58, 9},  {0x00020F32, 15, 35, 2},
        {0x00B40F41, 26, 68, 1},  {0x00830F10, 23, 49, 0},    {0x00F10543, 5, 4, 3},   {0x00F306A9, 6, 58, 9},
        {0x0FFFFFFF, 270, 255, 15},
    };
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.cpuid.SetFeatures(c.signature, 0);
        const CpuInfo cpu(false, machine.Sources());
        EXPECT_EQ(c.family, cpu.GetFamily()) << std::hex << c.signature;
        EXPECT_EQ(c.model, cpu.GetModel()) << std::hex << c.signature;
        EXPECT_EQ(c.stepping, cpu.GetStepping()) << std::hex << c.signature;
    }
}

TEST(CpuIdentification, WithoutCpuidTheRecordKeepsItsDefaults)
{
    FakeMachine machine;
    machine.cpuid.idFlag = false;
    // With true as first argument the default machine gives "800 MHz" in
    // AssignCopiesRecordAndTexts; without CPUID the speed stays "0".
    const CpuInfo cpu(true, machine.Sources());
    const CpuStats stats = cpu.GetCpuStats();
    EXPECT_FALSE(stats.IsCpuidSupported());
    EXPECT_EQ("Unknown", stats.GetVendor());
    EXPECT_EQ("", cpu.GetCpuType());
    EXPECT_EQ(0, cpu.GetFamily());
    EXPECT_EQ(0u, stats.GetFeatureFlags());
    EXPECT_TRUE(machine.cpuid.executed.empty());
    EXPECT_EQ("0", cpu.GetSpeedText());
    // The processor count does not depend on CPUID and is there all the same.
    EXPECT_EQ("2", cpu.GetNumberOfProcessorsText());
}

TEST(CpuIdentification, LeafZeroReportingZeroStopsAfterTheFlag)
{
    FakeMachine machine;
    // EAX 0 says that no standard leaf follows. The other registers still spell "GenuineIntel",
    // but that text is not taken into the record.
    machine.cpuid.SetLeaf(0, 0, 0x756E6547, 0x6C65746E, 0x49656E69);
    const CpuInfo cpu(false, machine.Sources());
    EXPECT_TRUE(cpu.GetCpuStats().IsCpuidSupported());
    EXPECT_EQ("Unknown", cpu.GetCpuStats().GetVendor());
    EXPECT_EQ("", cpu.GetCpuType());
    // Leaf 0 is the only one executed, so the extended leaves are not probed either.
    EXPECT_EQ(std::vector<uint32_t>{0}, machine.cpuid.executed);
}

TEST(CpuIdentification, RepeatedRefreshAppendsMmxToAKeptName)
{
    FakeMachine machine;
    // The table has no name for family 7, so identification leaves the name as it was and adds
    // just the suffix. Refresh starts from the existing record, not a new one, which is why the
    // suffix appears twice below.
    machine.cpuid.SetFeatures(0x700, kMmx);
    CpuInfo cpu(false, machine.Sources());
    EXPECT_EQ(" with MMX", cpu.GetCpuType());
    cpu.Refresh();
    EXPECT_EQ(" with MMX with MMX", cpu.GetCpuType());
}

TEST(CpuIdentification, RecordsCopyAndAssign)
{
    CpuStats stats;
    stats.SetCpuidSupported(true);
    stats.SetVendor("CentaurHauls");
    stats.SetName("VIA C3");
    stats.SetSignature(0x698);
    stats.SetFeatureFlags(0x11);
    stats.SetExtendedFeatureFlags(0x22);
    stats.SetCacheEcx(0x33);
    stats.SetL2CacheEbx(0x44);
    stats.SetLeaf1Ebx(0x55);
    const CpuStats copy(stats);
    CpuStats assigned;
    assigned = stats;
    // The braced list needs elements of one type, so the pointer to the non-const record is cast
    // to match &copy.
    for (const CpuStats* s : {&copy, static_cast<const CpuStats*>(&assigned)}) {
        EXPECT_TRUE(s->IsCpuidSupported());
        EXPECT_EQ(4, s->GetVendorCode());
        EXPECT_EQ("VIA C3", s->GetName());
        EXPECT_EQ(0x698u, s->GetSignature());
        EXPECT_EQ(0x11u, s->GetFeatureFlags());
        EXPECT_EQ(0x22u, s->GetExtendedFeatureFlags());
        EXPECT_EQ(0x33u, s->GetCacheEcx());
        EXPECT_EQ(0x44u, s->GetL2CacheEbx());
        EXPECT_EQ(0x55u, s->GetLeaf1Ebx());
    }
    // Assigning through a reference to the same object makes this a self-assignment, which must
    // leave the name intact.
    CpuStats& self = assigned;
    assigned = self;
    EXPECT_EQ("VIA C3", assigned.GetName());

    RegisterValues registers;
    registers.SetEax(1);
    registers.SetEbx(2);
    registers.SetEcx(3);
    registers.SetEdx(4);
    // The same checks for the register record: assignment, self-assignment, and zero in a fresh
    // object.
    RegisterValues other;
    other = registers;
    EXPECT_EQ(1u, other.GetEax());
    EXPECT_EQ(4u, other.GetEdx());
    RegisterValues& alias = other;
    other = alias;
    EXPECT_EQ(3u, other.GetEcx());
    EXPECT_EQ(0u, RegisterValues().GetEbx());
}

TEST(CpuIdentification, AssignCopiesRecordAndTexts)
{
    FakeMachine intel;
    const CpuInfo source(true, intel.Sources());
    FakeMachine amd;
    amd.cpuid.SetVendor("AuthenticAMD", 1);
    amd.processor.processors = 8;
    // Vendor, processor count and the first argument all differ from the source, so the values
    // expected below can only have come from Assign.
    CpuInfo target(false, amd.Sources());
    target.Assign(source);
    EXPECT_EQ("Intel Pentium(R) III Coppermine processor with MMX", target.GetCpuType());
    EXPECT_EQ("800 MHz", target.GetSpeedText());
    EXPECT_EQ("2", target.GetNumberOfProcessorsText());
    // Assigning an object to itself must not clear its texts.
    target.Assign(target);
    EXPECT_EQ("800 MHz", target.GetSpeedText());
}

}  // namespace
