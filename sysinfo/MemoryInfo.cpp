#include "MemoryInfo.h"

#include <cstdint>

#include "FormatByteSize.h"
#include "MemorySource.h"

namespace {

// Added to every count, as the figures always have been.
const uint64_t kLowMemory = 655360;

std::string MemoryText(uint64_t count, int decimals)
{
    const uint64_t sum = count > UINT64_MAX - kLowMemory ? UINT64_MAX : count + kLowMemory;
    return FormatByteSize(sum, decimals);
}

}  // namespace

MemoryInfo::MemoryInfo(const SysInfoSources& sources) : m_sources(sources.Completed())
{
    Refresh();
}

MemoryInfo::~MemoryInfo() = default;

std::string MemoryInfo::GetTotalPhysical() const { return m_totalPhysical; }
std::string MemoryInfo::GetAvailablePhysical() const { return m_availablePhysical; }
std::string MemoryInfo::GetTotalPageFile() const { return m_totalPageFile; }
std::string MemoryInfo::GetAvailablePageFile() const { return m_availablePageFile; }
std::string MemoryInfo::GetTotalVirtual() const { return m_totalVirtual; }
std::string MemoryInfo::GetAvailableVirtual() const { return m_availableVirtual; }

void MemoryInfo::Refresh()
{
    m_status = MemoryStatus();
    m_sources.memory->GlobalMemoryStatus(m_status);
    // 64-bit arithmetic: the addition no longer wraps near 4 GB.
    m_totalPhysical = MemoryText(m_status.totalPhys, 0);
    m_availablePhysical = MemoryText(m_status.availPhys, 2);
    m_totalPageFile = MemoryText(m_status.totalPageFile, 2);
    m_availablePageFile = MemoryText(m_status.availPageFile, 2);
    m_totalVirtual = MemoryText(m_status.totalVirtual, 2);
    m_availableVirtual = MemoryText(m_status.availVirtual, 2);
}

void MemoryInfo::Assign(const MemoryInfo& other)
{
    m_totalPhysical = other.m_totalPhysical;
    m_availablePhysical = other.m_availablePhysical;
    m_totalPageFile = other.m_totalPageFile;
    m_availablePageFile = other.m_availablePageFile;
    m_totalVirtual = other.m_totalVirtual;
    m_availableVirtual = other.m_availableVirtual;
    m_status = other.m_status;
}
