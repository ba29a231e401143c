#include "DemoFinder.h"
#include "Utf.h"

#include <windows.h>

#include <cwchar>

std::vector<std::string> FindDemoPrograms(std::size_t limit)
{
    std::vector<std::string> found;
    // The system's own wildcard: "*.*" also matches a name without a dot. The wide call keeps names
    // that the ANSI code page cannot spell, which the narrow one would hand back as question marks.
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(L"demo_*.*", &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do
    {
        // Folders and hidden files are no programs; a match on the short 8.3 name alone is not one either.
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN))
            continue;
        if (_wcsnicmp(entry.cFileName, L"demo_", 5) != 0)
            continue;
        found.push_back(".\\" + Utf8FromWide(entry.cFileName));
    } while (found.size() < limit && FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}
