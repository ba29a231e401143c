#include "FakeLocaleSource.h"

uint32_t FakeLocaleSource::GetKeyboardLayout()
{
    LogCall(log, "locale");
    return keyboardLayout;
}

bool FakeLocaleSource::GetLocaleInfo(uint32_t locale, Field field, size_t bufferSize, std::string& text)
{
    queriedLocales.push_back(locale);
    queriedFields.push_back(field);
    bufferSizes[field] = bufferSize;
    const auto found = texts.find(field);
    if (found == texts.end())
        return false;
    text = found->second.substr(0, bufferSize > 0 ? bufferSize - 1 : 0);
    return true;
}

uint16_t FakeLocaleSource::GetSystemDefaultLangID() { return systemLangId; }

uint32_t FakeLocaleSource::VerLanguageName(uint16_t, std::string& name)
{
    name = systemLanguage;
    return reportedLanguageLength >= 0 ? static_cast<uint32_t>(reportedLanguageLength)
                                       : static_cast<uint32_t>(systemLanguage.size());
}

bool FakeLocaleSource::GetTimeZoneStandardName(std::string& name)
{
    if (timeZoneWorks)
        name = timeZone;
    return timeZoneWorks;
}
