#include "PlatformSourceSet.h"
#include "SysInfoSources.h"

#include "ChildQuery.h"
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

#include <X11/Xlib.h>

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

    SysInfoSources Pointers() { return SysInfoSources::Of(*this); }
};

SysInfoSources SysInfoSources::Platform()
{
    static PlatformSourceSet::Own shared;
    return shared.Pointers();
}

void PlatformSourceSet::EnableThreads()
{
    XInitThreads();
}

void PlatformSourceSet::StartQueryHelper()
{
    ChildQuery::StartHelper();
}

PlatformSourceSet::PlatformSourceSet() : m_own(std::make_unique<Own>()) {}

PlatformSourceSet::~PlatformSourceSet() = default;

SysInfoSources PlatformSourceSet::OwnPointers() const
{
    return m_own->Pointers();
}
