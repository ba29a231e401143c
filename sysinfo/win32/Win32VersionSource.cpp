#include "Win32Api.h"
#include "Win32VersionSource.h"

#include <cstring>

namespace {

// The sizes of the extended and the plain version block.
static_assert(sizeof(OSVERSIONINFOEXA) == 156, "extended version block");
static_assert(sizeof(OSVERSIONINFOA) == 148, "plain version block");

using GetVersionExFunction = BOOL(WINAPI*)(OSVERSIONINFOA*);

void CopyBlock(const OSVERSIONINFOA& info, VersionBlock& block)
{
    block.majorVersion = info.dwMajorVersion;
    block.minorVersion = info.dwMinorVersion;
    block.buildNumber = info.dwBuildNumber;
    block.platformId = info.dwPlatformId;
    block.csdVersion.assign(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof(info.szCSDVersion)));
}

}  // namespace

bool Win32VersionSource::IsPosix() { return false; }

bool Win32VersionSource::GetVersionEx(uint32_t blockSize, VersionBlock& block)
{
    // The extended block starts with the plain one; the size field tells the system which it was given.
    OSVERSIONINFOEXA info;
    std::memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = blockSize == sizeof(OSVERSIONINFOEXA) ? sizeof(OSVERSIONINFOEXA) : sizeof(OSVERSIONINFOA);
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
        return false;
    CopyBlock(*reinterpret_cast<const OSVERSIONINFOA*>(&info), block);
    return true;
}

bool Win32VersionSource::HasKernelModule() { return ::GetModuleHandleA("KERNEL32.DLL") != nullptr; }

bool Win32VersionSource::HasGetVersionEx()
{
    HMODULE kernel = ::GetModuleHandleA("KERNEL32.DLL");
    return kernel != nullptr && ::GetProcAddress(kernel, "GetVersionExA") != nullptr;
}

uint32_t Win32VersionSource::GetVersion() { return ::GetVersion(); }

bool Win32VersionSource::GetPosixVersion(PosixVersion&) { return false; }
