#include "LocaleInfo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "LocaleSource.h"
#include "UnknownText.h"

namespace {

// atoi without its undefined behaviour on out-of-range text.
int32_t ToInt(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The platform's buffer for each field, in characters with the terminator.
size_t BufferSize(LocaleSource::Field field)
{
    switch (field) {
    case LocaleSource::EnglishLanguage:
    case LocaleSource::EnglishCountry:
        return 260;
    case LocaleSource::LongDate:
    case LocaleSource::TimeFormat:
        return 100;
    case LocaleSource::TimeMarker:
    case LocaleSource::CalendarType:
        return 3;
    default:
        return 7;
    }
}

// A failed query leaves the field as it was.
bool Query(LocaleSource& source, uint32_t locale, LocaleSource::Field field, std::string& text)
{
    return source.GetLocaleInfo(locale, field, BufferSize(field), text);
}

void QueryText(LocaleSource& source, uint32_t locale, LocaleSource::Field field, std::string& target)
{
    std::string text;
    if (Query(source, locale, field, text))
        target = text;
}

void QueryNumber(LocaleSource& source, uint32_t locale, LocaleSource::Field field, int32_t& target)
{
    std::string text;
    if (Query(source, locale, field, text))
        target = ToInt(text);
}

}  // namespace

LocaleInfo::LocaleInfo(const SysInfoSources& sources) : m_sources(sources.Completed())
{
    Refresh();
}

LocaleInfo::~LocaleInfo() = default;

int32_t LocaleInfo::GetAnsiCodePage() const { return m_ansiCodePage; }
std::string LocaleInfo::GetCalendarType() const { return m_calendarType; }
int32_t LocaleInfo::GetOemCodePage() const { return m_oemCodePage; }
std::string LocaleInfo::GetLanguage() const { return m_language; }
std::string LocaleInfo::GetLongDatePattern() const { return m_longDatePattern; }
std::string LocaleInfo::GetCountry() const { return m_country; }
int32_t LocaleInfo::GetCountryCode() const { return m_countryCode; }
std::string LocaleInfo::GetTimeFormatPattern() const { return m_timeFormatPattern; }
std::string LocaleInfo::GetCurrencySymbol() const { return m_currencySymbol; }
std::string LocaleInfo::GetHourFormat() const { return m_hourFormat; }
std::string LocaleInfo::GetSystemLanguage() const { return m_systemLanguage; }
std::string LocaleInfo::GetTimeZoneName() const { return m_timeZoneName; }

void LocaleInfo::Refresh()
{
    LocaleSource& source = *m_sources.locale;
    const uint32_t locale = source.GetKeyboardLayout() & 0xFFFF;

    QueryNumber(source, locale, LocaleSource::DefaultAnsiCodePage, m_ansiCodePage);
    QueryNumber(source, locale, LocaleSource::DefaultOemCodePage, m_oemCodePage);
    QueryText(source, locale, LocaleSource::EnglishCountry, m_country);
    QueryNumber(source, locale, LocaleSource::CountryCode, m_countryCode);
    QueryText(source, locale, LocaleSource::EnglishLanguage, m_language);
    QueryText(source, locale, LocaleSource::TimeFormat, m_timeFormatPattern);
    QueryText(source, locale, LocaleSource::LongDate, m_longDatePattern);
    QueryText(source, locale, LocaleSource::CurrencySymbol, m_currencySymbol);
    int32_t timeMarker = 0;
    std::string text;
    if (Query(source, locale, LocaleSource::TimeMarker, text)) {
        timeMarker = ToInt(text);
        m_hourFormat = HourFormatName(timeMarker);
    }
    if (Query(source, locale, LocaleSource::CalendarType, text))
        m_calendarType = CalendarName(ToInt(text));

    std::string language;
    const uint32_t length = source.VerLanguageName(source.GetSystemDefaultLangID(), language);
    if (length != 0 && length <= 260)
        m_systemLanguage = language.substr(0, 259);

    std::string zone;
    if (source.GetTimeZoneStandardName(zone))
        m_timeZoneName = zone.substr(0, 31);
}

void LocaleInfo::Assign(const LocaleInfo& other)
{
    m_ansiCodePage = other.m_ansiCodePage;
    m_calendarType = other.m_calendarType;
    m_oemCodePage = other.m_oemCodePage;
    m_language = other.m_language;
    m_longDatePattern = other.m_longDatePattern;
    m_country = other.m_country;
    m_countryCode = other.m_countryCode;
    m_timeFormatPattern = other.m_timeFormatPattern;
    m_currencySymbol = other.m_currencySymbol;
    m_hourFormat = other.m_hourFormat;
    m_systemLanguage = other.m_systemLanguage;
    m_timeZoneName = other.m_timeZoneName;
}

std::string LocaleInfo::CalendarName(int32_t calendarType)
{
    static const char* const names[] = {
        "Gregorian - Localized",
        "Gregorian - English strings always",
        "Year of the Emperor - Japan",
        "Year of Taiwan",
        "Tangun Era - Korea",
        "Hijri - Arabic lunar",
        "Thai",
        "Hebrew - Lunar",
        "Gregorian Middle East French",
        "Gregorian Arabic",
        "Gregorian Transliterated English",
        "Gregorian Transliterated French",
    };
    if (calendarType >= 1 && calendarType <= 12)
        return names[calendarType - 1];
    return kUnknownText;
}

std::string LocaleInfo::HourFormatName(int32_t timeMarker)
{
    return timeMarker != 0 ? "24-hour format" : "AM / PM 12-hour format";
}
