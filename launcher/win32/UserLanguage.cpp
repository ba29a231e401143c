#include "UserLanguage.h"
#include "Utf.h"

#include <windows.h>

std::string UserLanguage()
{
    // The language of the user's interface, as "de-DE" (or "sr-Latn-RS": language and region are the
    // first and last parts).
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return std::string();
    const std::string tag = Utf8FromWide(name);
    const std::size_t first = tag.find('-'), last = tag.rfind('-');
    if (first == std::string::npos)
        return tag;
    return tag.substr(0, first) + "_" + tag.substr(last + 1);
}
