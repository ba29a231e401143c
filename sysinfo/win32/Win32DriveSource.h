#pragma once

#include <map>
#include <memory>

#include "DeadlineQuery.h"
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

    // What the size and volume queries of one root give.
    struct Volume {
        bool spaceKnown = false;
        uint64_t totalBytes = 0;
        uint64_t freeBytes = 0;
        uint32_t sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
        bool volumeKnown = false;
        std::string name;
        uint32_t serialNumber = 0;
        std::string fileSystem;
    };

private:
    using VolumeTask = std::shared_ptr<DeadlineQuery<Volume>::Task>;
    // The size and volume queries of root, started on first need (for fixed and network drives,
    // with the listing, so that drives that hang cost one deadline together).
    VolumeTask& Query(const std::string& root);

    void* m_kernel = nullptr;
    void* m_diskFreeSpaceEx = nullptr;
    std::map<std::string, int32_t> m_types;
    std::map<std::string, VolumeTask> m_volumes;
};
