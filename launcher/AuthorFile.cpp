#include "AuthorFile.h"
#include "UserLanguage.h"

#include <wx/filefn.h>

#include <cstdio>

AuthorSettings LoadAuthorSettings(bool quiet)
{
    const AuthorSettings settings = AuthorSettings::Load(
        [](const std::string& path) { return wxFileExists(wxString::FromUTF8(path)); }, UserLanguage);
    if (!quiet)
        for (const std::string& problem : settings.Problems())
            std::fprintf(stderr, "%s\n", problem.c_str());
    return settings;
}

int CheckAuthorFile()
{
    const AuthorSettings settings = LoadAuthorSettings(true);
    for (const std::string& problem : settings.Problems())
        std::printf("%s\n", problem.c_str());
    if (!settings.FileFound())
        std::printf("%s%s\n", AuthorSettings::FileName, AuthorSettings::NoFile);
    else if (settings.Problems().empty())
        std::printf("%s%s\n", AuthorSettings::FileName, AuthorSettings::NoProblems);
    std::fflush(stdout);
    return settings.FileFound() && settings.Problems().empty() ? 0 : 1;
}
