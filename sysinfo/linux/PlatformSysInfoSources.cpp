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

SysInfoSources SysInfoSources::Platform()
{
    static LinuxCpuidSource cpuid;
    static LinuxProcessorSource processor;
    static LinuxTimerSource timer;
    static LinuxVersionSource version;
    static LinuxMemorySource memory;
    static LinuxDriveSource drives;
    static LinuxSocketSource sockets;
    static LinuxWaveSource wave;
    static X11InputSource input;
    static LinuxLocaleSource locale;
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
