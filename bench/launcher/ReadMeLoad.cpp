// How long the Overview command takes to show a large read-me: from the click until the window is built
// (the file read into the view), and until the toolkit is idle again (the text laid out and drawn).
// Prints milliseconds for each file given.
//   bench_readme FILE...
#include "MainApp.h"
#include "MainWindow.h"
#include "TextWindow.h"

#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

wxIMPLEMENT_APP_NO_MAIN(MainApp);

namespace
{
void PumpUntil(const bool& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done && std::chrono::steady_clock::now() < limit)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(1);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !wxEntryStart(argc, argv))
        return 2;
    char folder[] = "/tmp/sglauncher-bench-XXXXXX";
    const std::string root = mkdtemp(folder);
    mkdir((root + "/doc").c_str(), 0755);
    mkdir((root + "/StarglassMars").c_str(), 0755);
    if (chdir((root + "/StarglassMars").c_str()) != 0)
        return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        MainWindow* window = new MainWindow(nullptr, "hidden");
        bool painted = false;
        window->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
            painted = true;
            event.Skip();
        });
        PumpUntil(painted);
        for (int i = 1; i < argc; ++i)
        {
            const std::string readMe = root + "/doc/sgMarsReadMe.txt";
            unlink(readMe.c_str());
            if (symlink(argv[i], readMe.c_str()) != 0)
                return 1;
            const auto start = std::chrono::steady_clock::now();
            wxCommandEvent click(wxEVT_BUTTON, 1002);
            window->GetEventHandler()->ProcessEvent(click);
            const auto built = std::chrono::steady_clock::now();
            // Native GTK views send no paint events: wait until the toolkit has nothing left to do,
            // which includes laying out the whole text.
            do
            {
                while (loop.Pending())
                    loop.Dispatch();
                wxTheApp->ProcessIdle();
            } while (loop.Pending());
            const auto end = std::chrono::steady_clock::now();
            using ms = std::chrono::duration<double, std::milli>;
            std::printf("%s: window built (file read) %.0f ms, toolkit idle (text laid out) %.0f ms\n", argv[i],
                        ms(built - start).count(), ms(end - start).count());
            std::fflush(stdout);
            window->m_textWindow->Close(true);
            while (window->m_textWindow)
            {
                wxTheApp->Yield(true);
                wxTheApp->ProcessIdle();
            }
        }
        window->Destroy();
        wxTheApp->ProcessIdle();
    }
    unlink((root + "/doc/sgMarsReadMe.txt").c_str());
    rmdir((root + "/doc").c_str());
    rmdir((root + "/StarglassMars").c_str());
    rmdir(root.c_str());
    wxEntryCleanup();
    return 0;
}
