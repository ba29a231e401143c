#pragma once

#include "VersionSource.h"

// GetVersionExA with either block size, GetVersion, and the lookup of the extended query in KERNEL32.DLL.
class Win32VersionSource : public VersionSource {
public:
    bool IsPosix() override;
    bool GetVersionEx(uint32_t blockSize, VersionBlock& block) override;
    bool HasKernelModule() override;
    bool HasGetVersionEx() override;
    uint32_t GetVersion() override;
    bool GetPosixVersion(PosixVersion& version) override;
};
