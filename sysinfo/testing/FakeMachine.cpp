#include "FakeMachine.h"

FakeMachine::FakeMachine()
{
    cpuid.SetVendor("GenuineIntel", 2);
    cpuid.SetFeatures(0x00000686, 0x0383F9FF);
    cpuid.SetCacheDescriptors(0x03020101, 0, 0, 0x0C040882);
    processor.processors = 2;
    timer.sleepMicroseconds = 100000;
    timer.sleepCycles = 80000000;
    timer.cyclesPerMillisecond = 800000;

    version.SetWindows(5, 1, 2600, 2, "Service Pack 1");

    memory.status.length = 32;
    memory.status.memoryLoad = 44;
    memory.status.totalPhys = 536281088;
    memory.status.availPhys = 300000000;
    memory.status.totalPageFile = 1288490188;
    memory.status.availPageFile = 1073741824;
    memory.status.totalVirtual = 2147352576;
    memory.status.availVirtual = 2100000000;

    drives.AddLetter('A', 2, 1474560, 1000000, "FAT");
    drives.AddLetter('C', 3, 40000000000ull, 20000000000ull, "NTFS").volumeName = "SYSTEM";
    drives.AddLetter('D', 5, 650000000, 0, "CDFS").volumeName = "STARGLASS";
    drives.AddLetter('E', 3, 2097152000, 524288000, "FAT32").serialNumber = 0x1234ABCD;

    sockets.data.version = FakeSocketSource::Version(2, 0);
    sockets.data.highVersion = FakeSocketSource::Version(2, 2);
    sockets.data.description = "WinSock 2.0";
    sockets.data.systemStatus = "Running";
    sockets.data.maxSockets = 32767;
    sockets.data.maxUdpDatagram = 65535;
    sockets.hostName = "starglass";
    sockets.addresses = {{192, 168, 1, 20}};
    sockets.computerName = "STARGLASS";
    sockets.userName = "mars";

    wave.devices = 1;
    wave.caps.manufacturerId = 2;
    wave.caps.productName = "SB Live! Wave Device";
    wave.caps.support = 0x4 | 0x8;

    input.keyboard.repeatSpeed = 31;
    input.keyboard.repeatDelay = 1;
    input.mouse.present = true;
    input.mouse.firstThreshold = 6;
    input.mouse.secondThreshold = 10;
    input.mouse.acceleration = 1;

    locale.texts[LocaleSource::DefaultAnsiCodePage] = "1252";
    locale.texts[LocaleSource::DefaultOemCodePage] = "437";
    locale.texts[LocaleSource::EnglishCountry] = "United States";
    locale.texts[LocaleSource::CountryCode] = "1";
    locale.texts[LocaleSource::EnglishLanguage] = "English";
    locale.texts[LocaleSource::TimeFormat] = "h:mm:ss tt";
    locale.texts[LocaleSource::LongDate] = "dddd, MMMM dd, yyyy";
    locale.texts[LocaleSource::CurrencySymbol] = "$";
    locale.texts[LocaleSource::TimeMarker] = "0";
    locale.texts[LocaleSource::CalendarType] = "1";
    locale.systemLanguage = "English (United States)";
    locale.timeZone = "Pacific Standard Time";
}

SysInfoSources FakeMachine::Sources()
{
    return SysInfoSources::Of(*this);
}

void FakeMachine::SetLog(CallLog* log)
{
    cpuid.log = log;
    processor.log = log;
    version.log = log;
    memory.log = log;
    drives.log = log;
    sockets.log = log;
    wave.log = log;
    input.log = log;
    locale.log = log;
}
