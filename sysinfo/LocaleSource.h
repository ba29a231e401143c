#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Locale facts in the Windows shape: texts by locale field.
class LocaleSource {
public:
    enum Field : uint32_t {
        CountryCode = 0x0005,         // LOCALE_ICOUNTRY
        DefaultOemCodePage = 0x000B,  // LOCALE_IDEFAULTCODEPAGE
        CurrencySymbol = 0x0014,      // LOCALE_SCURRENCY
        LongDate = 0x0020,            // LOCALE_SLONGDATE
        TimeMarker = 0x0023,          // LOCALE_ITIME
        EnglishLanguage = 0x1001,     // LOCALE_SENGLANGUAGE
        EnglishCountry = 0x1002,      // LOCALE_SENGCOUNTRY
        TimeFormat = 0x1003,          // LOCALE_STIMEFORMAT
        DefaultAnsiCodePage = 0x1004, // LOCALE_IDEFAULTANSICODEPAGE
        CalendarType = 0x1009,        // LOCALE_ICALENDARTYPE
    };

    virtual ~LocaleSource() = default;
    // Input locale handle; its low 16 bits are the locale identifier.
    virtual uint32_t GetKeyboardLayout() = 0;
    // At most bufferSize - 1 characters of the text, whole characters of its code page only,
    // as a buffer of that many characters holds them with its terminator.
    virtual bool GetLocaleInfo(uint32_t locale, Field field, size_t bufferSize, std::string& text) = 0;
    virtual uint16_t GetSystemDefaultLangID() = 0;
    // Returns the length of the name, 0 on failure.
    virtual uint32_t VerLanguageName(uint16_t langId, std::string& name) = 0;
    // Standard-time name, at most 31 bytes of whole characters; false when the time zone is
    // invalid or its name cannot be converted.
    virtual bool GetTimeZoneStandardName(std::string& name) = 0;
};
