#pragma once

#include <cstdint>
#include <string>

// One listed drive.
class DriveStats {
public:
    DriveStats();
    DriveStats(const DriveStats& other);
    DriveStats& operator=(const DriveStats& other);

    virtual ~DriveStats();
    virtual std::string GetTypeName() const;
    virtual void GetType(int32_t& type) const;
    virtual std::string GetRoot() const;
    virtual std::string GetTotalSize() const;
    virtual std::string GetFreeSpace() const;
    virtual std::string GetVolumeName() const;
    virtual std::string GetSerialNumber() const;
    virtual std::string GetFileSystem() const;
    virtual void SetTypeName(const std::string& name);
    virtual void SetType(const int32_t& type);
    virtual void SetRoot(const std::string& root);
    virtual void SetTotalSize(const std::string& size);
    virtual void SetFreeSpace(const std::string& space);
    virtual void SetVolumeName(const std::string& name);
    virtual void SetSerialNumber(const std::string& serial);
    virtual void SetFileSystem(const std::string& fileSystem);
    virtual void Assign(const DriveStats& other);

private:
    int32_t m_type = 0;
    std::string m_typeName;
    std::string m_root;
    std::string m_totalSize;
    std::string m_freeSpace;
    std::string m_volumeName;
    std::string m_serialNumber;
    std::string m_fileSystem;
};
