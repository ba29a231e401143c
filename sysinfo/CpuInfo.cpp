/*
 * Identifies the processor through CPUID, counts the processors and measures the clock speed,
 * reaching hardware and system through m_sources. Construction runs Refresh, where Identify fills
 * m_stats leaf by leaf; MeasureSpeed comes after it because it looks up the time-stamp counter
 * flag found there. The count and the speed are kept as text, and the numeric getters parse that
 * text again. The order of the reads in Identify matters, since some steps use or replace what
 * earlier ones stored.
 */
#include "CpuInfo.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include "CpuidSource.h"
#include "ProcessorSource.h"
#include "TimerSource.h"
#include "UnknownText.h"

namespace {

// Bits 23 and 4 of the feature flags that CPUID leaf 1 returns in EDX.
const uint32_t kMmxMask = 0x800000;
const uint32_t kTimeStampCounterMask = 0x10;

const char* Intel486Name(uint32_t model)
{
    switch (model) {
    case 0:
    case 1:
        return "Intel486(TM) DX processor";
    case 2:
        return "Intel486(TM) SX processor";
    case 3:
        return "IntelDX2(TM) processor";
    case 4:
        return "Intel486(TM) processor";
    case 5:
        return "IntelSX2(TM) processor";
    case 7:
        return "Writeback Enhanced IntelDX2(TM) processor";
    case 8:
        return "IntelDX4(TM) processor";
    default:
        return "Intel 486 processor";
    }
}

const char* BrandIndexName(uint32_t index)
{
    switch (index) {
    case 1:
        return "Genuine Intel Celeron(TM) processor";
    case 2:
        return "Genuine Intel Pentium(R) III processor";
    case 3:
        return "Genuine Intel Pentium(R) III Xeon(TM) processor";
    case 8:
        return "Genuine Intel Pentium(R) 4 processor";
    default:
        return "Unknown Genuine Intel processor";
    }
}

// The classic locale keeps digit grouping out of the text. With grouping, 3000 could become
// "3,000", and atoi in GetSpeed would read 3.
std::string Decimal(uint64_t value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

}  // namespace

// The calls made here reach this class's own Refresh and MeasureSpeed, since overrides in a
// derived class are not active during construction. Without measuring, the speed text stays "0".
CpuInfo::CpuInfo(bool measureSpeed, const SysInfoSources& sources)
    : m_speedText("0"), m_sources(sources.Completed())
{
    Refresh();
    if (measureSpeed)
        MeasureSpeed();
}

CpuInfo::~CpuInfo() = default;

void CpuInfo::Refresh()
{
    m_processorCountText = Decimal(m_sources.processor->GetNumberOfProcessors());
    Identify();
}

// Tries the performance counter, then the nominal speed from the processor source, then the
// multimedia timer, moving on while the result is 0. Without a time-stamp counter the speed text
// keeps its earlier value.
void CpuInfo::MeasureSpeed()
{
    // Every method counts time-stamp counter cycles, whoever made the processor.
    if (!m_stats.HasFeature(kTimeStampCounterMask))
        return;

    ProcessorSource& processor = *m_sources.processor;
    // The old priority is read before raising and put back after the last method, so nothing in
    // between may return early.
    const int32_t priority = processor.GetPriority();
    processor.RaisePriority();
    uint32_t speed = MeasureSpeedWithPerformanceCounter();
    if (speed == 0)
        speed = ReadSpeedFromRegistry();
    if (speed == 0)
        speed = MeasureSpeedWithMultimediaTimer();
    processor.SetPriority(priority);

    m_speedText = speed == 0 ? std::string(kUnknownText) : Decimal(speed) + " MHz";
}

std::string CpuInfo::GetCpuType() const { return m_stats.GetName(); }

// Parses the leading digits, so "3000 MHz" gives 3000.
int32_t CpuInfo::GetSpeed(int32_t& speed) const
{
    speed = std::atoi(m_speedText.c_str());
    return speed;
}

std::string CpuInfo::GetSpeedText() const { return m_speedText; }

int32_t CpuInfo::GetNumberOfProcessors(int32_t& count) const
{
    count = std::atoi(m_processorCountText.c_str());
    return count;
}

std::string CpuInfo::GetNumberOfProcessorsText() const { return m_processorCountText; }
int32_t CpuInfo::GetFamily() const { return static_cast<int32_t>(m_stats.GetFamily()); }
int32_t CpuInfo::GetModel() const { return static_cast<int32_t>(m_stats.GetModel()); }
int32_t CpuInfo::GetStepping() const { return static_cast<int32_t>(m_stats.GetStepping()); }
CpuStats CpuInfo::GetCpuStats() const { return m_stats; }

// m_sources is not copied: this object goes on reading through the sources it was built with.
void CpuInfo::Assign(const CpuInfo& other)
{
    if (&other != this)
        m_stats.Assign(other.m_stats);
    m_speedText = other.m_speedText;
    m_processorCountText = other.m_processorCountText;
}

bool CpuInfo::TestCpuidSupport() { return m_sources.cpuid->TestIdFlag(); }

// Leaves 1 and 2 are read before naming, which needs the signature, the flags and the cache
// descriptors. Without CPUID nothing is stored; with a highest leaf of 0 only the support flag is.
void CpuInfo::Identify()
{
    if (!TestCpuidSupport())
        return;
    m_stats.SetCpuidSupported(true);
    const uint32_t highestLeaf = ReadVendor();
    if (highestLeaf == 0)
        return;
    if (highestLeaf != 1)
        ReadCacheDescriptors();
    ReadFeatures();
    if (m_stats.GetVendorCode() == 1)
        NameIntelProcessor();

    // Each read needs its own leaf to be reported: 0x80000004 gives the brand string and the
    // extended features but neither cache. A value below 0x80000001 skips all four.
    const uint32_t highestExtended = GetHighestExtendedLeaf();
    if (highestExtended >= 0x80000006u)
        ReadL2CacheInfo();
    // Replaces the leaf 2 registers in m_stats, so it has to stay behind NameIntelProcessor.
    if (highestExtended >= 0x80000005u)
        ReadL1CacheInfo();
    // The brand string replaces the name from NameIntelProcessor, its MMX suffix included.
    if (highestExtended >= 0x80000004u)
        ReadBrandString();
    if (highestExtended >= 0x80000001u)
        ReadExtendedFeatures();
}

uint32_t CpuInfo::ReadVendor()
{
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    m_sources.cpuid->Execute(0, eax, ebx, ecx, edx);
    if (eax != 0) {
        // Twelve characters arrive in the order EBX, EDX, ECX, as in "Genu", "ineI", "ntel"; the
        // thirteenth byte stays zero and ends the string.
        char vendor[13] = {};
        std::memcpy(vendor, &ebx, 4);
        std::memcpy(vendor + 4, &edx, 4);
        std::memcpy(vendor + 8, &ecx, 4);
        m_stats.SetVendor(vendor);
    }
    return eax;
}

void CpuInfo::ReadFeatures()
{
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    m_sources.cpuid->Execute(1, eax, ebx, ecx, edx);
    m_stats.SetSignature(eax);
    m_stats.SetLeaf1Ebx(ebx);
    m_stats.SetLeaf1Ecx(ecx);
    m_stats.SetFeatureFlags(edx);
}

// Zeroed registers set neither flag in CheckCacheDescriptors, so models 5 and 7 then get their
// plain Pentium names.
void CpuInfo::ReadCacheDescriptors()
{
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    m_sources.cpuid->Execute(2, eax, ebx, ecx, edx);
    // Descriptors that need more than one execution are not collected.
    if ((eax & 0xFF) != 1)
        eax = ebx = ecx = edx = 0;
    m_stats.SetCacheEax(eax);
    m_stats.SetCacheEbx(ebx);
    m_stats.SetCacheEcx(ecx);
    m_stats.SetCacheEdx(edx);
}

// Signature 0x0665, for example, splits into family 6 and model 6, a Celeron.
void CpuInfo::NameIntelProcessor()
{
    // The table was written for the four-bit fields alone; later processors carry brand strings.
    const uint32_t model = (m_stats.GetSignature() >> 4) & 0xF;
    switch ((m_stats.GetSignature() >> 8) & 0xF) {
    case 4:
        m_stats.SetName(Intel486Name(model));
        break;
    case 5:
        m_stats.SetName("Intel Pentium(R) processor");
        break;
    case 6:
        switch (model) {
        case 1:
            m_stats.SetName("Intel Pentium(R) Pro processor");
            break;
        case 3:
            m_stats.SetName("Intel Pentium(R) II processor, model 3");
            break;
        case 5:
        case 7: {
            // The flags gather over all four registers. A descriptor for no L2 cache outranks one
            // for a large L2 cache.
            bool noL2 = false;
            bool largeL2 = false;
            CheckCacheDescriptors(m_stats.GetCacheEax(), noL2, largeL2, true);
            CheckCacheDescriptors(m_stats.GetCacheEbx(), noL2, largeL2, false);
            CheckCacheDescriptors(m_stats.GetCacheEcx(), noL2, largeL2, false);
            CheckCacheDescriptors(m_stats.GetCacheEdx(), noL2, largeL2, false);
            if (noL2)
                m_stats.SetName("Intel Celeron(TM) processor, model 5");
            else if (largeL2)
                m_stats.SetName(model == 5 ? "Intel Pentium(R) II Xeon(TM) processor"
                                           : "Intel Pentium(R) III Xeon(TM) processor");
            else
                m_stats.SetName(model == 5 ? "Intel Pentium(R) II processor, model 5"
                                           : "Intel Pentium(R) III processor");
            break;
        }
        case 6:
            m_stats.SetName("Intel Celeron(TM) processor, model 6");
            break;
        case 8:
            m_stats.SetName("Intel Pentium(R) III Coppermine processor");
            break;
        default:
            m_stats.SetName(BrandIndexName(m_stats.GetLeaf1Ebx() & 0xFF));
            break;
        }
        break;
    default:
        break;
    }
    if (m_stats.HasFeature(kMmxMask))
        m_stats.SetName(m_stats.GetName() + " with MMX");
}

void CpuInfo::CheckCacheDescriptors(uint32_t value, bool& noL2, bool& largeL2, bool firstRegister) const
{
    // The lowest byte of EAX counts the executions; it is no descriptor.
    const int lowestShift = firstRegister ? 8 : 0;
    // With EAX 0x00004401 the shifts 24, 16 and 8 yield 0x00, 0x00 and 0x44, which sets largeL2;
    // the count 0x01 is not looked at.
    for (int shift = 24; shift >= lowestShift; shift -= 8) {
        const uint32_t descriptor = (value >> shift) & 0xFF;
        if (descriptor == 0x40)
            noL2 = true;
        else if (descriptor == 0x44 || descriptor == 0x45)
            largeL2 = true;
    }
}

uint32_t CpuInfo::GetHighestExtendedLeaf()
{
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    m_sources.cpuid->Execute(0x80000000u, eax, ebx, ecx, edx);
    return eax;
}

void CpuInfo::ReadExtendedFeatures()
{
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    m_sources.cpuid->Execute(0x80000001u, eax, ebx, ecx, edx);
    m_stats.SetExtendedFeatureFlags(edx);
}

void CpuInfo::ReadBrandString()
{
    // Three leaves of 16 bytes fill 48 of the 64, so the zeros behind them end the string even
    // when the processor sends no terminator.
    char brand[64] = {};
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t regs[4] = {};
        m_sources.cpuid->Execute(0x80000002u + i, regs[0], regs[1], regs[2], regs[3]);
        std::memcpy(brand + 16 * i, regs, sizeof regs);
    }
    // Leading blanks stay: brand strings are often right-aligned.
    m_stats.SetName(brand);
}

void CpuInfo::ReadL1CacheInfo()
{
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    m_sources.cpuid->Execute(0x80000005u, eax, ebx, ecx, edx);
    m_stats.SetCacheEax(eax);
    m_stats.SetCacheEbx(ebx);
    m_stats.SetCacheEcx(ecx);
    m_stats.SetCacheEdx(edx);
}

void CpuInfo::ReadL2CacheInfo()
{
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    m_sources.cpuid->Execute(0x80000006u, eax, ebx, ecx, edx);
    m_stats.SetL2CacheEax(eax);
    m_stats.SetL2CacheEbx(ebx);
    m_stats.SetL2CacheEcx(ecx);
    m_stats.SetL2CacheEdx(edx);
}

// Counts cycles over a sleep of about 100 ms timed by the performance counter; cycles per
// microsecond are MHz. A result of 0 sends MeasureSpeed to the next method.
uint32_t CpuInfo::MeasureSpeedWithPerformanceCounter()
{
    TimerSource& timer = *m_sources.timer;
    int64_t frequency = 0;
    if (!timer.QueryPerformanceFrequency(frequency) || frequency <= 0)
        return 0;
    const int64_t start = timer.QueryPerformanceCounter();
    const uint32_t firstCount = ReadTimeStampCounter();
    timer.Sleep(100);
    const uint32_t secondCount = ReadTimeStampCounter();
    const int64_t end = timer.QueryPerformanceCounter();

    // Unsigned subtraction stays right when the 32-bit count wraps once: 0x00000010 - 0xFFFFFFF0
    // is 0x20.
    const uint32_t cycles = secondCount - firstCount;
    const int64_t ticks = end - start;
    // A counter that did not advance (or ran backwards) gives no speed.
    if (ticks <= 0)
        return 0;
    // Multiplying first keeps precision while the product fits in 64 bits; above that, whole
    // seconds and the rest are converted apart. At 10000000 ticks per second, 1000000 ticks make
    // 100000 microseconds, and 300000000 cycles then give 3000.
    int64_t microseconds = 0;
    if (ticks <= std::numeric_limits<int64_t>::max() / 1000000)
        microseconds = ticks * 1000000 / frequency;
    else
        microseconds = ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
    if (microseconds <= 0)
        return 0;
    return static_cast<uint32_t>(cycles / static_cast<uint64_t>(microseconds));
}

uint32_t CpuInfo::MeasureSpeedWithMultimediaTimer()
{
    TimerSource& timer = *m_sources.timer;
    const uint32_t t0 = timer.TimeGetTime();
    uint32_t t1 = t0;
    // Waits until the timer has moved by at least 2 ms, so that the interval starts close to a
    // change of its value. The signed difference allows for the timer wrapping to 0.
    while (static_cast<int32_t>((t1 = timer.TimeGetTime()) - t0) <= 1) {
    }
    const uint32_t firstCount = ReadTimeStampCounter();
    // Spins until more than 500 ms have passed since t1, which keeps a processor busy for that
    // long.
    while (static_cast<int32_t>(timer.TimeGetTime() - t1) <= 500) {
    }
    const uint32_t secondCount = ReadTimeStampCounter();
    return (secondCount - firstCount) / 500000u;
}

uint32_t CpuInfo::ReadSpeedFromRegistry()
{
    uint32_t mhz = 0;
    if (!m_sources.processor->ReadNominalMhz(mhz))
        return 0;
    return mhz;
}

uint32_t CpuInfo::ReadTimeStampCounter() { return m_sources.timer->ReadTimeStampCounter(); }
