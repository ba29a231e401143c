#pragma once

#include "SysInfoSources.h"

// Installs sources process-wide for its lifetime and puts the previous set back.
class ScopedSysInfoSources {
public:
    explicit ScopedSysInfoSources(const SysInfoSources& sources);
    ~ScopedSysInfoSources();
    ScopedSysInfoSources(const ScopedSysInfoSources&) = delete;
    ScopedSysInfoSources& operator=(const ScopedSysInfoSources&) = delete;

private:
    SysInfoSources m_previous;
};
