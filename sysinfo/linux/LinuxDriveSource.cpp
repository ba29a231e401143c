#include "LinuxDriveSource.h"

#include <blkid/blkid.h>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

const char* const kNetworkTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs", "ceph", "glusterfs",
                                     "afs"};

// File systems that are no drive even when their source looks like a device.
const char* const kVirtualTypes[] = {"proc",     "sysfs",      "tmpfs",   "devtmpfs", "devpts",   "cgroup",
                                     "cgroup2",  "overlay",    "securityfs", "pstore",
                                     "debugfs",  "tracefs",    "configfs", "fusectl", "mqueue",  "hugetlbfs",
                                     "autofs",   "binfmt_misc", "bpf",     "ramfs",    "efivarfs", "nsfs",
                                     "rpc_pipefs", "selinuxfs", "fuse.portal", "fuse.gvfsd-fuse"};

bool InList(const std::string& type, const char* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (type == list[i])
            return true;
    }
    return false;
}

bool ReadFlag(const std::string& path)
{
    std::ifstream file(path);
    int value = 0;
    return (file >> value) && value == 1;
}

// The device, or the whole disk holding the partition, reports removable media.
bool IsRemovable(const std::string& device)
{
    struct stat info {};
    if (stat(device.c_str(), &info) != 0 || !S_ISBLK(info.st_mode))
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major(info.st_rdev), minor(info.st_rdev));
    char resolved[PATH_MAX];
    if (!realpath(link, resolved))
        return false;
    const std::string dir = resolved;
    if (ReadFlag(dir + "/removable"))
        return true;
    return ReadFlag(dir + "/../removable");
}

}  // namespace

bool LinuxDriveSource::OpenKernel() { return true; }
void LinuxDriveSource::CloseKernel() {}
bool LinuxDriveSource::HasDiskFreeSpaceEx() { return true; }
bool LinuxDriveSource::UsesDriveLetters() { return false; }
uint32_t LinuxDriveSource::GetLogicalDrives() { return 0; }

int32_t LinuxDriveSource::Classify(const std::string& device, const std::string& type)
{
    if (InList(type, kNetworkTypes, sizeof kNetworkTypes / sizeof kNetworkTypes[0]))
        return 4;
    if (type == "iso9660" || type == "udf" || device.compare(0, 7, "/dev/sr") == 0)
        return 5;
    if (device.compare(0, 5, "/dev/") != 0 || InList(type, kVirtualTypes, sizeof kVirtualTypes / sizeof kVirtualTypes[0]))
        return 1;
    return IsRemovable(device) ? 2 : 3;
}

uint32_t LinuxDriveSource::SerialFromUuid(const std::string& uuid)
{
    uint32_t serial = 0;
    int digits = 0;
    for (char c : uuid) {
        if (digits == 8)
            break;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            continue;
        const uint32_t value = std::isdigit(static_cast<unsigned char>(c))
                                   ? uint32_t(c - '0')
                                   : uint32_t(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        serial = serial << 4 | value;
        ++digits;
    }
    return serial;
}

std::vector<std::string> LinuxDriveSource::GetMountRoots()
{
    m_mounts.clear();
    std::vector<std::string> roots;
    FILE* table = setmntent("/proc/self/mounts", "r");
    if (!table)
        return roots;
    std::set<std::string> devices;
    mntent entry {};
    char buffer[4096];
    while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
        const std::string device = entry.mnt_fsname ? entry.mnt_fsname : "";
        const std::string root = entry.mnt_dir ? entry.mnt_dir : "";
        const std::string type = entry.mnt_type ? entry.mnt_type : "";
        // One entry per device (the first mount of it); virtual file systems share names like "tmpfs".
        const bool realSource = device.compare(0, 1, "/") == 0 || Classify(device, type) == 4;
        if (realSource && !devices.insert(device).second)
            continue;
        // A folder mounted over again shows the later mount, in the earlier place.
        if (!m_mounts.count(root))
            roots.push_back(root);
        m_mounts[root] = Mount{device, type};
    }
    endmntent(table);
    return roots;
}

int32_t LinuxDriveSource::GetDriveType(const std::string& root)
{
    const auto found = m_mounts.find(root);
    if (found == m_mounts.end())
        return 1;
    return Classify(found->second.device, found->second.type);
}

bool LinuxDriveSource::GetDiskFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& totalFreeBytes)
{
    struct statvfs info {};
    if (statvfs(root.c_str(), &info) != 0)
        return false;
    const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    totalBytes = uint64_t(info.f_blocks) * unit;
    totalFreeBytes = uint64_t(info.f_bfree) * unit;
    return true;
}

bool LinuxDriveSource::GetDiskFreeSpace(const std::string&, uint32_t&, uint32_t&, uint32_t&, uint32_t&)
{
    return false;
}

bool LinuxDriveSource::GetVolumeInformation(const std::string& root, std::string& volumeName,
                                            uint32_t& serialNumber, std::string& fileSystemName)
{
    const auto found = m_mounts.find(root);
    if (found == m_mounts.end())
        return false;
    fileSystemName = found->second.type;
    volumeName.clear();
    serialNumber = 0;
    // Label and id only where the device can be read.
    blkid_probe probe = blkid_new_probe_from_filename(found->second.device.c_str());
    if (!probe)
        return true;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID);
    if (blkid_do_safeprobe(probe) == 0) {
        const char* value = nullptr;
        size_t length = 0;
        if (blkid_probe_lookup_value(probe, "LABEL", &value, &length) == 0 && value)
            volumeName = value;
        if (blkid_probe_lookup_value(probe, "UUID", &value, &length) == 0 && value)
            serialNumber = SerialFromUuid(value);
    }
    blkid_free_probe(probe);
    return true;
}
