#include "Win32Api.h"
#include "Win32DriveSource.h"

namespace {

using GetDiskFreeSpaceExFunction = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// An empty floppy or CD drive must not stop the listing with a "no disk" dialog.
class QuietErrors {
public:
    QuietErrors() : m_previous(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~QuietErrors() { ::SetErrorMode(m_previous); }

private:
    UINT m_previous;
};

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

uint32_t Win32DriveSource::GetLogicalDrives() { return ::GetLogicalDrives(); }

std::vector<std::string> Win32DriveSource::GetMountRoots() { return {}; }

int32_t Win32DriveSource::GetDriveType(const std::string& root)
{
    return static_cast<int32_t>(::GetDriveTypeA(root.c_str()));
}

bool Win32DriveSource::GetDiskFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& totalFreeBytes)
{
    if (m_diskFreeSpaceEx == nullptr)
        return false;
    QuietErrors quiet;
    ULARGE_INTEGER available{}, total{}, free{};
    auto query = reinterpret_cast<GetDiskFreeSpaceExFunction>(m_diskFreeSpaceEx);
    if (!query(root.c_str(), &available, &total, &free))
        return false;
    totalBytes = total.QuadPart;
    totalFreeBytes = free.QuadPart;
    return true;
}

bool Win32DriveSource::GetDiskFreeSpace(const std::string& root, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                                        uint32_t& freeClusters, uint32_t& totalClusters)
{
    QuietErrors quiet;
    DWORD sectors = 0, bytes = 0, free = 0, total = 0;
    if (!::GetDiskFreeSpaceA(root.c_str(), &sectors, &bytes, &free, &total))
        return false;
    sectorsPerCluster = sectors;
    bytesPerSector = bytes;
    freeClusters = free;
    totalClusters = total;
    return true;
}

bool Win32DriveSource::GetVolumeInformation(const std::string& root, std::string& volumeName, uint32_t& serialNumber,
                                            std::string& fileSystemName)
{
    QuietErrors quiet;
    char name[MAX_PATH + 1] = {};
    char fileSystem[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (!::GetVolumeInformationA(root.c_str(), name, sizeof(name), &serial, nullptr, nullptr, fileSystem,
                                 sizeof(fileSystem)))
        return false;
    volumeName = name;
    serialNumber = serial;
    fileSystemName = fileSystem;
    return true;
}
