#pragma once

#include <string>

#include "MemoryStatus.h"
#include "SysInfoSources.h"

// Physical memory, page file and virtual address space, as ready-made texts.
class MemoryInfo {
public:
    explicit MemoryInfo(const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~MemoryInfo();
    virtual std::string GetTotalPhysical() const;
    virtual std::string GetAvailablePhysical() const;
    virtual std::string GetTotalPageFile() const;
    virtual std::string GetAvailablePageFile() const;
    virtual std::string GetTotalVirtual() const;
    virtual std::string GetAvailableVirtual() const;

    void Refresh();
    void Assign(const MemoryInfo& other);

private:
    std::string m_totalPhysical;
    std::string m_availablePhysical;
    std::string m_totalPageFile;
    std::string m_availablePageFile;
    std::string m_totalVirtual;
    std::string m_availableVirtual;
    MemoryStatus m_status;
    SysInfoSources m_sources;
};
