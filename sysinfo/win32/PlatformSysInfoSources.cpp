#include "PlatformSourceSet.h"
#include "SysInfoSources.h"

#include "Win32CpuidSource.h"
#include "Win32DriveSource.h"
#include "Win32LocaleSource.h"
#include "Win32MemorySource.h"
#include "Win32ProcessorSource.h"
#include "Win32SocketSource.h"
#include "Win32TimerSource.h"
#include "Win32VersionSource.h"
#include "Win32WaveSource.h"
#include "Win32InputSource.h"

struct PlatformSourceSet::Own {
    Win32CpuidSource cpuid;
    Win32ProcessorSource processor;
    Win32TimerSource timer;
    Win32VersionSource version;
    Win32MemorySource memory;
    Win32DriveSource drives;
    Win32SocketSource sockets;
    Win32WaveSource wave;
    Win32InputSource input;
    Win32LocaleSource locale;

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

// The Win32 calls the sources make are safe on several threads as they are.
void PlatformSourceSet::EnableThreads() {}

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
