// Runs the launcher's window tests inside a real application object of the launcher's class, with an
// event loop active so that deferred calls and destruction work as in the program.
#include "MainApp.h"

#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (std::getenv("DISPLAY") == nullptr)
    {
        std::fputs("the launcher's window tests need DISPLAY\n", stderr);
        return 1;
    }
    if (!wxEntryStart(argc, argv))
        return 1;
    // What the program's start-up registers before it builds the main window.
    wxImage::AddHandler(new wxJPEGHandler);
    int result = 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return result;
}
