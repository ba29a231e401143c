#include "LinuxLocaleSource.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

locale_t OpenLocale(const char* name)
{
    locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    // A locale the environment names but the system lacks: the C locale stands in.
    if (!locale)
        locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

std::string Item(locale_t locale, nl_item item)
{
    if (!locale)
        return std::string();
    const char* value = nl_langinfo_l(item, locale);
    return value ? value : "";
}

// Everything newlocale reads from the environment for an empty name.
std::string LocaleEnvironment()
{
    static const char* const names[] = {"LC_ALL",       "LC_CTYPE",   "LC_NUMERIC",   "LC_TIME",
                                        "LC_COLLATE",   "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",
                                        "LC_NAME",      "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                                        "LC_IDENTIFICATION", "LANG", "LOCPATH"};
    std::string key;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        key += value ? std::string("=") + value : std::string("-");
        key += '\n';
    }
    return key;
}

std::string Upper(const std::string& text)
{
    std::string result;
    for (char c : text)
        result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

int LinuxLocaleSource::CodePage(const std::string& codeset)
{
    const std::string name = Upper(codeset);
    static const struct {
        const char* name;
        int page;
    } pages[] = {
        {"UTF-8", 65001},  {"UTF8", 65001},   {"ANSI_X3.4-1968", 20127}, {"ASCII", 20127}, {"KOI8-R", 20866},
        {"KOI8-U", 21866}, {"EUC-JP", 20932}, {"SHIFT_JIS", 932},        {"SJIS", 932},    {"GB2312", 936},
        {"GBK", 936},      {"GB18030", 54936}, {"BIG5", 950},            {"EUC-KR", 51949}, {"EUC-TW", 51950},
        {"TIS-620", 874},
    };
    for (const auto& entry : pages) {
        if (name == entry.name)
            return entry.page;
    }
    // The number after a prefix, when all that follows is one to five digits.
    const auto numberAfter = [&name](const char* prefix) {
        const std::string start = prefix;
        if (name.compare(0, start.size(), start) != 0 || name.size() == start.size() || name.size() > start.size() + 5)
            return -1;
        int number = 0;
        for (size_t i = start.size(); i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return -1;
            number = number * 10 + (name[i] - '0');
        }
        return number;
    };
    // Every part of ISO 8859 (there is no part 12): 28590 plus the part, but Thai (part 11)
    // is Windows' own Thai page.
    const int part = numberAfter("ISO-8859-");
    if (part == 11)
        return 874;
    if (part >= 1 && part <= 16 && part != 12)
        return 28590 + part;
    // Windows' own pages: CP1250 to CP1258.
    const int windows = numberAfter("CP");
    if (windows >= 1250 && windows <= 1258)
        return windows;
    return 0;
}

bool LinuxLocaleSource::Uses24Hour(const std::string& timeFormat)
{
    for (size_t i = 0; i < timeFormat.size(); ++i) {
        if (timeFormat[i] != '%')
            continue;
        // strftime's flags and field width, then the E or O modifier, come before the conversion.
        size_t at = i + 1;
        while (at < timeFormat.size() && timeFormat[at] != '\0' && std::strchr("_-0^#", timeFormat[at]))
            ++at;
        while (at < timeFormat.size() && timeFormat[at] >= '0' && timeFormat[at] <= '9')
            ++at;
        if (at < timeFormat.size() && (timeFormat[at] == 'E' || timeFormat[at] == 'O'))
            ++at;
        if (at >= timeFormat.size())
            return false;
        const char c = timeFormat[at];
        if (c == 'H' || c == 'k' || c == 'R' || c == 'T')
            return true;
        i = at;
    }
    return false;
}

std::string LinuxLocaleSource::SystemLocaleName(const std::string& content)
{
    std::istringstream lines(content);
    std::string line;
    std::string name;
    while (std::getline(lines, line)) {
        if (line.compare(0, 5, "LANG=") != 0)
            continue;
        name = line.substr(5);
        if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0])
            name = name.substr(1, name.size() - 2);
    }
    return name.empty() ? "C" : name;
}

LinuxLocaleSource::~LinuxLocaleSource()
{
    if (m_locale)
        freelocale(m_locale);
}

locale_t LinuxLocaleSource::UserLocale()
{
    const std::string environment = LocaleEnvironment();
    if (m_locale && environment == m_environment)
        return m_locale;
    if (m_locale)
        freelocale(m_locale);
    m_locale = OpenLocale("");
    m_environment = environment;
    return m_locale;
}

uint32_t LinuxLocaleSource::GetKeyboardLayout() { return 0; }

std::string LinuxLocaleSource::LeadingCharacters(const std::string& text, size_t count, locale_t locale)
{
    if (!locale)
        return text.substr(0, count);
    // mbrlen reads the thread's locale.
    const locale_t previous = uselocale(locale);
    std::mbstate_t state{};
    size_t at = 0;
    for (size_t characters = 0; characters < count && at < text.size(); ++characters) {
        const size_t length = std::mbrlen(text.data() + at, text.size() - at, &state);
        if (length == 0 || length == static_cast<size_t>(-1) || length == static_cast<size_t>(-2)) {
            state = std::mbstate_t{};
            ++at;
        } else {
            at += length;
        }
    }
    uselocale(previous);
    return text.substr(0, at);
}

bool LinuxLocaleSource::GetLocaleInfo(uint32_t, Field field, size_t bufferSize, std::string& text)
{
    const locale_t locale = UserLocale();
    if (!Text(locale, field, text))
        return false;
    text = LeadingCharacters(text, bufferSize > 0 ? bufferSize - 1 : 0, locale);
    return true;
}

bool LinuxLocaleSource::Text(locale_t locale, Field field, std::string& text)
{
    switch (field) {
    case DefaultAnsiCodePage:
    case DefaultOemCodePage:
        text = std::to_string(CodePage(Item(locale, CODESET)));
        return true;
    case EnglishLanguage:
        text = Item(locale, _NL_IDENTIFICATION_LANGUAGE);
        return true;
    case EnglishCountry:
        text = Item(locale, _NL_IDENTIFICATION_TERRITORY);
        return true;
    case CountryCode:
        text = Item(locale, _NL_TELEPHONE_INT_PREFIX);
        return true;
    case LongDate:
        text = Item(locale, D_FMT);
        return true;
    case TimeFormat:
        text = Item(locale, T_FMT);
        return true;
    case CurrencySymbol: {
        // The first character marks where the symbol goes.
        const std::string currency = Item(locale, CRNCYSTR);
        text = currency.empty() ? currency : currency.substr(1);
        return true;
    }
    case TimeMarker:
        text = Uses24Hour(Item(locale, T_FMT)) ? "1" : "0";
        return true;
    case CalendarType:
        text = "1";
        return true;
    }
    return false;
}

uint16_t LinuxLocaleSource::GetSystemDefaultLangID() { return 0; }

uint32_t LinuxLocaleSource::VerLanguageName(uint16_t, std::string& name)
{
    std::ifstream file("/etc/default/locale");
    std::string content;
    std::getline(file, content, '\0');
    const std::string localeName = SystemLocaleName(content.substr(0, 64 * 1024));
    const locale_t locale = OpenLocale(localeName.c_str());
    name = Item(locale, _NL_IDENTIFICATION_LANGUAGE);
    if (locale)
        freelocale(locale);
    if (name.empty())
        name = localeName;
    return static_cast<uint32_t>(name.size());
}

bool LinuxLocaleSource::GetTimeZoneStandardName(std::string& name)
{
    // tzset() replaces the zone names that tzname points to: probes built side by side take turns,
    // each copying the name before the next may change it.
    static std::mutex zone;
    std::lock_guard<std::mutex> lock(zone);
    tzset();
    if (!tzname[0])
        return false;
    name = tzname[0];
    return true;
}
