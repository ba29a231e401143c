// launcher.ini's reader on any bytes: the first byte picks the user's language, the rest is the file.
// Every problem names a line of the file, and nothing it keeps could break a label, a path or an address.
#include "AuthorSettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* const languages[] = {"", "de_DE", "de", "fr_CA", "pt_BR", "ja_JP", "es_419", "x"};
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Documents "exist" when they end in ".pdf", demos when their names start with "demo_" (spelt in
    // lower case in the folder, as a system that ignores case would find them).
    const AuthorSettings settings = AuthorSettings::Parse(
        bytes, languages[data[0] % 8],
        [](const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".pdf") == 0; },
        [](const std::string& key) {
            std::string file = key;
            std::transform(file.begin(), file.end(), file.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; });
            return file.rfind("demo_", 0) == 0 ? file : std::string();
        });
    // At most one line per line end.
    const long lines = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n') +
                                         std::count(bytes.begin(), bytes.end(), '\r')) + 1;
    for (const std::string& problem : settings.Problems())
    {
        Check(problem.rfind("launcher.ini:", 0) == 0);
        const long line = std::strtol(problem.c_str() + 13, nullptr, 10);
        Check(line >= 1 && line <= lines);
        Check(problem.find_first_of(std::string("\n\r\0", 3)) == std::string::npos);
    }
    Check(static_cast<long>(settings.Problems().size()) <= lines);
    for (int slot = 0; slot < 9; ++slot)
    {
        for (AuthorSettings::Section section : {AuthorSettings::Labels, AuthorSettings::Documents, AuthorSettings::Addresses})
        {
            const std::string* value = settings.Find(section, slot);
            if (!value)
                continue;
            Check(value->find_first_of(std::string("\n\r\0", 3)) == std::string::npos);
            Check(value->empty() || (value->front() != ' ' && value->back() != ' '));
            if (section == AuthorSettings::Documents)
                Check(slot <= 3 && value->size() >= 4 && value->compare(value->size() - 4, 4, ".pdf") == 0);
            if (section == AuthorSettings::Addresses)
            {
                std::string scheme = value->substr(0, value->find(':'));
                std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char c) { return c | 0x20; });
                Check(slot >= 5 && slot <= 7 && value->find(' ') == std::string::npos &&
                      (scheme == "http" || scheme == "https") && value->find("://") == scheme.size());
            }
        }
    }
    const std::vector<std::string>& order = settings.DemoOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        Check(order[i].rfind("demo_", 0) == 0 && std::find(order.begin() + i + 1, order.end(), order[i]) == order.end());
        // A demo named only in another language's section has no label in this one.
        const std::string* label = settings.FindDemo(order[i]);
        if (!label)
            continue;
        Check(label->find_first_of(std::string("\n\r\0", 3)) == std::string::npos);
        Check(label->empty() || (label->front() != ' ' && label->back() != ' '));
    }
    return 0;
}
