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

    SysInfoSources Pointers() { return SysInfoSources::Of(*this); }
};

SysInfoSources SysInfoSources::Platform()
{
    static PlatformSourceSet::Own shared;
    return shared.Pointers();
}

// Nothing to switch on. The process-wide settings the sources change are guarded where they are
// changed: the priority class is raised and restored under one lock, and the drive queries set the
// error mode of their own thread only.
void PlatformSourceSet::EnableThreads() {}

// No query runs in a child process here.
void PlatformSourceSet::StartQueryHelper() {}

PlatformSourceSet::PlatformSourceSet() : m_own(std::make_unique<Own>()) {}

PlatformSourceSet::~PlatformSourceSet() = default;

SysInfoSources PlatformSourceSet::OwnPointers() const
{
    return m_own->Pointers();
}
