// Prints what each real platform source reports, one "key=value" line per fact, for a test on the host
// to compare with its own reading of the same facts.
#include <cstdio>
#include <string>
#include <vector>

#include "CpuidSource.h"
#include "DriveSource.h"
#include "InputSource.h"
#include "LocaleSource.h"
#include "MemorySource.h"
#include "OSInfo.h"
#include "ProcessorSource.h"
#include "SocketSource.h"
#include "SysInfoSources.h"
#include "TimerSource.h"
#include "VersionSource.h"
#include "WaveSource.h"

namespace {

void Fact(const char* key, const std::string& value) { std::printf("%s=%s\n", key, value.c_str()); }
void Fact(const char* key, unsigned long long value) { std::printf("%s=%llu\n", key, value); }
void Fact(const std::string& key, const std::string& value) { Fact(key.c_str(), value); }

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
    return text;
}

void Processor(const SysInfoSources& s)
{
    Fact("cpuid.id", s.cpuid->TestIdFlag() ? 1 : 0);
    uint32_t a, b, c, d;
    s.cpuid->Execute(0, a, b, c, d);
    const uint32_t vendor[3] = {b, d, c};
    Fact("cpuid.vendor", std::string(reinterpret_cast<const char*>(vendor), 12));
    s.cpuid->Execute(1, a, b, c, d);
    Fact("cpuid.1.eax", Hex(a));
    Fact("processors", s.processor->GetNumberOfProcessors());
    const int32_t before = s.processor->GetPriority();
    s.processor->RaisePriority();
    const int32_t raised = s.processor->GetPriority();
    s.processor->SetPriority(before);
    Fact("priority", Hex(static_cast<uint32_t>(before)) + " " + Hex(static_cast<uint32_t>(raised)) + " " +
                         Hex(static_cast<uint32_t>(s.processor->GetPriority())));
    uint32_t mhz = 0;
    Fact("nominal_mhz", s.processor->ReadNominalMhz(mhz) ? std::to_string(mhz) : "none");
}

void Timer(const SysInfoSources& s)
{
    int64_t frequency = 0;
    if (!s.timer->QueryPerformanceFrequency(frequency)) {
        Fact("timer", "none");
        return;
    }
    const int64_t start = s.timer->QueryPerformanceCounter();
    const uint32_t startMs = s.timer->TimeGetTime();
    s.timer->Sleep(200);
    const int64_t end = s.timer->QueryPerformanceCounter();
    const uint32_t endMs = s.timer->TimeGetTime();
    Fact("timer.frequency", static_cast<unsigned long long>(frequency));
    Fact("timer.counter_ms", static_cast<unsigned long long>((end - start) * 1000 / frequency));
    Fact("timer.clock_ms", endMs - startMs);
}

void Version(const SysInfoSources& s)
{
    for (uint32_t size : {156u, 148u}) {
        VersionBlock block;
        const std::string key = "version." + std::to_string(size);
        if (!s.version->GetVersionEx(size, block)) {
            Fact(key, "failed");
            continue;
        }
        Fact(key, std::to_string(block.majorVersion) + "." + std::to_string(block.minorVersion) + " " +
                      std::to_string(block.buildNumber) + " " + std::to_string(block.platformId) + " " +
                      std::to_string(block.productType) + " " + block.csdVersion);
    }
    Fact("version.lookup", std::to_string(s.version->HasKernelModule()) + " " + std::to_string(s.version->HasGetVersionEx()));
    Fact("version.word", Hex(s.version->GetVersion()));
    Fact("version.description", OSInfo(s).GetDescription());
}

void Memory(const SysInfoSources& s)
{
    MemoryStatus m;
    s.memory->GlobalMemoryStatus(m);
    Fact("memory.total_phys", m.totalPhys);
    Fact("memory.avail_phys", m.availPhys);
    Fact("memory.total_page", m.totalPageFile);
    Fact("memory.avail_page", m.availPageFile);
    Fact("memory.total_virtual", m.totalVirtual);
    Fact("memory.avail_virtual", m.availVirtual);
}

void Drives(const SysInfoSources& s)
{
    DriveSource& d = *s.drives;
    if (!d.OpenKernel()) {
        Fact("drives", "no kernel");
        return;
    }
    Fact("drives.ex", d.HasDiskFreeSpaceEx() ? 1 : 0);
    const uint32_t mask = d.GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (1u << i)))
            continue;
        const std::string root = std::string(1, char('A' + i)) + ":\\";
        std::string line = std::to_string(d.GetDriveType(root));
        uint64_t total = 0, free = 0;
        line += d.GetDiskFreeSpaceEx(root, total, free) ? "|" + std::to_string(total) + "|" + std::to_string(free) : "||";
        std::string label, fileSystem;
        uint32_t serial = 0;
        if (d.GetVolumeInformation(root, label, serial, fileSystem))
            line += "|" + label + "|" + Hex(serial) + "|" + fileSystem;
        else
            line += "|||";
        Fact("drive." + std::string(1, char('A' + i)), line);
    }
    d.CloseKernel();
}

void Sockets(const SysInfoSources& s)
{
    SocketSource& n = *s.sockets;
    SocketLibraryData data;
    const int32_t result = n.Startup(0x0101, data);
    Fact("sockets.startup", std::to_string(result));
    if (result != 0)
        return;
    Fact("sockets.version", Hex(data.version) + " " + Hex(data.highVersion));
    Fact("sockets.description", data.description);
    Fact("sockets.status", data.systemStatus);
    std::string host;
    if (n.GetHostName(host)) {
        Fact("host.name", host);
        std::vector<std::vector<uint8_t>> addresses;
        std::string list;
        if (n.LookupHost(host, addresses))
            for (const auto& a : addresses) {
                std::string text;
                for (uint8_t byte : a)
                    text += (text.empty() ? "" : ".") + std::to_string(byte);
                list += (list.empty() ? "" : ",") + text;
            }
        Fact("host.addresses", list);
    }
    std::string name;
    if (n.GetComputerName(name))
        Fact("computer", name);
    if (n.GetUserName(name))
        Fact("user", name);
    n.Cleanup();
}

void Wave(const SysInfoSources& s)
{
    const uint32_t count = s.wave->GetNumDevs();
    Fact("wave.count", count);
    WaveOutCaps caps;
    if (count > 0 && s.wave->GetDevCaps(0, caps))
        Fact("wave.0", std::to_string(caps.manufacturerId) + "|" + caps.productName + "|" + Hex(caps.support));
}

void Input(const SysInfoSources& s)
{
    KeyboardFacts keyboard;
    if (s.input->QueryKeyboard(keyboard))
        Fact("keyboard", std::to_string(keyboard.repeatSpeed) + " " + std::to_string(keyboard.repeatDelay));
    else
        Fact("keyboard", "failed");
    MouseFacts mouse;
    s.input->QueryMouse(mouse);
    Fact("mouse", std::to_string(mouse.present) + " " + std::to_string(mouse.buttonsSwapped) + " " +
                      std::to_string(mouse.firstThreshold) + " " + std::to_string(mouse.secondThreshold) + " " +
                      std::to_string(mouse.acceleration));
}

void Locale(const SysInfoSources& s)
{
    LocaleSource& l = *s.locale;
    const uint32_t layout = l.GetKeyboardLayout();
    Fact("locale.layout", Hex(layout));
    const struct {
        const char* key;
        LocaleSource::Field field;
    } fields[] = {{"locale.country_code", LocaleSource::CountryCode},
                  {"locale.oem_code_page", LocaleSource::DefaultOemCodePage},
                  {"locale.currency", LocaleSource::CurrencySymbol},
                  {"locale.long_date", LocaleSource::LongDate},
                  {"locale.time_marker", LocaleSource::TimeMarker},
                  {"locale.language", LocaleSource::EnglishLanguage},
                  {"locale.country", LocaleSource::EnglishCountry},
                  {"locale.time_format", LocaleSource::TimeFormat},
                  {"locale.ansi_code_page", LocaleSource::DefaultAnsiCodePage},
                  {"locale.calendar", LocaleSource::CalendarType}};
    for (const auto& f : fields) {
        std::string text;
        // Room for any of these facts, so the reading is whole.
        Fact(f.key, l.GetLocaleInfo(layout & 0xFFFF, f.field, 260, text) ? text : "failed");
    }
    std::string language;
    const uint16_t system = l.GetSystemDefaultLangID();
    Fact("locale.system_language", Hex(system) + " " + (l.VerLanguageName(system, language) ? language : "failed"));
    std::string zone;
    Fact("locale.time_zone", l.GetTimeZoneStandardName(zone) ? zone : "failed");
}

}  // namespace

int main(int argc, char** argv)
{
    const SysInfoSources sources = SysInfoSources::Platform();
    const std::string only = argc > 1 ? argv[1] : "";
    const struct {
        const char* name;
        void (*print)(const SysInfoSources&);
    } groups[] = {{"processor", Processor}, {"timer", Timer},   {"version", Version}, {"memory", Memory},
                  {"drives", Drives},       {"sockets", Sockets}, {"wave", Wave},     {"input", Input},
                  {"locale", Locale}};
    for (const auto& g : groups)
        if (only.empty() || only == g.name)
            g.print(sources);
    return 0;
}
