#include "FakeDriveSource.h"

bool FakeDriveSource::OpenKernel()
{
    LogCall(log, "drives");
    if (kernelOpens)
        ++openCount;
    return kernelOpens;
}

void FakeDriveSource::CloseKernel() { ++closeCount; }
bool FakeDriveSource::HasDiskFreeSpaceEx() { return hasDiskFreeSpaceEx; }
bool FakeDriveSource::UsesDriveLetters() { return useLetters; }

uint32_t FakeDriveSource::GetLogicalDrives()
{
    uint32_t mask = 0;
    for (const Drive& drive : drives) {
        if (drive.root.size() == 3 && drive.root[0] >= 'A' && drive.root[0] <= 'Z')
            mask |= 1u << (drive.root[0] - 'A');
    }
    return mask;
}

std::vector<std::string> FakeDriveSource::GetMountRoots()
{
    std::vector<std::string> roots;
    for (const Drive& drive : drives)
        roots.push_back(drive.root);
    return roots;
}

int32_t FakeDriveSource::GetDriveType(const std::string& root)
{
    typeQueries.push_back(root);
    const Drive* drive = Find(root);
    return drive ? drive->type : 1;
}

bool FakeDriveSource::GetDiskFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& totalFreeBytes)
{
    const Drive* drive = Find(root);
    if (!drive || !drive->sizeWorks)
        return false;
    totalBytes = drive->totalBytes;
    totalFreeBytes = drive->freeBytes;
    return true;
}

bool FakeDriveSource::GetDiskFreeSpace(const std::string& root, uint32_t& sectorsPerCluster,
                                       uint32_t& bytesPerSector, uint32_t& freeClusters, uint32_t& totalClusters)
{
    const Drive* drive = Find(root);
    if (!drive || !drive->sizeWorks)
        return false;
    sectorsPerCluster = drive->sectorsPerCluster;
    bytesPerSector = drive->bytesPerSector;
    freeClusters = drive->freeClusters;
    totalClusters = drive->totalClusters;
    return true;
}

bool FakeDriveSource::GetVolumeInformation(const std::string& root, std::string& volumeName,
                                           uint32_t& serialNumber, std::string& fileSystemName)
{
    const Drive* drive = Find(root);
    if (!drive || !drive->volumeWorks)
        return false;
    volumeName = drive->volumeName;
    serialNumber = drive->serialNumber;
    fileSystemName = drive->fileSystem;
    return true;
}

FakeDriveSource::Drive& FakeDriveSource::AddLetter(char letter, int32_t type, uint64_t totalBytes,
                                                   uint64_t freeBytes, const std::string& fileSystem)
{
    Drive drive;
    drive.root = std::string(1, letter) + ":\\";
    drive.type = type;
    drive.totalBytes = totalBytes;
    drive.freeBytes = freeBytes;
    drive.fileSystem = fileSystem;
    drives.push_back(drive);
    return drives.back();
}

FakeDriveSource::Drive& FakeDriveSource::AddMount(const std::string& root, int32_t type, uint64_t totalBytes,
                                                  uint64_t freeBytes, const std::string& fileSystem)
{
    useLetters = false;
    Drive drive;
    drive.root = root;
    drive.type = type;
    drive.totalBytes = totalBytes;
    drive.freeBytes = freeBytes;
    drive.fileSystem = fileSystem;
    drives.push_back(drive);
    return drives.back();
}

const FakeDriveSource::Drive* FakeDriveSource::Find(const std::string& root) const
{
    for (const Drive& drive : drives) {
        if (drive.root == root)
            return &drive;
    }
    return nullptr;
}
