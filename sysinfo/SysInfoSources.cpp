#include "SysInfoSources.h"

namespace {

SysInfoSources& Installed()
{
    static SysInfoSources installed = SysInfoSources::Platform();
    return installed;
}

template <typename T>
void Fill(T*& member, T* fallback)
{
    if (!member)
        member = fallback;
}

}  // namespace

SysInfoSources SysInfoSources::Current()
{
    return Installed();
}

void SysInfoSources::Install(const SysInfoSources& sources)
{
    Installed() = sources.Completed();
}

void SysInfoSources::Reset()
{
    Installed() = Platform();
}

SysInfoSources SysInfoSources::Completed() const
{
    SysInfoSources result = *this;
    const SysInfoSources platform = Platform();
    Fill(result.cpuid, platform.cpuid);
    Fill(result.processor, platform.processor);
    Fill(result.timer, platform.timer);
    Fill(result.version, platform.version);
    Fill(result.memory, platform.memory);
    Fill(result.drives, platform.drives);
    Fill(result.sockets, platform.sockets);
    Fill(result.wave, platform.wave);
    Fill(result.input, platform.input);
    Fill(result.locale, platform.locale);
    return result;
}
