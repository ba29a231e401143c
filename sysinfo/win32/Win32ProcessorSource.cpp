#include "Win32Api.h"
#include "Win32ProcessorSource.h"

uint32_t Win32ProcessorSource::GetNumberOfProcessors()
{
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

int32_t Win32ProcessorSource::GetPriority()
{
    return static_cast<int32_t>(::GetPriorityClass(::GetCurrentProcess()));
}

void Win32ProcessorSource::RaisePriority()
{
    ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
}

void Win32ProcessorSource::SetPriority(int32_t priority)
{
    // 0 is what a failed query gave; there is nothing to restore then.
    if (priority != 0)
        ::SetPriorityClass(::GetCurrentProcess(), static_cast<DWORD>(priority));
}

bool Win32ProcessorSource::ReadNominalMhz(uint32_t& mhz)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Hardware\\Description\\System\\CentralProcessor\\0", 0, KEY_QUERY_VALUE,
                        &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG result = ::RegQueryValueExA(key, "~MHz", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS || size != sizeof(value) || value == 0)
        return false;
    mhz = value;
    return true;
}
