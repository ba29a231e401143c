#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CallLog.h"
#include "LocaleSource.h"

// Locale texts by field in a single-byte code page, cut to the buffer; a field without a text
// fails its query. Logs "locale".
class FakeLocaleSource : public LocaleSource {
public:
    uint32_t GetKeyboardLayout() override;
    bool GetLocaleInfo(uint32_t locale, Field field, size_t bufferSize, std::string& text) override;
    uint16_t GetSystemDefaultLangID() override;
    uint32_t VerLanguageName(uint16_t langId, std::string& name) override;
    bool GetTimeZoneStandardName(std::string& name) override;

    uint32_t keyboardLayout = 0x04090409;
    std::map<Field, std::string> texts;
    uint16_t systemLangId = 0x0409;
    std::string systemLanguage;
    // Length VerLanguageName reports; by default the name's length.
    int64_t reportedLanguageLength = -1;
    bool timeZoneWorks = true;
    std::string timeZone;
    std::vector<uint32_t> queriedLocales;
    std::vector<Field> queriedFields;
    std::map<Field, size_t> bufferSizes;
    CallLog* log = nullptr;
};
