#include "PlatformSourceSet.h"
#include "SysInfoSources.h"

#include "LinuxCpuidSource.h"
#include "LinuxDriveSource.h"
#include "LinuxLocaleSource.h"
#include "LinuxMemorySource.h"
#include "LinuxProcessorSource.h"
#include "LinuxSocketSource.h"
#include "LinuxTimerSource.h"
#include "LinuxVersionSource.h"
#include "LinuxWaveSource.h"
#include "X11InputSource.h"

struct PlatformSourceSet::Own {
    LinuxCpuidSource cpuid;
    LinuxProcessorSource processor;
    LinuxTimerSource timer;
    LinuxVersionSource version;
    LinuxMemorySource memory;
    LinuxDriveSource drives;
    LinuxSocketSource sockets;
    LinuxWaveSource wave;
    X11InputSource input;
    LinuxLocaleSource locale;

    SysInfoSources Pointers()
    {
        SysInfoSources sources;
        sources.cpuid = &cpuid;
        sources.processor = &processor;
        sources.timer = &timer;
        sources.version = &version;
        sources.memory = &memory;
        sources.drives = &drives;
        sources.sockets = &sockets;
        sources.wave = &wave;
        sources.input = &input;
        sources.locale = &locale;
        return sources;
    }
};

SysInfoSources SysInfoSources::Platform()
{
    static PlatformSourceSet::Own shared;
    return shared.Pointers();
}

PlatformSourceSet::PlatformSourceSet() : m_own(std::make_unique<Own>()) {}

PlatformSourceSet::~PlatformSourceSet() = default;

namespace {

template <typename T>
void Swap(T*& member, T* shared, T* own)
{
    if (member == shared)
        member = own;
}

}  // namespace

SysInfoSources PlatformSourceSet::Replacing(const SysInfoSources& sources) const
{
    const SysInfoSources shared = SysInfoSources::Platform();
    const SysInfoSources own = m_own->Pointers();
    SysInfoSources result = sources;
    Swap(result.cpuid, shared.cpuid, own.cpuid);
    Swap(result.processor, shared.processor, own.processor);
    Swap(result.timer, shared.timer, own.timer);
    Swap(result.version, shared.version, own.version);
    Swap(result.memory, shared.memory, own.memory);
    Swap(result.drives, shared.drives, own.drives);
    Swap(result.sockets, shared.sockets, own.sockets);
    Swap(result.wave, shared.wave, own.wave);
    Swap(result.input, shared.input, own.input);
    Swap(result.locale, shared.locale, own.locale);
    return result;
}
