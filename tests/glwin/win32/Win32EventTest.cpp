// The window procedure under real input: the window system moves the pointer, presses buttons and
// turns the wheel over a shown layer window, and the messages reach the callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glwin/glwin.h>
#include <glwin/glwin_host.h>

#include "LayerState.h"
#include "MainLoop.h"

#include <windows.h>

using namespace glwin;

namespace {

std::vector<std::string> g_seen;

void Seen(const char* format, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0)
{
    char line[128];
    std::snprintf(line, sizeof line, format, a, b, c, d, e);
    g_seen.push_back(line);
}

bool SeenLine(const std::string& line)
{
    for (const std::string& s : g_seen) {
        if (s == line) return true;
    }
    return false;
}

std::string SeenText()
{
    std::string text;
    for (const std::string& s : g_seen) text += s + "\n";
    return text;
}

// Turns of the layer's main loop until the condition holds; false when it never does.
template <typename Condition>
bool TurnUntil(Condition condition, int limitMs = 20000)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(limitMs);
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        MainLoopTurn(0);
        Sleep(2);
    }
    return true;
}

HWND WindowHandle(int number)
{
    return reinterpret_cast<HWND>(Layer().windowTable[number - 1]->window);
}

POINT ClientToScreenPoint(int number, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(WindowHandle(number), &point);
    return point;
}

void SendMouse(DWORD flags, int screenX, int screenY, DWORD data = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screenX, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screenY, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.mouseData = data;
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

class Win32Events : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static char name[] = "glwin_win32_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        glutInit(&argc, argv);
        glutInitWindowPosition(100, 100);
        glutInitWindowSize(200, 150);
        window_ = glutCreateWindow("events");
        glutDisplayFunc([](int n) { Seen("display(%d)", n); });
        glutReshapeFunc([](int n, int w, int h) { Seen("reshape(%d, %d, %d)", n, w, h); });
        glutMouseFunc([](int n, int b, int s, int x, int y) { Seen("mouse(%d, %d, %d, %d, %d)", n, b, s, x, y); });
        glutMotionFunc([](int n, int x, int y) { Seen("motion(%d, %d, %d)", n, x, y); });
        glutPassiveMotionFunc([](int n, int x, int y) { Seen("passive(%d, %d, %d)", n, x, y); });
        glutWheelFunc([](int n, unsigned w) { Seen("wheel(%d, %d, %d)", n, static_cast<short>(w >> 16), 0); });
        glutEntryFunc([](int n, int s) { Seen("entry(%d, %d)", n, s); });
        glutWindowStatusFunc([](int n, int s) { Seen("status(%d, %d)", n, s); });
        // Polling turns: the loop never blocks while the test waits for the window system.
        glutIdleFunc([] {});
        TurnUntil([] { return SeenLine("display(2)"); });
    }

    static int window_;
};

int Win32Events::window_ = 0;

TEST_F(Win32Events, ShowingTheWindowReshapesThenDisplaysIt)
{
    EXPECT_EQ(window_, 2);
    ASSERT_TRUE(SeenLine("display(2)")) << SeenText();
    // The first display comes after one reshape with the requested client size.
    std::size_t reshape = g_seen.size(), display = g_seen.size();
    for (std::size_t i = 0; i < g_seen.size(); ++i) {
        if (reshape == g_seen.size() && g_seen[i] == "reshape(2, 200, 150)") reshape = i;
        if (display == g_seen.size() && g_seen[i] == "display(2)") display = i;
    }
    EXPECT_LT(reshape, display) << SeenText();
    RECT client;
    GetClientRect(WindowHandle(2), &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
    EXPECT_TRUE(IsWindowVisible(WindowHandle(2)));
    EXPECT_FALSE(IsWindowVisible(WindowHandle(1))) << "the share-context window is never shown";
    char className[16] = {};
    GetClassNameA(WindowHandle(2), className, sizeof className);
    EXPECT_STREQ(className, "GLUT");
}

TEST_F(Win32Events, PointerButtonsAndWheelReachTheCallbacks)
{
    g_seen.clear();
    const POINT at = ClientToScreenPoint(2, 40, 30);
    SendMouse(0, at.x, at.y);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("passive(2, 40, 30)"); })) << SeenText();

    SendMouse(MOUSEEVENTF_LEFTDOWN, at.x, at.y);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("mouse(2, 0, 0, 40, 30)"); })) << SeenText();
    // Held and dragged outside the window: captured, so coordinates go negative.
    const POINT outside = ClientToScreenPoint(2, -20, 60);
    SendMouse(0, outside.x, outside.y);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("motion(2, -20, 60)"); })) << SeenText();
    SendMouse(MOUSEEVENTF_LEFTUP, outside.x, outside.y);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("mouse(2, 0, 1, -20, 60)"); })) << SeenText();

    SendMouse(0, at.x, at.y);
    SendMouse(MOUSEEVENTF_RIGHTDOWN, at.x, at.y);
    SendMouse(MOUSEEVENTF_RIGHTUP, at.x, at.y);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("mouse(2, 2, 1, 40, 30)"); })) << SeenText();
    EXPECT_TRUE(SeenLine("mouse(2, 2, 0, 40, 30)")) << SeenText();

    SendMouse(MOUSEEVENTF_WHEEL, at.x, at.y, WHEEL_DELTA);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("wheel(2, 120, 0)"); })) << SeenText();
    SendMouse(MOUSEEVENTF_WHEEL, at.x, at.y, static_cast<DWORD>(-WHEEL_DELTA));
    ASSERT_TRUE(TurnUntil([] { return SeenLine("wheel(2, -120, 0)"); })) << SeenText();
}

TEST_F(Win32Events, SizeChangesReachTheReshapeCallback)
{
    g_seen.clear();
    RECT frame{0, 0, 320, 240};
    AdjustWindowRect(&frame, GetWindowLongA(WindowHandle(2), GWL_STYLE), FALSE);
    SetWindowPos(WindowHandle(2), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("reshape(2, 320, 240)"); })) << SeenText();
    EXPECT_TRUE(TurnUntil([] { return SeenLine("display(2)"); })) << SeenText();
}

TEST_F(Win32Events, FocusMovingBetweenTwoWindowsIsAnEntryEvent)
{
    glutInitWindowPosition(500, 100);
    const int other = glutCreateWindow("other");
    glutDisplayFunc([](int) {});
    ASSERT_TRUE(TurnUntil([] { return IsWindowVisible(WindowHandle(3)) != FALSE; }));
    g_seen.clear();
    // No window manager: a click gives the focus.
    const POINT here = ClientToScreenPoint(2, 20, 20);
    const POINT there = ClientToScreenPoint(other, 20, 20);
    SendMouse(MOUSEEVENTF_LEFTDOWN, here.x, here.y);
    SendMouse(MOUSEEVENTF_LEFTUP, here.x, here.y);
    EXPECT_TRUE(TurnUntil([] { return SeenLine("entry(2, 1)"); })) << SeenText();
    SendMouse(MOUSEEVENTF_LEFTDOWN, there.x, there.y);
    SendMouse(MOUSEEVENTF_LEFTUP, there.x, there.y);
    EXPECT_TRUE(TurnUntil([] { return SeenLine("entry(2, 0)"); })) << SeenText();

    glutDestroyWindow(other);
}

// The cursor the window procedure sets for the window under the pointer.
HCURSOR CursorOver(int number, int x, int y)
{
    const POINT at = ClientToScreenPoint(number, x, y);
    SendMouse(0, at.x, at.y);
    // The pointer moved: the next WM_SETCURSOR has set the cursor once the move message is handled.
    TurnUntil([number, x, y] {
        POINT now;
        GetCursorPos(&now);
        ScreenToClient(WindowHandle(number), &now);
        return now.x == x && now.y == y;
    });
    for (int i = 0; i < 10; ++i) MainLoopTurn(0);
    return GetCursor();
}

TEST_F(Win32Events, CursorsAreSetOverTheWindowAndInheritedBySubwindows)
{
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR text = LoadCursorA(nullptr, IDC_IBEAM);
    const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    const int sub = glutCreateSubWindow(2, 10, 10, 50, 50);
    glutDisplayFunc([](int) {});
    ASSERT_TRUE(TurnUntil([sub] { return IsWindowVisible(WindowHandle(sub)) != FALSE; }));

    EXPECT_EQ(CursorOver(2, 150, 100), arrow) << "a top-level window that inherits shows the arrow";
    glutSetWindow(2);
    glutSetCursor(GLUT_CURSOR_TEXT);  // the pointer is over the window: at once
    EXPECT_EQ(GetCursor(), text);
    EXPECT_EQ(CursorOver(sub, 20, 20), text) << "the subwindow inherits its parent's";
    glutSetWindow(2);
    glutSetCursor(GLUT_CURSOR_FULL_CROSSHAIR);  // the pointer is over the subwindow: at its next move
    EXPECT_EQ(GetCursor(), text);
    EXPECT_EQ(CursorOver(sub, 25, 25), cross);
    glutSetWindow(sub);
    glutSetCursor(GLUT_CURSOR_NONE);
    EXPECT_EQ(GetCursor(), nullptr);

    glutDestroyWindow(sub);
    glutSetWindow(2);
    glutSetCursor(GLUT_CURSOR_INHERIT);
    EXPECT_EQ(CursorOver(2, 150, 100), arrow);
}

TEST_F(Win32Events, TimersFireThroughTheMainLoopInDeadlineOrder)
{
    g_seen.clear();
    glutTimerFunc(60, [](int v) { Seen("timer(%d)", v); }, 3);
    glutTimerFunc(20, [](int v) { Seen("timer(%d)", v); }, 1);
    glutTimerFunc(40, [](int v) { Seen("timer(%d)", v); }, 2);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("timer(3)"); })) << SeenText();
    std::vector<std::string> timers;
    for (const std::string& s : g_seen) {
        if (s.rfind("timer", 0) == 0) timers.push_back(s);
    }
    EXPECT_EQ(timers, (std::vector<std::string>{"timer(1)", "timer(2)", "timer(3)"}));

    // Without an idle callback the loop waits for the next deadline instead of polling.
    glutIdleFunc(nullptr);
    g_seen.clear();
    glutTimerFunc(30, [](int v) { Seen("timer(%d)", v); }, 4);
    ASSERT_TRUE(TurnUntil([] { return SeenLine("timer(4)"); })) << SeenText();
    glutIdleFunc([] {});
}

// Status and visibility come from WM_ACTIVATE alone, whose flag tells whether the window activated or
// deactivated is minimised. (Wine sends none as it minimises a window.)
TEST_F(Win32Events, MinimisingAndRestoringReachTheStatusAndVisibilityCallbacks)
{
    glutInitWindowPosition(500, 100);
    const int other = glutCreateWindow("other");
    glutDisplayFunc([](int) {});
    ASSERT_TRUE(TurnUntil([other] { return IsWindowVisible(WindowHandle(other)) != FALSE; }));
    const auto cycle = [other](const char* hidden, const char* shown) {
        g_seen.clear();
        // No window manager: a click activates the window.
        const POINT at = ClientToScreenPoint(2, 20, 20);
        SendMouse(MOUSEEVENTF_LEFTDOWN, at.x, at.y);
        SendMouse(MOUSEEVENTF_LEFTUP, at.x, at.y);
        ASSERT_TRUE(TurnUntil([] { return GetActiveWindow() == WindowHandle(2); }));
        ShowWindow(WindowHandle(2), SW_MINIMIZE);
        // Activated while minimised, as a click on its task-bar button does.
        SetActiveWindow(WindowHandle(other));
        SetActiveWindow(WindowHandle(2));
        EXPECT_TRUE(TurnUntil([hidden] { return SeenLine(hidden); })) << SeenText();
        // Restored, then left for the other window.
        ShowWindow(WindowHandle(2), SW_RESTORE);
        const POINT there = ClientToScreenPoint(other, 20, 20);
        SendMouse(MOUSEEVENTF_LEFTDOWN, there.x, there.y);
        SendMouse(MOUSEEVENTF_LEFTUP, there.x, there.y);
        EXPECT_TRUE(TurnUntil([shown] { return SeenLine(shown); })) << SeenText();
    };
    cycle("status(2, 0)", "status(2, 1)");

    glutSetWindow(2);
    glutVisibilityFunc([](int n, int visible) { Seen("visibility(%d, %d)", n, visible); });
    cycle("visibility(2, 0)", "visibility(2, 1)");
    glutSetWindow(2);
    glutWindowStatusFunc([](int n, int s) { Seen("status(%d, %d)", n, s); });
    glutDestroyWindow(other);
}

// A modal menu loop dispatches messages but runs no turn of the layer's loop: the timer that
// WM_ENTERMENULOOP sets keeps the layer's timers running through WM_TIMER.
TEST_F(Win32Events, TimersRunThroughAMenuLoopOnceItHasBegun)
{
    const auto dispatchOnly = [](int milliseconds) {
        const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
        while (!SeenLine("timer(9)") && GetTickCount64() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        }
    };
    glutIdleFunc(nullptr);
    g_seen.clear();
    glutTimerFunc(20, [](int v) { Seen("timer(%d)", v); }, 9);
    dispatchOnly(300);
    EXPECT_FALSE(SeenLine("timer(9)")) << "no turn of the layer's loop, no WM_TIMER: the timer waits";
    SendMessageA(WindowHandle(2), WM_ENTERMENULOOP, FALSE, 0);
    dispatchOnly(20000);
    EXPECT_TRUE(SeenLine("timer(9)")) << SeenText();
    // The menu loop is over.
    KillTimer(WindowHandle(2), 1);
    glutIdleFunc([] {});
}

TEST_F(Win32Events, MinMaxInfoFollowsTheScreen)
{
    MINMAXINFO info{};
    info.ptMaxPosition = {7, 9};
    SendMessageA(WindowHandle(2), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxSize.x, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(info.ptMaxSize.y, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(info.ptMinTrackSize.x, 0);
    EXPECT_EQ(info.ptMaxTrackSize.x, GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXSIZE));
    EXPECT_EQ(info.ptMaxTrackSize.y, GetSystemMetrics(SM_CYSCREEN) + 2 * GetSystemMetrics(SM_CXSIZE) +
                                         GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(info.ptMaxPosition.x, 7);
}

}  // namespace

namespace {

// A host with its own message loop (the launcher on Windows) keeps its messages: the layer has no
// connection of its own to hand over, so the call takes nothing from the thread's queue.
TEST_F(Win32Events, HostDispatchLeavesTheHostsMessagesAlone)
{
    ASSERT_EQ(glwin::HostEventFileDescriptor(), -1);
    PostThreadMessageA(GetCurrentThreadId(), WM_APP, 7, 0);
    glwin::HostDispatchPendingEvents();
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
