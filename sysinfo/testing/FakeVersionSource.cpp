#include "FakeVersionSource.h"

bool FakeVersionSource::IsPosix()
{
    LogCall(log, "version");
    return posix;
}

bool FakeVersionSource::GetVersionEx(uint32_t blockSize, VersionBlock& result)
{
    queriedSizes.push_back(blockSize);
    const bool works = blockSize == 156 ? extendedQueryWorks : plainQueryWorks;
    if (works) {
        result = block;
        // The plain block has no product type.
        if (blockSize != 156)
            result.productType = 0;
    }
    return works;
}

bool FakeVersionSource::HasKernelModule() { return kernelModule; }
bool FakeVersionSource::HasGetVersionEx() { return getVersionExExists; }
uint32_t FakeVersionSource::GetVersion() { return versionWord; }

bool FakeVersionSource::GetPosixVersion(PosixVersion& version)
{
    if (posixWorks)
        version = posixVersion;
    return posixWorks;
}

void FakeVersionSource::SetWindows(uint32_t major, uint32_t minor, uint32_t build, uint32_t platformId,
                                   const std::string& csd)
{
    posix = false;
    block.majorVersion = major;
    block.minorVersion = minor;
    block.buildNumber = build;
    block.platformId = platformId;
    block.csdVersion = csd;
}
