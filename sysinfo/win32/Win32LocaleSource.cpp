#include "Win32Api.h"
#include "Win32LocaleSource.h"

#include <cstdint>

namespace {

// Large enough for any locale text; the probe clips to its own buffer sizes.
const int kLocaleBuffer = 256;
// The name buffer of the system language.
const DWORD kLanguageBuffer = 260;

}  // namespace

uint32_t Win32LocaleSource::GetKeyboardLayout()
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(::GetKeyboardLayout(0)));
}

bool Win32LocaleSource::GetLocaleInfo(uint32_t locale, Field field, std::string& text)
{
    char buffer[kLocaleBuffer] = {};
    const int length = ::GetLocaleInfoA(static_cast<LCID>(locale), static_cast<LCTYPE>(field), buffer, kLocaleBuffer);
    if (length <= 0)
        return false;
    text = buffer;
    return true;
}

uint16_t Win32LocaleSource::GetSystemDefaultLangID() { return ::GetSystemDefaultLangID(); }

uint32_t Win32LocaleSource::VerLanguageName(uint16_t langId, std::string& name)
{
    char buffer[kLanguageBuffer + 1] = {};
    const DWORD length = ::VerLanguageNameA(langId, buffer, kLanguageBuffer);
    if (length != 0)
        name = buffer;
    return length;
}

bool Win32LocaleSource::GetTimeZoneStandardName(std::string& name)
{
    TIME_ZONE_INFORMATION zone{};
    if (::GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID)
        return false;
    char buffer[64] = {};
    ::WideCharToMultiByte(CP_ACP, 0, zone.StandardName, -1, buffer, sizeof(buffer) - 1, nullptr, nullptr);
    name = buffer;
    return true;
}
