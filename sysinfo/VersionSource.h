#pragma once

#include <cstdint>

#include "PosixVersion.h"
#include "VersionBlock.h"

// The operating system's version facts, either in the Windows shape or the
// POSIX shape, as IsPosix says.
class VersionSource {
public:
    virtual ~VersionSource() = default;
    virtual bool IsPosix() = 0;
    // Windows shape. blockSize is 156 (extended block) or 148 (plain block).
    virtual bool GetVersionEx(uint32_t blockSize, VersionBlock& block) = 0;
    virtual bool HasKernelModule() = 0;
    // Whether the extended query can be looked up by name in the kernel module.
    virtual bool HasGetVersionEx() = 0;
    virtual uint32_t GetVersion() = 0;
    // POSIX shape; false when uname fails.
    virtual bool GetPosixVersion(PosixVersion& version) = 0;
};
