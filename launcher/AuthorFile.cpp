/*
 * Supplies the settings parser with its file check, demo lookup and user language, and reports the
 * problems it finds. CheckAuthorFile loads through LoadAuthorSettings in quiet mode, so that each
 * problem is printed once, on the standard output and not on the error stream as well.
 */
#include "AuthorFile.h"
#include "DemoFinder.h"
#include "UserLanguage.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <cstdio>

AuthorSettings LoadAuthorSettings(bool quiet)
{
    // The folder is listed once, and only when the file names a demo.
    std::vector<std::string> demos;
    bool listed = false;
    const auto demoFile = [&demos, &listed](const std::string& key) {
        if (!listed)
            demos = FindDemoPrograms(SIZE_MAX), listed = true;
        // Names match as the system matches them: regardless of case on Windows.
        const wxString wanted = wxString::FromUTF8(key);
        for (const std::string& path : demos)
        {
            const std::string name = DemoFileName(path);
            // FromUTF8 gives an empty string for bytes that are not UTF-8. Without the emptiness
            // test, such a key would match any file name that fails to convert too.
            if (name == key || (!wanted.empty() && wanted.IsSameAs(wxString::FromUTF8(name), wxFileName::IsCaseSensitive())))
                return name;
        }
        return std::string();
    };
    const AuthorSettings settings = AuthorSettings::Load(
        [](const std::string& path) { return wxFileExists(wxString::FromUTF8(path)); }, demoFile, UserLanguage);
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
    // A missing file also returns 1, although it adds no entry to Problems().
    return settings.FileFound() && settings.Problems().empty() ? 0 : 1;
}
