#include "LinuxDriveSource.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <sys/statfs.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "ChildQuery.h"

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

// The block device with this number, or the whole disk holding the partition, reports removable
// media. Only sysfs is read: the device's name in the mount table may be a path on a dead share.
bool IsRemovable(unsigned major, unsigned minor)
{
    if (major == 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major, minor);
    char resolved[PATH_MAX];
    if (!realpath(link, resolved))
        return false;
    const std::string dir = resolved;
    if (ReadFlag(dir + "/removable"))
        return true;
    return ReadFlag(dir + "/../removable");
}

// A field of the mount table with its octal escapes ("\040") undone.
std::string Unescaped(const std::string& field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            text += char((field[i + 1] - '0') << 6 | (field[i + 2] - '0') << 3 | (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

struct SpaceAnswer {
    uint64_t known;
    uint64_t totalBytes;
    uint64_t freeBytes;
};

void SpaceWork(const std::string& folder, int out)
{
    struct statfs info {};
    SpaceAnswer found{};
    if (statfs(folder.c_str(), &info) == 0) {
        const uint64_t unit = info.f_frsize ? uint64_t(info.f_frsize) : uint64_t(info.f_bsize);
        found.known = 1;
        found.totalBytes = uint64_t(info.f_blocks) * unit;
        found.freeBytes = uint64_t(info.f_bfree) * unit;
    }
    WriteAnswer(out, &found, sizeof found);
}

const bool kSpaceWorkRegistered = ChildQuery::Register(SpaceWork);

LinuxDriveSource::Space QuerySpace(const std::string& folder, const std::shared_ptr<ChildQuery>& child)
{
    SpaceAnswer answer{};
    LinuxDriveSource::Space space;
    if (!ChildQuery::Run(child, SpaceWork, folder, &answer, sizeof answer) || answer.known != 1)
        return space;
    space.known = true;
    space.totalBytes = answer.totalBytes;
    space.freeBytes = answer.freeBytes;
    return space;
}

struct VolumeAnswer {
    uint32_t serial;
    char label[256];
};

// Reads the label and id from the device itself: the device may be a loop device whose file lies
// on a dead share, or a network block device whose server is gone.
void VolumeWork(const std::string& device, int out)
{
    VolumeAnswer found{};
    blkid_probe probe = blkid_new_probe_from_filename(device.c_str());
    if (probe) {
        blkid_probe_enable_superblocks(probe, 1);
        blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID);
        if (blkid_do_safeprobe(probe) == 0) {
            const char* value = nullptr;
            size_t length = 0;
            if (blkid_probe_lookup_value(probe, "LABEL", &value, &length) == 0 && value)
                std::snprintf(found.label, sizeof found.label, "%s", value);
            if (blkid_probe_lookup_value(probe, "UUID", &value, &length) == 0 && value)
                found.serial = LinuxDriveSource::SerialFromUuid(value);
        }
        blkid_free_probe(probe);
    }
    WriteAnswer(out, &found, sizeof found);
}

const bool kVolumeWorkRegistered = ChildQuery::Register(VolumeWork);

LinuxDriveSource::Volume QueryVolume(const std::string& device, const std::shared_ptr<ChildQuery>& child)
{
    VolumeAnswer answer{};
    LinuxDriveSource::Volume volume;
    if (!ChildQuery::Run(child, VolumeWork, device, &answer, sizeof answer))
        return volume;
    answer.label[sizeof answer.label - 1] = '\0';
    volume.label = answer.label;
    volume.serial = answer.serial;
    return volume;
}

// Drives whose device can be read for a label: removable, fixed and CD-ROM ones.
bool HasVolumeToRead(int32_t kind)
{
    return kind == 2 || kind == 3 || kind == 5;
}

// A mount is named by its id in queries: a new mount at the folder of one still stuck is another
// query.
std::shared_ptr<DeadlineQuery<LinuxDriveSource::Space>::Task> StartSpaceQuery(const std::string& id,
                                                                                const std::string& folder)
{
    auto child = std::make_shared<ChildQuery>();
    return DeadlineQuery<LinuxDriveSource::Space>::Start(
        "statfs mount " + id, kOutsideQueryTimeout, [folder, child] { return QuerySpace(folder, child); },
        [child] { child->Abandon(); });
}

std::shared_ptr<DeadlineQuery<LinuxDriveSource::Volume>::Task> StartVolumeQuery(const std::string& id,
                                                                                  const std::string& device)
{
    auto child = std::make_shared<ChildQuery>();
    return DeadlineQuery<LinuxDriveSource::Volume>::Start(
        "blkid mount " + id + " " + device, kOutsideQueryTimeout, [device, child] { return QueryVolume(device, child); },
        [child] { child->Abandon(); });
}

}  // namespace

bool LinuxDriveSource::OpenKernel() { return true; }
void LinuxDriveSource::CloseKernel() {}
bool LinuxDriveSource::HasDiskFreeSpaceEx() { return true; }
bool LinuxDriveSource::UsesDriveLetters() { return false; }
uint32_t LinuxDriveSource::GetLogicalDrives() { return 0; }

int32_t LinuxDriveSource::Classify(const std::string& device, const std::string& type, bool removable)
{
    if (InList(type, kNetworkTypes, sizeof kNetworkTypes / sizeof kNetworkTypes[0]))
        return 4;
    if (type == "iso9660" || type == "udf" || device.compare(0, 7, "/dev/sr") == 0)
        return 5;
    if (device.compare(0, 5, "/dev/") != 0 || InList(type, kVirtualTypes, sizeof kVirtualTypes / sizeof kVirtualTypes[0]))
        return 1;
    return removable ? 2 : 3;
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

std::vector<LinuxDriveSource::MountEntry> LinuxDriveSource::ParseMountInfo(std::istream& table)
{
    // ID PARENT MAJOR:MINOR ROOT FOLDER OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
    std::vector<MountEntry> entries;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        MountEntry entry;
        std::string parent, numbers, root, folder, field;
        if (!(fields >> entry.id >> parent >> numbers >> root >> folder))
            continue;
        while (fields >> field && field != "-") {
        }
        std::string type, source;
        if (field != "-" || !(fields >> type >> source))
            continue;
        if (std::sscanf(numbers.c_str(), "%u:%u", &entry.major, &entry.minor) != 2)
            continue;
        entry.folder = Unescaped(folder);
        entry.type = Unescaped(type);
        entry.device = Unescaped(source);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> LinuxDriveSource::GetMountRoots()
{
    m_mounts.clear();
    std::vector<std::string> roots;
    // The mount table with each mount's id and device number: nothing outside it is looked at
    // to tell drives apart, since a mount's source may be a path on a share that never answers.
    std::ifstream table("/proc/self/mountinfo");
    if (!table)
        return roots;
    const std::vector<MountEntry> entries = ParseMountInfo(table);

    std::set<std::string> devices;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MountEntry& e = entries[i];
        // A later mount at the same folder or above it hides this one.
        bool covered = false;
        for (size_t j = i + 1; j < entries.size() && !covered; ++j)
            covered = Covers(entries[j].folder, e.folder);
        if (covered)
            continue;
        // One entry per device, at its first mount that can be reached; virtual file systems share
        // names like "tmpfs" and are no drives anyway. A block device is known by its number, however
        // it is named; other sources by their text.
        const int32_t kind = Classify(e.device, e.type, IsRemovable(e.major, e.minor));
        const bool realSource = e.device.compare(0, 1, "/") == 0 || kind == 4;
        char block[48];
        std::snprintf(block, sizeof block, "block %u:%u", e.major, e.minor);
        const std::string key = kind != 4 && e.major != 0 ? block : e.device;
        if (realSource && !devices.insert(key).second)
            continue;
        const std::string root = EscapedRoot(e.folder);
        if (m_mounts.count(root))
            continue;
        roots.push_back(root);
        m_mounts[root] = Mount{e, kind, nullptr, nullptr};
    }
    // Every drive's size and label at once, so that shares that hang cost one deadline together.
    for (auto& mount : m_mounts) {
        Mount& m = mount.second;
        if (m.kind != 1)
            m.space = StartSpaceQuery(m.entry.id, m.entry.folder);
        if (HasVolumeToRead(m.kind))
            m.volume = StartVolumeQuery(m.entry.id, m.entry.device);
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
    return mount ? mount->kind : 1;
}

bool LinuxDriveSource::GetDiskFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& totalFreeBytes)
{
    const auto found = m_mounts.find(root);
    if (found == m_mounts.end())
        return false;
    Mount& mount = found->second;
    if (!mount.space)
        mount.space = StartSpaceQuery(mount.entry.id, mount.entry.folder);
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
    const auto found = m_mounts.find(root);
    if (found == m_mounts.end())
        return false;
    Mount& mount = found->second;
    fileSystemName = mount.entry.type;
    volumeName.clear();
    serialNumber = 0;
    // A share has no device here to read (and its source may be a path on the share itself).
    if (!HasVolumeToRead(mount.kind))
        return true;
    if (!mount.volume)
        mount.volume = StartVolumeQuery(mount.entry.id, mount.entry.device);
    // Label and id only where the device answers in time.
    Volume volume;
    if (DeadlineQuery<Volume>::Wait(mount.volume, volume)) {
        volumeName = volume.label;
        serialNumber = volume.serial;
    }
    return true;
}
