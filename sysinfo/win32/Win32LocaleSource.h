#pragma once

#include "LocaleSource.h"

// The national-language calls: GetLocaleInfoA and friends.
class Win32LocaleSource : public LocaleSource {
public:
    uint32_t GetKeyboardLayout() override;
    bool GetLocaleInfo(uint32_t locale, Field field, std::string& text) override;
    uint16_t GetSystemDefaultLangID() override;
    uint32_t VerLanguageName(uint16_t langId, std::string& name) override;
    bool GetTimeZoneStandardName(std::string& name) override;
};
