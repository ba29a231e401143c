#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DriveStats.h"
#include "SysInfoSources.h"

// Lists drives of the kinds a mask selects: 1 fixed, 2 network,
// 4 removable (and start at A), 8 CD-ROM.
class DriveInfo {
public:
    explicit DriveInfo(const int32_t& driveKinds, const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~DriveInfo();
    virtual void Refresh(const int32_t& driveKinds);
    virtual const std::vector<DriveStats>& GetDrives() const;
    virtual std::string GetDrivesText() const;
    virtual void QueryVolumeInformation(DriveStats& record);
    virtual void Assign(const DriveInfo& other);

private:
    void AddDrive(const std::string& root, const int32_t& driveKinds);

    std::string m_reportText;
    std::vector<DriveStats> m_records;
    SysInfoSources m_sources;
};
