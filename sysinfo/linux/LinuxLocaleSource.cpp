#include "LinuxLocaleSource.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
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
        {"UTF-8", 65001},        {"UTF8", 65001},       {"ANSI_X3.4-1968", 20127}, {"ASCII", 20127},
        {"ISO-8859-15", 28605},  {"KOI8-R", 20866},     {"KOI8-U", 21866},         {"EUC-JP", 20932},
        {"SHIFT_JIS", 932},      {"GB2312", 936},       {"GBK", 936},              {"GB18030", 54936},
        {"BIG5", 950},           {"EUC-KR", 51949},     {"TIS-620", 874},          {"CP1251", 1251},
        {"CP1252", 1252},        {"CP1255", 1255},      {"CP1256", 1256},
    };
    for (const auto& entry : pages) {
        if (name == entry.name)
            return entry.page;
    }
    // ISO-8859-1 to -9: 28591 to 28599.
    if (name.size() == 10 && name.compare(0, 9, "ISO-8859-") == 0 && name[9] >= '1' && name[9] <= '9')
        return 28590 + (name[9] - '0');
    return 0;
}

bool LinuxLocaleSource::Uses24Hour(const std::string& timeFormat)
{
    for (size_t i = 0; i + 1 < timeFormat.size(); ++i) {
        if (timeFormat[i] != '%')
            continue;
        const char c = timeFormat[i + 1];
        if (c == 'H' || c == 'k' || c == 'R' || c == 'T')
            return true;
        ++i;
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

bool LinuxLocaleSource::GetLocaleInfo(uint32_t, Field field, std::string& text)
{
    const locale_t locale = UserLocale();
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
    tzset();
    if (!tzname[0])
        return false;
    name = tzname[0];
    return true;
}
