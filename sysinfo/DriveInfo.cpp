#include "DriveInfo.h"

#include <locale>
#include <sstream>

#include "DriveSource.h"
#include "FormatByteSize.h"

namespace {

// Mask bit that selects each platform drive type; 0 for types never listed.
int32_t KindBit(int32_t type)
{
    switch (type) {
    case 2:
        return 4;
    case 3:
        return 1;
    case 4:
        return 2;
    case 5:
        return 8;
    default:
        return 0;
    }
}

const char* TypeName(int32_t type)
{
    switch (type) {
    case 2:
        return "Removable drive";
    case 3:
        return "Fixed drive";
    case 4:
        return "Network drive";
    default:
        return "CD-ROM drive";
    }
}

// Volume-information buffers hold 1024 characters with their terminator.
std::string Clipped(const std::string& text)
{
    return text.substr(0, 1023);
}

}  // namespace

DriveInfo::DriveInfo(const int32_t& driveKinds, const SysInfoSources& sources) : m_sources(sources.Completed())
{
    Refresh(driveKinds);
}

DriveInfo::~DriveInfo() = default;

void DriveInfo::Refresh(const int32_t& driveKinds)
{
    m_reportText.clear();
    DriveSource& source = *m_sources.drives;
    if (source.OpenKernel()) {
        if (source.UsesDriveLetters()) {
            const uint32_t present = source.GetLogicalDrives();
            m_records.clear();
            for (int letter = (driveKinds & 4) ? 0 : 2; letter < 26; ++letter) {
                if (present & (1u << letter))
                    AddDrive(std::string(1, static_cast<char>('A' + letter)) + ":\\", driveKinds);
            }
        } else {
            const std::vector<std::string> roots = source.GetMountRoots();
            m_records.clear();
            for (const std::string& root : roots)
                AddDrive(root, driveKinds);
        }
        source.CloseKernel();
    }

    std::ostringstream text;
    text.imbue(std::locale::classic());
    int number = 1;
    for (const DriveStats& record : m_records) {
        text << number++ << " " << record.GetRoot() << " - " << record.GetTypeName() << ", " << record.GetFileSystem()
             << ", Total Size: " << record.GetTotalSize() << ", Free Space: " << record.GetFreeSpace() << "\n";
    }
    m_reportText = text.str();
}

void DriveInfo::AddDrive(const std::string& root, const int32_t& driveKinds)
{
    DriveSource& source = *m_sources.drives;
    DriveStats record;
    record.SetRoot(root);
    const int32_t type = source.GetDriveType(root);
    if (type == 1 || (KindBit(type) & driveKinds) == 0)
        return;
    record.SetType(type);
    record.SetTypeName(TypeName(type));

    if (source.HasDiskFreeSpaceEx()) {
        uint64_t total = 0;
        uint64_t free = 0;
        if (source.GetDiskFreeSpaceEx(root, total, free)) {
            record.SetTotalSize(FormatByteSize(total, 2));
            record.SetFreeSpace(FormatByteSize(free, 2));
        } else {
            record.SetTotalSize("0");
            record.SetFreeSpace("0");
        }
    } else {
        uint32_t sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
        uint64_t total = 0;
        uint64_t free = 0;
        if (source.GetDiskFreeSpace(root, sectorsPerCluster, bytesPerSector, freeClusters, totalClusters)) {
            // 64-bit products: 32-bit ones wrap on volumes above 4 GB.
            const uint64_t clusterBytes = uint64_t(bytesPerSector) * sectorsPerCluster;
            total = totalClusters * clusterBytes;
            free = freeClusters * clusterBytes;
        }
        record.SetTotalSize(FormatByteSize(total, 2));
        record.SetFreeSpace(FormatByteSize(free, 2));
    }
    QueryVolumeInformation(record);
    m_records.push_back(record);
}

const std::vector<DriveStats>& DriveInfo::GetDrives() const { return m_records; }
std::string DriveInfo::GetDrivesText() const { return m_reportText; }

void DriveInfo::QueryVolumeInformation(DriveStats& record)
{
    std::string volumeName;
    std::string fileSystem;
    uint32_t serial = 0;
    if (!m_sources.drives->GetVolumeInformation(record.GetRoot(), volumeName, serial, fileSystem)) {
        volumeName.clear();
        fileSystem.clear();
        serial = 0;
    }
    std::ostringstream serialText;
    serialText.imbue(std::locale::classic());
    serialText << serial;
    record.SetSerialNumber(serialText.str());
    record.SetVolumeName(Clipped(volumeName));
    record.SetFileSystem(Clipped(fileSystem));
}

void DriveInfo::Assign(const DriveInfo& other)
{
    if (&other == this)
        return;
    m_records = other.m_records;
    // The text goes along, so that list and text never disagree.
    m_reportText = other.m_reportText;
}
