#pragma once

#include "VersionSource.h"

// uname() and os-release.
class LinuxVersionSource : public VersionSource {
public:
    bool IsPosix() override;
    bool GetVersionEx(uint32_t blockSize, VersionBlock& block) override;
    bool HasKernelModule() override;
    bool HasGetVersionEx() override;
    uint32_t GetVersion() override;
    bool GetPosixVersion(PosixVersion& version) override;
};
