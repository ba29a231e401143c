// The report on the system's own calls under Wine: its aggregates built side by side, and graphics
// that cannot be had.
#include "FakeGraphicsSource.h"
#include "LayerGraphicsSource.h"
#include "FakeMachine.h"
#include "ScopedSysInfoSources.h"
#include "SystemReport.h"

#include "LayerState.h"
#include "win32/Win32Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The aggregates of every section are built on threads of their own, each measuring the processor
// speed at raised priority; however their raises and restores interleave, the process is back at
// its own priority class afterwards.
TEST(ReportOnWindows, AggregatesBuiltSideBySideGiveThePriorityClassBack)
{
    ASSERT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
    char all[] = "-OPMHSR";
    char* vector[] = {all};
    for (int round = 1; round <= 4; ++round)
    {
        int windows = 0;
        SystemReport report(std::make_unique<FakeGraphicsSource>("renderer", "", &windows));
        report.Prepare(1, vector);
        ASSERT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS))
            << "after round " << round;
    }
}

// The system's ANSI calls answer in its ANSI code page: a host name in Cyrillic or Japanese shows as
// its own characters. The test runs under a Russian and a Japanese locale, whose code page it is told.
// (Wine cannot be given such a host name: it decodes the host's own name in the wrong code page.)
TEST(ReportCodePages, AnsiTextsShowAsTheirCharacters)
{
    const char* expected = std::getenv("SG_CODE_PAGE");
    if (expected == nullptr)
        GTEST_SKIP() << "run by code_page_test.py, which sets the locale";
    ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
    const std::wstring name = GetACP() == 932 ? L"\u706b\u661f-2" : L"\u043c\u0430\u0440\u0441-1";
    char bytes[64] = {};
    ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr), 0);
    FakeMachine machine;
    machine.sockets.hostName = bytes;
    const ScopedSysInfoSources installed(machine.Sources());
    int windows = 0;
    SystemReport report(std::make_unique<FakeGraphicsSource>("renderer", "", &windows));
    char option[] = "-S";
    char* vector[] = {option};
    wxArrayString lines;
    report.Run(1, vector, lines);
    wxString domain;
    for (const wxString& line : lines)
        if (line.StartsWith("Domain Name:"))
            domain = line;
    EXPECT_EQ(domain.ToStdWstring(), L"Domain Name:   " + name + L"\n");
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ThreadWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The system refuses every rendering context; all else (windows, device contexts, pixel formats) is
// the system's own. (Wine cannot be made to refuse a context alone: when its GLX contexts are
// refused it offers no pixel formats at all.)
class RefusingPlatform : public glwin::Win32Platform
{
public:
    glwin::RenderingContext CreateContext(int, glwin::RenderingContext) override { return nullptr; }
};

// Every try fails with the layer's reason and leaves no window behind, nor the device context that
// the window class gives each window of its own.
TEST(ReportWithoutContexts, RefusedContextsLeaveNoWindowsBehind)
{
    static RefusingPlatform refusing;
    glwin::Layer().platform = &refusing;
    LayerGraphicsSource graphics;
    std::string reasons;
    for (int attempt = 1; attempt <= 5; ++attempt)
    {
        try
        {
            graphics.MakeContextCurrent();
            ADD_FAILURE() << "a rendering context was made";
        }
        catch (const GraphicsUnavailable& unavailable)
        {
            reasons += std::string(unavailable.what()) + "\n";
        }
    }
    std::string expected;
    for (int attempt = 1; attempt <= 5; ++attempt)
        expected += "GLUT: Fatal Error in (unamed): failed to create OpenGL rendering context.\n";
    EXPECT_EQ(reasons, expected);
    EXPECT_EQ(ThreadWindows(), 0);
}
}
