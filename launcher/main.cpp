#include "AuthorFile.h"
#include "MainApp.h"

#include "PlatformSourceSet.h"
#include "StandardDescriptors.h"
#include "ToolkitSetup.h"

#include <cstring>

wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv)
{
    // Before the toolkit opens its display connection and files.
    if (!EnsureStandardDescriptors())
        return 1;
    EnterProgramFolder();
    // The authors' check of launcher.ini opens no window.
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0)
    {
        UseCallersConsole();
        return CheckAuthorFile();
    }
    // The probes read the keyboard and mouse through display connections of their own, on
    // threads that a display that does not answer can hold.
    PlatformSourceSet::EnableThreads();
    StartFontSetUp();
    ChooseDisplayBackend();
    return wxEntry(argc, argv);
}
