#include "SysInfo.h"

SysInfo::SysInfo(const bool& measureSpeed, const int32_t& driveKinds, const int32_t& socketMajor,
                 const int32_t& socketMinor, const SysInfoSources& sources)
    : m_cpu(measureSpeed, sources),
      m_os(sources),
      m_memory(sources),
      m_sockets(socketMajor, socketMinor, sources),
      m_drives(driveKinds, sources),
      m_mouse(sources),
      m_keyboard(sources),
      m_locale(sources),
      m_multimedia(sources)
{
}

SysInfo::~SysInfo() = default;

void SysInfo::Refresh(const bool& measureSpeed, const int32_t& driveKinds, const int32_t& socketMajor,
                      const int32_t& socketMinor)
{
    // The operating-system facts are those of construction.
    m_cpu.Refresh();
    if (measureSpeed)
        m_cpu.MeasureSpeed();
    m_drives.Refresh(driveKinds);
    m_sockets.Refresh(socketMajor, socketMinor);
    m_memory.Refresh();
    m_mouse.Refresh();
    m_keyboard.Refresh();
    m_locale.Refresh();
    m_multimedia.Refresh();
}

std::string SysInfo::GetCpuType() const { return m_cpu.GetCpuType(); }
std::string SysInfo::GetCpuVendor() const { return m_cpu.GetCpuStats().GetVendor(); }
int32_t SysInfo::GetCpuSpeed(int32_t& speed) const { return m_cpu.GetSpeed(speed); }
std::string SysInfo::GetCpuSpeedText() const { return m_cpu.GetSpeedText(); }
int32_t SysInfo::GetNumberOfProcessors(int32_t& count) const { return m_cpu.GetNumberOfProcessors(count); }
std::string SysInfo::GetNumberOfProcessorsText() const { return m_cpu.GetNumberOfProcessorsText(); }
int32_t SysInfo::GetCpuFamily() const { return m_cpu.GetFamily(); }
int32_t SysInfo::GetCpuModel() const { return m_cpu.GetModel(); }
int32_t SysInfo::GetCpuStepping() const { return m_cpu.GetStepping(); }
bool SysInfo::HasCpuFeature(const uint32_t& mask) const { return m_cpu.GetCpuStats().HasFeature(mask); }
bool SysInfo::HasCpuExtendedFeature(const uint32_t& mask) const
{
    return m_cpu.GetCpuStats().HasExtendedFeature(mask);
}
std::string SysInfo::GetOSDescription() const { return m_os.GetDescription(); }
int32_t SysInfo::GetOSCode() const { return m_os.GetOSCode(); }
std::string SysInfo::GetOSBuildText() const { return m_os.GetBuildText(); }
std::string SysInfo::GetOSName() const { return m_os.GetOSName(); }
std::string SysInfo::GetOSVersionText() const { return m_os.GetVersionText(); }
std::string SysInfo::GetOSServicePackText() const { return m_os.GetServicePackText(); }
std::string SysInfo::GetTotalPhysicalMemory() const { return m_memory.GetTotalPhysical(); }
std::string SysInfo::GetAvailablePhysicalMemory() const { return m_memory.GetAvailablePhysical(); }
std::string SysInfo::GetTotalPageFile() const { return m_memory.GetTotalPageFile(); }
std::string SysInfo::GetAvailablePageFile() const { return m_memory.GetAvailablePageFile(); }
std::string SysInfo::GetTotalVirtualMemory() const { return m_memory.GetTotalVirtual(); }
std::string SysInfo::GetAvailableVirtualMemory() const { return m_memory.GetAvailableVirtual(); }
std::string SysInfo::GetSocketVersion() const { return m_sockets.GetVersion(); }
std::string SysInfo::GetSocketHighestVersion() const { return m_sockets.GetHighestVersion(); }
std::string SysInfo::GetSocketDescription() const { return m_sockets.GetDescription(); }
std::string SysInfo::GetSocketSystemStatus() const { return m_sockets.GetSystemStatus(); }
std::string SysInfo::GetMaxSockets() const { return m_sockets.GetMaxSockets(); }
std::string SysInfo::GetIPAddress() const { return m_sockets.GetIPAddress(); }
std::string SysInfo::GetHostName() const { return m_sockets.GetHostName(); }
std::string SysInfo::GetMaxUdpDatagram() const { return m_sockets.GetMaxUdpDatagram(); }
std::string SysInfo::GetComputerName() const { return m_sockets.GetComputerName(); }
std::string SysInfo::GetUserName() const { return m_sockets.GetUserName(); }
const std::vector<DriveStats>& SysInfo::GetDrives() const { return m_drives.GetDrives(); }
std::string SysInfo::GetDrivesText() const { return m_drives.GetDrivesText(); }
bool SysInfo::IsMousePresent() const { return m_mouse.IsMousePresent(); }
bool SysInfo::AreMouseButtonsSwapped() const { return m_mouse.AreButtonsSwapped(); }
int32_t SysInfo::GetMouseFirstThreshold() const { return m_mouse.GetFirstThreshold(); }
int32_t SysInfo::GetMouseSecondThreshold() const { return m_mouse.GetSecondThreshold(); }
int32_t SysInfo::GetMouseAcceleration() const { return m_mouse.GetAcceleration(); }
int32_t SysInfo::GetKeyboardRepeatSpeed() const { return m_keyboard.GetRepeatSpeed(); }
int32_t SysInfo::GetKeyboardRepeatDelay() const { return m_keyboard.GetRepeatDelay(); }
int32_t SysInfo::GetAnsiCodePage() const { return m_locale.GetAnsiCodePage(); }
std::string SysInfo::GetCalendarType() const { return m_locale.GetCalendarType(); }
int32_t SysInfo::GetOemCodePage() const { return m_locale.GetOemCodePage(); }
std::string SysInfo::GetLanguage() const { return m_locale.GetLanguage(); }
std::string SysInfo::GetLongDateFormat() const { return m_locale.GetLongDatePattern(); }
std::string SysInfo::GetCountry() const { return m_locale.GetCountry(); }
int32_t SysInfo::GetCountryCode() const { return m_locale.GetCountryCode(); }
std::string SysInfo::GetTimeFormat() const { return m_locale.GetTimeFormatPattern(); }
std::string SysInfo::GetCurrencySymbol() const { return m_locale.GetCurrencySymbol(); }
std::string SysInfo::GetHourFormat() const { return m_locale.GetHourFormat(); }
std::string SysInfo::GetSystemLanguage() const { return m_locale.GetSystemLanguage(); }
std::string SysInfo::GetTimeZoneName() const { return m_locale.GetTimeZoneName(); }
bool SysInfo::HasWaveOutput() const { return m_multimedia.HasWaveOutput(); }
bool SysInfo::HasPitchControl() const { return m_multimedia.HasPitchControl(); }
bool SysInfo::HasVolumeControl() const { return m_multimedia.HasVolumeControl(); }
std::string SysInfo::GetAudioManufacturer() const { return m_multimedia.GetManufacturer(); }
std::string SysInfo::GetAudioProductName() const { return m_multimedia.GetProductName(); }

void SysInfo::Assign(const SysInfo& other)
{
    if (&other == this)
        return;
    m_cpu.Assign(other.m_cpu);
    m_os.Assign(other.m_os);
    m_memory.Assign(other.m_memory);
    m_sockets.Assign(other.m_sockets);
    m_drives.Assign(other.m_drives);
    m_mouse.Assign(other.m_mouse);
    m_keyboard.Assign(other.m_keyboard);
    m_locale.Assign(other.m_locale);
    m_multimedia.Assign(other.m_multimedia);
}
