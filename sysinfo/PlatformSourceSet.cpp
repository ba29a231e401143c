#include "PlatformSourceSet.h"

namespace {

template <typename T>
void Swap(T*& member, T* shared, T* own)
{
    if (member == shared)
        member = own;
}

}  // namespace

SysInfoSources PlatformSourceSet::Replacing(const SysInfoSources& sources) const
{
    const SysInfoSources shared = SysInfoSources::Platform();
    const SysInfoSources own = OwnPointers();
    SysInfoSources result = sources;
    Swap(result.cpuid, shared.cpuid, own.cpuid);
    Swap(result.processor, shared.processor, own.processor);
    Swap(result.timer, shared.timer, own.timer);
    Swap(result.version, shared.version, own.version);
    Swap(result.memory, shared.memory, own.memory);
    Swap(result.drives, shared.drives, own.drives);
    Swap(result.sockets, shared.sockets, own.sockets);
    Swap(result.wave, shared.wave, own.wave);
    Swap(result.input, shared.input, own.input);
    Swap(result.locale, shared.locale, own.locale);
    return result;
}
