#pragma once

#include "DriveSource.h"

// Drive letters and the volume calls; the 64-bit free-space query is looked up in KERNEL32.DLL.
class Win32DriveSource : public DriveSource {
public:
    ~Win32DriveSource() override;
    bool OpenKernel() override;
    void CloseKernel() override;
    bool HasDiskFreeSpaceEx() override;
    bool UsesDriveLetters() override;
    uint32_t GetLogicalDrives() override;
    std::vector<std::string> GetMountRoots() override;
    int32_t GetDriveType(const std::string& root) override;
    bool GetDiskFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& totalFreeBytes) override;
    bool GetDiskFreeSpace(const std::string& root, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                          uint32_t& freeClusters, uint32_t& totalClusters) override;
    bool GetVolumeInformation(const std::string& root, std::string& volumeName, uint32_t& serialNumber,
                              std::string& fileSystemName) override;

private:
    void* m_kernel = nullptr;
    void* m_diskFreeSpaceEx = nullptr;
};
