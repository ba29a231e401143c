#include "LinuxDriveSource.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <mntent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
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

// The same block device may be named in more than one way; other sources by their text. A
// network source is never looked at: it may name a path that the dead share itself holds.
std::string DeviceKey(const std::string& device, bool network)
{
    struct stat info {};
    if (!network && stat(device.c_str(), &info) == 0 && S_ISBLK(info.st_mode)) {
        char key[48];
        std::snprintf(key, sizeof key, "block %u:%u", major(info.st_rdev), minor(info.st_rdev));
        return key;
    }
    return device;
}

// The helper process of one space query.
struct SpaceChild {
    std::mutex mutex;
    pid_t pid = 0;  // 0 once it has ended (or before it starts)
    bool abandoned = false;
};

void Abandon(SpaceChild& child)
{
    std::lock_guard<std::mutex> lock(child.mutex);
    child.abandoned = true;
    if (child.pid > 0)
        kill(child.pid, SIGKILL);
}

// statfs on a share whose server is gone waits in the kernel for good, and a thread waiting
// there keeps the whole process from ending; a child process doing nothing but the call can be
// killed and left behind. It dies as soon as the share answers or goes away, and this thread,
// waiting for its answer, reaps it then.
LinuxDriveSource::Space QuerySpace(const std::string& folder, const std::shared_ptr<SpaceChild>& child)
{
    LinuxDriveSource::Space space;
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return space;
    const char* path = folder.c_str();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only the system call and the answer: another thread may have held any lock at the fork.
        // Nothing else stays open, so that a child stuck on the share holds no output or connection.
        const int out = channel[1];
        const bool below = out == 0 || syscall(SYS_close_range, 0u, unsigned(out - 1), 0u) == 0;
        if (!below || syscall(SYS_close_range, unsigned(out + 1), ~0u, 0u) != 0) {
            for (int fd = 0; fd < 4096; ++fd) {
                if (fd != out)
                    close(fd);
            }
        }
        struct statfs info {};
        uint64_t answer[3] = {0, 0, 0};
        if (statfs(path, &info) == 0) {
            const uint64_t unit = info.f_frsize ? uint64_t(info.f_frsize) : uint64_t(info.f_bsize);
            answer[0] = 1;
            answer[1] = uint64_t(info.f_blocks) * unit;
            answer[2] = uint64_t(info.f_bfree) * unit;
        }
        const ssize_t written = write(out, answer, sizeof answer);
        _exit(written == ssize_t(sizeof answer) ? 0 : 1);
    }
    close(channel[1]);
    if (pid < 0) {
        close(channel[0]);
        return space;
    }
    {
        std::lock_guard<std::mutex> lock(child->mutex);
        child->pid = pid;
        if (child->abandoned)
            kill(pid, SIGKILL);
    }
    uint64_t answer[3] = {0, 0, 0};
    size_t got = 0;
    while (got < sizeof answer) {
        const ssize_t count = read(channel[0], reinterpret_cast<char*>(answer) + got, sizeof answer - got);
        if (count > 0)
            got += size_t(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(channel[0]);
    {
        // Not killed once it may be reaped: its number could then be another process's.
        std::lock_guard<std::mutex> lock(child->mutex);
        child->pid = 0;
    }
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got == sizeof answer && answer[0] == 1) {
        space.known = true;
        space.totalBytes = answer[1];
        space.freeBytes = answer[2];
    }
    return space;
}

std::shared_ptr<DeadlineQuery<LinuxDriveSource::Space>::Task> StartSpaceQuery(const std::string& folder)
{
    auto child = std::make_shared<SpaceChild>();
    return DeadlineQuery<LinuxDriveSource::Space>::Start(
        "statfs " + folder, kOutsideQueryTimeout, [folder, child] { return QuerySpace(folder, child); },
        [child] { Abandon(*child); });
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

std::string LinuxDriveSource::EscapedRoot(const std::string& folder)
{
    std::string root;
    for (const char c : folder) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            root += escape;
        } else {
            root += c;
        }
    }
    return root;
}

bool LinuxDriveSource::Covers(const std::string& upper, const std::string& lower)
{
    if (upper == lower || upper == "/")
        return true;
    return lower.size() > upper.size() && lower.compare(0, upper.size(), upper) == 0 && lower[upper.size()] == '/';
}

std::vector<std::string> LinuxDriveSource::GetMountRoots()
{
    m_mounts.clear();
    std::vector<std::string> roots;
    FILE* table = setmntent("/proc/self/mounts", "r");
    if (!table)
        return roots;
    struct Entry {
        std::string device;
        std::string folder;
        std::string type;
    };
    std::vector<Entry> entries;
    mntent entry {};
    char buffer[4096];
    while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
        entries.push_back(Entry{entry.mnt_fsname ? entry.mnt_fsname : "", entry.mnt_dir ? entry.mnt_dir : "",
                                entry.mnt_type ? entry.mnt_type : ""});
    }
    endmntent(table);

    std::set<std::string> devices;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // A later mount at the same folder or above it hides this one.
        bool covered = false;
        for (size_t j = i + 1; j < entries.size() && !covered; ++j)
            covered = Covers(entries[j].folder, e.folder);
        if (covered)
            continue;
        // One entry per device, at its first mount that can be reached; virtual file systems share
        // names like "tmpfs" and are no drives anyway.
        const bool network = Classify(e.device, e.type) == 4;
        const bool realSource = e.device.compare(0, 1, "/") == 0 || network;
        if (realSource && !devices.insert(DeviceKey(e.device, network)).second)
            continue;
        const std::string root = EscapedRoot(e.folder);
        if (m_mounts.count(root))
            continue;
        roots.push_back(root);
        m_mounts[root] = Mount{e.device, e.type, e.folder, nullptr};
    }
    // Every drive's size at once, so that shares that hang cost one deadline together.
    for (auto& mount : m_mounts) {
        if (Classify(mount.second.device, mount.second.type) != 1)
            mount.second.space = StartSpaceQuery(mount.second.folder);
    }
    return roots;
}

const LinuxDriveSource::Mount* LinuxDriveSource::Find(const std::string& root) const
{
    const auto found = m_mounts.find(root);
    return found == m_mounts.end() ? nullptr : &found->second;
}

int32_t LinuxDriveSource::GetDriveType(const std::string& root)
{
    const Mount* mount = Find(root);
    return mount ? Classify(mount->device, mount->type) : 1;
}

bool LinuxDriveSource::GetDiskFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& totalFreeBytes)
{
    const auto found = m_mounts.find(root);
    if (found == m_mounts.end())
        return false;
    Mount& mount = found->second;
    if (!mount.space)
        mount.space = StartSpaceQuery(mount.folder);
    Space space;
    if (!DeadlineQuery<Space>::Wait(mount.space, space) || !space.known)
        return false;
    totalBytes = space.totalBytes;
    totalFreeBytes = space.freeBytes;
    return true;
}

bool LinuxDriveSource::GetDiskFreeSpace(const std::string&, uint32_t&, uint32_t&, uint32_t&, uint32_t&)
{
    return false;
}

bool LinuxDriveSource::GetVolumeInformation(const std::string& root, std::string& volumeName,
                                            uint32_t& serialNumber, std::string& fileSystemName)
{
    const Mount* mount = Find(root);
    if (!mount)
        return false;
    fileSystemName = mount->type;
    volumeName.clear();
    serialNumber = 0;
    // A share has no device here to read (and its source may be a path on the share itself).
    if (Classify(mount->device, mount->type) == 4)
        return true;
    // Label and id only where the device can be read.
    blkid_probe probe = blkid_new_probe_from_filename(mount->device.c_str());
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
