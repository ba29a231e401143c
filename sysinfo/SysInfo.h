#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CpuInfo.h"
#include "DriveInfo.h"
#include "DriveStats.h"
#include "KeyboardInfo.h"
#include "LocaleInfo.h"
#include "MemoryInfo.h"
#include "MouseInfo.h"
#include "MultimediaInfo.h"
#include "OSInfo.h"
#include "SocketInfo.h"
#include "SysInfoSources.h"

// All system probes, built together; every question goes to the probe that owns the fact.
class SysInfo {
public:
    SysInfo(const bool& measureSpeed, const int32_t& driveKinds, const int32_t& socketMajor,
            const int32_t& socketMinor, const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~SysInfo();
    virtual void Refresh(const bool& measureSpeed, const int32_t& driveKinds, const int32_t& socketMajor,
                         const int32_t& socketMinor);
    virtual std::string GetCpuType() const;
    virtual std::string GetCpuVendor() const;
    virtual int32_t GetCpuSpeed(int32_t& speed) const;
    virtual std::string GetCpuSpeedText() const;
    virtual int32_t GetNumberOfProcessors(int32_t& count) const;
    virtual std::string GetNumberOfProcessorsText() const;
    virtual int32_t GetCpuFamily() const;
    virtual int32_t GetCpuModel() const;
    virtual int32_t GetCpuStepping() const;
    virtual bool HasCpuFeature(const uint32_t& mask) const;
    virtual bool HasCpuExtendedFeature(const uint32_t& mask) const;
    virtual std::string GetOSDescription() const;
    virtual int32_t GetOSCode() const;
    virtual std::string GetOSBuildText() const;
    virtual std::string GetOSName() const;
    virtual std::string GetOSVersionText() const;
    virtual std::string GetOSServicePackText() const;
    virtual std::string GetTotalPhysicalMemory() const;
    virtual std::string GetAvailablePhysicalMemory() const;
    virtual std::string GetTotalPageFile() const;
    virtual std::string GetAvailablePageFile() const;
    virtual std::string GetTotalVirtualMemory() const;
    virtual std::string GetAvailableVirtualMemory() const;
    virtual std::string GetSocketVersion() const;
    virtual std::string GetSocketHighestVersion() const;
    virtual std::string GetSocketDescription() const;
    virtual std::string GetSocketSystemStatus() const;
    virtual std::string GetMaxSockets() const;
    virtual std::string GetIPAddress() const;
    virtual std::string GetHostName() const;
    virtual std::string GetMaxUdpDatagram() const;
    virtual std::string GetComputerName() const;
    virtual std::string GetUserName() const;
    virtual const std::vector<DriveStats>& GetDrives() const;
    virtual std::string GetDrivesText() const;
    virtual bool IsMousePresent() const;
    virtual bool AreMouseButtonsSwapped() const;
    virtual int32_t GetMouseFirstThreshold() const;
    virtual int32_t GetMouseSecondThreshold() const;
    virtual int32_t GetMouseAcceleration() const;
    virtual int32_t GetKeyboardRepeatSpeed() const;
    virtual int32_t GetKeyboardRepeatDelay() const;
    virtual int32_t GetAnsiCodePage() const;
    virtual std::string GetCalendarType() const;
    virtual int32_t GetOemCodePage() const;
    virtual std::string GetLanguage() const;
    virtual std::string GetLongDateFormat() const;
    virtual std::string GetCountry() const;
    virtual int32_t GetCountryCode() const;
    virtual std::string GetTimeFormat() const;
    virtual std::string GetCurrencySymbol() const;
    virtual std::string GetHourFormat() const;
    virtual std::string GetSystemLanguage() const;
    virtual std::string GetTimeZoneName() const;
    virtual bool HasWaveOutput() const;
    virtual bool HasPitchControl() const;
    virtual bool HasVolumeControl() const;
    virtual std::string GetAudioManufacturer() const;
    virtual std::string GetAudioProductName() const;
    virtual void Assign(const SysInfo& other);

private:
    CpuInfo m_cpu;
    OSInfo m_os;
    MemoryInfo m_memory;
    SocketInfo m_sockets;
    DriveInfo m_drives;
    MouseInfo m_mouse;
    KeyboardInfo m_keyboard;
    LocaleInfo m_locale;
    MultimediaInfo m_multimedia;
};
