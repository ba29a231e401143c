#include "Win32Api.h"
#include "Win32LocaleSource.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// Large enough for any locale text; the text is then cut to the caller's buffer size. (The call
// itself fails on a buffer too small.)
const int kLocaleBuffer = 256;
// The name buffer of the system language.
const DWORD kLanguageBuffer = 260;
// The time-zone name's buffer holds 31 bytes and the terminator.
const size_t kTimeZoneNameBytes = 31;

// Bytes of the first count characters of text in a code page: a lead byte of a double-byte
// code page takes its trail byte along, and UTF-8 keeps its sequences whole.
size_t LeadingBytes(const std::string& text, size_t count, UINT codePage)
{
    size_t at = 0;
    for (size_t characters = 0; characters < count && at < text.size(); ++characters) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        size_t length = 1;
        if (codePage == CP_UTF8)
            length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        else if (IsDBCSLeadByteEx(codePage, byte))
            length = 2;
        at += length < text.size() - at ? length : text.size() - at;
    }
    return at;
}

// At most limit bytes of text, whole characters of the code page only.
std::string WholeCharacters(const std::string& text, size_t limit, UINT codePage)
{
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        size_t length = 1;
        if (codePage == CP_UTF8 || (codePage == CP_ACP && ::GetACP() == CP_UTF8))
            length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        else if (IsDBCSLeadByteEx(codePage, byte))
            length = 2;
        if (at + length > limit || at + length > text.size())
            break;
        at += length;
    }
    return text.substr(0, at);
}

// The code page of the locale's narrow texts.
UINT AnsiCodePage(uint32_t locale)
{
    char buffer[8] = {};
    if (::GetLocaleInfoA(static_cast<LCID>(locale), LOCALE_IDEFAULTANSICODEPAGE, buffer, sizeof buffer) <= 0)
        return CP_ACP;
    const UINT page = static_cast<UINT>(std::atoi(buffer));
    return page != 0 ? page : CP_ACP;
}

}  // namespace

uint32_t Win32LocaleSource::GetKeyboardLayout()
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(::GetKeyboardLayout(0)));
}

bool Win32LocaleSource::GetLocaleInfo(uint32_t locale, Field field, size_t bufferSize, std::string& text)
{
    char buffer[kLocaleBuffer] = {};
    const int length = ::GetLocaleInfoA(static_cast<LCID>(locale), static_cast<LCTYPE>(field), buffer, kLocaleBuffer);
    if (length <= 0)
        return false;
    const std::string whole = buffer;
    text = whole.substr(0, LeadingBytes(whole, bufferSize > 0 ? bufferSize - 1 : 0, AnsiCodePage(locale)));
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
    // A name that fills all 32 characters has no terminator.
    const size_t wide = wcsnlen(zone.StandardName, sizeof zone.StandardName / sizeof zone.StandardName[0]);
    if (wide == 0) {
        name.clear();
        return true;
    }
    // Room for every character at the longest a narrow code page writes one.
    char buffer[sizeof zone.StandardName / sizeof zone.StandardName[0] * 4];
    const int length = ::WideCharToMultiByte(CP_ACP, 0, zone.StandardName, static_cast<int>(wide), buffer,
                                             sizeof buffer, nullptr, nullptr);
    if (length <= 0)
        return false;
    name = WholeCharacters(std::string(buffer, static_cast<size_t>(length)), kTimeZoneNameBytes, CP_ACP);
    return true;
}
