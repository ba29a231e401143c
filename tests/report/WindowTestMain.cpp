// Runs the window tests inside a real toolkit application object of the launcher's class.
#include "MainApp.h"

#include <wx/evtloop.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (std::getenv("DISPLAY") == nullptr)
    {
        std::fputs("window tests need DISPLAY\n", stderr);
        return 1;
    }
    if (!wxEntryStart(argc, argv))
        return 1;
    int result = 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return result;
}
