#include "MainApp.h"

#include "StandardDescriptors.h"
#include "ToolkitSetup.h"

wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv)
{
    // Before the toolkit opens its display connection and files.
    if (!EnsureStandardDescriptors())
        return 1;
    StartFontSetUp();
    return wxEntry(argc, argv);
}
