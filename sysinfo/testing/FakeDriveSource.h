#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CallLog.h"
#include "DriveSource.h"

// A drive list, by letter (roots "C:\") or by mount point. Logs "drives".
class FakeDriveSource : public DriveSource {
public:
    struct Drive {
        std::string root;
        int32_t type = 3;
        bool sizeWorks = true;
        uint64_t totalBytes = 0;
        uint64_t freeBytes = 0;
        // For the 32-bit query, used when hasDiskFreeSpaceEx is false.
        uint32_t sectorsPerCluster = 8;
        uint32_t bytesPerSector = 512;
        uint32_t freeClusters = 0;
        uint32_t totalClusters = 0;
        bool volumeWorks = true;
        std::string volumeName;
        uint32_t serialNumber = 0;
        std::string fileSystem;
    };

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

    // Adds a drive at a letter (its root is the letter, ":" and "\"). The reference
    // holds until the next drive is added.
    Drive& AddLetter(char letter, int32_t type, uint64_t totalBytes = 0, uint64_t freeBytes = 0,
                     const std::string& fileSystem = "NTFS");
    // Adds a drive at a mount point and switches to mount points.
    Drive& AddMount(const std::string& root, int32_t type, uint64_t totalBytes = 0, uint64_t freeBytes = 0,
                    const std::string& fileSystem = "ext4");

    bool kernelOpens = true;
    bool hasDiskFreeSpaceEx = true;
    bool useLetters = true;
    std::vector<Drive> drives;
    // Roots whose drive type was asked, in order.
    std::vector<std::string> typeQueries;
    int openCount = 0;
    int closeCount = 0;
    CallLog* log = nullptr;

private:
    const Drive* Find(const std::string& root) const;
};
