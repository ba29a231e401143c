// The report on the system's own calls under Wine: its aggregates built side by side, and graphics
// that cannot be had.
#include "FakeGraphicsSource.h"
#include "LayerGraphicsSource.h"
#include "SystemReport.h"

#include "LayerState.h"
#include "win32/Win32Platform.h"

#include <gtest/gtest.h>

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
