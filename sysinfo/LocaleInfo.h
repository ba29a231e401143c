#pragma once

#include <cstdint>
#include <string>

#include "SysInfoSources.h"

// Language, country, code pages, date and time conventions of the user's locale.
class LocaleInfo {
public:
    explicit LocaleInfo(const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~LocaleInfo();
    virtual int32_t GetAnsiCodePage() const;
    virtual std::string GetCalendarType() const;
    virtual int32_t GetOemCodePage() const;
    virtual std::string GetLanguage() const;
    virtual std::string GetLongDatePattern() const;
    virtual std::string GetCountry() const;
    virtual int32_t GetCountryCode() const;
    virtual std::string GetTimeFormatPattern() const;
    virtual std::string GetCurrencySymbol() const;
    virtual std::string GetHourFormat() const;
    virtual std::string GetSystemLanguage() const;
    virtual std::string GetTimeZoneName() const;

    void Refresh();
    void Assign(const LocaleInfo& other);

    // Texts of the calendar-type and hour-format values.
    static std::string CalendarName(int32_t calendarType);
    static std::string HourFormatName(int32_t timeMarker);

private:
    int32_t m_ansiCodePage = 0;
    std::string m_calendarType;
    int32_t m_oemCodePage = 0;
    std::string m_language;
    std::string m_longDatePattern;
    std::string m_country;
    int32_t m_countryCode = 0;
    std::string m_timeFormatPattern;
    std::string m_currencySymbol;
    std::string m_hourFormat;
    std::string m_systemLanguage;
    std::string m_timeZoneName;
    SysInfoSources m_sources;
};
