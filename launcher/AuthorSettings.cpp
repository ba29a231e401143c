/*
 * Turns the bytes of launcher.ini into values per section and language, and answers lookups on
 * them. Load reads the file within its size limit and hands it to Parse, which settles the
 * language and then passes the lines to ParseLine in order. The current section is carried from
 * line to line in members, so the order matters. A faulty line adds a problem and parsing goes on.
 * Find and FindDemo both search in the order that Languages() gives.
 */
#include "AuthorSettings.h"

#include <algorithm>
#include <cstdio>
#include <memory>

const char AuthorSettings::FileName[] = "launcher.ini";
const char AuthorSettings::NoProblems[] = ": no problems";
const char AuthorSettings::NoFile[] = ": not found in the program folder";

namespace
{
// What --check and the launcher say of a line.
const char notASetting[] = "not a setting (name = value) or a [section]";
const char outsideSections[] = "setting outside any [section]";
const char notUtf8[] = "not UTF-8 text";
const char unknownSection[] = "unknown section ";
const char unknownKey[] = "unknown key ";
const char noDocument[] = "no such document: ";
const char notWebAddress[] = "not an http or https address: ";
const char noDemo[] = "no such demo beside the launcher: ";
// ... and of the file as a whole.
const char unreadable[] = ": cannot be read";
const char tooLarge[] = ": larger than 64 KiB, not read";

// The command buttons' key names, by slot; each section takes the keys of a range of slots.
const char* const keys[] = {"Overview", "UsersManual", "Brochure", "TechnologyDescription", "SystemConfiguration",
                            "Report",   "WebSite",     "Buy",      "Exit"};

// The slot range includes both ends; a last slot below the first means that the section takes no
// slot keys.
struct SectionName
{
    const char* name;
    AuthorSettings::Section section;
    int firstSlot, lastSlot;
};
// ParseLine indexes this table with the Section value, so the rows must stay in the order of the
// enum. A range selects from keys: 5 to 7 for Addresses allows Report, WebSite and Buy.
const SectionName sections[] = {
    {"Labels", AuthorSettings::Labels, 0, 8},
    {"Documents", AuthorSettings::Documents, 0, 3},
    {"Addresses", AuthorSettings::Addresses, 5, 7},
    // Keyed by the demos' file names, not by slots.
    {"Demos", AuthorSettings::Demos, 0, -1},
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Text of blanks only comes back empty, as the two ends meet.
std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF) without zero bytes.
bool IsUtf8Text(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end)
    {
        const unsigned c = *p++;
        if (c == 0)
            return false;
        if (c < 0x80)
            continue;
        // more is the number of continuation bytes, and least the smallest value that needs this
        // length; anything lower is an overlong form. The bytes C3 A9 start with value 3 and end
        // as 3 * 64 + 41 = 233, which passes; C0 80 gives 0, below 0x80, and fails.
        int more;
        unsigned value, least;
        if ((c & 0xE0) == 0xC0)
            more = 1, value = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0)
            more = 2, value = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0)
            more = 3, value = c & 0x07, least = 0x10000;
        else
            return false;
        // Tested before the loop, so a sequence cut off at the end is never read past it.
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i, ++p)
        {
            if ((*p & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (*p & 0x3F);
        }
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
    }
    return true;
}

// Texts from the file inside a message: control characters would act on the terminal.
std::string Shown(const std::string& text)
{
    std::string shown;
    // The cast matters where char is signed: the bytes of non-ASCII letters would otherwise be
    // negative and turn into question marks.
    for (char c : text)
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return shown;
}

bool IsWebAddress(const std::string& text)
{
    std::string scheme;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i)
        scheme += static_cast<char>(text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i]);
    const std::size_t rest = scheme.rfind("http://", 0) == 0 ? 7 : scheme.rfind("https://", 0) == 0 ? 8 : 0;
    if (rest == 0 || rest == text.size())
        return false;
    // The opener takes it as one argument: no blanks or control characters inside.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool IsLetters(const std::string& text, std::size_t minimum, std::size_t maximum)
{
    if (text.size() < minimum || text.size() > maximum)
        return false;
    // Plain ranges, not isalpha, keep the result independent of the locale.
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// "de", "pt_BR" (any case) as "de", "pt_BR"; empty when the text is no language.
std::string LanguageTag(const std::string& text)
{
    // An underscore requires a two-letter country after it: "PT_br" becomes "pt_BR", but "de_" and
    // "es_419" give an empty result.
    const std::size_t split = text.find('_');
    std::string language = text.substr(0, split), country = split == std::string::npos ? "" : text.substr(split + 1);
    if (!IsLetters(language, 2, 3) || (split != std::string::npos && !IsLetters(country, 2, 2)))
        return std::string();
    for (char& c : language)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (char& c : country)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return country.empty() ? language : language + "_" + country;
}
} // namespace

AuthorSettings AuthorSettings::Load(const DocumentCheck& documentExists, const DemoLookup& demoFile,
                                    const std::function<std::string()>& language)
{
    std::FILE* file = std::fopen(FileName, "rb");
    if (!file)
        return AuthorSettings();
    // Closes the file on every way out, after the error check below has used it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closing(file, std::fclose);
    // One byte more than allowed tells a file that is too large without reading the rest.
    std::string bytes(MaxFileSize + 1, '\0');
    // A file of exactly 65536 bytes is accepted; the buffer holds 65537, and filling it means the
    // file is too large.
    const std::size_t size = std::fread(&bytes[0], 1, bytes.size(), file);
    AuthorSettings settings;
    settings.m_found = true;
    // A short read can mean the end of the file or a failure, and only ferror tells them apart.
    // Text read before a failure is not parsed.
    if (std::ferror(file))
        settings.m_problems.push_back(FileName + std::string(unreadable));
    else if (size > MaxFileSize)
        settings.m_problems.push_back(FileName + std::string(tooLarge));
    else
    {
        bytes.resize(size);
        // Parse returns a whole new object that replaces this one, which is why it sets m_found
        // itself.
        settings = Parse(bytes, language(), documentExists, demoFile);
    }
    return settings;
}

AuthorSettings AuthorSettings::Parse(const std::string& bytes, const std::string& language,
                                     const DocumentCheck& documentExists, const DemoLookup& demoFile)
{
    AuthorSettings settings;
    settings.m_found = true;
    settings.m_language = LanguageTag(language);
    // A region the file could not name ("es_419") still leaves the language.
    if (settings.m_language.empty())
        settings.m_language = LanguageTag(language.substr(0, language.find('_')));
    // A byte-order mark that some editors write first is no text of the file.
    std::size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // Lines end as on any system: "\n", "\r\n" or "\r".
    for (int line = 1; start <= bytes.size(); ++line)
    {
        // The text after the last line end counts as a line too, even when empty. Reaching the end
        // of the bytes then puts start one past the size, which ends the loop.
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        settings.ParseLine(line, bytes.substr(start, end - start), documentExists, demoFile);
        // "\r\n" is skipped as one line end, or the line numbers in problems would count double.
        // In "a\r\nb" the first line ends at 1 and the next starts at 3.
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return settings;
}

// The most specific comes first: "de_AT" gives "de_AT", "de" and "". Without a known language only
// the plain section is left.
std::vector<std::string> AuthorSettings::Languages() const
{
    std::vector<std::string> languages;
    if (!m_language.empty())
    {
        languages.push_back(m_language);
        const std::size_t split = m_language.find('_');
        if (split != std::string::npos)
            languages.push_back(m_language.substr(0, split));
    }
    languages.push_back(std::string());
    return languages;
}

const std::string* AuthorSettings::Find(Section section, int slot) const
{
    // The fallback works slot by slot: a [Labels.de] section that leaves out one button still lets
    // that button take its label from [Labels].
    for (const std::string& language : Languages())
    {
        const auto values = m_values.find({section, language});
        if (values == m_values.end())
            continue;
        const auto value = values->second.find(slot);
        if (value != values->second.end())
            return &value->second;
    }
    return nullptr;
}

const std::string* AuthorSettings::FindDemo(const std::string& file) const
{
    for (const std::string& language : Languages())
    {
        const auto labels = m_demoLabels.find(language);
        if (labels == m_demoLabels.end())
            continue;
        // An empty label counts as found and ends the search, so hiding a demo in one language is
        // not undone by a label in the plain section.
        const auto label = labels->second.find(file);
        if (label != labels->second.end())
            return &label->second;
    }
    return nullptr;
}

void AuthorSettings::Problem(int line, const std::string& what)
{
    m_problems.push_back(std::string(FileName) + ":" + std::to_string(line) + ": " + what);
}

void AuthorSettings::ParseLine(int line, const std::string& raw, const DocumentCheck& documentExists,
                               const DemoLookup& demoFile)
{
    // The UTF-8 check below takes the raw line; the trimmed text only shows whether it opens a
    // section.
    const std::string text = Trimmed(raw);
    if (!IsUtf8Text(raw))
    {
        Problem(line, notUtf8);
        // What follows an unreadable section line belongs to no section that can be known.
        if (!text.empty() && text[0] == '[')
            m_inSection = false, m_afterSection = true;
        return;
    }
    // A comment takes a whole line. A semicolon or hash sign further on belongs to the value.
    if (text.empty() || text[0] == ';' || text[0] == '#')
        return;
    if (text[0] == '[')
    {
        // Reset before the name is checked, so that settings below a faulty section line do not
        // land in the section before it.
        m_inSection = false;
        m_afterSection = true;
        if (text.back() != ']' || text.size() < 3)
        {
            Problem(line, notASetting);
            return;
        }
        const std::string name = Trimmed(text.substr(1, text.size() - 2));
        // The part after the dot must be a language: "Demos.pt_br" selects Demos for "pt_BR",
        // while "Labels.x" is reported as an unknown section. Section names are case-sensitive.
        const std::size_t dot = name.find('.');
        const std::string base = name.substr(0, dot);
        const std::string language = dot == std::string::npos ? "" : LanguageTag(name.substr(dot + 1));
        for (const SectionName& known : sections)
        {
            if (base == known.name && (dot == std::string::npos || !language.empty()))
            {
                m_inSection = true;
                m_section = known.section;
                m_sectionLanguage = language;
                m_sectionName = name;
                return;
            }
        }
        Problem(line, unknownSection + ("[" + Shown(name) + "]"));
        return;
    }
    // The first equals sign splits the line, so a web address may contain more of them in its
    // query.
    const std::size_t equals = text.find('=');
    const std::string key = Trimmed(text.substr(0, equals));
    if (equals == std::string::npos || key.empty())
    {
        Problem(line, notASetting);
        return;
    }
    if (!m_inSection)
    {
        // Settings under an unknown or unreadable section line were covered by that line's problem.
        if (!m_afterSection)
            Problem(line, outsideSections);
        return;
    }
    const std::string value = Trimmed(text.substr(equals + 1));
    if (m_section == Demos)
    {
        // The label is stored under the name that the lookup returns, which is the one FindDemo is
        // asked for, and not under the key as written.
        const std::string file = demoFile(key);
        if (file.empty())
        {
            Problem(line, noDemo + Shown(key));
            return;
        }
        m_demoLabels[m_sectionLanguage][file] = value;
        // A file enters the order once, at its first mention in whatever language; naming it again
        // replaces only the label.
        if (std::find(m_demoOrder.begin(), m_demoOrder.end(), file) == m_demoOrder.end())
            m_demoOrder.push_back(file);
        return;
    }
    const SectionName& known = sections[m_section];
    int slot = -1;
    // Only the section's own slots are compared, so SystemConfiguration, slot 4, is a known key in
    // [Labels] but an unknown one in [Documents].
    for (int i = known.firstSlot; i <= known.lastSlot; ++i)
        if (key == keys[i])
            slot = i;
    if (slot < 0)
    {
        Problem(line, unknownKey + Shown(key) + " in [" + Shown(m_sectionName) + "]");
        return;
    }
    // Values are checked before they are stored, so a rejected one leaves an earlier value, or the
    // fallback, in force. Labels are taken as they are.
    if (m_section == Documents && !documentExists(value))
    {
        Problem(line, noDocument + Shown(value));
        return;
    }
    if (m_section == Addresses && !IsWebAddress(value))
    {
        Problem(line, notWebAddress + Shown(value));
        return;
    }
    // When a key is repeated for the same section and language, the last accepted value wins.
    m_values[{m_section, m_sectionLanguage}][slot] = value;
}
