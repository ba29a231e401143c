#include "CommandLine.h"

std::wstring QuotedCommandLine(const std::vector<std::wstring>& arguments)
{
    std::wstring line;
    for (const std::wstring& argument : arguments)
    {
        if (!line.empty())
            line += L' ';
        line += L'"';
        std::size_t backslashes = 0;
        for (wchar_t c : argument)
        {
            if (c == L'\\')
            {
                ++backslashes;
                continue;
            }
            // Backslashes count double before a quote, which then needs one of its own.
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        // Before the closing quote, too.
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}
