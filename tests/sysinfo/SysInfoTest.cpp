/*
 * Checks the aggregate that gathers the processor, system, memory, socket, drive, input, locale
 * and sound probes behind one object. Most tests build a SysInfo on a FakeMachine, so the expected
 * texts are fixed by the fake's settings. They pin down which probe answers each slot, the order
 * in which probes run at construction and on Refresh, and what Refresh leaves alone. The rest
 * cover Assign, an exception thrown by a source, the process-wide sources used when none are
 * passed, and independence from the global locale.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeMachine.h"
#include "ScopedSysInfoSources.h"
#include "SysInfo.h"

namespace {

// The arguments are whether to measure the speed, which drives to list, and the major and minor
// socket version to request. On the fake machine 3 lists the fixed drives C and E, while the 12
// used in ConstructionArguments lists the removable A and the CD-ROM D.
SysInfo Build(FakeMachine& machine)
{
    return SysInfo(true, 3, 2, 0, machine.Sources());
}

// Every slot gives what its probe gives on the same machine. No two slots of the same type share a value,
// so that two crossed slots give a wrong answer.
TEST(Aggregate, ForwardsEverySlot)
{
    FakeMachine machine;
    // Leaf 0x80000000 has to announce 0x80000001 as the highest extended leaf, or the feature bits
    // set on the next line would count as out of range.
    machine.cpuid.SetLeaf(0x80000000u, 0x80000001u, 0, 0, 0);
    machine.cpuid.SetLeaf(0x80000001u, 0, 0, 0, 0x88000000u);
    // Stepping 10 rather than the family's 6; four processors, thresholds 5 and 11, acceleration 2 and a
    // repeat delay of 3 rather than the ones and sixes that other slots give.
    machine.cpuid.SetFeatures(0x0000068A, 0x0383F9FF);
    machine.processor.processors = 4;
    machine.input.mouse.firstThreshold = 5;
    machine.input.mouse.secondThreshold = 11;
    machine.input.mouse.acceleration = 2;
    machine.input.keyboard.repeatDelay = 3;
    const SysInfo info = Build(machine);
    const SysInfoSources sources = machine.Sources();

    const CpuInfo cpu(true, sources);
    int32_t out = 0;
    EXPECT_EQ(cpu.GetCpuType(), info.GetCpuType());
    EXPECT_EQ("Intel Pentium(R) III Coppermine processor with MMX", info.GetCpuType());
    EXPECT_EQ("GenuineIntel", info.GetCpuVendor());
    // The speed is both returned and written to the argument, so the two are checked separately;
    // the processor count below works the same way.
    EXPECT_EQ(800, info.GetCpuSpeed(out));
    EXPECT_EQ(800, out);
    EXPECT_EQ("800 MHz", info.GetCpuSpeedText());
    EXPECT_EQ(4, info.GetNumberOfProcessors(out));
    EXPECT_EQ(4, out);
    EXPECT_EQ("4", info.GetNumberOfProcessorsText());
    // All three come from the signature 0x68A: bits 8 to 11 give family 6, bits 4 to 7 model 8,
    // and the low four bits stepping 10.
    EXPECT_EQ(6, info.GetCpuFamily());
    EXPECT_EQ(8, info.GetCpuModel());
    EXPECT_EQ(10, info.GetCpuStepping());
    // The feature word 0x0383F9FF has bits 23 and 25 set and bit 28 clear. The extended word
    // 0x88000000 has bits 31 and 27 set, so 0x08000000 is found and 0x40000000 is not.
    EXPECT_TRUE(info.HasCpuFeature(0x800000));
    EXPECT_TRUE(info.HasCpuFeature(0x2000000));
    EXPECT_FALSE(info.HasCpuFeature(0x10000000));
    EXPECT_TRUE(info.HasCpuExtendedFeature(0x08000000));
    EXPECT_FALSE(info.HasCpuExtendedFeature(0x40000000));

    EXPECT_EQ("Microsoft Windows XP Service Pack 1 (Build 2600)", info.GetOSDescription());
    EXPECT_EQ(7, info.GetOSCode());
    EXPECT_EQ("2600", info.GetOSBuildText());
    EXPECT_EQ("Windows XP", info.GetOSName());
    EXPECT_EQ("5.01", info.GetOSVersionText());
    EXPECT_EQ("Service Pack: 1", info.GetOSServicePackText());

    EXPECT_EQ("512 MB", info.GetTotalPhysicalMemory());
    EXPECT_EQ("286.73 MB", info.GetAvailablePhysicalMemory());
    EXPECT_EQ("1.20 GB", info.GetTotalPageFile());
    EXPECT_EQ("1.00 GB", info.GetAvailablePageFile());
    EXPECT_EQ("2.00 GB", info.GetTotalVirtualMemory());
    EXPECT_EQ("1.96 GB", info.GetAvailableVirtualMemory());

    EXPECT_EQ("2.0", info.GetSocketVersion());
    EXPECT_EQ("2.2", info.GetSocketHighestVersion());
    EXPECT_EQ("WinSock 2.0", info.GetSocketDescription());
    EXPECT_EQ("Running", info.GetSocketSystemStatus());
    EXPECT_EQ("32767", info.GetMaxSockets());
    EXPECT_EQ("192.168.1.20", info.GetIPAddress());
    EXPECT_EQ("starglass", info.GetHostName());
    EXPECT_EQ("65535", info.GetMaxUdpDatagram());
    EXPECT_EQ("STARGLASS", info.GetComputerName());
    EXPECT_EQ("mars", info.GetUserName());

    // The leading numbers count the listed drives, not the drive letters: E is 2 because it is the
    // second one chosen, and it is also element 1 of GetDrives.
    EXPECT_EQ("1 C:\\ - Fixed drive, NTFS, Total Size: 37.25 GB, Free Space: 18.63 GB\n"
              "2 E:\\ - Fixed drive, FAT32, Total Size: 1.95 GB, Free Space: 500.00 MB\n",
              info.GetDrivesText());
    ASSERT_EQ(2u, info.GetDrives().size());
    EXPECT_EQ("SYSTEM", info.GetDrives()[0].GetVolumeName());
    EXPECT_EQ("305441741", info.GetDrives()[1].GetSerialNumber());

    EXPECT_EQ(5, info.GetMouseFirstThreshold());
    EXPECT_EQ(11, info.GetMouseSecondThreshold());
    EXPECT_EQ(2, info.GetMouseAcceleration());
    EXPECT_EQ(31, info.GetKeyboardRepeatSpeed());
    EXPECT_EQ(3, info.GetKeyboardRepeatDelay());

    EXPECT_EQ(1252, info.GetAnsiCodePage());
    EXPECT_EQ("Gregorian - Localized", info.GetCalendarType());
    EXPECT_EQ(437, info.GetOemCodePage());
    EXPECT_EQ("English", info.GetLanguage());
    EXPECT_EQ("dddd, MMMM dd, yyyy", info.GetLongDateFormat());
    EXPECT_EQ("United States", info.GetCountry());
    EXPECT_EQ(1, info.GetCountryCode());
    EXPECT_EQ("h:mm:ss tt", info.GetTimeFormat());
    EXPECT_EQ("$", info.GetCurrencySymbol());
    EXPECT_EQ("AM / PM 12-hour format", info.GetHourFormat());
    EXPECT_EQ("English (United States)", info.GetSystemLanguage());
    EXPECT_EQ("Pacific Standard Time", info.GetTimeZoneName());

    EXPECT_EQ("Creative Labs, Inc", info.GetAudioManufacturer());
    EXPECT_EQ("SB Live! Wave Device", info.GetAudioProductName());
}

// The five yes-or-no slots on four machines. Each slot's answers over the four differ from every other
// slot's, so that any two crossed slots answer wrongly on one of them; a probe without wave output has no
// controls, and one without a mouse no swapped buttons.
TEST(Aggregate, ForwardsEachYesOrNoSlot)
{
    // Read down the columns, the answers are wave 1101, pitch 1000, volume 0100, mouse 1010 and
    // swapped 0010. A changed or added row must keep these patterns different.
    const struct {
        bool wave, pitch, volume, mouse, swapped;
    } machines[] = {
        {true, true, false, true, false},
        {true, false, true, false, false},
        {false, false, false, true, true},
        {true, false, false, false, false},
    };
    for (const auto& m : machines) {
        SCOPED_TRACE(testing::Message() << "wave " << m.wave << ", pitch " << m.pitch << ", volume " << m.volume
                                        << ", mouse " << m.mouse << ", swapped " << m.swapped);
        FakeMachine machine;
        machine.wave.devices = m.wave ? 1 : 0;
        // Bit 0x1 of the support word stands for pitch control and bit 0x4 for volume control.
        machine.wave.caps.support = (m.pitch ? 0x1 : 0) | (m.volume ? 0x4 : 0);
        machine.input.mouse.present = m.mouse;
        machine.input.mouse.buttonsSwapped = m.swapped;
        const SysInfo info = Build(machine);
        EXPECT_EQ(m.wave, info.HasWaveOutput());
        EXPECT_EQ(m.pitch, info.HasPitchControl());
        EXPECT_EQ(m.volume, info.HasVolumeControl());
        EXPECT_EQ(m.mouse, info.IsMousePresent());
        EXPECT_EQ(m.swapped, info.AreMouseButtonsSwapped());
    }
}

TEST(Aggregate, ConstructionArguments)
{
    FakeMachine machine;
    const SysInfo noSpeed(false, 12, 1, 1, machine.Sources());
    // Without a measurement the text is a bare "0" with no unit.
    EXPECT_EQ("0", noSpeed.GetCpuSpeedText());
    EXPECT_EQ("1 A:\\ - Removable drive, FAT, Total Size: 1.41 MB, Free Space: 976.56 KB\n"
              "2 D:\\ - CD-ROM drive, CDFS, Total Size: 619.89 MB, Free Space: 0.00 bytes\n",
              noSpeed.GetDrivesText());
    EXPECT_EQ((std::vector<uint16_t>{0x0101}), machine.sockets.requestedVersions);
}

TEST(Aggregate, ConstructionAndRefreshOrder)
{
    FakeMachine machine;
    CallLog log;
    machine.SetLog(&log);
    SysInfo info = Build(machine);
    // The log gets one entry as each source is used. "priority" comes from the speed measurement,
    // which takes place inside the processor probe and so directly follows "cpuid".
    EXPECT_EQ((CallLog{"cpuid", "priority", "version", "memory", "sockets", "drives", "mouse", "keyboard", "locale",
                       "wave"}),
              log);
    log.clear();
    info.Refresh(true, 3, 2, 0);
    // Refresh has an order of its own: drives come before sockets and memory after them, the
    // reverse of construction. "version" is missing because the operating system is not asked
    // again.
    EXPECT_EQ((CallLog{"cpuid", "priority", "drives", "sockets", "memory", "mouse", "keyboard", "locale", "wave"}), log);
    log.clear();
    info.Refresh(false, 3, 2, 0);
    // With the speed turned off, the processor is still read but its priority is left alone.
    EXPECT_EQ((CallLog{"cpuid", "drives", "sockets", "memory", "mouse", "keyboard", "locale", "wave"}), log);
}

TEST(Aggregate, RefreshKeepsTheOperatingSystemFacts)
{
    FakeMachine machine;
    SysInfo info = Build(machine);
    // The machine now claims to be another Windows. The old description, name and code must
    // remain, while the new memory size and the emptied drive list must come through.
    machine.version.SetWindows(4, 0, 1381, 2, "Service Pack 6");
    // This is 1024 * 1024 * 1024 bytes, which reads as "1 GB".
    machine.memory.status.totalPhys = 1073741824;
    machine.drives.drives.clear();
    info.Refresh(true, 3, 2, 0);
    EXPECT_EQ("Microsoft Windows XP Service Pack 1 (Build 2600)", info.GetOSDescription());
    EXPECT_EQ("Windows XP", info.GetOSName());
    EXPECT_EQ(7, info.GetOSCode());
    EXPECT_EQ("1 GB", info.GetTotalPhysicalMemory());
    EXPECT_EQ("", info.GetDrivesText());
}

TEST(Aggregate, RefreshWithoutSpeedKeepsTheSpeedText)
{
    FakeMachine machine;
    SysInfo info = Build(machine);
    // The later refresh reads these 300 million cycles as 3000 MHz, which corresponds to a sleep
    // of a tenth of a second.
    machine.timer.sleepCycles = 300000000;
    machine.processor.processors = 4;
    // Only the speed is held back: its text stays at 800 MHz although the timer has changed, while
    // the processor count is read again and becomes 4.
    info.Refresh(false, 3, 2, 0);
    EXPECT_EQ("800 MHz", info.GetCpuSpeedText());
    EXPECT_EQ("4", info.GetNumberOfProcessorsText());
    info.Refresh(true, 1, 2, 2);
    EXPECT_EQ("3000 MHz", info.GetCpuSpeedText());
    EXPECT_EQ(0x0202, machine.sockets.requestedVersions.back());
}

TEST(Aggregate, AssignFromItselfChangesNothing)
{
    FakeMachine machine;
    SysInfo info = Build(machine);
    // Source and target are the same object here. An Assign that emptied its drive list before
    // copying would end with no drives, which is why their number is checked below.
    const SysInfo& self = info;
    info.Assign(self);
    EXPECT_EQ("Intel Pentium(R) III Coppermine processor with MMX", info.GetCpuType());
    EXPECT_EQ("800 MHz", info.GetCpuSpeedText());
    EXPECT_EQ("Microsoft Windows XP Service Pack 1 (Build 2600)", info.GetOSDescription());
    EXPECT_EQ(2u, info.GetDrives().size());
    EXPECT_EQ("192.168.1.20", info.GetIPAddress());
}

TEST(Aggregate, AssignCopiesEveryProbe)
{
    FakeMachine xp;
    const SysInfo source = Build(xp);
    // This machine differs from the first in every probe, so one that Assign skipped would leave
    // the target with its own answer, such as AuthenticAMD or no wave output.
    FakeMachine other;
    other.cpuid.SetVendor("AuthenticAMD", 1);
    other.version.SetWindows(4, 10, 2222, 1, " A");
    other.memory.status = MemoryStatus();
    other.drives.drives.clear();
    other.sockets.startupResult = 1;
    other.input.mouse.present = false;
    other.input.keyboard.repeatSpeed = 5;
    other.locale.texts[LocaleSource::EnglishLanguage] = "Deutsch";
    other.wave.devices = 0;
    SysInfo target = Build(other);
    target.Assign(source);
    EXPECT_EQ("GenuineIntel", target.GetCpuVendor());
    EXPECT_EQ("800 MHz", target.GetCpuSpeedText());
    EXPECT_EQ("Microsoft Windows XP Service Pack 1 (Build 2600)", target.GetOSDescription());
    EXPECT_EQ("512 MB", target.GetTotalPhysicalMemory());
    EXPECT_EQ(2u, target.GetDrives().size());
    EXPECT_EQ("2.0", target.GetSocketVersion());
    EXPECT_TRUE(target.IsMousePresent());
    EXPECT_EQ(31, target.GetKeyboardRepeatSpeed());
    EXPECT_EQ("English", target.GetLanguage());
    EXPECT_TRUE(target.HasWaveOutput());
}

TEST(Aggregate, TwoAggregatesShareNothing)
{
    FakeMachine machine;
    CallLog log;
    machine.SetLog(&log);
    SysInfo first = Build(machine);
    const size_t once = log.size();
    machine.memory.status.totalPhys = 1073741824;
    const SysInfo second = Build(machine);
    // The second construction logs as many calls as the first, so it asks the sources again and
    // does not reuse what the first one found.
    EXPECT_EQ(2 * once, log.size());
    EXPECT_EQ("512 MB", first.GetTotalPhysicalMemory());
    EXPECT_EQ("1 GB", second.GetTotalPhysicalMemory());
    // The first object keeps 512 MB until its own Refresh, even though the machine changed and
    // another object has already read the new size.
    first.Refresh(false, 3, 2, 0);
    EXPECT_EQ("1 GB", first.GetTotalPhysicalMemory());
    EXPECT_EQ(2u, second.GetDrives().size());
}

// Replaces the startup alone, so the exception leaves the socket probe at its first use of the
// library.
class ThrowingSocketSource : public FakeSocketSource {
public:
    int32_t Startup(uint16_t, SocketLibraryData&) override { throw std::runtime_error("socket library broke"); }
};

TEST(Aggregate, AProbeThrowingDuringConstructionPassesTheException)
{
    FakeMachine machine;
    ThrowingSocketSource sockets;
    // The copied set of sources points at the machine's fakes; only its socket pointer is
    // exchanged, so the other probes still run on the machine.
    SysInfoSources sources = machine.Sources();
    sources.sockets = &sockets;
    CallLog log;
    machine.SetLog(&log);
    EXPECT_THROW(SysInfo(true, 3, 2, 0, sources), std::runtime_error);
    // The log ends with memory, the probe before the sockets in construction order. Drives and the
    // probes after them are not reached.
    EXPECT_EQ((CallLog{"cpuid", "priority", "version", "memory"}), log);
}

TEST(Aggregate, ProcessWideSourcesAreTakenAtConstruction)
{
    FakeMachine machine;
    {
        const ScopedSysInfoSources scoped(machine.Sources());
        // With no sources passed, the constructor takes the current process-wide ones, which the
        // scoped object has set to the fake machine's.
        const SysInfo info(true, 3, 2, 0);
        EXPECT_EQ("Intel Pentium(R) III Coppermine processor with MMX", info.GetCpuType());
        EXPECT_EQ("starglass", info.GetHostName());
    }
    // The end of the block has put the process-wide sources back, so the fake is no longer in use.
    EXPECT_NE(machine.Sources().cpuid, SysInfoSources::Current().cpuid);

    // Members left null take the platform's source.
    SysInfoSources partial;
    partial.memory = &machine.memory;
    const ScopedSysInfoSources scoped(partial);
    EXPECT_EQ(&machine.memory, SysInfoSources::Current().memory);
    EXPECT_EQ(SysInfoSources::Platform().drives, SysInfoSources::Current().drives);
    // A probe built by itself follows the process-wide sources as well, so it reads the fake's 512
    // MB.
    const MemoryInfo memory;
    EXPECT_EQ("512 MB", memory.GetTotalPhysical());
}

}  // namespace

namespace {

// Puts a comma between groups of three digits: a stream using this facet writes 32767 as 32,767.
struct Grouping : std::numpunct<char> {
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return ','; }
};

// A program that sets a grouping global locale still gets plain decimal texts.
TEST(Aggregate, TextsIgnoreTheGlobalLocale)
{
    // A stream takes the global locale when it is created, so the grouping must be in place before
    // the probes run. The new locale owns the facet and deletes it, and the call returns the
    // earlier global locale, which is needed to restore it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    FakeMachine machine;
    machine.drives.AddLetter('F', 3, 1024, 1024, "NTFS").serialNumber = 123456789;
    const SysInfo info(true, 3, 2, 0, machine.Sources());
    // The texts are already made at this point. Restoring the locale before the checks keeps the
    // grouping out of googletest's own output and of later tests.
    std::locale::global(previous);
    EXPECT_EQ("32767", info.GetMaxSockets());
    EXPECT_EQ("65535", info.GetMaxUdpDatagram());
    EXPECT_EQ("800 MHz", info.GetCpuSpeedText());
    // Nine digits would show two commas if the grouping reached the serial number.
    EXPECT_EQ("123456789", info.GetDrives().back().GetSerialNumber());
    EXPECT_EQ(0u, info.GetDrivesText().find("1 C:"));
}

}  // namespace
