#pragma once

#include <locale.h>

#include <string>

#include "LocaleSource.h"

// The user's locale from the environment through newlocale and nl_langinfo_l.
class LinuxLocaleSource : public LocaleSource {
public:
    LinuxLocaleSource() = default;
    ~LinuxLocaleSource() override;
    LinuxLocaleSource(const LinuxLocaleSource&) = delete;
    LinuxLocaleSource& operator=(const LinuxLocaleSource&) = delete;

    uint32_t GetKeyboardLayout() override;
    bool GetLocaleInfo(uint32_t locale, Field field, size_t bufferSize, std::string& text) override;
    uint16_t GetSystemDefaultLangID() override;
    uint32_t VerLanguageName(uint16_t langId, std::string& name) override;
    bool GetTimeZoneStandardName(std::string& name) override;

    // Windows code page of a character-set name; 0 when there is none.
    static int CodePage(const std::string& codeset);
    // True when a time pattern writes the hour in 24-hour form.
    static bool Uses24Hour(const std::string& timeFormat);
    // At most count characters of text in the locale's character set; a byte that starts no
    // valid character counts as one.
    static std::string LeadingCharacters(const std::string& text, size_t count, locale_t locale);
    // The LANG value of a system locale file's content, "C" when it sets none.
    static std::string SystemLocaleName(const std::string& content);

private:
    // The user's locale, opened once for as long as the environment names the same one:
    // loading it costs far more than the queries.
    locale_t UserLocale();
    // The whole text of a field.
    static bool Text(locale_t locale, Field field, std::string& text);

    locale_t m_locale = static_cast<locale_t>(0);
    std::string m_environment;
};
