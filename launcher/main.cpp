#include "MainApp.h"

#include "PlatformSourceSet.h"
#include "StandardDescriptors.h"
#include "ToolkitSetup.h"

wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv)
{
    // Before the toolkit opens its display connection and files.
    if (!EnsureStandardDescriptors())
        return 1;
    // The probes read the keyboard and mouse through display connections of their own, on
    // threads that a display that does not answer can hold.
    PlatformSourceSet::EnableThreads();
    StartFontSetUp();
    return wxEntry(argc, argv);
}
