#include "UserLanguage.h"

#include <cstdlib>

std::string UserLanguage()
{
    // Read from the environment as the C library would, but whether or not that locale is installed.
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
        {
            name = value;
            break;
        }
    }
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return std::string();
    return name;
}
