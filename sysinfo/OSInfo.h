#pragma once

#include <cstdint>
#include <string>

#include "OSVersionRecord.h"
#include "SysInfoSources.h"

// Names the running operating system.
class OSInfo {
public:
    explicit OSInfo(const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~OSInfo();
    virtual int32_t GetOSCode() const;
    virtual std::string GetDescription() const;
    virtual std::string GetBuildText() const;
    virtual std::string GetOSName() const;
    virtual std::string GetVersionText() const;
    virtual std::string GetServicePackText() const;
    virtual void Assign(const OSInfo& other);
    virtual void Refresh();

    // The classification tests over a filled record.
    static bool IsWindows95(const OSVersionRecord& record);
    static bool IsWindows95SP1(const OSVersionRecord& record);
    static bool IsWindows95OSR2(const OSVersionRecord& record);
    static bool IsWindows98(const OSVersionRecord& record);
    static bool IsWindows98SP1(const OSVersionRecord& record);
    static bool IsWindows98SE(const OSVersionRecord& record);
    static bool IsWindowsME(const OSVersionRecord& record);
    static bool IsWindowsNT(const OSVersionRecord& record);
    static bool IsWindows2000(const OSVersionRecord& record);
    static bool IsWindowsXP(const OSVersionRecord& record);
    static uint16_t ParseServicePackNumber(const char* servicePack);

    bool GetDetailedVersion(OSVersionRecord& record);

private:
    bool DescribeWindows();
    void DetailWindows();
    void RefreshPosix();

    // -1 until a rule sets it.
    int32_t m_code = -1;
    std::string m_description;
    std::string m_buildText;
    std::string m_osName;
    std::string m_versionText;
    std::string m_servicePackText;
    SysInfoSources m_sources;
};
