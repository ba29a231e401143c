#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CallLog.h"
#include "VersionSource.h"

// A Windows version record (or a POSIX description). Logs "version".
class FakeVersionSource : public VersionSource {
public:
    bool IsPosix() override;
    bool GetVersionEx(uint32_t blockSize, VersionBlock& block) override;
    bool HasKernelModule() override;
    bool HasGetVersionEx() override;
    uint32_t GetVersion() override;
    bool GetPosixVersion(PosixVersion& version) override;

    // platformId: 0 Win32s, 1 Windows 95/98/Me, 2 NT, 3 CE.
    void SetWindows(uint32_t major, uint32_t minor, uint32_t build, uint32_t platformId, const std::string& csd);

    bool posix = false;
    VersionBlock block;
    bool extendedQueryWorks = true;  // 156-byte block
    bool plainQueryWorks = true;     // 148-byte block
    bool kernelModule = true;
    bool getVersionExExists = true;
    uint32_t versionWord = 0;
    bool posixWorks = true;
    PosixVersion posixVersion;
    std::vector<uint32_t> queriedSizes;
    CallLog* log = nullptr;
};
