#pragma once

#include "CallLog.h"
#include "FakeCpuidSource.h"
#include "FakeDriveSource.h"
#include "FakeInputSource.h"
#include "FakeLocaleSource.h"
#include "FakeMemorySource.h"
#include "FakeProcessorSource.h"
#include "FakeSocketSource.h"
#include "FakeTimerSource.h"
#include "FakeVersionSource.h"
#include "FakeWaveSource.h"
#include "SysInfoSources.h"

// One fake of every source, preset as a Windows XP desktop of 2002; change any member before
// building probes. Probes built on Sources() give (with the report's arguments true, 3, 2, 0):
//   CPU type "Intel Pentium(R) III Coppermine processor with MMX", vendor "GenuineIntel",
//     family 6, model 8, stepping 6, "800 MHz", "2" processors, MMX (0x800000) and SSE (0x2000000)
//   OS "Microsoft Windows XP Service Pack 1 (Build 2600)", code 7
//   memory "512 MB", "286.73 MB", "1.20 GB", "1.00 GB", "2.00 GB", "1.96 GB"
//   drives "1 C:\ - Fixed drive, NTFS, Total Size: 37.25 GB, Free Space: 18.63 GB\n"
//          "2 E:\ - Fixed drive, FAT32, Total Size: 1.95 GB, Free Space: 500.00 MB\n" (A:\ is a floppy, D:\ a CD-ROM drive)
//   sockets "2.0", "2.2", "WinSock 2.0", "Running", "32767", "192.168.1.20", "starglass", "65535",
//     user "mars", computer "STARGLASS"
//   audio "Creative Labs, Inc", "SB Live! Wave Device", volume control, no pitch control
class FakeMachine {
public:
    FakeMachine();
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    // Pointers to this machine's fakes; valid while the machine lives.
    SysInfoSources Sources();
    // Makes every fake record its first call of a gathering in log.
    void SetLog(CallLog* log);

    FakeCpuidSource cpuid;
    FakeProcessorSource processor;
    FakeTimerSource timer;
    FakeVersionSource version;
    FakeMemorySource memory;
    FakeDriveSource drives;
    FakeSocketSource sockets;
    FakeWaveSource wave;
    FakeInputSource input;
    FakeLocaleSource locale;
};
