#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Drives and volumes. A platform with drive letters answers UsesDriveLetters
// true and gives GetLogicalDrives; one without gives its roots (mount points)
// in table order through GetMountRoots.
class DriveSource {
public:
    virtual ~DriveSource() = default;
    // Opens the system library that holds the drive queries; false stops the listing.
    virtual bool OpenKernel() = 0;
    virtual void CloseKernel() = 0;
    // Whether the 64-bit free-space query exists.
    virtual bool HasDiskFreeSpaceEx() = 0;
    virtual bool UsesDriveLetters() = 0;
    // Bit 0 for A.
    virtual uint32_t GetLogicalDrives() = 0;
    virtual std::vector<std::string> GetMountRoots() = 0;
    // 1 no volume, 2 removable, 3 fixed, 4 network, 5 CD-ROM, other values unknown.
    virtual int32_t GetDriveType(const std::string& root) = 0;
    virtual bool GetDiskFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& totalFreeBytes) = 0;
    virtual bool GetDiskFreeSpace(const std::string& root, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                                  uint32_t& freeClusters, uint32_t& totalClusters) = 0;
    virtual bool GetVolumeInformation(const std::string& root, std::string& volumeName, uint32_t& serialNumber,
                                      std::string& fileSystemName) = 0;
};
