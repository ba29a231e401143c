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

SysInfoSources SysInfoSources::Platform()
{
    static Win32CpuidSource cpuid;
    static Win32ProcessorSource processor;
    static Win32TimerSource timer;
    static Win32VersionSource version;
    static Win32MemorySource memory;
    static Win32DriveSource drives;
    static Win32SocketSource sockets;
    static Win32WaveSource wave;
    static Win32InputSource input;
    static Win32LocaleSource locale;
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
