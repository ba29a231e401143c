#include "Win32Api.h"
#include "Win32ProcessorSource.h"

#include <mutex>

uint32_t Win32ProcessorSource::GetNumberOfProcessors()
{
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

namespace {

// The priority class belongs to the process, while measurements on several threads overlap: the
// first raise saves the class and the last restore gives it back, so no interleaving can leave the
// process at high priority.
std::mutex priorityLock;
int raisedCount = 0;
DWORD classBeforeRaise = 0;

}  // namespace

int32_t Win32ProcessorSource::GetPriority()
{
    return static_cast<int32_t>(::GetPriorityClass(::GetCurrentProcess()));
}

void Win32ProcessorSource::RaisePriority()
{
    const std::lock_guard<std::mutex> lock(priorityLock);
    if (raisedCount++ == 0) {
        classBeforeRaise = ::GetPriorityClass(::GetCurrentProcess());
        ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    }
}

void Win32ProcessorSource::SetPriority(int32_t priority)
{
    const std::lock_guard<std::mutex> lock(priorityLock);
    if (raisedCount > 0) {
        // Another measurement still runs: it keeps the raise, and the last one restores.
        if (--raisedCount > 0)
            return;
        if (classBeforeRaise != 0)
            priority = static_cast<int32_t>(classBeforeRaise);
    }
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
