#include "OSInfo.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

#include "VersionSource.h"

namespace {

const uint32_t kExtendedBlockSize = 156;
const uint32_t kPlainBlockSize = 148;

std::string Decimal(uint32_t value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

std::string VersionText(uint32_t major, uint32_t minor)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.", static_cast<int>(major));
    std::string result = text;
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(minor));
    return result + text;
}

void CopyServicePack(char (&target)[128], const std::string& source)
{
    std::memset(target, 0, sizeof target);
    std::strncpy(target, source.c_str(), sizeof target - 1);
}

void SetDetailFailure(std::string& name, std::string& build, std::string& version, std::string& servicePack)
{
    name = "Failed in call to GetOSVersion";
    build = version = servicePack = "unknown";
}

// The system name of an NT version after XP, with its closing blank. Servers (domain controllers included)
// are told apart by the product type, which only the extended block reports.
std::string LaterNtName(uint32_t major, uint32_t minor, uint32_t build, uint8_t productType)
{
    const bool server = productType == 2 || productType == 3;
    const char* name = nullptr;
    if (major == 6 && minor == 0)
        name = server ? "Server 2008" : "Vista";
    else if (major == 6 && minor == 1)
        name = server ? "Server 2008 R2" : "7";
    else if (major == 6 && minor == 2)
        name = server ? "Server 2012" : "8";
    else if (major == 6 && minor == 3)
        name = server ? "Server 2012 R2" : "8.1";
    else if (major == 10 && minor == 0 && server)
        name = build >= 26100 ? "Server 2025" : build >= 20348 ? "Server 2022" : build >= 17763 ? "Server 2019"
                                                                                                : "Server 2016";
    else if (major == 10 && minor == 0)
        name = build >= 22000 ? "11" : "10";
    if (name == nullptr)
        return "Microsoft Windows NT " + Decimal(major) + "." + Decimal(minor) + " ";
    return std::string("Microsoft Windows ") + name + " ";
}

bool Is9x(const OSVersionRecord& r) { return r.platformClass == 3 && r.majorVersion == 4; }

}  // namespace

OSInfo::OSInfo(const SysInfoSources& sources) : m_sources(sources.Completed())
{
    Refresh();
}

OSInfo::~OSInfo() = default;

int32_t OSInfo::GetOSCode() const { return m_code; }
std::string OSInfo::GetDescription() const { return m_description; }
std::string OSInfo::GetBuildText() const { return m_buildText; }
std::string OSInfo::GetOSName() const { return m_osName; }
std::string OSInfo::GetVersionText() const { return m_versionText; }
std::string OSInfo::GetServicePackText() const { return m_servicePackText; }

void OSInfo::Assign(const OSInfo& other)
{
    m_code = other.m_code;
    m_description = other.m_description;
    m_buildText = other.m_buildText;
    m_osName = other.m_osName;
    m_versionText = other.m_versionText;
    m_servicePackText = other.m_servicePackText;
}

void OSInfo::Refresh()
{
    // A repeated refresh describes afresh instead of appending a second description.
    m_description.clear();
    if (m_sources.version->IsPosix()) {
        RefreshPosix();
        return;
    }
    if (DescribeWindows())
        DetailWindows();
}

bool OSInfo::IsWindows95(const OSVersionRecord& r) { return Is9x(r) && r.minorVersion == 0 && r.buildNumber == 950; }

bool OSInfo::IsWindows95SP1(const OSVersionRecord& r)
{
    return Is9x(r) && r.buildNumber >= 951 && r.buildNumber <= 1080;
}

bool OSInfo::IsWindows95OSR2(const OSVersionRecord& r)
{
    return Is9x(r) && r.minorVersion < 10 && r.buildNumber > 1080;
}

bool OSInfo::IsWindows98(const OSVersionRecord& r) { return Is9x(r) && r.minorVersion == 10 && r.buildNumber == 1998; }

bool OSInfo::IsWindows98SP1(const OSVersionRecord& r)
{
    return Is9x(r) && r.minorVersion == 10 && r.buildNumber >= 1999 && r.buildNumber <= 2182;
}

bool OSInfo::IsWindows98SE(const OSVersionRecord& r)
{
    return Is9x(r) && r.minorVersion == 10 && r.buildNumber >= 2183;
}

bool OSInfo::IsWindowsME(const OSVersionRecord& r) { return Is9x(r) && r.minorVersion == 90; }
bool OSInfo::IsWindowsNT(const OSVersionRecord& r) { return r.platformClass == 4 && r.majorVersion <= 4; }

bool OSInfo::IsWindows2000(const OSVersionRecord& r)
{
    return r.platformClass == 4 && r.majorVersion == 5 && r.minorVersion == 0;
}

bool OSInfo::IsWindowsXP(const OSVersionRecord& r)
{
    return r.platformClass == 4 && r.majorVersion == 5 && r.minorVersion != 0;
}

uint16_t OSInfo::ParseServicePackNumber(const char* servicePack)
{
    if (!servicePack)
        return 0;
    const char* p = servicePack;
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    // strtol saturates where atoi would overflow on a long digit run.
    return static_cast<uint16_t>(std::strtol(p, nullptr, 10));
}

bool OSInfo::GetDetailedVersion(OSVersionRecord& record)
{
    VersionSource& source = *m_sources.version;
    record.servicePackNumber = 0;
    if (!source.HasKernelModule())
        return false;
    if (!source.HasGetVersionEx()) {
        const uint32_t version = source.GetVersion();
        record.majorVersion = version & 0xFF;
        record.minorVersion = (version >> 8) & 0xFF;
        record.buildNumber = 0;
        record.platformClass = 4;
        CopyServicePack(record.servicePack, "");
        record.servicePackNumber = 0;
        return true;
    }
    VersionBlock block;
    if (!source.GetVersionEx(kPlainBlockSize, block))
        return false;
    record.majorVersion = block.majorVersion;
    record.minorVersion = block.minorVersion;
    record.buildNumber = block.buildNumber & 0xFFFF;
    CopyServicePack(record.servicePack, block.csdVersion);
    switch (block.platformId) {
    case 0:
        record.majorVersion = 3;
        record.minorVersion = 10;
        record.buildNumber = 0;
        record.platformClass = 2;
        CopyServicePack(record.servicePack, "");
        break;
    case 1:
        record.platformClass = 3;
        if (IsWindows95SP1(record))
            record.servicePackNumber = 1;
        else if (IsWindows95OSR2(record))
            record.servicePackNumber = 2;
        else if (IsWindows98SP1(record))
            record.servicePackNumber = 1;
        else
            record.servicePackNumber = 0;
        break;
    case 2:
        record.platformClass = 4;
        record.servicePackNumber = ParseServicePackNumber(record.servicePack);
        break;
    case 3:
        record.platformClass = 5;
        break;
    default:
        record.platformClass = 0;
        break;
    }
    return true;
}

bool OSInfo::DescribeWindows()
{
    VersionSource& source = *m_sources.version;
    VersionBlock block;
    if (!source.GetVersionEx(kExtendedBlockSize, block)) {
        block = VersionBlock();
        if (!source.GetVersionEx(kPlainBlockSize, block))
            return false;
    }
    const uint32_t major = block.majorVersion;
    const uint32_t minor = block.minorVersion;
    const std::string build = Decimal(block.buildNumber & 0xFFFF);
    const std::string& csd = block.csdVersion;
    switch (block.platformId) {
    case 0:
        m_description += "Microsoft Win32s ";
        m_code = 3;
        break;
    case 1:
        if (major != 4)
            break;
        if (minor == 0) {
            m_description += "Microsoft Windows 95 ";
            if (csd.size() >= 2) {
                if (csd[1] == 'C')
                    m_description += "OSR2 ";
                else
                    m_description += std::string(1, csd[1]) + " ";
            }
            m_code = 0;
        } else if (minor == 10) {
            m_description += "Microsoft Windows 98 ";
            if (csd.size() >= 2 && csd[1] == 'A')
                m_description += "SE ";
            m_code = 1;
        } else if (minor == 90) {
            m_description += "Microsoft Windows Me ";
            m_code = 2;
        }
        break;
    case 2:
        if (major <= 4)
            m_description += "Microsoft Windows NT ";
        if (major == 5 && minor == 0) {
            m_description += "Microsoft Windows 2000 ";
            m_code = 6;
        }
        if (major == 5 && minor == 1) {
            m_description += "Microsoft Windows XP ";
            m_code = 7;
        }
        if (major <= 4) {
            m_description += "version " + Decimal(major) + "." + Decimal(minor) + " " + csd + " (Build " + build + ") ";
            if (major == 4)
                m_code = 5;
            else if (major == 3 && minor == 51)
                m_code = 4;
        } else {
            if (major >= 6)
                m_description += LaterNtName(major, minor, block.buildNumber & 0xFFFF, block.productType);
            m_description += csd + " (Build " + build + ")";
        }
        break;
    default:
        break;
    }
    return true;
}

void OSInfo::DetailWindows()
{
    OSVersionRecord record;
    if (!GetDetailedVersion(record)) {
        SetDetailFailure(m_osName, m_buildText, m_versionText, m_servicePackText);
        return;
    }
    switch (record.platformClass) {
    case 2:
        m_osName = "Windows";
        break;
    case 3:
        if (IsWindows95(record))
            m_osName = "Windows 95";
        else if (IsWindows95SP1(record))
            m_osName = "Windows 95 SP1";
        else if (IsWindows95OSR2(record))
            m_osName = "Windows 95 OSR2";
        else if (IsWindows98(record))
            m_osName = "Windows 98";
        else if (IsWindows98SP1(record))
            m_osName = "Windows 98 SP1";
        else if (IsWindows98SE(record))
            m_osName = "Windows 98 Second Edition";
        else if (IsWindowsME(record))
            m_osName = "Windows Millenium Edition";
        else
            m_osName = "Windows ??";
        break;
    case 4:
        // NT 6 and later match no test; the name then stays as it was.
        if (IsWindowsNT(record))
            m_osName = "Windows NT";
        else if (IsWindows2000(record))
            m_osName = "Windows 2000";
        else if (IsWindowsXP(record))
            m_osName = "Windows XP";
        break;
    case 5:
        m_osName = "Windows CE";
        break;
    default:
        m_osName = "Unknown OS";
        break;
    }
    m_versionText = VersionText(record.majorVersion, record.minorVersion);
    if (record.buildNumber != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(record.buildNumber));
        m_buildText = text;
    }
    if (record.servicePackNumber != 0) {
        char text[32];
        std::snprintf(text, sizeof text, "Service Pack: %d", record.servicePackNumber);
        m_servicePackText = text;
    }
}

void OSInfo::RefreshPosix()
{
    PosixVersion version;
    if (!m_sources.version->GetPosixVersion(version)) {
        SetDetailFailure(m_osName, m_buildText, m_versionText, m_servicePackText);
        return;
    }
    const std::string kernel = version.sysname + " " + version.release;
    m_description += version.prettyName.empty() ? kernel : version.prettyName + ", " + kernel;
    m_osName = version.name.empty() ? version.sysname : version.name;

    unsigned major = 0, minor = 0, patch = 0;
    std::sscanf(version.release.c_str(), "%u.%u.%u", &major, &minor, &patch);
    m_versionText = VersionText(major, minor);
    m_buildText = Decimal(patch);
}
