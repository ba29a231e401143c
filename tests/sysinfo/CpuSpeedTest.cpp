/*
 * Works out processor speeds on a scripted FakeMachine, so the expected figures can be checked by
 * hand. A typical test alters the machine, then calls Measure, which builds a CpuInfo from it,
 * returns the speed text and leaves the number in lastSpeed. The tests go down the fallbacks in
 * order: performance counter, registry, multimedia timer, then "Unknown". Others cover when to
 * measure at all, the priority changes and the processor count.
 */
#include <gtest/gtest.h>

#include "CpuInfo.h"
#include "FakeMachine.h"

namespace {

const int32_t kNormal = 0x20;
const int32_t kHigh = 0x80;
const uint32_t kTsc = 0x10;

class CpuSpeed : public ::testing::Test {
protected:
    CpuSpeed()
    {
        machine.cpuid.SetFeatures(0x6B1, kTsc | 0x800000);  // GenuineIntel family 6
        machine.processor.priority = kNormal;
        // One fake sleep takes 100000 us and 240000000 cycles: 240000000 / 100000 is 2400 cycles
        // per microsecond, the 2400 MHz the tests start from.
        machine.timer.sleepMicroseconds = 100000;
        machine.timer.sleepCycles = 240000000;
    }

    // Builds a new CpuInfo on each call, so changes made to the machine since the last call take
    // effect. out starts at -1 so that an argument GetSpeed left unwritten would differ from the
    // returned speed.
    std::string Measure()
    {
        const CpuInfo cpu(true, machine.Sources());
        int32_t out = -1;
        const int32_t result = cpu.GetSpeed(out);
        EXPECT_EQ(result, out);
        lastSpeed = result;
        return cpu.GetSpeedText();
    }

    FakeMachine machine;
    int32_t lastSpeed = -1;
};

TEST_F(CpuSpeed, PerformanceCounterGivesWholeMegahertz)
{
    EXPECT_EQ("2400 MHz", Measure());
    EXPECT_EQ(2400, lastSpeed);
    // One 100 ms sleep, although Measure asks for both the number and the text: the queries share
    // one measurement.
    EXPECT_EQ(std::vector<uint32_t>{100}, machine.timer.sleeps);
    machine.timer.sleepCycles = 239999999;
    EXPECT_EQ("2399 MHz", Measure());
    EXPECT_EQ(2399, lastSpeed);
}

TEST_F(CpuSpeed, CounterFrequencyScalesTheElapsedTime)
{
    // A 3.579545 MHz counter over 100 ms: 357954 ticks, 99999 us after truncation.
    machine.timer.frequency = 3579545;
    machine.timer.sleepCycles = 100000000;
    EXPECT_EQ("1000 MHz", Measure());
    machine.timer.frequency = 1000000000;
    EXPECT_EQ("1000 MHz", Measure());
}

TEST_F(CpuSpeed, TimeStampCounterWrapBetweenReadings)
{
    // Starts 256 cycles below the 32-bit limit, so the sleep carries the counter past zero. The
    // speed must come from the difference modulo 2^32; the last check proves that the wrap took
    // place.
    machine.timer.timeStamp = 0xFFFFFF00u;
    EXPECT_EQ("2400 MHz", Measure());
    EXPECT_LT(machine.timer.timeStamp, 0xFFFFFF00u);
}

TEST_F(CpuSpeed, RegistryWhenThereIsNoCounterFrequency)
{
    machine.timer.hasFrequency = false;
    machine.processor.nominalMhz = 1993;
    EXPECT_EQ("1993 MHz", Measure());
    EXPECT_TRUE(machine.timer.sleeps.empty());
}

TEST_F(CpuSpeed, RegistryWhenTheCounterDoesNotAdvance)
{
    machine.timer.sleepMicroseconds = 0;
    machine.processor.nominalMhz = 1993;
    EXPECT_EQ("1993 MHz", Measure());
}

TEST_F(CpuSpeed, MultimediaTimerWhenCounterAndRegistryFail)
{
    machine.timer.hasFrequency = false;
    machine.timer.cyclesPerMillisecond = 1000000;
    // 501 ms of a 1 GHz counter, divided by 500000.
    EXPECT_EQ("1002 MHz", Measure());
    EXPECT_EQ(1002, lastSpeed);
}

TEST_F(CpuSpeed, UnknownWhenEveryMethodFails)
{
    machine.timer.hasFrequency = false;
    machine.timer.cyclesPerMillisecond = 0;
    EXPECT_EQ("Unknown", Measure());
    EXPECT_EQ(0, lastSpeed);
}

TEST_F(CpuSpeed, PriorityRaisedAndRestoredAroundEveryMethod)
{
    Measure();
    EXPECT_EQ((std::vector<int32_t>{kHigh, kNormal}), machine.processor.priorityChanges);
    machine.processor.priorityChanges.clear();
    machine.timer.hasFrequency = false;
    // 501 cycles divided by 500000 truncate to 0, so this run fails in the last method and must
    // still restore the priority.
    machine.timer.cyclesPerMillisecond = 1;
    EXPECT_EQ("Unknown", Measure());
    EXPECT_EQ((std::vector<int32_t>{kHigh, kNormal}), machine.processor.priorityChanges);
    EXPECT_EQ(kNormal, machine.processor.priority);
}

struct GateCase {
    const char* vendor;
    uint32_t signature;
    uint32_t features;
    const char* text;
};

// Measured exactly when leaf 1 reports a time-stamp counter, whoever made the processor.
TEST_F(CpuSpeed, GateByTheTimeStampCounterBit)
{
    // Only bit 4 of the features (0x10) decides: 0x178BFBFF has it and is measured, while
    // 0x178BFBEF differs in that bit alone and gives "0".
    const GateCase cases[] = {
        {"GenuineIntel", 0x480, 0, "0"},
        {"GenuineIntel", 0x543, kTsc, "2400 MHz"},
        {"GenuineIntel", 0x6B1, 0xFFFFFFEFu, "0"},
        {"GenuineIntel", 0xF29, kTsc, "2400 MHz"},
        {"AuthenticAMD", 0x501, kTsc, "2400 MHz"},
        {"AuthenticAMD", 0x00830F10, 0x178BFBFFu, "2400 MHz"},
        {"AuthenticAMD", 0x00830F10, 0x178BFBEFu, "0"},
        {"CyrixInstead", 0x520, 0, "0"},
        {"CyrixInstead", 0x440, kTsc, "2400 MHz"},
        {"CentaurHauls", 0x698, kTsc, "2400 MHz"},
        {"HygonGenuine", 0x00900F00, kTsc, "2400 MHz"},
        {"UMC UMC UMC ", 0x6B1, 0, "0"},
    };
    for (const GateCase& c : cases) {
        machine.cpuid.SetVendor(c.vendor, 1);
        machine.cpuid.SetFeatures(c.signature, c.features);
        machine.processor.priorityChanges.clear();
        EXPECT_EQ(c.text, Measure()) << c.vendor << " " << std::hex << c.signature;
        // A closed gate gives "0", not "Unknown", and must leave the priority untouched.
        if (std::string(c.text) == "0") {
            EXPECT_EQ(0, lastSpeed);
            EXPECT_TRUE(machine.processor.priorityChanges.empty());
        }
    }
}

TEST_F(CpuSpeed, NoMeasurementWhenTheFlagIsFalse)
{
    const CpuInfo cpu(false, machine.Sources());
    EXPECT_EQ("0", cpu.GetSpeedText());
    EXPECT_EQ("2", cpu.GetNumberOfProcessorsText());
    EXPECT_EQ(6, cpu.GetFamily());
    EXPECT_TRUE(machine.timer.sleeps.empty());
}

TEST_F(CpuSpeed, ProcessorCount)
{
    for (uint32_t count : {1u, 2u, 64u}) {
        machine.processor.processors = count;
        CpuInfo cpu(false, machine.Sources());
        int32_t out = -1;
        EXPECT_EQ(static_cast<int32_t>(count), cpu.GetNumberOfProcessors(out));
        EXPECT_EQ(static_cast<int32_t>(count), out);
        EXPECT_EQ(std::to_string(count), cpu.GetNumberOfProcessorsText());
    }
}

TEST_F(CpuSpeed, RefreshRecountsAndMeasureSpeedReplacesTheText)
{
    CpuInfo cpu(true, machine.Sources());
    EXPECT_EQ("2400 MHz", cpu.GetSpeedText());
    machine.processor.processors = 4;
    machine.timer.sleepCycles = 300000000;
    // Refresh picks up the new count but keeps the old speed text, although the machine now yields
    // 300000000 / 100000 = 3000; it takes MeasureSpeed to replace it.
    cpu.Refresh();
    EXPECT_EQ("4", cpu.GetNumberOfProcessorsText());
    EXPECT_EQ("2400 MHz", cpu.GetSpeedText());
    cpu.MeasureSpeed();
    EXPECT_EQ("3000 MHz", cpu.GetSpeedText());
}

}  // namespace
