/*
 * Turns the command line into flags, a list of report options and at most one error message. Parse
 * tries the exact long options first, then the section letters, and quotes what is left through
 * Printable.
 */
#include "ToolOptions.h"

#include <cstring>

namespace
{
// An empty text is refused, so a lone "-" is an error; "-OP" passes and "-OX" does not.
bool IsSectionLetters(const char* text)
{
    return *text != '\0' && std::strspn(text, "AOPGMHSRaopgmhsr") == std::strlen(text);
}

// Keeps the message on one line and free of terminal control bytes, whatever was typed.
std::string Printable(const char* text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string shown;
    // Read as unsigned so that the shifts index the hex digits correctly: byte 0xC3 gives 12 and
    // 3.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != '\0'; ++c)
    {
        if (*c >= 0x20 && *c < 0x7F && *c != '\\')
        {
            shown += static_cast<char>(*c);
        }
        else
        {
            shown += "\\x";
            shown += hex[*c >> 4];
            shown += hex[*c & 0xF];
        }
        if (shown.size() > 200)
        {
            shown += "...";
            break;
        }
    }
    return shown;
}
}

// Only the first unknown argument is reported, but later ones are still sorted.
ToolOptions ToolOptions::Parse(int argc, const char* const* argv)
{
    ToolOptions options;
    for (int i = 1; i < argc && argv != nullptr; ++i)
    {
        const char* argument = argv[i];
        if (argument == nullptr)
            break;
        if (std::strcmp(argument, "--help") == 0)
            options.help = true;
        else if (std::strcmp(argument, "--report-address") == 0)
            options.reportAddress = true;
        else if (argument[0] == '-' && IsSectionLetters(argument + 1))
            options.reportOptions.push_back(argument);
        else if (options.error.empty())
            options.error = "unknown option '" + Printable(argument) + "'";
    }
    if (options.error.empty() && !options.help && !options.reportAddress && options.reportOptions.empty())
        options.error = "no option given";
    return options;
}
