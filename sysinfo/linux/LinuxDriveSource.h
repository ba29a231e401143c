#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeadlineQuery.h"
#include "DriveSource.h"

// The mount table, statfs and libblkid, the last two in child processes under the outside-query
// deadline. Roots are mount points.
class LinuxDriveSource : public DriveSource {
public:
    // Size of a volume as a space query gives it.
    struct Space {
        bool known = false;
        uint64_t totalBytes = 0;
        uint64_t freeBytes = 0;
    };
    // Label and id of a volume as its device gives them (empty and 0 where it gives none).
    struct Volume {
        std::string label;
        uint32_t serial = 0;
    };
    // One line of the mount table, its fields unescaped.
    struct MountEntry {
        std::string id;
        unsigned major = 0;
        unsigned minor = 0;
        std::string device;
        std::string folder;
        std::string type;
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

    // Drive type of a mount entry: 1 (no drive), 2 removable, 3 fixed, 4 network, 5 CD-ROM;
    // removable tells whether its block device reports removable media.
    static int32_t Classify(const std::string& device, const std::string& type, bool removable = false);
    // The entries of a mount table in the form of /proc/self/mountinfo, in table order.
    static std::vector<MountEntry> ParseMountInfo(std::istream& table);
    // The first eight hex digits of a volume id, as a number (a FAT id gives its serial).
    static uint32_t SerialFromUuid(const std::string& uuid);
    // A mount folder as a root: control characters and the backslash written the way the mount
    // table writes them ("\012"), so that a root stays on one line.
    static std::string EscapedRoot(const std::string& folder);
    // Whether a mount at folder upper hides one at folder lower.
    static bool Covers(const std::string& upper, const std::string& lower);

private:
    struct Mount {
        MountEntry entry;
        int32_t kind;
        // The queries, started with the listing so that the drives are asked all at once.
        std::shared_ptr<DeadlineQuery<Space>::Task> space;
        std::shared_ptr<DeadlineQuery<Volume>::Task> volume;
    };
    const Mount* Find(const std::string& root) const;
    // Reachable mounts by root.
    std::map<std::string, Mount> m_mounts;
};
