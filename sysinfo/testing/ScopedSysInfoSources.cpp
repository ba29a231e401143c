#include "ScopedSysInfoSources.h"

ScopedSysInfoSources::ScopedSysInfoSources(const SysInfoSources& sources) : m_previous(SysInfoSources::Current())
{
    SysInfoSources::Install(sources);
}

ScopedSysInfoSources::~ScopedSysInfoSources()
{
    SysInfoSources::Install(m_previous);
}
