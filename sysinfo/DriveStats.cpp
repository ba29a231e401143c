#include "DriveStats.h"

#include "UnknownText.h"

DriveStats::DriveStats() : m_typeName(kUnknownText) {}

DriveStats::DriveStats(const DriveStats& other)
{
    Assign(other);
}

DriveStats& DriveStats::operator=(const DriveStats& other)
{
    if (&other != this)
        Assign(other);
    return *this;
}

DriveStats::~DriveStats() = default;

std::string DriveStats::GetTypeName() const { return m_typeName; }
void DriveStats::GetType(int32_t& type) const { type = m_type; }
std::string DriveStats::GetRoot() const { return m_root; }
std::string DriveStats::GetTotalSize() const { return m_totalSize; }
std::string DriveStats::GetFreeSpace() const { return m_freeSpace; }
std::string DriveStats::GetVolumeName() const { return m_volumeName; }
std::string DriveStats::GetSerialNumber() const { return m_serialNumber; }
std::string DriveStats::GetFileSystem() const { return m_fileSystem; }
void DriveStats::SetTypeName(const std::string& name) { m_typeName = name; }
void DriveStats::SetType(const int32_t& type) { m_type = type; }
void DriveStats::SetRoot(const std::string& root) { m_root = root; }
void DriveStats::SetTotalSize(const std::string& size) { m_totalSize = size; }
void DriveStats::SetFreeSpace(const std::string& space) { m_freeSpace = space; }
void DriveStats::SetVolumeName(const std::string& name) { m_volumeName = name; }
void DriveStats::SetSerialNumber(const std::string& serial) { m_serialNumber = serial; }
void DriveStats::SetFileSystem(const std::string& fileSystem) { m_fileSystem = fileSystem; }

void DriveStats::Assign(const DriveStats& other)
{
    m_type = other.m_type;
    m_typeName = other.m_typeName;
    m_root = other.m_root;
    m_totalSize = other.m_totalSize;
    m_freeSpace = other.m_freeSpace;
    m_volumeName = other.m_volumeName;
    m_serialNumber = other.m_serialNumber;
    m_fileSystem = other.m_fileSystem;
}
