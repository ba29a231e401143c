#include "Win32Api.h"
#include "Win32DriveSource.h"

namespace {

using GetDiskFreeSpaceExFunction = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);


// A share whose server is gone holds the size and volume queries for a long time: they run on a
// thread of their own, left behind at the deadline (ExitProcess ends it with the process).
Win32DriveSource::Volume QueryVolume(const std::string& root, GetDiskFreeSpaceExFunction spaceEx)
{
    // An empty floppy or CD drive must not stop the listing with a "no disk" dialog.
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, nullptr);
    Win32DriveSource::Volume volume;
    if (spaceEx != nullptr) {
        ULARGE_INTEGER available{}, total{}, free{};
        if (spaceEx(root.c_str(), &available, &total, &free)) {
            volume.spaceKnown = true;
            volume.totalBytes = total.QuadPart;
            volume.freeBytes = free.QuadPart;
        }
    } else {
        DWORD sectors = 0, bytes = 0, free = 0, total = 0;
        if (::GetDiskFreeSpaceA(root.c_str(), &sectors, &bytes, &free, &total)) {
            volume.spaceKnown = true;
            volume.sectorsPerCluster = sectors;
            volume.bytesPerSector = bytes;
            volume.freeClusters = free;
            volume.totalClusters = total;
        }
    }
    char name[MAX_PATH + 1] = {};
    char fileSystem[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (::GetVolumeInformationA(root.c_str(), name, sizeof(name), &serial, nullptr, nullptr, fileSystem,
                                sizeof(fileSystem))) {
        volume.volumeKnown = true;
        volume.name = name;
        volume.serialNumber = serial;
        volume.fileSystem = fileSystem;
    }
    return volume;
}

}  // namespace

Win32DriveSource::~Win32DriveSource() { CloseKernel(); }

bool Win32DriveSource::OpenKernel()
{
    CloseKernel();
    HMODULE kernel = ::LoadLibraryA("KERNEL32.DLL");
    if (kernel == nullptr)
        return false;
    m_kernel = kernel;
    m_diskFreeSpaceEx = reinterpret_cast<void*>(::GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
    return true;
}

void Win32DriveSource::CloseKernel()
{
    if (m_kernel != nullptr)
        ::FreeLibrary(static_cast<HMODULE>(m_kernel));
    m_kernel = nullptr;
    m_diskFreeSpaceEx = nullptr;
}

bool Win32DriveSource::HasDiskFreeSpaceEx() { return m_diskFreeSpaceEx != nullptr; }

bool Win32DriveSource::UsesDriveLetters() { return true; }

uint32_t Win32DriveSource::GetLogicalDrives()
{
    m_types.clear();
    m_volumes.clear();
    const uint32_t present = ::GetLogicalDrives();
    // A, B: floppy drives, asked nothing unless listed.
    for (int letter = 2; letter < 26; ++letter) {
        if (!(present & (1u << letter)))
            continue;
        const std::string root = std::string(1, static_cast<char>('A' + letter)) + ":\\";
        const int32_t type = static_cast<int32_t>(::GetDriveTypeA(root.c_str()));
        m_types[root] = type;
        if (type == DRIVE_FIXED || type == DRIVE_REMOTE)
            Query(root);
    }
    return present;
}

Win32DriveSource::VolumeTask& Win32DriveSource::Query(const std::string& root)
{
    VolumeTask& task = m_volumes[root];
    if (!task) {
        const auto spaceEx = reinterpret_cast<GetDiskFreeSpaceExFunction>(m_diskFreeSpaceEx);
        task = DeadlineQuery<Volume>::Start("volume " + root, kOutsideQueryTimeout,
                                            [root, spaceEx] { return QueryVolume(root, spaceEx); });
    }
    return task;
}

std::vector<std::string> Win32DriveSource::GetMountRoots() { return {}; }

int32_t Win32DriveSource::GetDriveType(const std::string& root)
{
    const auto known = m_types.find(root);
    return known != m_types.end() ? known->second : static_cast<int32_t>(::GetDriveTypeA(root.c_str()));
}

bool Win32DriveSource::GetDiskFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& totalFreeBytes)
{
    Volume volume;
    if (m_diskFreeSpaceEx == nullptr || !DeadlineQuery<Volume>::Wait(Query(root), volume) || !volume.spaceKnown)
        return false;
    totalBytes = volume.totalBytes;
    totalFreeBytes = volume.freeBytes;
    return true;
}

bool Win32DriveSource::GetDiskFreeSpace(const std::string& root, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                                        uint32_t& freeClusters, uint32_t& totalClusters)
{
    Volume volume;
    if (!DeadlineQuery<Volume>::Wait(Query(root), volume) || !volume.spaceKnown)
        return false;
    sectorsPerCluster = volume.sectorsPerCluster;
    bytesPerSector = volume.bytesPerSector;
    freeClusters = volume.freeClusters;
    totalClusters = volume.totalClusters;
    return true;
}

bool Win32DriveSource::GetVolumeInformation(const std::string& root, std::string& volumeName, uint32_t& serialNumber,
                                            std::string& fileSystemName)
{
    Volume volume;
    if (!DeadlineQuery<Volume>::Wait(Query(root), volume) || !volume.volumeKnown)
        return false;
    volumeName = volume.name;
    serialNumber = volume.serialNumber;
    fileSystemName = volume.fileSystem;
    return true;
}
