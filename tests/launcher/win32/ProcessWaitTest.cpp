// Waiting for a started program: the launcher comes back when the program has ended, and only then.
#include "ProcessWait.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const char SleepThenExit[] = "--sleep-then-exit";

// Starts this program again as a stand-in that sleeps, then ends with the code.
PROCESS_INFORMATION StartStandIn(int milliseconds, int code)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" --sleep-then-exit " + std::to_wstring(milliseconds) +
                        L" " + std::to_wstring(code);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    EXPECT_TRUE(CreateProcessW(self, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    CloseHandle(process.hThread);
    return process;
}

TEST(WaitForProcess, GivesTheExitCodeOnceTheProgramHasEnded)
{
    const PROCESS_INFORMATION process = StartStandIn(300, 5);
    EXPECT_EQ(WaitForProcess(process.hProcess), 5);
    CloseHandle(process.hProcess);
}

TEST(WaitForProcess, AHandleThatCannotBeWaitedOnStillWaitsForTheEnd)
{
    const PROCESS_INFORMATION process = StartStandIn(1500, 7);
    // Allowed to read the exit code, not to wait: every wait on it fails.
    const HANDLE limited = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.dwProcessId);
    ASSERT_NE(limited, nullptr);
    ASSERT_EQ(WaitForSingleObject(limited, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForProcess(limited), 7);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0) << "back before the program ended";
    CloseHandle(limited);
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
}
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], SleepThenExit) == 0)
    {
        Sleep(static_cast<DWORD>(std::atoi(argv[2])));
        return std::atoi(argv[3]);
    }
    testing::InitGoogleTest(&argc, argv);
    // The wait dispatches the toolkit's messages through its application object.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
